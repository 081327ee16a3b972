// HitFeel -- the weight of each kind of blow.
#include "entities/HitFeel.h"

#include "core/Assists.h"
#include "core/Session.h"
#include "entities/LevelServices.h"

BlowFeel FeelOf(Blow blow) {
    switch (blow) {
    case Blow::LightHit:
        return {0.03f, 0.0f};
    case Blow::HeavyHit:
        return {0.06f, 0.25f};
    case Blow::Kill:
        return {0.09f, 0.3f};
    case Blow::DashHit:
        return {0.05f, 0.2f};
    case Blow::BatBack:
        return {0.07f, 0.15f};
    case Blow::BladeHurt:
        return {0.0f, 0.4f};
    case Blow::Explosion:
        return {0.0f, 0.45f};
    }
    // This is reached only by a value outside the listed enumerators; it gives no hold and no
    // shake.
    return {0.0f, 0.0f};
}

float RumbleOf(Blow blow) {
    switch (blow) {
    case Blow::BladeHurt:
    case Blow::Explosion:
        return 1.0f;
    case Blow::HeavyHit:
    case Blow::Kill:
        return 0.6f;
    default:
        return 0.0f; // light blows are felt on the screen only
    }
}

void FeelBlow(LevelHud* hud, int32_t roomId, Blow blow) {
    const BlowFeel feel = FeelOf(blow);
    Session& runtime = Session::Get();
    // The pad strength is scaled by the player's rumble setting; light blows get 0 whatever the
    // setting.
    runtime.gamePad.Rumble(RumbleOf(blow) * RumbleAmount(runtime.rumble));
    if (feel.hold > 0.0f)
        Session::Get().clock.HitStop(feel.hold);
    // Without a HUD there is no shake, but the hold and rumble still apply.
    if (feel.trauma > 0.0f && hud)
        hud->ShakeView(roomId, feel.trauma);
}

float HitFlashBrightness() {
    const float share = FlashShare(CurrentChoices().comfort);
    // This blends from 1 (no brightening) to 6: a share of 0.5 gives 1 + 5 × 0.5 = 3.5.
    return 1.0f + (kHitFlashBrightness - 1.0f) * share;
}
