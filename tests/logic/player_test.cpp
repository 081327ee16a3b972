// Blade's decisions without drawing: walking and facing, the combo table,
// the sectors a slash reaches, deflection, the aimed dash in slowed time,
// tints, idling, death and the HUD it keeps informed.
#include "core/AssetManifest.h"
#include "core/Assists.h"
#include "core/Circle2D.h"
#include "core/Session.h"
#include "engine/QNGraphics.h"
#include "engine/QNInput.h"
#include "engine/QNKeys.h"
#include "entities/HitFeel.h"
#include "entities/LevelServices.h"
#include "entities/Player.h"
#include "entities/StaticEntity.h"
#include "game/Game.h"
#include "render/LightedAnimation2D.h"
#include "render/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// One frame at sixty frames per second, so Frames(60) covers one second of unscaled time and a
// speed in units per second can be checked directly against a position.
constexpr float kFrame = 1.0f / 60.0f;

// Stand-ins: stepping never touches meshes or textures.
QNGfxMesh mesh{};
// Every body built in these tests shares this mesh and this texture; no test reads what they hold.
QNGfxTexture texture{};

Player::Parts StandInParts() {
    // There is one frame table per body strip, and both texture lists repeat the same texture once
    // per table, so the counts always line up with the tables.
    const std::vector<FrameTable> tables = Player::BodyFrameTables();
    const std::vector<QNGfxTexture*> textures(tables.size(), &texture);
    Player::Parts parts;
    parts.body = new LightedAnimation2D({&mesh}, textures, textures, tables, 96.0f, 96.0f);
    // The aim marker is a single strip of eight frames at 0.075 s each; the tests read its tint
    // alpha to tell whether it shows.
    parts.ghost = new LightedAnimation2D(&mesh, &texture, &texture,
                                         Resources::BuildFrameTables({{8, 0.075f}})[0]);
    return parts;
}

// A body in the room that records what hit it.
class Target : public RenderableEntity {
public:
    // Health uses the same scale that the player's strikes subtract from, so at the default of 1 a
    // -0.34 strike leaves 0.66.
    Target(EntityKind entityKind, Vec2 at, float bodyHealth = 1.0f)
        : RenderableEntity(1, entityKind, new Sprite2D(&mesh, &texture, 96, 96, {1, 1, 1, 1})) {
        health = bodyHealth;
        sprite->SetCollider(new Circle2D(0.18f));
        SetPosition(at);
        sprite->Update(0.0f, nullptr); // fits the collider
    }
    // Every call is counted, heals and zero changes included, and its source is recorded before
    // the base class applies the change, so a test can assert how often and by whom a body was
    // struck.
    void ChangeHealth(const float& delta, Entity* source) override {
        ++hits;
        lastSource = source;
        RenderableEntity::ChangeHealth(delta, source);
    }
    int hits = 0;
    Entity* lastSource = nullptr;
};

// The level as the player sees it.
class TestLevel : public LevelServices {
public:
    EntityList* RoomEntities(int32_t) override { return nullptr; }
    // The aim and the mouse-driven slashes read the pointer through this method, so a test steers
    // them by setting cursor.
    Vec2 CursorInRoom(int32_t) const override { return cursor; }
    // The segment crosses the wall when its ends lie on opposite sides of wallX, or one end lies
    // on it; the hit point is then interpolated. For example, from x=0 to x=-150 with the wall at
    // -80, t = 80/150 ≈ 0.53 and the hit is at x=-80.
    LevelMap::WallHit Raycast(int32_t, Vec2 a, Vec2 b) const override {
        // One vertical wall at x = wallX.
        if ((a.x - wallX) * (b.x - wallX) > 0.0f)
            return {};
        const float t = (wallX - a.x) / (b.x - a.x);
        return {{wallX, a.y + (b.y - a.y) * t}, true};
    }
    void ShowHealth(float h) override { shownHealth.push_back(h); }
    void ShowSpecial(float s) override { shownSpecial.push_back(s); }

    Vec2 cursor{0.0f, 0.0f};
    // This is far enough left that no ray in these tests reaches it unless a test moves the wall.
    float wallX = -10000.0f;
    // Each report from the player is appended, so a test can check both how many reports came and
    // the latest one.
    std::vector<float> shownHealth;
    std::vector<float> shownSpecial;
};

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Input and pad are switched to scripted mode before the player exists, so only keys the
        // tests inject are seen.
        QNInputReset();
        QNInputSetScripted(true);
        Game::Instance().gamePad.SetScripted(true);
        // Blows hold the game still (tested on their own); here every
        // frame moves.
        Session::Get().clock.Restore();
        Session::Get().clock.hitStops = false;
        // Entering the level makes the first HUD report, which is why each shown list starts with
        // one entry; the player joins the room only afterwards, as the first body in room order.
        player = std::make_unique<Player>(1, StandInParts());
        player->EnterLevel(&level);
        room.push_back(player.get());
    }
    void TearDown() override {
        // Resetting the choices keeps any assists a test turned on (story, hard, invincible, aim
        // toggle, free slow motion) from carrying into the next test.
        CurrentChoices() = {};
        Session::Get().clock.Restore();
        Session::Get().clock.hitStops = true;
        Game::Instance().gamePad.SetScripted(false);
        QNInputSetScripted(false);
    }

    // One frame with the scaled time the game's clock hands out.
    void Frame() {
        // Input and pad are refreshed first, so presses injected since the last frame count on
        // this one. The player then steps by whatever AdvanceClock returns, and that shrinks while
        // aiming slows time, so n frames are not always n/60 s of game time.
        QNInputUpdate();
        Game::Instance().gamePad.PollXInput(kFrame);
        player->Update(Game::Instance().AdvanceClock(kFrame), nullptr, &room);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // A key down for exactly one frame.
    void Tap(uint8_t key) {
        // The release is only read on the next Frame() call, so the key counts as down for exactly
        // the frame run here.
        QNInputInjectKey(key, true);
        Frame();
        QNInputInjectKey(key, false);
    }
    // Waits (at most a second) until the body shows `frame`, then taps.
    void TapOnFrame(uint8_t key, uint32_t frame) {
        // After 60 frames the search gives up, and the assertion fails the test rather than
        // tapping on the wrong frame. The press is then read by the update that starts from
        // `frame`.
        for (int i = 0; i < 60 && player->Body()->frame != frame; ++i)
            Frame();
        ASSERT_EQ(player->Body()->frame, frame);
        Tap(key);
    }
    Target* Add(EntityKind kind, Vec2 at, float health = 1.0f) {
        // New bodies go to the end of the room list, after the player, unless a test reorders the
        // list.
        targets.push_back(std::make_unique<Target>(kind, at, health));
        room.push_back(targets.back().get());
        return targets.back().get();
    }

    TestLevel level;
    EntityList room;
    std::unique_ptr<Player> player;
    std::vector<std::unique_ptr<Target>> targets;
};

