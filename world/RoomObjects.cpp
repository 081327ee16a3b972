// RoomObjects -- the room file's object vocabulary and the spawning.
#include "world/RoomObjects.h"

#include "core/DataFile.h"
#include "world/Door.h"
#include "world/RoomData.h"
#include "world/RoomSpawners.h"
#include "world/TileLayer.h"
#include "world/XmlRead.h"

#include <tinyxml2.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace LevelMap {

namespace {
using P = PropertyType;

// Every group and object name a room file may use, first match wins. The
// spawn column names the function that builds the entity; null marks a kind
// that is not an entity of the list (torches are lights, doors belong to the
// map) or whose class the game does not have yet, so it is read and kept in
// the room's object records but builds nothing. The last column holds the
// kind's traits.
std::list<ObjectRule>& Table() {
    // A function-local static, built on the first call from any function in this file and kept
    // until the program ends. Being a std::list, rows keep their addresses when AddObjectRule
    // inserts or RemoveObjectRule erases others, so RoomObject::rule and the references
    // AddObjectRule returns stay valid. Within a group the Exactly rows come before the catch-all
    // row, because FindObjectRule takes the first match: an "NPCs" object named "Station" reaches
    // the RefillStation row before the DialogNPC row that takes any name.
    static std::list<ObjectRule> rules = {
        {"Torches",
         NameMatch::Any,
         nullptr,
         ObjectKind::Torch,
         Placement::Corner,
         nullptr,
         // The light (colour, strength, range) and the animated picture; a torch
         // that names nothing burns white with the plain torch image.
         {{"Particles", P::String, "embers"},
          {"Color.R", P::Float, "1"},
          {"Color.G", P::Float, "1"},
          {"Color.B", P::Float, "1"},
          {"Strength", P::Float, "0.1"},
          {"Range", P::Float, "2"},
          {"TextureName", P::String, "../prop_torch.png"},
          {"Frames", P::Int, "3"},
          {"FrameDelay", P::Float, "0.2"}},
         TraitHangs},
        {"Player",
         NameMatch::Any,
         nullptr,
         ObjectKind::Player,
         Placement::Corner,
         SpawnPlayer,
         {},
         TraitStands},
        {"NPCs",
         NameMatch::Exactly,
         "Station",
         ObjectKind::RefillStation,
         Placement::Centre,
         SpawnRefillStation,
         {{"HorizontalFlip", P::Bool, "false"},
          {"GivesHP", P::Bool, "false"},
          {"Automatic", P::Bool, "false"}},
         TraitStands},
        {"NPCs",
         NameMatch::Exactly,
         "WindowNPC",
         ObjectKind::WindowNPC,
         Placement::Centre,
         SpawnWindowNPC,
         {{"TextureName", P::String, ""},
          {"Frames", P::Int, "0"},
          {"FrameDelay", P::Float, "0"},
          {"HorizontalFlip", P::Bool, "false"},
          {"WindowType", P::String, ""},
          {"WindowWidth", P::Float, "0"},
          {"WindowHeight", P::Float, "0"}},
         TraitStands},
        {"NPCs",
         NameMatch::Any,
         nullptr,
         ObjectKind::DialogNPC,
         Placement::Centre,
         SpawnDialogNPC,
         {{"TextureName", P::String, ""},
          {"Frames", P::Int, "0"},
          {"FrameDelay", P::Float, "0"},
          {"Dialog", P::Int, "0"},
          {"HorizontalFlip", P::Bool, "false"},
          {"Automatic", P::Bool, "false"}},
         TraitStands},
        {"Enemies",
         NameMatch::Exactly,
         "Enemy",
         ObjectKind::BasicEnemy,
         Placement::Corner,
         SpawnBasicEnemy,
         {{"DisableAttack", P::Bool, "false"}, {"Wave", P::Int, "0"}},
         TraitEnemy | TraitStands | TraitGenerated},
        {"Enemies",
         NameMatch::Exactly,
         "BiohazardEnemy",
         ObjectKind::BiohazardEnemy,
         Placement::Corner,
         SpawnBiohazardEnemy,
         {},
         TraitEnemy | TraitStands | TraitGenerated},
        {"Enemies",
         NameMatch::Exactly,
         "HeavyEnemy",
         ObjectKind::HeavyEnemy,
         Placement::Corner,
         SpawnHeavyEnemy,
         {},
         TraitEnemy | TraitStands | TraitGenerated},
        {"Enemies",
         NameMatch::Exactly,
         "Dummy",
         ObjectKind::Dummy,
         Placement::Corner,
         SpawnDummy,
         {{"Shootable", P::Bool, "false"}},
         TraitEnemy | TraitStands},
        {"Enemies",
         NameMatch::Exactly,
         "Commander",
         ObjectKind::Commander,
         Placement::Corner,
         SpawnCommander,
         {{"Dialog", P::Int, "0"}},
         TraitEnemy | TraitStands},
        // The object's name is the target room; 0 is the level's exit.
        {"Doors",
         NameMatch::Any,
         nullptr,
         ObjectKind::Door,
         Placement::Line,
         nullptr,
         {{"EnterDialog", P::Int, "0"},
          {"EnterDialogTrigger", P::String, ""},
          {"EnterCondition", P::String, ""},
          {"Audio", P::String, ""}},
         TraitHangs},
        // DropChance is a percentage.
        {"SliceableObjects",
         NameMatch::Any,
         nullptr,
         ObjectKind::SliceableEntity,
         Placement::TileCentre,
         SpawnSliceable,
         {{"DropChance", P::Float, "100"}},
         TraitStands},
        {"StaticObjects",
         NameMatch::Unnamed,
         nullptr,
         ObjectKind::StaticEntity,
         Placement::TileCentre,
         SpawnStaticEntity,
         {{"Collidable", P::Bool, "false"}},
         TraitHangsUnlessCollidable},
        // The gate shows frame 0 until the room is clear, then opens.
        {"StaticObjects",
         NameMatch::Exactly,
         "Gate",
         ObjectKind::Gate,
         Placement::Gate,
         SpawnGate,
         {{"Frames", P::Int, "1"},
          {"FrameDelay", P::Float, "0"},
          {"TextureName", P::String, "../prop_gate.png"}},
         0},
        // Trigger names the kind; an object without a known one creates nothing.
        {"Triggers",
         NameMatch::Any,
         nullptr,
         ObjectKind::TriggerLine,
         Placement::Line,
         nullptr,
         {{"Dialog", P::Int, "0"}, {"Trigger", P::String, ""}, {"Wave", P::Int, "0"}},
         0},
    };
    return rules;
}

// Half the height of a gate's doorway above its object's top edge.
constexpr float kGateDrop = 20.0f;

// The group must be equal first. Exactly then needs a non-null name equal to the rule's. Unnamed
// takes only a null name, so an object whose name attribute is present but empty does not match
// it.
bool Matches(const ObjectRule& rule, const std::string& group, const char* name) {
    if (group != rule.group)
        return false;
    switch (rule.match) {
    case NameMatch::Any:
        return true;
    case NameMatch::Exactly:
        return name && std::string(name) == rule.name;
    case NameMatch::Unnamed:
        return name == nullptr;
    }
    // Reached only for a match value outside the three enumerators.
    return false;
}

// A key the object lacks reads as "", so Int and Float give 0 and String gives "". The pointer is
// into the map's own string, so it is valid only while the object and that entry live.
const char* PropertyValue(const RoomObject& object, const std::string& name) {
    const auto it = object.properties.find(name);
    return it == object.properties.end() ? "" : it->second.c_str();
}
} // namespace

