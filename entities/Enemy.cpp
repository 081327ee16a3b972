// Enemy -- sensing, facing, firing cones, paths, the health bar, hits and
// the corpse.
#include "entities/Enemy.h"

#include "audio/Audio.h"
#include "core/Circle2D.h"
#include "core/Tween.h"
#include "entities/Captions.h"
#include "entities/HitFeel.h"
#include "entities/LevelServices.h"
#include "entities/Player.h"
#include "entities/Projectile.h"
#include "render/LightedAnimation2D.h"
#include "render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace {
// Converts the radians from atan2 into the degrees that the cone and aim angles use.
constexpr float kDegreesPerRadian = 57.2957795f;
constexpr RenderColor kBarRest{1.0f, 0.2f, 0.2f, 0.0f};  // transparent red
constexpr RenderColor kBarPulse{1.0f, 0.6f, 0.6f, 0.0f}; // never pulses
} // namespace

Enemy::Enemy(int32_t room, LightedAnimation2D* body, const EnemyPoses& strips)
    : RenderableEntity(room, KindEnemy, body), healthBar(kBarRest, kBarPulse), poses(strips) {
    fireSound = Audio::GetSound("pewlazer.wav", false);
    hitSound = Audio::GetSound("hit.wav", false);
    windUpSound = Audio::GetSound("windup.wav", false);
    // +96 on x means the body faces right, since the art faces right.
    sprite->SetScale(bodySize, bodySize);
}

Enemy::~Enemy() = default;

LightedAnimation2D* Enemy::LoadBody(const std::vector<std::string>& files) {
    return LightedAnimation2D::FromAssets(files, bodySize, bodySize);
}

void Enemy::SetBodyCollider(float baseRadius) {
    sprite->SetCollider(new Circle2D(baseRadius));
    // Moves the new collider to the sprite's current position, rotation and scale straight away,
    // so it matches the body before any frame runs.
    sprite->collider->UpdateTransform(sprite->position, sprite->rotation, sprite->scale);
}

LightedAnimation2D* Enemy::Body() const {
    // The sprite is the LightedAnimation2D handed to the constructor, so this downcast holds.
    return static_cast<LightedAnimation2D*>(sprite);
}

// ---------------------------------------------------------------------------
// The frame
// ---------------------------------------------------------------------------
bool Enemy::Update(float dt, GameObject* parent, EntityList* list) {
    // players stays null until EnterLevel, so the target is looked up again on each frame until a
    // level supplies one.
    if (target == nullptr && players)
        target = players->LevelPlayer();
    EntityList none;
    // With no list, an empty local list is used, so Attack and OnDeath still get somewhere to
    // append projectiles; whatever goes into it is lost when the frame ends.
    EntityList& members = list ? *list : none;
    if (!IsDead()) {
        const Vec2 at = GetPosition();
        healthBar.Follow(at, dt);
        // A hurt enemy does nothing until its current strip stops playing; then it idles and
        // Decide may run again.
        if (state == EnemyHurt) {
            if (!Body()->playing) {
                state = EnemyIdle;
                aimLocked = false;
            }
        } else if (target) {
            const Vec2 targetAt = target->GetPosition();
            // While a shot or its wind-up holds aimLocked, the state from the last decision
            // carries on unchanged.
            if (!aimLocked)
                Decide(targetAt - at, targetAt);
            if (state == EnemyChase)
                Chase(targetAt, dt);
            else if (state == EnemyAttack)
                Attack(targetAt, members, dt);
        }
    } else if (state != EnemyDead) {
        // The corpse lies on even coordinates.
        SetPosition(SnapToEven(GetPosition()));
        // Called on every frame until OnDeath sets EnemyDead; after that this branch is skipped
        // for good.
        OnDeath(members);
    }
    // The flash, the body and the bar keep updating for a corpse as well.
    UpdateFlash(dt);
    sprite->Update(dt, parent);
    healthBar.Update(dt, parent);
    if (glint) {
        if (parent)
            glint->FollowView(parent->GetPosition());
        glint->Update(dt);
    }
    return true;
}

