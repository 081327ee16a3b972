// DifficultyPage -- the difficulty and comfort pages and their lines.
#include "ui/DifficultyPage.h"

#include "core/Assists.h"
#include "core/Session.h"
#include "core/Tween.h"
#include "render/Camera.h"
#include "render/TextSprite.h"
#include "ui/Layout.h"
#include "ui/Options.h"
#include "ui/SettingsFile.h"
#include "ui/UIText.h"
#include "ui/Window.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Both accessors return references into CurrentChoices(), so a write through them changes the live
// choices directly, with nothing copied back later.
Assists& Chosen() {
    return CurrentChoices().assists;
}

Comfort& Felt() {
    return CurrentChoices().comfort;
}

// Rounds the share to a whole percent: 0.75 gives "Damage taken < 75% >", and 1.5 gives "Game
// speed < 150% >".
std::string Percent(const char* name, float share) {
    return std::string(name) + " < " + std::to_string(std::lround(share * 100.0f)) + "% >";
}

std::string OnOff(const char* name, bool on) {
    return std::string(name) + (on ? ": On" : ": Off");
}

// A change of the assists acts at once.
void Choose(const Assists& assists) {
    // The whole Assists value is replaced and then handed on at once, so the clock's speed follows
    // a new game speed before this returns.
    Chosen() = assists;
    ApplyChoices();
}

// An assist switched on or off.
void Flip(bool Assists::*assist) {
    // Works on a copy through a pointer to member, so one helper serves every bool assist and each
    // flip still goes through Choose.
    Assists a = Chosen();
    a.*assist = !(a.*assist);
    Choose(a);
}

// "Back" at the foot of a page: the choices are written, then `close`.
void AddBack(Window& window, float offsetY, std::function<void()> close) {
    window.AddButton(
        "Back", {0.0f, offsetY},
        [back = std::move(close)] {
            // The settings are written before `close` runs; an empty `close` only skips that call.
            SaveSettingsFile();
            if (back)
                back();
        },
        false);
}

} // namespace

// Only the game speed, hit freeze, shake and text size are handed on here; reduced flashes and
// captions are not read, which is why their toggles below do not call this.
void ApplyChoices() {
    const PlayChoices& choices = CurrentChoices();
    GameClock& clock = Session::Get().clock;
    clock.speed = choices.assists.gameSpeed;
    clock.hitStops = choices.comfort.hitFreeze;
    // Shake is stored as a level and turned into a scale by ShakeScale before the camera gets it.
    Camera::ShakeStrength() = ShakeScale(choices.comfort.shake);
    TextSprite::SizeFactor() = choices.comfort.textSize;
}

std::string PresetLabel() {
    return std::string("Preset < ") + PresetName(PresetOf(Chosen())) + " >";
}

void StepPresetChoice(int32_t step) {
    // The step starts from the preset that PresetOf reads off the current assists, and
    // PresetAssists also receives those assists.
    Choose(PresetAssists(StepPreset(PresetOf(Chosen()), step), Chosen()));
}

std::string DamageTakenLabel() {
    return Percent("Damage taken", Chosen().damageTaken);
}

void StepDamageTaken(int32_t step) {
    // The value goes through StepWithin with its own increment and bounds, then the whole copy is
    // applied through Choose.
    Assists a = Chosen();
    a.damageTaken =
        StepWithin(a.damageTaken, step, kDamageTakenStep, kDamageTakenMin, kDamageTakenMax);
    Choose(a);
}

std::string GameSpeedLabel() {
    return Percent("Game speed", Chosen().gameSpeed);
}

void StepGameSpeed(int32_t step) {
    Assists a = Chosen();
    a.gameSpeed = StepWithin(a.gameSpeed, step, kGameSpeedStep, kGameSpeedMin, kGameSpeedMax);
    Choose(a);
}

std::string InvincibleLabel() {
    return OnOff("Invincible", Chosen().invincible);
}

void ToggleInvincible() {
    Flip(&Assists::invincible);
}

std::string FreeSlowMotionLabel() {
    return OnOff("Free slow motion", Chosen().freeSlowMotion);
}

void ToggleFreeSlowMotion() {
    Flip(&Assists::freeSlowMotion);
}

std::string AimDashLabel() {
    return Chosen().aimToggle ? "Aim dash: Toggle" : "Aim dash: Hold";
}

void ToggleAimDash() {
    Flip(&Assists::aimToggle);
}

std::string ShakeLabel() {
    return std::string("Screen shake: ") + ShakeName(Felt().shake);
}

void StepShake() {
    Felt().shake = NextShake(Felt().shake);
    ApplyChoices();
}

std::string HitFreezeLabel() {
    return OnOff("Hit freeze", Felt().hitFreeze);
}

