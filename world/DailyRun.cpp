// DailyRun -- the day's seed, the table of counted runs and the run itself.
#include "world/DailyRun.h"

#include "core/AtomicFile.h"
#include "core/DataFile.h"
#include "core/UserFiles.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

uint32_t DailySeed(int32_t year, int32_t month, int32_t day) {
    // The date becomes one decimal number yyyymmdd, so month 3 adds 300 and day 7 adds 7; distinct
    // in-range dates start from distinct values.
    uint64_t z = static_cast<uint64_t>(year) * 10000u + static_cast<uint64_t>(month) * 100u +
                 static_cast<uint64_t>(day);
    // A fixed addition, two xor-shift-and-multiply rounds and a final xor-shift spread every input
    // bit over all 64 bits; only the upper 32 are returned.
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<uint32_t>(z >> 32);
}

std::string DailyDate(std::time_t now) {
    // localtime_r uses the local time zone, so the date turns at local midnight; tm_year counts
    // from 1900 and tm_mon from 0, hence the corrections.
    std::tm local{};
    localtime_r(&now, &local);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    return text;
}

uint32_t DailySeedOf(const std::string& date) {
    int year = 0, month = 0, day = 0;
    char tail = 0;
    // Exactly ten characters are needed, and the trailing %c raises the count to 4 on any extra
    // character, so only a full three-field match passes; days are checked against 1 to 31 only,
    // not per month.
    if (date.size() != 10 ||
        std::sscanf(date.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &tail) != 3 || month < 1 ||
        month > 12 || day < 1 || day > 31)
        return 0;
    return DailySeed(year, month, day);
}

bool DailyBetter(const DailyEntry& a, const DailyEntry& b) {
    if (a.depth != b.depth)
        return a.depth > b.depth;
    if (a.seconds != b.seconds)
        return a.seconds < b.seconds;
    return a.kills > b.kills;
}

int32_t RecordDailyRun(DailyTable& table, const DailyEntry& entry) {
    auto& runs = table.runs;
    // The old row of this date goes first, so a day keeps one row even when the new result is
    // worse than the one it replaces.
    runs.erase(std::remove_if(runs.begin(), runs.end(),
                              [&](const DailyEntry& e) { return e.date == entry.date; }),
               runs.end());
    // After every row at least as good: an equal run of an earlier day stays first.
    const auto at = std::find_if(runs.begin(), runs.end(),
                                 [&](const DailyEntry& e) { return DailyBetter(entry, e); });
    const auto place = static_cast<size_t>(at - runs.begin());
    // Example: with depths 5 and 3 (50 s), a run of depth 3 in 45 s first beats the row at 1, so
    // place is 1; ten rows all at least as good give place 10, not kept.
    if (place >= DailyTable::kKept)
        return -1;
    runs.insert(at, entry);
    // An insert into a full table makes eleven rows, and the last, the worst, is dropped.
    if (runs.size() > DailyTable::kKept)
        runs.resize(DailyTable::kKept);
    return static_cast<int32_t>(place);
}

bool ReadDailyTable(const std::string& path, DailyTable& table, std::string* problem) {
    // Reset first, so every failure below returns with an empty table.
    table = DailyTable{};
    tinyxml2::XMLDocument doc;
    const XmlLoad load = LoadXmlFile(doc, path, kPlayerFileLimit);
    auto unusable = [problem](const std::string& why) {
        if (problem)
            *problem = why;
        return false;
    };
    if (!load.ok)
        return load.missing ? true : unusable("the file " + load.problem);
    const tinyxml2::XMLElement* root = doc.FirstChildElement("daily");
    if (!root)
        return unusable("the file holds no daily element");
    // An attempted date that does not parse is dropped, which leaves the day open.
    if (const char* attempted = root->Attribute("attempted"); attempted && DailySeedOf(attempted))
        table.attempted = attempted;
    for (const tinyxml2::XMLElement* run = root->FirstChildElement("run"); run;
         run = run->NextSiblingElement("run")) {
        DailyEntry entry;
        const char* date = run->Attribute("date");
        entry.date = date ? date : "";
        // The seed is recomputed from the date; a seed attribute in the file is not read.
        entry.seed = DailySeedOf(entry.date);
        int depth = -1, kills = -1;
        double seconds = -1.0;
        // A row that is not as the game writes it is left out, not guessed.
        if (!entry.seed || run->QueryIntAttribute("depth", &depth) != tinyxml2::XML_SUCCESS ||
            run->QueryIntAttribute("kills", &kills) != tinyxml2::XML_SUCCESS ||
            run->QueryDoubleAttribute("seconds", &seconds) != tinyxml2::XML_SUCCESS || depth < 0 ||
            kills < 0 || !std::isfinite(seconds) || seconds < 0.0)
            continue;
        entry.depth = depth;
        entry.kills = kills;
        entry.seconds = seconds;
        // Each row goes through RecordDailyRun, so the file's rows are re-sorted and capped at
        // kKept, and of two rows with one date the later in the file wins.
        RecordDailyRun(table, entry);
    }
    return true;
}

