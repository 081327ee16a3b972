// Windows driven through the real game loop: keyboard, pad and mouse
// navigation, the press on release, the open animation and fading pages.
#include "render/PostProcessor.h"
#include "render/Sprite2D.h"

#include "program/UiDriver.h"

#include <memory>
#include <vector>

namespace {

// A scene that shows one window over black, drawn as the menus draw theirs.
class WindowScene : public Scene {
public:
    void Load() override {
        Scene::Load();
        // The window is built on Load, and Unload resets it before calling Scene::Unload, so the
        // window is gone before the base scene unloads.
        window = std::make_unique<Window>(0.0f, 0.0f, 20.0f, 20.0f, RenderColor{0, 0, 0, 0});
    }
    void Init() override {}
    // The window is the only thing the scene updates, so every navigation, press and animation
    // these tests check advances through this call, once per frame.
    void Update(float dt) override { window->Update(dt); }
    void Draw(int pass) override {
        // Pass 0 draws the window and returns early; any other pass only lights and presents, so
        // the window is drawn once per frame.
        if (pass == 0) {
            postProcessor->Begin();
            postProcessor->ClearOverlay();
            window->Draw(postProcessor);
            return;
        }
        postProcessor->BeginLighting(7, 1, 2);
        postProcessor->Present(0);
    }
    void Unload() override {
        window.reset();
        Scene::Unload();
    }
    // Tests take raw pointers into this window; they stay valid only until Unload resets it.
    std::unique_ptr<Window> window;
};

class WindowTest : public UiDriver {
protected:
    // A window with a title, two buttons around a grey inert line, opened
    // with a background and waited for.
    void StartMenu(float backgroundOpacity = 0.6f) {
        Start([] { return new WindowScene(); });
        w = Current<WindowScene>()->window.get();
        // The order in which elements are added fixes their indices: Title 0, First 1, Grey 2,
        // Second 3. Two Down taps from nothing therefore give selectedIndex 3, with the inert Grey
        // line skipped.
        w->AddText("Title", {0.0f, 60.0f}, {1.0f, 1.0f});
        // The trailing flag differs between the two buttons: First (true) keeps acting on every
        // press, while Second (false) has its onPress cleared by its own release.
        first = w->AddButton(
            "First", {0.0f, 20.0f}, [this] { actions.push_back("First"); }, true);
        w->AddText("Grey", {0.0f, 0.0f});
        second = w->AddButton(
            "Second", {0.0f, -20.0f}, [this] { actions.push_back("Second"); }, false);
        // The alpha of this background colour matters: with 0 the window ignores keys but still
        // answers the mouse.
        w->Open(nullptr, {0.0f, 0.0f}, {200.0f, 160.0f}, {0.0f, 0.0f, 0.0f, backgroundOpacity},
                1.0f, 1.0f);
        // Input resumes after 0.8 s; the content has its full size at 1.4 s.
        WaitOpen(*w);
        // The 0.8 s that WaitOpen covers plus these 0.6 s reach the 1.4 s at which the content is
        // full size, so the pointer aims at buttons of their final size.
        Seconds(0.6f);
    }

