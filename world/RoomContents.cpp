// RoomContents -- a room's entities, torches and camera.
#include "world/RoomContents.h"

#include "core/Session.h"
#include "entities/Commander.h"
#include "entities/DialogNPC.h"
#include "entities/Enemy.h"
#include "entities/LevelServices.h"
#include "entities/Player.h"
#include "entities/ProjectilePool.h"
#include "render/LightedAnimation2D.h"

#include <algorithm>
#include <filesystem>

namespace LevelMap {

namespace {
// The picture of the player switched to while it walks through a door.
constexpr uint32_t kDoorWalkAnimation = 2;
} // namespace

std::string RoomImageName(const std::string& nameInRoomFile) {
    // For example, "../prop_gate.png" becomes "rooms/../prop_gate.png", which normalises to
    // "prop_gate.png". generic_string always uses '/' separators.
    return std::filesystem::path("rooms/" + nameInRoomFile).lexically_normal().generic_string();
}

RoomContents::~RoomContents() {
    RetireAll(entities);
}

bool RoomContents::SpawnEntity(const RoomObject& object) {
    // Torches are the room's lights, kept apart from the entity list.
    if (object.kind == ObjectKind::Torch) {
        auto torch = std::make_unique<Torch>(object.String("Particles"));
        torch->center = object.position;
        torch->ReadProperties(object);
        torches.push_back(std::move(torch));
        return true;
    }
    // Trigger lines watch the player; they are no entities of the list.
    if (object.kind == ObjectKind::TriggerLine) {
        const TriggerKind kind = TriggerKindFromText(object.String("Trigger"));
        // A spent trigger creates nothing and reports false, just like an object without a
        // builder.
        if (kind == TriggerSpent)
            return false;
        triggers.push_back(
            std::make_unique<TriggerLine>(object.line, kind, map.id, object.Int("Dialog")));
        triggers.back()->wave = object.Int("Wave");
        return true;
    }
    if (!object.rule || !object.rule->spawn)
        return false;
    Entity* entity = object.rule->spawn(map.id, object);
    if (!entity)
        return false;
    // If the file holds two player starts, the later one becomes this room's player.
    if (entity->kind == KindPlayer)
        player = static_cast<Player*>(entity);
    // Only enemies with a nonzero Wave are held back for an ambush line.
    if (entity->kind == KindEnemy && object.Int("Wave") != 0)
        waves[entity] = object.Int("Wave");
    entities.push_back(entity);
    return true;
}

void RoomContents::PlaceCamera() {
    PlaceCameraAt(map.cameraStart);
}

void RoomContents::PlaceCameraAt(Vec2 point) {
    camera.current = point;
    camera.target = point;
    camera.SetPosition(point);
}

void RoomContents::UpdateContents(float dt, LevelServices* level) {
    // The transform uses the camera position from before this frame's camera update, so the view
    // lags the player by one frame.
    GameObject::BuildTransform(
        transform, {static_cast<float>(map.tileWidth), static_cast<float>(map.tileHeight)}, 0.0f,
        -camera.GetPosition());
    for (auto& torch : torches)
        torch->Update(dt, camera);
    UpdateEntityList(entities, dt, &camera, level);
    // The target is set after the entities move, so the camera chases the player's new position.
    if (player)
        camera.target = player->GetPosition();
    camera.Update(dt);
    // i advances only when a line survives; erasing shifts the next line into slot i.
    for (size_t i = 0; i < triggers.size();) {
        if (triggers[i]->Update(entities, waves, level))
            ++i;
        else
            triggers.erase(triggers.begin() + static_cast<std::ptrdiff_t>(i));
    }
    SortEntityList(entities);
}

Door* RoomContents::FindCrossedDoor(Player& walker) {
    // Written as a negation, a NaN time scale also blocks doors, not just slow motion.
    if (!(Session::Get().timeScale > 0.999f) || walker.state == PlayerSlash)
        return nullptr;
    const Collider2D* body = walker.GetCollider();
    if (!body)
        return nullptr;
    // Computed once, so every door in this frame sees the same enemy state.
    const bool enemies = HasLivingEnemy();
    for (Door& door : map.doors) {
        if (!body->Collides(door))
            continue;
        bool passable = true;
        // DoorWhileEnemy opens only while an enemy lives, DoorNoEnemy only when none does,
        // DoorDisabled never. Any other condition always passes.
        switch (door.enterCondition) {
        case DoorWhileEnemy:
            passable = enemies;
            break;
        case DoorNoEnemy:
            passable = !enemies;
            break;
        case DoorDisabled:
            passable = false;
            break;
        default:
            break;
        }
        if (!passable)
            continue;
        LightedAnimation2D* body2d = walker.Body();
        // The walking animation is started only once, so later frames spent in the doorway do not
        // reset it to frame 0.
        if (body2d && body2d->animation != kDoorWalkAnimation) {
            body2d->SetAnimation(kDoorWalkAnimation);
            body2d->frame = 0;
            body2d->time = 0.0f;
            body2d->playing = true;
            body2d->playOnce = false;
        }
        return &door;
    }
    return nullptr;
}

bool RoomContents::HasLivingEnemy() const {
    return ::HasLivingEnemy(entities);
}

void RoomContents::ReleaseProjectiles() {
    ProjectilePool::ReleaseFrom(entities);
}

void RoomContents::ForgetHeard(const std::set<int32_t>& heard) {
    const auto said = [&heard](int32_t dialog) { return heard.count(dialog) != 0; };
    triggers.erase(std::remove_if(triggers.begin(), triggers.end(),
                                  [&said](const std::unique_ptr<TriggerLine>& line) {
                                      // Only dialog lines are removed; trigger lines of other
                                      // kinds stay even if their dialog was heard.
                                      return (line->triggerKind == TriggerDialog ||
                                              line->triggerKind == TriggerDialogNoEnemy) &&
                                             said(line->dialog);
                                  }),
                   triggers.end());
    for (Entity* e : entities) {
        auto* character = dynamic_cast<DialogNPC*>(e);
        if (character && character->IsAutomatic() && said(character->dialog))
            character->TalkOnlyWhenAsked();
    }
}

void RoomContents::ReplacePlayer(const Player* old, Player* now) {
    for (Entity* e : entities) {
        // Because of the else-if, an entity that is an Enemy is never also checked as a Commander.
        if (auto* enemy = dynamic_cast<Enemy*>(e); enemy && enemy->target == old)
            enemy->target = now;
        else if (auto* boss = dynamic_cast<Commander*>(e); boss && boss->target == old)
            boss->target = now;
    }
    // A line finds Blade again the next time he stands in its room.
    for (auto& line : triggers) {
        // Lines are cleared rather than pointed at now; they find the player again on their own.
        if (line->player == old)
            line->player = nullptr;
    }
}

} // namespace LevelMap
