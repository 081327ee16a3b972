// Recordings of play: what is written reads back frame for frame; a file cut
// short reads to its last whole second; a foreign or damaged file is refused
// with a sentence, never a crash; a write that fails ends the recording only;
// watching one leaves the player's settings as they were.
#include "core/ReplayFile.h"
#include "game/ReplaySession.h"
#include "ui/SettingsFile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A second and a half of varied play: the frame time wavers now and then,
// keys go down and up, the pointer moves.
std::vector<ReplayFrame> SomePlay(size_t count) {
    std::vector<ReplayFrame> frames;
    ReplayFrame frame;
    for (size_t i = 0; i < count; ++i) {
        frame.frameTime = i % 37 == 0 ? 1.0 / 59.0 : 1.0 / 60.0;
        if (i % 5 == 0)
            frame.cursorX = static_cast<int32_t>(640 + i);
        frame.cursorY = 360 - static_cast<int32_t>(i / 3);
        frame.SetKey('D', i % 40 < 20);
        frame.SetKey(0x01, i % 11 == 0); // the left mouse button
        frame.SetKey(255, i == 7);
        frame.background = i >= 70 && i < 75; // the player looked away
        frames.push_back(frame);
    }
    return frames;
}

ReplayStart SomeStart() {
    ReplayStart start;
    start.chanceSeed = 1234567u;
    start.level = 3;
    start.windowWidth = 1280;
    start.windowHeight = 720;
    start.hitStops = false;
    start.pixelPerfect = true;
    start.assists.damageTaken = 0.5f;
    start.assists.gameSpeed = 0.7f;
    start.assists.aimToggle = true;
    start.shake = ShakeLevel::Low;
    start.textSize = 1.25f;
    start.controls[2].key = 'K';
    start.health = 0.75f;
    start.special = 0.5f;
    return start;
}

// Writes `frames` with a checkpoint digest (its frame count x 3) every 60
// frames; ended when `finish` (digest 99).
std::string Record(const ScratchGameDir& dir, const std::vector<ReplayFrame>& frames, bool finish,
                   const ReplayStart& start = SomeStart()) {
    const std::string path = dir.Path() + "/run.qvr";
    ReplayWriter writer;
    EXPECT_TRUE(writer.Open(path, start)) << writer.error;
    for (const ReplayFrame& frame : frames) {
        writer.AddFrame(frame);
        if (writer.Frames() % kReplayCheckpointFrames == 0)
            writer.AddCheckpoint(writer.Frames() * 3u);
    }
    if (finish)
        writer.Finish(99);
    EXPECT_TRUE(writer.error.empty()) << writer.error;
    return path;
}

TEST(ReplayFileTest, WhatIsWrittenReadsBackFrameForFrame) {
    ScratchGameDir dir;
    const std::vector<ReplayFrame> frames = SomePlay(150);
    const std::string path = Record(dir, frames, true);
    Replay replay;
    std::string error;
    ASSERT_TRUE(ReadReplay(path, replay, error)) << error;
    EXPECT_TRUE(replay.complete);
    EXPECT_EQ(replay.start.chanceSeed, 1234567u);
    EXPECT_EQ(replay.start.level, 3);
    EXPECT_FALSE(replay.start.hitStops);
    EXPECT_TRUE(replay.start.pixelPerfect);
    EXPECT_FLOAT_EQ(replay.start.assists.damageTaken, 0.5f);
    EXPECT_FLOAT_EQ(replay.start.assists.gameSpeed, 0.7f);
    EXPECT_FALSE(replay.start.assists.invincible);
    EXPECT_TRUE(replay.start.assists.aimToggle);
    EXPECT_EQ(replay.start.shake, ShakeLevel::Low);
    EXPECT_FLOAT_EQ(replay.start.textSize, 1.25f);
    EXPECT_EQ(replay.start.controls, SomeStart().controls);
    EXPECT_FLOAT_EQ(replay.start.health, 0.75f);
    EXPECT_FLOAT_EQ(replay.start.special, 0.5f);
    ASSERT_EQ(replay.frames.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i)
        ASSERT_TRUE(replay.frames[i] == frames[i]) << "frame " << i;
    ASSERT_EQ(replay.checkpoints.size(), 3u);
    EXPECT_EQ(replay.checkpoints[0].frames, 60u);
    EXPECT_EQ(replay.checkpoints[0].digest, 180u);
    EXPECT_EQ(replay.checkpoints[1].frames, 120u);
    EXPECT_EQ(replay.checkpoints[2].frames, 150u) << "the end";
    EXPECT_EQ(replay.checkpoints[2].digest, 99u);
}

