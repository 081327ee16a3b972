// A recording of play given to --replay: read, and its head written back.
#include "FuzzSupport.h"

#include "core/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Replay replay;
    std::string error;
    if (ParseReplay(data, size, replay, error))
        EncodeReplayHead(replay.start);
    return 0;
}
