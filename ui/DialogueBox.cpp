// DialogueBox -- playing conversations.
#include "ui/DialogueBox.h"

#include "audio/Audio.h"
#include "core/GamePad.h"
#include "core/LevelPack.h"
#include "core/Session.h"
#include "core/Tween.h"
#include "engine/QNGraphics.h"
#include "engine/QNKeys.h"
#include "render/Resources.h"
#include "ui/SpeechLine.h"

#include <algorithm>
#include <cstdio>

namespace {
// The shown line's Opacity() must exceed this before a held confirm moves it on. Compared in
// UpdateShownLine.
constexpr float kShown = 0.49999988f; // a line this visible may be pushed on
// This and kSpeedUp are the rates passed to GameClock::Steer when easing the time scale back or
// pushing it toward kFastScale.
constexpr float kDriftBack = 0.5f;    // time scale recovery per second
constexpr float kSpeedUp = 1.5f;      // time scale gain per second while held
constexpr float kFadeInSeconds = 0.5f;
constexpr float kSlideSeconds = 1.0f;
constexpr float kCloseSeconds = 1.0f;
constexpr float kLineGap = 4.0f; // between a moved-up box and the next one
// White at zero alpha, so a tint fades in or out without changing colour.
const float kClear[4] = {1.0f, 1.0f, 1.0f, 0.0f};
const float kOpaque[4] = {1.0f, 1.0f, 1.0f, 1.0f};
} // namespace

// The anchors are placed here and again on every Start, so a change in the UI extent is picked up
// by the next conversation.
DialogueBox::DialogueBox() {
    advanceSound = Audio::GetSound("dialog_advance.wav", false);
    PlaceAnchors();
}

void DialogueBox::PlaceAnchors() {
    // The screen's bottom corners in interface units, whatever the window.
    const Vec2 half = Session::Get().UIHalfExtent();
    // Index 0 is the bottom-right corner and 1 the bottom-left, matching the side index used by
    // portraits and lines.
    anchors = {Vec2{half.x, -half.y}, Vec2{-half.x, -half.y}};
}

DialogueBox::~DialogueBox() {
    StopPortraitTweens();
}

// Tweens hold the addresses of the tints and positions, and Close's callback captures this.
// Removing them stops a pending fade from writing into, or ending, a box or conversation that is
// gone or replaced.
void DialogueBox::StopPortraitTweens() {
    for (size_t i = 0; i < 2; ++i) {
        RemoveColorTweens(portraits[i].tint);
        RemoveVec2Tweens(&portraitPosition[i].x);
    }
}

void DialogueBox::Load(const std::string& name) {
    LoadFile(name, LevelPack::AssetFile("dialogs/" + name + ".xml"));
}

// Each name loads once. A failed read stores nothing, so a later call tries again. A portrait is
// kept only if its texture loads and is at least one pixel wide per frame. Otherwise its side
// stays empty in the conversation.
void DialogueBox::LoadFile(const std::string& name, const std::string& path) {
    if (IsLoaded(name))
        return;
    ConversationScript script;
    if (!ReadChatScript(path, script))
        return;
    auto chat = std::make_unique<Conversation>();
    for (size_t side = 0; side < 2; ++side) {
        const ConversationScript::Portrait& p = script.portraits[side];
        if (p.texture.empty())
            continue;
        const QNGfxTexture* image = Resources::GetTexture(p.texture, true);
        if (!image || image->width < p.frames) {
            std::fprintf(stderr, "DIALOG: %s: the portrait %s cannot hold %d frames\n",
                         path.c_str(), p.texture.c_str(), p.frames);
            continue;
        }
        chat->texture[side] = p.texture;
        chat->frames[side] = p.frames;
        chat->frameDelay[side] = p.frameDelay;
        chat->portraitSize[side] = p.size;
    }
    for (const ConversationScript::Line& line : script.lines) {
        SpeechLine* dialog = SpeechLinePool::Take();
        // SetLine returns true when the text was cut to kMaxRows rows. The cut line is still used.
        if (dialog->SetLine(line.text, line.side))
            std::fprintf(stderr,
                         "DIALOG: %s: line %zu is %zu characters, more than its box shows: cut "
                         "after %zu rows\n",
                         path.c_str(), chat->lines.size() + 1, line.text.size(),
                         SpeechLine::kMaxRows);
        // A side without its portrait has no one to name.
        dialog->SetSpeaker(chat->texture[static_cast<size_t>(line.side)].empty()
                               ? std::string()
                               : script.portraits[static_cast<size_t>(line.side)].name);
        chat->lines.push_back(dialog);
    }
    chats[name] = std::move(chat);
}

