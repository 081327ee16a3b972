// Conversation files: what a good one holds, the side rules of its lines,
// UTF-8 text, and every way a file can be broken (read as nothing, or as
// lines without a portrait, never a crash).
#include "core/AssetManifest.h"
#include "core/Utf8.h"
#include "ui/Conversation.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Each case pins one rule of DecodeUtf8. The output is in 16-bit units, so a code point above
// U+FFFF becomes two units (a surrogate pair). Each malformed sequence in the table becomes a
// single U+FFFD. The bytes after a bad sequence still decode: in "\xC3(" the cut-short lead byte
// is replaced and the '(' survives, and in "a\x80z" only the stray byte is lost.
TEST(Utf8Test, DecodesToSixteenBitUnits) {
    struct Case {
        std::string in;
        std::u16string out;
    };
    const Case cases[] = {
        {"Blade", u"Blade"},
        {"caf\xC3\xA9", u"caf\u00E9"},         // two bytes
        {"\xE2\x80\x94", u"\u2014"},           // three bytes
        {"\xF0\x9F\x97\xA1", u"\xD83D\xDDE1"}, // four bytes: a surrogate pair
        {"a\x80z", u"a\uFFFDz"},               // a stray continuation byte
        {"\xC3", u"\uFFFD"},                   // cut short at the end
        {"\xC3(", u"\uFFFD("},                 // cut short by the next character
        {"\xC0\xAF", u"\uFFFD"},               // an overlong form
        {"\xED\xA0\x80", u"\uFFFD"},           // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD"},       // beyond U+10FFFF
        {"\xFF", u"\uFFFD"},                   // no such lead byte
        {"line\none", u"line\none"},
    };
    // The raw input bytes go into the failure message, so a broken case can be found by its text.
    for (const Case& c : cases)
        EXPECT_EQ(DecodeUtf8(c.in), c.out) << c.in;
}

// Each Read rewrites the same chat.xml in the scratch directory and parses it into the one
// `script` member. A test can therefore call Read many times and inspect only the latest result.
class ChatScriptTest : public ::testing::Test {
protected:
    // Reads `text` written as a conversation file.
    bool Read(const std::string& text) {
        dir.Write("chat.xml", text);
        return ReadChatScript(dir.Path() + "/chat.xml", script);
    }
    ScratchGameDir dir; // its assets/ are the game's
    ConversationScript script;
};

