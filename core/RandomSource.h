// RandomSource.h -- one stream of random numbers: a 32-bit Mersenne twister.
// The run's chance (core/RunChance.h) holds one per consumer and seeds them.
#pragma once

#include <cstdint>
#include <random>

class RandomSource {
public:
    // Seeded from std::random_device.
    RandomSource();

    // Starts the sequence again from `seed`.
    void Seed(uint32_t seed);
    // The next raw 32-bit draw.
    uint32_t Next();
    // A draw mapped to [low, low + span) as u x 2^-32 x span + low.
    float Unit(float low, float span);

    std::mt19937 engine;
};
