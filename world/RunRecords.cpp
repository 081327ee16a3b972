// RunRecords -- the story's times and records.
#include "world/RunRecords.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstdio>

namespace {

// A time in the file: a finite number of seconds within a day of play;
// anything else is no record.
double ReadSeconds(const tinyxml2::XMLElement* e, const char* name) {
    double seconds = 0.0;
    // A missing element or attribute, a non-finite value, a negative value or anything above
    // 86400*365 = 31,536,000 seconds reads as 0, which callers treat as no record.
    if (!e || e->QueryDoubleAttribute(name, &seconds) != tinyxml2::XML_SUCCESS ||
        !std::isfinite(seconds) || seconds < 0.0 || seconds > 86400.0 * 365.0)
        return 0.0;
    return seconds;
}

int32_t ReadCount(const tinyxml2::XMLElement* e, const char* name) {
    int count = 0;
    // Negative counts read as 0. The "whole" flag is read through this function too.
    if (!e || e->QueryIntAttribute(name, &count) != tinyxml2::XML_SUCCESS || count < 0)
        return 0;
    return count;
}

void WriteTally(tinyxml2::XMLElement& e, const LevelTally& tally) {
    e.SetAttribute("seconds", tally.seconds);
    e.SetAttribute("kills", tally.kills);
    // Damage is a float and is stored as a double attribute; ReadTally reads it back through
    // ReadSeconds, so it gets the same range checks.
    e.SetAttribute("damage", static_cast<double>(tally.damage));
    e.SetAttribute("deaths", tally.deaths);
    e.SetAttribute("levels", tally.levels);
}

LevelTally ReadTally(const tinyxml2::XMLElement* e) {
    LevelTally tally;
    tally.seconds = ReadSeconds(e, "seconds");
    tally.kills = ReadCount(e, "kills");
    tally.damage = static_cast<float>(ReadSeconds(e, "damage"));
    tally.deaths = ReadCount(e, "deaths");
    tally.levels = ReadCount(e, "levels");
    return tally;
}

// A time beats a record when there is none yet or it is shorter.
bool Beats(double time, double record) {
    // A record of 0 or less means none yet. A time equal to the record does not beat it.
    return record <= 0.0 || time < record;
}

} // namespace

void LevelTally::Add(const LevelTally& other) {
    seconds += other.seconds;
    kills += other.kills;
    damage += other.damage;
    deaths += other.deaths;
    levels += other.levels;
}

void RunRecords::StartRun() {
    run = LevelTally{};
    runWhole = true;
}

double RunRecords::BestOf(int32_t level) const {
    // A negative level, or one past the end of bestLevel, has no best and gives 0.
    if (level < 0 || static_cast<size_t>(level) >= bestLevel.size())
        return 0.0;
    return bestLevel[static_cast<size_t>(level)];
}

LevelSplit RunRecords::FinishLevel(int32_t level, const LevelTally& tally, bool last) {
    LevelSplit split;
    split.level = tally;
    // levels is forced to 1 whatever the caller passes, so run.levels counts the levels finished.
    split.level.levels = 1;
    run.Add(split.level);
    // The total is taken after Add, so it includes this level.
    split.total = run.seconds;
    // The best is read before any update, so the split reports the previous record. For example, a
    // best of 42.5 and a time of 40 gives best 42.5 and newBest true.
    split.best = BestOf(level);
    // A negative level is never a new best and is never stored.
    split.newBest = level >= 0 && Beats(tally.seconds, split.best);
    if (split.newBest) {
        // Levels skipped over are filled with 0, meaning no record yet.
        if (bestLevel.size() <= static_cast<size_t>(level))
            bestLevel.resize(static_cast<size_t>(level) + 1, 0.0);
        bestLevel[static_cast<size_t>(level)] = tally.seconds;
    }
    // This is the total record before this level, which the split shows even when it is replaced
    // below.
    split.bestTotal = bestTotal;
    if (last) {
        split.storyOver = true;
        // The finished run is copied before it is cleared.
        lastStory = run;
        // Only a story played from its first level has a total to compare.
        split.newBestTotal = runWhole && Beats(run.seconds, bestTotal);
        if (split.newBestTotal)
            bestTotal = run.seconds;
        // Clearing runWhole means that levels played after the story's end, without StartRun, can
        // never set a best total.
        run = LevelTally{};
        runWhole = false;
    }
    return split;
}

