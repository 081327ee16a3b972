// RunRecords.h -- the story's times: what a level played gave (its time,
// the enemies lying defeated at its end, the health lost, the falls), the
// run so far since "Start new game", the best time of each level and of the
// whole story. They are kept in the save (world/LevelCatalogue.h) as
// children of its "save" element; a save from before them reads as no
// records yet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

// What a level (or a run of levels) gave.
struct LevelTally {
    double seconds = 0.0; // game time played, pauses left out
    int32_t kills = 0;    // enemies defeated
    float damage = 0.0f;  // health lost, in whole bars (1 is a full bar)
    int32_t deaths = 0;   // times Blade fell
    int32_t levels = 0;   // levels finished
    void Add(const LevelTally& other);
};

// The end of a level, as the summary shows it.
struct LevelSplit {
    LevelTally level;          // this level
    double total = 0.0;        // the run's time with this level
    double best = 0.0;         // the level's best before this one; 0 when none
    bool newBest = false;      // this level's time beat it (or is the first)
    double bestTotal = 0.0;    // the story's best total before; 0 when none
    bool storyOver = false;    // the last level: the run is whole
    bool newBestTotal = false; // and its total beat the best
};

class RunRecords {
public:
    // A new game from the first level: the run starts from nothing and its
    // total may become a record.
    void StartRun();
    // A level of the story was finished (`last`: the story's final one).
    // Adds it to the run and keeps any new best.
    LevelSplit FinishLevel(int32_t level, const LevelTally& tally, bool last);
    // The best time of `level`; 0 when it has none.
    double BestOf(int32_t level) const;

    // As children of the save's element / read back from them. Anything
    // missing or not sensible reads as no record.
    void Write(tinyxml2::XMLElement& save) const;
    void Read(const tinyxml2::XMLElement& save);

    std::vector<double> bestLevel; // per story level, seconds; 0: none yet
    double bestTotal = 0.0;        // the whole story's best; 0: none yet
    LevelTally run;                // the story run under way
    bool runWhole = false;         // the run began at the first level
    LevelTally lastStory;          // the last story played to its end
};

// Recordings to keep apart from the newest 20 (names under replays/, such as
// "best/level2.qvr"): asked for by the level that set a record, taken by the
// recorder when that level's recording ends.
void KeepRecordingAs(const std::string& name);
std::vector<std::string> TakeRecordingsToKeep();

// "12.34" under a minute, "1:02.34" under an hour, "1:02:03.4" beyond.
std::string FormatRunTime(double seconds);