// An unknown name is ignored and any playing conversation continues. Lines still on screen are
// handed to `leaving` to finish their exit. Stopping the tweens also drops a pending Close
// callback, so it cannot null `current` after the new conversation starts.
void DialogueBox::Start(const std::string& name) {
    const auto found = chats.find(name);
    if (found == chats.end())
        return;
    // A conversation still on screen gives way to the new one.
    for (SpeechLine** line : {&previousLine, &shownLine}) {
        if (*line) {
            (*line)->Show(SpeechLine::Leave, 0.0f, 0.0f);
            leaving.push_back(*line);
            *line = nullptr;
        }
    }
    StopPortraitTweens();
    current = found->second.get();
    nextLine = 0;
    closing = false;
    holdTime = 0.0f;
    PlaceAnchors();
    FillPortrait(0);
    FillPortrait(1);
}

// With no texture, the tables are cleared and Draw skips this side. Otherwise there is one looping
// animation of `count` frames, each `frameDelay` long.
void DialogueBox::FillPortrait(size_t side) {
    Portrait& p = portraits[side];
    if (current->texture[side].empty()) {
        p.meshes.clear();
        p.textures.clear();
        p.frames.clear();
        return;
    }
    const int32_t count = current->frames[side];
    p.meshes = {Resources::GetQuadMesh(count)};
    p.textures = {Resources::GetTexture(current->texture[side], true)};
    p.frames =
        Resources::BuildFrameTables({{static_cast<float>(count), current->frameDelay[side]}});
    p.animation = 0;
    p.frame = 0;
    p.time = 0.0f;
    p.playing = true;
    p.playOnce = false;
    const Vec2 size = current->portraitSize[side];
    // The left-hand speaker is the same kind of picture, mirrored.
    p.SetScale(side == 0 ? size.x : -size.x, size.y);
    std::copy(kClear, kClear + 4, p.tint);
    AddColorTween(p.tint, kOpaque, EaseSmooth, nullptr, kFadeInSeconds);
    // From the corner itself until the outer bottom corner sits on it.
    const Vec2 anchor = anchors[side];
    portraitPosition[side] = anchor;
    const float x = side == 0 ? anchor.x - size.x / 2.0f : anchor.x + size.x / 2.0f;
    AddVec2Tween(&portraitPosition[side].x, x, anchor.y + size.y / 2.0f, EaseSmooth, nullptr,
                 kSlideSeconds);
}

// Gives the portrait's inner edge at its vertical centre, or the bare screen corner for a side
// without a portrait. With the sizes above, a right line's corner is (240, -190).
Vec2 DialogueBox::LineCorner(int32_t side) const {
    const size_t s = side == SpeechLine::Right ? 0 : 1;
    const bool pictured = current && !current->texture[s].empty();
    const Vec2 size = pictured ? current->portraitSize[s] : Vec2{0.0f, 0.0f};
    const float x = s == 0 ? anchors[0].x - size.x : anchors[1].x + size.x;
    return {x, anchors[s].y + size.y / 2.0f};
}

// The rate is clamped to at least 0.001. The sound is touched only when the rate actually changes.
void DialogueBox::SetAdvanceRate(float rate) {
    const float r = std::max(rate, 1e-3f);
    if (r == advanceRate)
        return;
    advanceRate = r;
    advanceSound.SetRate(r);
}

// Callers check nextLine against the line count first. This takes the line and advances the index.
void DialogueBox::ShowNextLine() {
    SpeechLine* line = current->lines[nextLine++];
    // The same line may still be leaving from an earlier playing.
    leaving.erase(std::remove(leaving.begin(), leaving.end(), line), leaving.end());
    if (!advanceSound.IsPlaying())
        advanceSound.Play();
    const Vec2 corner = LineCorner(line->side);
    line->Show(SpeechLine::Appear, corner.x, corner.y);
    shownLine = line;
}