void RunRecords::Write(tinyxml2::XMLElement& save) const {
    for (size_t i = 0; i < bestLevel.size(); ++i) {
        // Zero entries are skipped. Read recreates them as 0 when it resizes the vector.
        if (bestLevel[i] <= 0.0)
            continue;
        tinyxml2::XMLElement* best = save.InsertNewChildElement("best");
        best->SetAttribute("level", static_cast<int>(i));
        best->SetAttribute("seconds", bestLevel[i]);
    }
    if (bestTotal > 0.0)
        save.InsertNewChildElement("bestTotal")->SetAttribute("seconds", bestTotal);
    // A save with no times yet is written as before them.
    if (run.levels > 0 || runWhole) {
        tinyxml2::XMLElement* current = save.InsertNewChildElement("run");
        WriteTally(*current, run);
        // The flag is stored as 1 or 0, and Read accepts only 1 as true.
        current->SetAttribute("whole", runWhole ? 1 : 0);
    }
    if (lastStory.levels > 0)
        WriteTally(*save.InsertNewChildElement("lastStory"), lastStory);
}

void RunRecords::Read(const tinyxml2::XMLElement& save) {
    *this = RunRecords{};
    for (const tinyxml2::XMLElement* best = save.FirstChildElement("best"); best;
         best = best->NextSiblingElement("best")) {
        int level = -1;
        const double seconds = ReadSeconds(best, "seconds");
        // A story has a few levels: a number beyond any is no record.
        if (best->QueryIntAttribute("level", &level) != tinyxml2::XML_SUCCESS || level < 0 ||
            level > 999 || seconds <= 0.0)
            continue;
        if (bestLevel.size() <= static_cast<size_t>(level))
            bestLevel.resize(static_cast<size_t>(level) + 1, 0.0);
        bestLevel[static_cast<size_t>(level)] = seconds;
    }
    bestTotal = ReadSeconds(save.FirstChildElement("bestTotal"), "seconds");
    const tinyxml2::XMLElement* current = save.FirstChildElement("run");
    // When the element is absent, every field reads as zero, because ReadSeconds and ReadCount
    // return 0 on a null element.
    run = ReadTally(current);
    runWhole = ReadCount(current, "whole") == 1;
    lastStory = ReadTally(save.FirstChildElement("lastStory"));
}

namespace {
std::vector<std::string>& ToKeep() {
    // The list is shared by the whole program: KeepRecordingAs appends to it and
    // TakeRecordingsToKeep empties it.
    static std::vector<std::string> names;
    return names;
}
} // namespace

void KeepRecordingAs(const std::string& name) {
    ToKeep().push_back(name);
}

std::vector<std::string> TakeRecordingsToKeep() {
    std::vector<std::string> names;
    // The swap hands over the stored names and leaves the list empty, so each name is taken only
    // once.
    names.swap(ToKeep());
    return names;
}

std::string FormatRunTime(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0)
        seconds = 0.0;
    // Hundredths, rounded once, so 59.999 reads 1:00.00 and not 0:60.00.
    const long long hundredths = std::llround(seconds * 100.0);
    // For example, 3725.678 becomes 372568 hundredths, which is 3725 whole seconds and 68
    // hundredths, and prints as 1:02:05.6. Past an hour, part/10 keeps only the tenths and
    // truncates the rest.
    const long long whole = hundredths / 100, part = hundredths % 100;
    char text[48];
    if (whole < 60)
        std::snprintf(text, sizeof text, "%lld.%02lld", whole, part);
    else if (whole < 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", whole / 60, whole % 60, part);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld.%lld", whole / 3600, whole / 60 % 60,
                      whole % 60, part / 10);
    return text;
}
