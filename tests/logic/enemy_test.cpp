// The soldiers without drawing, against the real Blade in a stand-in room:
// sensing and the firing cones, the shot timer and the recoil, dormant
// gunners, paths, the floating bar, hits, deaths and the reward, corpses;
// the heavy's armour, slash, brace and rare shot; the biohazard trooper's
// shots and grenades; gates, the dash and deflection with real enemies.
#include "core/Assists.h"
#include "core/Circle2D.h"
#include "core/Notices.h"
#include "core/Session.h"
#include "core/Tween.h"
#include "engine/QNInput.h"
#include "engine/QNKeys.h"
#include "entities/BasicEnemy.h"
#include "entities/BiohazardEnemy.h"
#include "entities/Captions.h"
#include "entities/Gate.h"
#include "entities/HeavyEnemy.h"
#include "entities/HitFeel.h"
#include "entities/Player.h"
#include "entities/Projectile.h"
#include "entities/ProjectilePool.h"
#include "render/LightedAnimation2D.h"

#include "support/FloorPlanLevel.h"
#include "support/StandInAssets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// One step of a 60 Hz frame. Seconds() and the frame counts below are built on it.
constexpr float kFrame = 1.0f / 60.0f;
// Degrees to radians, for the angle cases in the cone test.
constexpr float kDegree = 0.0174532925f;

// Each test sets the real Blade in room 1, placed first in `room`, so `room.resize(1)` resets a
// case to Blade alone. Input is scripted so tests can inject keys and mouse buttons. TearDown
// undoes SetUp's global settings so no test leaks them into the next.
class EnemyTest : public ::testing::Test {
protected:
    void SetUp() override {
        QNInputReset();
        QNInputSetScripted(true);
        // Both the keyboard and the gamepad are scripted. Frame() polls the pad every step, and
        // this keeps it from reading a real device.
        Session::Get().gamePad.SetScripted(true);
        Session::Get().clock.Restore();
        // hitStops is turned off here and back on in TearDown.
        Session::Get().clock.hitStops = false;
        // The level reads the same room list the tests fill. Blade is owned by `blade`, while the
        // room holds only a pointer to him.
        level.list = &room;
        blade = std::make_unique<Player>(1);
        level.player = blade.get();
        room.push_back(blade.get());
    }
    void TearDown() override {
        // Shots in the room go back to the pool before the list is emptied. The room is cleared
        // before `owned` frees the entities it points to.
        ProjectilePool::ReleaseFrom(room);
        room.clear();
        owned.clear();
        ClearTweens();
        ProjectilePool::Clear();
        Session::Get().clock.Restore();
        Session::Get().clock.hitStops = true;
        Session::Get().gamePad.SetScripted(false);
        QNInputSetScripted(false);
    }

    // One frame as the game runs it: input, the room list, the tweens.
    void Frame() {
        QNInputUpdate();
        Session::Get().gamePad.PollXInput(kFrame);
        // The entities and the tweens get the same dt, scaled by the session's timeScale.
        const float dt = kFrame * Session::Get().timeScale;
        UpdateEntityList(room, dt, nullptr, &level);
        UpdateTweens(dt, Session::Get().timeScale);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Rounds to the nearest frame: 2.9 s gives 174 frames and 0.35 s gives 21.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    // A key down for exactly one frame.
    void Tap(uint8_t key) {
        QNInputInjectKey(key, true);
        Frame();
        // The release is injected without a Frame, so the next Frame already sees the key up.
        QNInputInjectKey(key, false);
    }
    // Every spawned entity gets 1 as its first constructor argument, as Blade does. `owned` keeps
    // ownership and `room` only lists the entity. The cast is back to the type just built.
    template <class T, class... Args> T* Spawn(Args&&... args) {
        owned.push_back(std::make_unique<T>(1, std::forward<Args>(args)...));
        room.push_back(owned.back().get());
        return static_cast<T*>(owned.back().get());
    }
    // Projectiles in the room, of one kind.
    std::vector<Projectile*> Shots(int32_t kind = ProjectileBullet) const {
        std::vector<Projectile*> shots;
        for (Entity* e : room) {
            if (e->kind == KindProjectile && static_cast<Projectile*>(e)->projectileKind == kind)
                shots.push_back(static_cast<Projectile*>(e));
        }
        return shots;
    }
    // Frames until a shot of `kind` is in the room (at most `limit`), or -1.
    int FramesUntilShot(int limit, int32_t kind = ProjectileBullet) {
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (!Shots(kind).empty())
                return i;
        }
        return -1;
    }
    // Where a bullet left the muzzle: it has flown one frame since.
    static Vec2 LaunchPoint(const Projectile* shot) {
        return shot->GetPosition() - shot->direction * (shot->speed * kFrame);
    }
    void PlaceBlade(Vec2 at) {
        blade->SetPosition(at);
        // With a zero time step the sprite follows the new position without its animation
        // advancing.
        blade->sprite->Update(0.0f, nullptr);
    }

