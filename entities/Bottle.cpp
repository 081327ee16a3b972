// Bottle -- the mana pickup.
#include "entities/Bottle.h"

#include "audio/Audio.h"
#include "core/Circle2D.h"
#include "core/Tween.h"
#include "entities/BottlePool.h"
#include "entities/Player.h"
#include "render/LightedAnimation2D.h"

#include <algorithm>

// Delegates so the pooled and preloaded paths share one setup.
Bottle::Bottle() : Bottle(LightedAnimation2D::FromAssets({"pickup_mana.png"}, kWidth, kHeight)) {}

Bottle::Bottle(LightedAnimation2D* body) : RenderableEntity(-1, KindPickup, body) {
    damageFactor = 0.0f; // a slash passes over a bottle
    pickupSound = Audio::GetSound("pickup.wav", false);
    // A small body to touch: the bottle is far smaller than a prop, so it is
    // taken where it stands rather than at a prop's feet.
    sprite->SetCollider(new Circle2D(0.5f));
    sprite->SetScale(displaySize);
}

Bottle::~Bottle() {
    StopTweens();
}

// The tweens hold pointers into this bottle, and the fade-in callback captures this; removing them
// keeps a pooled or deleted bottle from being written to.
void Bottle::StopTweens() {
    RemoveVec2Tweens(&displaySize.x);
    RemoveColorTweens(displayTint);
    RemoveFloatTweens(&displayTint[3]);
}

// Pooled bottles are reused, so every field is reset here. Old tweens are dropped first so a
// respawn mid-animation does not run two at once. The tint is copied at once, so the first frame
// is invisible.
void Bottle::Spawn(Vec2 position, int32_t room) {
    StopTweens();
    roomId = room;
    collectable = false;
    displaySize = {0.0f, 0.0f};
    std::fill(displayTint, displayTint + 3, 1.0f);
    displayTint[3] = 0.0f;
    SetPosition(position);
    SetScale(displaySize);
    std::copy(displayTint, displayTint + 4, sprite->tint);
    AddVec2Tween(&displaySize.x, kWidth, kHeight, EaseOvershoot, nullptr, kGrowSeconds);
    // Alpha reaches 1 after 0.3 s and only then sets collectable, so a bottle can be taken before
    // its 0.4 s growth ends.
    AddFloatTween(
        &displayTint[3], 1.0f, EaseSmooth, [this] { collectable = true; }, kFadeInSeconds);
}

void Bottle::Retire() {
    BottlePool::Give(this);
}

// Returning false drops the bottle from the list. Only the first colliding player takes it. Scale
// is synced only when it changed; the tint is copied every frame.
bool Bottle::Update(float dt, GameObject* parent, EntityList* list) {
    sprite->Update(dt, parent);
    if (collectable && list) {
        const Collider2D* mine = GetCollider();
        for (Entity* e : *list) {
            if (e->kind != KindPlayer || !mine)
                continue;
            const Collider2D* body = e->GetCollider();
            if (!body || !body->Collides(*mine))
                continue;
            // Safe only because the kind check above admits nothing but KindPlayer.
            auto* blade = static_cast<Player*>(e);
            blade->ChangeSpecial(kSpecialGain);
            pickupSound.Play();
            return false;
        }
    }
    if (sprite->GetScale() != displaySize)
        SetScale(displaySize);
    std::copy(displayTint, displayTint + 4, sprite->tint);
    return true;
}