// `closing` stops Update from calling Close again. Both tints fade for the same time, and the
// right one's callback then ends the conversation.
void DialogueBox::Close() {
    closing = true;
    for (size_t side = 0; side < 2; ++side)
        RemoveColorTweens(portraits[side].tint);
    AddColorTween(
        portraits[0].tint, kClear, EaseSmooth,
        [this] {
            current = nullptr;
            closing = false;
        },
        kCloseSeconds);
    AddColorTween(portraits[1].tint, kClear, EaseSmooth, nullptr, kCloseSeconds);
}

// Leaving lines and portraits update even with no conversation, so exits and closing fades finish.
// A leaving line whose Update returns false is dropped.
void DialogueBox::Update(float dt) {
    const bool confirm = Session::Get().IsHeld(PAD_A, QN_VK_LBUTTON);
    for (size_t i = 0; i < leaving.size();) {
        if (leaving[i]->Update())
            ++i;
        else
            leaving.erase(leaving.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (size_t side = 0; side < 2; ++side) {
        portraits[side].SetPosition(portraitPosition[side]);
        portraits[side].Update(dt, nullptr);
    }
    if (!current)
        return;
    if (previousLine)
        previousLine->Update();
    // A conversation moves through three states: play the shown line, otherwise bring on the next
    // one, otherwise fade out.
    if (shownLine) {
        UpdateShownLine(dt, confirm);
    } else if (nextLine < current->lines.size()) {
        ShowNextLine();
    } else if (!closing) {
        Close();
    }
}

// Releasing confirm resets the hold timer and sound rate, and eases a sped-up clock back to 1; a
// scale below 1 is left alone. Holding past kFastForwardAfter steers the clock toward kFastScale,
// and the advance sound follows it. While held, each line moves on as soon as it is visible
// enough.
void DialogueBox::UpdateShownLine(float dt, bool confirm) {
    shownLine->Update();
    GameClock& clock = Session::Get().clock;
    if (!confirm) {
        holdTime = 0.0f;
        SetAdvanceRate(1.0f);
        // A hurried conversation slows down gently; slowed time is the
        // clock's to give back.
        if (clock.scale > 1.0f)
            clock.Steer(1.0f, kDriftBack, dt);
        return;
    }
    holdTime += dt;
    if (holdTime > kFastForwardAfter) {
        clock.Steer(kFastScale, kSpeedUp, dt);
        SetAdvanceRate(clock.scale);
    }
    if (!(shownLine->Opacity() > kShown))
        return;
    // Sending the older line away keeps at most two lines in place: the previous one and the shown
    // one.
    if (previousLine) {
        previousLine->Show(SpeechLine::Leave, 0.0f, 0.0f);
        leaving.push_back(previousLine);
        previousLine = nullptr;
    }
    // The last line leaves instead of moving up. On the next frame Update finds no line left and
    // closes.
    if (nextLine >= current->lines.size()) {
        shownLine->Show(SpeechLine::Leave, 0.0f, 0.0f);
        leaving.push_back(shownLine);
        shownLine = nullptr;
        return;
    }
    // Up far enough that the next line's box fits beneath it.
    const float nextHeight = current->lines[nextLine]->targetHeight;
    // The rise is at least kLineStep, and more when the next box plus both caps and the gap needs
    // more room.
    const float step = std::max(kLineStep, nextHeight + 2.0f * SpeechLine::kCapHeight + kLineGap);
    const Vec2 corner = LineCorner(shownLine->side);
    shownLine->Show(SpeechLine::MoveUp, corner.x, corner.y + step);
    previousLine = shownLine;
    shownLine = nullptr;
}

// Leaving lines are drawn under the portraits, then the previous line, with the shown line on top.
void DialogueBox::Draw(PostProcessor* postProcessor) {
    for (SpeechLine* line : leaving)
        line->DrawLine(postProcessor);
    for (Portrait& p : portraits) {
        if (!p.frames.empty())
            p.Draw();
    }
    if (previousLine)
        previousLine->DrawLine(postProcessor);
    if (shownLine)
        shownLine->DrawLine(postProcessor);
}