    // Declared first, so the assets are built before the level and destroyed after everything that
    // uses them.
    StandInAssets assets;
    FloorPlanLevel level;
    EntityList room;
    std::unique_ptr<Player> blade;
    std::vector<std::unique_ptr<Entity>> owned;
};

// ---------------------------------------------------------------------------
// Sensing, cones and line of sight
// ---------------------------------------------------------------------------
TEST_F(EnemyTest, SensesBladeWithinRangeInItsOwnRoomOnly) {
    struct Case {
        float distance;
        int32_t bladeRoom;
        EnemyState state;
        float scaleX; // the soldier started facing right
    };
    // The range edge lies between 370 and 375 units. At 370 in range, the soldier turns to face
    // Blade on its left (scale -96). A Blade in another room is ignored, even within range.
    const Case cases[] = {
        {375.0f, 1, EnemyIdle, 96.0f},
        {370.0f, 1, EnemyAttack, -96.0f},
        {370.0f, 2, EnemyIdle, 96.0f}, // Blade walking in another room
    };
    for (const Case& c : cases) {
        // Each case starts from Blade alone, with no shots left over.
        ProjectilePool::ReleaseFrom(room);
        room.resize(1);
        auto* soldier = Spawn<BasicEnemy>(Vec2{0.0f, 0.0f}, false);
        blade->roomId = c.bladeRoom;
        PlaceBlade({-c.distance, 0.0f});
        Frame();
        EXPECT_EQ(soldier->state, c.state) << c.distance << " room " << c.bladeRoom;
        EXPECT_EQ(soldier->GetScale().x, c.scaleX) << c.distance << " room " << c.bladeRoom;
    }
}

TEST_F(EnemyTest, FourConesShootAndSteepAnglesWalk) {
    struct Case {
        float degrees; // Blade's direction from the soldier
        EnemyState state;
        uint32_t pose;      // the aim pose held while attacking
        float muzzleHeight; // of the shot
    };
    // The cases bracket the cone edges. The level pose (2) holds at 14 degrees and the raised pose
    // (3) at 16. Pose 3 still holds at 69 degrees, but at 72 the angle is too steep and the
    // soldier walks (pose 1). Angles past 90 mirror those below it, so 111 aims raised and 170
    // aims level. Angles below the horizontal use pose 4 with the muzzle 8 units lower.
    const Case cases[] = {
        {0.0f, EnemyAttack, 2, 0.0f},     {14.0f, EnemyAttack, 2, 0.0f},
        {16.0f, EnemyAttack, 3, 8.0f},    {60.0f, EnemyAttack, 3, 8.0f},
        {69.0f, EnemyAttack, 3, 8.0f},    {72.0f, EnemyChase, 1, 0.0f},
        {90.0f, EnemyChase, 1, 0.0f},     {111.0f, EnemyAttack, 3, 8.0f},
        {170.0f, EnemyAttack, 2, 0.0f},   {-60.0f, EnemyAttack, 4, -8.0f},
        {-120.0f, EnemyAttack, 4, -8.0f}, {-90.0f, EnemyChase, 1, 0.0f},
    };
    for (const Case& c : cases) {
        ProjectilePool::ReleaseFrom(room);
        room.resize(1);
        ProjectilePool::Clear();
        auto* soldier = Spawn<BasicEnemy>(Vec2{0.0f, 0.0f}, false);
        // Blade stands 200 units from the soldier in the case's direction.
        const Vec2 at{200.0f * std::cos(c.degrees * kDegree),
                      200.0f * std::sin(c.degrees * kDegree)};
        PlaceBlade(at);
        // Due next frame, its wind-up already shown.
        soldier->fireTimer = BasicEnemy::fireInterval - 0.5f * kFrame;
        soldier->windingUp = true;
        Frame();
        EXPECT_EQ(soldier->state, c.state) << c.degrees;
        if (c.state == EnemyChase) {
            EXPECT_TRUE(Shots().empty()) << c.degrees;
            EXPECT_EQ(soldier->Body()->animation, c.pose) << c.degrees;
            EXPECT_NE(soldier->GetPosition(), (Vec2{0.0f, 0.0f})) << "it walks";
            continue;
        }
        const std::vector<Projectile*> shots = Shots();
        ASSERT_EQ(shots.size(), 1u) << c.degrees;
        // The muzzle sits 10 units to the side facing Blade, at the height of the pose.
        const Vec2 muzzle{at.x < 0.0f ? -10.0f : 10.0f, c.muzzleHeight};
        EXPECT_NEAR(LaunchPoint(shots[0]).x, muzzle.x, 1e-3f) << c.degrees;
        EXPECT_NEAR(LaunchPoint(shots[0]).y, muzzle.y, 1e-3f) << c.degrees;
        // Aimed at Blade from the muzzle.
        EXPECT_NEAR(Dot(shots[0]->direction, Normalized(at - muzzle)), 1.0f, 1e-5f) << c.degrees;
        EXPECT_EQ(soldier->Body()->animation, c.pose) << c.degrees;
    }
}