    Window* w = nullptr;
    UIText* first = nullptr;
    UIText* second = nullptr;
    // Each button callback appends its label here, so tests compare the exact sequence of actions,
    // not just a count.
    std::vector<std::string> actions;
};

TEST_F(WindowTest, OpeningIsBusyUntilThePlaceIsReachedAndCallsBackWhenTheContentHasGrown) {
    Start([] { return new WindowScene(); });
    Window& win = *Current<WindowScene>()->window;
    int opened = 0;
    win.Open([&] { ++opened; }, {30.0f, -10.0f}, {100.0f, 80.0f}, {0.0f, 0.0f, 0.0f, 0.8f}, 1.0f,
             1.0f);
    EXPECT_TRUE(win.busy);
    EXPECT_EQ(win.contentOpacity, 0.0f);
    // 48 frames for 0.8 s means one step is a sixtieth of a second; the tolerance of 1 allows for
    // where the frame boundary falls.
    const int movedIn = FramesUntil([&] { return !win.busy; });
    EXPECT_NEAR(movedIn, 48, 1) << "0.8 s";
    EXPECT_FLOAT_EQ(win.position.x, 30.0f);
    EXPECT_FLOAT_EQ(win.size.y, 80.0f);
    EXPECT_EQ(opened, 0);
    EXPECT_LT(win.contentScale.x, 1.0f);
    const int grown = FramesUntil([&] { return opened > 0; });
    // 1.4 s is 84 frames in all. The callback waits for the content to finish growing, not for the
    // window to stop moving, which is why `opened` is still 0 at the move's end.
    EXPECT_NEAR(movedIn + grown, 84, 1) << "1.4 s";
    EXPECT_FLOAT_EQ(win.contentScale.x, 1.0f);
    EXPECT_FLOAT_EQ(win.contentOpacity, 1.0f);
    EXPECT_FLOAT_EQ(win.frame[0]->tint[3], 1.0f) << "the frame fades in with the content";
    EXPECT_TRUE(win.Showing());
}

TEST_F(WindowTest, KeysAndPadMoveTheHighlightOverInteractiveLinesOnlyAndWrap) {
    StartMenu();
    EXPECT_EQ(Highlighted(*w), "");
    // From no highlight, Down lands on the first interactive line, index 1, skipping the Title at
    // 0.
    Tap(QN_VK_DOWN);
    EXPECT_EQ(Highlighted(*w), "First") << "down starts from the top";
    EXPECT_TRUE(first->selected);
    EXPECT_TRUE(first->stickySelection);
    Tap(QN_VK_DOWN);
    EXPECT_EQ(Highlighted(*w), "Second") << "the grey line is passed by";
    EXPECT_FALSE(first->selected);
    TapPad(PAD_DOWN);
    EXPECT_EQ(Highlighted(*w), "First") << "wraps from the end";
    TapPad(PAD_UP);
    EXPECT_EQ(Highlighted(*w), "Second") << "wraps from the start";

    // The highlight shows: green and larger once its 0.2 s have passed.
    Seconds(0.25f);
    // The check runs at 0.25 s, after the 0.2 s transition. Highlighted Second is green with a 0.2
    // scale offset, and First is back to red with no offset.
    EXPECT_FLOAT_EQ(second->color[0], 0.0f);
    EXPECT_FLOAT_EQ(second->color[1], 1.0f);
    EXPECT_FLOAT_EQ(second->scaleOffset.x, 0.2f);
    EXPECT_FLOAT_EQ(first->color[0], 1.0f);
    EXPECT_FLOAT_EQ(first->scaleOffset.x, 0.0f);
}

TEST_F(WindowTest, UpFromNothingStartsFromTheBottomAndBothAtOnceDoNothing) {
    StartMenu();
    // Both arrows held in the same frame cancel each other and leave -1. Afterwards Up alone
    // starts from the bottom, on Second.
    QNInputInjectKey(QN_VK_UP, true);
    QNInputInjectKey(QN_VK_DOWN, true);
    Frames(1);
    QNInputInjectKey(QN_VK_UP, false);
    QNInputInjectKey(QN_VK_DOWN, false);
    Frames(1);
    EXPECT_EQ(w->selectedIndex, -1);
    Tap(QN_VK_UP);
    EXPECT_EQ(Highlighted(*w), "Second");
}

TEST_F(WindowTest, AWindowWithNothingToPressKeepsNoHighlight) {
    Start([] { return new WindowScene(); });
    Window& win = *Current<WindowScene>()->window;
    win.AddText("Only words", {0.0f, 0.0f});
    win.Open(nullptr, {0.0f, 0.0f}, {200.0f, 100.0f}, {0.0f, 0.0f, 0.0f, 0.6f}, 1.0f, 1.0f);
    WaitOpen(win);
    // With only an inert line there is no target, so neither direction moves the index off -1.
    Tap(QN_VK_DOWN);
    Tap(QN_VK_UP);
    EXPECT_EQ(win.selectedIndex, -1);
}

TEST_F(WindowTest, EnterHeldAndReleasedPressesOnceAndActsOnRelease) {
    StartMenu();
    Tap(QN_VK_DOWN);
    std::vector<bool> calls;
    auto action = first->onPress;
    // The wrapper records each call's state and still forwards it to the original, so the button's
    // own behaviour is unchanged.
    first->onPress = [&calls, action](UIElement* e, bool state) {
        calls.push_back(state);
        return action(e, state);
    };
    QNInputInjectKey(QN_VK_RETURN, true);
    Frames(20);
    // Holding Enter for 20 frames gives exactly one call with true; the action only runs on the
    // false call that comes with the release.
    EXPECT_EQ(calls, std::vector<bool>{true});
    EXPECT_TRUE(first->pressed);
    EXPECT_TRUE(actions.empty()) << "nothing happens while held";
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(first->color[2], 0.0f) << "yellow while held";
    QNInputInjectKey(QN_VK_RETURN, false);
    Frames(20);
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    EXPECT_EQ(actions, std::vector<std::string>{"First"});
    EXPECT_FLOAT_EQ(first->color[1], 0.0f) << "red once released";
}

TEST_F(WindowTest, AButtonThatLeavesIsDroppedByItsReleaseAndAKeptOneActsAgain) {
    StartMenu();
    Tap(QN_VK_DOWN); // First: kept
    // Two taps on First act twice because it is kept. The next pair on Second acts once, since its
    // release empties onPress.
    Tap(QN_VK_RETURN);
    Tap(QN_VK_RETURN);
    Tap(QN_VK_DOWN); // Second: dropped by its release
    Tap(QN_VK_RETURN);
    Tap(QN_VK_RETURN);
    EXPECT_EQ(actions, (std::vector<std::string>{"First", "First", "Second"}));
    EXPECT_FALSE(second->onPress);
}

TEST_F(WindowTest, AMouseHighlightVanishesWhenThePointerLeavesAndAKeyboardOneStays) {
    StartMenu();
    PointAt(first);
    Frames(1);
    EXPECT_EQ(Highlighted(*w), "First");
    // A pointer highlight is not sticky, unlike the arrow one, so moving the pointer away clears
    // it; a sticky highlight survives the pointer resting elsewhere.
    EXPECT_FALSE(first->stickySelection);
    PointAt(-300.0f, -170.0f);
    Frames(1);
    EXPECT_EQ(w->selectedIndex, -1);
    EXPECT_FALSE(first->selected);

    Tap(QN_VK_DOWN);
    Tap(QN_VK_DOWN);
    EXPECT_EQ(Highlighted(*w), "Second");
    PointAt(250.0f, 150.0f);
    Frames(5);
    EXPECT_EQ(Highlighted(*w), "Second");
    EXPECT_TRUE(second->selected);

    // The pointer on another button takes the highlight over.
    PointAt(first);
    Frames(1);
    EXPECT_EQ(Highlighted(*w), "First");
    EXPECT_FALSE(second->selected);
}

TEST_F(WindowTest, AClickActsOnReleaseAndTheHitBoxReachesTheTextSizeAroundItsCentre) {
    StartMenu();
    first->onSelect = [](UIElement*, bool) { return true; }; // keep the size steady
    const Vec2 size = first->GetSize();
    const Vec2 at = first->GetPosition();
    ASSERT_GT(size.x, 10.0f);
    struct Case {
        float dx, dy;
        bool hit;
    } cases[] = {{0.0f, 0.0f, true}, {0.95f, 0.0f, true},  {-0.95f, 0.0f, true},
                 {0.0f, 0.9f, true}, {1.05f, 0.0f, false}, {0.0f, -1.1f, false}};
    for (const Case& c : cases) {
        PointAt(at.x + c.dx * size.x, at.y + c.dy * std::fabs(size.y));
        Frames(1);
        EXPECT_EQ(first->selected, c.hit) << c.dx << ", " << c.dy;
    }
    PointAt(first);
    QNInputInjectKey(QN_VK_LBUTTON, true);
    Frames(3);
    EXPECT_TRUE(first->pressed);
    EXPECT_TRUE(actions.empty());
    QNInputInjectKey(QN_VK_LBUTTON, false);
    // The action runs on the first frame after the release; the next 3 frames confirm it does not
    // repeat.
    Frames(1);
    EXPECT_EQ(actions, std::vector<std::string>{"First"});
    Frames(3);
    EXPECT_EQ(actions.size(), 1u);
    // The grey line takes no clicks.
    PointAt(0.0f, 0.0f);
    QNInputInjectKey(QN_VK_LBUTTON, true);
    Frames(1);
    QNInputInjectKey(QN_VK_LBUTTON, false);
    Frames(1);
    EXPECT_EQ(w->selectedIndex, -1);
    EXPECT_EQ(actions.size(), 1u);
}

TEST_F(WindowTest, APointerRestingOnAButtonDoesNotReleaseAPressHeldOnTheKeys) {
    StartMenu();
    Tap(QN_VK_DOWN);
    PointAt(first);
    Frames(1);
    // The pointer rests on the same button, yet the press still waits for Enter's release, not for
    // mouse state.
    QNInputInjectKey(QN_VK_RETURN, true);
    Frames(10);
    EXPECT_TRUE(actions.empty());
    QNInputInjectKey(QN_VK_RETURN, false);
    Frames(10);
    EXPECT_EQ(actions, std::vector<std::string>{"First"});
}

// A pointer left resting on a line (the mouse put down over the menu) must
// not take the highlight back from the arrows every frame; moved or
// clicked, it takes it again.
TEST_F(WindowTest, APointerAtRestLeavesTheHighlightToTheKeys) {
    StartMenu();
    PointAt(first);
    Frames(1);
    EXPECT_EQ(Highlighted(*w), "First");
    // The arrow moves the highlight off First while the pointer stays on First; the resting
    // pointer does not take it back in the next 5 frames.
    Tap(QN_VK_DOWN);
    EXPECT_EQ(Highlighted(*w), "Second") << "the arrow moves off the line under the pointer";
    Frames(5);
    EXPECT_EQ(Highlighted(*w), "Second");
    // Up from Second goes to First, then wraps to Second.
    TapPad(PAD_UP);
    TapPad(PAD_UP);
    EXPECT_EQ(Highlighted(*w), "Second") << "round the menu and back, with the pad";
    Tap(QN_VK_RETURN);
    EXPECT_EQ(actions, std::vector<std::string>{"Second"}) << "Enter presses the keys' line";
    PointAt(first);
    // A click, unlike a resting pointer, takes the highlight back, so First acts.
    QNInputInjectKey(QN_VK_LBUTTON, true);
    Frames(1);
    QNInputInjectKey(QN_VK_LBUTTON, false);
    Frames(1);
    EXPECT_EQ(actions, (std::vector<std::string>{"Second", "First"})) << "a click takes it";
}

// The left stick moves the highlight and changes values as the arrows do:
// one step per push past half-way, along the way it leans most.
TEST_F(WindowTest, TheLeftStickStepsLikeTheArrows) {
    StartMenu();
    int adjusted = 0;
    first->onAdjust = [&](int step) { adjusted += step; };
    Game& g = Game::Instance();
    ControllerState state;
    // The pad is read at the end of a frame: the window answers in the next.
    const auto lean = [&](int16_t x, int16_t y, int frames) {
        state.thumbLX = x;
        state.thumbLY = y;
        ++state.packetNumber;
        g.gamePad.InjectController(state);
        Frames(frames);
    };
    // Half of the int16 range is about 16384, so 30000 counts as a push and 12000 does not.
    lean(0, -30000, 10); // down, held
    EXPECT_EQ(Highlighted(*w), "First") << "one step for a push, however long it is held";
    lean(0, -12000, 2); // back under half-way, but still pushed: no new push
    lean(0, -30000, 2);
    EXPECT_EQ(Highlighted(*w), "First");
    lean(0, 0, 2);
    lean(0, -30000, 2);
    EXPECT_EQ(Highlighted(*w), "Second") << "back to the middle and down again";
    lean(0, 30000, 2);
    EXPECT_EQ(Highlighted(*w), "First") << "straight over from down to up";
    // X leans more than Y (30000 against 20000), so the stick counts as right: one adjust step of
    // +1. Left afterwards brings the total back to 0.
    lean(30000, 20000, 2); // right and a little up: right
    EXPECT_EQ(Highlighted(*w), "First");
    EXPECT_EQ(adjusted, 1);
    lean(0, 0, 2);
    lean(-30000, 0, 2);
    EXPECT_EQ(adjusted, 0);
    lean(0, 0, 2);
}

TEST_F(WindowTest, ATransparentWindowIgnoresKeysButAnswersTheMouse) {
    StartMenu(0.0f);
    Tap(QN_VK_DOWN);
    EXPECT_EQ(w->selectedIndex, -1);
    PointAt(second);
    Frames(1);
    EXPECT_EQ(Highlighted(*w), "Second");
}

TEST_F(WindowTest, ABusyWindowIgnoresInputUntilItHasMoved) {
    Start([] { return new WindowScene(); });
    Window& win = *Current<WindowScene>()->window;
    UIText* b = win.AddButton("Go", {0.0f, 0.0f}, nullptr, true);
    win.Open(nullptr, {0.0f, 0.0f}, {200.0f, 100.0f}, {0.0f, 0.0f, 0.0f, 0.6f}, 1.0f, 1.0f);
    // At 0.4 s the window is still moving, since it stays busy until 0.8 s, so both the key and
    // the pointer are ignored.
    Seconds(0.4f);
    Tap(QN_VK_DOWN);
    EXPECT_EQ(win.selectedIndex, -1);
    PointAt(b);
    Frames(1);
    EXPECT_FALSE(b->selected);
    WaitOpen(win);
    // One frame after the window opens, the pointer still resting on the button selects it without
    // any move.
    Frames(1);
    EXPECT_TRUE(b->selected);
}

TEST_F(WindowTest, FadedElementsAreDeletedAndTheHighlightFollowsWhatRemains) {
    StartMenu();
    Tap(QN_VK_DOWN);
    Tap(QN_VK_DOWN);
    ASSERT_EQ(w->selectedIndex, 3);
    // An element above the highlight goes: the highlight stays on its line.
    w->elements[0]->FadeOut();
    // The limit of 30 frames is 0.3 s; FramesUntil returns -1 if the condition never holds within
    // it.
    EXPECT_NE(FramesUntil([&] { return w->elements.size() == 3; }, 30), -1) << "gone in 0.3 s";
    EXPECT_EQ(Highlighted(*w), "Second");
    // The highlighted element goes: nothing is highlighted.
    second->FadeOut();
    EXPECT_NE(FramesUntil([&] { return w->elements.size() == 2; }, 30), -1);
    EXPECT_EQ(w->selectedIndex, -1);
    // A fading line cannot be reached meanwhile.
    first->FadeOut();
    Tap(QN_VK_DOWN);
    EXPECT_EQ(w->selectedIndex, -1);
}

TEST_F(WindowTest, ClosingShrinksTheContentToNothingSoTheMouseFindsNoButton) {
    StartMenu();
    // Calling Open again with zero size, opacity and scale closes the window; Showing turns false
    // at once.
    w->Open(nullptr, {0.0f, 0.0f}, {20.0f, 50.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, 0.0f);
    EXPECT_FALSE(w->Showing()) << "play resumes as soon as the window starts closing";
    Seconds(1.5f);
    // After 1.5 s the content has no size, so pointing at the centre selects nothing.
    EXPECT_FLOAT_EQ(first->GetSize().x, 0.0f);
    PointAt(0.0f, 0.0f);
    Frames(2);
    EXPECT_EQ(w->selectedIndex, -1);
}

} // namespace
