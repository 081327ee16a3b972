// The dialogue box on real OpenGL: portraits sliding into their corners,
// lines placed beside them, conversations without a portrait or without
// lines, the confirm input that moves a conversation along (and, held, speeds
// the game up), broken files; the credits line's fade; the window of
// controls a character opens.
#include "core/Session.h"
#include "core/Tween.h"
#include "engine/QNGraphics.h"
#include "engine/QNInput.h"
#include "engine/QNKeys.h"
#include "engine/QNSystem.h"
#include "entities/LevelServices.h"
#include "entities/Player.h"
#include "render/FadeTransition.h"
#include "render/FontAtlas.h"
#include "render/LightedAnimation2D.h"
#include "render/PostProcessor.h"
#include "render/Resources.h"
#include "ui/DialogueBox.h"
#include "ui/InfoWindow.h"
#include "ui/SpeechLine.h"
#include "ui/UIText.h"
#include "world/TriggerLine.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// One frame at 60 fps; Frame multiplies it by the session's timeScale, so at a time scale of 2
// each step covers 1/30 s.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWindowWidth = 640, kWindowHeight = 360;
// Half the window, 320 x 180, the same size SetUp gives the session and the post processor draws
// at.
constexpr float kRenderWidth = kWindowWidth / 2, kRenderHeight = kWindowHeight / 2;

// Shared by several tests: a 96 x 90 right portrait, an 80 x 80 left one and three lines going
// right, left, right; the positions expected below are worked from these widths and heights.
constexpr const char* kBothSides = R"(<conversation>
 <rhs texture="portrait_quartermaster.png" frames="8" frameDelay="0.18" width="96" height="90"/>
 <lhs texture="portrait_blade.png" frames="8" frameDelay="0.18" width="80" height="80"/>
 <dialog side="right">First.</dialog>
 <dialog side="left">Second.</dialog>
 <dialog side="right">Third.</dialog>
</conversation>)";

// Each test gets a fresh DialogueBox, scripted input, no pending tweens and a shared font atlas
// owned by the fixture.
class DialogueBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An assertion in SetUp ends the test before any GL call is made when no window could be
        // opened.
        ASSERT_TRUE(window.ok) << "no OpenGL window";
        Session::Get().SetRenderSize(kWindowWidth / 2, kWindowHeight / 2);
        Session::Get().timeScale = 1.0f;
        // Centres the camera on the 320 x 180 render area, at (160, 90).
        QNGfxSetCamPosition(kRenderWidth * 0.5f, kRenderHeight * 0.5f);
        QNGfxSetRenderMode(QN_RENDER_TEXTURE);
        // The font library has to be initialised before the atlas is built, and the atlas before
        // any line is laid out.
        ASSERT_TRUE(FontAtlas::InitLibrary());
        font = std::make_unique<FontAtlas>("DejaVuSerif.ttf");
        // The global pointer refers to the fixture's atlas, so TearDown clears it before the atlas
        // is freed.
        FontAtlas::Shared() = font.get();
        QNInputReset();
        // With scripted input only injected keys and pad states count, so nothing the desktop does
        // can advance a conversation.
        QNInputSetScripted(true);
        Session::Get().gamePad.SetScripted(true);
        // The pad starts with nothing pressed, so a test sees only the buttons it injects itself.
        Session::Get().gamePad.InjectNone();
        // Tweens left over from an earlier test would otherwise keep running in this one's frames.
        ClearTweens();
        chats = std::make_unique<DialogueBox>();
    }
    void TearDown() override {
        // The box goes first, before the line pool and the font it was laid out with; the time
        // scale is put back because several tests change it.
        chats.reset();
        SpeechLinePool::Clear();
        ClearTweens();
        FontAtlas::Shared() = nullptr;
        font.reset();
        Session::Get().timeScale = 1.0f;
        Session::Get().gamePad.SetScripted(false);
        QNInputSetScripted(false);
        Resources::Unload();
    }
    // Writes the text into the scratch directory as <name>.xml and hands that path to the box
    // under the bare name, which is the key Start and IsLoaded use afterwards.
    void Load(const std::string& name, const std::string& text) {
        dir.Write(name + ".xml", text);
        chats->LoadFile(name, dir.Path() + "/" + name + ".xml");
    }
    // One frame as the level runs it: input, tweens, the box.
    void Frame() {
        // Input first, so the box sees this frame's press; tweens next, so the box reads positions
        // already moved this frame.
        QNInputUpdate();
        const float dt = kFrame * Session::Get().timeScale;
        UpdateTweens(dt, Session::Get().timeScale);
        chats->Update(dt);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // The left mouse button stands for the confirm input; Hold only sets its state, and the next
    // Frame reads it.
    void Hold(bool down) { QNInputInjectKey(QN_VK_LBUTTON, down); }
    // Draws the box into the overlay; a GL error would halt.
    void Draw() {
        // A new post processor for each draw, at the render size.
        PostProcessor pp(static_cast<int32_t>(kRenderWidth), static_cast<int32_t>(kRenderHeight));
        pp.Begin();
        pp.ClearOverlay();
        chats->Draw(&pp);
        pp.Present(0);
    }

    // Members are built in this order and destroyed in reverse, so the box and font go before the
    // window's context.
    ScratchGameDir dir; // the game's assets, a place for conversation files
    GlWindow window{kWindowWidth, kWindowHeight};
    std::unique_ptr<FontAtlas> font;
    std::unique_ptr<DialogueBox> chats;
};

