// Keyboard snapshots, virtual-key mapping and the game pad's mappings.
#include "core/GamePad.h"
#include "core/PromptGlyphs.h"
#include "core/Session.h"
#include "engine/QNInput.h"
#include "engine/QNKeys.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <set>

namespace {

// Each test starts from a reset input state with scripted input turned on, so no key or cursor
// state from an earlier test reaches its frame-by-frame checks; TearDown turns scripting off again
// afterwards.
class ScriptedInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        QNInputReset();
        QNInputSetScripted(true);
    }
    void TearDown() override { QNInputSetScripted(false); }
};

// Space is held for three snapshots and let go on the fourth: current follows each injected state,
// triggered is 1 only on the first snapshot it is down, and released is 1 only on the first
// snapshot it is up.
TEST_F(ScriptedInputTest, HeldKeyTriggersOnceAndReleasesAfterLettingGo) {
    const int expectedTriggered[] = {1, 0, 0, 0};
    const int expectedReleased[] = {0, 0, 0, 1};
    for (int frame = 0; frame < 4; ++frame) {
        QNInputInjectKey(QN_VK_SPACE, frame < 3);
        // Each update takes one snapshot, and triggered and released compare it with the one
        // before.
        QNInputUpdate();
        EXPECT_EQ(QNInputCheckCurr(QN_VK_SPACE), frame < 3 ? 1 : 0) << frame;
        EXPECT_EQ(QNInputCheckTriggered(QN_VK_SPACE), expectedTriggered[frame]) << frame;
        EXPECT_EQ(QNInputCheckReleased(QN_VK_SPACE), expectedReleased[frame]) << frame;
    }
}

// Only the right shift is pressed, yet the shared shift code reads held; the shared control code
// stays unheld, so this is not just any modifier lighting every shared code.
TEST_F(ScriptedInputTest, SideSpecificModifiersAlsoReportTheSharedCode) {
    QNInputInjectKey(QN_VK_RSHIFT, true);
    QNInputUpdate();
    EXPECT_TRUE(QNInputCheckCurr(QN_VK_SHIFT));
    EXPECT_FALSE(QNInputCheckCurr(QN_VK_CONTROL));
}

// Position is the latest injected point; delta is its move since the previous snapshot: 130 - 100
// = 30 and 62 - 50 = 12.
TEST_F(ScriptedInputTest, CursorDeltaIsTheMoveSinceTheLastSnapshot) {
    QNInputInjectCursor(100, 50);
    QNInputUpdate();
    QNInputInjectCursor(130, 62);
    QNInputUpdate();
    int32_t x, y, dx, dy;
    QNInputGetCursorPosition(&x, &y);
    QNInputGetCursorPositionDelta(&dx, &dy);
    EXPECT_EQ(x, 130);
    EXPECT_EQ(y, 62);
    EXPECT_EQ(dx, 30);
    EXPECT_EQ(dy, 12);
}

