// A new player's measure of the story's difficulty, rerun with every change
// to the fights: a scripted novice plays each story level from its first
// room to its exit on the real game loop, with no help to his health. He
// sees a quarter of a second late, aims with an error of up to 14 units,
// slashes with the light attack and never tries to bat a bullet back, dashes
// only now and then, goes to a station when he runs low, and after a death
// takes "Try again" from the room. A level counts as failed at its fifth
// death.
//
// Each level prints its line and writes it to novice_level_<n>.txt in the
// build directory: deaths, minutes of play and health lost (in whole bars,
// every try counted). docs/difficulty.md keeps the table.
#include "program/StoryTour.h"

#include <cstdio>
#include <fstream>

namespace {

constexpr int kTries = 5;            // a level fails at its fifth death
constexpr int kReactionFrames = 15;  // a quarter of a second at 60 frames
constexpr float kAimError = 14.0f;   // world units
constexpr float kDashChance = 0.35f; // share of the chances he takes

class NoviceTest : public StoryTour, public ::testing::WithParamInterface<int32_t> {
protected:
    void SetUp() override {
        drawEvery = 600;
        hearConversations = true;
        topUpHealth = false;
        reactionFrames = kReactionFrames;
        aimError = kAimError;
        betweenBlows = [this] { return RefillWhenLow(); };
    }

    // The room's fights: the nearest enemy first, a dash now and then when
    // the blue allows, otherwise light slashes from beside it.
    void Fight() {
        int rounds = 0;
        while (Enemy* next = NearestNonCommander()) {
            if (Blade().IsDead() || ++rounds > 80)
                return;
            std::uniform_real_distribution<float> chance(0.0f, 1.0f);
            const bool dashed = Blade().special >= Player::dashCost && chance(dice) < kDashChance &&
                                DashThrough(next, 300);
            if (!dashed && !next->IsDead())
                CutDown(next, 900);
        }
    }
    // What the room asks of him; false when he fell in it.
    bool PlayRoom() {
        if (Commander* boss = FindCommander()) {
            DefeatCommander(*boss);
            if (Blade().IsDead() || HasFatalFailure())
                return false;
        }
        CrossLines(LevelMap::TriggerDialog);
        if (!Blade().IsDead() && !HasFatalFailure())
            CrossLines(LevelMap::TriggerEnemy);
        if (!Blade().IsDead() && !HasFatalFailure())
            Fight();
        if (!Blade().IsDead() && !HasFatalFailure() && StationFor(false) &&
            Blade().special < Player::dashCost)
            UseStation(*StationFor(false));
        if (!Blade().IsDead() && !HasFatalFailure())
            TalkToCharacters();
        if (!Blade().IsDead() && !HasFatalFailure())
            CrossLines(LevelMap::TriggerDialogNoEnemy);
        return !Blade().IsDead() && !NearestNonCommander();
    }
    // Walks through the door to `target`; false when he fell on the way.
    bool WalkThroughDoor(int32_t target) {
        const LevelMap::Door* door = scene->currentRoom->DoorTo(target);
        if (!door)
            return false;
        const Vec2 middle = (door->start + door->end) * 0.5f;
        const auto through = [&] { return scene->nextRoom != nullptr || Blade().IsDead(); };
        // Held up by a prop the paths do not know of (a throne, a pillar):
        // a few steps aside, one way and then the other, and on again.
        for (int attempt = 0; attempt < 6 && !WalkUntil(middle, through, 300); ++attempt) {
            const Vec2 to = middle - Blade().GetPosition();
            const Vec2 aside = Vec2{-to.y, to.x} * ((attempt % 2 ? -60.0f : 60.0f) / Length(to));
            const Vec2 spot = Blade().GetPosition() + aside;
            for (int i = 0; i < 30 && !through(); ++i) {
                Steer(spot);
                Frame();
            }
            ReleaseKeys();
        }
        RunUntil([&] { return scene->nextRoom == nullptr; }, 240);
        if (!Blade().IsDead() && RoomOf() != target)
            std::printf("novice: no way through the door to %d from %.0f, %.0f (door %.0f, %.0f; "
                        "time %.2f, state %d, frozen %d, talking %d)\n",
                        target, Blade().GetPosition().x, Blade().GetPosition().y, middle.x,
                        middle.y, Session::Get().timeScale, static_cast<int>(Blade().state),
                        Blade().frozen, scene->DialogueRunning());
        return !Blade().IsDead() && RoomOf() == target;
    }

    int Living() const {
        int living = 0;
        for (Enemy* e : InRoom<Enemy>())
            living += !e->IsDead();
        return living;
    }

    std::vector<int32_t> fallenIn; // the room of each death
    int deaths = 0;
};

TEST_P(NoviceTest, ANewPlayerFinishesTheLevelWithinFiveTries) {
    const int32_t level = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartLevel(level));
    const int32_t exitRoom = ExitRoom();
    const std::vector<int32_t> tour = Tour(RoomOf(), exitRoom);
    std::set<int32_t> played;
    bool finished = true;
    for (size_t step = 0; step < tour.size() && finished; ++step) {
        for (;;) {
            bool alive = true;
            if (RoomOf() != tour[step])
                alive = WalkThroughDoor(tour[step]);
            if (alive && (played.count(tour[step]) || PlayRoom())) {
                played.insert(tour[step]);
                break;
            }
            ASSERT_FALSE(HasFatalFailure()) << "room " << RoomOf();
            if (!Blade().IsDead()) {
                finished = false; // stuck, not fallen
                std::printf("novice stuck in room %d (tour step %zu, room %d), %d enemies left\n",
                            RoomOf(), step, tour[step], static_cast<int>(Living()));
                break;
            }
            fallenIn.push_back(RoomOf());
            if (++deaths >= kTries) {
                finished = false;
                break;
            }
            ASSERT_TRUE(TryAgainAfterDeath()) << "room " << RoomOf();
        }
    }
    const float minutes = static_cast<float>(framesRun) / 60.0f / 60.0f;
    char line[160];
    std::snprintf(line, sizeof line, "| %d | %s | %d | %.1f | %.2f | %d |", level + 1,
                  finished ? "yes" : "no", deaths, minutes, damageTaken, refills);
    std::printf("novice %s\n", line);
    for (int32_t room : fallenIn)
        std::printf("  fell in room %d\n", room);
    std::ofstream(BuildDir() + "/novice_level_" + std::to_string(level + 1) + ".txt")
        << line << "\n";
    EXPECT_TRUE(finished) << "level " << level + 1 << " is not finished within " << kTries
                          << " tries";
    if (level == 0) {
        EXPECT_EQ(deaths, 0) << "the first level is cleared at the first try";
    }
}

INSTANTIATE_TEST_SUITE_P(StoryLevels, NoviceTest, ::testing::Range(0, 7),
                         [](const ::testing::TestParamInfo<int32_t>& param) {
                             return "Level" + std::to_string(param.param + 1);
                         });

} // namespace
