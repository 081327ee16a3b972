// HitFeel -- how a landed blow feels, in one place: how long the game holds
// still, how hard the screen shakes, how long the struck body flashes.
//
// The hold is in real seconds (the game's clock holds still for it); shake
// is trauma added to the room's camera (0..1, its square sets the offset).
#pragma once

#include <cstdint>

class LevelHud;

enum class Blow {
    LightHit,  // a light slash lands
    HeavyHit,  // a heavy slash lands
    Kill,      // a slash or the dash fells its target
    DashHit,   // the dash cuts through something it does not fell
    BatBack,   // a slash sends a bullet back
    BladeHurt, // Blade takes damage
    Explosion, // a grenade bursts
};

struct BlowFeel {
    float hold;   // real seconds the game holds still
    float trauma; // added to the camera's shake
};

// What each blow does; light hits freeze briefly and never shake.
BlowFeel FeelOf(Blow blow);
// How hard the pad shakes for a blow at full rumble (0..1): hits taken and
// heavy blows only.
float RumbleOf(Blow blow);
// Gives a blow landed in room `roomId` its weight: the game's clock holds
// still, the room's view shakes (through `hud`, when a level shows one) and
// the pad rumbles as strongly as the player chose.
void FeelBlow(LevelHud* hud, int32_t roomId, Blow blow);

// The struck body shows white for this long (game seconds).
constexpr float kHitFlashSeconds = 0.08f;
// Tint multiplier of a flashing body: bright enough to read as white.
constexpr float kHitFlashBrightness = 6.0f;
// The multiplier as the player wants it: softened to a light glow when
// flashes are reduced.
float HitFlashBrightness();
