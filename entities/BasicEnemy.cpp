// BasicEnemy -- the rifle soldier.
#include "entities/BasicEnemy.h"

// Built once on first call and shared by every BasicEnemy; the strip order must match the default
// EnemyPoses{} the constructor passes.
const std::vector<std::string>& BasicEnemy::BodyFiles() {
    static const std::vector<std::string> files = {
        "enemy_idle.png",      "enemy_run.png",  "enemy_shoot.png", "enemy_shootup.png",
        "enemy_shootdown.png", "enemy_hurt.png", "enemy_dead.png",
    };
    return files;
}

BasicEnemy::BasicEnemy(int32_t room, const Vec2& position, bool disabled)
    : Soldier(room, LoadBody(BodyFiles()), EnemyPoses{}) {
    attackDisabled = disabled;
    SetPosition(position);
    SetBodyCollider(0.12f);
}

// Aiming, timing and firing all live in the shared AimAndFire; this class supplies only its 2 s
// interval.
void BasicEnemy::Attack(const Vec2& targetPosition, EntityList& list, float dt) {
    AimAndFire(targetPosition, list, dt, fireInterval);
}
