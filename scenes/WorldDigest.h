// WorldDigest.h -- a fingerprint of a level being played: the time played,
// the room Blade is in, his state, and the position and health of
// everything in every room. Two runs that agree on it at every second have
// played out alike; replays check it and the determinism tests compare it.
#pragma once

#include <cstdint>

class LevelScene;

// FNV-1a over the scene's state, rooms in number order and each room's list
// in its own order. The exact bits of every float count.
uint64_t WorldDigest(const LevelScene& scene);
