// ReplayBar.h -- the line at the top of the screen while a recording is
// watched: how fast it plays, whether it is held, and the keys that change
// that. The level scene draws it over everything else in interface units
// (under a UIZoom); it is empty, and draws nothing, outside a playback.
#pragma once

#include <string>

class PostProcessor;

namespace ReplayBar {
// The text shown from the next draw on; empty hides the bar.
void Set(const std::string& text);
const std::string& Text();
// Into the post-processor's overlay.
void Draw(PostProcessor* postProcessor);
// Gives the text's buffers back (before the graphics go).
void Clear();
} // namespace ReplayBar
