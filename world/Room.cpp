// Room -- loading a level's rooms, the room frame and the player's hand-over
// between rooms.
#include "world/Room.h"

#include "core/Circle2D.h"
#include "entities/Player.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace LevelMap {

// Objects the map reads while loading are handed to this room's contents. The lambda captures
// this, which stays valid because a Room cannot be copied or assigned.
Room::Room() {
    map.spawn = [this](const RoomObject& object) { return contents.SpawnEntity(object); };
}

Room::~Room() = default;

Room* Room::LoadLevel(RoomTable<Room>& rooms, int32_t start) {
    // Each room is loaded as the tree reaches it. The door check runs only afterwards, because it
    // needs every target room already in the table.
    Room* first = LoadRoomTree(rooms, start, [](Room& room, int32_t n) { room.Load(n); });
    // A door without a partner would leave the player nowhere to stand.
    for (auto& entry : rooms) {
        for (const Door& door : entry.second->map.doors) {
            // A target of 0 leads nowhere and needs no partner. Any other target must hold a door
            // whose target is this room's number.
            if (door.target == 0 || rooms.at(door.target)->DoorTo(entry.first))
                continue;
            const std::string why = "room " + std::to_string(door.target) + " (" +
                                    rooms.at(door.target)->map.file + ") has no door back to " +
                                    std::to_string(entry.first);
            // The reason goes both to stderr and into the exception. The first unpaired door found
            // ends the whole load.
            std::fprintf(stderr, "Map %d: %s\n", entry.first, why.c_str());
            throw std::runtime_error("Map " + std::to_string(entry.first) + "'s door to " +
                                     std::to_string(door.target) + " is invalid: " + why);
        }
    }
    return first;
}

void Room::Load(int32_t roomNumber) {
    // The map must load first: reading it spawns the contents through map.spawn and sets the
    // camera start that PlaceCamera reads. Pathing and the renderer are built from the loaded map.
    map.Load(roomNumber);
    contents.PlaceCamera();
    pathing.Init();
    renderer.Init();
}

void Room::Update(float dt, LevelServices* level) {
    // Contents move first, so the push-outs below act on this frame's positions.
    contents.UpdateContents(dt, level);
    PathingStep(dt);
}

void Room::PathingStep(float dt) {
    Player* player = contents.player;
    // A missing or frozen player skips the whole step, including clearing occupancy.
    if (!player || player->frozen)
        return;
    pathing.ClearOccupancy();
    Collider2D* body = player->GetCollider();
    // With dt of 0 no bodies are pushed or marked, but wall sliding below still runs.
    if (dt != 0.0f && body) {
        for (Entity* e : contents.entities) {
            Collider2D* collider = e->GetCollider();
            if (e == player) {
                pathing.MarkOccupied(*collider, false);
                continue;
            }
            if (!collider || !collider->enabled || e->kind == KindProjectile ||
                e->kind == KindPickup)
                continue;
            // Static bodies never move: the player is shifted by the push. Any other body is moved
            // out of the player instead, to the point the pathing returns.
            if (e->kind == KindStatic) {
                // Scenery does not budge: the player is pushed out instead.
                const CollisionResult push = collider->Resolve(*body);
                if (push.hit)
                    player->SetPosition(player->GetPosition() + Vec2{push.dx, push.dy});
            } else {
                const WallHit moved = pathing.PushOutOfPlayer(*collider, *body, e->GetPosition());
                if (moved.hit)
                    e->SetPosition(moved.point);
            }
            // Every body that got this far is marked, flagged as blocking only when it is an
            // enemy.
            pathing.MarkOccupied(*collider, e->kind == KindEnemy);
        }
    }
    if (body && body->type == ColliderCircle) {
        // Blade slides along walls rather than sticking to them.
        const WallHit wall = pathing.SlideOutOfWalls(*static_cast<const Circle2D*>(body));
        // wall.point is an offset added to the position, unlike moved.point above, which is a
        // position.
        if (wall.hit)
            player->SetPosition(player->GetPosition() + wall.point);
    }
}

Door* Room::DoorTo(int32_t target) {
    // A linear search: when several doors share a target, the first in map order is returned.
    const auto found = std::find_if(map.doors.begin(), map.doors.end(),
                                    [target](const Door& d) { return d.target == target; });
    return found == map.doors.end() ? nullptr : &*found;
}

std::unique_ptr<Room> Room::Afresh(const std::set<int32_t>& heard) const {
    auto fresh = std::make_unique<Room>();
    fresh->Load(map.id);
    // The same file gives the same doors in the same order.
    std::vector<Door>& freshDoors = fresh->map.doors;
    // Doors are matched by index. If the file now has a different number of doors, the extras on
    // either side keep their fresh values.
    for (size_t i = 0; i < map.doors.size() && i < freshDoors.size(); ++i) {
        freshDoors[i].enterDialogTrigger = map.doors[i].enterDialogTrigger;
        freshDoors[i].audioState = map.doors[i].audioState;
    }
    fresh->contents.ForgetHeard(heard);
    return fresh;
}

Door* Room::MovePlayerTo(Room& next) {
    // The door back is looked up before anything changes, so a missing door leaves both rooms
    // untouched.
    Door* back = next.DoorTo(map.id);
    if (!contents.player || !back)
        return nullptr;
    Player* walker = contents.player;
    next.contents.player = walker;
    walker->roomId = next.map.id;
    EntityList& here = contents.entities;
    // Erase-remove drops every occurrence of the player from this room's list.
    here.erase(std::remove(here.begin(), here.end(), walker), here.end());
    next.contents.entities.push_back(walker);
    const Vec2 entry = back->entryLine.start;
    // The entry point becomes both the frozen position and the actual position, so a frozen player
    // holds there.
    walker->frozenPosition = entry;
    walker->SetPosition(entry);
    next.contents.PlaceCameraAt(entry);
    contents.player = nullptr;
    return back;
}

} // namespace LevelMap
