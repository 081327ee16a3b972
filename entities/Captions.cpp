// Captions -- warning sounds as words.
#include "entities/Captions.h"

#include "core/Assists.h"
#include "core/Notices.h"
#include "entities/Entity.h"

#include <cmath>

namespace {
// Within this many world units of Blade's x a sound has no side.
constexpr float kAhead = 48.0f;
} // namespace

std::string CaptionText(const std::string& what, Vec2 from, Vec2 listener) {
    const float dx = from.x - listener.x;
    if (!(std::fabs(dx) > kAhead))
        return "[" + what + "]";
    return "[" + what + (dx < 0.0f ? ", left]" : ", right]");
}

void CaptionSound(const std::string& what, Vec2 from, const Entity* listener) {
    if (!CurrentChoices().comfort.captions || !listener)
        return;
    PostNotice(CaptionText(what, from, listener->GetPosition()), kCaptionSeconds);
}
