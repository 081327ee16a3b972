// main.cpp -- the program entry: finds the game's folder, then Init, Run,
// Shutdown, repeated while the game asks for a restart. The command line is
// not read; one environment variable, for tests only, is (below).
#include "core/UserFiles.h"
#include "game/Game.h"
#include "scenes/SceneFactory.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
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

} // namespace

int main(int, char**) {
    EnterGameFolder();
    Game& game = Game::Instance();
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
    return 0;
}
