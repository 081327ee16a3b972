// FlashCount -- flashes counted over frames, by region.
#include "FlashCount.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// sRGB levels to linear light.
const std::array<float, 256>& Linear() {
    // Built once on first use as a function-local static; each byte level passes through the sRGB
    // curve, e.g. level 10 gives 0.0392, which is at or below 0.04045, so it maps to 0.0392 /
    // 12.92 ≈ 0.00304.
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const float c = static_cast<float>(i) / 255.0f;
            t[static_cast<size_t>(i)] =
                c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
        }
        return t;
    }();
    return table;
}

} // namespace

float RelativeLuminance(uint8_t r, uint8_t g, uint8_t b) {
    const auto& lin = Linear();
    // The weights sum to 1, so white gives 1.0 and black 0.
    return 0.2126f * lin[r] + 0.7152f * lin[g] + 0.0722f * lin[b];
}

bool TransitionCounter::Add(float luminance) {
    // The first sample only seeds the extreme, since a change needs an earlier value.
    if (!started) {
        started = true;
        extreme = luminance;
        return false;
    }
    // Still going the same way: the turn is further on.
    if ((direction > 0 && luminance > extreme) || (direction < 0 && luminance < extreme)) {
        extreme = luminance;
        return false;
    }
    // Example: rising with extreme 0.5, then 0.35 gives change -0.15, which is at least 0.1 with a
    // darker end below 0.8, so the direction turns to -1 and 0.35 becomes the new extreme.
    const float change = luminance - extreme;
    if (std::fabs(change) < FlashCount::kTransition ||
        std::min(luminance, extreme) >= FlashCount::kDarkerBelow)
        return false;
    const int turn = change > 0.0f ? 1 : -1;
    if (turn == direction)
        return false;
    direction = turn;
    extreme = luminance;
    return true;
}

void FlashCount::AddFrame(const unsigned char* rgba, int32_t width, int32_t height) {
    std::array<double, kCells> sum{};
    std::array<int, kCells> count{};
    // Every other pixel each way is plenty for a sixteenth of the screen.
    for (int32_t y = 0; y < height; y += 2) {
        // Maps y proportionally onto rows 0..7, e.g. height 600, y 598 gives 598*8/600 = 7; max(1,
        // height) keeps the divisor non-zero.
        const int row = std::min(kGrid - 1, y * kGrid / std::max(1, height));
        for (int32_t x = 0; x < width; x += 2) {
            const int column = std::min(kGrid - 1, x * kGrid / std::max(1, width));
            // Four bytes per pixel, rows packed with no padding.
            const unsigned char* p = rgba + (static_cast<size_t>(y) * width + x) * 4;
            const size_t cell = static_cast<size_t>(row * kGrid + column);
            sum[cell] += RelativeLuminance(p[0], p[1], p[2]);
            ++count[cell];
        }
    }
    std::vector<float> cells(kCells, 0.0f);
    for (size_t c = 0; c < cells.size(); ++c)
        cells[c] = count[c] > 0 ? static_cast<float>(sum[c] / count[c]) : 0.0f;
    AddCells(cells);
}

void FlashCount::AddCells(const std::vector<float>& luminance) {
    // Values past kCells are ignored; with fewer, the remaining counters miss this frame, but the
    // frame count still advances.
    for (int c = 0; c < kCells && c < static_cast<int>(luminance.size()); ++c) {
        if (counters[c].Add(luminance[static_cast<size_t>(c)]))
            transitions[c].push_back(frames);
    }
    ++frames;
}

int FlashCount::TransitionsIn(int cell, int start) const {
    const std::vector<int>& t = transitions[cell];
    // The window is half-open: perSecond 60 and start 10 count transitions at frames 10 to 69.
    const auto from = std::lower_bound(t.begin(), t.end(), start);
    const auto to = std::lower_bound(from, t.end(), start + perSecond);
    return static_cast<int>(to - from);
}

int FlashCount::CellsOverTheLimit(int start) const {
    int over = 0;
    for (int c = 0; c < kCells; ++c)
        over += TransitionsIn(c, start) / 2 > kFlashesPerSecond;
    return over;
}

std::vector<int> FlashCount::Starts() const {
    // A second with the most flashes starts at a transition.
    std::vector<int> starts;
    for (const auto& t : transitions)
        starts.insert(starts.end(), t.begin(), t.end());
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
}

int FlashCount::MostFlashesInASecond() const {
    int most = 0;
    for (int c = 0; c < kCells; ++c)
        for (const int start : transitions[c])
            most = std::max(most, TransitionsIn(c, start) / 2);
    return most;
}

int FlashCount::MostCellsOverTheLimit() const {
    int most = 0;
    for (const int start : Starts())
        most = std::max(most, CellsOverTheLimit(start));
    return most;
}

int FlashCount::FirstSecondOverTheLimit() const {
    for (const int start : Starts()) {
        // A quarter of the screen is 16 of the 64 cells, and 16 * 4 = 64.
        if (CellsOverTheLimit(start) * 4 >= kCells)
            return start;
    }
    return -1;
}