TEST_F(EnemyTest, AWallBetweenMuzzleAndBladeSendsTheSoldierWalking) {
    // The wall spans x -100 to -90, across the line from the muzzle to Blade at -200. Removing it
    // turns the soldier to attack on the very next frame, so the line is checked each frame.
    level.walls.push_back({{-100.0f, -20.0f}, {-90.0f, 20.0f}});
    auto* soldier = Spawn<BasicEnemy>(Vec2{0.0f, 0.0f}, false);
    PlaceBlade({-200.0f, 0.0f});
    Frame();
    EXPECT_EQ(soldier->state, EnemyChase);
    level.walls.clear();
    Frame();
    EXPECT_EQ(soldier->state, EnemyAttack);
}

// ---------------------------------------------------------------------------
// Shots
// ---------------------------------------------------------------------------
TEST_F(EnemyTest, TheFirstShotComesTwoSecondsIntoTheAttackAndIdleStartsTheClockAgain) {
    // With Blade 300 units away, the first shot comes 2 s into the attack, allowing up to two
    // frames of slack.
    auto* soldier = Spawn<BasicEnemy>(Vec2{0.0f, 0.0f}, false);
    PlaceBlade({-300.0f, 0.0f});
    const int first = FramesUntilShot(300);
    EXPECT_GE(first, 120);
    EXPECT_LE(first, 122);
    // The recoil: frames 1 to 3 of the pose, during which the decision holds
    // even though Blade has slipped away.
    EXPECT_TRUE(soldier->aimLocked);
    EXPECT_TRUE(soldier->Body()->playing);
    PlaceBlade({-1000.0f, 0.0f});
    Frames(10);
    EXPECT_EQ(soldier->state, EnemyAttack);
    Frames(40);
    EXPECT_EQ(soldier->state, EnemyIdle);
    EXPECT_EQ(soldier->Body()->animation, 0u);
    // Going idle resets the fire timer to zero.
    EXPECT_EQ(soldier->fireTimer, 0.0f);

    // Back in sight: a fresh 2 s.
    for (Projectile* p : Shots())
        p->exploding = true;
    Frames(60);
    ASSERT_TRUE(Shots().empty());
    PlaceBlade({-300.0f, 0.0f});
    const int again = FramesUntilShot(300);
    EXPECT_GE(again, 120);
    EXPECT_LE(again, 122);
}

TEST_F(EnemyTest, EveryShotIsAnnouncedByAWindUpEvenAfterAHit) {
    auto* soldier = Spawn<BasicEnemy>(Vec2{0.0f, 0.0f}, false);
    PlaceBlade({-300.0f, 0.0f});
    // The lambda returns the frame on which windingUp was first seen and the frame on which a shot
    // appeared. It counts from the frame where the call starts.
    const auto windUpThenShot = [&](int limit) {
        int frame = 0, windUp = -1;
        for (; frame < limit && Shots().empty(); ++frame) {
            if (windUp < 0 && soldier->windingUp)
                windUp = frame;
            Frame();
        }
        return std::pair<int, int>{windUp, frame};
    };
    const auto [firstWindUp, firstShot] = windUpThenShot(300);
    ASSERT_GE(firstWindUp, 0) << "no wind-up before the shot";
    // About 0.35 s (21 frames) between the glint and the shot.
    EXPECT_NEAR(firstShot - firstWindUp, 21, 2);
    for (Projectile* p : Shots())
        p->exploding = true;
    Frames(30);

    // A hit in the middle of the next wind-up: the shot that follows is
    // announced for its whole length again.
    while (!soldier->windingUp)
        Frame();
    Frames(10);
    // A hit cancels the wind-up under way, as the assertion on the next line shows.
    soldier->ChangeHealth(-0.01f, nullptr);
    ASSERT_FALSE(soldier->windingUp);
    for (Projectile* p : Shots())
        p->exploding = true;
    Frames(2);
    const auto [secondWindUp, secondShot] = windUpThenShot(400);
    ASSERT_GE(secondWindUp, 0);
    EXPECT_NEAR(secondShot - secondWindUp, 21, 2);
}

TEST_F(EnemyTest, ADormantGunnerAimsButNeverFires) {
    // The second constructor argument sets attackDisabled. Blade at (-300, 100) lies about 18
    // degrees above level, so the soldier holds the raised pose with its animation stopped.
    auto* dormant = Spawn<BasicEnemy>(Vec2{0.0f, 0.0f}, true);
    EXPECT_TRUE(dormant->attackDisabled);
    PlaceBlade({-300.0f, 100.0f});
    Seconds(10.0f);
    EXPECT_EQ(dormant->state, EnemyAttack);
    EXPECT_EQ(dormant->Body()->animation, 3u) << "holding the raised aim";
    EXPECT_FALSE(dormant->Body()->playing);
    EXPECT_TRUE(Shots().empty());
    EXPECT_EQ(blade->health, 1.0f);
}