bool RoomObject::Bool(const std::string& key) const {
    return ReadBoolText(PropertyValue(*this, key), false);
}
int32_t RoomObject::Int(const std::string& key) const {
    // strtol reads leading base-10 digits and stops at the first other character: "12abc" gives 12
    // and "abc" gives 0. The long is then narrowed to int32_t; once CheckPropertyValues has run,
    // values outside int32 were already replaced by the rule's default.
    return static_cast<int32_t>(std::strtol(PropertyValue(*this, key), nullptr, 10));
}
float RoomObject::Float(const std::string& key) const {
    // Like Int, only the leading number is read, and "" gives 0.
    return std::strtof(PropertyValue(*this, key), nullptr);
}
std::string RoomObject::String(const std::string& key) const {
    return PropertyValue(*this, key);
}

float Snap(float v) {
    return SnapToEven(v);
}

Vec2 Snap(Vec2 v) {
    return SnapToEven(v);
}

// Room files measure y downwards and the world measures it upwards, so only y flips: (32, 48)
// becomes (32, -48).
Vec2 PlaceCorner(float x, float y) {
    return {x, -y};
}

Vec2 PlaceCentre(float x, float y, float width, float height) {
    // Example: x 32, y 48, size 16 x 24 gives (40, -60) before Snap.
    return Snap(Vec2{x + width / 2.0f, -y - height / 2.0f});
}

