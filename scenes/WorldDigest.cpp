// WorldDigest -- a fingerprint of the world of a level.
#include "scenes/WorldDigest.h"

#include "entities/Player.h"
#include "scenes/LevelScene.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

class Fnv1a {
public:
    // The value's bytes are copied and mixed in one by one, so a float's exact bit pattern counts,
    // and so do 0.0 and -0.0 as two different values.
    template <class T> void Add(const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) {
            hash ^= b;
            hash *= 0x100000001B3ull;
        }
    }
    // Field by field, so only the bytes of x and y count.
    void Add(Vec2 v) {

        Add(v.x);
        Add(v.y);
    }
    uint64_t hash = 0xCBF29CE484222325ull;
};

} // namespace

uint64_t WorldDigest(const LevelScene& scene) {
    Fnv1a fnv;
    fnv.Add(scene.levelTime);
    // -1 stands for no current room.
    fnv.Add(scene.currentRoom ? scene.currentRoom->map.id : -1);
    if (const Player* player = scene.player) {
        fnv.Add(player->GetPosition());
        fnv.Add(player->health);
        fnv.Add(player->special);
        fnv.Add(static_cast<int32_t>(player->state));
    }
    std::vector<int32_t> numbers;
    for (const auto& entry : scene.rooms)
        numbers.push_back(entry.first);
    // Sorted so the rooms are always hashed in number order, whatever order the table keeps them
    // in.
    std::sort(numbers.begin(), numbers.end());
    for (int32_t number : numbers) {
        const LevelMap::Room& room = *scene.rooms.at(number);
        fnv.Add(number);
        // Entities are hashed in list order, so the same entities in another order give another
        // digest.
        for (const Entity* entity : room.contents.entities) {
            fnv.Add(static_cast<int32_t>(entity->kind));
            fnv.Add(entity->GetPosition());
            fnv.Add(entity->health);
        }
    }
    return fnv.hash;
}