// ---------------------------------------------------------------------------
// Paths
// ---------------------------------------------------------------------------
TEST_F(EnemyTest, ANewPathOnlyWhenTheGoalMovedMoreThanTwentyUnits) {
    auto* soldier = Spawn<BasicEnemy>(Vec2{0.0f, 0.0f}, false);
    PlaceBlade({0.0f, 300.0f}); // straight above: it walks
    Frame();
    ASSERT_EQ(soldier->state, EnemyChase);
    // FloorPlanLevel counts every path request the enemies make.
    EXPECT_EQ(level.pathRequests, 1);
    // Blade faces left (scale +96): the goal is half a body to his right.
    ASSERT_EQ(soldier->path.size(), 1u);
    EXPECT_EQ(soldier->path.back(), (Vec2{48.0f, 300.0f}));
    struct Step {
        float dx;     // Blade moves this far along x
        int requests; // path requests so far
    };
    // The distance is measured from the goal of the last request. Moves of 15 and then 4 add up to
    // 19, so no new request is made. Another 2 brings it to 21 and a new request is made. The
    // final -10 is only 10 from that new goal.
    for (const Step s : {Step{15.0f, 1}, Step{4.0f, 1}, Step{2.0f, 2}, Step{-10.0f, 2}}) {
        PlaceBlade(blade->GetPosition() + Vec2{s.dx, 0.0f});
        Frame();
        EXPECT_EQ(level.pathRequests, s.requests) << s.dx;
    }
    // It walks at 50 units per second along the path.
    const Vec2 before = soldier->GetPosition();
    Frame();
    // At 50 units a second, one frame moves the soldier about 0.83 units.
    EXPECT_NEAR(Length(soldier->GetPosition() - before), 50.0f * kFrame, 1e-3f);
    EXPECT_EQ(soldier->Body()->animation, 1u);

    // With no way to the goal it stands, and does not search again until
    // the goal moves.
    level.walls.push_back({{-500.0f, 250.0f}, {500.0f, 350.0f}});
    PlaceBlade({100.0f, 300.0f});
    Frame();
    const int requests = level.pathRequests;
    const Vec2 stuck = soldier->GetPosition();
    Frames(30);
    EXPECT_EQ(level.pathRequests, requests);
    EXPECT_EQ(soldier->GetPosition(), stuck);
}

// ---------------------------------------------------------------------------
// The bar, hits, deaths
// ---------------------------------------------------------------------------
TEST_F(EnemyTest, TheBarShowsUntilThreeSecondsAfterTheLastHit) {
    // Out of range, the soldier's bar is transparent until a hit. The bar's fill follows health.
    // For a soldier at (100, 40) its left edge sits at 88 and its height at 72.
    auto* soldier = Spawn<BasicEnemy>(Vec2{100.0f, 40.0f}, false);
    PlaceBlade({-1000.0f, 0.0f}); // out of range
    Frame();
    EXPECT_EQ(soldier->healthBar.tint[3], 0.0f) << "transparent at rest";
    soldier->ChangeHealth(-0.25f, blade.get());
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(soldier->healthBar.tint[3], 1.0f);
    EXPECT_FLOAT_EQ(soldier->healthBar.fill, 0.75f);
    EXPECT_FLOAT_EQ(soldier->healthBar.left, 88.0f);
    EXPECT_FLOAT_EQ(soldier->healthBar.y, 72.0f);
    soldier->ChangeHealth(-0.25f, blade.get());
    Seconds(2.9f);
    EXPECT_FLOAT_EQ(soldier->healthBar.tint[3], 1.0f) << "2.9 s after the second hit";
    EXPECT_FLOAT_EQ(soldier->healthBar.fill, 0.5f);
    // The bar stays opaque for 3 s after the last hit, then fades over 0.2 s. At 3.25 s it is
    // gone.
    Seconds(0.35f);
    EXPECT_EQ(soldier->healthBar.tint[3], 0.0f) << "faded out after 3 s and 0.2 s";
    // Leaving the room hides it at once.
    soldier->ChangeHealth(-0.1f, blade.get());
    Seconds(0.5f);
    // Leaving the room hides the bar even while the 3 s are still running.
    soldier->OnRoomExit();
    Seconds(0.1f);
    EXPECT_EQ(soldier->healthBar.tint[3], 0.0f);
}

TEST_F(EnemyTest, AHitFlashesWhiteOrWithFlashesReducedOnlyGlows) {
    auto* soldier = Spawn<BasicEnemy>(Vec2{0.0f, 0.0f}, false);
    PlaceBlade({-300.0f, 0.0f});
    Frames(2);
    soldier->ChangeHealth(-0.1f, blade.get());
    EXPECT_FLOAT_EQ(soldier->sprite->tint[0], kHitFlashBrightness);
    Frames(30);
    CurrentChoices().comfort.reducedFlashes = true;
    soldier->ChangeHealth(-0.1f, blade.get());
    EXPECT_FLOAT_EQ(soldier->sprite->tint[0],
                    1.0f + (kHitFlashBrightness - 1.0f) * kSoftFlashShare);
    Frame();
    EXPECT_FLOAT_EQ(soldier->sprite->tint[0], 1.0f + (kHitFlashBrightness - 1.0f) * kSoftFlashShare)
        << "and stays soft while it lasts";
    CurrentChoices() = {};
}

