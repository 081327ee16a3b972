// RunChance.h -- the one source of chance of a run. Every module that draws
// random numbers draws from its own stream here; no module keeps a generator
// of its own.
//
// A level starts the run's chance once (`StartLevel`): from the seed given
// for the run when there is one (tests, replays), else from the level's own
// seed (a seeded endless level), else from the platform's entropy. Each
// stream is then seeded in a fixed way from that seed and the stream's id,
// so one seed gives the same draws for every consumer on every build,
// whatever order the consumers draw in.
#pragma once

#include "core/RandomSource.h"

#include <array>
#include <cstdint>
#include <optional>

// The consumers of chance. The values are part of how streams are derived:
// a new consumer takes a new value at the end; none is ever renumbered.
enum class ChanceStream : uint32_t {
    Projectiles = 0, // a shot's spread
    Commander = 1,   // the Commander's moves
    Pathing = 2,     // the jitter of the rooms' paths
    Props = 3,       // the pieces of a cut prop
    Particles = 4,   // sparks and smoke
    Torches = 5,     // the flicker of the flames
    Count
};

class RunChance {
public:
    // Every stream seeded from the platform, until a level starts.
    RunChance();

    // A seed from the platform's entropy.
    static uint32_t PlatformSeed();
    // The seed of stream `id` for the run seed `seed`: the high half of a
    // SplitMix64 step over (seed << 32 | id).
    static uint32_t StreamSeed(uint32_t seed, ChanceStream id);

    // Restarts every stream from `seed`.
    void Seed(uint32_t seed);
    // The start of a level: the given run seed, else `levelSeed`, else one
    // from the platform; returns the seed used (what a replay needs).
    uint32_t StartLevel(std::optional<uint32_t> levelSeed = std::nullopt);

    RandomSource& Stream(ChanceStream id) { return streams[static_cast<size_t>(id)]; }
    // The seed the streams last started from.
    uint32_t CurrentSeed() const { return seed; }

    // Set by tests and replays: every level of the run starts from it.
    std::optional<uint32_t> given;

private:
    uint32_t seed = 0;
    std::array<RandomSource, static_cast<size_t>(ChanceStream::Count)> streams;
};
