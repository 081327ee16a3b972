// ReplaySession -- levels recorded as they are played, and played back.
#include "game/ReplaySession.h"

#include "audio/Audio.h"
#include "core/SceneRequest.h"
#include "core/Session.h"
#include "core/UserFiles.h"
#include "engine/QNInput.h"
#include "engine/QNKeys.h"
#include "engine/QNSystem.h"
#include "entities/Player.h"
#include "scenes/LevelScene.h"
#include "scenes/WorldDigest.h"
#include "ui/DifficultyPage.h"
#include "ui/ReplayBar.h"
#include "ui/SettingsFile.h"
#include "world/DailyRun.h"
#include "world/EndlessRun.h"
#include "world/LevelCatalogue.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

LevelScene* AsLevel(Scene* scene) {
    return dynamic_cast<LevelScene*>(scene);
}

ReplayFrame Snapshot(double frameTime) {
    ReplayFrame frame;
    frame.frameTime = frameTime;
    uint8_t keys[256];
    QNInputGetSnapshot(keys, &frame.cursorX, &frame.cursorY);
    frame.background = gQNSysAppActive == 0;
    for (int key = 1; key < 256; ++key)
        frame.SetKey(static_cast<uint8_t>(key), (keys[key] & 0x80) != 0);
    return frame;
}

// Keeps the newest `kept` recordings of the folder (their names start with
// the time they were made), removing the rest.
void PruneFolder(const std::string& folder, size_t kept) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".qvr")
            files.push_back(entry.path());
    }
    if (files.size() <= kept)
        return;
    std::sort(files.begin(), files.end());
    for (size_t i = 0; i + kept < files.size(); ++i)
        std::filesystem::remove(files[i], ec);
}

} // namespace

std::string ReplaySession::Folder() const {
    return folderOverride.empty() ? UserFiles::Path("replays") : folderOverride;
}

// ---------------------------------------------------------------------------
// Recording
// ---------------------------------------------------------------------------
void ReplaySession::StartRecording(LevelScene& level, double frameTime) {
    // The list it returns is dropped, so names asked for while the previous level played
    // unrecorded are not carried over to this one.
    TakeRecordingsToKeep(); // asked for by a level that was not recorded
    const std::string folder = Folder();
    if (!UserFiles::MakeDirectories(folder)) {
        std::fprintf(stderr, "REPLAY: no folder %s; this level is not recorded\n", folder.c_str());
        return;
    }
    // One new file in the folder: the oldest beyond the kept number go.
    PruneFolder(folder, kKept - 1);
    const LevelCatalogue& levels = LevelCatalogue::Story();
    const EndlessRun& endless = EndlessRun::Current();
    ReplayStart start;
    start.chanceSeed = level.chanceSeed;
    start.endless = levels.endless;
    // For an endless run the level field holds the depth; in the story it holds the zero-based
    // current level, which the file name below shows plus one.
    start.level = levels.endless ? endless.depth : levels.currentLevel;
    // A run with no endless seed records 0.
    start.layoutSeed = endless.lastSeed.value_or(0);
    const Session& runtime = Session::Get();
    // The pointer is kept in the window's pixels: the playback opens a
    // window of the same size, so they map to the same place in the room.
    int32_t width = 0, height = 0;
    QNSysGetClientSize(&width, &height);
    // A client size of zero or less falls back to the window size from the settings.
    start.windowWidth = width > 0 ? width : runtime.windowWidth;
    start.windowHeight = height > 0 ? height : runtime.windowHeight;
    start.hitStops = runtime.clock.hitStops;
    start.pixelPerfect = runtime.scaling == ScreenScaling::PixelPerfect;
    const PlayChoices& choices = CurrentChoices();
    start.assists = choices.assists;
    start.shake = choices.comfort.shake;
    start.textSize = choices.comfort.textSize;
    start.controls = Controls::Current().bindings;
    // With no player the start keeps ReplayStart's own health and special.
    if (level.player) {
        start.health = level.player->health;
        start.special = level.player->special;
    }
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    // The time first, so that names sort oldest first; the process and a
    // count keep two levels of one second apart.
    static uint32_t made = 0;
    char name[112];
    // The name is the stamp, the process id modulo 100000 in five digits, the count modulo 10000
    // in four, then the kind and number: zero-based story level 2 gives "level3", endless depth 7
    // gives "endless7"; `made` is raised before use, so the first count is 0001.
    std::snprintf(name, sizeof name, "%s-%05d-%04u-%s%d.qvr", stamp,
                  static_cast<int>(getpid() % 100000), ++made % 10000u,
                  start.endless ? "endless" : "level", start.level + (start.endless ? 0 : 1));
    recordingPath = folder + "/" + name;
    if (!writer.Open(recordingPath, start)) {
        std::fprintf(stderr, "REPLAY: %s; this level is not recorded\n", writer.error.c_str());
        return;
    }
    // The frame on which the level was entered is the recording's first, just as playback counts
    // the switch frame as frame one in Entered.
    RecordFrame(level, frameTime);
}

