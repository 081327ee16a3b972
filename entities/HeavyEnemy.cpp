// HeavyEnemy -- the cleaver-armed heavy.
#include "entities/HeavyEnemy.h"

#include "audio/Audio.h"
#include "core/Collider2D.h"
#include "entities/LevelServices.h"
#include "entities/Player.h"
#include "entities/Projectile.h"
#include "render/LightedAnimation2D.h"

#include <cmath>

namespace {
// These are indices into BodyFiles: the hurt strip is entry 5 and the dead strip entry 7. The
// other poses keep EnemyPoses' defaults.
EnemyPoses HeavyPoses() {
    EnemyPoses poses;
    poses.hurt = 5;
    poses.dead = 7;
    return poses;
}
constexpr uint32_t kBraceFrame = 2; // of the hurt strip: crouched behind the plates
} // namespace

const std::vector<std::string>& HeavyEnemy::BodyFiles() {
    // The list is built once on first call and the reference stays valid. Its order fixes the
    // strip numbers used by poses and kSlashAnimation (6).
    static const std::vector<std::string> files = {
        "heavyenemy_idle.png",    "heavyenemy_run.png",       "heavyenemy_shoot.png",
        "heavyenemy_shootup.png", "heavyenemy_shootdown.png", "heavyenemy_hurt.png",
        "heavyenemy_slash.png",   "heavyenemy_dead.png",
    };
    return files;
}

HeavyEnemy::HeavyEnemy(int32_t room, const Vec2& position)
    : Enemy(room, LoadBody(BodyFiles()), HeavyPoses()) {
    moveSpeed = 30.0f;
    // Every hit is quartered: a delta of -0.4 costs the heavy only 0.1 health.
    damageFactor = 0.25f;
    specialReward = 0.15f;
    slashSound = Audio::GetSound("enemy_heavy_slash.wav", false);
    SetPosition(position);
    SetBodyCollider(0.11f);
}

bool HeavyEnemy::Update(float dt, GameObject* parent, EntityList* list) {
    Enemy::Update(dt, parent, list);
    // The timers freeze once the heavy is dead.
    if (!IsDead()) {
        fireTimer += dt;
        slashTimer += dt;
    }
    if (state == EnemyIdle)
        Loop(poses.idle);
    return true;
}

void HeavyEnemy::Decide(const Vec2& delta, const Vec2& targetPosition) {
    if (!Senses(delta)) {
        state = EnemyIdle;
        return;
    }
    FaceTarget(targetPosition);
    const float a = std::fabs(AngleOf(delta));
    // Here a is the absolute angle in degrees. The cones are within 75 degrees of horizontal on
    // either side, so a target straight above (90) is outside them and the heavy chases instead.
    const bool inCones = a <= coneEdge || a >= 180.0f - coneEdge;
    state = inCones && (LengthSq(delta) <= meleeRangeSq || fireTimer >= shotDelay) ? EnemyAttack
                                                                                   : EnemyChase;
}

void HeavyEnemy::StandDown() {
    state = EnemyIdle;
    Loop(poses.idle);
    aimLocked = false;
}