TEST_F(PlayerTest, StartsWholeFacingLeftAndTellsTheHud) {
    EXPECT_EQ(player->kind, KindPlayer);
    EXPECT_EQ(player->state, PlayerIdle);
    EXPECT_EQ(player->special, 1.0f);
    EXPECT_EQ(player->GetScale(), (Vec2{96.0f, 96.0f}));
    EXPECT_EQ(player->Facing(), (Vec2{-1.0f, 0.0f}));
    // This equals 0.18 × 96, the same ratio the targets' colliders use; later marker and wall
    // distances are built from it.
    EXPECT_FLOAT_EQ(player->BodyRadius(), 17.28f);
    // The resting attack circle is 0.22 × 96 = 21.12 units.
    EXPECT_FLOAT_EQ(player->attackCircle->radius, 0.22f * 96.0f);
    // Alpha 0 keeps the marker hidden until an aim starts.
    EXPECT_EQ(player->ghost->tint[3], 0.0f);
    EXPECT_EQ(level.shownHealth, (std::vector<float>{1.0f}));
    EXPECT_EQ(level.shownSpecial, (std::vector<float>{1.0f}));
    // Told as he joins the level, not again each time his room hands it on.
    player->EnterLevel(&level);
    EXPECT_EQ(level.shownHealth.size(), 1u);
}

TEST(PlayerStripsTest, AgreeWithTheArt) {
    // Index i of stems and of tables must name the same strip, so the frame counts can be compared
    // pairwise against the art.
    const std::vector<std::string> stems = Player::BodyStems();
    const std::vector<FrameTable> tables = Player::BodyFrameTables();
    ASSERT_EQ(stems.size(), 13u);
    for (size_t i = 0; i < stems.size(); ++i) {
        const AssetImage* image = FindAssetImage(stems[i] + ".png");
        ASSERT_NE(image, nullptr) << stems[i];
        EXPECT_TRUE(image->lit) << stems[i];
        EXPECT_EQ(static_cast<int>(tables[i].size()), image->frames) << stems[i];
    }
    // Frames with their own time.
    EXPECT_FLOAT_EQ(tables[AnimSlashLL][0].duration, 0.02f);
    EXPECT_FLOAT_EQ(tables[AnimSlashLL][2].duration, 0.075f);
    EXPECT_FLOAT_EQ(tables[AnimDash][7].duration, 0.01f);
}

// ---------------------------------------------------------------------------
// Walking and facing
// ---------------------------------------------------------------------------
TEST_F(PlayerTest, WalksEightWaysAndFacesTheWayItGoes) {
    struct Case {
        std::vector<uint8_t> keys;
        Vec2 step; // per second
        float scaleX;
    };
    // The cases take s for each axis, so a diagonal moves s√2 ≈ 1.41 s per second. A scale x of
    // +96 looks left and -96 looks right.
    const float s = Player::walkSpeed;
    const Case cases[] = {
        {{QN_VK_W}, {0, s}, 96.0f},           {{QN_VK_S}, {0, -s}, 96.0f},
        {{QN_VK_D}, {s, 0}, -96.0f},          {{QN_VK_A}, {-s, 0}, 96.0f},
        {{QN_VK_W, QN_VK_D}, {s, s}, -96.0f}, // diagonals are faster
        {{QN_VK_A, QN_VK_D}, {-s, 0}, 96.0f}, // both sides: left wins, and it looks left
    };
    for (const Case& c : cases) {
        // Each case starts at the origin facing left, whatever the case before it left behind.
        player->SetPosition(0.0f, 0.0f);
        player->SetScale(96.0f, 96.0f);
        for (uint8_t k : c.keys)
            QNInputInjectKey(k, true);
        Frames(60);
        for (uint8_t k : c.keys)
            QNInputInjectKey(k, false);
        EXPECT_NEAR(player->GetPosition().x, c.step.x, 0.01f);
        EXPECT_NEAR(player->GetPosition().y, c.step.y, 0.01f);
        EXPECT_EQ(player->GetScale().x, c.scaleX);
        EXPECT_EQ(player->state, PlayerRun);
        EXPECT_EQ(player->Body()->animation, AnimRun);
        // A single frame after the keys go up is enough to drop back to idle.
        Frame();
        EXPECT_EQ(player->state, PlayerIdle);
        EXPECT_EQ(player->Body()->animation, AnimIdle);
    }
}

TEST_F(PlayerTest, TheStickTakesPrecedenceOverTheDPad) {
    ControllerState pad;
    // The stick is at full right while the D-pad holds left; the body goes right at walk speed and
    // turns right (scale -96).
    pad.thumbLX = 32767;
    pad.buttons = PAD_LEFT;
    Game::Instance().gamePad.InjectController(pad);
    Frames(60);
    EXPECT_NEAR(player->GetPosition().x, Player::walkSpeed, 0.1f);
    EXPECT_EQ(player->GetScale().x, -96.0f);
}