Vec2 PlaceTileCentre(float x, float y, const SpriteTile& tile) {
    // A tile object's y is its bottom edge, so the centre lies half the tile's height above it: x
    // 32, y 64 and a 16 x 32 tile give (40, -48) before Snap. An empty tile (an unknown gid) gives
    // (x, -y).
    return Snap(Vec2{x + tile.width / 2.0f, tile.height / 2.0f - y});
}

Vec2 PlaceGate(float x, float y, float width) {
    // Example: x 100, y 40, width 60 gives (130, -60) before Snap.
    return Snap(Vec2{x + width / 2.0f, -y - kGateDrop});
}

const std::list<ObjectRule>& ObjectRules() {
    return Table();
}

const ObjectRule& AddObjectRule(ObjectRule rule) {
    std::list<ObjectRule>& rules = Table();
    // First choice: the first row of the same group that is not an Exactly row, i.e. the group's
    // catch-all. Inserting before it lets the new row be tried ahead of the catch-all.
    auto at = std::find_if(rules.begin(), rules.end(), [&rule](const ObjectRule& row) {
        return std::string(row.group) == rule.group && row.match != NameMatch::Exactly;
    });
    // With no catch-all in the group, the reverse search finds the group's last row, and base() of
    // that reverse iterator is the position just after it. With no row of the group at all,
    // find_if yields rend(), whose base() is begin(), so the row is inserted first in the table.
    if (at == rules.end()) // after the group's last row, or at the end
        at = std::find_if(rules.rbegin(), rules.rend(), [&rule](const ObjectRule& row) {
                 return std::string(row.group) == rule.group;
             }).base();
    // list::insert returns an iterator to the new node; the reference stays valid until that node
    // is removed.
    return *rules.insert(at, std::move(rule));
}

void RemoveObjectRule(const ObjectRule& rule) {
    // Removes by address, not by value: only the very row passed in goes, and a copy with equal
    // fields removes nothing. RoomObjects read through that row must not be used afterwards, since
    // their rule pointer names it.
    Table().remove_if([&rule](const ObjectRule& row) { return &row == &rule; });
}

const char* PropertyTypeName(PropertyType type) {
    switch (type) {
    case P::Bool:
        return "bool";
    case P::Int:
        return "int";
    case P::Float:
        return "float";
    case P::String:
        return "string";
    }
    // Reached only for a value outside the enumerators.
    return "string";
}

std::vector<std::string> GeneratedFoeNames() {
    // Takes rows that have TraitGenerated and a name, in table order. With the built-in rows alone
    // these are "Enemy", "BiohazardEnemy" and "HeavyEnemy".
    std::vector<std::string> names;
    for (const ObjectRule& rule : Table()) {
        if (rule.Has(TraitGenerated) && rule.name)
            names.push_back(rule.name);
    }
    return names;
}

bool IsEnemy(const RoomObject& object) {
    return object.rule && object.rule->Has(TraitEnemy);
}

bool StandsOnFloor(const RoomObject& object) {
    return object.rule && object.rule->Has(TraitStands);
}

