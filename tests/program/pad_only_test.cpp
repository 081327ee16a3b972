// Every menu, page and window walked with a pad alone: no key is pressed and
// the pointer never moves after the start. The D-pad moves the highlight,
// Left and Right change values, A presses, Start pauses, X talks. Prompts
// and the scout's list of controls name the pad's own buttons, as its maker
// prints them, while the pad is the device in use.
#include "core/Controls.h"
#include "core/PromptGlyphs.h"
#include "core/Settings.h"
#include "engine/QNGraphics.h"
#include "entities/Player.h"
#include "entities/WindowNPC.h"
#include "render/Resources.h"
#include "scenes/LevelScene.h"
#include "scenes/MainMenu.h"
#include "ui/InfoWindow.h"
#include "ui/MainMenuWindow.h"

#include "program/UiDriver.h"

#include <SDL.h>
#include <algorithm>

namespace {

class PadOnlyTest : public UiDriver {
protected:
    // A pad of SDL's `type` plugged in and resting.
    void PlugIn(SDL_GameControllerType type) {
        Game& g = Game::Instance();
        g.gamePad.InjectController(ControllerState{});
        Frames(1);
        g.gamePad.controllerType = static_cast<int32_t>(type);
        Frames(1);
        ASSERT_TRUE(Session::Get().PadInUse());
    }
    // The D-pad down to the line `text`, then A.
    void Choose(Window& w, const std::string& text) {
        WaitOpen(w);
        for (int i = 0; i < 24 && Highlighted(w) != text; ++i)
            TapPad(PAD_DOWN);
        ASSERT_EQ(Highlighted(w), text);
        TapPad(PAD_A);
        Frames(1);
    }
    // The highlight on `text` and the pad's Left or Right pressed there.
    void Adjust(Window& w, const std::string& text, uint16_t side) {
        WaitOpen(w);
        for (int i = 0; i < 24 && Highlighted(w) != text; ++i)
            TapPad(PAD_DOWN);
        ASSERT_EQ(Highlighted(w), text);
        TapPad(side);
    }
    // Neither a key nor the pointer was used: the pad stayed in use.
    void ExpectPadStillInUse() { EXPECT_TRUE(Session::Get().PadInUse()) << "a key was used"; }
};

TEST_F(PadOnlyTest, EveryMenuPageWorksWithThePadAlone) {
    Start([] { return new MainMenu(); });
    ASSERT_NO_FATAL_FAILURE(PlugIn(SDL_CONTROLLER_TYPE_XBOXONE));
    MainMenuWindow& w = *Current<MainMenu>()->window;
    Seconds(1.0f); // the toggles' cool-down

    // Options: a toggle, a volume, the rumble.
    ASSERT_NO_FATAL_FAILURE(Choose(w, "Options"));
    ASSERT_NO_FATAL_FAILURE(Choose(w, "Audio: On"));
    EXPECT_NE(w.FindText("Audio: Off"), nullptr);
    ASSERT_NO_FATAL_FAILURE(Adjust(w, "Music volume < 10 >", PAD_LEFT));
    EXPECT_NE(w.FindText("Music volume < 9 >"), nullptr);
    ASSERT_NO_FATAL_FAILURE(Choose(w, "Rumble: Full"));
    EXPECT_EQ(Session::Get().rumble, RumbleStrength::Off) << "a press goes round";
    ASSERT_NO_FATAL_FAILURE(Adjust(w, "Rumble: Off", PAD_RIGHT));
    EXPECT_EQ(Session::Get().rumble, RumbleStrength::Low);
    EXPECT_NE(w.FindText("Rumble: Low"), nullptr);
    EXPECT_FLOAT_EQ(Game::Instance().gamePad.rumbleAmount, RumbleAmount(RumbleStrength::Low))
        << "the pad tells the new strength";

    // Controls: an action rebound to a pad button, named as the pad prints it.
    ASSERT_NO_FATAL_FAILURE(Choose(w, "Controls"));
    ASSERT_NO_FATAL_FAILURE(Choose(w, "Talk, use"));
    TapPad(PAD_Y);
    Frames(2);
    EXPECT_EQ(Controls::Current().Get(Action::Talk).pad, PAD_Y);
    EXPECT_NE(w.FindText("Talk, use: Y (was X)"), nullptr);
    ASSERT_NO_FATAL_FAILURE(Choose(w, "Back"));
    ASSERT_NO_FATAL_FAILURE(Choose(w, "Close Options"));

    // Level packs and back; the start question and back.
    ASSERT_NO_FATAL_FAILURE(Choose(w, "Level packs"));
    ASSERT_NO_FATAL_FAILURE(Choose(w, "Back"));
    ASSERT_NO_FATAL_FAILURE(Choose(w, "Start new game"));
    EXPECT_NE(w.FindText("Do you want to start the game?"), nullptr);
    ASSERT_NO_FATAL_FAILURE(Choose(w, "No"));
    ExpectPadStillInUse();

    // The settings kept what the pad chose.
    Settings kept;
    ASSERT_TRUE(ReadSettings("settings.xml", kept));
    EXPECT_EQ(kept.rumble, RumbleStrength::Low);
    EXPECT_EQ(kept.controls[static_cast<size_t>(Action::Talk)].pad, PAD_Y);

    // Quit, asked and answered.
    ASSERT_NO_FATAL_FAILURE(Choose(w, "Quit game"));
    ASSERT_NO_FATAL_FAILURE(Choose(w, "Yes"));
    EXPECT_FALSE(Game::Instance().running) << "the game ends";
}

class PadOnlyLevelTest : public PadOnlyTest {
protected:
    void SetUp() override {
        level = StartFirstLevel();
        ASSERT_NE(level, nullptr) << Game::Instance().lastError;
    }
    // The pad's Start (read at the end of a frame).
    void PressStart() {
        TapPad(PAD_START);
        Frames(1);
    }
    WindowNPC* Scout() const {
        for (Entity* e : level->currentRoom->contents.entities)
            if (auto* npc = dynamic_cast<WindowNPC*>(e); npc && npc->windowType == "Controls")
                return npc;
        return nullptr;
    }
    LevelScene* level = nullptr;
};

TEST_F(PadOnlyLevelTest, ThePauseAndDeathWindowsWorkWithThePadAlone) {
    ASSERT_NO_FATAL_FAILURE(PlugIn(SDL_CONTROLLER_TYPE_PS4));
    PauseWindow& pause = *level->pauseWindow;
    PressStart();
    ASSERT_TRUE(level->paused);
    ASSERT_NO_FATAL_FAILURE(Choose(pause, "Options"));
    ASSERT_NO_FATAL_FAILURE(Choose(pause, "Controls"));
    // The pad's column names the buttons as a PlayStation pad prints them.
    EXPECT_NE(pause.FindText("Square"), nullptr) << "talking is on the square";
    EXPECT_NE(pause.FindText("Options"), nullptr) << "pausing is on Options";
    ASSERT_NO_FATAL_FAILURE(Choose(pause, "Back"));
    ASSERT_NO_FATAL_FAILURE(Choose(pause, "Close Options"));
    ASSERT_NO_FATAL_FAILURE(Choose(pause, "Quit "));
    EXPECT_TRUE(pause.questionShown);
    ASSERT_NO_FATAL_FAILURE(Choose(pause, "No"));
    ASSERT_NO_FATAL_FAILURE(Choose(pause, "Resume "));
    EXPECT_FALSE(level->paused);

    // Blade falls; the death window's "Try again" stands him up again.
    level->player->ChangeHealth(-10.0f, nullptr);
    ASSERT_GE(FramesUntil([&] { return level->deathShown && !level->deathWindow->busy; }, 900), 0);
    ASSERT_NO_FATAL_FAILURE(Choose(*level->deathWindow, "Try again"));
    EXPECT_GE(FramesUntil([&] { return !level->deathShown && !level->player->IsDead(); }, 60), 0)
        << "Blade plays on";
    ExpectPadStillInUse();
}

TEST_F(PadOnlyLevelTest, TheScoutsPromptAndListShowThePadsOwnButtons) {
    WindowNPC* scout = Scout();
    ASSERT_NE(scout, nullptr) << "the first room has the scout";
    level->player->SetPosition(scout->GetPosition() + Vec2{34.0f, -30.0f});
    Frames(30);
    ASSERT_TRUE(scout->promptUp);
    const auto shown = [&] { return scout->promptGlyph->textures[scout->promptGlyph->animation]; };
    EXPECT_EQ(shown(), Resources::GetTexture("popup_key_e.png", true)) << "no pad yet";

    // Each family's own picture for the talk button while the pad is in use.
    const struct {
        SDL_GameControllerType type;
        const char* picture;
    } pads[] = {{SDL_CONTROLLER_TYPE_XBOXONE, "popup_pad_xbox_x.png"},
                {SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO, "popup_pad_nintendo_x.png"},
                {SDL_CONTROLLER_TYPE_UNKNOWN, "popup_pad_generic_x.png"},
                {SDL_CONTROLLER_TYPE_PS5, "popup_pad_playstation_x.png"}};
    for (const auto& pad : pads) {
        SCOPED_TRACE(pad.picture);
        ASSERT_NO_FATAL_FAILURE(PlugIn(pad.type));
        Frames(2);
        EXPECT_EQ(shown(), Resources::GetTexture(pad.picture, true));
    }
    Frames(20);
    QNGfxRequestCapture(BuildDir() + "/pad_prompt_playstation.png");
    Frames(1);

    // X opens the list; it names the PlayStation's buttons.
    TapPad(PAD_X);
    Frames(1);
    auto* list = dynamic_cast<InfoWindow*>(scout->window.get());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->IsOpen());
    WaitOpen(*list);
    Seconds(0.7f);
    EXPECT_NE(list->FindText("Square"), nullptr) << "talk, use";
    EXPECT_NE(list->FindText("Hold L1 or L2, point"), nullptr) << "aim a dash";
    QNGfxRequestCapture(BuildDir() + "/pad_controls_playstation.png");
    Frames(1);
    // Its Close line answers the pad.
    ASSERT_NO_FATAL_FAILURE(Choose(*list, "Close"));
    EXPECT_FALSE(list->IsOpen());
    EXPECT_FALSE(level->paused);

    // A key pressed: the keyboard is in use again, and the prompt says E.
    Tap(QN_VK_W);
    Frames(2);
    EXPECT_EQ(shown(), Resources::GetTexture("popup_key_e.png", true));
}

} // namespace