void ReplaySession::RecordFrame(LevelScene& level, double frameTime) {
    writer.AddFrame(Snapshot(frameTime));
    // fallFrame holds the writer's frame count from the first frame the player is seen dead, and
    // goes back to 0 on any frame the player is alive or absent. If the player dies on the 900th
    // recorded frame, it stays 900 until the player lives again.
    if (!level.player || !level.player->IsDead())
        fallFrame = 0;
    else if (fallFrame == 0)
        fallFrame = writer.Frames();
    // A digest of the world every kReplayCheckpointFrames frames; CheckPlayback compares its own
    // at the same frame counts.
    if (writer.Frames() % kReplayCheckpointFrames == 0)
        writer.AddCheckpoint(WorldDigest(level));
    // A write failure is told once, and its error cleared, so later frames print nothing.
    if (!writer.Recording() && !writer.error.empty()) {
        std::fprintf(stderr, "REPLAY: %s; the rest of this level is not recorded\n",
                     writer.error.c_str());
        writer.error.clear();
    }
}

// ---------------------------------------------------------------------------
// The main loop's calls
// ---------------------------------------------------------------------------
void ReplaySession::Leaving(Scene* scene) {
    LevelScene* level = AsLevel(scene);
    // Only a level whose recording is still open is finished: the closing digest is written first,
    // then the copies are made from the file.
    if (level && writer.Recording()) {
        writer.Finish(WorldDigest(*level));
        KeepFinished();
    }
}

void ReplaySession::KeepFinished() {
    const std::string folder = Folder();
    std::error_code ec;
    // Copies one finished file under the replays folder, making any subfolder the name contains; a
    // failed copy is only printed.
    auto copy = [&](const std::string& from, const std::string& name) {
        const std::filesystem::path to = std::filesystem::path(folder) / name;
        std::filesystem::create_directories(to.parent_path(), ec);
        if (!std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing,
                                        ec))
            std::fprintf(stderr, "REPLAY: %s not kept as %s: %s\n", from.c_str(),
                         to.string().c_str(), ec.message().c_str());
    };
    // Each name asked for during this level gets its own copy of the recording.
    for (const std::string& name : TakeRecordingsToKeep())
        copy(recordingPath, name);
    // The day's counted run: all its levels, while it is the table's best.
    DailyRun& daily = DailyRun::Current();
    // Only a counted daily run collects its levels' files, one per finished level, in order of
    // play.
    if (!daily.active || !daily.counted)
        return;
    daily.recordings.push_back(recordingPath);
    if (!daily.best)
        return;
    // While the run is the table's best, daily-best is emptied and written again with every level
    // so far, numbered from depth1, so it holds the one best run.
    std::filesystem::remove_all(std::filesystem::path(folder) / "daily-best", ec);
    for (size_t i = 0; i < daily.recordings.size(); ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "daily-best/%s-depth%zu.qvr", daily.date.c_str(), i + 1);
        copy(daily.recordings[i], name);
    }
}

void ReplaySession::Entered(Scene* scene, double frameTime) {
    LevelScene* level = AsLevel(scene);
    if (!level)
        return;
    if (playing) {
        // Before the first frame plays, the player's health and special are set to the recorded
        // start and the interface is shown them.
        if (played == 0 && level->player) {
            level->player->health = replay.start.health;
            level->player->special = replay.start.special;
            level->ShowHealth(level->player->health);
            level->ShowSpecial(level->player->special);
        }
        ++played; // the switch frame is the recording's first
        CheckPlayback(level);
    } else if (recording) {
        StartRecording(*level, frameTime);
    }
}

