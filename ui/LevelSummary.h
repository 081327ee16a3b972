// LevelSummary.h -- what the level scene shows of the player's times: the
// timer in the top right corner (the level's time, and the run's total when
// the options ask for it) and the short summary at the end of a level (its
// time, enemies defeated, damage taken, falls, and the best time).
#pragma once

#include "ui/Window.h"
#include "world/RunRecords.h"

#include <memory>
#include <string>

class PostProcessor;
class TextSprite;

// Which times the timer shows (the options page's "Timer" line).
enum class TimerShown : int32_t { Off = 0, Level = 1, LevelAndTotal = 2 };
// "Timer: Off", "Timer: Level", "Timer: Level and total".
std::string TimerLabel(TimerShown shown);

class TimerLine {
public:
    // The text for a level at `level` seconds in a run at `total`.
    static std::string Text(TimerShown shown, double level, double total);
    void Update(TimerShown shown, double level, double total);
    void Draw(PostProcessor* postProcessor);

private:
    std::string shownText;
    std::unique_ptr<TextSprite> line;
};

class LevelSummary : public Window {
public:
    LevelSummary();
    // The lines for a finished level: "Level 2" (or "Depth 3" in the
    // endless mode) and the split.
    static std::vector<std::string> Lines(const std::string& title, const LevelSplit& split,
                                          bool story);
    // Opens at once over the room with those lines.
    void Show(const std::string& title, const LevelSplit& split, bool story);
    bool shown = false;
};