TEST_F(DialogueBoxTest, PortraitsSlideIntoTheirCornersAndLinesStandBesideThem) {
    Load("both", kBothSides);
    ASSERT_TRUE(chats->IsLoaded("both"));
    chats->Start("both");
    ASSERT_TRUE(chats->Running());
    // 75 frames are 1.25 s, a quarter second more than the slide needs.
    Frames(75); // the slide takes a second
    // Conversations are laid out in interface units, whatever the window.
    const float right = Session::Get().UIHalfExtent().x;
    const float bottom = -Session::Get().UIHalfExtent().y;
    // The right portrait is 96 x 90, so at rest its centre is 48 units in from the right edge and
    // 45 up from the bottom.
    EXPECT_NEAR(chats->portraits[0].GetPosition().x, right - 48.0f, 0.01f);
    EXPECT_NEAR(chats->portraits[0].GetPosition().y, bottom + 45.0f, 0.01f);
    EXPECT_EQ(chats->portraits[0].GetScale(), (Vec2{96.0f, 90.0f}));
    // The left portrait is 80 wide, so its centre is 40 units in from the left edge.
    EXPECT_NEAR(chats->portraits[1].GetPosition().x, -right + 40.0f, 0.01f);
    // A negative x scale mirrors the left portrait so that it faces right.
    EXPECT_EQ(chats->portraits[1].GetScale(), (Vec2{-80.0f, 80.0f})) << "mirrored";
    EXPECT_FLOAT_EQ(chats->portraits[0].tint[3], 1.0f);
    // The first line stands left of the right portrait, its box's bottom at
    // the portrait's middle.
    SpeechLine* line = chats->shownLine;
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text, u"First.");
    // The box's right edge meets the portrait's left edge: right − 96 for the portrait's width,
    // then half the box's width.
    EXPECT_NEAR(line->boxPosition.x, right - 96.0f - SpeechLine::kBoxWidth / 2, 0.01f);
    // The box's centre is half its height above the portrait's middle (bottom + 45), so its bottom
    // edge sits on that middle.
    EXPECT_NEAR(line->boxPosition.y, bottom + 45.0f + line->targetHeight / 2, 0.01f);
    EXPECT_FLOAT_EQ(line->Opacity(), 1.0f);
    EXPECT_FLOAT_EQ(line->boxTop->GetScale().x, SpeechLine::kBoxWidth);
    // The speaker's name stands over the box's top edge, from its left.
    const std::string said(line->speaker.text.begin(), line->speaker.text.end());
    EXPECT_FALSE(said.empty()) << "the right-hand speaker is named";
    EXPECT_GT(line->speaker.GetPosition().y, line->boxTop->GetPosition().y);
    // The name's left edge lies within 20 units of the box's left edge.
    EXPECT_LT(line->speaker.GetPosition().x - line->speaker.width / 2.0f,
              line->boxPosition.x - SpeechLine::kBoxWidth / 2.0f + 20.0f);
    // The name's alpha follows the line's, so both fade together.
    EXPECT_FLOAT_EQ(line->speaker.color[3], line->Opacity());
    Draw();

    // A press pushes it up and brings the next, beside the left portrait.
    Hold(true);
    // A press lasting a single frame is enough to move the conversation on.
    Frame();
    Hold(false);
    EXPECT_EQ(chats->previousLine, line);
    Frames(40);
    ASSERT_NE(chats->shownLine, nullptr);
    EXPECT_EQ(chats->shownLine->text, u"Second.");
    // The second line is beside the 80-wide left portrait: −right + 80 plus half the box.
    EXPECT_NEAR(chats->shownLine->boxPosition.x, -right + 80.0f + SpeechLine::kBoxWidth / 2, 0.01f);
    EXPECT_FLOAT_EQ(chats->shownLine->boxTop->GetScale().x, -SpeechLine::kBoxWidth) << "mirrored";
    // The earlier line has been raised by one kLineStep from where it stood.
    EXPECT_NEAR(line->boxPosition.y,
                bottom + 45.0f + DialogueBox::kLineStep + line->targetHeight / 2, 0.01f);
    // A line that has been pushed up is dimmed to half opacity.
    EXPECT_FLOAT_EQ(line->Opacity(), 0.5f);
    Draw();
}

