// Conversation -- conversation files and loaded conversations.
#include "ui/Conversation.h"

#include "core/DataFile.h"
#include "core/LevelPack.h"
#include "core/Utf8.h"
#include "ui/SpeechLine.h"
#include "world/XmlRead.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

// Sane limits for a portrait: anything outside them is a broken file.
constexpr int32_t kMaxFrames = 256;
constexpr float kMaxFrameDelay = 60.0f;     // seconds
constexpr float kMaxPortraitSide = 4096.0f; // UI units

// Returns `text` without leading or trailing spaces, tabs, CRs or LFs. A null pointer or an
// all-blank text gives "". For "  Hi\n", first is 2 and last is 3, so the result is substr(2, 2),
// which is "Hi".
std::string Trimmed(const char* text) {
    std::string s = text ? text : "";
    const char* blank = " \t\r\n";
    const size_t first = s.find_first_not_of(blank);
    if (first == std::string::npos)
        return "";
    const size_t last = s.find_last_not_of(blank);
    return s.substr(first, last - first + 1);
}

// Builds the portrait in a local copy and writes `out` only after every check passes. A rejected
// portrait therefore leaves `out` as it was; the reader passes a freshly reset one, whose empty
// texture means that side shows no portrait.
bool ReadPortrait(const tinyxml2::XMLElement* element, const std::string& path,
                  ConversationScript::Portrait& out) {
    ConversationScript::Portrait p;
    p.texture = ReadStringAttribute(element, "texture");
    p.frames = ReadIntAttribute(element, "frames", 0);
    p.frameDelay = ReadFloatAttribute(element, "frameDelay", 0.0f);
    p.size = {ReadFloatAttribute(element, "width", 0.0f),
              ReadFloatAttribute(element, "height", 0.0f)};
    const char* side = element->Name();
    p.name = Trimmed(element->Attribute("name"));
    // The name fallback runs before the texture check. With an empty texture it yields "", but the
    // function then returns false, so that name is never used.
    if (p.name.empty())
        p.name = SpeakerFromImage(p.texture);
    if (p.texture.empty()) {
        std::fprintf(stderr, "DIALOG: %s: the %s portrait names no image\n", path.c_str(), side);
        return false;
    }
    std::error_code error;
    const std::string image = LevelPack::AssetFile(p.texture);
    // The error_code overload does not throw. A failed lookup counts as "missing", just like a
    // path that is not a regular file.
    if (!std::filesystem::is_regular_file(image, error)) {
        std::fprintf(stderr, "DIALOG: %s: the %s portrait's image %s is missing\n", path.c_str(),
                     side, image.empty() ? p.texture.c_str() : image.c_str());
        return false;
    }
    // NaN and infinities fail std::isfinite. The accepted ranges are 1 to 256 frames, a delay of 0
    // to 60 seconds, and each side above 0 and at most 4096.
    const bool sane = p.frames >= 1 && p.frames <= kMaxFrames && std::isfinite(p.frameDelay) &&
                      p.frameDelay >= 0.0f && p.frameDelay <= kMaxFrameDelay &&
                      std::isfinite(p.size.x) && std::isfinite(p.size.y) && p.size.x > 0.0f &&
                      p.size.y > 0.0f && p.size.x <= kMaxPortraitSide &&
                      p.size.y <= kMaxPortraitSide;
    if (!sane) {
        std::fprintf(stderr,
                     "DIALOG: %s: the %s portrait's numbers make no sense (frames %d, frame "
                     "delay %g, size %g x %g)\n",
                     path.c_str(), side, p.frames, static_cast<double>(p.frameDelay),
                     static_cast<double>(p.size.x), static_cast<double>(p.size.y));
        return false;
    }
    out = p;
    return true;
}

} // namespace

// `out` is reset first, so any early false leaves the caller an empty script. Portrait failures
// are only logged: ReadPortrait's result is ignored and the lines still load.
bool ReadChatScript(const std::string& path, ConversationScript& out) {
    out = ConversationScript();
    tinyxml2::XMLDocument doc;
    const XmlLoad load = LoadXmlFile(doc, path, kAssetFileLimit);
    if (!load.ok) {
        std::fprintf(stderr, "DIALOG: %s %s\n", path.c_str(), load.problem.c_str());
        return false;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root) {
        std::fprintf(stderr, "DIALOG: %s holds no conversation\n", path.c_str());
        return false;
    }
    // The order matches ConversationScript::portraits, with index 0 for the right speaker and 1
    // for the left.
    const char* names[2] = {"rhs", "lhs"};
    for (size_t i = 0; i < 2; ++i) {
        if (const tinyxml2::XMLElement* e = root->FirstChildElement(names[i]))
            ReadPortrait(e, path, out.portraits[i]);
    }
    // `side` outlives each iteration, so a line without the attribute repeats the previous line's
    // side. Sides "right", none, "left" give 0, 0, 1.
    int32_t side = 1; // the first line without a side speaks from the left
    for (const tinyxml2::XMLElement* e = root->FirstChildElement("dialog"); e;
         e = e->NextSiblingElement("dialog")) {
        // Only a lowercase leading 'r' means right. "Right" and an empty value both give left.
        if (const char* given = e->Attribute("side"))
            side = given[0] == 'r' ? 0 : 1;
        // An element with no text has a null GetText(), which Trimmed turns into "". The empty
        // line is still added.
        out.lines.push_back({DecodeUtf8(Trimmed(e->GetText())), side});
    }
    return true;
}

// If there is no slash, npos + 1 wraps to 0 and the whole string is kept. The cut stops at the
// first dot. "art/portrait_old_scout.png" becomes "portrait_old_scout", then "old_scout", then
// "Old scout".
std::string SpeakerFromImage(const std::string& image) {
    std::string name = image.substr(image.find_last_of("/\\") + 1);
    name = name.substr(0, name.find('.'));
    const std::string prefix = "portrait_";
    if (name.compare(0, prefix.size(), prefix) == 0)
        name.erase(0, prefix.size());
    for (char& c : name)
        if (c == '_')
            c = ' ';
    // Only an ASCII lowercase first letter is raised.
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z')
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

// Conversation cannot be copied, so each pooled line pointer is given back exactly once.
Conversation::~Conversation() {
    for (SpeechLine* line : lines)
        SpeechLinePool::Give(line);
}
