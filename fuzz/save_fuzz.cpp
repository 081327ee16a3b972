// The player's save.xml (the level reached and the story's times), read
// against a fixed story of three levels, endless.xml (the endless mode's
// best depth) and daily.xml (the daily runs' table).
#include "FuzzSupport.h"

#include "world/DailyRun.h"
#include "world/EndlessRecord.h"
#include "world/LevelCatalogue.h"

#include <filesystem>
#include <stdexcept>

namespace {
const char kLevels[] = "<levels><level room=\"1\" bgm=\"a.ogg\"/><level room=\"10\" bgm=\"b.ogg\"/>"
                       "<level room=\"20\" bgm=\"c.ogg\"/></levels>";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::filesystem::create_directories(fuzz::ScratchDir() + "/assets");
    fuzz::WriteInput("assets/levels.xml", reinterpret_cast<const uint8_t*>(kLevels),
                     sizeof kLevels - 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("save.xml", data, size);
    LevelCatalogue levels("levels.xml"); // reads save.xml
    try {
        levels.StartRoom();
        levels.CurrentMusic();
    } catch (const std::runtime_error&) {
        __builtin_trap(); // a save must never point outside the story
    }
    // The times read are times: never negative nor anything but a number.
    const RunRecords& records = levels.records;
    for (double seconds : records.bestLevel)
        if (!(seconds >= 0.0))
            __builtin_trap();
    if (!(records.bestTotal >= 0.0) || !(records.run.seconds >= 0.0) ||
        !(records.run.damage >= 0.0f) || records.run.kills < 0 || records.run.deaths < 0)
        __builtin_trap();
    const int32_t best = ReadBestDepth("save.xml");
    if (best < 0)
        __builtin_trap();
    // The same bytes as a daily table: at most its kept rows, best first.
    DailyTable table;
    ReadDailyTable("save.xml", table);
    if (table.runs.size() > DailyTable::kKept)
        __builtin_trap();
    for (size_t i = 1; i < table.runs.size(); ++i)
        if (DailyBetter(table.runs[i], table.runs[i - 1]))
            __builtin_trap();
    return 0;
}