TEST_F(DialogueBoxTest, AConversationWithoutALeftPortraitPlacesLeftLinesOnTheCorner) {
    Load("alone", R"(<c>
        <rhs texture="portrait_commander.png" frames="8" frameDelay="0.18" width="96" height="96"/>
        <dialog side="left">From the dark.</dialog></c>)");
    chats->Start("alone");
    Frames(75);
    // An empty frame list is how the box marks a side with no portrait.
    EXPECT_TRUE(chats->portraits[1].frames.empty()) << "no left portrait";
    ASSERT_NE(chats->shownLine, nullptr);
    const float left = -Session::Get().UIHalfExtent().x;
    // With no portrait on its side, the box takes the corner itself: left edge on the screen's
    // left edge, bottom edge on its bottom edge.
    EXPECT_NEAR(chats->shownLine->boxPosition.x, left + SpeechLine::kBoxWidth / 2, 0.01f);
    EXPECT_NEAR(chats->shownLine->boxPosition.y,
                -Session::Get().UIHalfExtent().y + chats->shownLine->targetHeight / 2, 0.01f);
    EXPECT_TRUE(chats->shownLine->speaker.text.empty()) << "no portrait, no one to name";
    Draw();
}

TEST_F(DialogueBoxTest, LargerTextWidensTheBoxAndALineSetBeforeTheChangeFollowsIt) {
    Load("grown", R"(<c>
        <lhs texture="portrait_scout.png" frames="8" frameDelay="0.18" width="96" height="96"/>
        <dialog side="left">Three rooms east, then down the long stair past the guards.</dialog>
        </c>)");
    // Measured right after loading, at size factor 1, before the factor changes.
    const float normalHeight = chats->chats["grown"]->lines[0]->targetHeight;
    // Set at the normal size, shown after the player chose 150 %.
    TextSprite::SizeFactor() = 1.5f;
    chats->Start("grown");
    Frames(75);
    const SpeechLine* line = chats->shownLine;
    ASSERT_NE(line, nullptr);
    // Worked: at factor 1.5 the box is 1.5 × kBoxWidth, and the frame above it is stretched to the
    // same width.
    EXPECT_FLOAT_EQ(line->boxWidth, 1.5f * SpeechLine::kBoxWidth);
    EXPECT_FLOAT_EQ(std::fabs(line->boxTop->GetScale().x), 1.5f * SpeechLine::kBoxWidth);
    EXPECT_FLOAT_EQ(line->GetScale().x, 1.5f) << "the text at its size";
    EXPECT_GT(line->targetHeight, normalHeight);
    EXPECT_LE(line->width, line->boxWidth) << "the wrapped text stays in its box";
    EXPECT_EQ(std::string(line->speaker.text.begin(), line->speaker.text.end()), "Scout");
    Draw();
    TextSprite::SizeFactor() = 1.0f;
}