// Example: flashLeft 0.05 and dt 0.1 leave -0.05, so the tint goes back to 1 on this frame, and
// later calls return early.
void Enemy::UpdateFlash(float dt) {
    if (flashLeft <= 0.0f)
        return;
    flashLeft -= dt;
    const float shade = flashLeft > 0.0f ? HitFlashBrightness() : 1.0f;
    sprite->tint[0] = sprite->tint[1] = sprite->tint[2] = shade;
}

bool Enemy::Senses(const Vec2& delta) const {
    // Example: delta (300, 200) gives 130000, which is below 140000, so the target is sensed if it
    // is in this room.
    return LengthSq(delta) < senseRangeSq && target && target->roomId == roomId;
}

void Enemy::FaceTarget(const Vec2& targetPosition) {
    // A target at exactly the same x counts as being on the left; the scale is only set when the
    // facing actually changes.
    const float sx = targetPosition.x <= GetPosition().x ? -bodySize : bodySize;
    if (sprite->scale.x != sx)
        SetScale(sx, bodySize);
}

// Example: delta (1, 1) gives 45 and delta (-1, 0) gives 180.
float Enemy::AngleOf(const Vec2& delta) {
    const Vec2 u = Normalized(delta);
    return std::atan2(u.y, u.x) * kDegreesPerRadian;
}

// With edges 15 and 70, angles in (15, 70] or [110, 165) aim up with height +8, and angles in
// (-165, -110] or [-70, -15) aim down with height -8. Anything else, including exactly 15, aims
// level.
Enemy::Aim Enemy::AimAt(float a) const {
    if ((a > raisedAimAngle && a <= firingConeEdge) ||
        (a >= 180.0f - firingConeEdge && a < 180.0f - raisedAimAngle))
        return {poses.shootUp, muzzleRise};
    if ((a > -180.0f + raisedAimAngle && a <= -180.0f + firingConeEdge) ||
        (a >= -firingConeEdge && a < -raisedAimAngle))
        return {poses.shootDown, -muzzleRise};
    return {poses.shoot, 0.0f};
}

Vec2 Enemy::Muzzle(float height) const {
    const Vec2 at = GetPosition();
    // The muzzle sits 10 units ahead on the side the scale faces.
    return {at.x + (sprite->scale.x >= 0.0f ? muzzleReach : -muzzleReach), at.y + height};
}

bool Enemy::ClearShot(const Vec2& targetPosition, float angle) const {
    if (floor == nullptr)
        return true; // no walls known
    // Casts the ray from the muzzle that AimAt would pick for this angle, so the up and down poses
    // test their own heights.
    return !floor->Raycast(roomId, Muzzle(AimAt(angle).height), targetPosition).hit;
}

void Enemy::Decide(const Vec2& delta, const Vec2& targetPosition) {
    if (!Senses(delta)) {
        state = EnemyIdle;
        return;
    }
    FaceTarget(targetPosition);
    const float a = AngleOf(delta);
    // Four cones either side of horizontal; steeply above or below, the
    // soldier walks to get a shot.
    const bool inCones = std::fabs(a) <= firingConeEdge || std::fabs(a) >= 180.0f - firingConeEdge;
    if (!inCones) {
        state = EnemyChase;
        return;
    }
    state = ClearShot(targetPosition, a) ? EnemyAttack : EnemyChase;
}

// ---------------------------------------------------------------------------
// Walking
// ---------------------------------------------------------------------------
bool Enemy::Chase(const Vec2& targetPosition, float dt) {
    if (floor == nullptr)
        return false;
    // Beside the target, on the side its scale points to if there is floor.
    const float w = target ? target->GetScale().x : 0.0f;
    Vec2 goal = targetPosition;
    if (floor->IsWalkable(roomId, {targetPosition.x + w, targetPosition.y}))
        goal.x = targetPosition.x + w / 2.0f;
    else if (floor->IsWalkable(roomId, {targetPosition.x - w, targetPosition.y}))
        goal.x = targetPosition.x - w / 2.0f;
    // The arrival result is ignored, so the run loop keeps showing even at the goal.
    FollowPath(goal, dt);
    Loop(poses.run);
    return true;
}

