// ReplaySession.h -- recording every level played into the player's
// replays/ folder, and playing a recording back: checked as fast as it goes
// (`--replay FILE --verify`) or watched in the window at 1x, 2x or 4x with
// pause and frame step (`--replay FILE`).
//
// The main loop calls in at fixed points of a frame (game/Game.cpp); a
// level is recorded from the frame that switches into it to the frame
// before it is left. Nothing here stops the game: a recording that cannot
// be written is given up with one line on the console.
#pragma once

#include "core/ReplayFile.h"

#include <cstdint>
#include <string>

class LevelScene;
class Scene;

class ReplaySession {
public:
    // How many recordings replays/ keeps; the oldest go first.
    static constexpr size_t kKept = 20;

    // Playback of `path` instead of play; false (with `error`) for a file
    // that cannot be played.
    bool LoadPlayback(const std::string& path, bool verify, std::string& error);
    bool Playing() const { return playing; }
    bool Verifying() const { return verify; }
    // What the recording started with, over the settings just read, and
    // the player's files kept out of reach of the playback.
    void AdjustStart();
    // The level the recording starts in, ready to be switched to.
    Scene* FirstScene();
    // Before the frame's input is read: playback puts the recorded
    // snapshot in. Returns false when a watched playback holds this frame
    // (paused); the frame then plays nothing.
    bool BeforeInput();
    // How many recorded frames this presented frame plays: 1 outside a
    // watched playback; in one, its speed (1, 2 or 4), 0 while it is held
    // and 1 for a frame step. Reads the viewer's keys and sets the bar.
    int StepsThisFrame();
    // The real seconds the frame is given: the recorded ones in playback.
    double FrameTime(double measured) const;
    // The scene is about to be left / has just been switched in.
    void Leaving(Scene* scene);
    void Entered(Scene* scene, double frameTime);
    // After the scene's update.
    void Played(Scene* scene, double frameTime);
    // Game shut-down: a recording still open gets its end.
    void Close(Scene* scene);
    // The outcome of a verifying playback, for the exit status: 0 matched.
    int ExitStatus() const { return status; }
    // Watched playback: how many recorded frames one presented frame plays,
    // whether it is held, and a frame step asked while held.
    int speed = 1;
    bool paused = false;
    bool stepAsked = false;
    bool screenshotAsked = false; // the viewer's own screenshot key

    // The death window's "Watch": the recording of this level played in a
    // window of its own from 15 seconds before Blade's fall to 2 after it.
    void WatchLastFall();
    // A watched playback starts this many frames in (played through first
    // with nothing shown) and holds at `until` (0: at its end).
    size_t windFrom = 0;
    size_t until = 0;
    std::string watchProgram = "/proc/self/exe"; // tests: the game's executable
    int watcher = -1;                            // the process showing a fall, while it runs

    // Recording into replays/ (off in tests that want the folder clean).
    bool recording = true;
    std::string folderOverride; // tests: where recordings go instead

private:
    void StartRecording(LevelScene& level, double frameTime);
    void RecordFrame(LevelScene& level, double frameTime);
    void CheckPlayback(LevelScene* level);
    void Finish(const char* how);
    void ReadViewerKeys();
    void ShowBar() const;
    std::string Folder() const;
    // The recording just finished, kept apart from the newest 20 where it
    // holds a record (core of a best run).
    void KeepFinished();
    std::string recordingPath; // the recording being written
    uint32_t fallFrame = 0;    // the frame Blade last fell in this recording; 0: he has not

    ReplayWriter writer;
    bool playing = false;
    bool verify = false;
    Replay replay;
    std::string replayPath;
    size_t played = 0;     // recorded frames played back
    size_t checkpoint = 0; // the next recorded digest to compare
    bool ended = false;
    int status = 0;
    std::string scratch; // the playback's own folder for files the game writes
};