TEST_F(DialogueBoxTest, AConversationWithNoLinesFadesItsPortraitsInAndOut) {
    Load(
        "silent",
        R"(<c><rhs texture="portrait_scout.png" frames="8" frameDelay="0.2" width="96" height="96"/></c>)");
    chats->Start("silent");
    // With no lines, a single frame is enough for the box to start closing, and it still counts as
    // running while its portraits fade out.
    Frame();
    EXPECT_TRUE(chats->closing);
    EXPECT_EQ(chats->shownLine, nullptr);
    EXPECT_TRUE(chats->Running());
    Frames(30);
    // 30 frames are half a second, and by then the portrait is less than half opaque.
    EXPECT_LT(chats->portraits[0].tint[3], 0.5f);
    Frames(35);
    // 65 frames in all, more than the one second the fade takes.
    EXPECT_FALSE(chats->Running()) << "over after the second of fading";
    EXPECT_FLOAT_EQ(chats->portraits[0].tint[3], 0.0f);
}

TEST_F(DialogueBoxTest, ReleasingBeforeTheLineIsHalfInDoesNotAdvanceAndTimeDriftsBack) {
    Load("both", kBothSides);
    chats->Start("both");
    Frame();
    SpeechLine* first = chats->shownLine;
    ASSERT_NE(first, nullptr);
    // Five frames, about 0.08 s, of holding while the first line is still fading in.
    Hold(true);
    Frames(5);
    Hold(false);
    // The line is still under half opacity, so the release does not advance it.
    EXPECT_LT(first->Opacity(), 0.5f);
    EXPECT_EQ(chats->shownLine, first);
    // The time scale is raised by hand to watch it return toward 1 with nothing held.
    Session::Get().timeScale = 2.0f;
    float last = 2.0f;
    // Across 60 frames the time scale falls every frame yet never reaches 1.
    for (int i = 0; i < 60; ++i) {
        Frame();
        EXPECT_LT(Session::Get().timeScale, last) << "drifting back, frame " << i;
        EXPECT_GT(Session::Get().timeScale, 1.0f);
        last = Session::Get().timeScale;
    }
    EXPECT_EQ(chats->shownLine, first) << "still the first line";
    EXPECT_EQ(chats->previousLine, nullptr);
    // Letting go sets the hold time back to exactly zero.
    EXPECT_EQ(chats->holdTime, 0.0f);
}

