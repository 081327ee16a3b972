// SentryKind.h -- a kind of room object that only the tests know: a sentry
// that stands guard. It is what adding a kind takes: one class, its builder
// and one row of the object table (added while a SentryRow lives).
#pragma once

#include "entities/Entity.h"
#include "world/RoomObjects.h"

namespace sentry {

// The class: an enemy that stands where the map puts it.
class Sentry : public Entity {
public:
    Sentry(int32_t room, Vec2 at, bool alert) : Entity(room, KindEnemy), where(at), alert(alert) {}
    Vec2 GetPosition() const override { return where; }
    void SetPosition(float x, float y) override { where = {x, y}; }
    void SetPosition(const Vec2& p) override { where = p; }
    Vec2 GetScale() const override { return {1.0f, 1.0f}; }
    void SetScale(float, float) override {}
    void SetScale(const Vec2&) override {}
    float GetRotation() const override { return 0.0f; }
    void SetRotation(float) override {}
    Collider2D* GetCollider() const override { return nullptr; }
    bool Update(float, GameObject*, EntityList*) override { return true; }
    void Draw(int) override {}

    Vec2 where;
    bool alert;
};

inline Entity* SpawnSentry(int32_t room, const LevelMap::RoomObject& object) {
    return new Sentry(room, object.position, object.Bool("Alert"));
}

// The row, in the table while this lives.
class SentryRow {
public:
    SentryRow()
        : row(LevelMap::AddObjectRule(
              {"Enemies",
               LevelMap::NameMatch::Exactly,
               "Sentry",
               LevelMap::ObjectKind::Other,
               LevelMap::Placement::Corner,
               SpawnSentry,
               {{"Alert", LevelMap::PropertyType::Bool, "false"}},
               LevelMap::TraitEnemy | LevelMap::TraitStands | LevelMap::TraitGenerated})) {}
    ~SentryRow() { LevelMap::RemoveObjectRule(row); }
    SentryRow(const SentryRow&) = delete;
    SentryRow& operator=(const SentryRow&) = delete;

private:
    const LevelMap::ObjectRule& row;
};

} // namespace sentry