bool Enemy::FollowPath(const Vec2& goal, float dt) {
    return FollowRoomPath(*this, paths, path, requestedGoal, requested, goal, moveSpeed,
                          repathDistance, dt);
}

bool FollowRoomPath(Entity& mover, LevelPaths* paths, std::deque<Vec2>& path, Vec2& requestedGoal,
                    bool& requested, const Vec2& goal, float speed, float repathDistance,
                    float dt) {
    // Distances are compared squared, so 20 units becomes 400.
    const float repathSq = repathDistance * repathDistance;
    // A goal that stayed put needs no new search: the path is still good,
    // or already walked, or there was none to be had.
    const bool goalMoved = !requested || LengthSq(goal - requestedGoal) > repathSq;
    // A path whose last waypoint ends more than repathDistance from the goal is searched again,
    // even if the goal has not moved since the last request.
    const bool pathStale = !path.empty() && LengthSq(path.back() - goal) > repathSq;
    if (paths && (goalMoved || pathStale)) {
        paths->FindPath(mover.roomId, path, mover.GetCollider(), mover.GetPosition(), goal);
        requestedGoal = goal;
        requested = true;
    }
    if (path.empty())
        return true;
    const Vec2 at = mover.GetPosition();
    const Vec2 next = path.front();
    const Vec2 d = next - at;
    const float step = speed * dt;
    const float length = Length(d);
    // If the next waypoint lies within this frame's step, the mover snaps to it and drops it; the
    // unused part of the step is not carried on. Example: speed 50 and dt 0.1 give 5 units, so a
    // waypoint 3 away is reached, and one 10 away is approached by 5.
    if (length <= step) {
        mover.SetPosition(next);
        path.pop_front();
    } else {
        // Here length exceeds step, which is at least 0, so the division is by a positive length.
        mover.SetPosition(at + d * (step / length));
    }
    return path.empty();
}

// ---------------------------------------------------------------------------
// Fighting
// ---------------------------------------------------------------------------
void Enemy::Shoot(const Vec2& direction, int32_t projectileKind, const float& muzzleHeight,
                  const float& speed, const float& damage, EntityList& list) {
    Projectile::Launch(list, roomId, Muzzle(muzzleHeight), direction, projectileKind, speed,
                       damage);
    // Only bullets and grenades get a caption; other projectile kinds go uncaptioned.
    if (projectileKind == ProjectileBullet)
        CaptionSound("Gunshot", GetPosition(), target);
    else if (projectileKind == ProjectileGrenade)
        CaptionSound("Grenade thrown", GetPosition(), target);
}

void Enemy::AimAndFire(const Vec2& targetPosition, EntityList& list, float dt, float interval) {
    const Aim aim = AimAt(AngleOf(targetPosition - GetPosition()));
    const Vec2 line = targetPosition - Muzzle(aim.height);
    LightedAnimation2D* body = Body();
    if (!attackDisabled) {
        fireTimer += dt;
        // Every shot is announced for the whole wind-up, however the timer
        // got here (a hit or a long frame).
        if (!windingUp && fireTimer >= interval - windUpSeconds) {
            fireTimer = std::max(0.0f, interval - windUpSeconds);
            StartWindUp(aim.height);
        }
        if (fireTimer >= interval) {
            Shoot(line, ProjectileBullet, aim.height, bulletSpeed, bulletDamage, list);
            fireSound.Play();
            // Locks the decision so the enemy keeps aiming here while the recoil frames play.
            aimLocked = true;
            windingUp = false;
            fireTimer = 0.0f;
            // The recoil: the pose plays on from its second frame.
            body->frame = 1;
            body->time = 0.0f;
            body->playing = true;
            body->playOnce = true;
        }
    }
    // Hold the aim pose (a still picture) once the recoil is over.
    if (body->animation == poses.idle || body->animation == poses.run || !body->playing) {
        body->SetAnimation(aim.pose);
        body->playing = false;
        aimLocked = false;
    }
    // The wind-up holds the aim: no turning away until the shot is gone.
    if (windingUp)
        aimLocked = true;
}

