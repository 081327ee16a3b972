// The pause and death windows inside a running level: the pause key, the
// options page, leaving for the menu, and the restart after dying.
#include "entities/Player.h"
#include "game/Game.h"
#include "render/FadeTransition.h"
#include "render/PostProcessor.h"
#include "scenes/LevelScene.h"
#include "scenes/MainMenu.h"

#include "program/UiDriver.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Each test begins with the first story level already running, started in SetUp, and drives it
// only through key taps and frame counts. The pause and death windows are reached through `level`.
class LevelWindowsTest : public UiDriver {
protected:
    void SetUp() override {
        // The ASSERT in SetUp fails with the game's last error and keeps the test body from
        // running when no level started, so every test may use `level` without a null check.
        level = StartFirstLevel();
        ASSERT_NE(level, nullptr) << Game::Instance().lastError;
    }
    // Pause and Death dereference the level's windows directly, so they are only usable once SetUp
    // has stored a level.
    PauseWindow& Pause() const { return *level->pauseWindow; }
    DeathWindow& Death() const { return *level->deathWindow; }
    void Choose(Window& w, const char* text) {
        // If the text cannot be highlighted, the fatal failure returns from Choose before Enter is
        // tapped, so Enter never lands on whatever entry happens to be highlighted.
        ASSERT_NO_FATAL_FAILURE(HighlightWithArrows(w, text));
        Tap(QN_VK_RETURN);
    }
    // The level's picture stands still while paused: its noise stops moving.
    bool Frozen() {
        // The post processor's sample offset is read before and after two frames. An unchanged
        // value means the picture did not advance, and two frames give the loop at least one full
        // update to move it.
        const float before = level->postProcessor->sampleX;
        Frames(2);
        return level->postProcessor->sampleX == before;
    }

    // Set by SetUp, and never null once a test body runs.
    LevelScene* level = nullptr;
};

TEST_F(LevelWindowsTest, EscapePausesAndResumes) {
    EXPECT_FALSE(level->paused);
    Tap(QN_VK_ESCAPE);
    EXPECT_TRUE(level->paused);
    EXPECT_TRUE(Frozen());
    WaitOpen(Pause());
    // Open on its first page, the pause window is 100 wide and 180 high.
    EXPECT_FLOAT_EQ(Pause().size.x, 100.0f);
    EXPECT_FLOAT_EQ(Pause().size.y, 180.0f);
    Seconds(0.5f); // the colour takes 1.2 s
    EXPECT_FLOAT_EQ(Pause().background[3], kWindowShade) << "opaque enough to read over a room";
    // The title stands inside the frame with room to spare.
    const UIText* title = Pause().FindText("Paused");
    ASSERT_NE(title, nullptr);
    // The title's top edge is its centre plus half its height (fabs, since the height may be
    // stored negative). It must stay 6 units below the frame's top edge. For the 180-high window
    // that edge is position.y + 90, so the title's top may reach position.y + 84 at most.
    EXPECT_LE(title->GetPosition().y + std::fabs(title->height) / 2.0f,
              Pause().position.y + Pause().size.y / 2.0f - 6.0f);
    // This leaves at least 10 units on each side: at most 80 wide in the 100-wide window.
    EXPECT_LE(title->width, Pause().size.x - 20.0f);
    // The entries are matched with their trailing space, exactly as the window holds them.
    EXPECT_NE(Pause().FindText("Resume "), nullptr);
    EXPECT_NE(Pause().FindText("Quit "), nullptr);
    EXPECT_FLOAT_EQ(level->cursor->tint[3], 1.0f) << "the pointer shows while paused";
    Tap(QN_VK_ESCAPE);
    EXPECT_FALSE(level->paused) << "play goes on as the window closes";
    EXPECT_FALSE(Frozen());
    // The pad's Start does the same (the pad is read at the end of a frame).
    TapPad(PAD_START);
    // TapPad alone is not enough to pause; one more frame passes before `paused` is checked.
    Frames(1);
    EXPECT_TRUE(level->paused);
}

TEST_F(LevelWindowsTest, ResumeClosesTheWindowAndPlayGoesOn) {
    Tap(QN_VK_ESCAPE);
    WaitOpen(Pause());
    Choose(Pause(), "Resume ");
    EXPECT_FALSE(level->paused);
    // After 1.5 s the closed window has shrunk back to 20 wide. Escape then opens and resumes the
    // same window a second time.
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(Pause().size.x, 20.0f);
    Tap(QN_VK_ESCAPE);
    WaitOpen(Pause());
    Choose(Pause(), "Resume "); // it stays installed
    EXPECT_FALSE(level->paused);
}

