// The difficulty page in the real loop: reached from the main menu and the
// pause window, its preset and assists acting at once, the HUD's mark, and
// the choices kept for the next start; and the comfort page of the options.
#include "audio/Audio.h"
#include "core/Assists.h"
#include "core/Notices.h"
#include "core/Session.h"
#include "engine/QNGraphics.h"
#include "entities/Captions.h"
#include "entities/Player.h"
#include "game/Game.h"
#include "render/Camera.h"
#include "render/PostProcessor.h"
#include "render/TextSprite.h"
#include "scenes/LevelScene.h"
#include "scenes/MainMenu.h"
#include "ui/PlayerHUD.h"

#include "program/UiDriver.h"

namespace {

class DifficultyTest : public UiDriver {
protected:
    void TearDown() override {
        UiDriver::TearDown();
        CurrentChoices() = {};
        Session::Get().clock.speed = 1.0f;
        Session::Get().clock.hitStops = true;
        Camera::ShakeStrength() = 1.0f;
        TextSprite::SizeFactor() = 1.0f;
    }
    // Moves the highlight down to the line starting with `text`.
    void Highlight(const Window& w, const std::string& text) { HighlightWithArrows(w, text, true); }
    void Choose(Window& w, const std::string& text) {
        Highlight(w, text);
        Tap(QN_VK_RETURN);
        WaitOpen(w);
    }
    MainMenu* OpenMenu(bool keepSettings = false) {
        if (keepSettings)
            Start([] { return new MainMenu(); }, "");
        else
            Start([] { return new MainMenu(); });
        MainMenu* menu = Current<MainMenu>();
        if (menu)
            WaitOpen(*menu->window);
        return menu;
    }
};

TEST_F(DifficultyTest, ThePresetsAndAssistsAreChosenFromTheMenuAndKept) {
    MainMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    Window& w = *menu->window;
    Choose(w, "Difficulty");
    ASSERT_NE(w.FindText("Difficulty"), nullptr) << "the page's title";
    Highlight(w, "Preset");
    EXPECT_EQ(Highlighted(w), "Preset < Normal >");
    Tap(QN_VK_LEFT);
    EXPECT_EQ(Highlighted(w), "Preset < Story >");
    EXPECT_EQ(CurrentChoices().assists, PresetAssists(Preset::Story));
    Frames(1);
    EXPECT_NE(w.FindText("Damage taken < 25% >"), nullptr) << "the assists follow the preset";
    EXPECT_NE(w.FindText("Free slow motion: On"), nullptr);
    Tap(QN_VK_LEFT);
    EXPECT_EQ(Highlighted(w), "Preset < Story >") << "the ends stop";
    Tap(QN_VK_RIGHT);
    Tap(QN_VK_RIGHT);
    EXPECT_EQ(Highlighted(w), "Preset < Hard >");
    Tap(QN_VK_LEFT);
    EXPECT_EQ(Highlighted(w), "Preset < Normal >");

    // An assist changed by hand makes the preset "Custom", at once.
    Highlight(w, "Game speed");
    for (int i = 0; i < 6; ++i)
        Tap(QN_VK_LEFT);
    EXPECT_EQ(Highlighted(w), "Game speed < 60% >");
    EXPECT_NEAR(Session::Get().clock.speed, 0.6f, 1e-6f) << "the clock runs slower now";
    Frames(1);
    EXPECT_NEAR(Audio::State().lowPassDsp.GetCutoff(), 21000.0f + 1000.0f, 1.0f)
        << "the menu keeps its pace: the game speed slows play only";
    Frames(1);
    EXPECT_NE(w.FindText("Preset < Custom >"), nullptr);
    Highlight(w, "Invincible");
    Tap(QN_VK_RETURN);
    EXPECT_EQ(Highlighted(w), "Invincible: On");
    Highlight(w, "Aim dash");
    Tap(QN_VK_RETURN);
    EXPECT_EQ(Highlighted(w), "Aim dash: Toggle");
    const Assists chosen = CurrentChoices().assists;
    EXPECT_TRUE(chosen.invincible);
    EXPECT_TRUE(chosen.aimToggle);

    // "Back" keeps the choices and shows the menu again.
    Choose(w, "Back");
    EXPECT_NE(w.FindText("Difficulty"), nullptr);
    EXPECT_NE(w.FindText("Quit game"), nullptr);
    const std::string saved = dir.Read("settings.xml");
    EXPECT_NE(saved.find("gameSpeed=\"0.6"), std::string::npos) << saved;
    EXPECT_NE(saved.find("invincible=\"1\""), std::string::npos) << saved;

    // The next start plays as the player left it.
    Game::Instance().Shutdown();
    CurrentChoices() = {};
    Session::Get().clock.speed = 1.0f;
    ASSERT_NE(OpenMenu(true), nullptr);
    EXPECT_EQ(CurrentChoices().assists, chosen);
    EXPECT_NEAR(Session::Get().clock.speed, 0.6f, 1e-6f);
}

TEST_F(DifficultyTest, ThePauseWindowChangesTheDifficultyMidLevelAndTheHudMarksAnAssist) {
    Game::Instance().levels = LevelCatalogue("levels.xml"); // no save: the first level
    Start([] { return new LevelScene(); });
    LevelScene* level = Current<LevelScene>();
    ASSERT_NE(level, nullptr) << Game::Instance().lastError;
    Seconds(0.6f);
    EXPECT_EQ(level->hud->assistMark, nullptr) << "Normal shows no mark";
    Tap(QN_VK_ESCAPE);
    PauseWindow& pause = *level->pauseWindow;
    WaitOpen(pause);
    Choose(pause, "Difficulty");
    Highlight(pause, "Invincible");
    Tap(QN_VK_RETURN);
    EXPECT_TRUE(CurrentChoices().assists.invincible);
    Frames(1);
    EXPECT_NE(level->hud->assistMark, nullptr) << "the mark shows at once";
    // Escape goes back to the pause window, still paused; then on playing.
    Tap(QN_VK_ESCAPE);
    WaitOpen(pause);
    EXPECT_TRUE(level->paused);
    EXPECT_NE(pause.FindText("Resume "), nullptr);
    Tap(QN_VK_ESCAPE);
    Seconds(1.0f);
    EXPECT_FALSE(level->paused);
    Player* blade = level->LevelPlayer();
    ASSERT_NE(blade, nullptr);
    blade->ChangeHealth(-0.5f, nullptr);
    EXPECT_FLOAT_EQ(blade->health, 1.0f) << "invincible";
    EXPECT_NE(level->hud->assistMark, nullptr);
    // The game speed slows play, and the sounds follow it.
    Session::Get().clock.speed = 0.6f;
    Frames(1);
    EXPECT_NEAR(Audio::State().lowPassDsp.GetCutoff(), 0.6f * 21000.0f + 1000.0f, 1.0f)
        << "the sounds follow the game's speed";
    Session::Get().clock.speed = 1.0f;
    // Slow motion ripples the picture; with flashes reduced a quarter as
    // much.
    for (const bool reduced : {false, true}) {
        CurrentChoices().comfort.reducedFlashes = reduced;
        Session::Get().clock.Steer(0.5f, 1e6f, 1.0f);
        Frames(1);
        EXPECT_NEAR(level->postProcessor->strength, 0.5f * 0.0075f * (reduced ? 0.25f : 1.0f),
                    1e-5f)
            << reduced;
    }
    // A warning sound's caption shows at the foot of the screen, with its
    // side; the picture keeps the mark and the caption for the record.
    CurrentChoices().comfort.captions = true;
    CaptionSound("Gunshot", blade->GetPosition() + Vec2{-200.0f, 0.0f}, blade);
    ASSERT_FALSE(Notices().empty());
    EXPECT_EQ(Notices().back().text, "[Gunshot, left]");
    Frames(2);
    QNGfxRequestCapture(BuildDir() + "/difficulty_hud_mark_caption.png");
    Frames(1);

    // Back to Normal from the pause window: the mark goes.
    Tap(QN_VK_ESCAPE);
    WaitOpen(pause);
    Choose(pause, "Difficulty");
    Highlight(pause, "Invincible");
    Tap(QN_VK_RETURN);
    Frames(1);
    EXPECT_EQ(level->hud->assistMark, nullptr);
}

TEST_F(DifficultyTest, TheComfortPageTurnsShakeFreezeFlashesAndCaptionsAndKeepsThem) {
    MainMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    Window& w = *menu->window;
    Choose(w, "Options");
    Choose(w, "Comfort");
    Highlight(w, "Screen shake");
    EXPECT_EQ(Highlighted(w), "Screen shake: Full");
    Tap(QN_VK_RETURN);
    EXPECT_EQ(Highlighted(w), "Screen shake: Off");
    EXPECT_FLOAT_EQ(Camera::ShakeStrength(), 0.0f);
    Tap(QN_VK_RETURN);
    EXPECT_EQ(Highlighted(w), "Screen shake: Low");
    EXPECT_FLOAT_EQ(Camera::ShakeStrength(), ShakeScale(ShakeLevel::Low));
    Highlight(w, "Hit freeze");
    Tap(QN_VK_RETURN);
    EXPECT_EQ(Highlighted(w), "Hit freeze: Off");
    EXPECT_FALSE(Session::Get().clock.hitStops);
    Highlight(w, "Flashes");
    Tap(QN_VK_RETURN);
    EXPECT_EQ(Highlighted(w), "Flashes: Reduced");
    Highlight(w, "Text size");
    EXPECT_EQ(Highlighted(w), "Text size < 100% >");
    const float narrow = w.size.x;
    Tap(QN_VK_RIGHT);
    Tap(QN_VK_RIGHT);
    Tap(QN_VK_RIGHT);
    EXPECT_EQ(Highlighted(w), "Text size < 150% >") << "150 % is the most";
    EXPECT_FLOAT_EQ(TextSprite::SizeFactor(), 1.5f);
    Seconds(1.0f);
    EXPECT_GT(w.size.x, narrow) << "the window widens for the larger text at once";
    Highlight(w, "Captions");
    Tap(QN_VK_RETURN);
    EXPECT_EQ(Highlighted(w), "Captions: On");
    Choose(w, "Back");
    EXPECT_NE(w.FindText("Close Options"), nullptr) << "back on the options page";
    const std::string saved = dir.Read("settings.xml");
    for (const char* kept : {"shake=\"low\"", "hitFreeze=\"0\"", "reducedFlashes=\"1\"",
                             "captions=\"1\"", "textSize=\"1.5\""})
        EXPECT_NE(saved.find(kept), std::string::npos) << kept << " in " << saved;
}

} // namespace