TEST_F(PlayerTest, SlashingSlowsTheWalk) {
    // W stays held through the tap. y0 is taken after the slash began, and six frames of 1/60 s at
    // slashWalkSpeed are 0.1 s of slowed walking.
    QNInputInjectKey(QN_VK_W, true);
    Tap(QN_VK_LBUTTON);
    const float y0 = player->GetPosition().y;
    Frames(6);
    EXPECT_EQ(player->state, PlayerSlash);
    EXPECT_NEAR(player->GetPosition().y - y0, Player::slashWalkSpeed * 6 * kFrame, 1e-3f);
}

TEST_F(PlayerTest, FrozenPinsTheBodyAndTakesTheTint) {
    // D is held and a slash is pressed, yet the body stays at frozenPosition, takes frozenTint's
    // alpha, and stays idle.
    player->frozen = true;
    player->frozenPosition = {40.0f, -20.0f};
    player->frozenTint = {1.0f, 1.0f, 1.0f, 0.25f};
    QNInputInjectKey(QN_VK_D, true);
    Tap(QN_VK_LBUTTON);
    Frames(10);
    EXPECT_EQ(player->GetPosition(), (Vec2{40.0f, -20.0f}));
    EXPECT_EQ(player->sprite->tint[3], 0.25f);
    EXPECT_EQ(player->state, PlayerIdle);
}

