// The daily run: one seed a day from the date alone, one counted run a day,
// and the table of the best counted runs kept and read back.
#include "world/DailyRun.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <ctime>
#include <set>
#include <string>

namespace {

// Noon, local time, of a date: safe from the date line of any zone.
std::time_t Noon(int year, int month, int day) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

DailyEntry Row(const std::string& date, int32_t depth, double seconds, int32_t kills) {
    DailyEntry entry;
    entry.date = date;
    entry.depth = depth;
    entry.seconds = seconds;
    entry.kills = kills;
    entry.seed = DailySeedOf(date);
    return entry;
}

TEST(DailyRunTest, TheSeedOfADateIsTheSameForEveryCopyAndDiffersDayToDay) {
    // Fixed numbers: every copy of the game, built anywhere, plays these
    // rooms on these days.
    EXPECT_EQ(DailySeed(2026, 12, 11), DailySeedOf("2026-12-11"));
    EXPECT_EQ(DailySeedOf("2026-12-11"), 0xa992232fu);
    EXPECT_EQ(DailySeedOf("2027-01-01"), 0xc94da64au);
    EXPECT_EQ(DailyDate(Noon(2026, 12, 11)), "2026-12-11");
    EXPECT_EQ(DailyDate(Noon(2024, 2, 29)), "2024-02-29");
    std::set<uint32_t> seeds;
    for (int day = 1; day <= 31; ++day)
        seeds.insert(DailySeed(2026, 12, day));
    EXPECT_EQ(seeds.size(), 31u) << "each day of a month has its own rooms";
    for (const char* text : {"", "2026-13-01", "2026-12-00", "2026-12-1", "2026-12-11x", "today"})
        EXPECT_EQ(DailySeedOf(text), 0u) << text;
}

TEST(DailyRunTest, TheTableKeepsTheBestRunsInOrderAndOneRowADay) {
    DailyTable table;
    EXPECT_EQ(RecordDailyRun(table, Row("2026-12-01", 3, 200.0, 10)), 0);
    EXPECT_EQ(RecordDailyRun(table, Row("2026-12-02", 5, 400.0, 20)), 0) << "deeper is better";
    EXPECT_EQ(RecordDailyRun(table, Row("2026-12-03", 3, 150.0, 5)), 1) << "then quicker";
    EXPECT_EQ(RecordDailyRun(table, Row("2026-12-04", 3, 150.0, 9)), 1) << "then more defeated";
    // The day's run goes deeper: its row moves, it is not doubled.
    EXPECT_EQ(RecordDailyRun(table, Row("2026-12-01", 6, 500.0, 30)), 0);
    ASSERT_EQ(table.runs.size(), 4u);
    const char* order[] = {"2026-12-01", "2026-12-02", "2026-12-04", "2026-12-03"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(table.runs[i].date, order[i]) << i;
    // A full table takes only what beats its last row.
    for (int day = 10; day < 20; ++day)
        RecordDailyRun(table, Row("2026-11-" + std::to_string(day), 4, 100.0 + day, 1));
    EXPECT_EQ(table.runs.size(), DailyTable::kKept);
    EXPECT_EQ(RecordDailyRun(table, Row("2026-10-01", 0, 10.0, 0)), -1);
    EXPECT_EQ(table.runs.size(), DailyTable::kKept);
}

TEST(DailyRunTest, TheTableIsKeptAndReadBack) {
    ScratchGameDir dir;
    DailyTable table;
    EXPECT_TRUE(ReadDailyTable("daily.xml", table)) << "no file is an empty table";
    EXPECT_TRUE(table.runs.empty());
    table.attempted = "2026-12-11";
    RecordDailyRun(table, Row("2026-12-11", 4, 183.25, 17));
    RecordDailyRun(table, Row("2026-12-09", 2, 90.5, 6));
    ASSERT_TRUE(WriteDailyTable("daily.xml", table));
    DailyTable back;
    ASSERT_TRUE(ReadDailyTable("daily.xml", back));
    EXPECT_EQ(back.attempted, "2026-12-11");
    ASSERT_EQ(back.runs.size(), 2u);
    EXPECT_EQ(back.runs[0].date, "2026-12-11");
    EXPECT_EQ(back.runs[0].depth, 4);
    EXPECT_DOUBLE_EQ(back.runs[0].seconds, 183.25);
    EXPECT_EQ(back.runs[0].kills, 17);
    EXPECT_EQ(back.runs[0].seed, DailySeedOf("2026-12-11"));
    EXPECT_EQ(back.runs[1].depth, 2);

    // Rows not as the game writes them are left out; the rest stays.
    dir.Write("daily.xml", "<daily attempted=\"someday\"><run date=\"2026-12-11\" depth=\"4\" "
                           "seconds=\"1\" kills=\"1\"/><run date=\"bad\" depth=\"9\" seconds=\"1\" "
                           "kills=\"1\"/><run date=\"2026-12-10\" depth=\"-9\" seconds=\"1\" "
                           "kills=\"1\"/><run date=\"2026-12-09\" depth=\"1\" seconds=\"inf\" "
                           "kills=\"1\"/></daily>");
    ASSERT_TRUE(ReadDailyTable("daily.xml", back));
    EXPECT_EQ(back.attempted, "");
    ASSERT_EQ(back.runs.size(), 1u);
    EXPECT_EQ(back.runs[0].date, "2026-12-11");
    for (const char* text : {"<settings/>", "garbage"}) {
        dir.Write("daily.xml", text);
        std::string problem;
        EXPECT_FALSE(ReadDailyTable("daily.xml", back, &problem)) << text;
        EXPECT_FALSE(problem.empty());
        EXPECT_TRUE(back.runs.empty());
    }
}

TEST(DailyRunTest, OnlyTheFirstRunOfADayCounts) {
    ScratchGameDir dir;
    DailyRun daily;
    const std::time_t today = Noon(2026, 12, 11);
    EXPECT_TRUE(daily.CountedOpen(today));
    daily.Begin(today);
    EXPECT_TRUE(daily.active);
    EXPECT_TRUE(daily.counted);
    EXPECT_EQ(daily.seed, DailySeedOf("2026-12-11"));
    EXPECT_TRUE(daily.CountedOpen(today)) << "not taken until its rooms are made";
    daily.Started();
    EXPECT_FALSE(daily.CountedOpen(today)) << "taken at the start: quitting gives no second try";
    LevelTally run;
    run.seconds = 61.0;
    run.kills = 7;
    EXPECT_TRUE(daily.LevelCleared(1, run)) << "the only row is the best";
    run.seconds = 130.0;
    run.kills = 15;
    EXPECT_TRUE(daily.LevelCleared(2, run));
    daily.End();

    // The same day again is practice: nothing it does reaches the table.
    daily.Begin(today);
    EXPECT_TRUE(daily.active);
    EXPECT_FALSE(daily.counted);
    daily.Started();
    run.seconds = 500.0;
    EXPECT_FALSE(daily.LevelCleared(9, run));
    daily.End();
    DailyTable table;
    ASSERT_TRUE(ReadDailyTable("daily.xml", table));
    ASSERT_EQ(table.runs.size(), 1u);
    EXPECT_EQ(table.runs[0].depth, 2);
    EXPECT_DOUBLE_EQ(table.runs[0].seconds, 130.0);
    EXPECT_EQ(table.runs[0].kills, 15);

    // The next day counts again.
    EXPECT_TRUE(daily.CountedOpen(Noon(2026, 12, 12)));
    daily.Begin(Noon(2026, 12, 12));
    EXPECT_TRUE(daily.counted);
    EXPECT_NE(daily.seed, DailySeedOf("2026-12-11"));
}

} // namespace
