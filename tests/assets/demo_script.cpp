// The script grammar as a table of scripts and what the reader makes of them, the line
// mechanics (160-byte pieces, quotes), and reading the file of the data folder.
#include "assets/demo_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/assets/asset_fixtures.h"

namespace {

// Holds what the sink received for one entry. mipmaps is kept as an int so that << prints it as a
// number, not as a character.
struct Texture {
    std::string member;
    std::string key;
    int mipmaps;
    bool operator==(const Texture& other) const {
        return member == other.member && key == other.key && mipmaps == other.mipmaps;
    }
};

// The printer that failed comparisons of the texture lists use.
std::ostream& operator<<(std::ostream& out, const Texture& t) {
    return out << "{'" << t.member << "' '" << t.key << "' " << t.mipmaps << "}";
}

// Records the reader's calls and checks their order: the bank comes before any texture, and no
// texture arrives without a bank.
struct RecordingSink : ScriptSink {
    bool bankCreated = false;
    std::vector<Texture> textures;
    void createBank() override {
        EXPECT_TRUE(textures.empty()) << "the bank comes before the first texture";
        bankCreated = true;
    }
    void addTexture(const std::string& member, const std::string& key,
                    unsigned char mipmaps) override {
        EXPECT_TRUE(bankCreated);
        textures.push_back({member, key, mipmaps});
    }
};

// bankCreated defaults to true, and the cases rejected before the bank is made set it to false.
struct ScriptCase {
    const char* what;
    std::string text;
    bool accepted;
    std::string music;
    std::vector<Texture> textures;
    bool bankCreated = true;
};

const std::string head = "SETUP START\nLOAD 'song.xm' AS MUSIC\n";
const std::string tail = "LOAD END\nSETUP END\n";

// Pads with spaces to exactly `length` characters, with no line feed, so length must be at least
// the two ends together. For example, 158 gives 16 + 132 + 10 characters.
std::string longLine(const std::string& start, std::size_t length, const std::string& end) {
    return start + std::string(length - start.size() - end.size(), ' ') + end;
}

// The expected results pin down the reader as it behaves, quirks included. A piece holds 159
// bytes, so 158 characters plus the line feed stay in one line. In the straddling case, 17 + 137
// spaces puts "AS TEXTURE" at byte 154, so only "AS TE" lies in the first piece. The NUL case
// gives its length, 29, so the string keeps the bytes after the NUL.
const std::vector<ScriptCase> scriptCases = {
    {"a complete script", head + "LOAD 'a.jpg' 'STONE' AS TEXTURE\n" + tail, true, "SONG.XM",
     {{"a.jpg", "STONE", 0}}},
    {"keywords in any case, names normalised, mipmaps",
     "setup start\nload 'Song.Xm' as music\nload 'A.JPG' 'a' as texture auto mipmap\n"
     "load end\nsetup end",
     true, "SONG.XM", {{"a.jpg", "A", 1}}},
    {"lines before the start and between entries are skipped",
     "intro\n\nSETUP START\nremark\nLOAD 'm' AS MUSIC\n\nLOAD 'x.pcx' 'X' AS TEXTURE\nnote\n"
     "LOAD 'y.jpg' 'Y' AS TEXTURE AUTO MIPMAP\n" + tail,
     true, "M", {{"x.pcx", "X", 0}, {"y.jpg", "Y", 1}}},
    {"no texture at all", head + tail, true, "SONG.XM", {}},
    {"the list must end with a LOAD line: SETUP END right after the last entry",
     head + "LOAD 'a.jpg' 'A' AS TEXTURE\nSETUP END\n", false, "SONG.XM", {{"a.jpg", "A", 0}}},
    {"the search for LOAD reads past SETUP END",
     head + "LOAD 'a.jpg' 'A' AS TEXTURE\nSETUP END\nLOAD END\nSETUP END\n", true, "SONG.XM",
     {{"a.jpg", "A", 0}}},
    {"nothing after SETUP END is read", head + tail + "LOAD 'z.jpg' 'Z' AS TEXTURE\n", true,
     "SONG.XM", {}},
    {"SETUP END on a last line without a line feed", head + "LOAD END\nSETUP END", true,
     "SONG.XM", {}},
    {"no SETUP START", "LOAD 'song.xm' AS MUSIC\n" + tail, false, "", {}, false},
    {"a texture listed before the music", "SETUP START\nLOAD 'a.jpg' 'A' AS TEXTURE\n" + tail,
     false, "", {}, false},
    {"music entry without a quoted name", "SETUP START\nLOAD song AS MUSIC\n" + tail, false, "",
     {}, false},
    {"a remark with 'download' before the music counts as LOAD",
     "SETUP START\n# download the music\nLOAD 'song.xm' AS MUSIC\n" + tail, false, "", {}, false},
    {"no LOAD line after the start: rejected after the bank is made", "SETUP START\nSETUP END\n",
     false, "", {}},
    {"a remark with LOADING ends the texture list",
     head + "LOAD 'a.jpg' 'A' AS TEXTURE\n# loading more\nLOAD 'b.jpg' 'B' AS TEXTURE\n" + tail,
     true, "SONG.XM", {{"a.jpg", "A", 0}}},
    {"a keyword inside a quoted name counts",
     head + "LOAD 'as texture.jpg' 'K'\n" + tail, true, "SONG.XM", {{"as texture.jpg", "K", 0}}},
    {"one quoted string ends the list",
     head + "LOAD 'a.jpg' AS TEXTURE\nLOAD 'b.jpg' 'B' AS TEXTURE\n" + tail,
     true, "SONG.XM", {}},
    {"an empty first name", head + "LOAD '' 'KEY' AS TEXTURE\n" + tail, true, "SONG.XM",
     {{"", "KEY", 0}}},
    {"an unmatched last quote is ignored", head + "LOAD 'a.jpg' 'A' AS TEXTURE '\n" + tail, true,
     "SONG.XM", {{"a.jpg", "A", 0}}},
    {"a name cut by an unmatched quote ends the list",
     head + "LOAD 'a.jpg' 'A AS TEXTURE\n" + tail, true, "SONG.XM", {}},
    {"a line of 158 characters is one line",
     head + longLine("LOAD 'a.jpg' 'A'", 158, "AS TEXTURE") + "\n" + tail, true, "SONG.XM",
     {{"a.jpg", "A", 0}}},
    {"a longer line is split: the keyword lands in the next piece",
     head + longLine("LOAD 'a.jpg' 'A'", 160, "AS TEXTURE") + "\n" + tail, true, "SONG.XM", {}},
    {"a keyword straddling the split is not seen",
     head + "LOAD 'a.jpg' 'A' " + longLine("", 159 - 17 - 5, "") + "AS TEXTURE\n" + tail, true,
     "SONG.XM", {}},
    {"a NUL byte hides the rest of the line from keywords",
     head + std::string("LOAD 'a.jpg' 'A'\0 AS TEXTURE\n", 29) + tail, true, "SONG.XM", {}},
};

class ScriptGrammar : public ::testing::TestWithParam<ScriptCase> {};

// music is compared only when the case accepts or names a music; otherwise the reader may have
// left it with any value.
TEST_P(ScriptGrammar, AcceptsAndLoadsAsTheGrammarSays) {
    const ScriptCase& c = GetParam();
    SCOPED_TRACE(c.what);
    DemoScript script(c.text);
    RecordingSink sink;
    std::string music;
    EXPECT_EQ(script.parse(music, sink), c.accepted);
    if (c.accepted || !c.music.empty()) {
        EXPECT_EQ(music, c.music);
    }
    EXPECT_EQ(sink.bankCreated, c.bankCreated);
    EXPECT_EQ(sink.textures, c.textures);
}

// Cases are named by index, because `what` holds spaces and punctuation that test names cannot.
INSTANTIATE_TEST_SUITE_P(Scripts, ScriptGrammar, ::testing::ValuesIn(scriptCases),
                         [](const auto& test) { return "case" + std::to_string(test.index); });

// Lines come back upper-cased with their line feed. Once the end has been met, a search finds
// nothing, even for a line never searched for, as the search does not go back to the start.
TEST(ScriptLines, SearchesStartAfterTheCurrentLineAndStopAtTheEnd) {
    DemoScript script("LOAD one\nLOAD two\nlast");
    ASSERT_TRUE(script.nextLineWith("LOAD"));
    EXPECT_STREQ(script.line(), "LOAD ONE\n");
    ASSERT_TRUE(script.nextLineWith("LOAD"));
    EXPECT_STREQ(script.line(), "LOAD TWO\n");
    EXPECT_FALSE(script.nextLineWith("LOAD"));
    EXPECT_FALSE(script.nextLineWith("LAST")) << "the end of the text has been met";
}

// 159 bytes fill one piece, so the long line's own line feed is read as the next line.
TEST(ScriptLines, PiecesOfLongLinesAreLinesOfTheirOwn) {
    const std::string first(159, 'a');
    DemoScript script(first + "\nend\n");
    ASSERT_TRUE(script.nextLineWith("A"));
    EXPECT_EQ(std::string(script.line()), std::string(159, 'A'));
    ASSERT_TRUE(script.nextLineWith("\n"));
    EXPECT_STREQ(script.line(), "\n") << "the line feed of the long line is a line of its own";
    ASSERT_TRUE(script.nextLineWith("END"));
}

// The quotes pair up in order: 'one', 'Two' and the empty '' make 3 strings, and the last quote
// has no partner. Numbering starts at 1, so 0 and numbers past the count both return false.
TEST(ScriptLines, QuotedStringsArePairsOfQuotes) {
    DemoScript script("x 'one' 'Two' '' 'odd\n");
    ASSERT_TRUE(script.nextLineWith("X"));
    EXPECT_EQ(script.quotedCount(), 3);
    std::string name = "stale";
    EXPECT_TRUE(script.quoted(2, name));
    EXPECT_EQ(name, "TWO");
    EXPECT_TRUE(script.quoted(3, name));
    EXPECT_EQ(name, "");
    name = "stale";
    EXPECT_FALSE(script.quoted(4, name));
    EXPECT_EQ(name, "") << "the target is cleared even when there is no such string";
    EXPECT_FALSE(script.quoted(0, name));
}

// 'a' takes bytes 0 to 2, the next quote sits at byte 4, the 154 b's fill bytes 5 to 158, and the
// closing quote sits at byte 159.
TEST(ScriptLines, QuotesAreCountedOverTheFirst159Bytes) {
    // The closing quote at byte 159 lies in the next piece: this piece has one string.
    DemoScript script("'a' '" + std::string(154, 'b') + "'c'\n");
    ASSERT_TRUE(script.nextLineWith("A"));
    EXPECT_EQ(script.quotedCount(), 1);
}

// The file is written under a mixed-case name with CR LF line ends, and the music name still comes
// back upper-cased.
TEST(ScriptFile, ReadsTheDataFolderScriptWithCrLfLineEnds) {
    ScratchFolder folder;
    folder.write("data/Demo.Script",
                 "SETUP START\r\nLOAD 'song.xm' AS MUSIC\r\nLOAD END\r\nSETUP END\r\n");
    std::string music;
    EXPECT_TRUE(DemoScript::read(music));
    EXPECT_EQ(music, "SONG.XM");
}

// The scratch folder starts empty, so there is no script to read.
TEST(ScriptFile, AMissingScriptIsRejected) {
    ScratchFolder folder;
    std::string music;
    EXPECT_FALSE(DemoScript::read(music));
}

}  // namespace
