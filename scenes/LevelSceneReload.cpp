// LevelSceneReload -- a room saved by its author comes back into the game
// that is running it, Blade and all.
#include "scenes/LevelScene.h"

#include "core/LevelPack.h"
#include "core/Notices.h"
#include "entities/Player.h"
#include "world/Room.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace {
// Seconds between two looks at the room file's write time.
constexpr float kWatchSeconds = 0.5f;
} // namespace

bool LevelScene::ReloadRoom(std::string& problem) {
    LevelMap::Room* here = currentRoom;
    if (!here || !player || nextRoom || leaving) {
        problem = "Blade is between rooms";
        return false;
    }
    std::unique_ptr<LevelMap::Room> fresh;
    try {
        // The fresh room is built before anything else changes, so when Afresh throws, Blade, the
        // old room and the table stay as they were.
        fresh = here->Afresh(heard);
    } catch (const std::exception& e) {
        problem = e.what();
        return false;
    }
    // The room's own Blade (a start room places one) gives way to ours.
    if (Player* placed = fresh->contents.player) {
        auto& list = fresh->contents.entities;
        list.erase(std::remove(list.begin(), list.end(), placed), list.end());
        fresh->contents.player = nullptr;
        delete placed;
    }
    // Blade leaves the old room's list before that room is replaced, since the room that holds the
    // player owns him.
    auto& held = here->contents.entities;
    held.erase(std::remove(held.begin(), held.end(), player), held.end());
    here->contents.player = nullptr;
    fresh->contents.entities.push_back(player);
    fresh->contents.player = player;
    // With cameFrom 0, or no door back to that room in the new file, he goes to the spot saved in
    // entry rather than the end of a door's entry line.
    const LevelMap::Door* door = entry.cameFrom != 0 ? fresh->DoorTo(entry.cameFrom) : nullptr;
    const Vec2 at = door ? door->entryLine.end : entry.at;
    player->SetPosition(at);
    player->frozenPosition = at;
    fresh->contents.PlaceCameraAt(at);
    here->contents.ReleaseProjectiles();
    const int32_t id = here->map.id;
    // This replaces the old room, so `here` is not used again and currentRoom is looked up anew.
    rooms[id] = std::move(fresh);
    currentRoom = FindRoom(id);
    return true;
}

void LevelScene::WatchRoomFile(float dt) {
    if (LevelPack::Current().empty() || !currentRoom)
        return;
    watch.sinceCheck += dt;
    // A room not yet watched is looked at at once; there the first write time seen only becomes
    // the baseline, and a later different time brings the reload.
    if (watch.sinceCheck < kWatchSeconds && watch.room == currentRoom->map.id)
        return;
    watch.sinceCheck = 0.0f;
    std::error_code ec;
    const auto changed = std::filesystem::last_write_time(currentRoom->map.file, ec);
    if (ec)
        return;
    if (watch.room != currentRoom->map.id) {
        watch.room = currentRoom->map.id;
        watch.changed = changed;
        return;
    }
    if (changed == watch.changed)
        return;
    // The new time is kept even when the reload fails, so a broken file is tried again only once
    // it is saved anew.
    watch.changed = changed;
    std::string problem;
    if (ReloadRoom(problem)) {
        std::printf("LEVELS: room %d read again\n", watch.room);
        PostNotice("Room " + std::to_string(watch.room) + " read again", 3.0f);
    } else {
        std::fprintf(stderr, "LEVELS: room %d kept as it was: %s\n", watch.room, problem.c_str());
        PostNotice("Room " + std::to_string(watch.room) + " kept as it was: " + problem);
    }
}
