// Session -- the shared clock, screen size, pad and input tests.
#include "core/Session.h"

#include "engine/QNGraphics.h"
#include "engine/QNInput.h"
#include "engine/QNSystem.h"

#include <cmath>

// The one instance is a function-local static, built on the first call and shared by every later
// caller.
Session& Session::Get() {
    static Session runtime;
    return runtime;
}

bool Session::IsHeld(uint16_t buttonMask, uint8_t key) const {
    if (gamePad.IsButtonHeld(buttonMask))
        return true;
    return QNInputCheckCurr(key) != 0;
}

// The pad's press is checked first, so the key is read only when no pad button in the mask was
// triggered this frame.
bool Session::IsTriggered(uint16_t buttonMask, uint8_t key) const {
    if (gamePad.IsTriggered(buttonMask))
        return true;
    return QNInputCheckTriggered(key) != 0;
}

// A binding's pad or key of 0 means that input is unbound and is skipped, so an action with both
// at 0 is never held.
bool Session::Held(Action action) const {
    const Binding& b = Controls::Current().Get(action);
    return (b.pad != 0 && gamePad.IsButtonHeld(b.pad)) || (b.key != 0 && QNInputCheckCurr(b.key));
}

bool Session::Triggered(Action action) const {
    const Binding& b = Controls::Current().Get(action);
    return (b.pad != 0 && gamePad.IsTriggered(b.pad)) ||
           (b.key != 0 && QNInputCheckTriggered(b.key));
}

// If nothing is pressed, moved or plugged in this frame, padInUse stays as it was, so the last
// device used keeps the prompts.
void Session::NoticeInputDevice() {
    const int32_t kind = gamePad.deviceKind;
    if (kind != noticedDevice) {
        // Plugged in: the player picked it up. Unplugged: the keyboard.
        padInUse = kind != PadNone;
        noticedDevice = kind;
    }
    if (kind != PadNone) {
        float x = 0.0f, y = 0.0f;
        gamePad.LeftStick(&x, &y);
        const ControllerState& c = gamePad.currentXInput;
        // Pad activity returns before the mouse and keys are looked at, so a frame with both
        // counts as the pad. Only a PadController's left trigger past 30 counts, and any pad
        // button triggered counts through the 0xFFFF mask.
        if (gamePad.IsTriggered(0xFFFF) || x != 0.0f || y != 0.0f ||
            (kind == PadController && c.leftTrigger > 30)) {
            padInUse = true;
            return;
        }
    }
    int32_t dx = 0, dy = 0;
    QNInputGetCursorPositionDelta(&dx, &dy);
    if (dx != 0 || dy != 0) {
        padInUse = false;
        return;
    }
    // Any key or mouse button triggered this frame, codes 1 to 255, hands the prompts back to the
    // keyboard.
    for (int key = 1; key < 256; ++key) {
        if (QNInputCheckTriggered(static_cast<uint8_t>(key))) {
            padInUse = false;
            return;
        }
    }
}

bool Session::AnyKeyHeld() const {
    if (gamePad.IsTriggered(0xFFFF))
        return true;
    for (int key = 0; key <= 187; ++key) {
        if (QNInputCheckCurr(static_cast<uint8_t>(key)))
            return true;
    }
    return false;
}

// The pointer's client pixel is mapped through where the picture sits in the window and the render
// size, so borders and scaling are taken out.
Vec2 Session::CursorToScreen() const {
    int32_t x = 0, y = 0;
    QNInputGetCursorClientPosition(&x, &y);
    return WindowToRender({static_cast<float>(x), static_cast<float>(y)}, PictureInWindow(),
                          Render());
}

void Session::UseRenderSizeFor(int32_t shownWidth, int32_t shownHeight) {
    const RenderSize render = RenderSizeFor(shownWidth, shownHeight);
    // This is set first because the view and camera below are sized from the same render.
    SetRenderSize(render.width, render.height);
    // Scenes draw into their targets through a device space twice the
    // render size, whose lower-left quarter is the targets; the view sits in
    // that quarter's middle.
    QNGfxSetViewSize(2 * render.width, 2 * render.height);
    QNGfxSetCamPosition(static_cast<float>(render.width) * 0.5f,
                        static_cast<float>(render.height) * 0.5f);
    // Every frame then ends in a present that covers the whole window (the
    // picture and its border): the frame start need not clear it first.
    QNGfxSetClearAtStart(false);
}

Vec2 Session::ScreenToWindow(Vec2 screen) const {
    return RenderToWindow(screen, PictureInWindow(), Render());
}

PictureRect Session::PictureIn(int32_t width, int32_t height) const {
    return FitPicture(Render(), width, height, scaling);
}

PictureRect Session::PictureInWindow() const {
    int32_t w = 0, h = 0;
    QNSysGetClientSize(&w, &h);
    return PictureIn(w, h);
}

Vec2 Session::CursorToUI() const {
    return CursorToScreen() * (1.0f / uiScale);
}

void Session::SetRenderSize(int32_t width, int32_t height) {
    screenWidth = width;
    screenHeight = height;
    // A zero or negative side gives an inverse of 0, not infinity.
    invHalfWidth = width > 0 ? 1.0f / static_cast<float>(width) : 0.0f;
    invHalfHeight = height > 0 ? 1.0f / static_cast<float>(height) : 0.0f;
    uiScale = UIScaleFor(width, height);
}

Vec2 Session::UIHalfExtent() const {
    return {static_cast<float>(screenWidth) * 0.5f / uiScale,
            static_cast<float>(screenHeight) * 0.5f / uiScale};
}

// For 1100 x 620 the fit is min(1.71875, 1.722) = 1.71875, which floors to 1.5 in halves. For 480
// x 360 the fit of 0.75 is kept as it is.
float UIScaleFor(int32_t renderWidth, int32_t renderHeight) {
    if (renderWidth <= 0 || renderHeight <= 0)
        return 1.0f;
    const float fit = std::fmin(static_cast<float>(renderWidth) / kUIReferenceWidth,
                                static_cast<float>(renderHeight) / kUIReferenceHeight);
    if (fit >= 1.0f)
        return std::floor(fit * 2.0f) / 2.0f;
    return fit;
}

bool Session::TakeToggle() {
    // Below one second nothing changes, so repeated calls keep failing until toggleCooldown has
    // grown to 1.
    if (toggleCooldown < 1.0f)
        return false;
    toggleCooldown = 0.0f;
    return true;
}
