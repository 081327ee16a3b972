// Captions.h -- the sounds that warn of danger written on screen for a
// player who cannot hear them: a shot, a grenade, the Commander's teleport,
// each with the side it came from. Shown (as short notices at the bottom of
// the screen) only while the player has captions on.
#pragma once

#include "core/Vec2.h"

#include <string>

class Entity;

// "[Gunshot, left]": `what` with the side of `from` seen from `listener`
// (no side when it is nearly straight above or below him).
std::string CaptionText(const std::string& what, Vec2 from, Vec2 listener);
// Shows the caption of a sound from `from` for a moment, when captions are
// on and Blade (`listener`, null while there is none) is there to hear it.
void CaptionSound(const std::string& what, Vec2 from, const Entity* listener);

// How long a caption stays, seconds; the same caption again starts over.
constexpr float kCaptionSeconds = 2.0f;
