// RunChance -- the run's streams of chance, derived from one seed.
#include "core/RunChance.h"

#include <random>

RunChance::RunChance() {
    Seed(PlatformSeed());
}

uint32_t RunChance::PlatformSeed() {
    return std::random_device{}();
}

uint32_t RunChance::StreamSeed(uint32_t seed, ChanceStream id) {
    // SplitMix64: neighbouring seeds and ids give unrelated stream seeds.
    uint64_t z =
        (static_cast<uint64_t>(seed) << 32 | static_cast<uint32_t>(id)) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<uint32_t>(z >> 32);
}

void RunChance::Seed(uint32_t runSeed) {
    seed = runSeed;
    for (size_t i = 0; i < streams.size(); ++i)
        streams[i].Seed(StreamSeed(runSeed, static_cast<ChanceStream>(i)));
}

uint32_t RunChance::StartLevel(std::optional<uint32_t> levelSeed) {
    Seed(given ? *given : levelSeed ? *levelSeed : PlatformSeed());
    return seed;
}
