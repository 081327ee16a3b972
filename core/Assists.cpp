// Assists -- the difficulty presets, the assists' rules and the comfort
// levels.
#include "core/Assists.h"

#include <algorithm>
#include <cmath>

// Every field counts, aimToggle included, and the float fields are compared exactly. PresetOf
// depends on this: a damage value stepped onto 0.25 matches Story, but 0.2500001 would not.
bool operator==(const Assists& a, const Assists& b) {
    return a.damageTaken == b.damageTaken && a.gameSpeed == b.gameSpeed &&
           a.invincible == b.invincible && a.freeSlowMotion == b.freeSlowMotion &&
           a.aimToggle == b.aimToggle;
}

// Each preset starts from default Assists, so Story, Normal and Hard always reset gameSpeed to 1
// and invincible to false. Only aimToggle is carried over from `keep`.
Assists PresetAssists(Preset preset, const Assists& keep) {
    Assists a;
    a.aimToggle = keep.aimToggle;
    switch (preset) {
    case Preset::Story:
        // Blade survives four times the blows and aims as long as he likes:
        // the fights stay, the deaths mostly go.
        a.damageTaken = 0.25f;
        a.freeSlowMotion = true;
        break;
    case Preset::Normal:
        break;
    case Preset::Hard:
        // Every blow costs half again as much: a soldier's shot that took a
        // tenth of Blade's health takes three twentieths.
        a.damageTaken = 1.5f;
        break;
    case Preset::Custom:
        return keep;
    }
    return a;
}

// The assists are passed as their own `keep`, so aimToggle can never stop a match. For example,
// damageTaken 0.25 with freeSlowMotion on and everything else default gives Story. Any gameSpeed
// below 1, or invincibility, leaves only Custom.
Preset PresetOf(const Assists& assists) {
    for (Preset p : {Preset::Story, Preset::Normal, Preset::Hard})
        if (PresetAssists(p, assists) == assists)
            return p;
    return Preset::Custom;
}

const char* PresetName(Preset preset) {
    switch (preset) {
    case Preset::Story:
        return "Story";
    case Preset::Normal:
        return "Normal";
    case Preset::Hard:
        return "Hard";
    case Preset::Custom:
        break;
    }
    return "Custom";
}

// Any positive step moves up exactly one place, and any other step, zero included, moves down one.
// Hard +1 stays Hard through the clamp. This relies on Story, Normal and Hard being consecutive
// enum values.
Preset StepPreset(Preset preset, int32_t step) {
    if (preset == Preset::Custom)
        return Preset::Normal;
    const int32_t at =
        std::clamp(static_cast<int32_t>(preset) + (step > 0 ? 1 : -1),
                   static_cast<int32_t>(Preset::Story), static_cast<int32_t>(Preset::Hard));
    return static_cast<Preset>(at);
}

// Only values easier than the defaults count, so Hard's damageTaken of 1.5 does not. The aim
// toggle counts, even though no preset sets it.
bool AnyAssist(const Assists& a) {
    return a.damageTaken < 1.0f || a.gameSpeed < 1.0f || a.invincible || a.freeSlowMotion ||
           a.aimToggle;
}

float TakenHealthChange(const Assists& a, float delta) {
    // Zero, gains and NaN all pass through untouched. A loss of -10 with damageTaken 0.25 becomes
    // -2.5.
    if (!(delta < 0.0f))
        return delta;
    return a.invincible ? 0.0f : delta * a.damageTaken;
}

float DashCostWith(const Assists& a, float cost) {
    return a.freeSlowMotion ? 0.0f : cost;
}

float StepWithin(float value, int32_t step, float stepSize, float least, float most) {
    // A non-finite value is treated as the top of the range before stepping.
    if (!std::isfinite(value))
        value = most;
    // The value is rounded onto the grid before the step is added. With value 0.8, step +1,
    // stepSize 0.25 and least 0.25, (0.8 - 0.25) / 0.25 is 2.2, which rounds to 2 and becomes 3
    // after the step. That gives 0.25 + 0.75 = 1.0, which is then clamped into [least, most].
    const float steps = std::round((value - least) / stepSize) + static_cast<float>(step);
    return std::clamp(least + steps * stepSize, least, most);
}

float ShakeScale(ShakeLevel level) {
    // An out-of-range level falls through to Full's value, and the name and id functions below do
    // the same.
    switch (level) {
    case ShakeLevel::Off:
        return 0.0f;
    case ShakeLevel::Low:
        return 0.4f;
    case ShakeLevel::Full:
        break;
    }
    return 1.0f;
}

const char* ShakeName(ShakeLevel level) {
    switch (level) {
    case ShakeLevel::Off:
        return "Off";
    case ShakeLevel::Low:
        return "Low";
    case ShakeLevel::Full:
        break;
    }
    return "Full";
}

const char* ShakeId(ShakeLevel level) {
    switch (level) {
    case ShakeLevel::Off:
        return "off";
    case ShakeLevel::Low:
        return "low";
    case ShakeLevel::Full:
        break;
    }
    return "full";
}

// Only the exact lowercase ids match. On failure `out` is left as it was and false is returned.
bool ShakeFromId(const std::string& id, ShakeLevel& out) {
    for (ShakeLevel l : {ShakeLevel::Off, ShakeLevel::Low, ShakeLevel::Full})
        if (id == ShakeId(l)) {
            out = l;
            return true;
        }
    return false;
}

ShakeLevel NextShake(ShakeLevel level) {
    switch (level) {
    case ShakeLevel::Off:
        return ShakeLevel::Low;
    case ShakeLevel::Low:
        return ShakeLevel::Full;
    case ShakeLevel::Full:
        break;
    }
    return ShakeLevel::Off;
}

float FlashShare(const Comfort& comfort) {
    return comfort.reducedFlashes ? kSoftFlashShare : 1.0f;
}

PlayChoices& CurrentChoices() {
    // This function-local static is built on the first call, and every caller then shares the same
    // object.
    static PlayChoices choices;
    return choices;
}