void ReplaySession::Played(Scene* scene, double frameTime) {
    LevelScene* level = AsLevel(scene);
    if (playing) {
        // Once playback has ended, frames are no longer counted or checked.
        if (!ended) {
            ++played;
            CheckPlayback(level);
        }
    } else if (level && writer.Recording()) {
        RecordFrame(*level, frameTime);
    }
}

void ReplaySession::Close(Scene* scene) {
    // Leaving comes first, so an open recording gets its end digest and copies; then a playback's
    // scratch folder is removed and the settings path is reset with an empty one.
    Leaving(scene);
    ReplayBar::Clear();
    if (!scratch.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
        scratch.clear();
        UseSettingsPath("");
    }
}

// ---------------------------------------------------------------------------
// Playback
// ---------------------------------------------------------------------------
bool ReplaySession::LoadPlayback(const std::string& path, bool verifyOnly, std::string& error) {
    if (!ReadReplay(path, replay, error))
        return false;
    // Only story levels are checked, against a freshly read levels.xml; the error names the level
    // one-based.
    if (!replay.start.endless && !LevelCatalogue("levels.xml").HasLevel(replay.start.level)) {
        error = "the recording plays level " + std::to_string(replay.start.level + 1) +
                ", which this game does not have";
        return false;
    }
    playing = true;
    verify = verifyOnly;
    replayPath = path;
    return true;
}

void ReplaySession::AdjustStart() {
    // Used by Init before the window opens, so the playback's window takes the recorded size; full
    // screen and vertical sync are off, and the recorded choices and bindings replace the
    // player's.
    if (!playing)
        return;
    const ReplayStart& start = replay.start;
    Session& runtime = Session::Get();
    runtime.windowWidth = start.windowWidth;
    runtime.windowHeight = start.windowHeight;
    runtime.scaling = start.pixelPerfect ? ScreenScaling::PixelPerfect : ScreenScaling::Smooth;
    runtime.fullscreen = false;
    runtime.vsync = false;
    PlayChoices& choices = CurrentChoices();
    choices.assists = start.assists;
    choices.comfort.hitFreeze = start.hitStops;
    choices.comfort.shake = start.shake;
    choices.comfort.textSize = start.textSize;
    ApplyChoices();
    Controls::Current().bindings = start.controls;
    // A verifying run is muted.
    if (verify)
        Audio::State().muted = true;
    // What the level writes as it is played (the save, the endless record
    // and rooms) goes to a folder of the playback's own, not the player's.
    std::error_code ec;
    // The scratch folder's name carries the process id, so two playbacks at once keep separate
    // folders.
    scratch =
        (std::filesystem::temp_directory_path(ec) / ("quorvane-replay-" + std::to_string(getpid())))
            .string();
    UserFiles::MakeDirectories(scratch);
    LevelCatalogue::Story().UseSavePath(scratch + "/save.xml");
    EndlessRun& endless = EndlessRun::Current();
    endless.roomsDir = scratch + "/rooms";
    endless.recordPath = scratch + "/endless.xml";
    DailyRun::Current().tablePath = scratch + "/daily.xml";
    // Options changed in the recording (its difficulty or options pages)
    // are written there too: the player's settings stay his.
    UseSettingsPath(scratch + "/settings.xml");
    // From here the game's input is what BeforeInput injects from the recorded frames.
    QNInputSetScripted(true);
}

Scene* ReplaySession::FirstScene() {
    const ReplayStart& start = replay.start;
    LevelCatalogue& levels = LevelCatalogue::Story();
    if (start.endless) {
        EndlessRun& endless = EndlessRun::Current();
        endless.seed = start.layoutSeed;
        std::string error;
        // A failed start sets status 2 and asks to quit; a level scene is still returned.
        if (!endless.Start(error)) {
            std::fprintf(stderr, "REPLAY: the endless rooms: %s\n", error.c_str());
            status = 2;
            RequestQuit();
        }
        // The depth is set after Start, to the recorded one.
        endless.depth = start.level;
    } else {
        levels.endless = false;
        levels.currentLevel = start.level;
    }
    // The recorded chance seed is given, so the level draws the same numbers as it did while
    // recording.
    Session::Get().chance.given = start.chanceSeed;
    return new LevelScene();
}