TEST_F(EnemyTest, AHitHurtsAndTheSoldierRecovers) {
    auto* soldier = Spawn<BasicEnemy>(Vec2{0.0f, 0.0f}, false);
    PlaceBlade({-300.0f, 0.0f});
    Frames(30);
    // A -0.34 hit leaves 0.66 health and shows the hurt pose (5). Its three frames of 0.1 s take
    // 18 frames, so 25 frames are enough. After it the aim lock is released.
    soldier->ChangeHealth(-0.34f, blade.get());
    EXPECT_EQ(soldier->state, EnemyHurt);
    EXPECT_FLOAT_EQ(soldier->health, 0.66f);
    EXPECT_EQ(soldier->Body()->animation, 5u);
    Frames(25); // three frames of 0.1 s
    EXPECT_NE(soldier->state, EnemyHurt);
    EXPECT_FALSE(soldier->aimLocked);
}

TEST_F(EnemyTest, TheRewardIsPaidOnceWhenTheDeathAnimationEndsAndTheCorpseLiesOnEvenGround) {
    struct Case {
        const char* kind;
        Vec2 at;
        Vec2 corpse;
        float reward;
        int deathFrames; // frames of the death animation, at most
    };
    // Each kind pays its own share of special only when its death animation ends: 0.05 for the
    // soldier, 0.15 for the heavy and 0.1 for the biohazard. The death must last between
    // deathFrames minus 10 and deathFrames. Each corpse ends at the even whole coordinates listed.
    const Case cases[] = {
        {"soldier", {13.3f, -7.7f}, {14.0f, -6.0f}, 0.05f, 42},
        {"heavy", {3.0f, 3.5f}, {2.0f, 4.0f}, 0.15f, 58},
        {"biohazard", {-3.5f, 101.0f}, {-2.0f, 100.0f}, 0.1f, 84},
    };
    for (const Case& c : cases) {
        ProjectilePool::ReleaseFrom(room);
        room.resize(1);
        Enemy* e = nullptr;
        const std::string kind = c.kind;
        if (kind == "soldier")
            e = Spawn<BasicEnemy>(c.at, false);
        else if (kind == "heavy")
            e = Spawn<HeavyEnemy>(c.at);
        else
            e = Spawn<BiohazardEnemy>(c.at);
        PlaceBlade({-1000.0f, 0.0f});
        // Special starts at 0.5 so the reward shows as the difference. shownSpecial is cleared so
        // its last entry comes from this death.
        blade->special = 0.5f;
        level.shownSpecial.clear();
        Frame();
        e->ChangeHealth(-10.0f, blade.get());
        ASSERT_TRUE(e->IsDead()) << c.kind;
        // From the killing blow on, the body has no active collider and no longer counts as
        // living, even before its animation ends.
        EXPECT_FALSE(e->GetCollider()->enabled) << c.kind;
        EXPECT_FALSE(HasLivingEnemy(room)) << c.kind;
        EXPECT_FLOAT_EQ(blade->special, 0.5f) << "not at the killing blow";
        int frames = 0;
        while (e->state != EnemyDead && frames < 200) {
            EXPECT_FLOAT_EQ(blade->special, 0.5f) << c.kind;
            Frame();
            ++frames;
        }
        EXPECT_EQ(e->state, EnemyDead) << c.kind;
        EXPECT_LE(frames, c.deathFrames) << c.kind;
        EXPECT_GE(frames, c.deathFrames - 10) << c.kind;
        EXPECT_FLOAT_EQ(blade->special, 0.5f + c.reward) << c.kind;
        EXPECT_EQ(level.shownSpecial.back(), blade->special) << "the HUD hears of it";
        // A corpse takes no more hits and pays nothing more.
        e->ChangeHealth(-0.5f, blade.get());
        Seconds(2.0f);
        EXPECT_FLOAT_EQ(blade->special, 0.5f + c.reward) << c.kind;
        EXPECT_EQ(e->state, EnemyDead);
        EXPECT_EQ(e->GetPosition(), c.corpse) << c.kind;
        EXPECT_NE(std::find(room.begin(), room.end(), e), room.end()) << "it stays in the room";
        // A grenade counts whether it is still in the room or already back in the pool. The pool
        // is cleared at the end of each case so the count comes from this case only.
        EXPECT_EQ(Shots(ProjectileGrenade).size() + ProjectilePool::IdleCount() > 0,
                  kind == "biohazard")
            << "only the biohazard corpse lets a grenade go";
        ProjectilePool::ReleaseFrom(room);
        room.resize(1);
        ProjectilePool::Clear();
    }
}