TEST_F(DialogueBoxTest, HoldingRunsThroughTheConversationFasterAndLetsGoAfter) {
    // Twelve identical lines, enough for a long hold to reach top speed.
    std::string text = "<c><rhs texture=\"portrait_blade.png\" frames=\"8\" frameDelay=\"0.1\" "
                       "width=\"96\" height=\"96\"/>";
    for (int i = 0; i < 12; ++i)
        text += "<dialog side=\"right\">On and on.</dialog>";
    Load("long", text + "</c>");
    chats->Start("long");
    Hold(true);
    float fastest = 1.0f;
    int frames = 0;
    // At most 600 frames, so a box that never ends cannot hang the test.
    for (; frames < 600 && chats->Running(); ++frames) {
        Frame();
        fastest = std::max(fastest, Session::Get().timeScale);
        // Once the button has been held past about 1.05 s and a line is shown, the game runs
        // faster and the advance rate equals the time scale.
        if (chats->holdTime > 1.05f && chats->shownLine) {
            EXPECT_GT(Session::Get().timeScale, 1.0f);
            EXPECT_FLOAT_EQ(chats->advanceRate, Session::Get().timeScale) << "the pitch follows";
        }
    }
    EXPECT_FALSE(chats->Running()) << "held through to the end";
    // The peak lies above 1.5 but below kFastScale.
    EXPECT_GT(fastest, 1.5f);
    EXPECT_LT(fastest, DialogueBox::kFastScale);
    Hold(false);

    // Released in the middle of a line: the pitch is natural again.
    Session::Get().timeScale = 1.0f;
    chats->Start("long");
    Hold(true);
    // Holds until the hold time passes 1.1 s with a line shown, for at most 200 frames.
    for (int i = 0; i < 200 && !(chats->holdTime > 1.1f && chats->shownLine); ++i)
        Frame();
    ASSERT_NE(chats->shownLine, nullptr);
    EXPECT_NE(chats->advanceRate, 1.0f);
    Hold(false);
    // A single frame after the release, the advance rate is back to 1.
    Frame();
    EXPECT_FLOAT_EQ(chats->advanceRate, 1.0f);
}

TEST_F(DialogueBoxTest, TheKeyboardDoesNotAdvanceButThePadsAButtonDoes) {
    Load("both", kBothSides);
    chats->Start("both");
    Frames(60);
    SpeechLine* first = chats->shownLine;
    // Return and E are held for three frames and must not advance the line.
    QNInputInjectKey(QN_VK_RETURN, true);
    QNInputInjectKey(QN_VK_E, true);
    Frames(3);
    QNInputInjectKey(QN_VK_RETURN, false);
    QNInputInjectKey(QN_VK_E, false);
    EXPECT_EQ(chats->shownLine, first);
    ControllerState pad;
    pad.buttons = PAD_A;
    Session::Get().gamePad.InjectController(pad);
    // The injected pad state has to be polled before Frame, or the box would not see the A button.
    Session::Get().gamePad.PollXInput(kFrame);
    Frame();
    EXPECT_EQ(chats->previousLine, first);
}

TEST_F(DialogueBoxTest, UnknownNamesAndBrokenFilesStartNothing) {
    // A name that was never loaded starts nothing.
    chats->Start("7");
    EXPECT_FALSE(chats->Running());
    chats->Load("no-such-conversation");
    EXPECT_FALSE(chats->IsLoaded("no-such-conversation"));
    // Both an empty file and text that is not XML are refused.
    Load("empty", "");
    Load("prose", "Steel first, questions later.");
    EXPECT_FALSE(chats->IsLoaded("empty"));
    EXPECT_FALSE(chats->IsLoaded("prose"));
    chats->Start("empty");
    Frames(3);
    EXPECT_FALSE(chats->Running());
    // A portrait whose strip is narrower than its frames: lines without it.
    Load("thin",
         R"(<c><rhs texture="popup_box.png" frames="200" frameDelay="0.1" width="96" height="96"/>
        <dialog>Still spoken.</dialog></c>)");
    ASSERT_TRUE(chats->IsLoaded("thin"));
    chats->Start("thin");
    Frame();
    EXPECT_TRUE(chats->portraits[0].frames.empty());
    ASSERT_NE(chats->shownLine, nullptr);
    EXPECT_EQ(chats->shownLine->text, u"Still spoken.");
}

