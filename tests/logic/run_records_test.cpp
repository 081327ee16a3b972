// The story's times: the splits of a run, the best of each level and of the
// whole story, kept in the save and read back; older saves load unchanged.
#include "world/LevelCatalogue.h"
#include "world/RunRecords.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds the per-level tally the records are fed; kills, damage and deaths default to zero, so
// Played(41.0) is a level of 41 seconds and nothing else.
LevelTally Played(double seconds, int32_t kills = 0, float damage = 0.0f, int32_t deaths = 0) {
    LevelTally tally;
    tally.seconds = seconds;
    tally.kills = kills;
    tally.damage = damage;
    tally.deaths = deaths;
    return tally;
}

// Two levels of 40 and 25.5 seconds give totals of 40 and 65.5, and the run sums kills 3 + 2 = 5,
// damage 0.5 + 0.25 = 0.75 and deaths 1 + 0 = 1. A level with no earlier time counts as a new best
// while its best reads 0.0.
TEST(RunRecordsTest, SplitsAddUpAndOnlyAQuickerTimeBecomesTheBest) {
    RunRecords records;
    records.StartRun();
    const LevelSplit first = records.FinishLevel(0, Played(40.0, 3, 0.5f, 1), false);
    EXPECT_DOUBLE_EQ(first.total, 40.0);
    EXPECT_TRUE(first.newBest) << "the first time of a level is its best";
    EXPECT_DOUBLE_EQ(first.best, 0.0);
    const LevelSplit second = records.FinishLevel(1, Played(25.5, 2, 0.25f), false);
    EXPECT_DOUBLE_EQ(second.total, 65.5) << "the total runs on across the levels";
    EXPECT_EQ(records.run.kills, 5);
    EXPECT_FLOAT_EQ(records.run.damage, 0.75f);
    EXPECT_EQ(records.run.deaths, 1);
    EXPECT_EQ(records.run.levels, 2);

    // The same levels again: a slower time leaves the best, a quicker one
    // replaces it.
    records.StartRun();
    // 41.0 is slower than the kept 40.0, so newBest stays false and best, like BestOf(0), still
    // reads 40.0.
    const LevelSplit slower = records.FinishLevel(0, Played(41.0), false);
    EXPECT_FALSE(slower.newBest);
    EXPECT_DOUBLE_EQ(slower.best, 40.0);
    EXPECT_DOUBLE_EQ(records.BestOf(0), 40.0);
    // 20.0 beats 25.5: the split's best carries the beaten 25.5, while BestOf(1) already returns
    // 20.0.
    const LevelSplit quicker = records.FinishLevel(1, Played(20.0), false);
    EXPECT_TRUE(quicker.newBest);
    EXPECT_DOUBLE_EQ(quicker.best, 25.5) << "the summary shows the best it beat";
    EXPECT_DOUBLE_EQ(records.BestOf(1), 20.0);
    EXPECT_DOUBLE_EQ(records.BestOf(7), 0.0) << "a level never finished has none";
}

TEST(RunRecordsTest, OnlyAStoryPlayedFromItsFirstLevelSetsTheBestTotal) {
    RunRecords records;
    // Continued from an old save: the run did not start at the first level.
    records.FinishLevel(3, Played(30.0), false);
    // The third argument ends the story. With no StartRun before level 3, the 30 + 30 seconds set
    // no best total, yet lastStory takes the run (two levels, 0 + 9 kills) and the run is cleared.
    LevelSplit end = records.FinishLevel(4, Played(30.0, 9), true);
    EXPECT_TRUE(end.storyOver);
    EXPECT_FALSE(end.newBestTotal);
    EXPECT_DOUBLE_EQ(records.bestTotal, 0.0);
    EXPECT_EQ(records.lastStory.levels, 2) << "the credits still show what was played";
    EXPECT_EQ(records.lastStory.kills, 9);
    EXPECT_EQ(records.run.levels, 0) << "the run is over";

    // Started with StartRun at level 0, 50 + 50 = 100 seconds becomes the first best total.
    records.StartRun();
    records.FinishLevel(0, Played(50.0), false);
    end = records.FinishLevel(1, Played(50.0), true);
    EXPECT_TRUE(end.newBestTotal);
    EXPECT_DOUBLE_EQ(records.bestTotal, 100.0);
    // 60 + 60 = 120 is slower than 100, so newBestTotal is false and both the split and the
    // records keep 100.
    records.StartRun();
    records.FinishLevel(0, Played(60.0), false);
    end = records.FinishLevel(1, Played(60.0), true);
    EXPECT_FALSE(end.newBestTotal);
    EXPECT_DOUBLE_EQ(end.bestTotal, 100.0);
    EXPECT_DOUBLE_EQ(records.bestTotal, 100.0);
}

