// The line grammar, the canonical rewrite and the UTF-8 conversions, on texts (no files).
#include <gtest/gtest.h>

#include <random>

#include "support/held_text.h"

namespace huebox {
namespace {

using namespace std::string_literals;

std::string rewrite(std::string_view text, bool utf8 = false) {
    return test::canonical(test::holding(text, utf8));
}

// The nodes of `text`; the lines counted before them are as many, but for lines of blanks.
std::string describe(std::string_view text) {
    const PreferenceStore store = test::holding(text);
    EXPECT_EQ(count_lines(text), fields(store).nodes.size() + test::blank_lines(text));
    return test::describe(store);
}

TEST(LineGrammar, WorkedExampleGivesEightNodes) {
    const std::string text =
        "; Settings\r\n[Editor]\r\n  FontName=Courier New   \r\nEditorFontSize = 10\r\n"
        ";no space\r\nNoEquals\r\n\r\n[Tools] trailing text\nKey=a=b";
    EXPECT_EQ(describe(text),
              "C[Settings]G[Editor]K[FontName|Courier New   ]K[EditorFontSize|10]"
              "C[no space]K[NoEquals|]G[Tools]K[Key|a=b]");
}

struct GrammarCase {
    const char* what;
    std::string input;
    std::string nodes;      // as describe() writes them
    std::string rewritten;  // the canonical layout
};

class LineGrammarCases : public ::testing::TestWithParam<GrammarCase> {};

TEST_P(LineGrammarCases, ParseAndRewrite) {
    const GrammarCase& c = GetParam();
    EXPECT_EQ(describe(c.input), c.nodes) << c.what;
    EXPECT_EQ(rewrite(c.input), c.rewritten) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineGrammarCases,
    ::testing::Values(
        GrammarCase{"empty text", "", "", ""},
        GrammarCase{"LF-only line ends", "[A]\nx=1\n", "G[A]K[x|1]", "[A]\r\nx = 1\r\n"},
        GrammarCase{"CR-only line ends", "[A]\rx=1\r", "G[A]K[x|1]", "[A]\r\nx = 1\r\n"},
        GrammarCase{"last line without break", "x=1", "K[x|1]", "x = 1\r\n"},
        GrammarCase{"blank-only lines give nothing", "  \t\r\n\t\n[A]\r\n \t ", "G[A]", "[A]\r\n"},
        GrammarCase{"leading blanks of any line go", " \t[A]\r\n\t; c\r\n  k=v", "G[A]C[c]K[k|v]",
                    "[A]\r\n; c\r\nk = v\r\n"},
        GrammarCase{"blanks around = become one each side", "k \t=\t v", "K[k|v]", "k = v\r\n"},
        GrammarCase{"trailing blanks of a value stay", "k=v \t", "K[k|v \t]", "k = v \t\r\n"},
        GrammarCase{"comment without space", ";x", "C[x]", "; x\r\n"},
        GrammarCase{"comment with two spaces keeps one", ";  x", "C[ x]", ";  x\r\n"},
        GrammarCase{"comment with a tab keeps it", ";\tx", "C[\tx]", "; \tx\r\n"},
        GrammarCase{"lone semicolon", ";", "C[]", "; \r\n"},
        GrammarCase{"comment keeps trailing blanks", "; x  ", "C[x  ]", "; x  \r\n"},
        GrammarCase{"text after ] is dropped", "[A] tail", "G[A]", "[A]\r\n"},
        GrammarCase{"header without ]", "[A", "G[A]", "[A]\r\n"},
        GrammarCase{"spaces inside brackets stay", "[ A ]", "G[ A ]", "[ A ]\r\n"},
        GrammarCase{"empty group name", "[]", "G[]", "[]\r\n"},
        GrammarCase{"word without =", "NoEquals\r\nx=1", "K[NoEquals|]K[x|1]",
                    "NoEquals = \r\nx = 1\r\n"},
        GrammarCase{"line starting with =", "=v", "K[|v]", " = v\r\n"},
        GrammarCase{"= and ; inside a value", "k=a=b;c", "K[k|a=b;c]", "k = a=b;c\r\n"},
        GrammarCase{"NUL separates two keys", "a=1\0b=2"s, "K[a|1]K[b|2]", "a = 1\r\nb = 2\r\n"},
        GrammarCase{"NUL at the start of a line", "\0a=1"s, "K[a|1]", "a = 1\r\n"},
        GrammarCase{"NUL right after ]", "[A]\0b=2"s, "G[A]K[b|2]", "[A]\r\nb = 2\r\n"},
        GrammarCase{"duplicates and leading keys kept in order", "k=0\r\n[A]\r\nx=1\r\nx=2\r\n[A]",
                    "K[k|0]G[A]K[x|1]K[x|2]G[A]", "k = 0\r\n[A]\r\nx = 1\r\nx = 2\r\n[A]\r\n"}));

// The grammar read plainly, a byte at a time, to check the word-at-a-time scan against.
std::string describe_plainly(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    auto is_break = [&](std::size_t j) {
        return j == text.size() || text[j] == '\r' || text[j] == '\n' || text[j] == '\0';
    };
    while (i < text.size()) {
        std::size_t e = i;
        while (!is_break(e)) ++e;
        std::string line(text.substr(i, e - i));
        std::size_t b = line.find_first_not_of(" \t");
        if (b != std::string::npos) {
            line = line.substr(b);
            if (line[0] == ';') {
                out += "C[" + line.substr(line.size() > 1 && line[1] == ' ' ? 2 : 1) + "]";
            } else if (line[0] == '[') {
                out += "G[" +
                       line.substr(1, line.find(']') == std::string::npos ? std::string::npos
                                                                          : line.find(']') - 1) +
                       "]";
            } else {
                std::size_t eq = line.find('=');
                std::string name = line.substr(0, eq);
                while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
                    name.pop_back();
                std::string value = eq == std::string::npos ? "" : line.substr(eq + 1);
                value.erase(0, value.find_first_not_of(" \t") == std::string::npos
                                   ? value.size()
                                   : value.find_first_not_of(" \t"));
                out += "K[" + name + "|" + value + "]";
            }
        }
        i = e + 1;
    }
    return out;
}

TEST(LineGrammar, RandomTextsAtEveryAlignment) {
    std::mt19937 random(7);
    const char alphabet[] = {'\r', '\n', '\0', '=', ';', '[', ']', ' ', '\t', 'a', 'b', '\xE9'};
    for (int n = 0; n < 20000; ++n) {
        std::string text(random() % 40, ' ');
        for (char& c : text) c = alphabet[random() % sizeof alphabet];
        ASSERT_EQ(describe(text), describe_plainly(text)) << testing::PrintToString(text);
    }
}

TEST(CanonicalWrite, Utf8StoreBeginsWithMarkAndBreak) {
    EXPECT_EQ(rewrite("[A]", true), "\xEF\xBB\xBF\r\n[A]\r\n");
    EXPECT_EQ(rewrite("", true), "\xEF\xBB\xBF\r\n");
}

// Mark bytes opening a single-byte file's first key line would make the rewrite a UTF-8 file.
TEST(CanonicalWrite, MarkBytesOfASingleByteFileStayOffTheStart) {
    const std::string text = "\r\n\xEF\xBB\xBF[Editor]\r\nFont = Caf\xE9\r\n";
    EXPECT_EQ(describe(text), "K[\xEF\xBB\xBF[Editor]|]K[Font|Caf\xE9]");
    EXPECT_EQ(rewrite(text), "\r\n\xEF\xBB\xBF[Editor] = \r\nFont = Caf\xE9\r\n");
    EXPECT_EQ(rewrite("\xEF\xBB=1"), "\xEF\xBB = 1\r\n");  // no whole mark, no empty line
    EXPECT_EQ(rewrite("[A]\r\n\xEF\xBB\xBF=1"), "[A]\r\n\xEF\xBB\xBF = 1\r\n");
}

// The text a reader sees in a file: the mark, when there is one, is not text.
std::string_view file_text(std::string_view file, bool& utf8) {
    utf8 = file.starts_with("\xEF\xBB\xBF");
    return utf8 ? file.substr(3) : file;
}

TEST(CanonicalWrite, RewriteReadsBackAsTheSameNodes) {
    std::mt19937 random(11);
    const char alphabet[] = {'\r', '\n', '\0', '=',    ';',    '[',   ']',
                             ' ',  '\t', 'a',  '\xEF', '\xBB', '\xBF'};
    for (int n = 0; n < 20000; ++n) {
        std::string file(random() % 24, ' ');
        for (char& c : file) c = alphabet[random() % sizeof alphabet];
        bool utf8 = false;
        const std::string_view text = file_text(file, utf8);
        const std::string again = rewrite(text, utf8);
        bool utf8_again = false;
        const std::string_view text_again = file_text(again, utf8_again);
        ASSERT_EQ(utf8_again, utf8) << testing::PrintToString(file);
        ASSERT_EQ(describe(text_again), describe(text)) << testing::PrintToString(file);
    }
}

TEST(TextConversion, Latin1ToUtf8) {
    EXPECT_EQ(latin1_to_utf8("abc"), "abc");
    EXPECT_EQ(latin1_to_utf8("\xE9"), "\xC3\xA9");
    EXPECT_EQ(latin1_to_utf8("\x80\xFF"), "\xC2\x80\xC3\xBF");
    EXPECT_EQ(latin1_to_utf8(""), "");
}

TEST(TextConversion, Utf8ToLatin1) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"abc", "abc"},
        {"\xC3\xA9", "\xE9"},              // U+00E9 fits in one byte
        {"\xC2\x80\xC3\xBF", "\x80\xFF"},  // both ends of the two-byte range that fits
        {"\xC4\x80", "?"},                 // U+0100 does not fit
        {"\xC3"
         "a",
         "?a"},  // lead without continuation: only the lead goes
        {"\xE2\x82\xAC"
         "x",
         "?x"},  // three-byte sequence
        {"\xE2\x82"
         "xy",
         "?xy"},  // three-byte lead, one continuation, room enough
        {"\xF0\x9F\x98\x80"
         "x",
         "?x"},  // four-byte sequence
        {"\x80"
         "a",
         "a"},  // stray continuation gives nothing
        {"\xF8\xFF"
         "a",
         "a"},                 // bytes that lead nothing
        {"a\xC3", "a"},        // cut off by the end
        {"a\xE2\x82", "a"},    // three-byte lead with too few bytes left
        {"\xF0\x9F\x98", ""},  // four-byte lead with too few bytes left
    };
    for (const Case& c : cases) EXPECT_EQ(utf8_to_latin1(c.in), c.out) << c.in;
}

TEST(TextConversion, RoundTripOfEveryByte) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(utf8_to_latin1(latin1_to_utf8(all)), all);
}

TEST(NameMatching, FoldsAsciiLettersOnly) {
    EXPECT_TRUE(names_match("Editor", "eDITOR"));
    EXPECT_TRUE(names_match("", ""));
    EXPECT_FALSE(names_match("Editor", "Editor "));
    EXPECT_FALSE(names_match("\xC9", "\xE9"));  // beyond ASCII the bytes must be equal
    EXPECT_FALSE(names_match("[", "{"));        // 0x5B and 0x7B differ by the case bit only
}

}  // namespace
}  // namespace huebox
