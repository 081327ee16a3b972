// BiohazardEnemy -- the gas trooper.
#include "entities/BiohazardEnemy.h"

#include "entities/Projectile.h"
#include "render/LightedAnimation2D.h"

namespace {
// Only hurt and dead move from the defaults: the throw strip takes index 5 in BodyFiles, so hurt
// is 6 and dead is 7.
EnemyPoses BiohazardPoses() {
    EnemyPoses poses;
    poses.hurt = 6;
    poses.dead = 7;
    return poses;
}
} // namespace

const std::vector<std::string>& BiohazardEnemy::BodyFiles() {
    static const std::vector<std::string> files = {
        "bioenemy_idle.png",    "bioenemy_run.png",       "bioenemy_shoot.png",
        "bioenemy_shootup.png", "bioenemy_shootdown.png", "bioenemy_throw.png",
        "bioenemy_hurt.png",    "bioenemy_dead.png",
    };
    return files;
}

BiohazardEnemy::BiohazardEnemy(int32_t room, const Vec2& position)
    : Soldier(room, LoadBody(BodyFiles()), BiohazardPoses()) {
    damageFactor = 0.7f;
    specialReward = 0.1f;
    SetPosition(position);
    SetBodyCollider(0.12f);
}

// throwTimer grows every frame, even during a throw; once it reaches 5 s the throw strip starts
// once, and normal fire is skipped while that strip is current.
void BiohazardEnemy::Attack(const Vec2& targetPosition, EntityList& list, float dt) {
    LightedAnimation2D* body = Body();
    if (body->animation != kThrowAnimation)
        AimAndFire(targetPosition, list, dt, fireInterval);
    throwTimer += dt;
    if (throwTimer < throwInterval)
        return;
    if (body->animation != kThrowAnimation)
        PlayOnce(kThrowAnimation, 0);
    // The grenade leaves only when the strip has stopped on frame 3; until then every call returns
    // here with aimLocked set.
    if (body->frame != kReleaseFrame || body->playing) {
        aimLocked = true; // the wind-up holds the decision
        return;
    }
    Shoot(targetPosition - GetPosition(), ProjectileGrenade, 0.0f, grenadeSpeed, grenadeDamage,
          list);
    throwTimer = 0.0f;
    fireTimer -= 1.0f;
    Loop(poses.idle);
    aimLocked = false;
}

// Called repeatedly while dead; nothing happens until the death strip ends, then the reward, the
// corpse grenade and EnemyDead follow.
void BiohazardEnemy::OnDeath(EntityList& list) {
    if (!DeathAnimationOver())
        return;
    PayReward();
    // A grenade that lands where it starts: the corpse's last gas.
    Shoot({0.0f, 0.0f}, ProjectileGrenade, 0.0f, corpseGrenadeSpeed, grenadeDamage, list);
    state = EnemyDead;
}
