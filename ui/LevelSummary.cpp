// LevelSummary -- the timer and the end-of-level summary.
#include "ui/LevelSummary.h"

#include "core/Session.h"
#include "render/FontAtlas.h"
#include "render/TextSprite.h"
#include "ui/UIText.h"

#include <algorithm>
#include <cstdio>

namespace {
// The summary window starts transparent; Show later gives it its shade.
constexpr RenderColor kClear{0.0f, 0.0f, 0.0f, 0.0f};
constexpr float kTimerColor[4] = {1.0f, 1.0f, 1.0f, 0.9f};
constexpr float kBestColor[4] = {1.0f, 0.85f, 0.2f, 1.0f};
constexpr float kMargin = 10.0f; // from the screen's top and right edges
// Vertical distance between summary lines, also used for the window's height: seven lines give 7 *
// 18 + 40 = 166 units.
constexpr float kLineStep = 18.0f;

// Formats a fraction as a whole percentage, rounded by %.0f: 0.256 becomes "26%".
std::string Damage(float bars) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f%%", static_cast<double>(bars) * 100.0);
    return text;
}
} // namespace

// Any value other than Level and LevelAndTotal, including an out-of-range cast, reads "Timer:
// Off".
std::string TimerLabel(TimerShown shown) {
    switch (shown) {
    case TimerShown::Level:
        return "Timer: Level";
    case TimerShown::LevelAndTotal:
        return "Timer: Level and total";
    default:
        return "Timer: Off";
    }
}

// An empty result means nothing to draw; Update relies on that to drop the sprite when the timer
// is off.
std::string TimerLine::Text(TimerShown shown, double level, double total) {
    if (shown == TimerShown::Off)
        return "";
    std::string text = FormatRunTime(level);
    if (shown == TimerShown::LevelAndTotal)
        text += "\ntotal " + FormatRunTime(total);
    return text;
}

void TimerLine::Update(TimerShown shown, double level, double total) {
    const std::string text = Text(shown, level, total);
    // The sprite is rebuilt only when the formatted text differs, so frames that show the same
    // time reuse the existing sprite.
    if (text == shownText)
        return;
    shownText = text;
    // Dropped before the checks below, so an off timer or a missing font leaves no stale text on
    // screen.
    line.reset();
    if (text.empty() || !FontAtlas::Shared())
        return;
    line = std::make_unique<TextSprite>(FontAtlas::Shared(), text);
    // Its right edge stays put while the digits change width.
    const Vec2 half = Session::Get().UIHalfExtent();
    const float width = line->MeasureWidth(1.0f);
    // The centre sits half a width in from the right margin, which keeps the right edge fixed:
    // with half.x 320 and width 60 the centre is at 280 and the edge at 310.
    line->SetOffset({half.x - kMargin - width / 2.0f, half.y - kMargin - 6.0f});
    std::copy(kTimerColor, kTimerColor + 4, line->color);
    line->Layout({0.0f, 0.0f}, {1.0f, 1.0f}, 1.0f);
}

void TimerLine::Draw(PostProcessor* postProcessor) {
    if (line)
        line->Draw(postProcessor);
}

// Built tiny and transparent; nothing shows until Show fills and sizes it.
LevelSummary::LevelSummary() : Window(0.0f, 0.0f, 10.0f, 10.0f, kClear) {}

// Produces title, time, kills, damage, deaths, a best-time line only in story mode, then total:
// six lines outside story, seven in it.
std::vector<std::string> LevelSummary::Lines(const std::string& title, const LevelSplit& split,
                                             bool story) {
    std::vector<std::string> lines{title + " cleared"};
    lines.push_back("Time " + FormatRunTime(split.level.seconds));
    lines.push_back("Enemies defeated " + std::to_string(split.level.kills));
    lines.push_back("Damage taken " + Damage(split.level.damage));
    lines.push_back("Deaths " + std::to_string(split.level.deaths));
    if (story) {
        // A new best over an earlier positive best shows the old one; a new best with no earlier
        // best is a first clear, so the level's own time is the best; otherwise the standing best
        // is shown.
        if (split.newBest && split.best > 0.0)
            lines.push_back("New best! (was " + FormatRunTime(split.best) + ")");
        else if (split.newBest)
            lines.push_back("Best " + FormatRunTime(split.level.seconds) + " (first)");
        else
            lines.push_back("Best " + FormatRunTime(split.best));
    }
    lines.push_back("Total " + FormatRunTime(split.total));
    return lines;
}

void LevelSummary::Show(const std::string& title, const LevelSplit& split, bool story) {
    const std::vector<std::string> lines = Lines(title, split, story);
    // Centres the block on y = 0: with seven lines top is 18 * 6 / 2 = 54, so the last line lands
    // at 54 - 108 = -54.
    const float top = kLineStep * static_cast<float>(lines.size() - 1) / 2.0f;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The larger title stands a little apart from the lines.
        const float y = top - kLineStep * static_cast<float>(i) + (i == 0 ? 6.0f : 0.0f);
        UIText* text =
            AddText(lines[i], {0.0f, y}, i == 0 ? Vec2{kTitleGrow, kTitleGrow} : Vec2{0.0f, 0.0f});
        // rfind from position 0 is a prefix test; only the "New best" line turns gold.
        if (lines[i].rfind("New best", 0) == 0)
            std::copy(kBestColor, kBestColor + 4, text->color);
    }
    // At once, not grown: the summary has only a moment before the fade.
    position = {0.0f, 0.0f};
    // Fixed width; the height grows by one step per line plus 40 units of padding.
    size = {210.0f, kLineStep * static_cast<float>(lines.size()) + 40.0f};
    const float shade[4] = {0.0f, 0.0f, 0.0f, kWindowShade};
    std::copy(shade, shade + 4, background);
    contentScale = {1.0f, 1.0f};
    contentOpacity = 1.0f;
    busy = false;
    closing = true; // it takes no input
    shown = true;
}