bool MayHang(const RoomObject& object) {
    if (!object.rule)
        return false;
    // Scenery with TraitHangsUnlessCollidable hangs only while its own "Collidable" reads false.
    // One marked Collidable "true" is treated as standing.
    return object.rule->Has(TraitHangs) ||
           (object.rule->Has(TraitHangsUnlessCollidable) && !object.Bool("Collidable"));
}

const ObjectRule* FindObjectRule(const std::string& group, const char* name) {
    // A linear scan in table order, so the first matching row wins. An unknown group or unmatched
    // name yields null.
    for (const ObjectRule& rule : Table()) {
        if (Matches(rule, group, name))
            return &rule;
    }
    return nullptr;
}

// Exact, case-sensitive comparisons. "", "triggerdialog" or any other text gives TriggerSpent,
// which ReadRoomObject treats as an object that creates nothing.
TriggerKind TriggerKindFromText(const std::string& text) {
    if (text == "TriggerDialog")
        return TriggerDialog;
    if (text == "TriggerDialogNoEnemy")
        return TriggerDialogNoEnemy;
    if (text == "TriggerEnemy")
        return TriggerEnemy;
    if (text == "TriggerCredits")
        return TriggerCredits;
    return TriggerSpent;
}

bool ReadRoomObject(const ObjectRule& rule, const tinyxml2::XMLElement* object,
                    std::map<uint32_t, SpriteTile>& spriteTiles, RoomObject& out) {
    // Reset first so nothing from an object read earlier into the same `out` survives: the gid,
    // tile, line and extra properties.
    out = RoomObject();
    out.kind = rule.kind;
    out.rule = &rule;
    out.name = ReadStringAttribute(object, "name");
    out.id = ReadIntAttribute(object, "id", 0);
    out.sourceLine = object->GetLineNum();
    const float x = ReadFloatAttribute(object, "x", 0.0f);
    const float y = ReadFloatAttribute(object, "y", 0.0f);
    out.size = {ReadFloatAttribute(object, "width", 0.0f),
                ReadFloatAttribute(object, "height", 0.0f)};
    // Defaults go in first, so `properties` holds exactly the rule's keys whatever the file sets.
    for (const PropertySpec& spec : rule.properties)
        out.properties[spec.name] = spec.fallback;
    if (const tinyxml2::XMLElement* props = object->FirstChildElement("properties")) {
        for (const tinyxml2::XMLElement* prop = props->FirstChildElement("property"); prop;
             prop = prop->NextSiblingElement("property")) {
            const std::string name = ReadStringAttribute(prop, "name");
            // A file property whose name the rule does not declare is ignored, so a misspelt name
            // silently keeps the default. When a name repeats, the last value wins.
            if (out.properties.count(name))
                out.properties[name] = ReadStringAttribute(prop, "value");
        }
    }
    switch (rule.placement) {
    case Placement::Corner:
        out.position = PlaceCorner(x, y);
        break;
    case Placement::Centre:
        out.position = PlaceCentre(x, y, out.size.x, out.size.y);
        break;
    case Placement::TileCentre:
        // The gid is read as 64 bits, narrowed to 32, and the flip bits are masked off, so a
        // flipped tile finds the same spriteTiles entry as an unflipped one.
        out.gid = static_cast<uint32_t>(object->Unsigned64Attribute("gid")) & ~kTileFlipMask;
        out.tile = spriteTiles[out.gid]; // an unknown gid keeps an empty tile
        out.position = PlaceTileCentre(x, y, out.tile);
        break;
    case Placement::Line: {
        const tinyxml2::XMLElement* polyline = object->FirstChildElement("polyline");
        // The polyline's points are taken relative to the object's corner in world coordinates.
        // When there is no polyline or FromPolyline refuses it, the object creates nothing.
        if (!Line2D::FromPolyline(polyline ? polyline->Attribute("points") : nullptr,
                                  PlaceCorner(x, y), out.line))
            return false;
        out.position = out.line.centre;
        break;
    }
    case Placement::Gate:
        out.position = PlaceGate(x, y, out.size.x);
        break;
    }
    // A trigger line is kept only when its "Trigger" names a known kind. Its Dialog and Wave are
    // not looked at here.
    if (rule.kind == ObjectKind::TriggerLine)
        return TriggerKindFromText(out.String("Trigger")) != TriggerSpent;
    return true;
}

