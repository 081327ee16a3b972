// Entity -- shared fields, the health channel and the visual's transform.
#include "entities/Entity.h"

#include "render/Sprite2D.h"

#include <algorithm>

Entity::Entity(int32_t room, EntityKind entityKind) : roomId(room), kind(entityKind) {}

Entity::~Entity() = default;

void Entity::Retire() {
    // The base form ends the entity's life here, so the caller must drop every pointer to it
    // before calling and must not touch the object afterwards.
    delete this;
}

void RetireAll(EntityList& list) {
    // Emptied first: a member retiring must not find itself still listed.
    EntityList leaving;
    leaving.swap(list);
    // Each former member is retired in its old list order, and the caller's list is already empty
    // while this runs.
    for (Entity* e : leaving)
        e->Retire();
}

bool Entity::IsDead() const {
    // ChangeHealth clamps health at 0, so this is true exactly at 0; the <= also covers health
    // written below zero directly.
    return health <= 0.0f;
}

void Entity::ChangeHealth(const float& delta, Entity* /*source*/) {
    // The delta is scaled before clamping. For example, health 0.5 with damageFactor 0.25 and
    // delta -0.4 gives 0.5 - 0.1 = 0.4, and any healing past 1 stops at 1. The source is ignored
    // here.
    health = std::clamp(health + damageFactor * delta, 0.0f, 1.0f);
}

RenderableEntity::RenderableEntity(int32_t room, EntityKind entityKind, Sprite2D* visual)
    : Entity(room, entityKind), sprite(visual) {}

RenderableEntity::~RenderableEntity() {
    // The sprite is owned. The transform, collider, Update and Draw calls below dereference it
    // unchecked, so a subclass that sets it later must do so before any of them run.
    delete sprite;
}

Vec2 RenderableEntity::GetPosition() const {
    return sprite->GetPosition();
}

void RenderableEntity::SetPosition(float x, float y) {
    sprite->SetPosition(x, y);
}

void RenderableEntity::SetPosition(const Vec2& p) {
    sprite->SetPosition(p);
}

Vec2 RenderableEntity::GetScale() const {
    return sprite->GetScale();
}

void RenderableEntity::SetScale(float x, float y) {
    sprite->SetScale(x, y);
}

void RenderableEntity::SetScale(const Vec2& s) {
    sprite->SetScale(s);
}

float RenderableEntity::GetRotation() const {
    return sprite->GetRotation();
}

void RenderableEntity::SetRotation(float radians) {
    sprite->SetRotation(radians);
}

Collider2D* RenderableEntity::GetCollider() const {
    return sprite->GetCollider();
}

bool RenderableEntity::Update(float dt, GameObject* parent, EntityList* /*list*/) {
    sprite->Update(dt, parent);
    // This base form always stays in the list; only an override that answers false makes the room
    // remove it.
    return true;
}

void RenderableEntity::Draw(int pass) {
    sprite->DrawPass(pass);
}

void SortEntityList(EntityList& list) {
    std::stable_sort(list.begin(), list.end(), [](const Entity* a, const Entity* b) {
        // Strict greater-than with a stable sort: members at y 5, 3 and 5 (A, B, C) come out as A,
        // C, B.
        return a->GetPosition().y > b->GetPosition().y;
    });
}

bool HasLivingEnemy(const EntityList& list) {
    // A corpse's health has been clamped to 0, so it never counts as living.
    return std::any_of(list.begin(), list.end(),
                       [](const Entity* e) { return e->kind == KindEnemy && e->health > 0.0f; });
}
