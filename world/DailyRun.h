// DailyRun.h -- the daily run: an endless run whose levels come from one
// seed a day, taken from the calendar date alone, so every copy of the game
// plays the same rooms that day. The first run of a day counts; later ones
// that day are practice. The counted runs make a table of the best
// (deepest, then quickest), kept in "daily.xml" beside the settings; the
// recordings of the best run are kept in replays/daily-best/.
#pragma once

#include "world/RunRecords.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// One counted run in the table.
struct DailyEntry {
    std::string date;     // "2026-12-11"
    int32_t depth = 0;    // levels cleared
    double seconds = 0.0; // their time
    int32_t kills = 0;
    uint32_t seed = 0; // the day's seed
};

struct DailyTable {
    static constexpr size_t kKept = 10; // rows kept, best first
    std::string attempted;              // the date of the last counted run
    std::vector<DailyEntry> runs;       // best first
};

// The seed of a date: a SplitMix64 step over the number yyyymmdd.
uint32_t DailySeed(int32_t year, int32_t month, int32_t day);
// The local calendar date of `now` as "yyyy-mm-dd", and its seed.
std::string DailyDate(std::time_t now);
// The seed of a "yyyy-mm-dd" date; 0 for text that is no date.
uint32_t DailySeedOf(const std::string& date);

// Deeper first, then quicker, then more enemies defeated.
bool DailyBetter(const DailyEntry& a, const DailyEntry& b);
// Puts `entry` into the table in its place, replacing the row of the same
// date (a day has one counted run); rows beyond kKept go. Returns its
// place from 0, or -1 when it is not kept.
int32_t RecordDailyRun(DailyTable& table, const DailyEntry& entry);

// Reads the table; a missing file is an empty table. False (the table
// left empty, `problem` saying why) for a file that is there and unusable.
bool ReadDailyTable(const std::string& path, DailyTable& table, std::string* problem = nullptr);
std::string FormatDailyTable(const DailyTable& table);
// Through a temporary file renamed over the old one.
bool WriteDailyTable(const std::string& path, const DailyTable& table);

// The daily run being played, if one is.
struct DailyRun {
    bool active = false;  // the endless run under way is a daily run
    bool counted = false; // it is the day's counted run
    std::string date;
    uint32_t seed = 0;
    std::string tablePath = "daily.xml";
    // The counted run's level recordings so far (replays/), in order.
    std::vector<std::string> recordings;

    static DailyRun& Current();
    // Today's run is the counted one while nobody has begun one today.
    bool CountedOpen(std::time_t now) const;
    // Begins the day's run: counted when it is open.
    void Begin(std::time_t now);
    // Its rooms are made and it starts: a counted run is marked taken in
    // the table at once (quitting gives no second try).
    void Started();
    // The endless run is over (or another began).
    void End();
    // A level of the counted run was cleared: the run's row follows.
    // Returns whether the run is now the table's best.
    bool LevelCleared(int32_t depth, const LevelTally& run);
    // The counted run holds the table's first row.
    bool best = false;
};
