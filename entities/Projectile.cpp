// Projectile -- bullets, gas grenades and the clouds they leave.
#include "entities/Projectile.h"

#include "audio/Audio.h"
#include "core/Circle2D.h"
#include "core/Session.h"
#include "entities/LevelServices.h"
#include "entities/Player.h"
#include "entities/ProjectilePool.h"
#include "render/LightedAnimation2D.h"
#include "render/Marks.h"
#include "render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace {
// FaceDirection keeps the sprite's rotation within a quarter turn of horizontal and mirrors the
// art for anything beyond it.
constexpr float kHalfTurn = 3.14159265f;
constexpr float kQuarterTurn = kHalfTurn / 2.0f;
// A turned-back bullet strays by up to this much on each axis before its
// direction is normalised again.
constexpr float kJitterLow = -0.25f;
constexpr float kJitterSpan = 0.5f;
} // namespace

// Built once on the first call; every LoadParts after that reads the same list.
const std::vector<std::string>& Projectile::BodyFiles() {
    static const std::vector<std::string> files = {
        "enemy_projectile.png",
        "enemy_projectile_destroy.png",
        "bioenemy_nade.png",
    };
    return files;
}

// Each call builds a fresh body and three particle systems. The constructor then keeps the
// particle systems and deletes them in its destructor.
Projectile::Parts Projectile::LoadParts() {
    Parts parts;
    parts.body = LightedAnimation2D::FromAssets(BodyFiles(), bodySize, bodySize);
    parts.gasParticles = new ParticleSystem("gas", false, {0.0f, 0.0f});
    parts.sparkParticles = new ParticleSystem("spark", false, {0.0f, 0.0f});
    parts.trailParticles = new ParticleSystem("trail", false, {0.0f, 0.0f});
    return parts;
}

// Each default-built projectile loads its own copy of the parts.
Projectile::Projectile() : Projectile(LoadParts()) {}

Projectile::Projectile(const Parts& parts)
    : RenderableEntity(-1, KindProjectile, parts.body), gasParticles(parts.gasParticles),
      sparkParticles(parts.sparkParticles), trailParticles(parts.trailParticles) {
    damageFactor = 1000.0f; // any hit at all brings health to 0
    burstSound = Audio::GetSound("bio_grenade.wav", false);
    batSound = Audio::GetSound("deflect.wav", false);
    // The radius is in the sprite's scale units. FitCollider moves and scales it with the sprite.
    sprite->SetCollider(new Circle2D(0.04f));
    // Reset leaves a new projectile parked, hidden, inert and with its collider off. This is the
    // same state a pooled one is put back into.
    Reset();
}

// Only the particle systems are deleted here. The body was handed to RenderableEntity.
Projectile::~Projectile() {
    delete gasParticles;
    delete sparkParticles;
    delete trailParticles;
}

// The particle systems a projectile carries, those it has.
std::vector<ParticleSystem*> Projectile::Particles() const {
    // Null systems are skipped, so callers can loop without checks. The order is always gas,
    // spark, trail.
    std::vector<ParticleSystem*> systems;
    for (ParticleSystem* p : {gasParticles, sparkParticles, trailParticles}) {
        if (p)
            systems.push_back(p);
    }
    return systems;
}

// All projectile randomness comes from the session's own projectile stream.
RandomSource& Projectile::Random() {
    return Session::Get().chance.Stream(ChanceStream::Projectiles);
}

LightedAnimation2D* Projectile::Body() const {
    return static_cast<LightedAnimation2D*>(sprite);
}

// ---------------------------------------------------------------------------
// Launching
// ---------------------------------------------------------------------------
Projectile* Projectile::Launch(EntityList& list, int32_t room, Vec2 from, Vec2 flight, int32_t kind,
                               float unitsPerSecond, float healthDelta) {
    // The order matters. Position and collider come first. FaceDirection sets the sign of scale.x,
    // and BuildArc (inside SetUp) reads that sign to pick the side the arc bulges to. aimPoint is
    // from + flight, so flight's length is the grenade's throw: from (0,0) with flight (100,0), it
    // lands at (100,0) and the sprite is not mirrored.
    Projectile* p = ProjectilePool::Acquire();
    p->roomId = room;
    p->SetPosition(from);
    p->FitCollider();
    p->direction = Normalized(flight);
    p->speed = unitsPerSecond;
    p->aimPoint = from + flight;
    p->FaceDirection(flight);
    p->damage = healthDelta;
    p->SetUp(kind);
    list.push_back(p);
    return p;
}

