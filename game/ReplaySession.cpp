// ReplaySession -- levels recorded as they are played, and played back.
#include "game/ReplaySession.h"

#include "audio/Audio.h"
#include "core/Runtime.h"
#include "core/SceneRequest.h"
#include "core/UserFiles.h"
#include "engine/QNInput.h"
#include "engine/QNSystem.h"
#include "entities/Player.h"
#include "scenes/LevelScene.h"
#include "scenes/WorldDigest.h"
#include "ui/DifficultyPage.h"
#include "world/EndlessRun.h"
#include "world/LevelCatalogue.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <filesystem>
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
    start.level = levels.endless ? endless.depth : levels.currentLevel;
    start.layoutSeed = endless.lastSeed.value_or(0);
    const Runtime& runtime = Runtime::Get();
    start.windowWidth = runtime.windowWidth;
    start.windowHeight = runtime.windowHeight;
    start.hitStops = runtime.clock.hitStops;
    start.pixelPerfect = runtime.scaling == ScreenScaling::PixelPerfect;
    const PlayChoices& choices = CurrentChoices();
    start.assists = choices.assists;
    start.shake = choices.comfort.shake;
    start.textSize = choices.comfort.textSize;
    start.controls = Controls::Current().bindings;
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
    std::snprintf(name, sizeof name, "%s-%05d-%04u-%s%d.qvr", stamp,
                  static_cast<int>(getpid() % 100000), ++made % 10000u,
                  start.endless ? "endless" : "level", start.level + (start.endless ? 0 : 1));
    if (!writer.Open(folder + "/" + name, start)) {
        std::fprintf(stderr, "REPLAY: %s; this level is not recorded\n", writer.error.c_str());
        return;
    }
    RecordFrame(level, frameTime);
}

void ReplaySession::RecordFrame(LevelScene& level, double frameTime) {
    writer.AddFrame(Snapshot(frameTime));
    if (writer.Frames() % kReplayCheckpointFrames == 0)
        writer.AddCheckpoint(WorldDigest(level));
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
    if (level && writer.Recording())
        writer.Finish(WorldDigest(*level));
}

void ReplaySession::Entered(Scene* scene, double frameTime) {
    LevelScene* level = AsLevel(scene);
    if (!level)
        return;
    if (playing) {
        if (played == 0 && level->player) {
            level->player->health = replay.start.health;
            level->player->special = replay.start.special;
            level->player->PushHealth();
            level->player->PushSpecial();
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
        if (!ended) {
            ++played;
            CheckPlayback(level);
        }
    } else if (level && writer.Recording()) {
        RecordFrame(*level, frameTime);
    }
}

void ReplaySession::Close(Scene* scene) {
    Leaving(scene);
    if (!scratch.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
        scratch.clear();
    }
}

// ---------------------------------------------------------------------------
// Playback
// ---------------------------------------------------------------------------
bool ReplaySession::LoadPlayback(const std::string& path, bool verifyOnly, std::string& error) {
    if (!ReadReplay(path, replay, error))
        return false;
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
    if (!playing)
        return;
    const ReplayStart& start = replay.start;
    Runtime& runtime = Runtime::Get();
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
    if (verify)
        Audio::State().muted = true;
    // What the level writes as it is played (the save, the endless record
    // and rooms) goes to a folder of the playback's own, not the player's.
    std::error_code ec;
    scratch =
        (std::filesystem::temp_directory_path(ec) / ("quorvane-replay-" + std::to_string(getpid())))
            .string();
    UserFiles::MakeDirectories(scratch);
    LevelCatalogue::Story().UseSavePath(scratch + "/save.xml");
    EndlessRun& endless = EndlessRun::Current();
    endless.roomsDir = scratch + "/rooms";
    endless.recordPath = scratch + "/endless.xml";
    QNInputSetScripted(true);
}

Scene* ReplaySession::FirstScene() {
    const ReplayStart& start = replay.start;
    LevelCatalogue& levels = LevelCatalogue::Story();
    if (start.endless) {
        EndlessRun& endless = EndlessRun::Current();
        endless.seed = start.layoutSeed;
        std::string error;
        if (!endless.Start(error)) {
            std::fprintf(stderr, "REPLAY: the endless rooms: %s\n", error.c_str());
            status = 2;
            RequestQuit();
        }
        endless.depth = start.level;
    } else {
        levels.endless = false;
        levels.currentLevel = start.level;
    }
    Runtime::Get().chance.given = start.chanceSeed;
    return new LevelScene();
}

bool ReplaySession::BeforeInput() {
    if (!playing)
        return true;
    if (ended || played >= replay.frames.size()) {
        if (verify)
            RequestQuit();
        return false;
    }
    const ReplayFrame& frame = replay.frames[played];
    for (int key = 1; key < 256; ++key)
        QNInputInjectKey(static_cast<uint8_t>(key), frame.KeyDown(static_cast<uint8_t>(key)));
    QNInputInjectCursor(frame.cursorX, frame.cursorY);
    gQNSysAppActive = frame.background ? 0 : 1; // a scripted window keeps it so
    return true;
}

double ReplaySession::FrameTime(double measured) const {
    if (!playing || played >= replay.frames.size())
        return measured;
    return replay.frames[played].frameTime;
}

void ReplaySession::CheckPlayback(LevelScene* level) {
    const bool last = played >= replay.frames.size();
    // The end's digest may share its frame with the last second's.
    while (checkpoint < replay.checkpoints.size() &&
           played == replay.checkpoints[checkpoint].frames) {
        const uint64_t recorded = replay.checkpoints[checkpoint].digest;
        const uint64_t now = level ? WorldDigest(*level) : 0;
        ++checkpoint;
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
    if (!level) {
        std::printf("REPLAY: %s left the level at frame %zu, before its end\n", replayPath.c_str(),
                    played);
        status = 1;
        Finish("differs");
        return;
    }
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
    ended = true;
    std::fflush(stdout);
    if (verify)
        RequestQuit();
}
