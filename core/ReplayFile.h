// ReplayFile.h -- the recording of one level played: how it started and, per
// frame, the real time the clock was given and the keyboard and mouse as the
// game read them. Written as it goes: a zlib stream flushed to the file at
// every checkpoint (each second of 60 frames), so a run that crashes or is
// killed keeps everything up to its last whole second. docs/replays.md
// describes the bytes.
#pragma once

#include "core/Controls.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <zlib.h>

// The build a recording plays back on: the game's version and the revision
// of its play, raised whenever play changes on purpose (and the recordings
// in tests/replays are made again). Any other build refuses the file.
constexpr const char* kReplayBuild = "quorvane 1.0 play 2";
constexpr uint32_t kReplayCheckpointFrames = 60;

struct ReplayStart {
    std::string build = kReplayBuild;
    uint32_t chanceSeed = 0; // the run's chance at the level's start
    int32_t level = 0;       // story level (0 first), or the endless depth
    bool endless = false;    // an endless level, its rooms made from layoutSeed
    uint32_t layoutSeed = 0; // the endless level's layout
    int32_t windowWidth = 0; // the pointer's pixels map to the world through it
    int32_t windowHeight = 0;
    bool hitStops = true; // the hit freeze option
    Bindings controls = DefaultBindings();
    float health = 1.0f; // Blade's at the start
    float special = 1.0f;
};

// One frame's input: the frame's real seconds and the snapshot.
struct ReplayFrame {
    double frameTime = 0.0;
    int32_t cursorX = 0;
    int32_t cursorY = 0;
    std::array<uint8_t, 32> keys{}; // a bit per virtual-key code, set while down
    bool background = false;        // the window had lost the focus: the level pauses

    bool KeyDown(uint8_t key) const { return (keys[key >> 3] >> (key & 7)) & 1u; }
    void SetKey(uint8_t key, bool down);
    bool operator==(const ReplayFrame& o) const {
        return frameTime == o.frameTime && cursorX == o.cursorX && cursorY == o.cursorY &&
               keys == o.keys && background == o.background;
    }
};

// The world's digest after `frames` frames had played.
struct ReplayCheckpoint {
    uint32_t frames = 0;
    uint64_t digest = 0;
};

struct Replay {
    ReplayStart start;
    std::vector<ReplayFrame> frames;
    std::vector<ReplayCheckpoint> checkpoints; // the last one is the end's when `complete`
    bool complete = false;                     // the level's end was written; otherwise cut short
};

// Writes a recording as the level is played. Every failure is kept in
// `error` and ends the recording quietly; the game plays on.
class ReplayWriter {
public:
    ReplayWriter() = default;
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    bool Open(const std::string& path, const ReplayStart& start);
    void AddFrame(const ReplayFrame& frame);
    // The digest after the frames so far; the stream is flushed to the file.
    void AddCheckpoint(uint64_t digest);
    // The level's end: the last digest, then the file is closed.
    void Finish(uint64_t digest);
    bool Recording() const { return file != nullptr; }
    uint32_t Frames() const { return frames; }
    // Compressed bytes written so far.
    uint64_t BytesWritten() const { return written; }

    std::string error;

private:
    // A checkpoint or the end: the frames so far, the digest, the check of
    // the records since the last mark; then the stream goes to the file.
    void PutMark(uint8_t tag, uint64_t digest);
    void Flush(int mode);
    void Fail(const std::string& why);
    void Close();

    std::FILE* file = nullptr;
    z_stream zs{};
    bool zsOpen = false;
    std::vector<uint8_t> pending; // records not yet given to zlib
    uint32_t sectionCrc = 0;      // of the records since the last checkpoint
    ReplayFrame last;
    uint32_t frames = 0;
    uint64_t written = 0;
};

// The start as bytes (the file's head, before the stream).
std::vector<uint8_t> EncodeReplayHead(const ReplayStart& start);
// Reads a recording from memory. A file of another build, or damaged, is
// refused: false, with `error` saying why in a sentence. A file cut short
// (a kill while recording) reads up to its last whole checkpoint.
bool ParseReplay(const uint8_t* data, size_t size, Replay& out, std::string& error);
// The same from a file (at most kReplayFileLimit bytes).
bool ReadReplay(const std::string& path, Replay& out, std::string& error);
constexpr size_t kReplayFileLimit = 64u << 20;
