// ReplayBar -- the watched replay's line of controls.
#include "ui/ReplayBar.h"

#include "core/Session.h"
#include "render/FontAtlas.h"
#include "render/TextSprite.h"

#include <algorithm>
#include <memory>

namespace {

constexpr float kTopMargin = 12.0f; // interface units from the top edge
// Right of the middle and a little smaller, clear of the health bars on the
// left and of the timer on the right.
constexpr float kRight = 40.0f;
constexpr float kShrink = -0.15f;
constexpr float kColor[4] = {1.0f, 1.0f, 0.6f, 1.0f};
constexpr float kShadow[4] = {0.0f, 0.0f, 0.0f, 1.0f};

struct Bar {
    std::string text;
    bool built = false;
    std::unique_ptr<TextSprite> line, shadow; // the shadow keeps it readable on any floor
};

Bar& TheBar() {
    static Bar bar;
    return bar;
}

void Build(Bar& bar) {
    bar.built = true;
    bar.line.reset();
    bar.shadow.reset();
    if (bar.text.empty() || !FontAtlas::Shared())
        return;
    const float y = Session::Get().UIHalfExtent().y - kTopMargin;
    bar.shadow = std::make_unique<TextSprite>(FontAtlas::Shared(), bar.text);
    bar.shadow->SetOffset({kRight + 1.0f, y - 1.0f});
    bar.shadow->SetScale({kShrink, kShrink});
    std::copy(kShadow, kShadow + 4, bar.shadow->color);
    bar.shadow->Layout({0.0f, 0.0f}, {1.0f, 1.0f}, 1.0f);
    bar.line = std::make_unique<TextSprite>(FontAtlas::Shared(), bar.text);
    bar.line->SetOffset({kRight, y});
    bar.line->SetScale({kShrink, kShrink});
    std::copy(kColor, kColor + 4, bar.line->color);
    bar.line->Layout({0.0f, 0.0f}, {1.0f, 1.0f}, 1.0f);
}

} // namespace

namespace ReplayBar {

void Set(const std::string& text) {
    Bar& bar = TheBar();
    if (text != bar.text) {
        bar.text = text;
        bar.built = false;
    }
}

const std::string& Text() {
    return TheBar().text;
}

void Draw(PostProcessor* postProcessor) {
    Bar& bar = TheBar();
    if (bar.text.empty())
        return;
    if (!bar.built)
        Build(bar);
    if (bar.shadow)
        bar.shadow->Draw(postProcessor);
    if (bar.line)
        bar.line->Draw(postProcessor);
}

void Clear() {
    Bar& bar = TheBar();
    bar.text.clear();
    bar.built = false;
    bar.line.reset();
    bar.shadow.reset();
}

} // namespace ReplayBar
