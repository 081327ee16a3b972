// The difficulty and comfort choices: what each preset sets, how the
// assists change a blow and the clock, and how they are kept in the
// settings file.
#include "core/Assists.h"
#include "core/GameClock.h"
#include "core/Settings.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(AssistsTest, PresetsSetTheAssistsAndAHandChangeMakesThemCustom) {
    for (Preset p : {Preset::Story, Preset::Normal, Preset::Hard})
        EXPECT_EQ(PresetOf(PresetAssists(p)), p) << PresetName(p);
    EXPECT_EQ(PresetOf(Assists{}), Preset::Normal) << "the game as made is Normal";

    const Assists story = PresetAssists(Preset::Story);
    EXPECT_FLOAT_EQ(story.damageTaken, 0.25f);
    EXPECT_TRUE(story.freeSlowMotion);
    EXPECT_FALSE(story.invincible);
    EXPECT_FLOAT_EQ(story.gameSpeed, 1.0f);
    EXPECT_FLOAT_EQ(PresetAssists(Preset::Hard).damageTaken, 1.5f);

    Assists changed = story;
    changed.gameSpeed = 0.8f;
    EXPECT_EQ(PresetOf(changed), Preset::Custom);
    EXPECT_STREQ(PresetName(PresetOf(changed)), "Custom");
    // Choosing a preset again replaces every assist it sets ...
    EXPECT_EQ(PresetAssists(Preset::Normal, changed), Assists{});
    // ... but not the way the aim is held, which is no difficulty.
    Assists toggled;
    toggled.aimToggle = true;
    EXPECT_EQ(PresetOf(toggled), Preset::Normal);
    EXPECT_TRUE(PresetAssists(Preset::Hard, toggled).aimToggle);
    EXPECT_EQ(PresetAssists(Preset::Custom, changed), changed);

    // Left and right through the presets stop at the ends; from Custom, Normal.
    EXPECT_EQ(StepPreset(Preset::Story, -1), Preset::Story);
    EXPECT_EQ(StepPreset(Preset::Story, 1), Preset::Normal);
    EXPECT_EQ(StepPreset(Preset::Hard, 1), Preset::Hard);
    EXPECT_EQ(StepPreset(Preset::Custom, -1), Preset::Normal);
}

