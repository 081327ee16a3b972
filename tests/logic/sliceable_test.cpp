// Breakable props and mana bottles: the cut through a prop's centre, what a
// cut does to the prop (collider, pieces, drop), the pieces' flight and
// fade, and the bottle it leaves: fading in, then taken by Blade.
#include "InhabitantStandIns.h"

#include "core/AABB.h"
#include "entities/Bottle.h"
#include "entities/BottlePool.h"
#include "entities/SliceableEntity.h"

#include <cmath>

namespace {

using namespace standins;

// Shoelace formula: sums the cross products of each corner with the next, wrapping from the last
// corner back to the first, then halves the absolute value so winding order does not matter; for
// example, the unit square (0,0),(1,0),(1,1),(0,1) gives twice = 2, so the area is 1.
float Area(const std::vector<Vec2>& corners) {
    float twice = 0.0f;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vec2 a = corners[i], b = corners[(i + 1) % corners.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2.0f;
}

// Plain average of the corners, not a true centroid, which is enough to tell which side of a
// straight cut a convex piece lies on; the list must hold at least one corner, since its size is
// the divisor.
Vec2 Mean(const std::vector<Vec2>& corners) {
    Vec2 sum{0.0f, 0.0f};
    for (const Vec2& c : corners)
        sum += c;
    return sum / static_cast<float>(corners.size());
}

// Sweeps 24 directions, 0 to 345 degrees in steps of 15, with the striking point 70 units from the
// centre; the pieces come back in unit picture coordinates (-0.5 to 0.5), so together they must
// cover an area of exactly 1.
TEST(CutQuadTest, TheTwoPiecesCoverThePictureForCutsFromEveryDirection) {
    const Vec2 centre{100.0f, -50.0f};
    const Vec2 size{48.0f, 64.0f};
    for (int degrees = 0; degrees < 360; degrees += 15) {
        SCOPED_TRACE(degrees);
        const float a = static_cast<float>(degrees) * 3.14159265f / 180.0f;
        const Vec2 from = centre + Vec2{std::cos(a), std::sin(a)} * 70.0f;
        const QuadCut cut = CutQuad(centre, size, from);
        ASSERT_TRUE(cut.cut);
        EXPECT_NEAR(Area(cut.pieces[0]) + Area(cut.pieces[1]), 1.0f, 1e-4f);
        EXPECT_GT(Area(cut.pieces[0]), 0.0f);
        EXPECT_GT(Area(cut.pieces[1]), 0.0f);
        // The cut runs from the attacker through the centre...
        EXPECT_NEAR(cut.direction.x, -std::cos(a), 1e-4f);
        EXPECT_NEAR(cut.direction.y, -std::sin(a), 1e-4f);
        // ...and piece 0 lies on the side its normal points to (unit v is
        // world -y).
        for (int side = 0; side < 2; ++side) {
            const Vec2 m = Mean(cut.pieces[side]);
            // Maps the mean from unit picture coordinates back to world offsets: scale by the size
            // and flip v, since unit v is world -y; for example, a mean of (0, -0.25) with a
            // height of 64 gives a world y of +16, and the sign of the dot product with the normal
            // picks the side.
            const float along = Dot(Vec2{m.x * size.x, -m.y * size.y}, cut.normal);
            EXPECT_TRUE(side == 0 ? along > 0.0f : along < 0.0f) << side;
            for (const Vec2& c : cut.pieces[side]) {
                // Every corner stays inside the unit quad, whatever the angle.
                EXPECT_LE(std::fabs(c.x), 0.5f + 1e-5f);
                EXPECT_LE(std::fabs(c.y), 0.5f + 1e-5f);
            }
        }
    }
}

TEST(CutQuadTest, AHorizontalShotSplitsTopFromBottomAtTheMiddle) {
    // Striking from (-80, 0) at a prop centred on the origin gives direction (1, 0); since the
    // line passes through the middle, each half has an area of 0.5.
    const QuadCut cut = CutQuad({0.0f, 0.0f}, {40.0f, 20.0f}, {-80.0f, 0.0f});
    ASSERT_TRUE(cut.cut);
    // Travelling right, the normal points up: piece 0 is the top half (v < 0).
    for (const Vec2& c : cut.pieces[0])
        EXPECT_LE(c.y, 0.0f);
    for (const Vec2& c : cut.pieces[1])
        EXPECT_GE(c.y, 0.0f);
    EXPECT_NEAR(Area(cut.pieces[0]), 0.5f, 1e-5f);
}

TEST(CutQuadTest, NoCutWithoutADirectionOrAPicture) {
    // The striking point equals the centre, so there is no direction to cut along.
    EXPECT_FALSE(CutQuad({5.0f, 5.0f}, {48.0f, 48.0f}, {5.0f, 5.0f}).cut);
    // A zero-sized picture has nothing to cut.
    EXPECT_FALSE(CutQuad({5.0f, 5.0f}, {0.0f, 0.0f}, {0.0f, -40.0f}).cut);
}

// A body that stands where it is put and may be Blade.
class Striker : public RenderableEntity {
public:
    Striker(EntityKind k, Vec2 at)
        : RenderableEntity(1, k, new Sprite2D(&mesh, &texture, 10, 10, {1, 1, 1, 1})) {
        SetPosition(at);
    }
};

class SliceableTest : public InhabitantTest {
protected:
    void TearDown() override {
        // Emptied before the base teardown so that bottles stocked in one test are not counted by
        // IdleCount in the next.
        BottlePool::Clear();
        InhabitantTest::TearDown();
    }
    std::unique_ptr<SliceableEntity> Prop(float dropChance, Vec2 at = {0.0f, 0.0f}) {
        SliceableEntity::Look look;
        look.texture = &texture;
        look.normalTexture = &texture;
        return std::make_unique<SliceableEntity>(3, look, at, Vec2{48.0f, 48.0f}, dropChance);
    }
    // Bottles built from stand-ins, waiting in the pool.
    void StockBottles(int n) {
        // A drop takes one bottle from this pool, so each expected drop needs one stocked bottle.
        for (int i = 0; i < n; ++i)
            BottlePool::Give(new Bottle(Body({1})));
    }
};

TEST_F(SliceableTest, AnIntactPropCollidesAtItsFeet) {
    auto prop = Prop(1.0f, {100.0f, 40.0f});
    EXPECT_EQ(prop->kind, KindSliceable);
    const auto* box = dynamic_cast<const AABB*>(prop->GetCollider());
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->centre.x, 100.0f);
    // Expects the box centre 15 units above the prop's position of 40.
    EXPECT_FLOAT_EQ(box->centre.y, 55.0f);
    // Half extents work out to 19.2 wide and 6 high: 80% and 25% of half the 48-unit size.
    EXPECT_FLOAT_EQ(box->halfExtents.x, 0.8f * 48.0f / 2.0f);
    EXPECT_FLOAT_EQ(box->halfExtents.y, 0.25f * 48.0f / 2.0f);
}

TEST_F(SliceableTest, ACutRemovesTheColliderAndASecondHitDoesNothing) {
    StockBottles(2);
    auto prop = Prop(1.0f);
    Striker blade(KindPlayer, {-40.0f, 0.0f});
    // A small hit of -0.34 is enough: any hit cuts the prop at once, and health is left untouched.
    prop->ChangeHealth(-0.34f, &blade);
    ASSERT_TRUE(prop->IsSliced());
    EXPECT_EQ(prop->GetCollider(), nullptr);
    ASSERT_EQ(prop->pieces.size(), 2u);
    EXPECT_FLOAT_EQ(prop->health, 1.0f) << "a prop is cut, not worn down";
    const Vec2 first = prop->pieces[0].position;
    Bottle* dropped = prop->pendingDrop;
    ASSERT_NE(dropped, nullptr);

    Striker shot(KindProjectile, {0.0f, 60.0f});
    // A later hit on a cut prop is ignored: the pieces stay put, the same drop is kept, and only
    // one of the two stocked bottles has left the pool.
    prop->ChangeHealth(-1.0f, &shot);
    EXPECT_EQ(prop->pieces.size(), 2u);
    EXPECT_EQ(prop->pieces[0].position, first);
    EXPECT_EQ(prop->pendingDrop, dropped) << "no second drop";
    EXPECT_EQ(BottlePool::IdleCount(), 1u);
}

TEST_F(SliceableTest, DropChanceZeroNeverDropsAndOneAlwaysDoes) {
    struct Case {
        float chance;
        bool drops;
    };
    for (const Case c : {Case{0.0f, false}, Case{1.0f, true}}) {
        // Repeated 200 times so that a random draw would show up; chances of 0 and 1 must behave
        // the same every time.
        for (int i = 0; i < 200; ++i) {
            // One bottle per cut keeps the pool from running dry when the chance is 1; unused
            // bottles are cleared in TearDown.
            StockBottles(1);
            auto prop = Prop(c.chance, {10.0f, 20.0f});
            // A cut also happens with no striker given.
            prop->ChangeHealth(-1.0f, nullptr);
            ASSERT_TRUE(prop->IsSliced());
            ASSERT_EQ(prop->pendingDrop != nullptr, c.drops) << c.chance << " cut " << i;
            if (prop->pendingDrop) {
                // The bottle is placed at the prop's position and in the prop's room (3).
                EXPECT_EQ(prop->pendingDrop->GetPosition(), (Vec2{10.0f, 20.0f}));
                EXPECT_EQ(prop->pendingDrop->roomId, 3);
            }
        }
    }
}

TEST_F(SliceableTest, TheBottleJoinsTheRoomOnTheNextUpdate) {
    StockBottles(1);
    auto prop = Prop(1.0f);
    room.push_back(prop.get());
    prop->ChangeHealth(-1.0f, nullptr);
    Bottle* bottle = prop->pendingDrop;
    // The drop waits in pendingDrop until the room's update appends it after the prop and clears
    // the field; from then on the test owns the bottle.
    UpdateEntityList(room, kFrame, nullptr, inLevel);
    ASSERT_EQ(room.size(), 2u);
    EXPECT_EQ(room[1], bottle);
    EXPECT_EQ(prop->pendingDrop, nullptr);
    // The list is emptied before the bottle is deleted so it holds no pointer to freed memory.
    room.clear();
    delete bottle;
}

TEST_F(SliceableTest, PiecesFlyApartAlongTheCutFadeEverFasterAndThePropLeaves) {
    auto prop = Prop(0.0f);
    // Striking from the left gives a direction of +x, so the normal points up and piece 0 is the
    // upper half.
    Striker blade(KindPlayer, {-60.0f, 0.0f}); // cuts left to right
    prop->ChangeHealth(-0.5f, &blade);
    // The cut pushes the halves 15 units apart across it (here: up and down).
    for (int side = 0; side < 2; ++side) {
        const SliceableEntity::Piece& p = prop->pieces[static_cast<size_t>(side)];
        // Same unit-to-world mapping as in the CutQuad tests: v is flipped because unit v is world
        // -y.
        const Vec2 whole{p.pivot.x * 48.0f, -p.pivot.y * 48.0f}; // where the pivot was
        EXPECT_NEAR(p.position.y - whole.y, side == 0 ? 7.5f : -7.5f, 1e-4f) << side;
        EXPECT_NEAR(p.position.x, whole.x, 1e-4f);
    }
    const Vec2 start0 = prop->pieces[0].position, start1 = prop->pieces[1].position;
    room.push_back(prop.get());
    float lastStep = 0.0f;
    int frames = 0;
    // Runs at most 600 frames; the loop ends as soon as the update takes the prop out of the room.
    for (; frames < 600 && !room.empty(); ++frames) {
        const float before = prop->pieces[0].color[3];
        // The no-op callback leaves the prop alive, so its pieces can still be read after the room
        // lets go of it.
        UpdateEntityList(room, kFrame, nullptr, inLevel, [](Entity*) {}); // the test keeps the prop
        if (room.empty())
            break;
        // How much alpha the fade took this frame; each step must be larger than the one before.
        const float step = before - prop->pieces[0].color[3];
        // The first frame has no earlier step to compare with, and once alpha reaches zero the
        // last step can be shorter, so both are skipped.
        if (frames > 0 && prop->pieces[0].color[3] > 0.0f) {
            EXPECT_GT(step, lastStep) << "the fade speeds up, frame " << frames;
        }
        lastStep = step;
    }
    EXPECT_TRUE(room.empty()) << "a cut prop leaves once its pieces have faded";
    EXPECT_GT(frames, 30);
    EXPECT_LT(frames, 300);
    // Both flew on, away from Blade, and spun a little.
    const SliceableEntity::Piece& a = prop->pieces[0];
    const SliceableEntity::Piece& b = prop->pieces[1];
    // Both pieces drifted more than 20 units in +x, along the cut.
    EXPECT_GT(a.position.x, start0.x + 20.0f);
    EXPECT_GT(b.position.x, start1.x + 20.0f);
    // Their vertical gap is unchanged, so the push apart happens only at the moment of the cut.
    EXPECT_NEAR(a.position.y - b.position.y, start0.y - start1.y, 1e-3f);
    EXPECT_NE(a.angle, 0.0f);
}

TEST_F(SliceableTest, ABottleFadesInThenBladeTakesItForSpecial) {
    Bottle bottle(Body({1}));
    // Spawned at the origin in room 1, with Blade 8 units below, well within reach.
    bottle.Spawn({0.0f, 0.0f}, 1);
    Player* blade = AddBlade({0.0f, -8.0f});
    blade->special = 0.5f;
    room.push_back(&bottle);
    auto step = [&] { UpdateEntityList(room, kFrame, nullptr, inLevel); };
    // After one frame the bottle is still fading in: not collectable, alpha under half, and the
    // room still holds both bodies.
    Frame(step);
    EXPECT_FALSE(bottle.collectable);
    EXPECT_LT(bottle.sprite->tint[3], 0.5f);
    EXPECT_EQ(room.size(), 2u) << "not taken while it fades in";
    // 21 frames in total bring it to fully shown.
    for (int i = 0; i < 20; ++i)
        Frame(step);
    EXPECT_TRUE(bottle.collectable) << "fully shown after 0.3 s";
    Frame(step);
    // The very next frame takes it: it leaves the room, Blade's special rises by kSpecialGain, and
    // the same object goes back into the pool.
    ASSERT_EQ(room.size(), 1u) << "taken once collectable";
    EXPECT_FLOAT_EQ(blade->special, 0.5f + Bottle::kSpecialGain);
    EXPECT_EQ(BottlePool::IdleCount(), 1u) << "back in the pool";
    EXPECT_EQ(BottlePool::Take(), &bottle);
}

TEST_F(SliceableTest, ABottleOutOfReachStays) {
    Bottle bottle(Body({1}));
    bottle.Spawn({0.0f, 0.0f}, 1);
    // 200 units away is out of reach, so the bottle is never taken.
    AddBlade({200.0f, 0.0f});
    room.push_back(&bottle);
    for (int i = 0; i < 60; ++i)
        Frame([&] { UpdateEntityList(room, kFrame, nullptr, inLevel); });
    EXPECT_EQ(room.size(), 2u);
    // After 60 frames it shows at full size and full alpha: the fade-in finished, and no pickup
    // began.
    EXPECT_EQ(bottle.GetScale(), (Vec2{Bottle::kWidth, Bottle::kHeight}));
    EXPECT_FLOAT_EQ(bottle.sprite->tint[3], 1.0f);
}

} // namespace