void ToggleHitFreeze() {
    Felt().hitFreeze = !Felt().hitFreeze;
    ApplyChoices();
}

std::string FlashesLabel() {
    return Felt().reducedFlashes ? "Flashes: Reduced" : "Flashes: Full";
}

void ToggleFlashes() {
    // No ApplyChoices call: the flag is only stored, and ApplyChoices does not read it.
    Felt().reducedFlashes = !Felt().reducedFlashes;
}

std::string TextSizeLabel() {
    return Percent("Text size", Felt().textSize);
}

void StepTextSize(int32_t step) {
    Felt().textSize = StepWithin(Felt().textSize, step, kTextSizeStep, kTextSizeMin, kTextSizeMax);
    ApplyChoices();
}

std::string CaptionsLabel() {
    return OnOff("Captions", Felt().captions);
}

void ToggleCaptions() {
    Felt().captions = !Felt().captions;
}

void BuildDifficultyPage(Window& window, std::function<void()> close) {
    // The window's current elements are faded out before this page's are added.
    window.FadeOutElements();
    window.AddText("Difficulty", {0.0f, 84.0f}, {kTitleGrow, kTitleGrow});
    // The preset's line follows every assist (one changed by hand makes it
    // "Custom"), and every assist's line follows the preset.
    const auto lines = std::make_shared<std::vector<std::pair<UIText*, std::string (*)()>>>();
    lines->emplace_back(AddStepLine(window, 54.5f, PresetLabel, StepPresetChoice), PresetLabel);
    lines->emplace_back(AddStepLine(window, 30.5f, DamageTakenLabel, StepDamageTaken),
                        DamageTakenLabel);
    lines->emplace_back(AddStepLine(window, 6.5f, GameSpeedLabel, StepGameSpeed), GameSpeedLabel);
    lines->emplace_back(AddLabelledButton(window, -17.5f, InvincibleLabel, ToggleInvincible),
                        InvincibleLabel);
    lines->emplace_back(
        AddLabelledButton(window, -41.5f, FreeSlowMotionLabel, ToggleFreeSlowMotion),
        FreeSlowMotionLabel);
    // Not added to `lines`, so pageUpdate never refreshes it; no other choice on this page changes
    // aimToggle.
    AddLabelledButton(window, -65.5f, AimDashLabel, ToggleAimDash);
    window.pageUpdate = [lines](float) {
        for (const auto& [line, label] : *lines) {
            const std::string text = label();
            // The four-iterator std::equal also compares lengths, so the text is reassigned only
            // when the label really changed, not on every frame.
            if (!std::equal(text.begin(), text.end(), line->text.begin(), line->text.end()))
                line->text.assign(text.begin(), text.end());
        }
    };
    AddBack(window, -89.5f, std::move(close));
    // The rows are 24 units apart, from 54.5 down to Back at -89.5, inside the 116-unit
    // half-height.
    window.Open(nullptr, {0.0f, 0.0f}, {190.0f, 232.0f}, {0.0f, 0.0f, 0.0f, kWindowShade}, 1.0f,
                1.0f);
}

void BuildComfortPage(Window& window, std::function<void()> close) {
    window.FadeOutElements();
    window.AddText("Comfort", {0.0f, 91.0f}, {kTitleGrow, kTitleGrow});
    AddLabelledButton(window, 60.5f, ShakeLabel, StepShake);
    AddLabelledButton(window, 36.5f, HitFreezeLabel, ToggleHitFreeze);
    AddLabelledButton(window, 12.5f, FlashesLabel, ToggleFlashes);
    AddStepLine(window, -11.5f, TextSizeLabel, StepTextSize);
    AddLabelledButton(window, -35.5f, CaptionsLabel, ToggleCaptions);
    AddBack(window, -59.5f, std::move(close));
    const Vec2 size{190.0f, 246.0f};
    const RenderColor shade{0.0f, 0.0f, 0.0f, kWindowShade};
    window.Open(nullptr, {0.0f, 0.0f}, size, shade, 1.0f, 1.0f);
    // A new text size shows at once: the window eases to the width it
    // needs, and the keys keep working meanwhile.
    window.pageUpdate = [&window, size, shown = TextSprite::SizeFactor()](float) mutable {
        if (shown == TextSprite::SizeFactor())
            return;
        shown = TextSprite::SizeFactor();
        // A running width tween is removed first so that two never drive size.x at once.
        RemoveVec2Tweens(&window.size.x);
        // The target width is the base 190 scaled by the text size and capped by WidenForText: at
        // a factor of 1.2, on a screen wider than 244 units, that is 228.
        AddVec2Tween(&window.size.x, WidenForText(size.x), size.y, EaseSmooth, nullptr, 0.4f);
    };
}
