// Trigger lines across a room: conversations that wait for normal time and a
// quiet moment, the one that waits for the room to be clear, the ambush
// that wakes the dormant gunners; and how a room reads them. (The credits
// line fades the screen: tests/gl/dialogue_box_test.cpp.)
#include "InhabitantStandIns.h"

#include "world/RoomContents.h"
#include "world/TriggerLine.h"

namespace {

using namespace standins;
using LevelMap::TriggerLine;

// An enemy that only stands there.
class Soldier : public RenderableEntity {
public:
    // Starts with attacks disabled, like a dormant gunner that an enemy trigger line is expected
    // to wake.
    Soldier()
        : RenderableEntity(1, KindEnemy, new Sprite2D(&mesh, &texture, 96, 96, {1, 1, 1, 1})) {
        attackDisabled = true;
    }
};

class TriggerLineTest : public InhabitantTest {
protected:
    // A vertical line at x = 0 from y -50 to 50 in room 1.
    TriggerLine Line(int32_t kind, int32_t dialog = 4) {
        // The dialogue defaults to 4, and the line belongs to room 1.
        return TriggerLine(Line2D({0.0f, -50.0f}, {0.0f, 50.0f}), kind, 1, dialog);
    }
    void BladeAt(float x) {
        // The y of -8 keeps him within the line's span.
        blade->SetPosition(x, -8.0f);
        // Updated with zero elapsed time so the body catches up with the new position without time
        // passing.
        blade->Body()->Update(0.0f, nullptr);
    }
};

TEST_F(TriggerLineTest, ADialogueTriggerCrossedWhileAimingStartsOnceTimeIsBack) {
    AddBlade({-60.0f, -8.0f});
    TriggerLine line = Line(LevelMap::TriggerDialog);
    // Update returns true while the line is still live and false once it has fired; at x = -60
    // Blade has not crossed it yet.
    EXPECT_TRUE(line.Update(room, {}, inLevel));
    BladeAt(0.0f);
    Game::Instance().timeScale = 0.3f; // aiming a dash
    // Crossing in slowed time only marks the line pending; nothing starts yet.
    EXPECT_TRUE(line.Update(room, {}, inLevel));
    EXPECT_TRUE(line.pending);
    EXPECT_TRUE(level.started.empty());
    // Blade walks on; time comes back slowly.
    BladeAt(80.0f);
    for (float scale : {0.5f, 0.9f, 0.95f}) {
        Game::Instance().timeScale = scale;
        EXPECT_TRUE(line.Update(room, {}, inLevel)) << scale;
    }
    EXPECT_TRUE(level.started.empty());
    Game::Instance().timeScale = 0.96f;
    // Time scales of 0.5, 0.9 and 0.95 still hold the dialogue back; 0.96 lets it start, and the
    // line is spent.
    EXPECT_FALSE(line.Update(room, {}, inLevel)) << "used up";
    EXPECT_EQ(level.started, (std::vector<int32_t>{4}));
}

TEST_F(TriggerLineTest, APendingDialogueWaitsForTheRunningOneAndTheDashToEnd) {
    AddBlade({0.0f, -8.0f});
    TriggerLine line = Line(LevelMap::TriggerDialog);
    // A conversation already running holds the new one back as pending.
    level.talking = true;
    EXPECT_TRUE(line.Update(room, {}, inLevel));
    EXPECT_TRUE(line.pending);
    BladeAt(100.0f);
    level.talking = false;
    // Even after the talk ends, the line keeps waiting while Blade dashes; it fires once he is
    // idle.
    blade->state = PlayerDash;
    EXPECT_TRUE(line.Update(room, {}, inLevel)) << "not in the middle of a dash";
    blade->state = PlayerIdle;
    EXPECT_FALSE(line.Update(room, {}, inLevel));
    EXPECT_EQ(level.started.size(), 1u);
}

TEST_F(TriggerLineTest, AClearRoomTriggerWaitsForTheRoomToClearAndANewCrossing) {
    AddBlade({0.0f, -8.0f});
    Soldier soldier;
    room.push_back(&soldier);
    TriggerLine line = Line(LevelMap::TriggerDialogNoEnemy, 9);
    // Ten updates on the line with an enemy alive never mark it pending, so that crossing is
    // simply discarded.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(line.Update(room, {}, inLevel));
    EXPECT_FALSE(line.pending) << "crossing with an enemy alive does nothing";
    BladeAt(120.0f);
    // With the enemy dead but Blade off the line, nothing starts: only a fresh crossing counts.
    soldier.health = 0.0f; // the room is clear, Blade away from the line
    EXPECT_TRUE(line.Update(room, {}, inLevel));
    EXPECT_TRUE(level.started.empty()) << "it needs a new crossing";
    BladeAt(0.0f);
    EXPECT_FALSE(line.Update(room, {}, inLevel));
    EXPECT_EQ(level.started, (std::vector<int32_t>{9}));
}

TEST_F(TriggerLineTest, AnEnemyTriggerWakesTheDormantGunnersOnce) {
    AddBlade({-100.0f, -8.0f});
    Soldier a, b;
    room.push_back(&a);
    room.push_back(&b);
    TriggerLine line = Line(LevelMap::TriggerEnemy);
    // Before the crossing, the soldiers stay dormant.
    EXPECT_TRUE(line.Update(room, {}, inLevel));
    EXPECT_TRUE(a.attackDisabled);
    BladeAt(0.0f);
    // The crossing wakes every enemy in the room but not Blade; it starts no dialogue, and the
    // line is spent.
    EXPECT_FALSE(line.Update(room, {}, inLevel));
    EXPECT_FALSE(a.attackDisabled);
    EXPECT_FALSE(b.attackDisabled);
    EXPECT_FALSE(blade->attackDisabled);
    EXPECT_TRUE(level.started.empty());
}

TEST_F(TriggerLineTest, AnAmbushInWavesWakesOnlyItsOwnWave) {
    AddBlade({-100.0f, -8.0f});
    Soldier plain, first, second;
    for (Soldier* s : {&plain, &first, &second})
        room.push_back(s);
    // Maps soldiers to wave numbers; a soldier missing from the table has no wave.
    const LevelMap::WaveTable waves{{&first, 1}, {&second, 2}};
    TriggerLine wave1 = Line(LevelMap::TriggerEnemy);
    wave1.wave = 1;
    TriggerLine everyone = Line(LevelMap::TriggerEnemy);
    BladeAt(0.0f);
    // The wave-1 line wakes only the soldier listed under wave 1.
    EXPECT_FALSE(wave1.Update(room, waves, inLevel));
    EXPECT_TRUE(plain.attackDisabled);
    EXPECT_FALSE(first.attackDisabled);
    EXPECT_TRUE(second.attackDisabled) << "the second wave waits for its own line";
    // A line without a wave wakes the unlisted soldier and leaves wave 2 asleep.
    EXPECT_FALSE(everyone.Update(room, waves, inLevel));
    EXPECT_FALSE(plain.attackDisabled) << "a line without a wave wakes those without one";
    EXPECT_TRUE(second.attackDisabled);
}

TEST_F(TriggerLineTest, BladeInAnotherRoomTouchesNothing) {
    AddBlade({0.0f, -8.0f});
    // Blade's room (2) differs from the line's room (1), so the crossing is ignored and the line
    // stays live.
    blade->roomId = 2;
    TriggerLine line = Line(LevelMap::TriggerDialog);
    EXPECT_TRUE(line.Update(room, {}, inLevel));
    EXPECT_TRUE(level.started.empty());
}

TEST(RoomTriggersTest, TheRoomKeepsItsTriggerLinesAndDropsSpentOnes) {
    LevelMap::RoomData map;
    LevelMap::RoomContents room(map);
    room.map.id = 5;
    LevelMap::RoomObject object;
    object.kind = LevelMap::ObjectKind::TriggerLine;
    object.line = Line2D({0.0f, 0.0f}, {0.0f, 90.0f});
    // SpawnEntity reads the dialogue number and trigger kind from the object's properties.
    object.properties = {{"Dialog", "7"}, {"Trigger", "TriggerCredits"}};
    EXPECT_TRUE(room.SpawnEntity(object));
    object.properties = {{"Dialog", "0"}, {"Trigger", "TriggerEnemy"}};
    EXPECT_TRUE(room.SpawnEntity(object));
    object.properties = {{"Dialog", "3"}, {"Trigger", "Nonsense"}};
    // An unknown trigger name is refused: SpawnEntity returns false and adds nothing.
    EXPECT_FALSE(room.SpawnEntity(object));
    ASSERT_EQ(room.triggers.size(), 2u);
    EXPECT_EQ(room.triggers[0]->triggerKind, LevelMap::TriggerCredits);
    EXPECT_EQ(room.triggers[0]->dialog, 7);
    // Each line takes its room id from the room's map, and trigger lines are kept apart from the
    // entities.
    EXPECT_EQ(room.triggers[0]->roomId, 5);
    EXPECT_EQ(room.triggers[1]->triggerKind, LevelMap::TriggerEnemy);
    EXPECT_TRUE(room.entities.empty());
    // Marking the line spent by hand; the next UpdateContents drops it and keeps the rest in
    // order.
    room.triggers[0]->triggerKind = LevelMap::TriggerSpent;
    room.UpdateContents(1.0f / 60.0f, nullptr);
    ASSERT_EQ(room.triggers.size(), 1u);
    EXPECT_EQ(room.triggers[0]->triggerKind, LevelMap::TriggerEnemy);
}

} // namespace
