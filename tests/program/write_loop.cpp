// write_loop -- the game started as usual, then, instead of playing, made to
// rewrite the settings, the save and the endless record every frame through
// the game's own writers, again and again, each time with a larger number
// (the settings' endless seed, the depth, the level cycling), so that a kill
// lands in the middle of a write. First it says what it read at start.
// tests/program/kill_while_writing.sh runs it from a folder holding assets/.
#include "core/UserFiles.h"
#include "game/Game.h"
#include "ui/SettingsFile.h"
#include "world/EndlessRecord.h"
#include "world/EndlessRun.h"

#include <algorithm>
#include <cstdio>
#include <exception>

int main() {
    Game& game = Game::Instance();
    try {
        game.Init();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    EndlessRun& endless = EndlessRun::Current();
    LevelCatalogue& levels = game.levels;
    const int32_t levelCount = std::max<int32_t>(1, static_cast<int32_t>(levels.firstRooms.size()));
    int32_t n = static_cast<int32_t>(endless.seed.value_or(0));
    std::printf("WRITE LOOP: read seed %d level %d best %d\n", n, levels.currentLevel,
                ReadBestDepth(endless.recordPath));
    std::fflush(stdout);
    while (game.RunFrame()) {
        for (int i = 0; i < 8; ++i) {
            ++n;
            endless.seed = static_cast<uint32_t>(n);
            SaveSettingsFile();
            levels.currentLevel = n % levelCount;
            levels.Save();
            if (!RecordDepth(endless.recordPath, n))
                UserFiles::ReportWriteFailure("the best depth", endless.recordPath);
        }
    }
    game.Shutdown();
    return 0;
}