void CheckPropertyValues(RoomObject& object, const std::string& file) {
    if (!object.rule)
        return;
    // No distance, size, strength or chance of a room is near this; beyond
    // it a number only overflows the arithmetic of the room.
    constexpr double kLargestNumber = 1e6;
    for (const PropertySpec& spec : object.rule->properties) {
        // The keys exist after ReadRoomObject. On an object built otherwise, operator[] adds an
        // empty value, which fails the Int, Float and Bool checks and so takes the default.
        std::string& value = object.properties[spec.name];
        std::string why;
        switch (spec.type) {
        case P::Int: {
            const std::optional<int64_t> v = ParseWholeNumber(value.c_str());
            // Parsed as 64 bits, then range-checked, so "3000000000" parses but is refused as
            // outside int32.
            if (!v || *v < INT32_MIN || *v > INT32_MAX)
                why = "is not a whole number";
            break;
        }
        case P::Float: {
            const std::optional<double> v = ParseFiniteNumber(value.c_str());
            if (!v)
                why = "is not a finite number";
            else if (std::fabs(*v) > kLargestNumber)
                why = "is outside +-" + FormatNumber(kLargestNumber);
            break;
        }
        case P::Bool: {
            bool v = false;
            // tinyxml2's own boolean spellings decide here, the same rules its attribute readers
            // use.
            if (!tinyxml2::XMLUtil::ToBool(value.c_str(), &v))
                why = "is neither true nor false";
            break;
        }
        // Strings are never checked; any text, including "", is accepted.
        case P::String:
            break;
        }
        if (why.empty())
            continue;
        const std::string what =
            "object \"" + object.name + "\" (" + object.rule->group + ") property " + spec.name;
        ReportUnusableValue("ROOM", file, what, value, why, spec.fallback);
        // The replacement fallback is not checked again.
        value = spec.fallback;
    }
}

std::vector<int32_t> DialoguesOf(const RoomObject& object) {
    std::vector<int32_t> numbers;
    // Only these two keys are looked at, and only when the object's rule declares them. A
    // Commander with Dialog "7" gives {7}; a value of 0 means no dialogue.
    for (const char* key : {"Dialog", "EnterDialog"}) {
        if (object.properties.count(key) && object.Int(key) != 0)
            numbers.push_back(object.Int(key));
    }
    return numbers;
}

// Doors belong to the map itself; every other kind is handed to the room,
// which builds it when it is a room that is played (RoomData::SpawnEntity).
bool SpawnRoomObject(RoomData& room, const RoomObject& object) {
    switch (object.kind) {
    case ObjectKind::Door: {
        Door door(object.line);
        // The target room is the object's name read by strtol: "12" gives room 12, and a name with
        // no leading number gives 0, the level's exit.
        door.target = static_cast<int32_t>(std::strtol(object.name.c_str(), nullptr, 10));
        door.enterDialog = object.Int("EnterDialog");
        door.enterDialogTrigger = DoorDialogTriggerFromText(object.String("EnterDialogTrigger"));
        door.enterCondition = DoorConditionFromText(object.String("EnterCondition"));
        door.audio = object.String("Audio");
        // Doors are recorded even when `spawn` is empty, so a map-only load still has its doors.
        room.doors.push_back(door);
        return true;
    }
    case ObjectKind::Player:
        // The camera starts a little above the player.
        room.cameraStart = object.position + Vec2{0.0f, 10.0f};
        return room.SpawnEntity(object);
    default:
        // Torches, triggers and every other kind return whatever `spawn` returns, which is false
        // when it is empty.
        return room.SpawnEntity(object);
    }
}

} // namespace LevelMap