TEST_F(DialogueBoxTest, ALineLongerThanItsBoxIsCutAfterEightRowsAndSaidSo) {
    std::string words;
    // The 28-character phrase is appended until the text holds at least 5000 characters.
    while (words.size() < 5000)
        words += "steel first questions later ";
    words.pop_back();                         // the reader trims the line's ends
    // A single word of 1 << 20 = 1048576 characters, with no space to break it at.
    const std::string megabyte(1 << 20, 'x'); // one word of a megabyte
    const std::string text = "<c><dialog>Short.</dialog><dialog>" + words + "</dialog><dialog>" +
                             megabyte + "</dialog></c>";
    testing::internal::CaptureStderr();
    Load("long", text);
    const std::string path = dir.Path() + "/long.xml";
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "DIALOG: " + path + ": line 2 is " + std::to_string(words.size()) +
                  " characters, more than its box shows: cut after 8 rows\n" + "DIALOG: " + path +
                  ": line 3 is 1048576 characters, more than its box shows: cut after 8 rows\n");
    chats->Start("long");
    // Each line shows at most eight rows, in a box the screen holds; what
    // is laid out is what is shown. Holding the button runs through them.
    std::vector<const SpeechLine*> seen;
    Hold(true);
    // Stops after three distinct lines have been shown, or after 600 frames.
    for (int frame = 0; frame < 600 && seen.size() < 3; ++frame) {
        Frame();
        const SpeechLine* shown = chats->shownLine;
        // Frames with no line shown, or still showing the same line, are skipped.
        if (!shown || (!seen.empty() && seen.back() == shown))
            continue;
        seen.push_back(shown);
        // Rows are counted as the number of newlines plus one.
        const size_t rows =
            static_cast<size_t>(std::count(shown->text.begin(), shown->text.end(), u'\n')) + 1;
        EXPECT_LE(rows, SpeechLine::kMaxRows) << seen.size();
        // The vertex count is capped at 16 for each of the kMaxCodes codes a line may keep.
        EXPECT_LE(shown->Vertices().size(), 16u * SpeechLine::kMaxCodes) << seen.size();
        // UIHalfExtent().y is half the screen's height, so even a cut line's box fits on screen.
        EXPECT_LT(shown->targetHeight, Session::Get().UIHalfExtent().y) << seen.size();
        if (seen.size() == 1)
            EXPECT_EQ(shown->text, u"Short.");
        else
            EXPECT_EQ(rows, SpeechLine::kMaxRows) << seen.size();
        Draw();
    }
    Hold(false);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(DialogueBoxTest, TheGamesConversationsLoadAndDraw) {
    // The game's own conversations, loaded by name alone.
    for (const char* name : {"1", "2", "3"}) {
        chats->Load(name);
        ASSERT_TRUE(chats->IsLoaded(name)) << name;
    }
    chats->Start("1");
    Hold(true);
    // Held through, for up to 900 frames, drawing every 30th frame.
    for (int i = 0; i < 900 && chats->Running(); ++i) {
        Frame();
        if (i % 30 == 0)
            Draw();
    }
    EXPECT_FALSE(chats->Running());
    // Every line of every loaded conversation is wrapped within kWrapWidth, with half a unit to
    // spare.
    for (const auto& entry : chats->chats)
        for (const SpeechLine* line : entry.second->lines)
            EXPECT_LE(line->width, TextSprite::kWrapWidth + 0.5f) << "wrapped to the box";
}

