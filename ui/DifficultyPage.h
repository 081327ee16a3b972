// DifficultyPage.h -- the "Difficulty" page (a preset and the assists under
// it) that the main menu and the pause window open, and the "Comfort" page
// of the options (screen shake, hit freeze, softer flashes, text size,
// captions). Every
// choice acts at once and is kept when the page is left.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class Window;

// Hands the choices to what carries them out: the game speed and the hit
// freeze to the clock, the shake to the cameras. After reading the settings
// and after every change.
void ApplyChoices();

// Fills `window` with the difficulty page and opens it at the centre;
// "Back" keeps the choices and runs `close`.
void BuildDifficultyPage(Window& window, std::function<void()> close);
// The same for the comfort page.
void BuildComfortPage(Window& window, std::function<void()> close);

// The lines' texts and what a press or a step does, for the pages and
// their tests: "Preset < Normal >", "Damage taken < 100% >",
// "Game speed < 100% >", "Invincible: Off", "Free slow motion: Off",
// "Aim dash: Hold"; "Screen shake: Full", "Hit freeze: On",
// "Flashes: Full", "Text size < 100% >", "Captions: Off".
std::string PresetLabel();
void StepPresetChoice(int32_t step);
std::string DamageTakenLabel();
void StepDamageTaken(int32_t step);
std::string GameSpeedLabel();
void StepGameSpeed(int32_t step);
std::string InvincibleLabel();
void ToggleInvincible();
std::string FreeSlowMotionLabel();
void ToggleFreeSlowMotion();
std::string AimDashLabel();
void ToggleAimDash();
std::string ShakeLabel();
void StepShake();
std::string HitFreezeLabel();
void ToggleHitFreeze();
std::string FlashesLabel();
void ToggleFlashes();
std::string TextSizeLabel();
void StepTextSize(int32_t step);
std::string CaptionsLabel();
void ToggleCaptions();