void HeavyEnemy::Attack(const Vec2& targetPosition, EntityList& list, float /*dt*/) {
    LightedAnimation2D* body = Body();
    const Vec2 delta = targetPosition - GetPosition();
    // In reach it slashes if 1.5 s have passed. Otherwise it rests, unless a strip past hurt (the
    // slash or the dead one) is still playing.
    if (LengthSq(delta) <= meleeRangeSq) {
        if (slashTimer >= slashInterval) {
            slashSound.Play();
            PlayOnce(kSlashAnimation, 0);
            slashTimer = 0.0f;
            if (target)
                target->ChangeHealth(slashDamage, nullptr);
            aimLocked = true;
        } else if (!(body->animation > poses.hurt && body->playing)) {
            StandDown();
        }
        return;
    }
    if (fireTimer < shotDelay) {
        // A slash or shot that has played out: back to rest. The aim lock
        // goes too, or the heavy would wait for a decision forever.
        const bool aiming = body->animation >= poses.shoot && body->animation <= poses.shootDown;
        // The fire timer restarts only when the pose has played out, so the 8 s count from the end
        // of the pose.
        if ((aiming || body->animation == kSlashAnimation) && !body->playing) {
            state = EnemyIdle;
            fireTimer = 0.0f;
            aimLocked = false;
        }
        return;
    }
    if (floor == nullptr)
        return;
    const float a = AngleOf(delta);
    if (ClearShot(targetPosition, a)) {
        const Aim aim = AimAt(a);
        PlayOnce(aim.pose, 1);
        Shoot(targetPosition - Muzzle(aim.height), ProjectileBullet, aim.height, bulletSpeed,
              bulletDamage, list);
        fireSound.Play();
        aimLocked = true;
        fireTimer = 0.0f;
    } else {
        state = EnemyChase;
        // Setting the fire timer to 2 means the next try at a shot comes 6 s later (8 - 2), not 8
        // s.
        fireTimer = blockedShotTimer;
        aimLocked = false;
    }
}

bool HeavyEnemy::Chase(const Vec2& targetPosition, float dt) {
    if (floor == nullptr) {
        Loop(poses.idle);
        return false;
    }
    const Vec2 at = GetPosition();
    const float w = target ? std::fabs(target->GetScale().x) : 0.0f;
    const float h = std::fabs(GetScale().y) / 2.0f;
    const Flank flank = FlankOf(*floor, roomId, at, targetPosition, w);
    // These check for floor half the heavy's own height above and below the target.
    const bool verticalOpen = floor->IsWalkable(roomId, targetPosition + Vec2{0.0f, h}) &&
                              floor->IsWalkable(roomId, targetPosition - Vec2{0.0f, h});
    // The heavy braces only when the target has no vertical room, at most one side open, and is
    // within reach.
    if (!verticalOpen && !(flank.rightOpen && flank.leftOpen) &&
        LengthSq(targetPosition - at) <= meleeRangeSq) {
        Brace();
        return true;
    }
    FollowPath(targetPosition + Vec2{flank.offset, 0.0f}, dt);
    Loop(poses.run);
    return true;
}

HeavyEnemy::Flank HeavyEnemy::FlankOf(const LevelFloor& floor, int32_t room, const Vec2& from,
                                      const Vec2& targetPosition, float targetWidth) {
    const float w = targetWidth;
    const Vec2 right = targetPosition + Vec2{w / 2.0f, 0.0f};
    const Vec2 left = targetPosition - Vec2{w / 2.0f, 0.0f};
    Flank flank;
    flank.rightOpen = floor.IsWalkable(room, right);
    flank.leftOpen = floor.IsWalkable(room, left);
    if (flank.rightOpen && flank.leftOpen)
        flank.offset = LengthSq(right - from) <= LengthSq(left - from) ? w / 4.0f : -w / 4.0f;
    else if (flank.rightOpen)
        flank.offset = w / 4.0f;
    else if (flank.leftOpen)
        flank.offset = -w / 4.0f;
    return flank;
}

void HeavyEnemy::Brace() {
    LightedAnimation2D* body = Body();
    body->SetAnimation(poses.hurt);
    // The brace holds still on the crouched picture instead of playing the flinch.
    body->frame = kBraceFrame;
    body->playing = false;
}

void HeavyEnemy::ChangeHealth(const float& delta, Entity* source) {
    // A dead heavy ignores further hits, so ShowDeath runs only on the hit that kills it.
    if (IsDead())
        return;
    Enemy::ChangeHealth(delta, source);
    if (aimLocked && Body()->animation == kSlashAnimation) {
        state = EnemyAttack; // the cleaver comes down all the same
        // Lowering the timer by 0.2 means the next slash waits 1.7 s after the last one.
        slashTimer -= hitSlashDelay;
    } else if (state == EnemyHurt) {
        PlayOnce(poses.hurt, 0);
        slashTimer -= hitSlashDelay;
    }
    if (IsDead())
        ShowDeath();
}