std::string FormatDailyTable(const DailyTable& table) {
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* root = doc.NewElement("daily");
    if (!table.attempted.empty())
        root->SetAttribute("attempted", table.attempted.c_str());
    doc.InsertEndChild(root);
    for (const DailyEntry& entry : table.runs) {
        tinyxml2::XMLElement* run = root->InsertNewChildElement("run");
        run->SetAttribute("date", entry.date.c_str());
        run->SetAttribute("depth", entry.depth);
        run->SetAttribute("seconds", entry.seconds);
        run->SetAttribute("kills", entry.kills);
        run->SetAttribute("seed", entry.seed);
    }
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    return printer.CStr();
}

bool WriteDailyTable(const std::string& path, const DailyTable& table) {
    return WriteFileAtomically(path, FormatDailyTable(table));
}

DailyRun& DailyRun::Current() {
    static DailyRun run;
    return run;
}

bool DailyRun::CountedOpen(std::time_t now) const {
    DailyTable table;
    // A read failure gives an empty table, whose empty attempted date differs from today, so the
    // run counts as open.
    ReadDailyTable(tablePath, table);
    return table.attempted != DailyDate(now);
}

void DailyRun::Begin(std::time_t now) {
    active = true;
    date = DailyDate(now);
    seed = DailySeedOf(date);
    recordings.clear();
    best = false;
    DailyTable table;
    std::string problem;
    // An unusable table is reported, but the run still begins, counted against an empty table.
    if (!ReadDailyTable(tablePath, table, &problem))
        std::fprintf(stderr, "DAILY: %s: %s: the table starts afresh\n", tablePath.c_str(),
                     problem.c_str());
    counted = table.attempted != date;
}

void DailyRun::Started() {
    if (!active || !counted)
        return;
    DailyTable table;
    // Read afresh so the write keeps the rows on disk; a day already marked is left untouched.
    ReadDailyTable(tablePath, table);
    if (table.attempted == date)
        return;
    // Marking now, before any level is cleared, is what makes quitting use up the day's counted
    // run.
    table.attempted = date;
    if (!WriteDailyTable(tablePath, table))
        UserFiles::ReportWriteFailure("the daily table", tablePath);
}

void DailyRun::End() {
    active = false;
    counted = false;
    best = false;
    recordings.clear();
}

bool DailyRun::LevelCleared(int32_t depth, const LevelTally& run) {
    if (!active || !counted)
        return false;
    DailyTable table;
    // Read afresh at each level; RecordDailyRun then replaces this date's row from the previous
    // level with the new depth and totals.
    ReadDailyTable(tablePath, table);
    DailyEntry entry;
    entry.date = date;
    entry.seed = seed;
    entry.depth = depth;
    entry.seconds = run.seconds;
    entry.kills = run.kills;
    // Best only at place 0; a run that is not kept (-1) or lies below the first row clears it, and
    // the table is written either way.
    best = RecordDailyRun(table, entry) == 0;
    if (!WriteDailyTable(tablePath, table))
        UserFiles::ReportWriteFailure("the daily table", tablePath);
    return best;
}