// A scancode the mapping does not know gives 0; a failure prints SDL's name for the scancode.
TEST(VirtualKeyTest, ScancodesMapToTheirVirtualKeys) {
    struct Case {
        SDL_Scancode sc;
        uint8_t vk;
    } cases[] = {
        {SDL_SCANCODE_A, 0x41},      {SDL_SCANCODE_E, 0x45},     {SDL_SCANCODE_Z, 0x5A},
        {SDL_SCANCODE_0, 0x30},      {SDL_SCANCODE_9, 0x39},     {SDL_SCANCODE_RETURN, 0x0D},
        {SDL_SCANCODE_ESCAPE, 0x1B}, {SDL_SCANCODE_SPACE, 0x20}, {SDL_SCANCODE_LEFT, 0x25},
        {SDL_SCANCODE_UP, 0x26},     {SDL_SCANCODE_RIGHT, 0x27}, {SDL_SCANCODE_DOWN, 0x28},
        {SDL_SCANCODE_LSHIFT, 0xA0}, {SDL_SCANCODE_F1, 0x70},    {SDL_SCANCODE_F12, 0x7B},
        {SDL_SCANCODE_KP_5, 0x65},   {SDL_SCANCODE_TAB, 0x09},   {SDL_SCANCODE_UNKNOWN, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(QNInputVirtualKeyFromScancode(c.sc), c.vk) << SDL_GetScancodeName(c.sc);
}

// Raw values up to 7849 either way read 0. From 7850 the value is not rescaled from the dead
// zone's edge but is raw / 32767: 7850 / 32767 ≈ 0.23957, and the most negative raw, -32768, reads
// slightly past -1.
TEST(GamePadMappingTest, ControllerStickDeadZone) {
    struct Case {
        int16_t raw;
        float value;
    } cases[] = {{7849, 0.0f}, {-7849, 0.0f}, {7850, 0.23957}, {32767, 1.0f}, {-32768, -1.00003f}};
    for (const Case& c : cases)
        EXPECT_NEAR(GamePad::ControllerAxis(c.raw), c.value, 1e-4f) << c.raw;
}

// Past a dead zone of 240 the joystick axis reads raw / 1000, e.g. 241 gives 0.241.
TEST(GamePadMappingTest, JoystickAxesAndUpIsPositive) {
    EXPECT_EQ(GamePad::JoystickAxis(240), 0.0f);
    EXPECT_NEAR(GamePad::JoystickAxis(241), 0.241f, 1e-6f);
    GamePad pad;
    pad.SetScripted(true);
    JoystickState js;
    js.x = 500;
    // Pushing up gives a negative raw y, but LeftStick reports +1: the y axis is flipped so that
    // up is positive, while x = 500 passes through as 0.5.
    js.y = -1000; // pushed up
    pad.InjectJoystick(js);
    pad.PollDirectInput(0.016f);
    float x, y;
    pad.LeftStick(&x, &y);
    EXPECT_NEAR(x, 0.5f, 1e-6f);
    EXPECT_NEAR(y, 1.0f, 1e-6f);
}

// Buttons 0 to 9 each report exactly one pad bit; the value 0x80 is used as the pressed state.
TEST(GamePadMappingTest, JoystickButtonsAndHatFollowTheTable) {
    struct Case {
        int button;
        uint16_t bit;
    } buttons[] = {{0, PAD_A},
                   {1, PAD_B},
                   {2, PAD_X},
                   {3, PAD_Y},
                   {4, PAD_LEFT_SHOULDER},
                   {5, PAD_RIGHT_SHOULDER},
                   {6, PAD_BACK},
                   {7, PAD_START},
                   {8, PAD_LEFT_THUMB},
                   {9, PAD_RIGHT_THUMB}};
    for (const Case& c : buttons) {
        JoystickState s;
        s.buttons[c.button] = 0x80;
        EXPECT_TRUE(GamePad::JoystickPressed(s, c.bit)) << c.button;
        // The complement of the bit, masked to 16 bits, holds every other bit, so this checks that
        // no other bit reports pressed.
        EXPECT_FALSE(GamePad::JoystickPressed(s, static_cast<uint16_t>(~c.bit & 0xFFFF)))
            << c.button;
    }
    // Hat positions become hundredths of a degree clockwise from up in 4500 steps. A diagonal
    // presses both of its direction bits, and centred gives 0xFFFFFFFF with no bits pressed.
    struct Hat {
        uint8_t sdl;
        uint32_t hundredths;
        uint16_t bits;
    } hats[] = {{SDL_HAT_UP, 0, PAD_UP},           {SDL_HAT_RIGHTUP, 4500, PAD_UP | PAD_RIGHT},
                {SDL_HAT_RIGHT, 9000, PAD_RIGHT},  {SDL_HAT_RIGHTDOWN, 13500, PAD_RIGHT | PAD_DOWN},
                {SDL_HAT_DOWN, 18000, PAD_DOWN},   {SDL_HAT_LEFTDOWN, 22500, PAD_DOWN | PAD_LEFT},
                {SDL_HAT_LEFT, 27000, PAD_LEFT},   {SDL_HAT_LEFTUP, 31500, PAD_LEFT | PAD_UP},
                {SDL_HAT_CENTERED, 0xFFFFFFFFu, 0}};
    for (const Hat& h : hats) {
        JoystickState s;
        s.pov[0] = GamePad::HatToHundredthsOfDegrees(h.sdl);
        EXPECT_EQ(s.pov[0], h.hundredths);
        for (uint16_t bit : {PAD_UP, PAD_DOWN, PAD_LEFT, PAD_RIGHT})
            EXPECT_EQ(GamePad::JoystickPressed(s, bit), (h.bits & bit) != 0)
                << "hat " << h.hundredths << " bit " << bit;
    }
}

// IsTriggered asks whether some bit of the mask is down now while none was down on the poll
// before. For example, A held with B newly pressed is triggered for B alone but not for A | B.
TEST(GamePadMappingTest, TriggeredIsANewPressOfAnyMaskBit) {
    GamePad pad;
    pad.SetScripted(true);
    ControllerState s;
    s.buttons = PAD_A;
    pad.InjectController(s);
    pad.PollXInput(0.016f);
    // deviceKind reads 0 while a controller state is injected and 2 after InjectNone.
    EXPECT_EQ(pad.deviceKind, 0);
    EXPECT_TRUE(pad.IsTriggered(PAD_A | PAD_B));
    EXPECT_TRUE(pad.IsButtonHeld(PAD_A));
    pad.PollXInput(0.016f);
    EXPECT_FALSE(pad.IsTriggered(PAD_A)) << "still held";
    s.buttons = PAD_A | PAD_B;
    pad.InjectController(s);
    pad.PollXInput(0.016f);
    EXPECT_FALSE(pad.IsTriggered(PAD_A | PAD_B)) << "a bit of the mask was already down";
    EXPECT_TRUE(pad.IsTriggered(PAD_B));
    pad.InjectNone();
    pad.PollXInput(0.016f);
    EXPECT_EQ(pad.deviceKind, 2) << "unplugged";
    EXPECT_FALSE(pad.IsTriggered(0xFFFF));
}

// Prompts and lists name the inputs of the device the player used last: a
// pad turning up, its buttons, stick and trigger make it the pad; a key or
// the pointer moving make it the keyboard, and so does unplugging the pad.
TEST_F(ScriptedInputTest, TheDeviceInUseIsTheOneUsedLast) {
    Session& rt = Session::Get();
    GamePad& pad = rt.gamePad;
    pad.SetScripted(true);
    // One frame in the game's order: inject the pad state, snapshot the keyboard and poll the pad,
    // and only then let NoticeInputDevice choose. Done in this order, it sees this frame's
    // snapshots of both devices.
    const auto frame = [&](ControllerState s) {
        pad.InjectController(s);
        QNInputUpdate();
        pad.PollXInput(1.0f / 60.0f);
        rt.NoticeInputDevice();
        return rt.PadInUse();
    };
    // Before any pad state is injected, a keyboard snapshot alone leaves the keyboard in use.
    QNInputUpdate();
    rt.NoticeInputDevice();
    EXPECT_FALSE(rt.PadInUse()) << "no pad";
    ControllerState rest;
    EXPECT_TRUE(frame(rest)) << "a pad plugged in is taken up";
    QNInputInjectKey(QN_VK_E, true);
    EXPECT_FALSE(frame(rest)) << "a key";
    QNInputInjectKey(QN_VK_E, false);
    // Once nothing is pressed, the choice stays with whichever device acted last, so idle frames
    // never switch devices.
    EXPECT_FALSE(frame(rest)) << "the keyboard stays in use with nothing pressed";
    ControllerState a = rest;
    a.buttons = PAD_A;
    EXPECT_TRUE(frame(a)) << "a button";
    EXPECT_TRUE(frame(rest)) << "the pad stays in use when let go";
    // A pointer move counts as keyboard activity, just as a key does.
    QNInputInjectCursor(40, 30);
    EXPECT_FALSE(frame(rest)) << "the pointer moved";
    ControllerState stick = rest;
    // 20000 is well past the 7849 dead zone, so the stick counts as used.
    stick.thumbLX = 20000;
    EXPECT_TRUE(frame(stick)) << "the stick";
    QNInputInjectKey(QN_VK_W, true);
    EXPECT_FALSE(frame(rest));
    QNInputInjectKey(QN_VK_W, false);
    ControllerState trigger = rest;
    trigger.leftTrigger = 200;
    EXPECT_TRUE(frame(trigger)) << "the aiming trigger";
    // With the pad gone, the keyboard is taken up again with no key pressed.
    pad.InjectNone();
    QNInputUpdate();
    pad.PollXInput(1.0f / 60.0f);
    rt.NoticeInputDevice();
    EXPECT_FALSE(rt.PadInUse()) << "unplugged";
    pad.SetScripted(false);
}

// Each controller type shows its maker's buttons: the family follows SDL's
// type, and every family has its own picture for every button.
TEST(PadGlyphsTest, EachControllerTypeShowsItsFamilysButtons) {
    // For each SDL type, the test checks the family it maps to, the picture of the X button and
    // the name of the A button in that family; the virtual and unknown types both fall to the
    // generic family.
    const struct {
        SDL_GameControllerType type;
        PadFamily family;
        const char* talk;  // the picture of the default talk button (X)
        const char* cross; // the name of the bottom face button
    } cases[] = {
        {SDL_CONTROLLER_TYPE_XBOX360, PadFamily::Xbox, "popup_pad_xbox_x.png", "A"},
        {SDL_CONTROLLER_TYPE_XBOXONE, PadFamily::Xbox, "popup_pad_xbox_x.png", "A"},
        {SDL_CONTROLLER_TYPE_PS4, PadFamily::PlayStation, "popup_pad_playstation_x.png", "Cross"},
        {SDL_CONTROLLER_TYPE_PS5, PadFamily::PlayStation, "popup_pad_playstation_x.png", "Cross"},
        {SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO, PadFamily::Nintendo, "popup_pad_nintendo_x.png",
         "A"},
        {SDL_CONTROLLER_TYPE_UNKNOWN, PadFamily::Generic, "popup_pad_generic_x.png", "A"},
        {SDL_CONTROLLER_TYPE_VIRTUAL, PadFamily::Generic, "popup_pad_generic_x.png", "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.talk);
        EXPECT_EQ(PadFamilyOfType(c.type), c.family);
        EXPECT_EQ(PadPromptImage(PAD_X, c.family), c.talk);
        EXPECT_EQ(PadButtonName(PAD_A, c.family), c.cross);
    }
    EXPECT_EQ(PadButtonName(PAD_START, PadFamily::PlayStation), "Options");
    EXPECT_EQ(PadButtonName(PAD_LEFT_SHOULDER, PadFamily::Nintendo), "L");
    EXPECT_EQ(PadAimTriggerName(PadFamily::PlayStation), "L2");
    // No pad button: the plain cap, never a missing picture.
    EXPECT_EQ(PadPromptImage(0, PadFamily::Xbox), kPlainKeyCap);
    // The set counts distinct picture files. Equalling families times buttons means no two caps
    // share a file, as long as the caps list holds one entry per family and button.
    std::set<std::string> files;
    for (const PadCap& cap : PadCaps())
        files.insert(cap.file);
    EXPECT_EQ(files.size(), static_cast<size_t>(kPadFamilyCount) * PadButtons().size())
        << "one picture per family and button";
}

} // namespace
