// PromptGlyphs -- which picture names an input on a prompt.
#include "core/PromptGlyphs.h"

#include "core/Controls.h"
#include "core/GamePad.h"
#include "engine/QNKeys.h"

#include <SDL.h>
#include <cctype>

namespace {

// Each byte goes through unsigned char before std::tolower, so bytes above 127 never reach it as
// negative values; the result names picture files, e.g. "F10" becomes "f10".
std::string Lower(const std::string& text) {
    std::string lower;
    for (const char c : text)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The names a family prints on the buttons that differ from the generic
// ones; every other button keeps its generic name.
struct FamilyName {
    PadFamily family;
    uint16_t button;
    const char* name;
};
// PadButtonName searches this table in order; a family and button pair that is missing here falls
// back to PadLabel, so Generic has no rows and an Xbox pad's A keeps the generic name.
const FamilyName kFamilyNames[] = {
    {PadFamily::Xbox, PAD_START, "Menu"},
    {PadFamily::Xbox, PAD_BACK, "View"},
    {PadFamily::PlayStation, PAD_A, "Cross"},
    {PadFamily::PlayStation, PAD_B, "Circle"},
    {PadFamily::PlayStation, PAD_X, "Square"},
    {PadFamily::PlayStation, PAD_Y, "Triangle"},
    {PadFamily::PlayStation, PAD_LEFT_SHOULDER, "L1"},
    {PadFamily::PlayStation, PAD_RIGHT_SHOULDER, "R1"},
    {PadFamily::PlayStation, PAD_START, "Options"},
    {PadFamily::PlayStation, PAD_BACK, "Share"},
    {PadFamily::PlayStation, PAD_LEFT_THUMB, "L3"},
    {PadFamily::PlayStation, PAD_RIGHT_THUMB, "R3"},
    {PadFamily::Nintendo, PAD_LEFT_SHOULDER, "L"},
    {PadFamily::Nintendo, PAD_RIGHT_SHOULDER, "R"},
    {PadFamily::Nintendo, PAD_START, "Plus"},
    {PadFamily::Nintendo, PAD_BACK, "Minus"},
};

} // namespace

const std::vector<KeyCap>& KeyCaps() {
    // The list is built once, on the first call, as a function-local static; it holds 26 letters,
    // then 10 digits, then F1 to F12, which is 48 caps, each filed as "popup_key_" plus the
    // lowered letters plus ".png".
    static const std::vector<KeyCap> caps = [] {
        std::vector<KeyCap> list;
        const auto add = [&list](uint8_t key, const std::string& text) {
            list.push_back({key, "popup_key_" + Lower(text) + ".png", text});
        };
        // A letter's or digit's key code is its uppercase ASCII character, e.g. 'E' is key 69.
        for (char c = 'A'; c <= 'Z'; ++c)
            add(static_cast<uint8_t>(c), std::string(1, c));
        for (char c = '0'; c <= '9'; ++c)
            add(static_cast<uint8_t>(c), std::string(1, c));
        // F keys are taken as twelve consecutive codes from QN_VK_F1; f = 9 gives QN_VK_F1 + 9,
        // lettered "F10", file "popup_key_f10.png".
        for (int f = 0; f < 12; ++f)
            add(static_cast<uint8_t>(QN_VK_F1 + f), "F" + std::to_string(f + 1));
        return list;
    }();
    return caps;
}

// The two mouse buttons are checked before the 48 caps are scanned; any other key with no lettered
// cap gets kPlainKeyCap.
std::string KeyPromptImage(uint8_t key) {
    if (key == QN_VK_LBUTTON)
        return "popup_left_click.png";
    if (key == QN_VK_RBUTTON)
        return "popup_right_click.png";
    for (const KeyCap& cap : KeyCaps()) {
        if (cap.key == key)
            return cap.file;
    }
    return kPlainKeyCap;
}

// Every type not listed maps to Generic, the unknown type 0 included; when built against SDL older
// than 2.24 the Joy-Con cases are left out, so those types fall to Generic too.
PadFamily PadFamilyOfType(int32_t type) {
    switch (type) {
    case SDL_CONTROLLER_TYPE_XBOX360:
    case SDL_CONTROLLER_TYPE_XBOXONE:
        return PadFamily::Xbox;
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5:
        return PadFamily::PlayStation;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
#if SDL_VERSION_ATLEAST(2, 24, 0)
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
#endif
        return PadFamily::Nintendo;
    default:
        return PadFamily::Generic;
    }
}

const char* PadFamilyId(PadFamily family) {
    switch (family) {
    case PadFamily::Xbox:
        return "xbox";
    case PadFamily::PlayStation:
        return "playstation";
    case PadFamily::Nintendo:
        return "nintendo";
    case PadFamily::Generic:
        break;
    }
    return "generic";
}

// Entries run family by family in enum order, each with one entry per PadButtons() button, so the
// loop over 0..kPadFamilyCount-1 needs the PadFamily values to be exactly 0 to 3.
const std::vector<PadCap>& PadCaps() {
    static const std::vector<PadCap> caps = [] {
        std::vector<PadCap> list;
        for (int32_t f = 0; f < kPadFamilyCount; ++f) {
            const auto family = static_cast<PadFamily>(f);
            for (const uint16_t button : PadButtons())
                list.push_back({family, button,
                                std::string("popup_pad_") + PadFamilyId(family) + "_" +
                                    Lower(PadId(button)) + ".png"});
        }
        return list;
    }();
    return caps;
}

// `button` must equal the stored single bit; a mask of two bits, or 0, matches nothing and gets
// the plain cap.
std::string PadPromptImage(uint16_t button, PadFamily family) {
    for (const PadCap& cap : PadCaps()) {
        if (cap.family == family && cap.button == button)
            return cap.file;
    }
    return kPlainKeyCap;
}

std::string PadButtonName(uint16_t button, PadFamily family) {
    for (const FamilyName& n : kFamilyNames) {
        if (n.family == family && n.button == button)
            return n.name;
    }
    return PadLabel(button);
}

// Generic and Xbox pads both get "LT".
std::string PadAimTriggerName(PadFamily family) {
    switch (family) {
    case PadFamily::PlayStation:
        return "L2";
    case PadFamily::Nintendo:
        return "ZL";
    default:
        return "LT";
    }
}
