// Options -- the options page: full screen, sound, music and effects levels,
// vertical sync, the picture's scaling, the timer.
#include "ui/Options.h"

#include "audio/Audio.h"
#include "core/Session.h"
#include "engine/QNSystem.h"
#include "ui/ControlsPage.h"
#include "ui/DifficultyPage.h"
#include "ui/Layout.h"
#include "ui/LevelSummary.h"
#include "ui/SettingsFile.h"
#include "ui/UIText.h"
#include "ui/Window.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

// Shows the level as whole steps between angle brackets, as in "Music volume < 7 >".
std::string VolumeLabel(const char* name, float level) {
    return std::string(name) + " < " + std::to_string(Audio::VolumeToSteps(level)) + " >";
}

// Works in steps rather than raw levels and clamps to 0..kVolumeSteps, so +1 at the top stays at
// the top.
int32_t Stepped(float level, int32_t step) {
    return std::clamp(Audio::VolumeToSteps(level) + step, 0, Audio::kVolumeSteps);
}

// Shows `label()` on the line again.
void Relabel(UIText* line, std::string (*label)()) {
    const std::string text = label();
    // Assigned by iterator range so the characters are copied into whatever container the line's
    // text uses.
    line->text.assign(text.begin(), text.end());
}

} // namespace

UIText* AddLabelledButton(Window& window, float offsetY, std::string (*label)(),
                          std::function<void()> act) {
    // The callback needs the button's own pointer, which exists only after AddButton returns; the
    // shared cell lets the lambda, built first, read it once it is filled.
    auto line = std::make_shared<UIText*>(nullptr);
    *line = window.AddButton(
        label(), {0.0f, offsetY},
        [line, label, act = std::move(act)] {
            // The action runs first, so the relabel reads the new state.
            act();
            Relabel(*line, label);
        },
        true);
    return *line;
}

UIText* AddStepLine(Window& window, float offsetY, std::string (*label)(), void (*step)(int32_t)) {
    auto line = std::make_shared<UIText*>(nullptr);
    *line = AddLabelledButton(window, offsetY, label, [line, step] {
        step(VolumeClickStep(**line, Session::Get().CursorToUI()));
    });
    (*line)->onAdjust = [line, label, step](int32_t by) {
        step(by);
        Relabel(*line, label);
    };
    return *line;
}

void ToggleFullScreen() {
    Session& runtime = Session::Get();
    // The toggle acts only when Session::TakeToggle allows it; otherwise the press changes
    // nothing.
    if (!runtime.TakeToggle())
        return;
    runtime.fullscreen = !runtime.fullscreen;
    QNToggleFullScreen(runtime.fullscreen);
}

void ToggleMute() {
    if (Session::Get().TakeToggle())
        Audio::SetMuted(!Audio::State().muted);
}

std::string FullScreenLabel() {
    return Session::Get().fullscreen ? "Fullscreen: On" : "Fullscreen: Off";
}

std::string AudioLabel() {
    return Audio::State().muted ? "Audio: Off" : "Audio: On";
}

void ToggleVSync() {
    Session& runtime = Session::Get();
    if (!runtime.TakeToggle())
        return;
    runtime.vsync = !runtime.vsync;
    QNSysSetVSync(runtime.vsync);
}

std::string VSyncLabel() {
    if (!Session::Get().vsync)
        return "Vertical sync: Off";
    // With vsync chosen but not reported active by QNSysIsVSync, the line says it is not offered.
    return QNSysIsVSync() ? "Vertical sync: On" : "Vertical sync: not offered";
}

void ToggleScaling() {
    Session& runtime = Session::Get();
    if (!runtime.TakeToggle())
        return;
    runtime.scaling = runtime.scaling == ScreenScaling::Smooth ? ScreenScaling::PixelPerfect
                                                               : ScreenScaling::Smooth;
}

std::string ScalingLabel() {
    return std::string("Scaling: ") + ScalingName(Session::Get().scaling);
}

void StepRumble(int32_t step) {
    Session& runtime = Session::Get();
    const int32_t now = static_cast<int32_t>(runtime.rumble);
    // A press goes round the three; Left and Right stop at the ends.
    const int32_t next = step == 0 ? (now + 1) % 3 : std::clamp(now + step, 0, 2);
    runtime.rumble = static_cast<RumbleStrength>(next);
    // The pad tells the new strength at once.
    runtime.gamePad.Rumble(RumbleAmount(runtime.rumble));
}

std::string RumbleLabel() {
    return std::string("Rumble: ") + RumbleName(Session::Get().rumble);
}

void CycleTimer() {
    Session& runtime = Session::Get();
    // Clamped before cycling, so a stored 5 is treated as 2 and wraps to 0; otherwise 0, 1, 2, 0.
    runtime.timer = (std::clamp(runtime.timer, 0, 2) + 1) % 3;
}

