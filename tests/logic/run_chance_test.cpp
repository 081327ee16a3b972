// The run's chance: one seed, a stream per consumer derived in a fixed way.
#include "core/RunChance.h"

#include <gtest/gtest.h>

namespace {

// Streams are derived from the run's seed and their id alone: fixed numbers
// (a change here changes every recording), unlike one another.
TEST(RunChanceTest, StreamsComeFromTheRunSeedAndTheirIdAlone) {
    EXPECT_EQ(RunChance::StreamSeed(0, ChanceStream::Projectiles), 0xE220A839u);
    RunChance a;
    RunChance b;
    a.Seed(42);
    b.Seed(42);
    b.Stream(ChanceStream::Particles).Next(); // one consumer's draws leave the others alone
    EXPECT_EQ(a.Stream(ChanceStream::Pathing).Next(), b.Stream(ChanceStream::Pathing).Next());
    EXPECT_NE(RunChance::StreamSeed(42, ChanceStream::Pathing),
              RunChance::StreamSeed(42, ChanceStream::Props));
    EXPECT_NE(RunChance::StreamSeed(42, ChanceStream::Pathing),
              RunChance::StreamSeed(43, ChanceStream::Pathing));
    a.given = 7;
    EXPECT_EQ(a.StartLevel(99), 7u) << "a given run seed wins over the level's";
    a.given.reset();
    EXPECT_EQ(a.StartLevel(99), 99u);
    EXPECT_EQ(a.CurrentSeed(), 99u);
}

} // namespace
