// FlashCount.h -- counts flashes in a run of frames, the way photosensitivity
// guidelines count them: a flash is a pair of opposing changes in relative
// luminance of at least a tenth of the maximum where the darker state is
// below 0.80; no more than three flashes may happen within any one second
// over a quarter of the screen or more.
//
// The screen is watched as an 8 x 8 grid of cells, each by its mean
// luminance. A second is over the limit when sixteen cells or more (a
// quarter of the screen between them) each flash more than three times in
// it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Relative luminance (0..1) of an sRGB colour.
float RelativeLuminance(uint8_t r, uint8_t g, uint8_t b);

// Luminance transitions of one region: a change of at least 0.1 from the
// last extreme, against the direction before it, with its darker end below
// 0.8.
class TransitionCounter {
public:
    // Takes the region's luminance in the next frame; true when it made a
    // transition.
    bool Add(float luminance);

private:
    bool started = false;
    float extreme = 0.0f; // the brightest (rising) or darkest (falling) since the last turn
    int direction = 0;    // +1 rising, -1 falling, 0 none yet
};

class FlashCount {
public:
    static constexpr int kGrid = 8; // cells across and down
    static constexpr int kCells = kGrid * kGrid;
    static constexpr float kTransition = 0.1f; // of the maximum luminance
    static constexpr float kDarkerBelow = 0.8f;
    static constexpr int kFlashesPerSecond = 3;

    explicit FlashCount(int framesPerSecond) : perSecond(framesPerSecond) {}

    // The next frame as RGBA, rows top first.
    void AddFrame(const unsigned char* rgba, int32_t width, int32_t height);
    // The next frame as the mean luminance of each cell (kCells values, rows
    // top first): for checks of the counting itself.
    void AddCells(const std::vector<float>& luminance);

    // The frames taken so far.
    int Frames() const { return frames; }
    // The most flashes any cell made within one second.
    int MostFlashesInASecond() const;
    // The most cells that flashed more than three times within one second.
    int MostCellsOverTheLimit() const;
    // The first frame starting a second over the limit, or -1.
    int FirstSecondOverTheLimit() const;

private:
    // Transitions of a cell from frame `start` to start + perSecond.
    int TransitionsIn(int cell, int start) const;
    // Cells flashing more than three times in the second from `start`.
    int CellsOverTheLimit(int start) const;
    // Frames at which some cell made a transition, in order.
    std::vector<int> Starts() const;

    int perSecond;
    int frames = 0;
    TransitionCounter counters[kCells];
    // Frames at which each cell made a transition, in order.
    std::vector<int> transitions[kCells];
};