TEST_F(PlayerTest, AStoppedFrameChangesNothing) {
    // Update is called directly with zero time, bypassing the clock: input is read, but nothing
    // moves and the state stays idle.
    QNInputInjectKey(QN_VK_W, true);
    QNInputUpdate();
    player->Update(0.0f, nullptr, &room);
    EXPECT_EQ(player->GetPosition(), (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(player->state, PlayerIdle);
}

// ---------------------------------------------------------------------------
// Combos
// ---------------------------------------------------------------------------
TEST_F(PlayerTest, ThreeHitCombosFollowTheTable) {
    struct Case {
        std::string presses;
        std::vector<uint32_t> animations;
    };
    const Case cases[] = {
        {"lll", {AnimSlashL, AnimSlashLL, AnimSlashLLL}},
        {"rrr", {AnimSlashR, AnimSlashRR, AnimSlashRRR}},
        {"lrl", {AnimSlashL, AnimSlashRR, AnimSlashLRL}},
        {"rlr", {AnimSlashR, AnimSlashLL, AnimSlashRLR}},
    };
    for (const Case& c : cases) {
        // The combo count, the state and the animation are reset by hand, so each case begins as a
        // fresh idle body.
        player->combo = 0;
        player->state = PlayerIdle;
        player->Body()->SetAnimation(AnimIdle);
        std::vector<uint32_t> seen;
        for (size_t i = 0; i < c.presses.size(); ++i) {
            const uint8_t key = c.presses[i] == 'l' ? QN_VK_LBUTTON : QN_VK_RBUTTON;
            if (i == 0) {
                Tap(key);
            } else {
                // The first frame the window opens: slashl 3, slashr 3, then 5.
                TapOnFrame(key, i == 1 ? 3u : 5u);
            }
            seen.push_back(player->Body()->animation);
            // Each accepted press restarts its new animation at frame 0 and plays it once.
            EXPECT_EQ(player->Body()->frame, 0u) << c.presses << i;
            EXPECT_TRUE(player->Body()->playOnce);
        }
        EXPECT_EQ(seen, c.animations) << c.presses;
        EXPECT_EQ(player->combo, 0) << c.presses; // a finisher ends the combo
        // Two seconds let the finisher play out before the idle checks.
        Frames(120);
        EXPECT_EQ(player->state, PlayerIdle);
        EXPECT_EQ(player->Body()->animation, AnimIdle);
    }
}

TEST_F(PlayerTest, APressJustBeforeItsWindowIsKeptAndOneLongBeforeIsDropped) {
    // slashl shows each of its frames for 0.06 s; the next light slash
    // opens on frame 3 (0.18 s in). A press on frame 1 comes more than a
    // tenth of a second early and is dropped.
    Tap(QN_VK_LBUTTON);
    ASSERT_EQ(player->Body()->animation, AnimSlashL);
    TapOnFrame(QN_VK_LBUTTON, 1);
    EXPECT_EQ(player->Body()->animation, AnimSlashL);
    EXPECT_EQ(player->state, PlayerSlash);
    EXPECT_EQ(player->combo, 1);
    // Running to frame 4, one past the window's opening on frame 3, shows the early press was lost
    // if slashl is still playing.
    for (int i = 0; i < 60 && player->Body()->frame < 4; ++i)
        Frame();
    EXPECT_EQ(player->Body()->animation, AnimSlashL) << "a press long before: dropped";
    Frames(120);

    // On frame 2 it is kept and plays as the window opens.
    Tap(QN_VK_LBUTTON);
    // Frame 2 begins at 0.12 s, 0.06 s before the window opens at 0.18 s, which is within the
    // tenth of a second.
    TapOnFrame(QN_VK_LBUTTON, 2);
    EXPECT_EQ(player->Body()->animation, AnimSlashL);
    // At most six frames, one tenth of a second, are allowed for the kept press to play.
    for (int i = 0; i < 6 && player->Body()->animation == AnimSlashL; ++i)
        Frame();
    EXPECT_EQ(player->Body()->animation, AnimSlashLL) << "a press just before: kept";

    // An opener while a slash runs does nothing: the slash still has more
    // than a tenth of a second to go, and the kept press runs out.
    player->combo = 0;
    TapOnFrame(QN_VK_RBUTTON, 4);
    EXPECT_EQ(player->Body()->animation, AnimSlashLL);
    Frames(120);
    EXPECT_EQ(player->combo, 0);
    EXPECT_EQ(player->state, PlayerIdle);
    EXPECT_EQ(player->Body()->animation, AnimIdle);
}

TEST_F(PlayerTest, APressInTheLastMomentsOfASlashPlaysWhenItEnds) {
    // A finisher takes no follow-up; a press on its last frame (5 of
    // slashlll) is kept and opens the next combo as soon as it ends.
    Tap(QN_VK_LBUTTON);
    // The second press at frame 3 gives slashll, and the third at frame 5 gives the finisher
    // slashlll.
    TapOnFrame(QN_VK_LBUTTON, 3);
    TapOnFrame(QN_VK_LBUTTON, 5);
    ASSERT_EQ(player->Body()->animation, AnimSlashLLL);
    TapOnFrame(QN_VK_LBUTTON, 5);
    EXPECT_EQ(player->Body()->animation, AnimSlashLLL);
    for (int i = 0; i < 12 && player->Body()->animation == AnimSlashLLL; ++i)
        Frame();
    EXPECT_EQ(player->Body()->animation, AnimSlashL) << "the kept press opens a new combo";
}

TEST_F(PlayerTest, SlashesSwingToThePointersSide) {
    // Blade looks left; the pointer to his right turns the swing there.
    Target* right = Add(KindEnemy, {30.0f, 0.0f});
    Target* left = Add(KindEnemy, {-30.0f, 0.0f});
    ASSERT_LT(player->Facing().x, 0.0f);
    // The pointer is to the right and a little up; the slash turns the body right before striking.
    level.cursor = {200.0f, 40.0f};
    Tap(QN_VK_LBUTTON);
    EXPECT_GT(player->Facing().x, 0.0f);
    EXPECT_EQ(right->hits, 1);
    EXPECT_EQ(left->hits, 0);
    Frames(120);
    // Walking right while pointing left: the pointer wins.
    level.cursor = {-200.0f, 0.0f};
    // D walks right while the pointer lies left; the slash still turns left.
    QNInputInjectKey(QN_VK_D, true);
    Tap(QN_VK_LBUTTON);
    QNInputInjectKey(QN_VK_D, false);
    EXPECT_LT(player->Facing().x, 0.0f);
    EXPECT_EQ(left->hits, 1);
    EXPECT_EQ(right->hits, 1);
}

TEST_F(PlayerTest, WithAPadSlashesFollowTheStickOrKeepTheirSide) {
    Target* right = Add(KindEnemy, {30.0f, 0.0f});
    level.cursor = {-200.0f, 0.0f}; // the pointer means nothing with a pad
    struct Case {
        int16_t stickX;
        float facing; // x of Facing() after the slash
    } cases[] = {{32767, 1.0f}, {0, 1.0f}, {-32767, -1.0f}, {0, -1.0f}};
    for (const Case& c : cases) {
        ControllerState pad;
        pad.thumbLX = c.stickX;
        pad.buttons = PAD_A;
        Game::Instance().gamePad.InjectController(pad);
        Frame();
        // The pad is cleared straight after, so A is held for a single frame.
        Game::Instance().gamePad.InjectController(ControllerState{});
        EXPECT_EQ(player->Facing().x, c.facing) << c.stickX;
        Frames(120);
    }
    EXPECT_EQ(right->hits, 2);
}

TEST_F(PlayerTest, ASlashThatLandsHoldsTheGameStillAndFellingHoldsLonger) {
    GameClock& clock = Session::Get().clock;
    clock.hitStops = true;
    // At 0.5 health, the light opener's -0.34 leaves 0.16 and the heavy opener's -0.5 fells it.
    Target* foe = Add(KindEnemy, {-30.0f, 0.0f}, 0.5f);
    Tap(QN_VK_LBUTTON); // -0.34: it stands
    EXPECT_FLOAT_EQ(clock.HitStopLeft(), FeelOf(Blow::LightHit).hold);
    Frames(120);
    Tap(QN_VK_RBUTTON); // -0.5: it falls
    EXPECT_TRUE(foe->IsDead());
    EXPECT_FLOAT_EQ(clock.HitStopLeft(), FeelOf(Blow::Kill).hold);
    Frames(120);
    // Props and scenery are no foes: no hold.
    Add(KindSliceable, {-30.0f, 0.0f});
    Tap(QN_VK_LBUTTON);
    EXPECT_FLOAT_EQ(clock.HitStopLeft(), 0.0f);
}

TEST_F(PlayerTest, NothingHurtsBladeWhileTheDashCarriesHim) {
    level.cursor = {-150.0f, 0.0f};
    // Shift is held for three frames so the aim is up before the left press turns it into a dash
    // toward the pointer.
    QNInputInjectKey(QN_VK_LSHIFT, true);
    Frames(3);
    Tap(QN_VK_LBUTTON);
    QNInputInjectKey(QN_VK_LSHIFT, false);
    ASSERT_EQ(player->state, PlayerDash);
    player->ChangeHealth(-0.3f, nullptr);
    EXPECT_FLOAT_EQ(player->health, 1.0f);
    player->ChangeHealth(0.0f, nullptr);
    Frames(120);
    ASSERT_NE(player->state, PlayerDash);
    player->ChangeHealth(-0.3f, nullptr);
    EXPECT_FLOAT_EQ(player->health, 0.7f) << "once it has stopped, hits land again";
}

TEST(ComboTableTest, WindowEdgesAreInclusive) {
    struct Case {
        int32_t combo;
        bool heavy, slashing;
        uint32_t frame;
        int expectedAnimation; // -1: nothing
    };
    const Case cases[] = {
        {0, false, false, 0, AnimSlashL},
        {0, false, true, 4, -1},
        {1, false, true, 2, -1},
        {1, false, true, 3, AnimSlashLL},
        {1, false, true, 6, AnimSlashLL},
        {1, false, true, 7, -1},
        {2, false, true, 5, AnimSlashLLL},
        {3, false, true, 7, AnimSlashLLL},
        {4, false, true, 7, AnimSlashLL},
        {5, false, true, 4, -1},
        {6, false, true, 5, AnimSlashLRL},
        {0, true, false, 0, AnimSlashR},
        {1, true, true, 3, AnimSlashRR},
        {2, true, true, 7, AnimSlashRLR},
        {4, true, true, 3, AnimSlashRR},
        {5, true, true, 5, AnimSlashRRR},
        {6, true, true, 8, -1},
    };
    for (const Case& c : cases) {
        // FindComboRow gives null when no row matches. Both window edges count: for combo 1 light,
        // frames 3 and 6 match, while 2 and 7 do not.
        const ComboRow* row = Player::FindComboRow(c.combo, c.heavy, c.slashing, c.frame);
        const int got = row ? static_cast<int>(row->animation) : -1;
        EXPECT_EQ(got, c.expectedAnimation)
            << c.combo << (c.heavy ? " heavy " : " light ") << c.frame;
    }
}

// ---------------------------------------------------------------------------
// Strike sectors and deflection
// ---------------------------------------------------------------------------
TEST_F(PlayerTest, ASlashHitsOnlyTheSectorInFront) {
    // Facing left; the attack circle of a light opener reaches 24.96 units.
    struct Case {
        Vec2 at;
        bool hit;
    };
    // The dots are taken against facing (-1,0): (-25,25) gives 25/35.36 ≈ 0.71 and (-10,30) gives
    // 10/31.62 ≈ 0.32. The body at (-30,0) lies 30 units off, past the 24.96 reach, and still
    // hits, which fits circles overlapping below 24.96 + 17.28 = 42.24; (-80,0) lies outside that.
    const Case cases[] = {
        {{-30.0f, 0.0f}, true},   // straight ahead
        {{-25.0f, 25.0f}, true},  // 45 degrees: dot 0.71
        {{-10.0f, 30.0f}, false}, // dot 0.32 < 0.35
        {{0.0f, 30.0f}, false},   // beside
        {{30.0f, 0.0f}, false},   // behind
        {{-80.0f, 0.0f}, false},  // out of reach
    };
    std::vector<Target*> bodies;
    for (const Case& c : cases)
        bodies.push_back(Add(KindEnemy, c.at));
    // A body at zero health straight ahead is never struck.
    Target* corpse = Add(KindEnemy, {-30.0f, 5.0f}, 0.0f);
    player->Body()->SetAnimation(AnimSlashL);
    // By the cases and checks above, 0.35 is the facing threshold, 0.26 × 96 = 24.96 the reach,
    // and -0.34 the change: 1 - 0.34 = 0.66.
    player->Strike(room, 0.35f, 0.26f, -0.34f, true);
    for (size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_EQ(bodies[i]->hits, cases[i].hit ? 1 : 0) << i;
        // A slash never sets struck; only the dash and deflection checks below look at that flag.
        EXPECT_FALSE(bodies[i]->struck);
        if (cases[i].hit) {
            EXPECT_FLOAT_EQ(bodies[i]->health, 0.66f);
            EXPECT_EQ(bodies[i]->lastSource, player.get());
        }
    }
    EXPECT_EQ(corpse->hits, 0);

    // Turned right, the sector turns with the body.
    player->SetScale(-96.0f, 96.0f);
    player->Strike(room, 0.35f, 0.26f, -0.34f, true);
    EXPECT_EQ(bodies[0]->hits, 1);
    EXPECT_EQ(bodies[4]->hits, 1);
}

TEST_F(PlayerTest, LightSlashesPassThroughShotsAndHeavyOnesDoNot) {
    Target* shot = Add(KindProjectile, {-30.0f, 0.0f});
    // With damageFactor 0 the shot survives each strike, so every strike that reaches it keeps
    // adding to its hit count.
    shot->damageFactor = 0.0f;
    // The loop steps through every animation id from AnimSlashL to AnimSlashLRL, which the test
    // treats as the light slashes.
    for (uint32_t light = AnimSlashL; light <= AnimSlashLRL; ++light) {
        player->Body()->SetAnimation(light);
        player->Strike(room, 0.1f, 0.34f, -0.45f, true);
    }
    EXPECT_EQ(shot->hits, 0);
    player->Body()->SetAnimation(AnimSlashR);
    player->Strike(room, 0.3f, 0.36f, -0.5f, true);
    EXPECT_EQ(shot->hits, 1);
}

TEST_F(PlayerTest, HeavySlashesBatBackShotsInFrontOnly) {
    Target* ahead = Add(KindProjectile, {-20.0f, 0.0f});
    Target* behind = Add(KindProjectile, {15.0f, 0.0f});
    Target* above = Add(KindProjectile, {-3.0f, 20.0f}); // dot 0.15: not in front
    // Because the shots survive, the hit counts show deflection rather than kills.
    for (Target* t : {ahead, behind, above})
        t->damageFactor = 0.0f; // shots turn back instead of dying
    Tap(QN_VK_RBUTTON);
    ASSERT_EQ(player->Body()->animation, AnimSlashR);
    // The slash's own strike may or may not count, so the count after the tap is the baseline.
    const int struckByTheSlash = ahead->hits;
    Frames(5);
    // Exactly one more hit over five frames: the shot is deflected, then marked struck so it is
    // not deflected again. The shot above sits at (-3,20), where the dot is 3/20.22 ≈ 0.15.
    EXPECT_EQ(ahead->hits, struckByTheSlash + 1); // deflected once, then marked
    EXPECT_TRUE(ahead->struck);
    EXPECT_FALSE(behind->struck);
    EXPECT_FALSE(above->struck);
    EXPECT_EQ(behind->hits, 0);
}

TEST_F(PlayerTest, StaticSceneryShrugsOffEveryAttack) {
    auto* crate = new StaticEntity(
        1,
        new LightedAnimation2D(&mesh, &texture, &texture, Resources::BuildFrameTables({{1, 0}})[0]),
        {-30.0f, -15.0f}, {30.0f, 30.0f}, true);
    std::unique_ptr<StaticEntity> owner(crate);
    // One update before the crate joins the room fits its collider, as Target's constructor does
    // for its own.
    crate->Update(kFrame, nullptr, &room);
    room.push_back(crate);
    player->Body()->SetAnimation(AnimSlashR);
    // Two strikes with different flags and heavy damage (-0.7, -1.0) leave the crate's health at
    // 1.
    player->Strike(room, 0.0f, 0.4f, -0.7f, true);
    player->Strike(room, 0.0f, 0.32f, -1.0f, false);
    EXPECT_EQ(crate->health, 1.0f);
}

// ---------------------------------------------------------------------------
// Aim and dash
// ---------------------------------------------------------------------------
TEST_F(PlayerTest, AimingNeedsAQuarterOfSpecial) {
    struct Case {
        float special;
        bool aims;
    };
    // 0.24 is refused and 0.25 is accepted, so the quarter is an inclusive minimum.
    for (const Case c : {Case{0.24f, false}, Case{0.25f, true}}) {
        // The time scale is reset per case, since the first case must not start from a slowed
        // clock.
        Game::Instance().timeScale = 1.0f;
        player->special = c.special;
        level.cursor = {-100.0f, 0.0f};
        QNInputInjectKey(QN_VK_LSHIFT, true);
        Frames(3);
        EXPECT_EQ(Game::Instance().timeScale < 1.0f, c.aims) << c.special;
        Tap(QN_VK_LBUTTON);
        QNInputInjectKey(QN_VK_LSHIFT, false);
        EXPECT_EQ(player->state, c.aims ? PlayerDash : PlayerSlash) << c.special;
        if (c.aims) {
            // The dash spends the whole quarter, leaving 0.
            EXPECT_FLOAT_EQ(player->special, 0.0f);
            EXPECT_FLOAT_EQ(level.shownSpecial.back(), 0.0f);
        }
        Frames(120);
    }
}

TEST_F(PlayerTest, TheAssistsDecideWhatABlowTakesAndWhatTheDashCosts) {
    Assists& assists = CurrentChoices().assists;
    assists = PresetAssists(Preset::Story);
    // Story takes a quarter of the blow: -0.4 becomes -0.1, leaving 0.9. Hard then takes half
    // again: -0.6 leaves 0.3.
    player->ChangeHealth(-0.4f, nullptr);
    EXPECT_FLOAT_EQ(player->health, 0.9f) << "a quarter of the blow";
    EXPECT_FLOAT_EQ(level.shownHealth.back(), 0.9f);
    assists = PresetAssists(Preset::Hard);
    player->ChangeHealth(-0.4f, nullptr);
    EXPECT_FLOAT_EQ(player->health, 0.3f) << "half again";
    assists.invincible = true;
    player->ChangeHealth(-1.0f, nullptr);
    EXPECT_FLOAT_EQ(player->health, 0.3f);
    EXPECT_FALSE(player->IsDead());
    player->ChangeHealth(0.2f, nullptr);
    EXPECT_FLOAT_EQ(player->health, 0.5f) << "healing still heals";

    // Free slow motion: an empty reserve aims and dashes, and spends nothing.
    assists = Assists{};
    assists.freeSlowMotion = true;
    // The reserve is emptied first; with free slow motion the aim and dash still work and special
    // stays at 0.
    player->ChangeSpecial(-1.0f);
    level.cursor = {-100.0f, 0.0f};
    QNInputInjectKey(QN_VK_LSHIFT, true);
    Frames(3);
    EXPECT_LT(Game::Instance().timeScale, 1.0f);
    Tap(QN_VK_LBUTTON);
    QNInputInjectKey(QN_VK_LSHIFT, false);
    EXPECT_EQ(player->state, PlayerDash);
    EXPECT_FLOAT_EQ(player->special, 0.0f);
}

TEST_F(PlayerTest, AToggledAimStaysOnFromOnePressToTheNextOrToTheDash) {
    CurrentChoices().assists.aimToggle = true;
    level.cursor = {-100.0f, 0.0f};
    Game& game = Game::Instance();
    // A single tap turns the aim on; twenty frames later time is still slowed with nothing held.
    Tap(QN_VK_LSHIFT);
    Frames(20);
    EXPECT_LT(game.timeScale, 0.2f) << "aiming with nothing held";
    EXPECT_GT(player->ghost->tint[3], 0.0f);
    Tap(QN_VK_LSHIFT);
    Frames(60);
    EXPECT_GT(game.timeScale, 0.99f) << "a second press ends the aim";
    EXPECT_FLOAT_EQ(player->special, 1.0f);

    Tap(QN_VK_LSHIFT);
    Frames(3);
    Tap(QN_VK_LBUTTON);
    EXPECT_EQ(player->state, PlayerDash);
    Frames(120);
    EXPECT_NE(player->state, PlayerDash);
    EXPECT_GT(game.timeScale, 0.99f) << "the dash ends the aim";
    // Only the dash costs special: 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(player->special, 0.75f);
}

TEST_F(PlayerTest, ReleasingTheAimGivesTimeBackSmoothly) {
    // The pointer is 300 units away, beyond the 150 reach, so the marker sits at the reach's end.
    level.cursor = {-300.0f, 0.0f};
    QNInputInjectKey(QN_VK_LSHIFT, true);
    Frames(20);
    Game& game = Game::Instance();
    EXPECT_LT(game.timeScale, 0.2f); // slowed time slows its own decay
    EXPECT_GT(game.timeScale, 0.05f);
    EXPECT_GT(player->ghost->tint[3], 0.0f);
    EXPECT_EQ(player->ghost->GetPosition(), (Vec2{-150.0f, 0.0f})); // reach is 150

    QNInputInjectKey(QN_VK_LSHIFT, false);
    float previousScale = game.timeScale;
    float previousMarker = player->ghost->tint[3];
    // Every frame after release must raise the time scale and fade the marker compared with the
    // frame before, until the scale is within 0.001 of 1.
    for (int i = 0; i < 240; ++i) {
        Frame();
        // (the aim of the last frame held still holds this frame's time)
        if (i > 0 && previousScale < 0.999f) {
            EXPECT_GT(game.timeScale, previousScale);
            EXPECT_LT(player->ghost->tint[3], previousMarker);
        }
        previousScale = game.timeScale;
        previousMarker = player->ghost->tint[3];
        // By the 31st frame after release, time must be back above 0.99.
        if (i == 30) {
            EXPECT_GT(game.timeScale, 0.99f) << "back within half a second";
        }
    }
    EXPECT_EQ(player->state, PlayerIdle);
    EXPECT_FLOAT_EQ(player->special, 1.0f); // nothing spent
}

TEST_F(PlayerTest, TheMarkerStopsOneBodyShortOfASurvivorAndTheDashStopsThere) {
    // 0.6 health, half damage: the dash's -1.0 leaves it standing.
    Target* survivor = Add(KindEnemy, {-100.0f, 0.0f}, 0.6f);
    survivor->damageFactor = 0.5f;
    Target* bystander = Add(KindEnemy, {-40.0f, 60.0f}); // off the path
    level.cursor = {-150.0f, 0.0f};
    QNInputInjectKey(QN_VK_LSHIFT, true);
    Frame();
    // The survivor's edge at -82.72, less one body radius.
    EXPECT_NEAR(player->ghost->GetPosition().x, -100.0f + 2 * 17.28f, 1e-3f);
    Tap(QN_VK_LBUTTON);
    QNInputInjectKey(QN_VK_LSHIFT, false);
    ASSERT_EQ(player->state, PlayerDash);
    Frames(60);
    EXPECT_EQ(player->state, PlayerIdle);
    EXPECT_EQ(survivor->hits, 1);
    EXPECT_FLOAT_EQ(survivor->health, 0.1f);
    EXPECT_EQ(bystander->hits, 0);
    // Blade ends short of the survivor's edge at -82.72.
    EXPECT_GT(player->GetPosition().x, -100.0f + 17.28f); // never inside it
    for (Entity* e : room)
        EXPECT_FALSE(e->struck); // the next dash may strike them again
}

TEST_F(PlayerTest, TheNearestSurvivorOnThePathHoldsTheMarker) {
    // The far body takes no damage, and the near one keeps 0.9 - 0.5 = 0.4; both survive, and the
    // near one is added later in the list.
    Target* far = Add(KindNpc, {-120.0f, 0.0f});
    far->damageFactor = 0.0f;
    Target* near = Add(KindEnemy, {-60.0f, 0.0f}, 0.9f); // listed later
    near->damageFactor = 0.5f;
    level.cursor = {-150.0f, 0.0f};
    QNInputInjectKey(QN_VK_LSHIFT, true);
    Frame();
    EXPECT_NEAR(player->ghost->GetPosition().x, -60.0f + 2 * 17.28f, 1e-3f);
    // Reversing the room, player included, leaves the marker at -60 + 34.56 = -25.44, so distance
    // picks the body, not list order.
    std::reverse(room.begin(), room.end());
    Frame();
    EXPECT_NEAR(player->ghost->GetPosition().x, -60.0f + 2 * 17.28f, 1e-3f);
}

TEST_F(PlayerTest, TheDashCutsThroughWhatItKillsAndStrikesEachOnce) {
    Target* weak = Add(KindEnemy, {-60.0f, 0.0f}, 0.5f);
    // 0.5 - 1.0 × 0.5 = 0 kills it, so it does not stop the marker, which reaches the full -150.
    weak->damageFactor = 0.5f; // dies to the dash exactly
    // This body lies beyond the marker at -200, so the dash never reaches it.
    Target* behind = Add(KindEnemy, {-200.0f, 0.0f});
    level.cursor = {-150.0f, 0.0f};
    QNInputInjectKey(QN_VK_LSHIFT, true);
    Frame();
    EXPECT_NEAR(player->ghost->GetPosition().x, -150.0f, 1e-3f);
    Tap(QN_VK_LBUTTON);
    QNInputInjectKey(QN_VK_LSHIFT, false);
    int frames = 0;
    // The loop counts the frames spent dashing, capped at 120 so a dash that never ends still
    // fails the checks.
    while (player->state == PlayerDash && frames < 120) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(weak->hits, 1);
    EXPECT_TRUE(weak->IsDead());
    EXPECT_EQ(behind->hits, 0);
    EXPECT_LT(player->GetPosition().x, -100.0f);
    // No longer than one play of the dash strip (0.545 s of game time),
    // with time still recovering from the aim.
    EXPECT_LE(frames, 60);
    EXPECT_EQ(player->Body()->animation, AnimIdle);
    for (Entity* e : room)
        EXPECT_FALSE(e->struck);
}

TEST_F(PlayerTest, TheMarkerStopsShortOfWalls) {
    level.wallX = -80.0f;
    level.cursor = {-150.0f, 0.0f};
    QNInputInjectKey(QN_VK_LSHIFT, true);
    Frame();
    // The marker stops one body radius short of the wall: -80 + 17.28 = -62.72.
    EXPECT_NEAR(player->ghost->GetPosition().x, -80.0f + 17.28f, 1e-3f);
    EXPECT_EQ(player->GetScale().x, 96.0f); // faces the aim
    // Moving the pointer to the right turns both the body and the marker to scale -96.
    level.cursor = {150.0f, 10.0f};
    Frame();
    EXPECT_EQ(player->GetScale().x, -96.0f);
    EXPECT_EQ(player->ghost->GetScale().x, -96.0f);
}

TEST_F(PlayerTest, APadAimsWithTheStick) {
    ControllerState pad;
    pad.thumbLY = 32767;
    // The trigger at 200 holds the aim, while the stick at full up points it.
    pad.leftTrigger = 200;
    Game::Instance().gamePad.InjectController(pad);
    level.cursor = {-150.0f, 0.0f}; // ignored while a pad is in use
    Frame();
    // The aim is taken before the stick walks the body on.
    const Vec2 from = player->GetPosition();
    Frame();
    EXPECT_NEAR(player->ghost->GetPosition().x, from.x, 1e-3f);
    EXPECT_NEAR(player->ghost->GetPosition().y, from.y + 150.0f, 1e-3f);
    EXPECT_LT(Game::Instance().timeScale, 1.0f);
}

// ---------------------------------------------------------------------------
// Health, tints, idling and death
// ---------------------------------------------------------------------------
TEST_F(PlayerTest, HitsBlinkRedThreeTimesAndPoisonShowsGreen) {
    // The hit takes health to 0.7 and starts three red blinks.
    player->ChangeHealth(-0.3f, nullptr);
    EXPECT_FLOAT_EQ(player->health, 0.7f);
    EXPECT_EQ(player->blinkCount, 3);
    EXPECT_FLOAT_EQ(level.shownHealth.back(), 0.7f);
    Frames(5);
    EXPECT_LT(player->sprite->tint[1], 1.0f);
    // Green and blue are equal and below 1, so the tint is red.
    EXPECT_FLOAT_EQ(player->sprite->tint[1], player->sprite->tint[2]); // red, not green
    // Three turns at 20 radians per second take 6π/20 ≈ 0.94 s, about 57 frames.
    Frames(60); // three turns of 20 radians per second take just under a second
    EXPECT_EQ(player->blinkCount, 0);
    Frame();
    EXPECT_EQ(player->sprite->tint[1], 1.0f);

    player->poison = 0.5f;
    Frame();
    // Poison loses one frame's time before the tint reads it: the red channel is 1 - (0.5 - 1/60)
    // ≈ 0.517, while green stays at 1.
    EXPECT_NEAR(player->sprite->tint[0], 1.0f - (0.5f - kFrame), 1e-5f);
    EXPECT_EQ(player->sprite->tint[1], 1.0f);

    // 0.7 + 0.5 would be 1.2, yet health reads 1.0, so healing stops at full.
    player->ChangeHealth(0.5f, nullptr); // healing does not blink
    EXPECT_FLOAT_EQ(player->health, 1.0f);
    EXPECT_EQ(player->blinkCount, 0);
}

TEST_F(PlayerTest, TenSecondsIdlePlayTheVariationOnce) {
    // 599 frames come to about 9.98 s, still under the ten seconds; two more frames pass them.
    Frames(599);
    EXPECT_EQ(player->Body()->animation, AnimIdle);
    Frames(2);
    EXPECT_EQ(player->Body()->animation, AnimIdleVariation);
    int frames = 0;
    while (player->Body()->animation == AnimIdleVariation && frames < 120) {
        Frame();
        ++frames;
    }
    // Eight frames of 0.15 s make 1.2 s, or 72 frames.
    EXPECT_GE(frames, 72); // eight frames of 0.15 s
    EXPECT_EQ(player->Body()->animation, AnimIdle);
    EXPECT_TRUE(player->Body()->playing);
    // The idle timer restarts after the variation, so it does not play again at once.
    EXPECT_LT(player->idleTimer, 2.0f);
}

TEST_F(PlayerTest, DyingMidAimGivesTimeBackAndEndsDead) {
    level.cursor = {-100.0f, 0.0f};
    QNInputInjectKey(QN_VK_LSHIFT, true);
    // Ten frames of aiming bring time below half speed before the lethal blow.
    Frames(10);
    ASSERT_LT(Game::Instance().timeScale, 0.5f);
    player->ChangeHealth(-1.0f, nullptr);
    Frame();
    // One frame after death, time, the low-pass cutoff and the marker are all back to normal, and
    // the dead animation plays while the state has not yet become PlayerDead.
    EXPECT_EQ(Game::Instance().timeScale, 1.0f);
    EXPECT_FLOAT_EQ(Game::Instance().lowPassDsp.GetCutoff(), 22000.0f);
    EXPECT_EQ(player->ghost->tint[3], 0.0f);
    EXPECT_EQ(player->Body()->animation, AnimDead);
    EXPECT_NE(player->state, PlayerDead);
    // A slash and a walk during the dying animation are ignored: seventy frames later the state is
    // PlayerDead and the body is still at the origin.
    Tap(QN_VK_LBUTTON);
    QNInputInjectKey(QN_VK_D, true);
    Frames(70);
    EXPECT_EQ(player->state, PlayerDead);
    EXPECT_EQ(player->GetPosition(), (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(Game::Instance().timeScale, 1.0f);
    // A later blow still blinks three times, while health stays at 0.
    player->ChangeHealth(-0.5f, nullptr); // still lands, still blinks
    EXPECT_EQ(player->health, 0.0f);
    EXPECT_EQ(player->blinkCount, 3);
}

} // namespace