std::string TimerOptionLabel() {
    // The clamp maps a stored -1 to the Off label and 7 to the level-and-total label.
    return TimerLabel(static_cast<TimerShown>(std::clamp(Session::Get().timer, 0, 2)));
}

int32_t VolumeClickStep(const UIText& line, const Vec2& cursor) {
    const Vec2 at = line.GetPosition();
    const Vec2 extent = line.GetSize();
    // The pointer counts as on the line when it lies within |extent| of the line's position on
    // both axes.
    const bool onLine = std::fabs(at.x - cursor.x) < std::fabs(extent.x) &&
                        std::fabs(at.y - cursor.y) < std::fabs(extent.y);
    // Enter and the pad's A press the line where the pointer is not.
    if (!onLine)
        return 1;
    // The number between "<" and ">" divides the line: left of its middle
    // lowers, right of it raises.
    const std::string text(line.text.begin(), line.text.end());
    const size_t open = text.rfind('<');
    const size_t close = text.rfind('>');
    float divide = at.x;
    if (open != std::string::npos && close != std::string::npos && open < close) {
        const float whole = TextAdvance(text);
        // Midpoint between the advance through "<" and the advance up to ">", in text units, which
        // is the middle of the number.
        const float middle =
            (TextAdvance(text.substr(0, open + 1)) + TextAdvance(text.substr(0, close))) / 2.0f;
        // Maps that midpoint from text units onto the drawn width, measured from the line's left
        // edge: with whole 100, middle 80, width 150 and at.x 0, divide is -75 + 120 = 45. A zero
        // advance (no font) leaves the divide at the line's centre.
        if (whole > 0.0f)
            divide = at.x - line.width / 2.0f + line.width * middle / whole;
    }
    return cursor.x < divide ? -1 : 1;
}

void StepMusicVolume(int32_t step) {
    Audio::SetMusicVolume(Audio::StepsToVolume(Stepped(Audio::State().musicVolume, step)));
}

void StepEffectsVolume(int32_t step) {
    Audio::SetEffectsVolume(Audio::StepsToVolume(Stepped(Audio::State().effectsVolume, step)));
    // The menu's own sound is an effect: it tells the new level at once.
    Audio::State().cursorMoveSound.Play();
}

std::string MusicVolumeLabel() {
    return VolumeLabel("Music volume", Audio::State().musicVolume);
}

std::string EffectsVolumeLabel() {
    return VolumeLabel("Effects volume", Audio::State().effectsVolume);
}

// Rows sit 24 units apart, from 108.5 down to -131.5, under the enlarged title.
void BuildOptionsPage(Window& window, std::function<void()> close) {
    window.FadeOutElements();
    window.AddText("Options", {0.0f, 139.0f}, {kTitleGrow, kTitleGrow});
    AddLabelledButton(window, 108.5f, FullScreenLabel, ToggleFullScreen);
    AddLabelledButton(window, 84.5f, AudioLabel, ToggleMute);
    AddStepLine(window, 60.5f, MusicVolumeLabel, StepMusicVolume);
    AddStepLine(window, 36.5f, EffectsVolumeLabel, StepEffectsVolume);
    AddLabelledButton(window, 12.5f, VSyncLabel, ToggleVSync);
    AddLabelledButton(window, -11.5f, ScalingLabel, ToggleScaling);
    AddLabelledButton(window, -35.5f, TimerOptionLabel, CycleTimer);
    window.AddButton(
        "Comfort", {0.0f, -59.5f},
        [&window, close] {
            // The sub-page's way back rebuilds this page with the same close, so close survives
            // the round trip; window is captured by reference and must outlive these buttons.
            BuildComfortPage(window, [&window, close] { BuildOptionsPage(window, close); });
        },
        false);
    // A press uses step 0, which cycles through all three strengths; Left and Right go through
    // onAdjust and stop at the ends.
    UIText* rumble = AddLabelledButton(window, -83.5f, RumbleLabel, [] { StepRumble(0); });
    rumble->onAdjust = [rumble](int32_t by) {
        StepRumble(by);
        Relabel(rumble, RumbleLabel);
    };
    window.AddButton(
        "Controls", {0.0f, -107.5f},
        [&window, close] {
            BuildControlsPage(window, [&window, close] { BuildOptionsPage(window, close); });
        },
        false);
    // Leaving the page keeps the choices at once (a failed write is shown).
    window.AddButton(
        "Close Options", {0.0f, -131.5f},
        [back = std::move(close)] {
            // The settings are written before the way back runs.
            SaveSettingsFile();
            if (back)
                back();
        },
        false);
    window.Open(nullptr, {0.0f, 0.0f}, {190.0f, 342.0f}, {0.0f, 0.0f, 0.0f, kWindowShade}, 1.0f,
                1.0f);
}