// The rhs element fills portraits[0] and lhs fills portraits[1], whatever their order in the file.
// A side of "right" or "rhs" gives 0, and any other value gives 1. A dialog with no side repeats
// the side of the line before it. Text is trimmed, and XML entities are decoded to UTF-16: &#233;
// becomes U+00E9 and &amp; becomes &.
TEST_F(ChatScriptTest, AFileWithBothPortraitsAndItsLines) {
    ASSERT_TRUE(Read(R"(<conversation>
        <lhs texture="portrait_blade.png" frames="4" frameDelay="0.25" width="96" height="96"/>
        <rhs texture="portrait_quartermaster.png" frames="4" frameDelay="0.2" width="80" height="90"/>
        <dialog side="right">  Steel first, questions later.  </dialog>
        <dialog side="left">Caf&#233; au lait &amp; a blade.</dialog>
        <dialog>Same side as before.</dialog>
        <dialog side="rhs">Right.</dialog>
        <dialog side="x">Anything else is left.</dialog>
    </conversation>)"));
    EXPECT_EQ(script.portraits[0].texture, "portrait_quartermaster.png");
    EXPECT_EQ(script.portraits[0].frames, 4);
    EXPECT_FLOAT_EQ(script.portraits[0].frameDelay, 0.2f);
    EXPECT_EQ(script.portraits[0].size, (Vec2{80.0f, 90.0f}));
    EXPECT_EQ(script.portraits[1].texture, "portrait_blade.png");
    ASSERT_EQ(script.lines.size(), 5u);
    EXPECT_EQ(script.lines[0].text, u"Steel first, questions later.");
    EXPECT_EQ(script.lines[1].text, u"Caf\u00E9 au lait & a blade.");
    // This traces the rules above: right gives 0, left gives 1, no side repeats 1, rhs gives 0,
    // and "x" gives 1.
    const int sides[] = {0, 1, 1, 0, 1};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(script.lines[i].side, sides[i]) << i;
}

// A name attribute is trimmed and wins. Without one, SpeakerFromImage derives the speaker from the
// image path. The cases show directories, a leading "portrait_" and the extension dropped,
// underscores turned to spaces and the first letter capitalised.
// "packs/mine/portrait_old_smith.png" gives "Old smith", a file without the prefix still works,
// and an empty path gives an empty name.
TEST_F(ChatScriptTest, EachSideNamesItsSpeakerByItsNameOrItsPortrait) {
    ASSERT_TRUE(Read(R"(<conversation>
        <lhs texture="portrait_blade.png" frames="4" frameDelay="0.25" width="96" height="96"/>
        <rhs name=" Old Tam " texture="portrait_quartermaster.png" frames="4" frameDelay="0.2"
             width="80" height="90"/>
        <dialog side="right">Steel first.</dialog>
    </conversation>)"));
    EXPECT_EQ(script.portraits[0].name, "Old Tam") << "a name given wins";
    EXPECT_EQ(script.portraits[1].name, "Blade") << "otherwise the portrait names him";
    const std::pair<const char*, const char*> images[] = {
        {"portrait_scout.png", "Scout"},
        {"packs/mine/portrait_old_smith.png", "Old smith"},
        {"quartermaster.png", "Quartermaster"},
        {"", ""},
    };
    for (const auto& [image, name] : images)
        EXPECT_EQ(SpeakerFromImage(image), name) << image;
}

// The root element's name does not matter here ("<c>"). With no earlier line to follow, the first
// unsided dialog takes side 1. A file without lhs or rhs leaves both portrait textures empty.
TEST_F(ChatScriptTest, TheFirstLineWithoutASideSpeaksFromTheLeft) {
    ASSERT_TRUE(Read("<c><dialog>One.</dialog><dialog>Two.</dialog></c>"));
    ASSERT_EQ(script.lines.size(), 2u);
    EXPECT_EQ(script.lines[0].side, 1);
    EXPECT_EQ(script.lines[1].side, 1);
    EXPECT_TRUE(script.portraits[0].texture.empty());
    EXPECT_TRUE(script.portraits[1].texture.empty());
}

// A missing file, an empty file, plain text, an unclosed element and a declaration with no root
// all make ReadChatScript return false.
TEST_F(ChatScriptTest, MissingEmptyOrNonXmlFilesReadAsNothing) {
    EXPECT_FALSE(ReadChatScript(dir.Path() + "/nowhere.xml", script));
    EXPECT_FALSE(Read(""));
    EXPECT_FALSE(Read("Steel first, questions later."));
    EXPECT_FALSE(Read("<conversation><dialog>unclosed</conversation>"));
    EXPECT_FALSE(Read("<?xml version=\"1.0\"?>"));
    EXPECT_TRUE(script.lines.empty());
}

// Each case breaks one thing in an otherwise good lhs element. The breaks are an unknown texture,
// no texture, no height, a negative, huge or NaN width, zero or huge frames, and a negative or
// infinite delay. The file still reads, and only the portrait is dropped. The lhs slot is
// portraits[1], which stays empty.
TEST_F(ChatScriptTest, ABrokenPortraitIsLeftOutAndTheLinesStay) {
    // The trailing space lets each case append its own size attributes to the good ones.
    const std::string good = R"(texture="portrait_blade.png" frames="4" frameDelay="0.2" )";
    const std::string cases[] = {
        R"(<lhs texture="portrait_nobody.png" frames="4" frameDelay="0.2" width="96" height="96"/>)",
        R"(<lhs frames="4" frameDelay="0.2" width="96" height="96"/>)",
        "<lhs " + good + R"(width="96"/>)",
        "<lhs " + good + R"(width="-96" height="96"/>)",
        "<lhs " + good + R"(width="1e30" height="96"/>)",
        "<lhs " + good + R"(width="nan" height="96"/>)",
        R"(<lhs texture="portrait_blade.png" frames="0" frameDelay="0.2" width="96" height="96"/>)",
        R"(<lhs texture="portrait_blade.png" frames="2000000000" frameDelay="0.2" width="96" height="96"/>)",
        R"(<lhs texture="portrait_blade.png" frames="4" frameDelay="-1" width="96" height="96"/>)",
        R"(<lhs texture="portrait_blade.png" frames="4" frameDelay="inf" width="96" height="96"/>)",
    };
    for (const std::string& portrait : cases) {
        SCOPED_TRACE(portrait);
        // `script` is reused across iterations. A line count of exactly 1 each time shows that
        // lines from the previous read are not kept.
        ASSERT_TRUE(Read("<c>" + portrait + "<dialog>Still here.</dialog></c>"));
        EXPECT_TRUE(script.portraits[1].texture.empty());
        ASSERT_EQ(script.lines.size(), 1u);
        EXPECT_EQ(script.lines[0].text, u"Still here.");
    }
}

// Every file in the game's assets/dialogs directory must parse with at least one line and at least
// one portrait. Each portrait must name an image in the asset table, and its frame count must
// match the image's.
TEST_F(ChatScriptTest, EveryConversationOfTheGameReadsWithItsPortraits) {
    namespace fs = std::filesystem;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(SourceDir()) / "assets/dialogs")) {
        SCOPED_TRACE(entry.path().string());
        ASSERT_TRUE(ReadChatScript(entry.path().string(), script));
        EXPECT_FALSE(script.lines.empty());
        EXPECT_FALSE(script.portraits[0].texture.empty() && script.portraits[1].texture.empty());
        for (const ConversationScript::Portrait& p : script.portraits) {
            if (p.texture.empty())
                continue;
            // The strip's frames as the art has them.
            const AssetImage* image = FindAssetImage(p.texture);
            ASSERT_NE(image, nullptr) << p.texture;
            EXPECT_EQ(p.frames, image->frames) << p.texture;
        }
        for (const ConversationScript::Line& line : script.lines) {
            EXPECT_FALSE(line.text.empty());
            // Only newline and units 32 to 255 pass. The failure message prints the unit that has
            // no glyph.
            for (char16_t c : line.text)
                EXPECT_TRUE(c == u'\n' || (c >= 32 && c <= 255)) << "no glyph for " << int(c);
        }
        ++files;
    }
    // This guards against the loop passing by finding no files, for example when the directory
    // path is wrong.
    EXPECT_GE(files, 3);
}

} // namespace