TEST(AssistsTest, ABlowIsTakenAsTheAssistsSay) {
    Assists invincible;
    invincible.invincible = true;
    struct Case {
        Assists assists;
        float delta;
        float taken;
    };
    const Case cases[] = {
        {Assists{}, -0.2f, -0.2f},                     // Normal: as made
        {PresetAssists(Preset::Story), -0.2f, -0.05f}, // a quarter
        {PresetAssists(Preset::Hard), -0.2f, -0.3f},   // half again
        {invincible, -0.2f, 0.0f},                     // nothing at all
        {invincible, -1.0f, 0.0f},                     // not even a fall
        {PresetAssists(Preset::Story), 0.3f, 0.3f},    // healing untouched
        {PresetAssists(Preset::Hard), 0.3f, 0.3f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(TakenHealthChange(c.assists, c.delta), c.taken)
            << c.assists.damageTaken << " " << c.delta;
    EXPECT_FLOAT_EQ(DashCostWith(Assists{}, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(DashCostWith(PresetAssists(Preset::Story), 0.25f), 0.0f);
}

TEST(AssistsTest, StepsStayOnTheirGridAndStopAtTheEnds) {
    struct Case {
        float value;
        int32_t step;
        float least, most, size;
        float expected;
    };
    const Case cases[] = {
        {1.0f, -1, 0.25f, 1.5f, 0.25f, 0.75f}, {0.25f, -1, 0.25f, 1.5f, 0.25f, 0.25f},
        {1.5f, 1, 0.25f, 1.5f, 0.25f, 1.5f},   {0.6f, 1, 0.6f, 1.0f, 0.1f, 0.7f},
        {1.0f, 1, 0.6f, 1.0f, 0.1f, 1.0f},     {0.6f, -1, 0.6f, 1.0f, 0.1f, 0.6f},
        {0.33f, 1, 0.25f, 1.5f, 0.25f, 0.5f}, // a value read between steps
    };
    for (const Case& c : cases)
        EXPECT_NEAR(StepWithin(c.value, c.step, c.size, c.least, c.most), c.expected, 1e-6f)
            << c.value << " by " << c.step;
    EXPECT_FLOAT_EQ(StepWithin(1.0f, 0, 0.1f, 0.6f, 1.0f), 1.0f) << "full speed reads as Normal";
}

TEST(AssistsTest, OnlyWhatMakesTheGameEasierCountsAsAnAssist) {
    EXPECT_FALSE(AnyAssist(Assists{}));
    EXPECT_FALSE(AnyAssist(PresetAssists(Preset::Hard)));
    EXPECT_TRUE(AnyAssist(PresetAssists(Preset::Story)));
    Assists a;
    a.gameSpeed = 0.9f;
    EXPECT_TRUE(AnyAssist(a));
    a = Assists{};
    a.aimToggle = true;
    EXPECT_TRUE(AnyAssist(a));
}

TEST(GameSpeedTest, SlowsEveryStepUnderTheScale) {
    GameClock clock;
    clock.speed = 0.6f;
    EXPECT_FLOAT_EQ(clock.Advance(0.01), 0.006f);
    EXPECT_FLOAT_EQ(clock.Rate(), 0.6f) << "the sounds follow this";
    // Slow motion slows it further; the recovery still aims at 1 x speed.
    clock.Steer(0.5f, 1000.0f, 1.0f);
    EXPECT_NEAR(clock.Advance(0.01), 0.003f, 1e-6f);
    EXPECT_NEAR(clock.Rate(), 0.3f, 1e-6f);
    for (int i = 0; i < 60; ++i)
        clock.Advance(1.0 / 60.0);
    EXPECT_NEAR(clock.Rate(), 0.6f, 1e-3f);
    // A hit freeze is real time, whatever the speed; Restore keeps the speed.
    clock.HitStop(0.05f);
    EXPECT_FLOAT_EQ(clock.Advance(0.02), 0.0f);
    clock.Restore();
    EXPECT_FLOAT_EQ(clock.speed, 0.6f);
    // No usable speed runs the game as made; the step cap holds.
    for (float bad : {0.0f, -1.0f, 3.0f}) {
        clock.speed = bad;
        EXPECT_FLOAT_EQ(clock.Advance(0.01), 0.01f) << bad;
    }
    clock.speed = 0.6f;
    EXPECT_FLOAT_EQ(clock.Advance(1.0), GameClock::kMaxStep);
    // Menus, the pause and the death window keep their pace, sounds too.
    clock.inPlay = false;
    EXPECT_FLOAT_EQ(clock.Advance(0.01), 0.01f);
    EXPECT_FLOAT_EQ(clock.Rate(), 1.0f);
}

class ChoicesFileTest : public ::testing::Test {
protected:
    void Write(const std::string& text) const { dir.Write(path, text); }

    ScratchGameDir dir;
    const std::string path = "settings.xml";
};

TEST_F(ChoicesFileTest, ChoicesAreKeptAndAnOlderFileReadsAsTheGameAsMade) {
    Settings s;
    s.assists.damageTaken = 0.5f;
    s.assists.gameSpeed = 0.7f;
    s.assists.invincible = true;
    s.assists.freeSlowMotion = true;
    s.assists.aimToggle = true;
    s.comfort.shake = ShakeLevel::Low;
    s.comfort.hitFreeze = false;
    s.comfort.reducedFlashes = true;
    s.comfort.captions = true;
    s.comfort.textSize = 1.25f;
    ASSERT_TRUE(WriteSettings(path, s));
    Settings back;
    ASSERT_TRUE(ReadSettings(path, back));
    EXPECT_EQ(back.assists, s.assists);
    EXPECT_EQ(back.comfort.shake, ShakeLevel::Low);
    EXPECT_FALSE(back.comfort.hitFreeze);
    EXPECT_TRUE(back.comfort.reducedFlashes);
    EXPECT_TRUE(back.comfort.captions);
    EXPECT_FLOAT_EQ(back.comfort.textSize, 1.25f);

    // The game as made writes none of them: an older game reads the file
    // it always did.
    EXPECT_EQ(FormatSettings(Settings{}).find("damageTaken"), std::string::npos);
    EXPECT_EQ(FormatSettings(Settings{}), "<settings volume=\"1\" muted=\"0\" fullscreen=\"1\" "
                                          "width=\"0\" height=\"0\" musicVolume=\"1\" "
                                          "effectsVolume=\"1\"/>\n");

    Write("<settings volume=\"0.5\" muted=\"0\" fullscreen=\"0\" width=\"1280\" height=\"720\"/>");
    std::vector<std::string> problems;
    Settings old;
    old.assists.invincible = true; // whatever was there before
    old.comfort.shake = ShakeLevel::Off;
    ASSERT_TRUE(ReadSettings(path, old, &problems));
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(old.assists, Assists{});
    EXPECT_EQ(old.comfort.shake, ShakeLevel::Full);
    EXPECT_TRUE(old.comfort.hitFreeze);
}

TEST_F(ChoicesFileTest, UnusableChoicesAreNamedAndReadAsTheNearestUsable) {
    Write("<settings volume=\"1\" muted=\"0\" fullscreen=\"0\" width=\"1280\" height=\"720\" "
          "damageTaken=\"0.01\" gameSpeed=\"fast\" invincible=\"yes\" hitFreeze=\"7\" "
          "shake=\"wobbly\" captions=\"1\" textSize=\"3\"/>");
    std::vector<std::string> problems;
    Settings s;
    ASSERT_TRUE(ReadSettings(path, s, &problems));
    EXPECT_FLOAT_EQ(s.assists.damageTaken, kDamageTakenMin);
    EXPECT_FLOAT_EQ(s.assists.gameSpeed, 1.0f);
    EXPECT_FALSE(s.assists.invincible);
    EXPECT_TRUE(s.comfort.hitFreeze) << "an unreadable switch keeps the game as made";
    EXPECT_EQ(s.comfort.shake, ShakeLevel::Full);
    EXPECT_TRUE(s.comfort.captions);
    const std::vector<std::string> expected = {
        "damageTaken \"0.01\" is outside 0.25..1.5: read as 0.25",
        "gameSpeed \"fast\" is not a number: read as 1",
        "invincible \"yes\" is neither on (1) nor off (0): read as off",
        "shake \"wobbly\" is neither off, low nor full: read as full",
        "hitFreeze \"7\" is neither on (1) nor off (0): read as on",
        "textSize \"3\" is outside 1..1.5: read as 1.5",
    };
    for (const std::string& line : expected)
        EXPECT_NE(std::find(problems.begin(), problems.end(), line), problems.end()) << line;
    EXPECT_EQ(problems.size(), expected.size());
}

} // namespace