TEST_F(LevelWindowsTest, ThePauseInSlowMotionGivesNormalTimeBackFirst) {
    // At half speed the key is held for one frame by hand. The pause must restore the time scale
    // to 1 before the window opens.
    Game::Instance().timeScale = 0.5f;
    QNInputInjectKey(QN_VK_ESCAPE, true);
    Frames(1);
    QNInputInjectKey(QN_VK_ESCAPE, false);
    EXPECT_TRUE(level->paused);
    EXPECT_FLOAT_EQ(Game::Instance().timeScale, 1.0f);
    WaitOpen(Pause());
}

TEST_F(LevelWindowsTest, EscapeOnTheOptionsPageGoesBackInsteadOfResuming) {
    Tap(QN_VK_ESCAPE);
    WaitOpen(Pause());
    // The options page widens the window to 190. Escape here returns to the 100-wide first page
    // and stays paused; only a second Escape resumes.
    Choose(Pause(), "Options");
    WaitOpen(Pause());
    EXPECT_TRUE(Pause().optionsShown);
    EXPECT_FLOAT_EQ(Pause().size.x, 190.0f);
    EXPECT_NE(Pause().FindText("Audio: On"), nullptr);
    Tap(QN_VK_ESCAPE);
    EXPECT_TRUE(level->paused);
    EXPECT_FALSE(Pause().optionsShown);
    WaitOpen(Pause());
    EXPECT_NE(Pause().FindText("Resume "), nullptr);
    EXPECT_EQ(Pause().FindText("Audio: On"), nullptr);
    EXPECT_FLOAT_EQ(Pause().size.x, 100.0f);
    Tap(QN_VK_ESCAPE);
    EXPECT_FALSE(level->paused);
}

TEST_F(LevelWindowsTest, TheOptionsTogglesActOncePerSecondAtMost) {
    Game& g = Game::Instance();
    Tap(QN_VK_ESCAPE);
    WaitOpen(Pause());
    Choose(Pause(), "Options");
    WaitOpen(Pause());
    const bool wasFullscreen = g.fullscreen;
    // Choose's own Enter switches fullscreen. The Enter tapped straight after falls within the
    // one-second cool-down and is ignored. After a full second, the next Enter switches it back.
    Choose(Pause(), "Fullscreen: Off");
    Tap(QN_VK_RETURN);
    EXPECT_NE(g.fullscreen, wasFullscreen) << "switched once";
    Seconds(1.0f);
    Tap(QN_VK_RETURN);
    EXPECT_EQ(g.fullscreen, wasFullscreen);
    Choose(Pause(), "Audio: On");
    Seconds(1.0f);
    // Of the two Enters a second apart from the last switch, only the first acts, so audio ends
    // muted rather than toggled twice.
    Tap(QN_VK_RETURN);
    Tap(QN_VK_RETURN);
    EXPECT_TRUE(g.muted);
    Choose(Pause(), "Close Options");
    WaitOpen(Pause());
    EXPECT_FALSE(Pause().optionsShown);
}

TEST_F(LevelWindowsTest, QuitAsksFirstThenFadesOutForHalfASecondToTheMainMenu) {
    Tap(QN_VK_ESCAPE);
    WaitOpen(Pause());
    // "No" and Escape both come back to the pause window, still paused.
    for (const bool escape : {false, true}) {
        Choose(Pause(), "Quit ");
        WaitOpen(Pause());
        EXPECT_NE(Pause().FindText("Do you want to leave the level?"), nullptr);
        EXPECT_EQ(Current<MainMenu>(), nullptr) << "the level is still there";
        if (escape)
            Tap(QN_VK_ESCAPE);
        else
            Choose(Pause(), "No");
        WaitOpen(Pause());
        EXPECT_TRUE(level->paused);
        EXPECT_NE(Pause().FindText("Resume "), nullptr);
    }
    Choose(Pause(), "Quit ");
    WaitOpen(Pause());
    Choose(Pause(), "Yes");
    // FramesUntil counts frames until the menu is current. A half-second fade at 60 frames a
    // second is 30 frames, so 31 ± 2 allows for the frame that takes the "Yes".
    const int frames = FramesUntil([] { return Current<MainMenu>() != nullptr; }, 60);
    EXPECT_NEAR(frames, 31, 2);
}