bool ReplaySession::BeforeInput() {
    if (!playing)
        return true;
    // Playback stops once ended, at the recording's end, or at the --until frame when until is
    // above 0; a verifying run then quits, and false makes the main loop present a held frame.
    if (ended || played >= replay.frames.size() || (until > 0 && played >= until)) {
        if (verify)
            RequestQuit();
        return false;
    }
    const ReplayFrame& frame = replay.frames[played];
    // Every key from 1 to 255 is injected each frame, down or up, so nothing held earlier lingers.
    for (int key = 1; key < 256; ++key)
        QNInputInjectKey(static_cast<uint8_t>(key), frame.KeyDown(static_cast<uint8_t>(key)));
    QNInputInjectCursor(frame.cursorX, frame.cursorY);
    gQNSysAppActive = frame.background ? 0 : 1; // a scripted window keeps it so
    return true;
}

// The viewer's own keys, read from the real keyboard while the recording's
// keys drive the game: 1, 2 and 4 (or + and -) the speed, Space holds and
// lets go, . or Right steps one frame while held, Escape leaves.
void ReplaySession::ReadViewerKeys() {
    if (QNInputTakeLivePress('1'))
        speed = 1;
    if (QNInputTakeLivePress('2'))
        speed = 2;
    if (QNInputTakeLivePress('4'))
        speed = 4;
    // Doubling stops at 4 and halving at 1: from 2, + gives 4 and another + stays 4; from 1, -
    // stays 1.
    if (QNInputTakeLivePress(QN_VK_OEM_PLUS) || QNInputTakeLivePress(QN_VK_ADD))
        speed = std::min(4, speed * 2);
    if (QNInputTakeLivePress(QN_VK_OEM_MINUS) || QNInputTakeLivePress(QN_VK_SUBTRACT))
        speed = std::max(1, speed / 2);
    if (QNInputTakeLivePress(QN_VK_SPACE))
        paused = !paused;
    // Both step keys are read, so that neither is left over for later.
    const bool period = QNInputTakeLivePress(QN_VK_OEM_PERIOD);
    const bool right = QNInputTakeLivePress(QN_VK_RIGHT);
    // A step is asked for only while held.
    if ((period || right) && paused)
        stepAsked = true;
    if (QNInputTakeLivePress(QN_VK_ESCAPE))
        RequestQuit();
    // The recording's own keys drive the game, so the viewer's screenshot
    // key is read here.
    if (QNInputTakeLivePress(Controls::Current().Get(Action::Screenshot).key))
        screenshotAsked = true;
}

void ReplaySession::ShowBar() const {
    // total is the frames to be played, cut at until when it is set. Times are shown at 60 frames
    // a second: 1800 frames read 30.0 s.
    const size_t total = until > 0 ? std::min(until, replay.frames.size()) : replay.frames.size();
    const bool over = ended || played >= total;
    char line[192];
    std::snprintf(line, sizeof line,
                  "Replay %s  %.1f / %.1f s   1/2/4 speed   Space %s   . step   Esc leaves",
                  over         ? "ended"
                  : paused     ? "held"
                  : speed == 1 ? "1x"
                  : speed == 2 ? "2x"
                               : "4x",
                  static_cast<double>(std::min(played, total)) / 60.0,
                  static_cast<double>(total) / 60.0, paused ? "plays" : "holds");
    ReplayBar::Set(line);
}

int ReplaySession::StepsThisFrame() {
    // Reaps a finished watcher without blocking, so WatchLastFall may start another.
    if (watcher > 0 && waitpid(watcher, nullptr, WNOHANG) == watcher)
        watcher = -1;
    // Recording and verifying take one step a frame, with no viewer keys and no bar.
    if (!playing || verify)
        return 1;
    ReadViewerKeys();
    // The stretch before the part to watch goes by unseen, many frames a
    // presented one.
    if (played + 1 < windFrom && !ended) {
        ReplayBar::Set("Replay: finding the moments before the fall...   Esc leaves");
        // Up to 240 steps a frame. With windFrom 1000 and played 0: 240 a frame until played is
        // 960, then 39, leaving played+1 at 1000 and normal play.
        return static_cast<int>(std::min<size_t>(windFrom - played - 1, 240));
    }
    int steps = speed;
    if (paused) {
        // Held: no step, or one when a step was asked; the ask is used up either way.
        steps = stepAsked ? 1 : 0;
        stepAsked = false;
    }
    ShowBar();
    return steps;
}

