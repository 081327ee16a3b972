// TriggerLine -- lines in a room that start conversations, ambushes and the end.
#include "world/TriggerLine.h"

#include "core/SceneRequest.h"
#include "core/Session.h"
#include "core/Tween.h"
#include "entities/LevelServices.h"
#include "entities/Player.h"
#include "render/FadeTransition.h"

namespace LevelMap {

namespace {
constexpr float kCreditsFadeSeconds = 0.5f;
} // namespace

TriggerLine::TriggerLine(const Line2D& line, int32_t kind, int32_t room, int32_t conversation)
    : Line2D(line), triggerKind(kind), roomId(room), dialog(conversation) {}

bool TriggerLine::TryStartDialogue(bool checkDash, LevelStory* story) {
    if (story && story->DialogueRunning())
        return false;
    if (!(Session::Get().timeScale > kNormalTime))
        return false;
    if (checkDash && player && player->state == PlayerDash)
        return false;
    triggerKind = TriggerSpent;
    pending = false;
    if (story)
        story->StartDialogue(dialog);
    return true;
}

bool TriggerLine::Update(EntityList& entities, const WaveTable& waves, LevelStory* story) {
    // The player is looked up on each frame until one is in the room's list; after that the stored
    // pointer is kept.
    if (!player) {
        for (Entity* e : entities) {
            if (e->kind == KindPlayer) {
                player = static_cast<Player*>(e);
                break;
            }
        }
    }
    // A pending conversation is retried before the touch test, so it can start even after Blade
    // has left the line.
    if (pending && (triggerKind == TriggerDialog ||
                    (triggerKind == TriggerDialogNoEnemy && !HasLivingEnemy(entities)))) {
        // The dash check applies only to retries: a first touch while dashing still starts the
        // conversation.
        if (TryStartDialogue(true, story))
            return false;
    }
    const Collider2D* body = player ? player->GetCollider() : nullptr;
    // Blade touches the line only while he stands in its room.
    if (!body || player->roomId != roomId || !body->TestLine(*this))
        return triggerKind != TriggerSpent;
    switch (triggerKind) {
    case TriggerDialogNoEnemy:
        // While enemies live, a touch does nothing and does not set pending, so the line waits for
        // a later touch.
        if (HasLivingEnemy(entities))
            break;
        [[fallthrough]];
    case TriggerDialog:
        if (!TryStartDialogue(false, story))
            pending = true;
        break;
    case TriggerEnemy:
        triggerKind = TriggerSpent;
        for (Entity* e : entities) {
            const auto found = waves.find(e);
            // Enemies missing from the table count as wave 0, so a line with wave 0 wakes every
            // such enemy.
            if (e->kind == KindEnemy && (found == waves.end() ? 0 : found->second) == wave)
                e->attackDisabled = false;
        }
        break;
    case TriggerCredits:
        triggerKind = TriggerSpent;
        if (story)
            story->StoryOver();
        // The fade overlay's alpha eases to 1 over kCreditsFadeSeconds (0.5 s), then the credits
        // scene is requested.
        AddFloatTween(
            &FadeTransition::Instance().color[3], 1.0f, EaseOut,
            [] { RequestScene(SceneId::Credits); }, kCreditsFadeSeconds);
        break;
    default:
        break;
    }
    return triggerKind != TriggerSpent;
}

} // namespace LevelMap
