// GamePad -- controllers and joysticks on SDL2, in one button vocabulary.
#include "core/GamePad.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

// ---------------------------------------------------------------------------
// Pure helpers
// ---------------------------------------------------------------------------
float GamePad::ControllerAxis(int16_t value) {
    // Readings within ±7849 of centre count as zero. Anything further out is scaled so that 32767
    // gives about 1.0 and 16384 gives about 0.5. There is no rescaling past the dead zone, so the
    // output jumps from 0 to about 0.24 at the edge.
    const int v = value;
    if (v >= 7850 || v <= -7850)
        return static_cast<float>(v) * 3.051851e-5f;
    return 0.0f;
}

// Takes the ±1000 values that ReadJoystick produces. Magnitudes under 241 read as zero, and 500
// becomes 0.5.
float GamePad::JoystickAxis(int32_t value) {
    if (value >= 241 || value <= -241)
        return static_cast<float>(value) * 0.001f;
    return 0.0f;
}

// The mask may hold several bits, and the result is true if any one of them is pressed. A button
// counts as down when its high bit 0x80 is set.
bool GamePad::JoystickPressed(const JoystickState& s, uint16_t mask) {
    static const struct {
        uint16_t bit;
        int button;
    } kButtons[] = {{PAD_A, 0},
                    {PAD_B, 1},
                    {PAD_X, 2},
                    {PAD_Y, 3},
                    {PAD_LEFT_SHOULDER, 4},
                    {PAD_RIGHT_SHOULDER, 5},
                    {PAD_BACK, 6},
                    {PAD_START, 7},
                    {PAD_LEFT_THUMB, 8},
                    {PAD_RIGHT_THUMB, 9}};
    for (const auto& b : kButtons) {
        if ((mask & b.bit) && (s.buttons[b.button] & 0x80))
            return true;
    }
    // Only the first hat is read. Each diagonal counts for both of its directions, so 4500 is both
    // up and right. The 0xFFFFFFFF that stands for an unrecognised hat position matches no
    // direction.
    const uint32_t hat = s.pov[0];
    if ((mask & PAD_UP) && (hat == 0 || hat == 4500 || hat == 31500))
        return true;
    if ((mask & PAD_DOWN) && (hat == 13500 || hat == 18000 || hat == 22500))
        return true;
    if ((mask & PAD_LEFT) && (hat == 22500 || hat == 27000 || hat == 31500))
        return true;
    if ((mask & PAD_RIGHT) && (hat == 4500 || hat == 9000 || hat == 13500))
        return true;
    return false;
}

uint32_t GamePad::HatToHundredthsOfDegrees(uint8_t hat) {
    // Each position becomes an angle in hundredths of a degree, clockwise from up. Centred, or any
    // other value, gives 0xFFFFFFFF, which JoystickPressed treats as no direction.
    switch (hat) {
    case SDL_HAT_UP:
        return 0;
    case SDL_HAT_RIGHTUP:
        return 4500;
    case SDL_HAT_RIGHT:
        return 9000;
    case SDL_HAT_RIGHTDOWN:
        return 13500;
    case SDL_HAT_DOWN:
        return 18000;
    case SDL_HAT_LEFTDOWN:
        return 22500;
    case SDL_HAT_LEFT:
        return 27000;
    case SDL_HAT_LEFTUP:
        return 31500;
    default:
        return 0xFFFFFFFFu;
    }
}

float RumbleAmount(RumbleStrength strength) {
    switch (strength) {
    case RumbleStrength::Off:
        return 0.0f;
    case RumbleStrength::Low:
        return 0.35f;
    case RumbleStrength::Full:
        break;
    }
    return 1.0f;
}

namespace {
const struct {
    RumbleStrength strength;
    const char* id;
    const char* name;
} kRumbleNames[] = {{RumbleStrength::Off, "off", "Off"},
                    {RumbleStrength::Low, "low", "Low"},
                    {RumbleStrength::Full, "full", "Full"}};
} // namespace

