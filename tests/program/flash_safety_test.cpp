// Flash safety on the real game loop: the frames of the story's fiercest
// fight are watched as the player would see them (the window's picture,
// every frame drawn) and counted for flashes over an 8 x 8 grid of the
// screen (support/FlashCount.h). Blade plays the last level through to the
// Commander's hall, where the most can flash at once: heavy slashes and the
// white of struck bodies, hit freezes and shakes, the hits Blade takes, and
// the Commander's teleports. Fifteen seconds of the duel are watched, frame
// by frame, so the check stays short; no second may hold more than three
// flashes over a quarter of the screen.
#include "entities/Commander.h"
#include "entities/Projectile.h"

#include "program/StoryTour.h"
#include "support/FlashCount.h"

#include <cstdio>
#include <set>

namespace {

class FlashSafetyTest : public StoryTour {
protected:
    static constexpr int kWatchedFrames = 15 * 60;

    void SetUp() override {
        drawEvery = 240; // the way to the hall is played, not watched
        hearConversations = true;
        betweenBlows = [this] { return RefillWhenLow(); };
        Projectile::Random().Seed(43);
        Commander::Random().Seed(11);
    }
    void TearDown() override {
        QNGfxWatchFrames(nullptr);
        StoryTour::TearDown();
    }
    // Clears every room of the level on the way to the Commander's hall.
    Commander* ReachTheHall() {
        const std::vector<int32_t> tour = Tour(RoomOf(), ExitRoom());
        std::set<int32_t> played;
        for (size_t step = 0; step < tour.size() && !FindCommander(); ++step) {
            SCOPED_TRACE("room " + std::to_string(tour[step]));
            if (step > 0)
                TakeDoor(tour[step]);
            if (HasFatalFailure())
                return nullptr;
            if (!played.insert(RoomOf()).second)
                continue;
            CrossLines(LevelMap::TriggerEnemy);
            ClearRoom();
            if (HasFatalFailure())
                return nullptr;
        }
        return FindCommander();
    }

    FlashCount flashes{60};
};

TEST_F(FlashSafetyTest, NoMoreThanThreeFlashesASecondOverAQuarterOfTheScreen) {
    Game& g = Game::Instance();
    ASSERT_NO_FATAL_FAILURE(StartLevel(static_cast<int32_t>(g.levels.firstRooms.size()) - 1));
    Commander* boss = ReachTheHall();
    ASSERT_NE(boss, nullptr) << "the Commander's hall is reached";
    drawEvery = 1;
    QNGfxWatchFrames([this](const unsigned char* rgba, int32_t width, int32_t height) {
        flashes.AddFrame(rgba, width, height);
    });
    int teleports = 0;
    CommanderState last = boss->state;
    WearDown(*boss, kWatchedFrames, [&](int) {
        teleports += boss->state == CommanderTeleport && last != CommanderTeleport;
        last = boss->state;
        return false;
    });
    QNGfxWatchFrames(nullptr);
    std::printf("FLASHES: %d frames watched, %d teleports, %d top-ups; at most %d flashes a "
                "second in one cell, at most %d of %d cells over %d a second together\n",
                flashes.Frames(), teleports, topUps, flashes.MostFlashesInASecond(),
                flashes.MostCellsOverTheLimit(), FlashCount::kCells, FlashCount::kFlashesPerSecond);
    EXPECT_GE(flashes.Frames(), kWatchedFrames) << "every frame of the duel was watched";
    EXPECT_GE(teleports, 2) << "the duel was fought";
    const int over = flashes.FirstSecondOverTheLimit();
    EXPECT_EQ(over, -1) << "the second from frame " << over << " of the duel flashes too often";
}

} // namespace
