// NPC -- friendly characters: the interaction test and the prompt.
#include "entities/NPC.h"

#include "core/Circle2D.h"
#include "core/Controls.h"
#include "core/PromptGlyphs.h"
#include "core/Session.h"
#include "core/Tween.h"
#include "entities/LevelServices.h"
#include "entities/Player.h"
#include "render/Animation2D.h"
#include "render/LightedAnimation2D.h"
#include "render/Resources.h"

#include <algorithm>

namespace {
// Every prompt picture is drawn in plain white; its alpha is then overwritten every frame from
// promptTint.
constexpr RenderColor kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// The prompt pops up and grows over kPopSeconds with an overshoot, while each alpha fade and the
// whole shrink away use kHideSeconds.
constexpr float kPopSeconds = 0.3f;
constexpr float kHideSeconds = 0.2f;
} // namespace

NPC::Prompt NPC::LoadPrompt() {
    Prompt prompt;
    prompt.box =
        new Sprite2D(Resources::GetQuadMesh(1), Resources::GetTexture("popup_box.png", true),
                     kPromptBoxSize, kPromptBoxSize, kWhite);
    // One still frame for each of the glyph's two animations, so choosing animation 0 or 1 only
    // swaps which texture shows.
    const std::vector<FrameTable> still = Resources::BuildFrameTables({{1, 0.0f}, {1, 0.0f}});
    prompt.glyph =
        new Animation2D({Resources::GetQuadMesh(1)},
                        Resources::GetTextures({KeyPromptImage(QN_VK_E), "popup_joy_x.png"}), still,
                        kPromptGlyphSize, kPromptGlyphSize);
    return prompt;
}

LightedAnimation2D* NPC::LoadBody(const std::string& texture, int32_t frames, float frameDelay) {
    // A strip needs at least one frame; more than its picture has columns
    // for would show slivers.
    const int32_t count = std::clamp(frames, 1, 64);
    // A zero or negative delay becomes 0; for example frames 0 and delay -1 give a one-frame strip
    // with delay 0.
    const float delay = frameDelay > 0.0f ? frameDelay : 0.0f;
    return new LightedAnimation2D(
        Resources::GetQuadMesh(count), Resources::GetTexture(texture, true),
        Resources::GetTexture(Resources::NormalMapName(texture), true),
        Resources::BuildFrameTables({{static_cast<float>(count), delay}})[0]);
}

NPC::NPC(int32_t room, uint32_t input, Sprite2D* body, const Prompt& prompt)
    : RenderableEntity(room, KindNpc, body), interactInput(input), promptBox(prompt.box),
      promptGlyph(prompt.glyph) {
    damageFactor = 0.0f; // friends are not hurt by stray blows
    // The prompt starts invisible and at zero scale, matching promptUp being false, so the first
    // ShowPrompt(true) grows it from nothing.
    if (promptBox) {
        promptBox->tint[3] = 0.0f;
        promptBox->SetScale(0.0f, 0.0f);
    }
    if (promptGlyph) {
        promptGlyph->tint[3] = 0.0f;
        promptGlyph->SetScale(0.0f, 0.0f);
    }
}

// The prompt tweens were given addresses of this object's fields, so they are removed before those
// fields go away.
NPC::~NPC() {
    StopPromptTweens();
}

// Flipping negates the x scale. The collider's transform is set at once, so DistanceSqTo is right
// before the first Update.
void NPC::Place(Vec2 position, Vec2 size, bool flip, float radius) {
    sprite->SetPosition(position);
    sprite->SetScale(flip ? -size.x : size.x, size.y);
    sprite->SetCollider(new Circle2D(radius));
    sprite->collider->UpdateTransform(sprite->position, sprite->rotation, sprite->scale);
}

Player* NPC::FindPlayer(const EntityList* list) {
    if (!list)
        return nullptr;
    // Scans in list order and returns the first entity of player kind.
    for (Entity* e : *list) {
        if (e->kind == KindPlayer)
            return static_cast<Player*>(e);
    }
    return nullptr;
}

// Collider centres are used when there are colliders, otherwise positions. For example, centres 50
// units apart give 2500, and the strict comparisons in Update treat that as out of
// interactRangeSq.
float NPC::DistanceSqTo(const Player& player) const {
    const Collider2D* theirs = player.GetCollider();
    const Collider2D* mine = GetCollider();
    const Vec2 a = theirs ? theirs->centre : player.GetPosition();
    const Vec2 b = mine ? mine->centre : GetPosition();
    return LengthSq(a - b);
}