const char* RumbleId(RumbleStrength strength) {
    // The table is indexed by the enum's value, so its rows must stay in the same order as
    // RumbleStrength's values.
    return kRumbleNames[static_cast<int32_t>(strength)].id;
}

const char* RumbleName(RumbleStrength strength) {
    return kRumbleNames[static_cast<int32_t>(strength)].name;
}

// Matches the lowercase ids only, and leaves `out` untouched when nothing matches.
bool RumbleFromId(const char* id, RumbleStrength& out) {
    for (const auto& r : kRumbleNames) {
        if (std::string(id) == r.id) {
            out = r.strength;
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Life cycle
// ---------------------------------------------------------------------------
GamePad::GamePad() = default;

GamePad::~GamePad() {
    // Waits for a device search still running on another thread, so that its SDL queries finish
    // before the subsystems are shut down below.
    if (directInputTask.valid())
        directInputTask.wait();
    if (subsystemStarted) {
        CloseJoystick();
        if (controller)
            SDL_GameControllerClose(controller);
        controller = nullptr;
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);
    }
}

void GamePad::Init() {
    // A scripted pad never touches SDL; its state comes only from the Inject calls.
    if (scripted)
        return;
    if (!subsystemStarted) {
        // The subsystems are started once and only shut down by the destructor. A failure leaves
        // every later scan and search doing nothing.
        subsystemStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK) == 0;
        if (!subsystemStarted)
            return; // no pad support: the pad counts as absent
    }
    if (!ScanControllers()) {
        // No mapped controller: look for a plain joystick straight away.
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (!SDL_IsGameController(i)) {
                OpenJoystick(i);
                break;
            }
        }
    }
}

bool GamePad::ScanControllers() {
    if (!subsystemStarted)
        return false;
    const int count = SDL_NumJoysticks();
    // Only the first four device indices are tried, and the first mapped controller that opens
    // wins. Any controller already open is closed before it is replaced.
    for (int i = 0; i < count && i < 4; ++i) {
        if (!SDL_IsGameController(i))
            continue;
        if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
            if (controller)
                SDL_GameControllerClose(controller);
            controller = c;
            userIndex = static_cast<uint32_t>(i);
            deviceKind = PadController;
            controllerType = static_cast<int32_t>(SDL_GameControllerGetType(c));
            currentXInput = ControllerState{};
            ReadController();
            // The first reading is copied into the previous state too, so buttons already held
            // when the pad is found do not register as fresh presses.
            previousXInput = currentXInput;
            return true;
        }
    }
    return false;
}

void GamePad::ReadController() {
    static const struct {
        SDL_GameControllerButton button;
        uint16_t bit;
    } kMap[] = {{SDL_CONTROLLER_BUTTON_DPAD_UP, PAD_UP},
                {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PAD_DOWN},
                {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PAD_LEFT},
                {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PAD_RIGHT},
                {SDL_CONTROLLER_BUTTON_START, PAD_START},
                {SDL_CONTROLLER_BUTTON_BACK, PAD_BACK},
                {SDL_CONTROLLER_BUTTON_LEFTSTICK, PAD_LEFT_THUMB},
                {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PAD_RIGHT_THUMB},
                {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PAD_LEFT_SHOULDER},
                {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PAD_RIGHT_SHOULDER},
                {SDL_CONTROLLER_BUTTON_A, PAD_A},
                {SDL_CONTROLLER_BUTTON_B, PAD_B},
                {SDL_CONTROLLER_BUTTON_X, PAD_X},
                {SDL_CONTROLLER_BUTTON_Y, PAD_Y}};
    ControllerState s;
    // The packet number goes up by one on every read.
    s.packetNumber = currentXInput.packetNumber + 1;
    for (const auto& m : kMap) {
        if (SDL_GameControllerGetButton(controller, m.button))
            s.buttons = static_cast<uint16_t>(s.buttons | m.bit);
    }
    auto trigger = [this](SDL_GameControllerAxis axis) {
        const int v = SDL_GameControllerGetAxis(controller, axis);
        // Triggers are scaled from SDL's 0..32767 to 0..255, so 16384 becomes 127. Negative
        // readings become 0.
        return static_cast<uint8_t>(v <= 0 ? 0 : (v * 255) / 32767);
    };
    // SDL's stick y grows downward; the pad layout's grows upward.
    auto upward = [](int16_t v) { return static_cast<int16_t>(v == -32768 ? 32767 : -v); };
    s.leftTrigger = trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    s.rightTrigger = trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    s.thumbLX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
    s.thumbLY = upward(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
    s.thumbRX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTX);
    s.thumbRY = upward(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTY));
    currentXInput = s;
}