// Alpha 0 hides the body. The particle systems are emptied and switched off, but left emitting so
// their next Start emits at once.
void Projectile::Reset() {
    exploding = false;
    health = 1.0f;
    projectileKind = ProjectileInert;
    aimPoint = {0.0f, 0.0f};
    direction = {0.0f, 0.0f};
    waypoints.clear();
    speed = 0.0f;
    flightTime = 0.0f;
    cloudTimer = 0.0f;
    tickTimer = 0.0f;
    struck = false;
    damage = defaultDamage;
    behaviour = nullptr;
    LightedAnimation2D* body = Body();
    body->tint[0] = body->tint[1] = body->tint[2] = 1.0f;
    body->tint[3] = 0.0f;
    SetScale(bodySize, bodySize);
    SetPosition(parkedAt, parkedAt);
    SetRotation(0.0f);
    if (Collider2D* c = GetCollider())
        c->enabled = false;
    body->frame = 0;
    body->time = 0.0f;
    body->playing = false;
    for (ParticleSystem* p : Particles()) {
        p->Clear();
        p->active = false;
        p->emitting = true;
    }
}

// A bullet only raises alpha when it is hidden, so a tint alpha already set is kept. The grenade
// animation is held on frame 0 (not playing) until landing. Any other kind gets no behaviour;
// Update then always returns true, so it never leaves the list by itself.
void Projectile::SetUp(int32_t kind) {
    projectileKind = kind;
    LightedAnimation2D* body = Body();
    switch (kind) {
    case ProjectileBullet:
        if (body->tint[3] <= 0.0f)
            body->tint[3] = 1.0f;
        GetCollider()->enabled = true;
        body->SetAnimation(kFlightAnimation);
        body->frame = 0;
        body->time = 0.0f;
        body->playing = true;
        body->playOnce = false;
        behaviour = &Projectile::BulletFlight;
        break;
    case ProjectileGrenade:
        BuildArc();
        body->tint[3] = 1.0f;
        GetCollider()->enabled = true;
        body->SetAnimation(kGrenadeAnimation);
        body->frame = 0;
        body->time = 0.0f;
        body->playing = false;
        behaviour = &Projectile::GrenadeFlight;
        break;
    default:
        behaviour = nullptr;
        break;
    }
}

// Example: flight (-1,1) gives atan2 = 3π/4, which is more than a quarter turn. So the art is
// mirrored and rotated by 3π/4 − π = −π/4. An angle of exactly ±π/2 is not mirrored.
void Projectile::FaceDirection(Vec2 flight) {
    float a = std::atan2(flight.y, flight.x);
    float sx = bodySize;
    if (a > kQuarterTurn) {
        sx = -bodySize;
        a -= kHalfTurn;
    } else if (a < -kQuarterTurn) {
        sx = -bodySize;
        a += kHalfTurn;
    }
    SetScale(sx, bodySize);
    SetRotation(a);
}

// A quadratic curve from here to the landing point, bulging a quarter turn
// upwards of the thrower's facing; the point nearest the start is last, so
// it is consumed first.
void Projectile::BuildArc() {
    // The control point c is s plus half of d and half of p, where p is d turned a quarter turn.
    // Example: s=(0,0), e=(100,0) and scale.x positive give p=(0,100) and c=(50,50). The curve's
    // midpoint (t=0.5) is then (50,25). The start itself (t=0) is never a waypoint; t=1, the
    // landing point, is pushed first.
    const Vec2 s = GetPosition();
    const Vec2 e = aimPoint;
    const Vec2 d = e - s;
    const Vec2 p = sprite->scale.x >= 0.0f ? Vec2{-d.y, d.x} : Vec2{d.y, -d.x};
    const Vec2 c = s + (d + p) * 0.5f;
    waypoints.clear();
    for (int i = arcPoints; i >= 1; --i) {
        const float t = static_cast<float>(i) / static_cast<float>(arcPoints);
        const float u = 1.0f - t;
        waypoints.push_back(s * (u * u) + c * (2.0f * t * u) + e * (t * t));
    }
}

// ---------------------------------------------------------------------------
// The frame
// ---------------------------------------------------------------------------
bool Projectile::Update(float dt, GameObject* parent, EntityList* list) {
    // The behaviour runs before the sprite's own update, so a newly started animation advances in
    // the same frame. view is kept so the landing mark can be drawn in view space.
    bool keep = true;
    if (behaviour)
        keep = (this->*behaviour)(dt, list);
    sprite->Update(dt, parent);
    if (parent)
        view = parent->GetPosition();
    if (trailParticles && trailParticles->active) {
        // The trail only emits while a batted-back bullet is still flying.
        trailParticles->emitting = struck && !exploding;
        trailParticles->PlaceAt(GetPosition());
    }
    for (ParticleSystem* p : Particles()) {
        if (parent)
            p->FollowView(parent->GetPosition());
        p->Update(dt);
    }
    return keep;
}