void ReplaySession::WatchLastFall() {
    if (watcher > 0)
        return; // one is showing already
    if (!writer.Recording() || fallFrame == 0) {
        std::fprintf(stderr, "REPLAY: no recording of the fall to watch\n");
        return;
    }
    constexpr uint32_t kBefore = 15 * 60, kAfter = 2 * 60;
    // From 15 s (900 frames) before the fall to 2 s (120 frames) after it, at least frame 0:
    // fallFrame 600 gives 0 to 720, fallFrame 2000 gives 1100 to 2120.
    const std::string from = std::to_string(fallFrame > kBefore ? fallFrame - kBefore : 0);
    const std::string to = std::to_string(fallFrame + kAfter);
    // The recording is flushed every second: the other process reads it as
    // far as it is written, in a window of its own.
    std::string exe = watchProgram, file = recordingPath;
    std::string replayArg = "--replay", fromArg = "--from", untilArg = "--until";
    std::string name = "quorvane";
    // posix_spawn takes non-const strings, so it is given local copies; the list ends in nullptr.
    char* argv[] = {name.data(),
                    replayArg.data(),
                    file.data(),
                    fromArg.data(),
                    const_cast<char*>(from.c_str()),
                    untilArg.data(),
                    const_cast<char*>(to.c_str()),
                    nullptr};
    pid_t pid = -1;
    // posix_spawn returns an error number instead of setting errno, hence strerror(failed).
    const int failed = posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ);
    if (failed != 0) {
        std::fprintf(stderr, "REPLAY: the fall cannot be shown: %s\n", std::strerror(failed));
        return;
    }
    // StepsThisFrame reaps it when it exits and clears it to -1.
    watcher = pid;
}

double ReplaySession::FrameTime(double measured) const {
    if (!playing || played >= replay.frames.size())
        return measured;
    // The recorded time of the frame about to play, so the clock steps as it did while recording;
    // past the end, the measured one.
    return replay.frames[played].frameTime;
}

void ReplaySession::CheckPlayback(LevelScene* level) {
    // played was already raised for this frame, so this is true on the recording's final frame.
    const bool last = played >= replay.frames.size();
    // The end's digest may share its frame with the last second's.
    while (checkpoint < replay.checkpoints.size() &&
           played == replay.checkpoints[checkpoint].frames) {
        // With no level the digest is 0.
        const uint64_t recorded = replay.checkpoints[checkpoint].digest;
        const uint64_t now = level ? WorldDigest(*level) : 0;
        ++checkpoint;
        // The first differing digest ends playback with status 1.
        if (now != recorded) {
            std::printf("REPLAY: %s differs at frame %zu (%.1f s): digest %016" PRIx64
                        ", recorded %016" PRIx64 "\n",
                        replayPath.c_str(), played, static_cast<double>(played) / 60.0, now,
                        recorded);
            status = 1;
            Finish("differs");
            return;
        }
    }
    // A recording that ends up outside a level before its last frame is a difference too.
    if (!level) {
        std::printf("REPLAY: %s left the level at frame %zu, before its end\n", replayPath.c_str(),
                    played);
        status = 1;
        Finish("differs");
        return;
    }
    // Reaching the last frame with every checkpoint so far matching prints the final digest beside
    // the last recorded one.
    if (last) {
        std::printf("REPLAY: %s: %zu frames (%.1f s of play)%s, digest %016" PRIx64
                    ", recorded %016" PRIx64 ": match\n",
                    replayPath.c_str(), played, static_cast<double>(played) / 60.0,
                    replay.complete ? "" : ", cut short", WorldDigest(*level),
                    replay.checkpoints.back().digest);
        Finish("match");
    }
}

void ReplaySession::Finish(const char*) {
    // ended stops the counting in Played and makes BeforeInput hold every later frame; the reason
    // word is not used.
    ended = true;
    std::fflush(stdout);
    if (verify)
        RequestQuit();
}