// A kill while recording leaves the file as far as its last flush (each
// checkpoint) plus part of the next second: it reads to the last whole one.
TEST(ReplayFileTest, ARecordingCutShortReadsToItsLastWholeSecond) {
    ScratchGameDir dir;
    const std::vector<ReplayFrame> frames = SomePlay(200);
    const std::vector<uint8_t> whole = ReadBytes(Record(dir, frames, false));
    // Every length from the head on: never a crash; whole seconds only.
    size_t refused = 0;
    size_t lastFrames = 0;
    for (size_t length = 0; length <= whole.size(); ++length) {
        Replay replay;
        std::string error;
        const bool read = ParseReplay(whole.data(), length, replay, error);
        if (!read) {
            ++refused;
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_FALSE(replay.complete);
        EXPECT_EQ(replay.frames.size() % kReplayCheckpointFrames, 0u) << length;
        EXPECT_EQ(replay.frames.size(), replay.checkpoints.back().frames);
        EXPECT_GE(replay.frames.size(), lastFrames) << "a longer file never reads shorter";
        lastFrames = replay.frames.size();
        for (size_t i = 0; i < replay.frames.size(); ++i)
            ASSERT_TRUE(replay.frames[i] == frames[i]) << "frame " << i << " of " << length;
    }
    EXPECT_EQ(lastFrames, 180u) << "the whole file keeps its three whole seconds";
    EXPECT_GT(refused, 0u) << "a file without a whole second is refused";
}

TEST(ReplayFileTest, AForeignOrDamagedRecordingIsRefusedWithAMessage) {
    ScratchGameDir dir;
    ReplayStart other = SomeStart();
    other.build = "quorvane 0.9 play 7";
    const std::vector<uint8_t> foreign = ReadBytes(Record(dir, SomePlay(90), true, other));
    Replay replay;
    std::string error;
    EXPECT_FALSE(ParseReplay(foreign.data(), foreign.size(), replay, error));
    EXPECT_NE(error.find("quorvane 0.9 play 7"), std::string::npos) << error;
    // A head no settings can make (a game speed beyond the page's range).
    ReplayStart fast = SomeStart();
    fast.assists.gameSpeed = 3.0f;
    const std::vector<uint8_t> impossible = ReadBytes(Record(dir, SomePlay(90), true, fast));
    EXPECT_FALSE(ParseReplay(impossible.data(), impossible.size(), replay, error));
    EXPECT_NE(error.find("not one the game can make"), std::string::npos) << error;

    const std::vector<uint8_t> good = ReadBytes(Record(dir, SomePlay(90), true));
    ASSERT_TRUE(ParseReplay(good.data(), good.size(), replay, error)) << error;
    struct Damage {
        const char* what;
        size_t at; // byte changed (from the end when past the size)
        const char* said;
    };
    const Damage cases[] = {
        {"the magic", 0, "not a recording"},
        {"the format", 8, "format"},
        {"a seed in the head", 40, "head is damaged"},
        {"the stream", good.size() - 20, "damaged"},
        {"the stream's check", good.size() - 2, "damaged"},
    };
    for (const Damage& c : cases) {
        std::vector<uint8_t> bytes = good;
        bytes[c.at] ^= 0x5A;
        error.clear();
        EXPECT_FALSE(ParseReplay(bytes.data(), bytes.size(), replay, error)) << c.what;
        EXPECT_NE(error.find(c.said), std::string::npos) << c.what << ": " << error;
    }
    // Bytes after the end, and a file of nothing.
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    EXPECT_FALSE(ParseReplay(longer.data(), longer.size(), replay, error));
    EXPECT_FALSE(ParseReplay(nullptr, 0, replay, error));
    EXPECT_EQ(error, "not a recording of this game");
}

TEST(ReplayFileTest, AWriteThatFailsEndsTheRecordingOnly) {
    ReplayWriter writer;
    EXPECT_FALSE(writer.Open("/nonexistent-folder/run.qvr", SomeStart()));
    EXPECT_NE(writer.error.find("cannot create"), std::string::npos);
    EXPECT_FALSE(writer.Recording());
    writer.AddFrame(ReplayFrame()); // nothing happens
    writer.AddCheckpoint(1);
    writer.Finish(1);

    ReplayWriter full;
    if (!full.Open("/dev/full", SomeStart())) {
        EXPECT_FALSE(full.error.empty());
        return;
    }
    for (const ReplayFrame& frame : SomePlay(600)) {
        full.AddFrame(frame);
        if (full.Frames() % kReplayCheckpointFrames == 0)
            full.AddCheckpoint(1);
    }
    EXPECT_FALSE(full.Recording());
    EXPECT_NE(full.error.find("refused"), std::string::npos) << full.error;
}

// A watched recording plays its options pages as they were played; what
// they write on closing goes to the playback's own folder, never over the
// player's settings.
TEST(ReplayPlaybackTest, OptionsChangedInARecordingLeaveThePlayersSettingsAlone) {
    ScratchGameDir dir;
    const std::string mine =
        "<settings volume=\"0.3\" muted=\"1\" fullscreen=\"0\" width=\"800\" height=\"600\"/>\n";
    dir.Write("settings.xml", mine);
    ReplayStart start = SomeStart();
    start.endless = true;
    const std::string path =
        Record(dir, std::vector<ReplayFrame>(kReplayCheckpointFrames, ReplayFrame{}), true, start);
    {
        ReplaySession playback;
        std::string error;
        ASSERT_TRUE(playback.LoadPlayback(path, true, error)) << error;
        playback.AdjustStart();
        // What the difficulty, options and controls pages do as they close.
        EXPECT_TRUE(SaveSettingsFile());
        EXPECT_EQ(dir.Read("settings.xml"), mine);
        playback.Close(nullptr);
    }
    // Once the playback is over the player's own file is written again.
    EXPECT_TRUE(SaveSettingsFile());
    EXPECT_NE(dir.Read("settings.xml"), mine);
}

} // namespace