void GamePad::OpenJoystick(int deviceIndex) {
    if (deviceIndex < 0)
        return;
    SDL_Joystick* j = SDL_JoystickOpen(deviceIndex);
    if (!j)
        return;
    // A mapped controller takes priority, so a joystick opened after a controller was found is
    // closed again at once.
    if (deviceKind != PadNone) {
        // A controller turned up meanwhile: it wins.
        SDL_JoystickClose(j);
        return;
    }
    joystick = j;
    deviceKind = PadJoystick;
    currentJoystick = JoystickState{};
    previousJoystick = JoystickState{};
}

void GamePad::CloseJoystick() {
    if (joystick)
        SDL_JoystickClose(joystick);
    joystick = nullptr;
}

// Returns false once the device is gone, and the caller then drops it.
bool GamePad::ReadJoystick() {
    if (!joystick || !SDL_JoystickGetAttached(joystick))
        return false;
    auto axis = [this](int index) {
        if (index >= SDL_JoystickNumAxes(joystick))
            return 0;
        const int v = SDL_JoystickGetAxis(joystick, index);
        // Each axis is scaled to about -1000..1000, with -32768 giving -1000 and 32767 giving
        // 1000. Axes the device lacks read as 0.
        return v < 0 ? (v * 1000) / 32768 : (v * 1000) / 32767;
    };
    JoystickState s;
    s.x = axis(0);
    s.y = axis(1);
    s.z = axis(2);
    s.rx = axis(3);
    s.ry = axis(4);
    s.rz = axis(5);
    const int buttons = SDL_JoystickNumButtons(joystick);
    // At most 128 buttons and 4 hats are read. Any hat slots the device lacks keep JoystickState's
    // defaults.
    for (int b = 0; b < buttons && b < 128; ++b)
        s.buttons[b] = SDL_JoystickGetButton(joystick, b) ? 0x80 : 0;
    const int hats = SDL_JoystickNumHats(joystick);
    for (int h = 0; h < hats && h < 4; ++h)
        s.pov[h] = HatToHundredthsOfDegrees(SDL_JoystickGetHat(joystick, h));
    // The previous reading is kept so that IsTriggered can spot button-down edges.
    previousJoystick = currentJoystick;
    currentJoystick = s;
    return true;
}

// ---------------------------------------------------------------------------
// Polling
// ---------------------------------------------------------------------------
void GamePad::PollXInput(float dt) {
    // Only an injected controller is taken up. Once the injection switches away, a pad that was
    // showing as a controller reads as absent.
    if (scripted) {
        if (scriptedKind == 0) {
            previousXInput = currentXInput;
            currentXInput = scriptedController;
            deviceKind = PadController;
            LatchStick();
            AdvanceRumble(dt);
        } else if (deviceKind == PadController) {
            deviceKind = PadNone;
        }
        return;
    }
    if (deviceKind == PadNone) {
        xInputRetryTimer += dt;
        // Without a pad, SDL is rescanned only after more than 2 seconds of accumulated dt. The
        // rescan is skipped while the joystick search runs on another thread, since that search
        // could open a device too.
        if (xInputRetryTimer > 2.0f) {
            xInputRetryTimer = 0.0f;
            if (!directInputPending)
                ScanControllers();
        }
        return;
    }
    if (deviceKind == PadController) {
        // The current state becomes the previous state before the check below, so an unplug
        // followed by a replug still gets a clean edge on the next read.
        previousXInput = currentXInput;
        if (!controller || !SDL_GameControllerGetAttached(controller)) {
            // The pad was unplugged.
            if (controller)
                SDL_GameControllerClose(controller);
            controller = nullptr;
            currentXInput = ControllerState{};
            userIndex = 5;
            deviceKind = PadNone;
            controllerType = 0;
            rumbling = false;
            return;
        }
        ReadController();
        LatchStick();
        AdvanceRumble(dt);
    }
}

