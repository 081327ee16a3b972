// The flash count the play-through's flash check relies on: what is a
// flash, how many a second, over how much of the screen.
#include "support/FlashCount.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Two seconds at 60 frames a second of `cells` cells following `flashing`
// (frame -> luminance), the rest a steady dark room.
FlashCount TwoSeconds(int cells, const std::function<float(int)>& flashing) {
    FlashCount count(60);
    for (int frame = 0; frame < 120; ++frame) {
        std::vector<float> lum(FlashCount::kCells, 0.05f);
        for (int c = 0; c < cells; ++c)
            lum[static_cast<size_t>(c)] = flashing(frame);
        count.AddCells(lum);
    }
    return count;
}

// Dark and light in turns, each `frames` frames long.
std::function<float(int)> Blink(int frames, float dark, float light) {
    return [=](int f) { return (f / frames) % 2 ? light : dark; };
}

TEST(FlashCountTest, AFlashIsAPairOfOpposingChangesOfATenthWithTheDarkerBelowFourFifths) {
    const struct {
        const char* name;
        std::function<float(int)> flashing;
        int flashes; // the most within one second
    } cases[] = {
        {"black to white six times a second", Blink(5, 0.0f, 1.0f), 6},
        {"twice a second", Blink(15, 0.0f, 1.0f), 2},
        {"three times a second", Blink(10, 0.0f, 1.0f), 3},
        {"changes under a tenth", Blink(3, 0.3f, 0.38f), 0},
        {"just over a tenth", Blink(5, 0.3f, 0.41f), 6},
        {"both states bright", Blink(3, 0.82f, 1.0f), 0},
        {"the darker just below 0.8", Blink(5, 0.79f, 1.0f), 6},
        {"a slow fade up and down once",
         [](int f) { return f < 60 ? f / 60.0f : 2.0f - f / 60.0f; }, 0},
        // Small wobbles on the way up are no turns.
        {"a ragged rise", [](int f) { return f * 0.01f + ((f % 2) ? 0.05f : 0.0f); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FlashCount count = TwoSeconds(FlashCount::kCells, c.flashing);
        EXPECT_EQ(count.MostFlashesInASecond(), c.flashes);
        EXPECT_EQ(count.FirstSecondOverTheLimit() >= 0, c.flashes > FlashCount::kFlashesPerSecond);
    }
}

TEST(FlashCountTest, OnlyFlashesOverAQuarterOfTheScreenAreTooMany) {
    const auto fast = Blink(5, 0.0f, 1.0f);
    for (const auto& [cells, over] :
         {std::pair{1, false}, std::pair{FlashCount::kCells / 4 - 1, false},
          std::pair{FlashCount::kCells / 4, true}, std::pair{FlashCount::kCells, true}}) {
        SCOPED_TRACE(std::to_string(cells) + " cells");
        const FlashCount count = TwoSeconds(cells, fast);
        EXPECT_EQ(count.MostCellsOverTheLimit(), cells);
        EXPECT_EQ(count.FirstSecondOverTheLimit() >= 0, over);
    }
}

TEST(FlashCountTest, FramesAreReadAsTheMeanLuminanceOfEachCell) {
    // A white frame between black ones, then black again: one flash
    // everywhere; a white frame over the left half only flashes its cells.
    const int w = 64, h = 32;
    std::vector<unsigned char> black(static_cast<size_t>(w) * h * 4, 0), white = black,
                                                                         half = black;
    for (size_t i = 0; i < white.size(); ++i)
        white[i] = 255;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x)
            for (int k = 0; k < 4; ++k)
                half[(static_cast<size_t>(y) * w + x) * 4 + k] = 255;
    FlashCount count(60);
    for (const auto* frame : {&black, &white, &black, &half, &black})
        count.AddFrame(frame->data(), w, h);
    EXPECT_EQ(count.Frames(), 5);
    EXPECT_EQ(count.MostFlashesInASecond(), 2) << "the left half flashed twice";
    EXPECT_FLOAT_EQ(RelativeLuminance(255, 255, 255), 1.0f);
    EXPECT_NEAR(RelativeLuminance(128, 128, 128), 0.2158f, 1e-3f);
}

} // namespace