TEST_F(LevelWindowsTest, DeathOpensTheDeathWindowAndTryAgainStandsBladeUpOnTheNextFrame) {
    ASSERT_NE(level->player, nullptr);
    EXPECT_FLOAT_EQ(level->hud->health.fill, 1.0f);
    // Health is measured in bars of 1.0, so -10 empties it. The HUD's fill must reach 0 and pulse
    // within a quarter second.
    level->player->ChangeHealth(-10.0f, nullptr);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(level->hud->health.fill, 0.0f) << "the player's health reaches the HUD";
    EXPECT_TRUE(level->hud->health.pulsing);
    // FramesUntil gives a negative count when the death window never shows within 300 frames, so
    // this stops the test there.
    ASSERT_GE(FramesUntil([&] { return level->deathShown; }, 300), 0);
    WaitOpen(Death());
    EXPECT_FLOAT_EQ(Death().size.x, 140.0f);
    const UIText* title = Death().FindText("Blade died");
    ASSERT_NE(title, nullptr);
    EXPECT_LE(title->width, Death().size.x - 20.0f) << "the title stays inside the frame";
    // The pause key does nothing now.
    Tap(QN_VK_ESCAPE);
    EXPECT_FALSE(level->paused);
    Choose(Death(), "Try again");
    // "Try again" keeps the same scene: no next scene is queued and deathShown clears at once,
    // while only the screen fades back in over about half a second.
    EXPECT_EQ(Game::Instance().nextScene, nullptr) << "the same level plays on";
    EXPECT_EQ(Current<LevelScene>(), level);
    EXPECT_FALSE(level->deathShown) << "no fade-out: Blade stands again at once";
    ASSERT_NE(level->player, nullptr);
    EXPECT_EQ(level->player->state, PlayerIdle);
    EXPECT_FLOAT_EQ(level->player->health, 1.0f);
    EXPECT_GT(FadeTransition::Instance().color[3], 0.5f) << "the room fades in";
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(FadeTransition::Instance().color[3], 0.0f);
    EXPECT_FLOAT_EQ(level->hud->health.fill, 1.0f);
}

// "Watch" starts the game a second time on the level's recording, from
// before the fall; the level plays on meanwhile. The death also counts
// in the level's tally, with the health it lost.
TEST_F(LevelWindowsTest, WatchShowsTheFallInAWindowOfItsOwn) {
    Game& game = Game::Instance();
    // The playback is started from the program built beside the tests.
    game.replay.watchProgram = BuildDir() + "/quorvane";
    // A second of play passes before the fall.
    Seconds(1.0f);
    level->player->ChangeHealth(-10.0f, nullptr);
    ASSERT_GE(FramesUntil([&] { return level->deathShown; }, 300), 0);
    EXPECT_EQ(level->Tally().deaths, 1);
    EXPECT_FLOAT_EQ(level->Tally().damage, 1.0f) << "a full bar lost";
    WaitOpen(Death());
    EXPECT_NE(Death().FindText("Watch"), nullptr);
    Seconds(1.5f); // the recording is flushed past the fall
    Choose(Death(), "Watch");
    // `watcher` holds the child's process id; a positive value means a playback process was
    // started.
    const int watcher = game.replay.watcher;
    ASSERT_GT(watcher, 0) << "a playback was started";
    // It reads the recording and opens its window: still running a moment
    // later (a refused recording ends at once, status 2).
    int status = 0;
    pid_t ended = 0;
    // The test polls up to 30 times, one frame and 100 ms each, about three seconds. With WNOHANG,
    // waitpid returns 0 while the child still runs, so a living playback leaves `ended` at 0.
    for (int i = 0; i < 30 && ended == 0; ++i) {
        Frames(1);
        usleep(100000);
        ended = waitpid(watcher, &status, WNOHANG);
    }
    EXPECT_EQ(ended, 0) << "the playback ended with status " << WEXITSTATUS(status);
    if (ended == 0) {
        // The still-running playback is stopped and reaped here, so no child process outlives the
        // test.
        kill(watcher, SIGTERM);
        waitpid(watcher, &status, 0);
    }
    // The process id just reaped is cleared from the game.
    game.replay.watcher = -1;
    EXPECT_EQ(Current<LevelScene>(), level) << "the level stays";
}

TEST_F(LevelWindowsTest, BackToMenuLeavesAtOnce) {
    level->player->ChangeHealth(-10.0f, nullptr);
    ASSERT_GE(FramesUntil([&] { return level->deathShown; }, 300), 0);
    WaitOpen(Death());
    // "Back to menu" has no fade: the main menu is current after one frame.
    Choose(Death(), "Back to menu ");
    Frames(1);
    EXPECT_NE(Current<MainMenu>(), nullptr);
}

} // namespace