// ---------------------------------------------------------------------------
// The heavy
// ---------------------------------------------------------------------------
TEST_F(EnemyTest, TheHeavyTakesAQuarterOfEveryHitAndStopsTheDash) {
    auto* heavy = Spawn<HeavyEnemy>(Vec2{-30.0f, 0.0f});
    heavy->slashTimer = -100.0f; // keeps its cleaver down for this test
    // A zero speed keeps the heavy at its spot, so the dash below measures from a known place.
    heavy->moveSpeed = 0.0f;
    Frame();
    // A light opener: -0.34, a quarter of it lands.
    Tap(QN_VK_LBUTTON);
    // The heavy takes a quarter of each hit: a light opener of 0.34 costs it 0.085.
    EXPECT_NEAR(heavy->health, 1.0f - 0.085f, 1e-5f);
    Frames(60);

    // The dash aims at it, stops one body short and stops when it strikes.
    PlaceBlade({120.0f, 0.0f});
    heavy->SetPosition(0.0f, 0.0f);
    Frame();
    // The cursor aims the dash. Holding shift shows the ghost marker, and the left button sets off
    // the dash.
    level.cursor = {-30.0f, 0.0f};
    QNInputInjectKey(QN_VK_LSHIFT, true);
    Frame();
    EXPECT_NEAR(blade->ghost->GetPosition().x, 0.0f + 10.56f + 17.28f, 0.5f);
    Tap(QN_VK_LBUTTON);
    QNInputInjectKey(QN_VK_LSHIFT, false);
    ASSERT_EQ(blade->state, PlayerDash);
    int frames = 0;
    while (blade->state == PlayerDash && frames < 60) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(blade->state, PlayerIdle);
    // The dash costs the heavy another 0.25. It ends in the idle state with Blade still on the
    // right side of the heavy.
    EXPECT_NEAR(heavy->health, 1.0f - 0.085f - 0.25f, 1e-5f);
    EXPECT_GT(blade->GetPosition().x, 0.0f);
}

TEST_F(EnemyTest, ASoldierIsCutDownByTheDashWhichGoesOn) {
    // The soldier is made dormant so it never fires. The dash's marker ignores it, the dash kills
    // it and carries on past it.
    auto* soldier = Spawn<BasicEnemy>(Vec2{-60.0f, 0.0f}, true);
    Frame();
    level.cursor = {-150.0f, 0.0f};
    QNInputInjectKey(QN_VK_LSHIFT, true);
    Frame();
    EXPECT_NEAR(blade->ghost->GetPosition().x, -150.0f, 0.5f) << "the marker ignores it";
    Tap(QN_VK_LBUTTON);
    QNInputInjectKey(QN_VK_LSHIFT, false);
    while (blade->state == PlayerDash)
        Frame();
    EXPECT_TRUE(soldier->IsDead());
    EXPECT_LT(blade->GetPosition().x, -100.0f);
}

TEST_F(EnemyTest, TheHeavySlashesInReachAndAHitDoesNotInterruptIt) {
    auto* heavy = Spawn<HeavyEnemy>(Vec2{-30.0f, 0.0f});
    Frame();
    // The slash timer needs 1.5 s.
    Seconds(1.4f);
    EXPECT_EQ(blade->health, 1.0f);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(blade->health, 0.97f);
    ASSERT_EQ(heavy->Body()->animation, HeavyEnemy::kSlashAnimation);
    ASSERT_TRUE(heavy->Body()->playing);
    const uint32_t frame = heavy->Body()->frame;
    const float timer = heavy->slashTimer;
    // A hit during the slash changes neither the state, the pose nor the frame. It only takes 0.2
    // off the slash timer.
    heavy->ChangeHealth(-0.34f, blade.get());
    EXPECT_EQ(heavy->state, EnemyAttack);
    EXPECT_EQ(heavy->Body()->animation, HeavyEnemy::kSlashAnimation);
    EXPECT_EQ(heavy->Body()->frame, frame);
    EXPECT_FLOAT_EQ(heavy->slashTimer, timer - 0.2f);
    // Once the slash is over a hit makes it flinch.
    while (heavy->Body()->animation == HeavyEnemy::kSlashAnimation && heavy->Body()->playing)
        Frame();
    Frame();
    heavy->ChangeHealth(-0.34f, blade.get());
    EXPECT_EQ(heavy->state, EnemyHurt);
    EXPECT_EQ(heavy->Body()->animation, 5u);
}

