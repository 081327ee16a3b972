// RoomObjects.h -- the vocabulary of a room file's object groups: which
// group and object name create what, where it is placed, which custom
// properties it reads (with their defaults), and what the level check and
// the endless generator may assume of it. The whole table is kObjectRules in
// RoomObjects.cpp; SpawnRoomObject is the one place that builds objects.
//
// Adding a kind of room object is its class (with its builder, see
// RoomSpawners.h) and one row of the table: the row's traits tell the level
// check whether it is an enemy, stands on the floor or may hang on a wall,
// and the generator whether it may place it. ObjectRules() lists every row
// for tools that describe the vocabulary (a map editor's project).
//
// Map editor conventions: x, y, width, height in pixels with y down; world
// positions negate y. Tile objects (with a gid) have their y at the bottom.
#pragma once

#include "core/Line2D.h"
#include "core/Vec2.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

class Entity;

namespace tinyxml2 {
class XMLElement;
}

namespace LevelMap {

class RoomData;

// An image of the room's image-collection tileset.
struct SpriteTile {
    std::string source;  // image path under assets/ (see RoomData)
    float width = 0.0f;  // pixels
    float height = 0.0f; // pixels
};

enum class ObjectKind {
    Torch,
    Player,
    RefillStation,
    WindowNPC,
    DialogNPC,
    BasicEnemy,
    BiohazardEnemy,
    HeavyEnemy,
    Dummy,
    Commander,
    Door,
    SliceableEntity,
    StaticEntity,
    Gate,
    TriggerLine,
    Other, // a kind the table describes fully: its row and its builder
};

// What the level check and the generator may assume of a kind (bits of
// ObjectRule::traits).
enum ObjectTrait : uint32_t {
    TraitEnemy = 1u << 0,  // an enemy: the room's gate waits for it, Blade must reach it
    TraitStands = 1u << 1, // a body that stands: never inside a solid prop
    TraitHangs = 1u << 2,  // may hang on a wall, off the floor
    // Scenery that may hang on a wall unless its "Collidable" makes it solid.
    TraitHangsUnlessCollidable = 1u << 3,
    TraitGenerated = 1u << 4, // the endless generator may place it as a foe
};

enum class Placement {
    Corner,     // (x, -y)
    Centre,     // (x + width/2, -y - height/2), snapped
    TileCentre, // (x + tile width/2, tile height/2 - y), snapped
    Line,       // the polyline's first two points moved by (x, -y)
    Gate,       // (x + width/2, -y - 20), snapped
};

// Which objects of a group a rule takes.
enum class NameMatch {
    Any,     // every object
    Exactly, // the object's name equals the rule's
    Unnamed, // objects without a name attribute
};

enum class PropertyType { Bool, Int, Float, String };

struct RoomObject;
// Builds the entity an object of the room file creates, for room `roomId`.
using SpawnFunction = Entity* (*)(int32_t roomId, const RoomObject& object);

struct PropertySpec {
    const char* name;
    PropertyType type;
    const char* fallback; // the value when the object does not set it
};

struct ObjectRule {
    const char* group;
    NameMatch match;
    const char* name; // for NameMatch::Exactly
    ObjectKind kind;
    Placement placement;
    SpawnFunction spawn; // null: nothing for the entity list (see the table)
    std::vector<PropertySpec> properties;
    uint32_t traits = 0; // ObjectTrait bits

    bool Has(ObjectTrait trait) const { return (traits & trait) != 0; }
};

// Every row of the table, in matching order (first match wins). The list
// and its rows stay where they are while the program runs.
const std::list<ObjectRule>& ObjectRules();
// Adds a row (a kind the game builds elsewhere, or a test's): after the
// group's named rows, before the group's catch-all rows, so its name is
// matched. The row stays until RemoveObjectRule.
const ObjectRule& AddObjectRule(ObjectRule rule);
void RemoveObjectRule(const ObjectRule& rule);
// The map editor's name of a property type: "bool", "int", "float", "string".
const char* PropertyTypeName(PropertyType type);
// The names of the kinds the generator may place as foes, in table order.
std::vector<std::string> GeneratedFoeNames();

// One object read from a room file: what it creates and its inputs.
struct RoomObject {
    ObjectKind kind = ObjectKind::Torch;
    const ObjectRule* rule = nullptr;              // the rule that read it
    std::string name;                              // the object's name attribute
    Vec2 position{0.0f, 0.0f};                     // world units, placed by the rule
    Vec2 size{0.0f, 0.0f};                         // width, height in pixels
    Line2D line;                                   // for Placement::Line
    uint32_t gid = 0;                              // tile objects, flip bits cleared
    SpriteTile tile;                               // tile objects
    std::map<std::string, std::string> properties; // every property of the rule
    int32_t id = 0;                                // the object's id in the room file
    int sourceLine = 0;                            // its line in the room file

    bool Bool(const std::string& name) const;
    int32_t Int(const std::string& name) const;
    float Float(const std::string& name) const;
    std::string String(const std::string& name) const;
};

// What the object's row says of it: TraitHangsUnlessCollidable is read
// against the object's own "Collidable".
bool IsEnemy(const RoomObject& object);
bool StandsOnFloor(const RoomObject& object); // a body: never inside a solid prop
bool MayHang(const RoomObject& object);       // may sit off the floor

// Moves a coordinate onto a multiple of 2 world units: towards zero for
// negative values, a positive remainder of exactly 1 rounds down.
float Snap(float v);
Vec2 Snap(Vec2 v);
Vec2 PlaceCorner(float x, float y);
Vec2 PlaceCentre(float x, float y, float width, float height);
Vec2 PlaceTileCentre(float x, float y, const SpriteTile& tile);
Vec2 PlaceGate(float x, float y, float width);

// The rule for an object of `group` named `name` (null when it has none);
// null when the pair creates nothing.
const ObjectRule* FindObjectRule(const std::string& group, const char* name);
// Reads an object element by its rule. Tile objects look their gid up in
// `spriteTiles`, adding an empty tile for an unknown gid. False when the
// object creates nothing after all (a trigger without a known kind, a line
// without two points).
bool ReadRoomObject(const ObjectRule& rule, const tinyxml2::XMLElement* object,
                    std::map<uint32_t, SpriteTile>& spriteTiles, RoomObject& out);
// Every number and switch property of `object` that cannot be used (not a
// number, not finite, a whole number written as "1e9", out of range) takes
// its rule's default, named on the console with `file`.
void CheckPropertyValues(RoomObject& object, const std::string& file);
// Dialogue numbers the object needs loaded in advance (0s left out).
std::vector<int32_t> DialoguesOf(const RoomObject& object);
// Builds what the object creates into the room. False for kinds whose
// classes the room cannot build yet; they are kept in room.objects.
bool SpawnRoomObject(RoomData& room, const RoomObject& object);
// What a trigger line does, named by its "Trigger" property.
enum TriggerKind : int32_t {
    TriggerSpent = 0,
    TriggerDialog = 1,        // "TriggerDialog": a conversation
    TriggerDialogNoEnemy = 2, // "TriggerDialogNoEnemy": a conversation once the room is clear
    TriggerEnemy = 3,         // "TriggerEnemy": the room's enemies open fire
    TriggerCredits = 4,       // "TriggerCredits": the screen fades to the credits
};

// The kind a "Trigger" property names; TriggerSpent for anything else.
TriggerKind TriggerKindFromText(const std::string& text);

} // namespace LevelMap