TEST(RunRecordsTest, TheRecordsAreKeptInTheSaveAndReadBack) {
    ScratchGameDir dir;
    LevelCatalogue story("levels.xml", "save.xml");
    ASSERT_TRUE(story.loaded) << story.problem;
    // A save from before the records loads as it did, with none.
    dir.Write("save.xml", "<save level=\"2\"/>\n");
    // Moving to another save path and back makes the catalogue read save.xml again, now the
    // old-style file holding only the level.
    story.UseSavePath("other.xml");
    story.UseSavePath("save.xml");
    EXPECT_EQ(story.currentLevel, 2);
    EXPECT_TRUE(story.records.bestLevel.empty());
    EXPECT_DOUBLE_EQ(story.records.bestTotal, 0.0);

    // Levels 0 and 2 are finished and 1 skipped, so the reloaded bestLevel has three entries with
    // 0.0 in the middle, and the run's seconds read back as 12.25 + 33.5 = 45.75 with runWhole set
    // because the run began with StartRun.
    story.records.StartRun();
    story.records.FinishLevel(0, Played(12.25, 4, 0.5f, 2), false);
    story.records.FinishLevel(2, Played(33.5), false);
    story.records.bestTotal = 321.75;
    story.records.lastStory = Played(400.0, 50, 2.5f, 6);
    story.records.lastStory.levels = 5;
    ASSERT_TRUE(story.Save());

    LevelCatalogue again("levels.xml", "save.xml");
    EXPECT_EQ(again.currentLevel, 2);
    const RunRecords& back = again.records;
    ASSERT_EQ(back.bestLevel.size(), 3u);
    EXPECT_DOUBLE_EQ(back.bestLevel[0], 12.25);
    EXPECT_DOUBLE_EQ(back.bestLevel[1], 0.0);
    EXPECT_DOUBLE_EQ(back.bestLevel[2], 33.5);
    EXPECT_DOUBLE_EQ(back.bestTotal, 321.75);
    EXPECT_TRUE(back.runWhole);
    EXPECT_DOUBLE_EQ(back.run.seconds, 45.75);
    EXPECT_EQ(back.run.kills, 4);
    EXPECT_FLOAT_EQ(back.run.damage, 0.5f);
    EXPECT_EQ(back.run.deaths, 2);
    EXPECT_EQ(back.run.levels, 2);
    EXPECT_EQ(back.lastStory.levels, 5);
    EXPECT_DOUBLE_EQ(back.lastStory.seconds, 400.0);
}

// BestOf shows level 0's negative time and level 1's nan time read as none while level 2's 9
// seconds stand; an infinite best total and a run with unreadable seconds and -2 kills read as
// zero and leave runWhole false.
TEST(RunRecordsTest, RecordsThatAreNotSensibleReadAsNone) {
    ScratchGameDir dir;
    dir.Write("save.xml", "<save level=\"1\"><best level=\"0\" seconds=\"-3\"/>"
                          "<best level=\"-1\" seconds=\"5\"/><best level=\"1\" seconds=\"nan\"/>"
                          "<best level=\"99999\" seconds=\"5\"/><best level=\"2\" seconds=\"9\"/>"
                          "<bestTotal seconds=\"inf\"/><run seconds=\"x\" kills=\"-2\"/></save>");
    LevelCatalogue story("levels.xml", "save.xml");
    EXPECT_EQ(story.currentLevel, 1) << "the level is read as before";
    EXPECT_DOUBLE_EQ(story.records.BestOf(0), 0.0);
    EXPECT_DOUBLE_EQ(story.records.BestOf(1), 0.0);
    EXPECT_DOUBLE_EQ(story.records.BestOf(2), 9.0);
    EXPECT_DOUBLE_EQ(story.records.bestTotal, 0.0);
    EXPECT_DOUBLE_EQ(story.records.run.seconds, 0.0);
    EXPECT_EQ(story.records.run.kills, 0);
    EXPECT_FALSE(story.records.runWhole);
}

// Under a minute a time shows seconds and hundredths, from a minute minutes:seconds.hundredths,
// from an hour hours:minutes:seconds.tenths; rounding carries over, so 59.996 shows as 1:00.00 and
// 3599.999 as 1:00:00.0, and a negative time shows as 0.00.
TEST(RunRecordsTest, TimesReadAsMinutesAndHundredths) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{0.0, "0.00"},         {7.5, "7.50"},       {59.994, "59.99"},
                 {59.996, "1:00.00"},   {83.456, "1:23.46"}, {3599.999, "1:00:00.0"},
                 {3725.3, "1:02:05.3"}, {-4.0, "0.00"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatRunTime(c.seconds), c.text) << c.seconds;
}

} // namespace
