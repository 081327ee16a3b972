// Friendly characters: the interaction range and input, the prompt, the
// automatic ones, conversations refused while time is slowed, the window a
// character opens, and the refill stations' three uses.
#include "InhabitantStandIns.h"

#include "engine/QNKeys.h"
#include "entities/DialogNPC.h"
#include "entities/RefillStation.h"
#include "entities/WindowNPC.h"

namespace {

using namespace standins;

// Fixture for the friendly characters: `room` holds raw pointers, so each entity pushed into it is
// owned by this fixture or by the test, and Step advances every entry except Blade.
class CharactersTest : public InhabitantTest {
protected:
    // A talking character at the origin (collider centre there too).
    DialogNPC* AddTalker(bool automatic, int32_t dialog = 7) {
        // A new call replaces the previous talker, which destroys it while `room` may still point
        // to it, so each test adds only one.
        talker = std::make_unique<DialogNPC>(1, Vec2{0.0f, 0.0f}, Vec2{96.0f, 96.0f}, Body({4}),
                                             Prompt(), dialog, false, automatic);
        room.push_back(talker.get());
        return talker.get();
    }
    // Blade with his collider centre `d` units right of the origin.
    void PlaceBlade(float d) {
        // Blade is created on the first call only; later calls just move him.
        if (!blade)
            AddBlade({0.0f, 0.0f});
        blade->SetPosition(d, -8.0f);
        // Refreshes his body with no time passing, so his collider sits at the new spot before the
        // next Step reads it.
        blade->Body()->Update(0.0f, nullptr);
    }
    void Step() {
        // Every entity but Blade is given the current level and advanced one kFrame, with the room
        // list passed so it can look for Blade.
        for (Entity* e : room) {
            if (e == blade.get())
                continue;
            e->EnterLevel(inLevel); // as the room hands it over
            e->Update(kFrame, nullptr, &room);
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame([&] { Step(); });
    }
    void TapE() {
        Tap(QN_VK_E, [&] { Step(); });
    }

    std::unique_ptr<DialogNPC> talker;
};

TEST_F(CharactersTest, EInteractsWithinFiftyUnitsAndNotBeyond) {
    AddTalker(false);
    struct Case {
        float distance;
        size_t started;
    };
    // The two distances bracket the 50-unit range: 51 starts nothing, 49 starts one conversation.
    for (const Case c : {Case{51.0f, 0u}, Case{49.0f, 1u}}) {
        level.started.clear();
        PlaceBlade(c.distance);
        TapE();
        EXPECT_EQ(level.started.size(), c.started) << c.distance;
    }
    // `started` is cleared at the start of each case, so only the 49-unit case's dialog number is
    // left.
    EXPECT_EQ(level.started, (std::vector<int32_t>{7}));
}

TEST_F(CharactersTest, ThePadsXButtonInteractsToo) {
    AddTalker(false);
    PlaceBlade(30.0f);
    // A pad state with X down; packet number 1 makes it a fresh report for the one frame that
    // follows.
    ControllerState pad;
    pad.buttons = PAD_X;
    pad.packetNumber = 1;
    Game::Instance().gamePad.InjectController(pad);
    Frames(1);
    EXPECT_EQ(level.started.size(), 1u);
}

TEST_F(CharactersTest, NoConversationWhileAnotherRunsOrTimeIsSlowed) {
    AddTalker(false);
    PlaceBlade(20.0f);
    // The first tap is refused because a conversation is marked as running, the second because
    // time is scaled to half.
    level.talking = true;
    TapE();
    level.talking = false;
    Game::Instance().timeScale = 0.5f; // Blade aims a dash
    TapE();
    EXPECT_TRUE(level.started.empty());
    Game::Instance().timeScale = 1.0f;
    TapE();
    EXPECT_EQ(level.started.size(), 1u) << "refused requests are not kept";
}

TEST_F(CharactersTest, ThePromptPopsUpInRangeAndShrinksAwayOutOfIt) {
    DialogNPC* npc = AddTalker(false);
    // 120 and 60 are outside the 50-unit range and 40 is inside; each wait is 30 frames so the
    // prompt's fade and movement can finish.
    PlaceBlade(120.0f);
    Frames(30);
    EXPECT_FALSE(npc->promptUp);
    EXPECT_EQ(npc->promptTint[3], 0.0f);
    PlaceBlade(40.0f);
    Frames(30);
    EXPECT_TRUE(npc->promptUp);
    EXPECT_FLOAT_EQ(npc->promptTint[3], 1.0f);
    EXPECT_FLOAT_EQ(npc->promptOffset.y, NPC::kPromptHigh);
    EXPECT_FLOAT_EQ(npc->promptBox->GetScale().x, NPC::kPromptBoxSize);
    EXPECT_FLOAT_EQ(npc->promptBox->GetPosition().y, NPC::kPromptHigh);
    EXPECT_EQ(npc->promptGlyph->animation, 0u) << "the key while no pad is in use";
    ControllerState pad;
    // A default pad state with no buttons pressed is still enough to switch the glyph to the pad's
    // button.
    Game::Instance().gamePad.InjectController(pad);
    Frames(1);
    EXPECT_EQ(npc->promptGlyph->animation, 1u) << "the pad's button while one is";
    PlaceBlade(60.0f);
    Frames(30);
    EXPECT_FALSE(npc->promptUp);
    EXPECT_FLOAT_EQ(npc->promptTint[3], 0.0f);
    EXPECT_FLOAT_EQ(npc->promptScale.x, 0.0f);
}

TEST_F(CharactersTest, AnAutomaticCharacterSpeaksOnceByItselfThenWhenAsked) {
    DialogNPC* npc = AddTalker(true);
    EXPECT_TRUE(npc->IsAutomatic());
    // 40 units is inside the 50-unit talking range but outside the closer 31.6-unit trigger for
    // speaking unasked.
    PlaceBlade(40.0f); // in talking range, not yet close enough
    Frames(10);
    EXPECT_TRUE(level.started.empty());
    EXPECT_FALSE(npc->promptUp) << "no input to announce yet";
    // Refused while another conversation runs: it waits, it does not give up.
    level.talking = true;
    PlaceBlade(30.0f); // inside 31.6 units
    Frames(30);
    EXPECT_TRUE(level.started.empty());
    level.talking = false;
    Frames(1);
    EXPECT_EQ(level.started.size(), 1u) << "by itself once Blade is close and nothing runs";
    // Standing by, walking off and back, slashing nearby: never again by
    // itself.
    Frames(400);
    PlaceBlade(120.0f);
    Frames(30);
    PlaceBlade(20.0f);
    Frames(400);
    Tap(QN_VK_LBUTTON, [&] { Step(); });
    Frames(200);
    EXPECT_EQ(level.started.size(), 1u);
    // After speaking once the character stops being automatic, so from then on it shows the prompt
    // and waits for E.
    EXPECT_FALSE(npc->IsAutomatic());
    EXPECT_TRUE(npc->promptUp) << "now it shows what to press";
    TapE();
    EXPECT_EQ(level.started, (std::vector<int32_t>{7, 7})) << "asked, it talks again";
}

TEST_F(CharactersTest, AWindowCharacterOpensItsWindowAndClosesItAgain) {
    // A window character of type "Controls" that asks the level for a 200 by 120 window.
    auto npc =
        std::make_unique<WindowNPC>(1, Vec2{0.0f, 0.0f}, Vec2{96.0f, 96.0f}, Body({4}), Prompt(),
                                    false, nullptr, "Controls", Vec2{200.0f, 120.0f});
    room.push_back(npc.get());
    PlaceBlade(30.0f);
    Frames(2);
    // Two frames in range without a tap must not create the window.
    EXPECT_TRUE(level.windowTypes.empty()) << "asked for only when needed";
    TapE();
    ASSERT_EQ(level.windowTypes, (std::vector<std::string>{"Controls"}));
    EXPECT_EQ(level.windowSizes[0], (Vec2{200.0f, 120.0f}));
    RecordingWindow* window = level.lastWindow;
    EXPECT_TRUE(window->open);
    Frames(3);
    EXPECT_GE(window->updates, 3);
    TapE();
    EXPECT_FALSE(window->open) << "talking again closes it";
    TapE();
    EXPECT_TRUE(window->open);
    EXPECT_EQ(level.windowTypes.size(), 1u) << "one window, reused";
    PlaceBlade(80.0f);
    Frames(1);
    EXPECT_FALSE(window->open) << "walking away closes it";
}

TEST_F(CharactersTest, AWindowCharacterWithoutAWindowDoesNothing) {
    // With no level, the character has nothing to ask for a window.
    inLevel = nullptr; // no level to make one
    auto npc = std::make_unique<WindowNPC>(1, Vec2{0.0f, 0.0f}, Vec2{96.0f, 96.0f}, Body({1}),
                                           Prompt(), false, nullptr, "Map", Vec2{0.0f, 0.0f});
    room.push_back(npc.get());
    PlaceBlade(30.0f);
    TapE();
    Frames(5);
    EXPECT_EQ(npc->window, nullptr);
    EXPECT_TRUE(npc->promptUp) << "it still offers to talk";
}

TEST_F(CharactersTest, FriendsAreNotHurt) {
    DialogNPC* npc = AddTalker(false);
    // A hit of -1 leaves a friend at full health.
    npc->ChangeHealth(-1.0f, nullptr);
    EXPECT_FLOAT_EQ(npc->health, 1.0f);
}

// Uses the same room, Blade and stepping helpers, with a refill station in place of a talker.
class StationTest : public CharactersTest {
protected:
    RefillStation* AddStation(bool health) {
        // The `health` argument picks what is refilled: true refills health, false refills special
        // energy, as the two tests below check.
        station = std::make_unique<RefillStation>(1, Vec2{0.0f, 0.0f}, Vec2{96.0f, 96.0f},
                                                  Body({4, 4, 8, 8, 2, 2}, 0.08f), Prompt(), false,
                                                  health, false);
        room.push_back(station.get());
        return station.get();
    }
    std::unique_ptr<RefillStation> station;
};

TEST_F(StationTest, ThreeUsesAtLeastThreeSecondsApartThenEmpty) {
    RefillStation* s = AddStation(true);
    PlaceBlade(30.0f);
    Frames(1);
    EXPECT_EQ(s->Body()->animation, RefillStation::HealthIdle);
    std::vector<int> usedAt;
    // 720 frames, 12 seconds if a second is 60 frames, as the 180-frame gaps for three seconds
    // assume.
    for (int frame = 0; frame < 60 * 12; ++frame) {
        // Health is dropped to 0.2 before each frame so a use shows up as a jump back to 1.0.
        blade->health = 0.2f;
        const int before = s->usesLeft;
        // E is hammered: down one frame, up the next.
        QNInputInjectKey(QN_VK_E, frame % 2 == 0);
        Frames(1);
        if (s->usesLeft < before) {
            usedAt.push_back(frame);
            EXPECT_FLOAT_EQ(blade->health, 1.0f);
            EXPECT_EQ(s->Body()->animation, RefillStation::HealthAction);
        }
        // While it is cooling down with uses left, the station must turn interaction off, even
        // though E keeps being pressed.
        if (frame > 0 && s->usesLeft > 0 && s->cooldown > 0.0f) {
            EXPECT_EQ(s->interactionOn, 0) << "cooling down, frame " << frame;
        }
    }
    ASSERT_EQ(usedAt.size(), 3u);
    EXPECT_GE(usedAt[1] - usedAt[0], 180);
    EXPECT_GE(usedAt[2] - usedAt[1], 180);
    EXPECT_EQ(s->usesLeft, 0);
    EXPECT_EQ(s->Body()->animation, RefillStation::HealthEmpty);
    EXPECT_EQ(s->interactionOn, 0);
    EXPECT_FALSE(s->promptUp) << "an empty station offers nothing";
    blade->health = 0.2f;
    // Calling Interact directly skips both input and range, so only the empty station itself
    // refuses.
    s->Interact(*blade);
    EXPECT_FLOAT_EQ(blade->health, 0.2f) << "ignored once empty";
}

TEST_F(StationTest, ASpecialStationFillsSpecialEnergy) {
    RefillStation* s = AddStation(false);
    PlaceBlade(30.0f);
    blade->special = 0.1f;
    blade->health = 0.5f;
    TapE();
    EXPECT_FLOAT_EQ(blade->special, 1.0f);
    EXPECT_FLOAT_EQ(blade->health, 0.5f);
    EXPECT_EQ(s->Body()->animation, RefillStation::SpecialAction);
    // One use, so the count drops from three to two.
    EXPECT_EQ(s->usesLeft, 2);
}

} // namespace
