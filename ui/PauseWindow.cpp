// PauseWindow -- the paused game's menu and its options page.
#include "ui/PauseWindow.h"
#include "render/FadeTransition.h"
#include "ui/DifficultyPage.h"
#include "ui/Layout.h"
#include "ui/UIText.h"

namespace {
// The closed window is fully transparent.
constexpr RenderColor kClear{0.0f, 0.0f, 0.0f, 0.0f};
constexpr RenderColor kPausedBackground{0.0f, 0.0f, 0.0f, kWindowShade};
const Vec2 kCentre{0.0f, 0.0f};
const Vec2 kPausedSize{100.0f, 180.0f};
// The small size the window shrinks to while play runs.
const Vec2 kClosedSize{20.0f, 50.0f};
} // namespace

// Starts closed; ShowMain builds the main page but does not open it, since neither page flag is
// set yet.
PauseWindow::PauseWindow() : Window(0.0f, 0.0f, kClosedSize.x, kClosedSize.y, kClear) {
    ShowMain();
}

PauseWindow::~PauseWindow() = default;

void PauseWindow::ShowMain() {
    FadeOutElements();
    // The options, difficulty and question pages open at their own sizes, so coming back from them
    // reopens the window at the paused size.
    if (optionsShown || questionShown) {
        Show();
        optionsShown = false;
        questionShown = false;
    }
    AddText("Paused", {0.0f, 62.0f}, {kTitleGrow, kTitleGrow});
    // Resume only closes the window; the level scene sees it closing and
    // plays on.
    AddButton(
        "Resume ", {0.0f, 25.0f}, [this] { Hide(); }, true);
    AddButton(
        "Difficulty", {0.0f, -5.0f}, [this] { ShowDifficulty(); }, false);
    AddButton(
        "Options", {0.0f, -35.0f}, [this] { ShowOptions(); }, false);
    AddButton(
        "Quit ", {0.0f, -65.0f}, [this] { ShowQuitQuestion(); }, false);
}

void PauseWindow::ShowQuitQuestion() {
    FadeOutElements();
    // Asked as the main menu asks before the game ends: "No" is a step back.
    UIText* line =
        AddText("Do you want to leave the level?", {0.0f, 25.0f}, {kTitleGrow, kTitleGrow});
    AddButton(
        "Yes", {0.0f, -5.0f}, [] { FadeToScene(SceneId::MainMenu); }, false);
    AddButton(
        "No", {0.0f, -30.0f}, [this] { ShowMain(); }, false);
    questionShown = true;
    // The width grows to fit the enlarged question, with 400 as the minimum.
    Open(nullptr, kCentre, {FitWindowWidth(*line, 400.0f), 100.0f}, kPausedBackground, 1.0f, 1.0f);
}

void PauseWindow::ShowOptions() {
    ShowOptionsPage([this] { ShowMain(); });
    // Also set for the options page, so the pause key returns to the main page instead of
    // unpausing.
    optionsShown = true;
}

void PauseWindow::ShowDifficulty() {
    BuildDifficultyPage(*this, [this] { ShowMain(); });
    // Shares the options flag, so the pause key leads back to the main page from here too.
    optionsShown = true;
}

void PauseWindow::Show() {
    Open(nullptr, kCentre, kPausedSize, kPausedBackground, 1.0f, 1.0f);
}

void PauseWindow::Hide() {
    // Zero scale and opacity make the window invisible until Show.
    Open(nullptr, kCentre, kClosedSize, kClear, 0.0f, 0.0f);
}

void PauseWindow::PauseKey(bool& paused) {
    // On a sub-page the key only returns to the main page; `paused` is left unchanged.
    if (optionsShown || questionShown) {
        ShowMain();
        return;
    }
    paused = !paused;
    if (paused)
        Show();
    else
        Hide();
}