TEST_F(EnemyTest, TheHeavyBracesWhenCorneredInReach) {
    struct Case {
        const char* what;
        FloorPlanLevel::Box floor;
        bool braces;
        Vec2 towards; // where it walks when it does not brace
    };
    // The heavy stands 35 units below Blade, in reach but straight below him, where it cannot
    // slash. It braces if the floor leaves it no room to the side (a closet) or room on one side
    // only. Braced, it holds frame 2 of pose 5 without moving. Otherwise it walks: with room on
    // both sides the path ends at (24, 0), and with room only above and below it ends at (0, 0).
    const Case cases[] = {
        {"a closet", {{-40.0f, -40.0f}, {40.0f, 40.0f}}, true, {}},
        {"open to the right only", {{-40.0f, -40.0f}, {400.0f, 40.0f}}, true, {}},
        {"open both ways", {{-400.0f, -40.0f}, {400.0f, 40.0f}}, false, {24.0f, 0.0f}},
        {"open above and below", {{-40.0f, -400.0f}, {40.0f, 400.0f}}, false, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        ProjectilePool::ReleaseFrom(room);
        room.resize(1);
        // The floor box is replaced for each case before the heavy is spawned.
        level.floor = c.floor;
        auto* heavy = Spawn<HeavyEnemy>(Vec2{0.0f, -35.0f});
        PlaceBlade({0.0f, 0.0f}); // straight above, in reach: it cannot slash
        Frame();
        Frame();
        EXPECT_EQ(heavy->state, EnemyChase) << c.what;
        if (c.braces) {
            EXPECT_EQ(heavy->Body()->animation, 5u) << c.what;
            EXPECT_EQ(heavy->Body()->frame, 2u) << c.what;
            EXPECT_FALSE(heavy->Body()->playing) << c.what;
            EXPECT_EQ(heavy->GetPosition(), (Vec2{0.0f, -35.0f})) << c.what;
        } else {
            EXPECT_EQ(heavy->Body()->animation, 1u) << c.what;
            ASSERT_FALSE(heavy->path.empty()) << c.what;
            EXPECT_EQ(heavy->path.back(), c.towards) << c.what;
            EXPECT_NE(heavy->GetPosition(), (Vec2{0.0f, -35.0f})) << c.what;
        }
    }
}

TEST_F(EnemyTest, TheHeavyFiresOnlyAfterEightSecondsAndOnlyOnAClearLine) {
    struct Case {
        bool wall;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        ProjectilePool::ReleaseFrom(room);
        room.resize(1);
        ProjectilePool::Clear();
        level.walls.clear();
        if (c.wall)
            level.walls.push_back({{-100.0f, -20.0f}, {-90.0f, 20.0f}});
        auto* heavy = Spawn<HeavyEnemy>(Vec2{0.0f, 0.0f});
        // The existing comment aside: keeping the heavy still holds the distance at 200 and the
        // wall, when present, between them.
        heavy->moveSpeed = 0.0f; // stays where it is
        PlaceBlade({-200.0f, 0.0f});
        // The heavy does not fire before 8 s. At 8 s it fires only along a clear line.
        Seconds(7.9f);
        EXPECT_TRUE(Shots().empty());
        EXPECT_EQ(heavy->state, EnemyChase);
        Seconds(0.2f);
        if (c.wall) {
            EXPECT_TRUE(Shots().empty());
            EXPECT_EQ(heavy->state, EnemyChase);
            EXPECT_LT(heavy->fireTimer, 2.5f) << "a blocked shot waits six more seconds";
        } else {
            ASSERT_EQ(Shots().size(), 1u);
            // After firing, the timer restarts from near zero.
            EXPECT_LT(heavy->fireTimer, 0.5f);
            // After the shot it is free to decide again.
            Seconds(1.0f);
            EXPECT_FALSE(heavy->aimLocked);
            EXPECT_EQ(heavy->state, EnemyChase);
        }
    }
}

TEST_F(EnemyTest, TheHeavyDecidesAgainAfterASlashWhenBladeSteppedAway) {
    auto* heavy = Spawn<HeavyEnemy>(Vec2{-30.0f, 0.0f});
    // A timer of 1.5 starts the slash on the next frame.
    heavy->slashTimer = 1.5f;
    Frame();
    ASSERT_EQ(heavy->Body()->animation, HeavyEnemy::kSlashAnimation);
    PlaceBlade({-300.0f, 0.0f}); // out of reach mid-slash
    // After the slash, with Blade out of reach, the aim lock is released and the heavy chases him
    // again.
    Seconds(1.0f);
    EXPECT_FALSE(heavy->aimLocked);
    EXPECT_EQ(heavy->state, EnemyChase) << "it follows Blade";
}

// ---------------------------------------------------------------------------
// The biohazard trooper
// ---------------------------------------------------------------------------
TEST_F(EnemyTest, TheBiohazardShootsEveryThreeSecondsAndThrowsEveryFive) {
    auto* bio = Spawn<BiohazardEnemy>(Vec2{0.0f, 0.0f});
    PlaceBlade({-300.0f, 0.0f});
    std::vector<int> bulletFrames, grenadeFrames;
    size_t bullets = 0, grenades = 0;
    for (int i = 1; i <= 12 * 60; ++i) {
        // The throw pose is sampled before the frame, so a shot that appears in a throw frame is
        // caught.
        const bool throwing = bio->Body()->animation == BiohazardEnemy::kThrowAnimation;
        Frame();
        const size_t nowBullets = Shots(ProjectileBullet).size();
        const size_t nowGrenades = Shots(ProjectileGrenade).size();
        if (nowBullets > bullets) {
            bulletFrames.push_back(i);
            EXPECT_FALSE(throwing) << "no shot during a throw";
        }
        if (nowGrenades > grenades)
            grenadeFrames.push_back(i);
        bullets = nowBullets;
        grenades = nowGrenades;
        // Blade is kept at full health for all twelve seconds of fire.
        blade->health = 1.0f;
    }
    ASSERT_GE(bulletFrames.size(), 2u);
    // The first bullet comes at 3 s, about frame 180.
    EXPECT_NEAR(bulletFrames[0], 180, 2);
    ASSERT_GE(grenadeFrames.size(), 2u);
    // The wind-up starts at 5 s; the canister leaves on its last frame.
    EXPECT_GE(grenadeFrames[0], 300);
    EXPECT_LE(grenadeFrames[0], 340);
    EXPECT_GE(grenadeFrames[1] - grenadeFrames[0], 300);
    for (size_t i = 1; i < bulletFrames.size(); ++i)
        EXPECT_GE(bulletFrames[i] - bulletFrames[i - 1], 110) << "at least 2 s apart";
}

TEST_F(EnemyTest, WithCaptionsOnShotsAndGrenadesAreWrittenWithTheirSide) {
    ClearNotices();
    Spawn<BiohazardEnemy>(Vec2{0.0f, 0.0f});
    PlaceBlade({-300.0f, 0.0f});
    ASSERT_GT(FramesUntilShot(300), 0);
    // Captions start off, so nothing is written until the choice is turned on.
    EXPECT_TRUE(Notices().empty()) << "captions are off unless chosen";
    CurrentChoices().comfort.captions = true;
    ASSERT_GT(FramesUntilShot(600, ProjectileGrenade), 0);
    Seconds(3.0f); // and the next shot
    std::vector<std::string> shown;
    for (const Notice& n : Notices())
        shown.push_back(n.text);
    // The soldier stands right of Blade.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "[Gunshot, right]"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "[Grenade thrown, right]"), shown.end());
    EXPECT_FLOAT_EQ(Notices().front().secondsLeft, kCaptionSeconds);
    CurrentChoices() = {};
    ClearNotices();

    struct Case {
        Vec2 from;
        const char* text;
    };
    // Listening from (0, 0), a sound from (-200, 0) is marked left and one from (90, -40) right.
    // One from (10, 300), almost straight above, gets no side at all.
    for (const Case c : {Case{{-200.0f, 0.0f}, "[Teleport, left]"},
                         Case{{10.0f, 300.0f}, "[Teleport]"}, // straight above
                         Case{{90.0f, -40.0f}, "[Teleport, right]"}})
        EXPECT_EQ(CaptionText("Teleport", c.from, {0.0f, 0.0f}), c.text);
}

// ---------------------------------------------------------------------------
// With the room: gates and deflection
// ---------------------------------------------------------------------------
TEST_F(EnemyTest, TheGateOpensWhenTheSoldiersHaveFallen) {
    // Blade waits 1000 units below, so neither enemy can reach him.
    auto* gate =
        Spawn<Gate>(std::string("prop_gate.png"), Vec2{0.0f, 300.0f}, Vec2{96.0f, 64.0f}, 4, 0.08f);
    auto* first = Spawn<BasicEnemy>(Vec2{200.0f, 0.0f}, true);
    auto* second = Spawn<HeavyEnemy>(Vec2{-200.0f, 0.0f});
    PlaceBlade({0.0f, -1000.0f});
    Seconds(0.5f);
    EXPECT_FALSE(gate->IsOpening());
    first->ChangeHealth(-1.0f, blade.get());
    Seconds(0.5f);
    EXPECT_FALSE(gate->IsOpening()) << "one still stands";
    EXPECT_TRUE(HasLivingEnemy(room));
    // A -4 hit on the heavy, a quarter of which lands, takes its full health. With that, no living
    // enemy is left.
    second->ChangeHealth(-4.0f, blade.get());
    EXPECT_FALSE(HasLivingEnemy(room));
    Frame();
    // The gate starts opening on the next frame, and 1 s later its collider is off.
    EXPECT_TRUE(gate->IsOpening());
    Seconds(1.0f);
    EXPECT_FALSE(gate->GetCollider()->enabled);
}

TEST_F(EnemyTest, ABulletBattedBackByBladeHitsItsShooter) {
    // A seed whose jitter sends the bullet back almost straight.
    Projectile::Random().Seed(43);
    auto* soldier = Spawn<BasicEnemy>(Vec2{-200.0f, 0.0f}, false);
    ASSERT_EQ(blade->Facing(), (Vec2{-1.0f, 0.0f}));
    ASSERT_GE(FramesUntilShot(200), 0);
    Projectile* shot = Shots()[0];
    // The loop waits until the bullet has flown in to x -34, near Blade, before the slash.
    for (int i = 0; i < 60 && shot->GetPosition().x < -34.0f; ++i)
        Frame();
    Tap(QN_VK_RBUTTON); // a heavy slash: it bats shots back
    Frame();
    // The bullet now heads right, back towards the soldier, and is marked as struck.
    EXPECT_GT(shot->direction.x * -1.0f, 0.99f) << "on its way back";
    EXPECT_TRUE(shot->struck);
    for (int i = 0; i < 60 && !shot->exploding; ++i)
        Frame();
    // The batted bullet takes 0.04 from its own shooter. Blade is untouched.
    EXPECT_FLOAT_EQ(soldier->health, 1.0f - 0.04f);
    EXPECT_FLOAT_EQ(blade->health, 1.0f);
}

} // namespace
