// InfoWindow -- windows characters open: the controls, or an empty frame.
#include "ui/InfoWindow.h"

#include "core/Controls.h"
#include "core/Session.h"
#include "render/FontAtlas.h"
#include "render/UIZoom.h"
#include "ui/Layout.h"
#include "ui/UIText.h"

#include <algorithm>
#include <vector>

namespace {

constexpr RenderColor kClear{0.0f, 0.0f, 0.0f, 0.0f};
constexpr RenderColor kShade{0.0f, 0.0f, 0.0f, kWindowShade};
// A closed window shrinks to this small transparent frame rather than being removed.
const Vec2 kClosedSize{20.0f, 50.0f};
// Every character window in existence, for the pause key.
std::vector<InfoWindow*> gWindows;
constexpr float kRowHeight = 16.0f;
constexpr float kMargin = 18.0f;  // left margin of the labels
constexpr float kColumn = 118.0f; // where the inputs start, from the left edge

} // namespace

InfoWindow::InfoWindow(const std::string& kind, Vec2 size, PostProcessor* pp)
    : Window(0.0f, 0.0f, kClosedSize.x, kClosedSize.y, kClear), type(kind), openSize(size),
      postProcessor(pp) {
    // A Controls window ignores the size the caller passes.
    if (type == "Controls")
        openSize = {kControlsWidth, kControlsHeight};
    // Registered here and removed in the destructor, so CloseAllOpen only reaches windows that
    // still exist.
    gWindows.push_back(this);
}

InfoWindow::~InfoWindow() {
    gWindows.erase(std::remove(gWindows.begin(), gWindows.end(), this), gWindows.end());
}

bool InfoWindow::CloseAllOpen() {
    bool closed = false;
    // Every open window is closed; the loop does not stop at the first one.
    for (InfoWindow* w : gWindows) {
        if (w->open) {
            w->Close();
            closed = true;
        }
    }
    return closed;
}

std::vector<std::pair<std::string, std::string>> InfoWindow::ControlRows(bool pad,
                                                                         PadFamily family) {
    // The player's own controls, as the options' controls page sets them.
    const Controls& c = Controls::Current();
    const auto key = [&c](Action a) { return KeyLabel(c.Get(a).key); };
    const auto button = [&c, family](Action a) { return PadButtonName(c.Get(a).pad, family); };
    if (!pad)
        return {
            {"Move", key(Action::MoveUp) + " " + key(Action::MoveLeft) + " " +
                         key(Action::MoveDown) + " " + key(Action::MoveRight)},
            {"Light slash", key(Action::LightSlash)},
            {"Heavy slash", key(Action::HeavySlash)},
            {"Aim a dash", "Hold " + key(Action::Aim) + ", point"},
            {"Dash", "A slash while aiming"},
            {"Talk, use", key(Action::Talk)},
            {"Next line", "Hold left mouse button"},
            {"Pause", key(Action::Pause)},
            {"Screenshot", key(Action::Screenshot)},
        };
    const Bindings defaults = DefaultBindings();
    // While the first four bindings still match the defaults, the move row names only the stick
    // and D-pad instead of listing buttons.
    const bool padMoves = c.bindings[0] == defaults[0] && c.bindings[1] == defaults[1] &&
                          c.bindings[2] == defaults[2] && c.bindings[3] == defaults[3];
    // The next-line row always names PAD_A in the family's terms rather than a binding, and the
    // pad list has no screenshot row.
    return {
        {"Move", padMoves
                     ? std::string("Left stick or D-pad")
                     : "Left stick, " + button(Action::MoveUp) + " " + button(Action::MoveLeft) +
                           " " + button(Action::MoveDown) + " " + button(Action::MoveRight)},
        {"Light slash", button(Action::LightSlash)},
        {"Heavy slash", button(Action::HeavySlash)},
        {"Aim a dash",
         "Hold " + button(Action::Aim) + " or " + PadAimTriggerName(family) + ", point"},
        {"Dash",
         button(Action::LightSlash) + " or " + button(Action::HeavySlash) + " while aiming"},
        {"Talk, use", button(Action::Talk)},
        {"Next line", "Hold " + PadButtonName(PAD_A, family)},
        {"Pause", button(Action::Pause)},
    };
}

int32_t InfoWindow::DeviceInUse() {
    const Session& runtime = Session::Get();
    // The keyboard gives 0 and a pad gives 1 plus its family's enum value, so FillControls
    // recovers the family as device - 1.
    return runtime.PadInUse() ? 1 + static_cast<int32_t>(runtime.PadFamilyInUse()) : 0;
}

void InfoWindow::FillControls(int32_t device) {
    FadeOutElements();
    // Recorded before filling, so Update treats the list as current and does not rebuild it each
    // frame.
    listedDevice = device;
    const bool pad = device > 0;
    const auto family = static_cast<PadFamily>(pad ? device - 1 : 0);
    const float left = -openSize.x / 2.0f;
    // At the Controls height of 214, the title sits at 87 and the first row at 63; nine keyboard
    // rows end at -65, above Close at -89.
    float y = openSize.y / 2.0f - 20.0f;
    AddText("Controls", {0.0f, y}, {0.1f, 0.1f});
    y -= 24.0f;
    for (const auto& row : ControlRows(pad, family)) {
        // Two columns, each left-aligned (a text is placed by its centre).
        AddText(row.first, {left + kMargin + TextAdvance(row.first) / 2.0f, y});
        AddText(row.second, {left + kColumn + TextAdvance(row.second) / 2.0f, y});
        y -= kRowHeight;
    }
    AddButton(
        "Close", {0.0f, -openSize.y / 2.0f + 18.0f}, [this] { Close(); }, true);
}

void InfoWindow::Open() {
    // The list is rebuilt for the current device on every open, before the window grows.
    if (type == "Controls")
        FillControls(DeviceInUse());
    open = true;
    Window::Open(nullptr, {0.0f, 0.0f}, openSize, kShade, 1.0f, 1.0f);
}

void InfoWindow::Close() {
    open = false;
    // Closing is another Window::Open, toward the closed size and a clear shade.
    Window::Open(nullptr, {0.0f, 0.0f}, kClosedSize, kClear, 0.0f, 0.0f);
}

void InfoWindow::Update(float dt) {
    if (open && type == "Controls") {
        // Taking up the pad (or the keyboard) while the list shows
        // rewrites it.
        if (const int32_t device = DeviceInUse(); device != listedDevice)
            FillControls(device);
    }
    Window::Update(dt);
}

void InfoWindow::Draw() {
    // Skipped only when the window is closed, not showing and has no background, so a closing
    // window still draws while either of those holds.
    if (!open && !Showing() && !HasBackground())
        return;
    // Drawn among the room's overlays, laid out like every other window.
    const UIZoom ui;
    Window::Draw(postProcessor);
}
