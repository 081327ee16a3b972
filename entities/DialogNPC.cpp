// DialogNPC -- characters who talk.
#include "entities/DialogNPC.h"

#include "core/Session.h"
#include "entities/LevelServices.h"
#include "render/LightedAnimation2D.h"

// Loads the body strip and the prompt, then hands both to the constructor below, which does the
// real setup.
DialogNPC::DialogNPC(int32_t room, Vec2 position, Vec2 size, const std::string& texture,
                     int32_t frames, float frameDelay, int32_t conversation, bool flip,
                     bool automatic)
    : DialogNPC(room, position, size, LoadBody(texture, frames, frameDelay), LoadPrompt(),
                conversation, flip, automatic) {}

DialogNPC::DialogNPC(int32_t room, Vec2 position, Vec2 size, LightedAnimation2D* body,
                     const Prompt& prompt, int32_t conversation, bool flip, bool automatic)
    : NPC(room, automatic ? 0u : kTalkInput, body, prompt), dialog(conversation) {
    Place(position, size, flip, kBodyRadius);
}

void DialogNPC::Interact(Player& /*player*/) {
    // Nothing starts without a story, while any dialogue is already running, or while the
    // session's time scale is 0.95 or lower.
    if (!story || story->DialogueRunning() || !(Session::Get().timeScale > 0.95f))
        return;
    story->StartDialogue(dialog);
    // An automatic NPC calls TalkOnlyWhenAsked right after its conversation has started.
    if (IsAutomatic())
        TalkOnlyWhenAsked();
}