bool NPC::Update(float dt, GameObject* parent, EntityList* list) {
    Player* blade = FindPlayer(list);
    // With interaction off, no player, or a dead player, nothing is triggered and the prompt
    // shrinks away.
    if (interactionOn && blade && !blade->IsDead()) {
        const float distanceSq = DistanceSqTo(*blade);
        if (IsAutomatic()) {
            // The pause between two automatic acts counts only while no
            // conversation runs, so a character that has just finished
            // talking does not start again at once.
            const bool talking = story && story->DialogueRunning();
            if (!talking)
                autoTimer += dt;
            // autoTimer starts at kAutoInterval, so the first frame with Blade within range acts
            // at once (3.0 + 0.016 > 3.0). The timer also keeps counting while Blade is away.
            if (autoTimer > kAutoInterval && !talking && distanceSq < kAutoRangeSq) {
                Interact(*blade);
                autoTimer = 0.0f;
            }
        } else {
            const auto mask = static_cast<uint16_t>(interactInput & 0xFFFFu);
            const auto key = static_cast<uint8_t>((interactInput >> 16) & 0xFFu);
            // The talk input follows the player's controls; others are fixed.
            const bool pressed = interactInput == kTalkInput
                                     ? Session::Get().Triggered(Action::Talk)
                                     : Session::Get().IsTriggered(mask, key);
            if (pressed && distanceSq < interactRangeSq)
                Interact(*blade);
        }
        // An automatic character has no input to announce.
        ShowPrompt(!IsAutomatic() && interactionOn && distanceSq < interactRangeSq);
    } else {
        ShowPrompt(false);
    }
    // The prompt and body update even when nothing reacts, so a shrinking prompt still finishes
    // its animation.
    UpdatePrompt(dt, parent);
    sprite->Update(dt, parent);
    return true;
}

void NPC::StopPromptTweens() {
    RemoveVec2Tweens(&promptOffset.x);
    RemoveVec2Tweens(&promptScale.x);
    RemoveColorTweens(promptTint);
}

void NPC::ShowPrompt(bool show) {
    // Called every frame, it acts only when the wanted state changes, so running tweens are not
    // restarted.
    if (show == promptUp)
        return;
    promptUp = show;
    // Removing the previous tweens first keeps a pop and a hide from driving the same fields at
    // once.
    StopPromptTweens();
    const float tint[4] = {1.0f, 1.0f, 1.0f, show ? 1.0f : 0.0f};
    if (show) {
        // Offset x goes to 0 and y to kPromptHigh, and scale goes to 1 by 1. The alpha reaches 1
        // over kHideSeconds.
        AddVec2Tween(&promptOffset.x, 0.0f, kPromptHigh, EaseOvershoot, nullptr, kPopSeconds);
        AddVec2Tween(&promptScale.x, 1.0f, 1.0f, EaseOvershoot, nullptr, kPopSeconds);
        AddColorTween(promptTint, tint, EaseSmooth, nullptr, kHideSeconds);
    } else {
        AddVec2Tween(&promptOffset.x, 0.0f, kPromptLow, EaseSmooth, nullptr, kHideSeconds);
        AddVec2Tween(&promptScale.x, 0.0f, 0.0f, EaseSmooth, nullptr, kHideSeconds);
        AddColorTween(promptTint, tint, EaseSmooth, nullptr, kHideSeconds);
    }
}

void NPC::UpdatePrompt(float dt, GameObject* parent) {
    // Both pictures sit at the body's position plus the animated offset.
    const Vec2 at = GetPosition() + promptOffset;
    if (promptBox) {
        promptBox->SetPosition(at);
        promptBox->SetScale(promptScale * kPromptBoxSize);
        std::copy(promptTint, promptTint + 4, promptBox->tint);
        promptBox->Update(dt, parent);
    }
    if (promptGlyph) {
        // The glyph names the input of the device in use: the key the
        // player bound to talking, or that pad button as the pad's maker
        // draws it (a character with an input of its own keeps its pictures).
        const Session& runtime = Session::Get();
        if (interactInput == kTalkInput && promptGlyph->textures.size() >= 2) {
            const Binding& talk = Controls::Current().Get(Action::Talk);
            if (talk.key != promptKey) {
                promptGlyph->textures[0] = Resources::GetTexture(KeyPromptImage(talk.key), true);
                promptKey = talk.key;
            }
            const PadFamily family = runtime.PadFamilyInUse();
            // The picture name is rebuilt only when the button or pad family changes, and the
            // texture is fetched only when that name differs.
            if (talk.pad != promptPadButton || family != promptFamily) {
                promptPadButton = talk.pad;
                promptFamily = family;
                const std::string pad = PadPromptImage(talk.pad, family);
                if (pad != promptPad) {
                    promptGlyph->textures[1] = Resources::GetTexture(pad, true);
                    promptPad = pad;
                }
            }
        }
        // Animation 1 holds the pad picture and 0 the keyboard picture.
        promptGlyph->SetAnimation(runtime.PadInUse() ? 1 : 0);
        promptGlyph->SetPosition(at);
        promptGlyph->SetScale(promptScale * kPromptGlyphSize);
        std::copy(promptTint, promptTint + 4, promptGlyph->tint);
        promptGlyph->Update(dt, parent);
    }
}

void NPC::DrawOverlay() {
    // A fully transparent prompt draws nothing.
    if (promptTint[3] <= 0.0f)
        return;
    if (promptBox)
        promptBox->Draw();
    if (promptGlyph)
        promptGlyph->Draw();
}

void NPC::EnterLevel(LevelServices* level) {
    // A null level leaves story null, so automatic characters then never wait on a conversation.
    story = level;
}

void NPC::OnRoomExit() {
    // The prompt snaps to hidden without a tween. With promptUp cleared, the next ShowPrompt(true)
    // on return pops it up from nothing.
    StopPromptTweens();
    promptUp = false;
    promptOffset = {0.0f, kPromptLow};
    promptScale = {0.0f, 0.0f};
    promptTint[3] = 0.0f;
}