void Projectile::Draw(int pass) {
    Body()->DrawPass(pass);
    // Gas is drawn lit, with the body, in pass 0; sparks and the trail go in the overlay.
    if (pass == 0 && gasParticles)
        gasParticles->Draw();
}

void Projectile::DrawOverlay() {
    // Sparks and the trail of a bullet batted back shine in the dark.
    for (ParticleSystem* p : {sparkParticles, trailParticles}) {
        if (p)
            p->Draw();
    }
    DrawLandingMark();
}

void Projectile::DrawLandingMark() const {
    // A dashed ring as wide as the gas will spread, pulsing, firmer as the
    // grenade comes down: there is time to step out of it.
    if (projectileKind != ProjectileGrenade || exploding || behaviour != &Projectile::GrenadeFlight)
        return;
    constexpr int kDashes = 12;
    constexpr float kTurn = 6.2831853f;
    const float reach = std::sqrt(cloudReachSq);
    // nearing goes from 0 with all waypoints left towards 1 as they are used up. alpha tops out at
    // exactly 0.35+0.45+0.2 = 1. The pulse runs at 14 rad/s, about 2.2 beats a second.
    const float nearing =
        1.0f - static_cast<float>(waypoints.size()) / static_cast<float>(arcPoints);
    const float pulse = 0.5f + 0.5f * std::sin(flightTime * 14.0f);
    const float alpha = 0.35f + 0.45f * nearing + 0.2f * pulse;
    const MarkColour colour{0.6f, 1.0f, 0.35f, std::min(alpha, 1.0f)};
    const Vec2 centre = aimPoint - view;
    Marks marks;
    const float spin = flightTime * 0.8f;
    // Each of the 12 dashes fills 0.6 of its twelfth of the ring, 3 units thick, and the whole
    // ring turns 0.8 rad per second.
    for (int k = 0; k < kDashes; ++k) {
        const float from = spin + kTurn * static_cast<float>(k) / kDashes;
        marks.Band(centre, reach - 1.5f, reach + 1.5f, from, from + 0.6f * kTurn / kDashes, 3,
                   colour, colour);
    }
    marks.Square(centre, 2.0f, colour);
    marks.Draw(false);
}

void Projectile::FitCollider() {
    // Called after every bullet move so the collision test below uses the new place.
    if (Collider2D* c = GetCollider())
        c->UpdateTransform(sprite->position, sprite->rotation, sprite->scale);
}

void Projectile::PlayOnce(uint32_t animation, uint32_t fromFrame) {
    Body()->PlayOnce(animation, fromFrame);
}

void Projectile::AnnounceBatBack() {
    // It flies back in the colour of Blade's energy, with a ring and sparks.
    LightedAnimation2D* body = Body();
    // Only the colour changes; alpha stays as it was.
    body->tint[0] = battedTint[0];
    body->tint[1] = battedTint[1];
    body->tint[2] = battedTint[2];
    batSound.Play();
    if (sparkParticles) {
        sparkParticles->PlaceAt(GetPosition());
        sparkParticles->Start();
    }
    if (trailParticles) {
        trailParticles->PlaceAt(GetPosition());
        trailParticles->Start();
    }
}

void Projectile::Retire() {
    // Level links are dropped first, so a pooled projectile keeps no pointers into a level that
    // may end.
    EnterLevel(nullptr);
    ProjectilePool::Release(this);
}

void Projectile::EnterLevel(LevelServices* level) {
    // One LevelServices answers both for walls and for finding Blade; null clears both.
    floor = level;
    players = level;
}

