// main.cpp -- the program entry: finds the game's folder, then Init, Run,
// Shutdown, repeated while the game asks for a restart. One environment
// variable, for tests only, is read (below), and the command line:
//
//   quorvane --levels DIR   plays the level pack in DIR (or lists the packs
//                           in it on the "Level packs" page)
//   quorvane --check DIR    checks the level pack in DIR for its author:
//                           prints every problem, exits 1 when there is one
//   quorvane --replay FILE  plays a recording back in the window (1, 2 and
//                           4 its speed, Space holds, . a frame, Escape ends)
//   quorvane --replay FILE --verify
//                           plays it with nothing drawn, as fast as it goes,
//                           and prints whether its digest matches
#include "core/LevelPack.h"
#include "core/UserFiles.h"
#include "engine/QNSystem.h"
#include "game/ErrorBox.h"
#include "game/Game.h"
#include "scenes/SceneFactory.h"
#include "world/LevelPacks.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The game reads its assets relative to its working directory. Started
// from elsewhere (a desktop menu, a shell in the home folder), it moves
// into its own folder first.
void EnterGameFolder() {
    std::error_code ec;
    const std::string here = std::filesystem::current_path(ec).generic_string();
    const std::string executable = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    const UserFiles::GameFolder folder = UserFiles::FindGameFolder(executable, here);
    if (folder.path.empty()) {
        std::string searched;
        for (const std::string& candidate : UserFiles::GameFolderCandidates(executable, here)) {
            const std::string assets = candidate + "/assets";
            if (searched.find(assets) == std::string::npos)
                searched += (searched.empty() ? "" : ", ") + assets;
        }
        std::fprintf(stderr, "FILES: no assets/ of the game in %s\n", searched.c_str());
        return;
    }
    if (folder.path != here && chdir(folder.path.c_str()) != 0)
        std::perror(("FILES: cannot enter " + folder.path).c_str());
    UserFiles::SetInstalled(folder.installed);
}

// A recording asked to be watched that cannot be played: the window says
// why, in the game's own box, as the console does.
void TellRefusedReplay(Game& game, const std::string& file, const std::string& error) {
    game.firstScene = [] { return nullptr; };
    try {
        game.Init();
    } catch (const std::exception&) {
        return; // no window: the console has said it
    }
    const std::string name = std::filesystem::path(file).filename().string();
    ShowErrorBox("This recording cannot be played", name + ": " + error);
    game.Shutdown();
}

} // namespace

int main(int argc, char** argv) {
    // Folders and recordings named on the command line are taken from where
    // the game was started, before it moves into its own folder.
    std::string levelsDir, checkDir, replayFile;
    bool verify = false;
    size_t windFrom = 0, until = 0; // frames of a watched playback
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::error_code ec;
        if ((arg == "--levels" || arg == "--check" || arg == "--replay") && i + 1 < argc) {
            const std::string path = std::filesystem::absolute(argv[++i], ec).generic_string();
            (arg == "--levels" ? levelsDir : arg == "--check" ? checkDir : replayFile) = path;
            continue;
        }
        if (arg == "--verify") {
            verify = true;
            continue;
        }
        // The death window's "Watch" starts a playback part of the way in.
        if ((arg == "--from" || arg == "--until") && i + 1 < argc) {
            const long frame = std::strtol(argv[++i], nullptr, 10);
            (arg == "--from" ? windFrom : until) = frame > 0 ? static_cast<size_t>(frame) : 0;
            continue;
        }
        std::fprintf(stderr,
                     "usage: quorvane [--levels DIR] [--check DIR] [--replay FILE [--verify] "
                     "[--from FRAME] [--until FRAME]]\n");
        return 2;
    }
    EnterGameFolder();
    if (!checkDir.empty()) {
        if (!LevelPack::Read(checkDir).problem.empty() &&
            !std::filesystem::is_directory(checkDir)) {
            std::fprintf(stderr, "%s is no folder\n", checkDir.c_str());
            return 2;
        }
        LevelPack::Use(checkDir);
        std::printf("checking the level pack in %s\n", LevelPack::Current().c_str());
        return LevelMap::PrintLevelCheck(stdout) == 0 ? 0 : 1;
    }
    if (!levelsDir.empty()) {
        LevelMap::AddLevelPackFolder(levelsDir);
        if (std::filesystem::exists(std::filesystem::path(levelsDir) / "levels.xml"))
            LevelPack::Use(levelsDir);
    }
    Game& game = Game::Instance();
    if (!replayFile.empty()) {
        std::string error;
        if (!game.replay.LoadPlayback(replayFile, verify, error)) {
            std::fprintf(stderr, "quorvane: %s: %s\n", replayFile.c_str(), error.c_str());
            if (!verify)
                TellRefusedReplay(game, replayFile, error);
            return 2;
        }
        game.replay.windFrom = windFrom;
        game.replay.until = until;
        if (verify) {
            // As fast as it goes: the recorded times, nothing drawn, and no
            // window shown (the graphics still need one to draw nowhere).
            game.EnableScriptedRun(1.0 / 60.0);
            game.drawFrames = false;
            QNSysSetHiddenWindow(true);
        }
    } else if (verify) {
        std::fprintf(stderr, "quorvane: --verify needs --replay FILE\n");
        return 2;
    }
    // For the tests of broken levels only (tests/program/error_box.sh,
    // broken_files.sh): with QUORVANE_TEST_START_LEVEL set the game opens on
    // the story level of the save instead of the logos, so a test meets the
    // level without driving the menu against the clock of a busy machine.
    if (std::getenv("QUORVANE_TEST_START_LEVEL"))
        game.firstScene = [] { return CreateScene(SceneId::Level); };
    do {
        try {
            game.Init();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        game.Run();
        game.Shutdown();
    } while (game.restart);
    return game.replay.ExitStatus();
}
