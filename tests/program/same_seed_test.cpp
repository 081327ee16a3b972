// One seed, one world: each story level and an endless level is played twice
// from the same run seed by the same scripted player, and the world's digest
// (positions, health, time) agrees at every second. The player wanders as a
// restless newcomer would: after the nearest soldier with slashes, else
// through the room's doors, hearing conversations out, so shots, paths and
// cut props all draw on the run's chance. He gets no help (no health top-up):
// the first run's recording plays back exactly, and with
// QUORVANE_RECORD_REPLAYS=<folder> it is kept there, one per level
// (scripts/record_replays.sh makes the corpus of tests/replays so).
#include "program/LevelDriver.h"

#include "scenes/WorldDigest.h"

#include "core/UserFiles.h"

#include <algorithm>
#include <cinttypes>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr int kSecondsPlayed = 40;
constexpr int kFramesPerSecond = 60;

struct Case {
    const char* name;
    int32_t level;
    std::optional<uint32_t> endlessSeed;
};

class SameSeedTest : public LevelDriver, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        hearConversations = true;
        topUpHealth = false;
        searchAside = true;
        drawEvery = 1 << 30; // nothing drawn: the world plays on alike, quicker
    }

    // The recordings the runs left in replays/, oldest first.
    static std::vector<std::filesystem::path> Recordings() {
        std::vector<std::filesystem::path> found;
        std::error_code ec;
        for (const auto& entry :
             std::filesystem::directory_iterator(UserFiles::Path("replays"), ec))
            found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    }

    // Starts the case's level and plays it for kSecondsPlayed seconds or
    // until it ends; the world's digest after each whole second.
    std::vector<uint64_t> PlayOnce() {
        const Case& c = GetParam();
        path.clear(); // the driver starts afresh as well
        framesRun = 0;
        StartLevel(c.level, c.endlessSeed);
        std::vector<uint64_t> digests;
        if (HasFatalFailure())
            return digests;
        std::mt19937 choices{kSeed}; // the player's own whims, not the game's chance
        int32_t room = -1;
        size_t doorWanted = 0;
        int sinceSlash = 0;
        for (int frame = 1; frame <= kSecondsPlayed * kFramesPerSecond; ++frame) {
            if (!Playing())
                break;
            if (RoomOf() != room) {
                room = RoomOf();
                doorWanted = choices();
            }
            if (scene->nextRoom == nullptr && !Blade().IsDead())
                ChooseKeys(frame, doorWanted, sinceSlash);
            if (!Frame())
                break;
            if (frame % kFramesPerSecond == 0 && Playing())
                digests.push_back(WorldDigest(*scene));
        }
        ReleaseKeys();
        return digests;
    }

    // The nearest living enemy is walked to and slashed at from close by;
    // with none left, Blade heads for one of the room's doors.
    void ChooseKeys(int frame, size_t doorWanted, int& sinceSlash) {
        QNInputInjectKey(QN_VK_LBUTTON, false);
        ++sinceSlash;
        if (Enemy* enemy = NearestLivingEnemy()) {
            const Vec2 at = enemy->GetPosition();
            PointAtWorld(at);
            StepTowards(at, frame);
            if (LengthSq(at - Blade().GetPosition()) < 45.0f * 45.0f && sinceSlash > 14) {
                QNInputInjectKey(QN_VK_LBUTTON, true);
                sinceSlash = 0;
            }
            return;
        }
        const std::vector<LevelMap::Door>& doors = scene->currentRoom->map.doors;
        if (doors.empty())
            return;
        const LevelMap::Door& door = doors[doorWanted % doors.size()];
        StepTowards((door.start + door.end) * 0.5f, frame);
    }
};

TEST_P(SameSeedTest, TwoRunsFromOneSeedAgreeAtEverySecond) {
    const std::vector<uint64_t> first = PlayOnce();
    ASSERT_FALSE(HasFatalFailure());
    // Something was left to chance, so a consumer outside the run's seed
    // would have shown.
    RandomSource fresh;
    fresh.Seed(RunChance::StreamSeed(runSeed, ChanceStream::Pathing));
    EXPECT_NE(Session::Get().chance.Stream(ChanceStream::Pathing).engine, fresh.engine)
        << "the rooms' paths drew on the run's chance";
    Game::Instance().Shutdown();
    QNFrameRateControllerSetFixedFrameTime(0.0);
    const std::vector<std::filesystem::path> recorded = Recordings();
    ASSERT_EQ(recorded.size(), 1u) << "the level played was recorded";
    if (const char* keep = std::getenv("QUORVANE_RECORD_REPLAYS")) {
        std::string name = GetParam().name;
        std::transform(name.begin(), name.end(), name.begin(), ::tolower);
        std::error_code ec;
        std::filesystem::copy_file(recorded[0], std::string(keep) + "/" + name + ".qvr",
                                   std::filesystem::copy_options::overwrite_existing, ec);
        EXPECT_FALSE(ec) << ec.message();
    }

    const std::vector<uint64_t> second = PlayOnce();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GE(first.size(), 10u) << "the level played at least ten seconds";
    EXPECT_EQ(first.size(), second.size());
    EXPECT_GT(std::set<uint64_t>(first.begin(), first.end()).size(), first.size() / 2)
        << "the world moved";
    for (size_t s = 0; s < std::min(first.size(), second.size()); ++s) {
        ASSERT_EQ(first[s], second[s])
            << "the runs part at second " << s + 1 << " of " << GetParam().name;
    }
    std::printf("%s: %zu seconds alike\n", GetParam().name, first.size());
}

INSTANTIATE_TEST_SUITE_P(
    Levels, SameSeedTest,
    ::testing::Values(Case{"Level1", 0, std::nullopt}, Case{"Level2", 1, std::nullopt},
                      Case{"Level3", 2, std::nullopt}, Case{"Level4", 3, std::nullopt},
                      Case{"Level5", 4, std::nullopt}, Case{"Level6", 5, std::nullopt},
                      Case{"Level7", 6, std::nullopt}, Case{"Endless", 0, 20261211u}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

} // namespace