// Counts down the rumble started by Rumble. When it expires, SDL is explicitly told to stop the
// motors.
void GamePad::AdvanceRumble(float dt) {
    if (!rumbling)
        return;
    rumbleTimer += dt;
    if (rumbleTimer >= rumbleDuration) {
        rumbling = false;
        rumbleAmount = 0.0f;
        if (controller)
            SDL_GameControllerRumble(controller, 0, 0, 0);
    }
}

void GamePad::PollDirectInput(float dt) {
    if (scripted) {
        if (scriptedKind == 1) {
            previousJoystick = currentJoystick;
            currentJoystick = scriptedJoystick;
            deviceKind = PadJoystick;
            LatchStick();
        } else if (deviceKind == PadJoystick) {
            deviceKind = PadNone;
        }
        return;
    }
    if (directInputPending) {
        // The search result is collected without blocking; until it is ready, the joystick is
        // neither polled nor searched for again.
        if (directInputTask.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return;
        const int found = directInputTask.get();
        directInputPending = false;
        // The joystick is opened here, on the calling thread, and only if no device was found by
        // other means while the search ran.
        if (found >= 0 && deviceKind == PadNone)
            OpenJoystick(found);
        return;
    }
    if (deviceKind == PadNone) {
        directInputRetryTimer += dt;
        if (directInputRetryTimer > 2.0f && subsystemStarted) {
            // Only SDL's locked device queries run off the main thread; the
            // joystick itself is opened here once the search has finished.
            directInputTask = std::async(std::launch::async, [] {
                const int count = SDL_NumJoysticks();
                for (int i = 0; i < count; ++i) {
                    if (!SDL_IsGameController(i))
                        return i;
                }
                return -1;
            });
            directInputPending = true;
            directInputRetryTimer = 0.0f;
        }
        return;
    }
    if (deviceKind == PadJoystick && joystick) {
        if (!ReadJoystick()) {
            CloseJoystick();
            deviceKind = PadNone;
        } else {
            LatchStick();
        }
    }
}

// ---------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------
bool GamePad::IsTriggered(uint16_t mask) const {
    // Kind 0 compares controller bits between the last two reads, and kind 1 compares joystick
    // presses. Any other kind never triggers.
    switch (deviceKind) {
    case 0:
        return (currentXInput.buttons & mask) && !(previousXInput.buttons & mask);
    case 1:
        return JoystickPressed(currentJoystick, mask) && !JoystickPressed(previousJoystick, mask);
    default:
        return false;
    }
}

bool GamePad::IsHeld(uint16_t mask) const {
    // This looks only at the joystick state, whatever kind of device is current. IsButtonHeld
    // chooses the right source.
    return JoystickPressed(currentJoystick, mask);
}

bool GamePad::IsButtonHeld(uint16_t mask) const {
    switch (deviceKind) {
    case 0:
        return (currentXInput.buttons & mask) != 0;
    case 1:
        return IsHeld(mask);
    default:
        return false;
    }
}

// Both outputs are zeroed first, so with no device the stick reads as centred. The joystick's y is
// negated so that up is positive, matching the controller's y.
void GamePad::LeftStick(float* x, float* y) const {
    *x = *y = 0.0f;
    if (deviceKind == PadController) {
        *x = ControllerAxis(currentXInput.thumbLX);
        *y = ControllerAxis(currentXInput.thumbLY);
    } else if (deviceKind == PadJoystick) {
        *x = JoystickAxis(currentJoystick.x);
        *y = -JoystickAxis(currentJoystick.y);
    }
}

bool GamePad::StickTriggered(uint16_t mask) const {
    // True only on the frame a direction first latched in LatchStick, and never while no device is
    // present.
    return deviceKind != PadNone && (stickPushed & mask) != 0;
}

void GamePad::LatchStick() {
    // A push counts once it leans past half-way along the stick's larger
    // axis, and lasts until the stick comes back under a third of the way:
    // a stick held near half-way does not push again and again.
    constexpr float kHalfWay = 0.5f, kLetGo = 0.3f;
    float x = 0.0f, y = 0.0f;
    LeftStick(&x, &y);
    const struct {
        uint16_t direction;
        float lean;
        bool larger;
    } leans[] = {{PAD_UP, y, std::fabs(y) > std::fabs(x)},
                 {PAD_DOWN, -y, std::fabs(y) > std::fabs(x)},
                 {PAD_LEFT, -x, std::fabs(x) > std::fabs(y)},
                 {PAD_RIGHT, x, std::fabs(x) > std::fabs(y)}};
    uint16_t held = 0;
    for (const auto& l : leans) {
        const bool was = (stickHeld & l.direction) != 0;
        // A direction already held stays held while it leans 0.3 or more. A new push needs that
        // axis to be the larger one and to lean at least 0.5. With x 0.6 and y 0.2, right latches.
        // At x 0.4 it stays held without pushing again, and at x 0.2 it lets go.
        if (was ? l.lean >= kLetGo : l.larger && l.lean >= kHalfWay)
            held |= l.direction;
    }
    // Only directions that were not held before count as pushed on this frame.
    stickPushed = held & static_cast<uint16_t>(~stickHeld);
    stickHeld = held;
}

void GamePad::Rumble(float amount) {
    // Zero, negative and NaN amounts are ignored. So is any device other than a mapped controller.
    if (deviceKind != PadController || !(amount > 0.0f))
        return; // plain joysticks have no rumble here
    rumbleDuration = 0.2f;
    rumbleTimer = 0.0f;
    rumbling = true;
    rumbleAmount = std::min(amount, 1.0f);
    // The amount is capped at 1 and scaled to SDL's motor range, with rounding. For example, 0.35
    // gives 0.35 × 65535 + 0.5 = 22937.75, which becomes 22937.
    const auto speed = static_cast<uint16_t>(rumbleAmount * 65535.0f + 0.5f);
    // SDL is given the same 200 ms as rumbleDuration, and AdvanceRumble also stops the motors when
    // that time runs out.
    if (controller)
        SDL_GameControllerRumble(controller, speed, speed, 200);
}

// ---------------------------------------------------------------------------
// Scripted pads
// ---------------------------------------------------------------------------
void GamePad::SetScripted(bool on) {
    // Switching scripted mode either way clears the device, its rumble and all recorded states. No
    // pad then shows until something is injected and the next poll runs.
    scripted = on;
    scriptedKind = 2;
    deviceKind = PadNone;
    controllerType = 0;
    rumbling = false;
    rumbleAmount = 0.0f;
    currentXInput = previousXInput = ControllerState{};
    currentJoystick = previousJoystick = JoystickState{};
}

void GamePad::InjectController(const ControllerState& state) {
    // Takes effect on the next PollXInput, which is also when the previous state gets updated.
    scriptedKind = 0;
    scriptedController = state;
}

void GamePad::InjectJoystick(const JoystickState& state) {
    // Takes effect on the next PollDirectInput.
    scriptedKind = 1;
    scriptedJoystick = state;
}

void GamePad::InjectNone() {
    // The next polls then drop whichever injected device was showing.
    scriptedKind = 2;
}
