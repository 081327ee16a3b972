// PromptGlyphs.h -- the small pictures a prompt shows for the input that
// answers it: a key cap lettered with the key the player bound, the mouse
// for its buttons, or the pad's own button as its maker draws it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A lettered key cap: the key, its picture under assets/ and the letters on it.
struct KeyCap {
    uint8_t key;
    std::string file; // "popup_key_e.png"
    std::string text; // "E"
};

// Every lettered cap: the letters, the digits and F1 to F12.
const std::vector<KeyCap>& KeyCaps();
// The cap with no letters, for a key that has no lettered cap of its own.
constexpr const char* kPlainKeyCap = "popup_key_plain.png";
// The picture for `key` as bound: its lettered cap, the mouse with the left
// or right button lit, or the plain cap.
std::string KeyPromptImage(uint8_t key);

// How a pad's maker marks its buttons.
enum class PadFamily : int32_t {
    Generic,     // a pad of no known family, or a plain joystick: positions
    Xbox,        // A B X Y, LB RB, View and Menu
    PlayStation, // cross circle square triangle, L1 R1, Share and Options
    Nintendo,    // A B X Y where the labels say, L R, minus and plus
};
constexpr int32_t kPadFamilyCount = 4;

// The family of a controller of SDL's controller type (SDL_GameControllerType).
PadFamily PadFamilyOfType(int32_t sdlControllerType);
// "generic", "xbox", "playstation", "nintendo": in file names.
const char* PadFamilyId(PadFamily family);

// A pad button's picture for one family.
struct PadCap {
    PadFamily family;
    uint16_t button;  // one bit of the pad layout (core/GamePad.h)
    std::string file; // "popup_pad_playstation_a.png"
};
// Every pad button of every family.
const std::vector<PadCap>& PadCaps();
// The picture for `button` (one bit) on a pad of `family`; the plain key cap
// when the action has no pad button.
std::string PadPromptImage(uint16_t button, PadFamily family);
// The button's name as the family prints it on the pad ("Cross", "L1",
// "Plus"); the generic names ("A", "LB", "Start") for the generic family.
std::string PadButtonName(uint16_t button, PadFamily family);
// The left trigger's name, which aims a dash as well ("LT", "L2", "ZL").
std::string PadAimTriggerName(PadFamily family);
