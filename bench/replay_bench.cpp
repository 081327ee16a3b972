// Recording play: what writing a frame costs the game (a frame at 60 per
// second is 16.7 ms; the budget is 2 % of it) and how many bytes a minute
// of play takes (the budget is 100 kB), and how quickly a minute reads back.
#include "core/ReplayFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A minute of busy play at 60 frames a second: the pointer moves every
// frame, a key goes down or up every few frames, the frame time wavers.
std::vector<ReplayFrame> BusyMinute() {
    std::mt19937 dice(11);
    std::vector<ReplayFrame> frames;
    ReplayFrame frame;
    const uint8_t keys[] = {'W', 'A', 'S', 'D', 0x01, 0x02, 0xA0};
    for (int i = 0; i < 3600; ++i) {
        frame.frameTime = dice() % 8 == 0 ? 1.0 / 58.0 : 1.0 / 60.0;
        frame.cursorX += static_cast<int32_t>(dice() % 9) - 4;
        frame.cursorY += static_cast<int32_t>(dice() % 9) - 4;
        if (dice() % 6 == 0) {
            const uint8_t key = keys[dice() % sizeof keys];
            frame.SetKey(key, !frame.KeyDown(key));
        }
        frames.push_back(frame);
    }
    return frames;
}

ReplayStart AStart() {
    ReplayStart start;
    start.windowWidth = 1280;
    start.windowHeight = 720;
    return start;
}

std::string ScratchFile() {
    return "/tmp/quorvane-bench-" + std::to_string(getpid()) + ".qvr";
}

void BM_RecordAFrame(benchmark::State& state) {
    const std::vector<ReplayFrame> minute = BusyMinute();
    const std::string path = ScratchFile();
    ReplayWriter writer;
    if (!writer.Open(path, AStart())) {
        state.SkipWithError(writer.error.c_str());
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        writer.AddFrame(minute[i % minute.size()]);
        if (writer.Frames() % kReplayCheckpointFrames == 0)
            writer.AddCheckpoint(i);
        ++i;
    }
    writer.Finish(0);
    state.counters["bytes_per_minute"] =
        static_cast<double>(writer.BytesWritten()) / static_cast<double>(i) * 3600.0;
    std::remove(path.c_str());
}
BENCHMARK(BM_RecordAFrame);

void BM_ReadAMinute(benchmark::State& state) {
    const std::string path = ScratchFile();
    {
        ReplayWriter writer;
        writer.Open(path, AStart());
        for (const ReplayFrame& frame : BusyMinute()) {
            writer.AddFrame(frame);
            if (writer.Frames() % kReplayCheckpointFrames == 0)
                writer.AddCheckpoint(1);
        }
        writer.Finish(1);
    }
    for (auto _ : state) {
        Replay replay;
        std::string error;
        if (!ReadReplay(path, replay, error))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(replay.frames.data());
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_ReadAMinute)->Unit(benchmark::kMillisecond);

} // namespace