void Enemy::StartWindUp(float muzzleHeight) {
    windingUp = true;
    windUpSound.Play();
    // The glint is made once and then moved to the current muzzle before each wind-up.
    if (!glint)
        glint = std::make_unique<ParticleSystem>("glint", false, Vec2{0.0f, 0.0f});
    glint->PlaceAt(Muzzle(muzzleHeight));
    glint->Start();
}

void Enemy::RestIdle() {
    // Runs only in EnemyIdle, so a target that returns faces a full interval before the first
    // shot.
    if (state != EnemyIdle)
        return;
    Loop(poses.idle);
    fireTimer = 0.0f;
    windingUp = false;
}

// ---------------------------------------------------------------------------
// Hits, death and the bar
// ---------------------------------------------------------------------------
void Enemy::ChangeHealth(const float& delta, Entity* /*source*/) {
    if (IsDead())
        return; // the corpse has had its death
    // Only negative deltas count as hits; positive deltas change health without sound, hurt state
    // or flash.
    if (delta < 0.0f) {
        hitSound.Play();
        state = EnemyHurt;
        // A hit breaks the wind-up; the next shot is announced afresh.
        windingUp = false;
        flashLeft = kHitFlashSeconds;
        sprite->tint[0] = sprite->tint[1] = sprite->tint[2] = HitFlashBrightness();
    }
    // Example: damageFactor 1, health 0.1 and delta -0.2 give -0.1, which the clamp raises to 0.
    health = std::clamp(health + damageFactor * delta, 0.0f, 1.0f);
    healthBar.ShowHit(health);
}

// On a killing blow the state is EnemyHurt too, so the hurt strip starts first and ShowDeath then
// replaces it with the death strip.
void Enemy::ShowHit() {
    if (state == EnemyHurt)
        PlayOnce(poses.hurt, 0);
    if (IsDead())
        ShowDeath();
}

void Enemy::ShowDeath() {
    PlayOnce(poses.dead, 0);
    // The collider is switched off, not removed, so the corpse stays in the room without
    // colliding.
    if (Collider2D* c = GetCollider())
        c->enabled = false;
    aimLocked = false;
}

bool Enemy::DeathAnimationOver() const {
    const LightedAnimation2D* body = Body();
    return body->animation == poses.dead && !body->playing;
}

void Enemy::OnDeath(EntityList& /*list*/) {
    // Waits while the death strip is still playing; once it stops, the reward is paid a single
    // time, because EnemyDead ends these calls.
    if (!DeathAnimationOver())
        return;
    PayReward();
    state = EnemyDead;
}

void Enemy::PayReward() {
    if (target && specialReward > 0.0f)
        target->ChangeSpecial(specialReward);
}

// The single LevelServices object serves as floor, paths and player source.
void Enemy::EnterLevel(LevelServices* level) {
    floor = level;
    paths = level;
    players = level;
}

void Enemy::OnRoomExit() {
    healthBar.Hide(FloatingBar::leaveSeconds);
}

void Enemy::DrawOverlay() {
    // The glint shines in the dark: drawn unlit.
    if (glint)
        glint->Draw();
    healthBar.DrawIfShown();
}

// ---------------------------------------------------------------------------
// The body
// ---------------------------------------------------------------------------
void Enemy::PlayOnce(uint32_t animation, uint32_t fromFrame) {
    Body()->PlayOnce(animation, fromFrame);
}

void Enemy::Loop(uint32_t animation) {
    Body()->Loop(animation);
}

// A corpse returns here before ShowHit, so a hit cannot restart its death strip.
void Soldier::ChangeHealth(const float& delta, Entity* source) {
    if (IsDead())
        return;
    Enemy::ChangeHealth(delta, source);
    ShowHit();
}

bool Soldier::Update(float dt, GameObject* parent, EntityList* list) {
    Enemy::Update(dt, parent, list);
    // Runs after the base frame, so a soldier who turned idle this frame shows the idle loop and
    // restarts his shot timer at once.
    RestIdle();
    return true;
}
