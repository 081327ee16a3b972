// Assists.h -- how hard the game is and how it treats the player's eyes:
// the difficulty (a preset and the assists under it) and the comfort
// choices (screen shake, hit freeze, softer flashes, captions). Nothing is
// locked by them: every choice can change at any time, in the menu or in
// the pause window, and the player's progress never depends on them.
#pragma once

#include <cstdint>
#include <string>

// Story, Normal and Hard each set the assists; an assist changed by hand
// afterwards makes the choice "Custom".
enum class Preset { Story, Normal, Hard, Custom };

struct Assists {
    // How much of every blow Blade feels: 1 is the game as made; below 1
    // spares him, above 1 (Hard) hurts more.
    float damageTaken = 1.0f;
    // Game seconds per real second, over everything that moves and sounds.
    float gameSpeed = 1.0f;
    bool invincible = false;     // Blade's health never drops
    bool freeSlowMotion = false; // aiming and the dash cost no special energy
    // The aim stays on after a press until the next press or the dash,
    // instead of lasting while the input is held. A way to play, not a
    // difficulty: the presets leave it as it is.
    bool aimToggle = false;
};
bool operator==(const Assists& a, const Assists& b);
inline bool operator!=(const Assists& a, const Assists& b) {
    return !(a == b);
}

// The ranges and steps the difficulty page offers; a settings file's value
// outside them is brought back in.
constexpr float kDamageTakenMin = 0.25f;
constexpr float kDamageTakenMax = 1.5f;
constexpr float kDamageTakenStep = 0.25f;
constexpr float kGameSpeedMin = 0.6f;
constexpr float kGameSpeedMax = 1.0f;
constexpr float kGameSpeedStep = 0.1f;

// What a preset sets; `keep` supplies what presets leave alone (the aim
// toggle). Custom gives `keep` unchanged.
Assists PresetAssists(Preset preset, const Assists& keep = {});
// The preset the assists match, or Custom.
Preset PresetOf(const Assists& assists);
// "Story", "Normal", "Hard", "Custom".
const char* PresetName(Preset preset);
// The preset after (step +1) or before (-1) `preset` in Story, Normal,
// Hard, stopping at the ends; from Custom, Normal.
Preset StepPreset(Preset preset, int32_t step);
// Something makes the game easier than Normal: the HUD marks it.
bool AnyAssist(const Assists& assists);
// A change of health `delta` as Blade takes it: a loss scaled by the
// damage taken (none at all while invincible), a gain untouched.
float TakenHealthChange(const Assists& assists, float delta);
// The special energy the aim needs and the dash spends.
float DashCostWith(const Assists& assists, float cost);
// `value` moved `step` steps of `stepSize` within [least, most], landing on
// the steps' grid (a value read from a file between two steps goes to the
// nearer one first).
float StepWithin(float value, int32_t step, float stepSize, float least, float most);

enum class ShakeLevel { Off, Low, Full };

struct Comfort {
    ShakeLevel shake = ShakeLevel::Full;
    bool hitFreeze = true;       // a landed blow holds the game still a moment
    bool reducedFlashes = false; // the white hit flash and the slow-motion ripple softened
    bool captions = false;       // warning sounds are written on screen
    // Text in windows, conversations and the HUD, times its normal size.
    float textSize = 1.0f;
};

constexpr float kTextSizeMin = 1.0f;
constexpr float kTextSizeMax = 1.5f;
constexpr float kTextSizeStep = 0.25f;

// How much of the view's shake is shown: 0, 0.4, 1.
float ShakeScale(ShakeLevel level);
// "Off", "Low", "Full"; the id written in the settings file: "off", "low",
// "full".
const char* ShakeName(ShakeLevel level);
const char* ShakeId(ShakeLevel level);
bool ShakeFromId(const std::string& id, ShakeLevel& out);
// The level after `level`, Off -> Low -> Full -> Off.
ShakeLevel NextShake(ShakeLevel level);

// What the softer flashes keep of the white hit flash's brightening and of
// the slow-motion ripple.
constexpr float kSoftFlashShare = 0.25f;
// kSoftFlashShare with flashes reduced, 1 otherwise.
float FlashShare(const Comfort& comfort);

// The player's choices now, read from the settings at start.
struct PlayChoices {
    Assists assists;
    Comfort comfort;
};
PlayChoices& CurrentChoices();