TEST_F(DialogueBoxTest, TheCreditsLineFadesToBlackAndAsksForTheCredits) {
    // Starts at a different scene, so a request for the credits can be told apart.
    SceneId asked = SceneId::Splash;
    SetSceneRequestHandlers({[&](SceneId id) { asked = id; }, {}});
    Player blade(1);
    blade.SetPosition(0.0f, -8.0f);
    // Updating the body at zero time puts its collider at (0, −8), on the trigger line running
    // from (0, −50) to (0, 50).
    blade.Body()->Update(0.0f, nullptr);
    EntityList room{&blade};
    // The fade starts fully transparent, so its rise to opaque can be seen.
    FadeTransition::Instance().color[3] = 0.0f;
    LevelMap::TriggerLine line(Line2D({0.0f, -50.0f}, {0.0f, 50.0f}), LevelMap::TriggerCredits, 1,
                               0);
    EXPECT_FALSE(line.Update(room, {}, nullptr)) << "with no level to tell, the credits still come";
    // 40 frames, about 0.67 s of tweens.
    for (int i = 0; i < 40; ++i)
        UpdateTweens(kFrame, 1.0f);
    EXPECT_FLOAT_EQ(FadeTransition::Instance().color[3], 1.0f);
    EXPECT_EQ(asked, SceneId::Credits);
    // The handlers are cleared, since the lambda captures a local that dies with the test.
    SetSceneRequestHandlers({});
}

TEST_F(DialogueBoxTest, TheControlsWindowListsTheInputsOfTheDeviceInUse) {
    InfoWindow controls("Controls", {10.0f, 10.0f}, nullptr);
    EXPECT_FALSE(controls.IsOpen());
    controls.Open();
    EXPECT_TRUE(controls.IsOpen());
    // The size passed in is ignored: a controls window always opens at kControlsWidth x
    // kControlsHeight.
    EXPECT_EQ(controls.openSize, (Vec2{InfoWindow::kControlsWidth, InfoWindow::kControlsHeight}));
    // 100 frames, long enough for the opening tween to finish.
    for (int i = 0; i < 100; ++i) {
        UpdateTweens(kFrame, 1.0f);
        controls.Update(kFrame);
    }
    EXPECT_EQ(controls.size, controls.openSize);
    EXPECT_NE(controls.FindText("Controls"), nullptr);
    EXPECT_NE(controls.FindText("W A S D"), nullptr);
    EXPECT_NE(controls.FindText("E"), nullptr);
    // No pad has been seen yet, so only the keyboard's rows are listed.
    EXPECT_EQ(controls.FindText("Hold A"), nullptr);
    // Every row fits inside the frame.
    for (const UIElement* e : controls.elements) {
        const auto* text = dynamic_cast<const UIText*>(e);
        // Texts that are fading out are skipped, since they are on their way out of the window.
        if (!text || text->fadingOut)
            continue;
        EXPECT_LE(std::fabs(text->GetPosition().x) + text->width / 2, controls.size.x / 2)
            << std::string(text->text.begin(), text->text.end());
    }
    // A pad plugged in rewrites the list.
    ControllerState pad;
    // A default ControllerState is a pad with nothing pressed; connecting it is enough.
    Session::Get().gamePad.InjectController(pad);
    for (int i = 0; i < 30; ++i) {
        Session::Get().gamePad.PollXInput(kFrame);
        // The session notices the pad here, and the window then rewrites its rows.
        Session::Get().NoticeInputDevice(); // as the game does every frame
        UpdateTweens(kFrame, 1.0f);
        controls.Update(kFrame);
    }
    EXPECT_NE(controls.FindText("Hold A"), nullptr);
    EXPECT_EQ(controls.FindText("W A S D"), nullptr);
    // "Close" closes it.
    UIText* close = controls.FindText("Close");
    ASSERT_NE(close, nullptr);
    // The close text's press handler is called directly.
    close->onPress(close, false);
    EXPECT_FALSE(controls.IsOpen());
    // A window with any title other than "Controls" opens at the size it was given.
    InfoWindow other("Map", {120.0f, 80.0f}, nullptr);
    other.Open();
    EXPECT_TRUE(other.elements.empty()) << "any other kind is an empty frame";
    EXPECT_EQ(other.openSize, (Vec2{120.0f, 80.0f}));
}

} // namespace