// ---------------------------------------------------------------------------
// Behaviours
// ---------------------------------------------------------------------------
bool Projectile::BulletFlight(const float& dt, EntityList* list) {
    if (!exploding) {
        // Any hit kills it (see damageFactor), so a strike shows up here as death. Example:
        // direction (1,0) with jitter (0.1,−0.2) becomes (1.1,−0.2), normalised (0.984,−0.179),
        // then reversed to (−0.984,0.179).
        if (IsDead()) {
            // Batted back by a strike: it returns roughly the way it came.
            // It now counts as deflected, so the same swing cannot bat it
            // a second time back at Blade.
            const float r1 = Random().Unit(kJitterLow, kJitterSpan);
            const float r2 = Random().Unit(kJitterLow, kJitterSpan);
            direction = -Normalized(direction + Vec2{r1, r2});
            health = 1.0f;
            struck = true;
            FaceDirection(direction);
            AnnounceBatBack();
        }
        SetPosition(GetPosition() + direction * (speed * dt));
        FitCollider();
        // Leaving walkable floor counts as hitting a wall, and it bursts there.
        if (floor && !floor->IsWalkable(roomId, GetPosition())) {
            exploding = true;
        } else if (list) {
            const Collider2D* own = GetCollider();
            // By index: a struck prop may append its drop to the list.
            for (size_t i = 0; i < list->size(); ++i) {
                Entity* e = (*list)[i];
                const Collider2D* c = e->GetCollider();
                if (c == nullptr || e->kind == KindProjectile || e->kind == KindPickup)
                    continue;
                if (e->kind == KindEnemy && !struck)
                    continue; // its own side, until it has been batted back
                if (!own->Collides(*c))
                    continue;
                if (e->kind == KindEnemy)
                    damage *= 2.0f;
                e->ChangeHealth(damage, this);
                exploding = true;
                break;
            }
        }
    }
    // On the frame it starts exploding, the burst starts too. The projectile leaves the list only
    // once that one-shot animation stops.
    if (exploding) {
        const LightedAnimation2D* body = Body();
        if (body->animation != kBurstAnimation)
            PlayOnce(kBurstAnimation, 0);
        else if (!body->playing)
            return false; // done: the list gives it back
    }
    return true;
}

bool Projectile::GrenadeFlight(const float& dt, EntityList* /*list*/) {
    if (!exploding) {
        flightTime += dt;
        // It spins the other way when the art is mirrored, so it always turns forwards.
        SetRotation(GetRotation() + grenadeSpin * dt * (sprite->scale.x >= 0.0f ? -1.0f : 1.0f));
        if (!waypoints.empty()) {
            const Vec2 next = waypoints.back();
            const Vec2 at = GetPosition();
            const Vec2 d = next - at;
            const float step = speed * dt;
            const float length = Length(d);
            // It moves at most speed·dt towards the nearest waypoint. Example: a step of 10 with
            // the waypoint 6 away snaps onto it, and the waypoint is popped.
            const Vec2 to = length <= step ? next : at + d * (step / length);
            SetPosition(to);
            if (NearlyEqual(to.x, next.x) && NearlyEqual(to.y, next.y))
                waypoints.pop_back();
        }
        if (waypoints.empty()) {
            exploding = true;
            burstSound.Play();
        }
        return true;
    }
    LightedAnimation2D* body = Body();
    if (body->playing)
        return true;
    // Frame 0 still playing means it has only just landed. A stop on the burst frame means the
    // canister's burst is over.
    if (body->frame == 0) {
        SetRotation(0.0f);
        PlayOnce(kGrenadeAnimation, 1); // the burst
    } else if (body->frame == kGrenadeBurstFrame) {
        // The canister is gone; the gas stays.
        cloudTimer = cloudSeconds;
        tickTimer = tickSeconds;
        body->tint[3] = 0.0f;
        if (gasParticles) {
            gasParticles->PlaceAt(GetPosition());
            gasParticles->Start();
        }
        behaviour = &Projectile::GasCloud;
        // In GasCloud, exploding means the cloud is fading, so it starts out false again.
        exploding = false;
    }
    return true;
}

bool Projectile::GasCloud(const float& dt, EntityList* /*list*/) {
    if (!exploding) {
        cloudTimer -= dt;
        // Once time runs out the gas stops emitting. The cloud then stays in the list until its
        // last particle is gone, or leaves at once if it has no gas particles.
        if (cloudTimer <= 0.0f) {
            exploding = true;
            if (gasParticles)
                gasParticles->emitting = false;
        }
        if (players == nullptr)
            return false; // done: the list gives it back
        // Only Blade breathes the gas, and only in the cloud's own room.
        Player* blade = players->LevelPlayer();
        const bool inReach = blade && blade->roomId == roomId &&
                             LengthSq(blade->GetPosition() - GetPosition()) <= cloudReachSq;
        if (inReach)
            blade->poison = std::min(1.0f, blade->poison + poisonRate * dt);
        tickTimer -= dt;
        if (tickTimer <= 0.0f) {
            if (inReach)
                blade->ChangeHealth(damage, this);
            tickTimer = tickSeconds;
        }
    }
    if (exploding && (gasParticles == nullptr || gasParticles->particles.empty()))
        return false; // done: the list gives it back
    return true;
}
