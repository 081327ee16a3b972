// SettingsFile -- "settings.xml" to and from the options.
#include "ui/SettingsFile.h"

#include "audio/Audio.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/UserFiles.h"
#include "engine/QNSystem.h"
#include "ui/DifficultyPage.h"
#include "world/EndlessRun.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {
// Only SaveSettingsFile consults the override; LoadSettingsFile always reads the player's own file
// under UserFiles::Path.
constexpr const char* kSettingsFile = "settings.xml";
std::string& SavePathOverride() {
    static std::string path;
    return path;
}
} // namespace

// Affects later saves only, not loads.
void UseSettingsPath(const std::string& path) {
    SavePathOverride() = path;
}

void LoadSettingsFile() {
    Settings s;
    int32_t desktopW = 0, desktopH = 0, usableW = 0, usableH = 0;
    QNSysGetDesktopSize(&desktopW, &desktopH);
    QNSysGetUsableDesktopSize(&usableW, &usableH);
    const std::string path = UserFiles::Path(kSettingsFile);
    std::vector<std::string> problems;
    // The problems are printed even when the read succeeds, since the values they name were not
    // taken.
    const bool read = ReadSettings(path, s, &problems);
    // The file is written back at the end of the run: say what was not
    // taken from it before that happens.
    for (const std::string& problem : problems)
        std::fprintf(stderr, "SETTINGS: %s: %s\n", path.c_str(), problem.c_str());
    if (!read) {
        // A failed read keeps nothing partial: every option starts from Settings' defaults, and
        // the window takes the desktop's full size.
        s = Settings{};
        s.width = desktopW;
        s.height = desktopH;
    } else {
        // A size no window can have would stop every start: the file gets
        // the size the window opens at, now, not only at the end of the run.
        const WindowFit fit =
            FitWindowSize(s.width, s.height, desktopW, desktopH, usableW, usableH);
        // An empty change means the stored size already fits the desktop and usable area;
        // otherwise the fitted size replaces it and is saved at once.
        if (!fit.change.empty()) {
            std::fprintf(stderr, "SETTINGS: %s: %s\n", path.c_str(), fit.change.c_str());
            s.width = fit.width;
            s.height = fit.height;
            std::string error;
            // A failed write here is only reported; loading goes on with the fitted size.
            if (!WriteSettings(path, s, &error))
                UserFiles::ReportWriteFailure("the settings", error);
        }
    }
    Audio::State().volume = s.volume;
    Audio::SetMusicVolume(s.musicVolume);
    Audio::SetEffectsVolume(s.effectsVolume);
    Audio::State().muted = s.muted;
    Session& runtime = Session::Get();
    runtime.fullscreen = s.fullscreen;
    runtime.windowWidth = s.width;
    runtime.windowHeight = s.height;
    runtime.scaling = s.scaling;
    runtime.vsync = s.vsync;
    runtime.rumble = s.rumble;
    runtime.timer = s.timer;
    Controls::Current().bindings = s.controls;
    // ApplyChoices runs after the choices are stored, so it acts on the values just read.
    CurrentChoices() = {s.assists, s.comfort};
    ApplyChoices();
    // A negative seed means no fixed endless seed: -1 gives nullopt, while 42 gives a seed of 42.
    EndlessRun::Current().seed = s.endlessSeed >= 0
                                     ? std::optional<uint32_t>(static_cast<uint32_t>(s.endlessSeed))
                                     : std::nullopt;
}

// Gathers the same options LoadSettingsFile spreads out, from the modules that hold them now.
bool SaveSettingsFile() {
    const Session& runtime = Session::Get();
    const Audio::AudioState& audio = Audio::State();
    Settings s;
    s.volume = audio.volume;
    s.musicVolume = audio.musicVolume;
    s.effectsVolume = audio.effectsVolume;
    s.muted = audio.muted;
    s.fullscreen = runtime.fullscreen;
    s.width = runtime.windowWidth;
    s.height = runtime.windowHeight;
    s.scaling = runtime.scaling;
    s.vsync = runtime.vsync;
    s.rumble = runtime.rumble;
    s.timer = runtime.timer;
    s.controls = Controls::Current().bindings;
    s.assists = CurrentChoices().assists;
    s.comfort = CurrentChoices().comfort;
    // Without a seed, s.endlessSeed keeps Settings' default.
    if (EndlessRun::Current().seed)
        s.endlessSeed = *EndlessRun::Current().seed;
    std::string error;
    const std::string& given = SavePathOverride();
    // An empty override writes the player's own file.
    if (WriteSettings(given.empty() ? UserFiles::Path(kSettingsFile) : given, s, &error))
        return true;
    UserFiles::ReportWriteFailure("the settings", error);
    return false;
}
