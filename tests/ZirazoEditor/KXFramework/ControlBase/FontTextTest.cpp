/*
 * Tests a text object that parses raw text with colour and style escapes into one plain line of
 * runs, then lays it out into lines by line feeds, wrapping, box size and alignment. The fixture
 * installs a recording renderer with fixed character sizes, so expected widths and positions can
 * be worked out by hand. The same renderer logs its measurements, which lets the last tests tell a
 * layout taken over from another text from one parsed and measured anew. Both ways must give equal
 * runs and lines.
 */
#include "KXFramework/ControlBase/Looks/FontText.h"

#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "tests/support/ScopedApplicationRenderer.h"
#include "tests/support/StringPrinter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using KX::FromUtf8;
using KX::LFontText;
using KX::RCPtr;
using KX::WideString;

namespace {

// Colours are 0xAARRGGBB with full alpha, so the default is red 0x10, green 0x20, blue 0x30. It
// differs from the escape colours expected below, which makes a reset visible.
constexpr uint32_t kFontDefault = 0xFF102030u;
constexpr uint32_t kFontRed = 0xFFFF0000u;

// Every character of the recording renderer is 8 wide and every line 16 high.
class FontTextTest : public ::testing::Test {
protected:
    // Must stay declared before font: members are constructed in this order, so the renderer is in
    // place when the font is requested, and it is destroyed last.
    KXTest::ScopedApplicationRenderer app;
    KX::ConstRCPtr<KX::LFont> font = KX::LFont::GetFont(FromUtf8("FontText Test Sans"), 10.0f, 0);

    RCPtr<LFontText> Make(const std::string& text) { return LFontText::Create(Wide(text), font, kFontDefault); }
    static WideString Wide(const std::string& text) { return FromUtf8(text.c_str()); }
    static std::string Narrow(const WideString& text)
    {
        // The narrow copy stays in a local because the buffer belongs to it. Passing the length as
        // well keeps characters after an embedded null.
        const KX::NarrowString narrow = text.ToNarrow();
        return std::string(narrow.GetConstBuffer(), narrow.GetLength());
    }
    static std::vector<std::string> LineTexts(LFontText& text)
    {
        std::vector<std::string> lines;
        // The line count is asked for before GetLine reads a line, an order the other tests here
        // keep too.
        const int32_t count = text.GetLineCount();
        for (int32_t i = 0; i < count; ++i) {
            const KX::NarrowString narrow = text.GetLine(i).text.ToNarrow();
            lines.emplace_back(narrow.GetConstBuffer(), narrow.GetLength());
        }
        return lines;
    }
    // The same whole line, runs and laid-out lines.
    static void ExpectSameLayout(LFontText& taken, LFontText& own, const char* name)
    {
        // The parameters come as taken, own, but own is the expected side: a is what a fresh parse
        // gives and b is held against it.
        const LFontText::ParsedLine& a = own.GetWholeText();
        const LFontText::ParsedLine& b = taken.GetWholeText();
        EXPECT_EQ(Narrow(b.text), Narrow(a.text)) << name;
        EXPECT_EQ(b.width, a.width) << name;
        EXPECT_EQ(b.height, a.height) << name;
        // The run loop indexes both arrays by a's count, so unequal counts must stop here. A
        // failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_EQ(b.runs.GetCount(), a.runs.GetCount()) << name;
        for (uint32_t i = 0; i < a.runs.GetCount(); ++i) {
            const LFontText::FontAtIndex& x = *a.runs.GetAt(i);
            const LFontText::FontAtIndex& y = *b.runs.GetAt(i);
            EXPECT_EQ(y.start, x.start) << name << " run " << i;
            EXPECT_EQ(y.length, x.length) << name << " run " << i;
            EXPECT_EQ(y.color, x.color) << name << " run " << i;
            // Fonts are compared by address: the run has to hold the very same LFont object, not
            // just one of equal face and size.
            EXPECT_EQ(y.font.Get(), x.font.Get()) << name << " run " << i;
            EXPECT_EQ(y.x, x.x) << name << " run " << i;
            EXPECT_EQ(y.width, x.width) << name << " run " << i;
            EXPECT_EQ(y.height, x.height) << name << " run " << i;
        }
        EXPECT_EQ(LineTexts(taken), LineTexts(own)) << name;
        EXPECT_EQ(taken.GetTextSize().x, own.GetTextSize().x) << name;
    }
    // Changes the given text and hands the same object back, so a test can make, wrap and query it
    // in one expression. The height of 100 does not limit the number of lines: one test gets 500
    // out of it.
    static RCPtr<LFontText> Wrapped(RCPtr<LFontText> text, int32_t width)
    {
        text->SetWrap(true);
        text->SetBoxSize(width, 100);
        return text;
    }
};

// The length counts characters of the plain text; the escapes themselves are not included.
struct RunExpectation {
    int32_t length;
    uint32_t color;
};

struct EscapeCase {
    const char* name;
    std::string raw;
    std::string plain;
    std::vector<RunExpectation> runs;
};

} // namespace

// A line feed ends a line rather than starting one, so "ab\n" is one line while "\nab" is two.
// Empty text still gives one empty line.
TEST_F(FontTextTest, LinesSplitAtLineFeedsWithoutAnEmptyLastLine)
{
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"ab\ncd", {"ab", "cd"}},
        {"ab\n", {"ab"}},
        {"\nab", {"", "ab"}},
        {"a\n\nb", {"a", "", "b"}},
        {"", {""}},
    };
    for (const Case& c : cases) {
        const RCPtr<LFontText> text = Make(c.text);
        EXPECT_EQ(LineTexts(*text), c.lines) << c.text;
        for (int32_t i = 0; i < text->GetLineCount(); ++i)
            EXPECT_GE(text->GetLine(i).runs.GetCount(), 1u) << c.text << " line " << i;
    }
    // An empty line is not without runs: it holds one of length 0 with the default colour and
    // font, so code reading a line's first run finds one there too.
    const RCPtr<LFontText> leadingFeed = Make("\nab");
    leadingFeed->GetLineCount();
    const LFontText::ParsedLine& empty = leadingFeed->GetLine(0);
    ASSERT_EQ(empty.runs.GetCount(), 1u);
    EXPECT_EQ(empty.runs.GetAt(0)->length, 0);
    EXPECT_EQ(empty.runs.GetAt(0)->color, kFontDefault);
    EXPECT_EQ(empty.runs.GetAt(0)->font, font);
}

// Each finished escape starts a new run, even if the style stays the same (code 22) or no text
// follows, which gives a run of length 0. An escape at the very start leaves no empty run before
// it. An unfinished escape drops itself and the rest of the text, and the runs before it stay.
TEST_F(FontTextTest, EscapesGivePlainTextAndColouredRuns)
{
    // Colour parts are taken modulo 256: 257, 258 and 999 give 1, 2 and 999 - 3 * 256 = 231, which
    // is 0xE7. The length limit counts from after the bracket through the closing m:
    // "38;2;100;200;255m" has 17 characters and works, while "38;02;100;200;255m" has 18 and falls
    // back to the default colour. Its characters are still removed from the plain text.
    const EscapeCase cases[] = {
        {"none", "plain", "plain", {{5, kFontDefault}}},
        {"red then reset", "\x1B[31mabc\x1B[0m abcde", "abc abcde", {{3, kFontRed}, {6, kFontDefault}}},
        {"true colour", "\x1B[38;2;1;2;3mab", "ab", {{2, 0xFF010203u}}},
        {"true colour modulo 256", "\x1B[38;2;257;258;999mab", "ab", {{2, 0xFF0102E7u}}},
        {"a sixth number is not read", "\x1B[38;2;1;2;3;9mab", "ab", {{2, 0xFF010203u}}},
        {"17 characters are read", "\x1B[38;2;100;200;255mab", "ab", {{2, 0xFF64C8FFu}}},
        {"the 18th is not", "\x1B[31mab\x1B[38;02;100;200;255mcd", "abcd", {{2, kFontRed}, {2, kFontDefault}}},
        {"palette form resets", "\x1B[31mab\x1B[38;5;9mcd", "abcd", {{2, kFontRed}, {2, kFontDefault}}},
        {"four digits count as 0", "\x1B[31mab\x1B[0031mcd", "abcd", {{2, kFontRed}, {2, kFontDefault}}},
        {"39 resets", "\x1B[92mab\x1B[39mcd", "abcd", {{2, 0xFF80FF80u}, {2, kFontDefault}}},
        {"empty parameters reset", "\x1B[34mab\x1B[mcd", "abcd", {{2, 0xFF0000FFu}, {2, kFontDefault}}},
        {"unknown code keeps the style", "\x1B[31mab\x1B[22mcd", "abcd", {{2, kFontRed}, {2, kFontRed}}},
        {"unfinished first escape", "ab\x1B[31cd", "ab", {{2, kFontDefault}}},
        {"unfinished later escape drops the rest", "\x1B[31mab\x1B[0cd", "ab", {{2, kFontRed}}},
        {"escape at the end", "ab\x1B[31m", "ab", {{2, kFontDefault}, {0, kFontRed}}},
    };
    for (const EscapeCase& c : cases) {
        const RCPtr<LFontText> text = Make(c.raw);
        const LFontText::ParsedLine& whole = text->GetWholeText();
        EXPECT_EQ(whole.text, Wide(c.plain)) << c.name;
        ASSERT_EQ(whole.runs.GetCount(), c.runs.size()) << c.name;
        for (uint32_t i = 0; i < c.runs.size(); ++i) {
            EXPECT_EQ(whole.runs.GetAt(i)->length, c.runs[i].length) << c.name << " run " << i;
            EXPECT_EQ(whole.runs.GetAt(i)->color, c.runs[i].color) << c.name << " run " << i;
        }
    }
}

TEST_F(FontTextTest, OnlyTheFirstNumberDecidesAndStyledRunsUseTheFontVariant)
{
    // The 1 selects bold and the 4 after it is ignored, so the first run's font is the plain bold
    // variant. The reset brings back the very font the text was created with.
    const RCPtr<LFontText> text = Make("\x1B[1;4mab\x1B[0mcd");
    const LFontText::ParsedLine& whole = text->GetWholeText();
    ASSERT_EQ(whole.runs.GetCount(), 2u);
    EXPECT_EQ(whole.runs.GetAt(0)->font, KX::LFont::GetFont(font->GetFace(), font->GetSize(), KX::LFont::kBold));
    EXPECT_EQ(whole.runs.GetAt(1)->font, font);

    KX::FontStyleChange defaults, current;
    EXPECT_EQ(LFontText::ApplyEscapeSequence(Wide("\x1B[3m"), defaults, current), KX::S_OK);
    EXPECT_TRUE(current.italic);
    current.color = kFontRed;
    // 38;2 needs three colour parts and gets one. The call fails, yet it still changes current:
    // colour and italic both return to the defaults, so a caller cannot count on the old style
    // after E_FAIL.
    EXPECT_EQ(LFontText::ApplyEscapeSequence(Wide("\x1B[38;2;1m"), defaults, current), KX::E_FAIL);
    EXPECT_EQ(current.color, defaults.color);
    EXPECT_FALSE(current.italic);
    // An empty sequence counts as success, not as a malformed escape.
    EXPECT_EQ(LFontText::ApplyEscapeSequence(WideString(), defaults, current), KX::S_OK);
}

// A line takes the characters that fit, then goes back to the last place where it may break. At
// width 70, "abcde fg" fits and the break falls after the space, giving "abcde " and "fghij".
// Without such a place the word is cut where the width ends. At least one character is taken per
// line even if none fits, which is what ends the loop at width 0. An opening bracket moves to the
// next line with its word, unless it is alone on its line.
TEST_F(FontTextTest, WrappingBreaksAfterBreakCharactersAndAlwaysEnds)
{
    struct Case {
        const char* name;
        // The full-width bracket is written as its UTF-8 bytes in a literal of its own, because a
        // hex escape swallows every hex digit that follows and would run on into "abc".
        std::string text;
        int32_t width;
        std::vector<std::string> lines;
    };
    // 8 characters fit in 70 (64 < 70), 4 in 40, 3 in 28, 2 in 20, 1 in 12, none in 5.
    const Case cases[] = {
        {"two words", "abcde fghij", 70, {"abcde ", "fghij"}},
        {"a long word is cut", "abcdefghijkl", 40, {"abcd", "efgh", "ijkl"}},
        {"after a hyphen", "ab-cdef", 40, {"ab-", "cdef"}},
        {"narrower than a character", "abc", 5, {"a", "b", "c"}},
        {"zero width", "ab", 0, {"a", "b"}},
        {"opening bracket moves on", "ab(cd", 28, {"ab", "(cd"}},
        {"lone opening bracket", "(abc", 12, {"(", "a", "b", "c"}},
        {"full-width opening bracket first", "\xEF\xBC\x88" "abc", 20, {"\xEF\xBC\x88", "ab", "c"}},
        {"spaces dropped at the break", "ab  cd", 28, {"ab ", "cd"}},
        {"whitespace-only rest stays", "abc   ", 28, {"abc", "   "}},
        {"fits whole", "abc", 100, {"abc"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineTexts(*Wrapped(Make(c.text), c.width)), c.lines) << c.name;
}

TEST_F(FontTextTest, WrappedSubLinesKeepTheColoursOfTheirCharacters)
{
    // The text breaks into "ab " and "cd", and the second space is dropped. The default run covers
    // all four leading characters, so the dropped space has to be counted when runs are cut up for
    // the second line; otherwise its colours would be off by one.
    const RCPtr<LFontText> text = Wrapped(Make("ab  \x1B[31m" "cd"), 28);
    ASSERT_EQ(text->GetLineCount(), 2);
    const LFontText::ParsedLine& second = text->GetLine(1);
    ASSERT_EQ(second.runs.GetCount(), 1u);
    EXPECT_EQ(second.runs.GetAt(0)->color, kFontRed);
    EXPECT_EQ(second.runs.GetAt(0)->length, 2);
}

TEST_F(FontTextTest, ALongParagraphWithoutBreaksEndsOneCharacterPerLine)
{
    // Width 3 is less than one character of 8, so each of the 500 lines takes a single x.
    const RCPtr<LFontText> text = Wrapped(Make(std::string(500, 'x')), 3);
    EXPECT_EQ(text->GetLineCount(), 500);
}

// The lines are 40 and 16 wide in a box of 100, so centring puts them at (100 - 40) / 2 = 30 and
// (100 - 16) / 2 = 42. Two lines of 16 aligned to the bottom start at 100 - 32 = 68, the second at
// 84. The whole text takes x and width from the widest line.
TEST_F(FontTextTest, AlignmentsPlaceLinesInTheBox)
{
    const RCPtr<LFontText> text = Make("abcde\nab");
    text->SetBoxSize(100, 100);
    text->SetXAlignment(0.5f);
    text->SetYAlignment(1.0f);
    ASSERT_EQ(text->GetLineCount(), 2);
    EXPECT_EQ(text->GetLine(0).x, 30.0f);
    EXPECT_EQ(text->GetLine(0).y, 68.0f);
    EXPECT_EQ(text->GetLine(1).x, 42.0f);
    EXPECT_EQ(text->GetLine(1).y, 84.0f);
    EXPECT_EQ(text->GetWholeText().x, 30.0f);
    EXPECT_EQ(text->GetWholeText().width, 40.0f);
    EXPECT_EQ(text->GetTextSize().x, 40);
    EXPECT_EQ(text->GetTextSize().y, 32);
    EXPECT_EQ(text->GetMaxLineWidth(), 40);
}

TEST_F(FontTextTest, LineAndCharacterQueries)
{
    const RCPtr<LFontText> text = Make("abc\nabcde\nabcdefg");
    EXPECT_EQ(text->GetLineStartCharacter(0), 0);
    EXPECT_EQ(text->GetLineStartCharacter(2), 8);
    EXPECT_EQ(text->GetLineStartCharacter(3), -1);
    EXPECT_EQ(text->GetLineStartCharacter(-1), -1);

    // Line lengths 3, 5, 7 sum to 15; the text is 17 long with its two line feeds.
    const std::pair<int32_t, int32_t> lineOf[] = {{0, 0}, {2, 0}, {3, 1}, {7, 1}, {8, 2}, {14, 2}, {15, 2}, {16, 2},
        {17, 2}, {18, -1}};
    // Offsets from 15 up to the text length of 17 still answer with the last line; 18 is past the
    // text and gives -1.
    for (const auto& [offset, line] : lineOf)
        EXPECT_EQ(text->GetLineOfCharacter(offset), line) << offset;

    EXPECT_EQ(text->GetCharacterOffset(1, 2).x, 16.0f);
    EXPECT_EQ(text->GetCharacterOffset(1, 2).y, 16.0f);
    EXPECT_EQ(text->GetCharacterOffset(1, 0).x, 0.0f);
    // A character index past the end stops at the line's width, 5 * 8 = 40, while a line that does
    // not exist gives the point 0, 0.
    EXPECT_EQ(text->GetCharacterOffset(1, 9).x, 40.0f);
    EXPECT_EQ(text->GetCharacterOffset(3, 1).x, 0.0f);
    EXPECT_EQ(text->GetCharacterOffset(3, 1).y, 0.0f);

    const RCPtr<LFontText> runs = Make("ab\x1B[31m" "cde");
    EXPECT_EQ(runs->GetCharacterOffset(0, 2).x, 16.0f);
    // The offset adds up across runs: 16 for the two default characters and 8 for the first red
    // one.
    EXPECT_EQ(runs->GetCharacterOffset(0, 3).x, 24.0f);
}

TEST_F(FontTextTest, TextHeightAtAnotherWidthRestoresTheBox)
{
    const RCPtr<LFontText> text = Wrapped(Make("abcde fghij"), 70);
    text->SetYAlignment(0.5f);
    ASSERT_EQ(text->GetLineCount(), 2);
    // The 11 characters are 88 wide, so they fit on one line at 200, while the box of 70 needs two
    // lines or 32. Asking about another width must leave box, alignment and line count as they
    // were.
    EXPECT_EQ(text->GetTextHeight(200), 16);
    EXPECT_EQ(text->GetBoxWidth(), 70.0f);
    EXPECT_EQ(text->GetBoxHeight(), 100.0f);
    EXPECT_EQ(text->GetYAlignment(), 0.5f);
    EXPECT_EQ(text->GetLineCount(), 2);
    EXPECT_EQ(text->GetTextHeight(70), 32);
}

// A rescaled control gives its looks a font of another size: every run, and every line laid out
// after, takes it; a styled run keeps its style in the new size.
TEST_F(FontTextTest, ANewFontReachesEveryRunAndLine)
{
    const RCPtr<LFontText> text = Make("\x1B[1mab\x1B[0mcd\nef");
    // Asking for the lines now means a layout in the old font exists before SetFont, so the size
    // check at the end would catch lines kept from it.
    ASSERT_EQ(text->GetLineCount(), 2);
    const KX::ConstRCPtr<KX::LFont> smaller = KX::LFont::GetFont(font->GetFace(), 5.0f, 0);
    EXPECT_TRUE(text->SetFont(smaller));
    const LFontText::ParsedLine& whole = text->GetWholeText();
    ASSERT_EQ(whole.runs.GetCount(), 2u);
    EXPECT_EQ(whole.runs.GetAt(0)->font, KX::LFont::GetFont(font->GetFace(), 5.0f, KX::LFont::kBold));
    EXPECT_EQ(whole.runs.GetAt(1)->font, smaller);
    EXPECT_EQ(Narrow(text->GetRawText()), "\x1B[1mab\x1B[0mcd\nef");
    ASSERT_EQ(text->GetLineCount(), 2);
    for (int32_t line = 0; line < 2; ++line)
        for (uint32_t run = 0; run < text->GetLine(line).runs.GetCount(); ++run)
            EXPECT_EQ(text->GetLine(line).runs.GetAt(run)->font->GetSize(), 5.0f) << line << "/" << run;
}

TEST_F(FontTextTest, ChangesReportWhetherAnythingChanged)
{
    const RCPtr<LFontText> text = Make("ab");
    EXPECT_FALSE(text->SetText(Wide("ab")));
    EXPECT_TRUE(text->SetText(Wide("abc")));
    EXPECT_FALSE(text->SetFont(font));
    EXPECT_TRUE(text->SetBoxSize(10, 20));
    EXPECT_FALSE(text->SetBoxSize(10, 20));
    // The whole text is 3 * 8 = 24 wide even though the box is just 10, as its width does not
    // depend on the box.
    EXPECT_EQ(text->GetWholeText().width, 24.0f);
}

TEST_F(FontTextTest, BreakCharactersAreTheListedOnes)
{
    // A text is created first, and its result dropped, so the list is read once a text exists.
    Make("x");
    const KX::Array<char16_t>& breaks = LFontText::GetBreakCharacters();
    // The list comes in groups of 9, 32, 6 and 6, in that order, 53 in all. Index 8 ends the first
    // group and index 9 starts the second, so the checks below also pin down that border.
    ASSERT_EQ(breaks.GetCount(), 9u + 32u + 6u + 6u);
    EXPECT_EQ(*breaks.GetAt(0), u' ');
    EXPECT_EQ(*breaks.GetAt(8), u'\uFE63');
    EXPECT_EQ(*breaks.GetAt(9), u'\uFF01');
    EXPECT_EQ(*breaks.GetAt(breaks.GetCount() - 1), u'\uFF60');
}

// A text taken over from one laid out alike is the text parsed anew, without measuring again;
// another font or colour, or a text of its own, is parsed and measured.
TEST_F(FontTextTest, TextTakenFromOneLaidOutAlikeEqualsItsOwnParse)
{
    const std::string raw = "pl\x1b[31main\x1b[0m tail";
    const KX::ConstRCPtr<KX::LFont> other = KX::LFont::GetFont(FromUtf8("FontText Test Sans"), 14.0f, 0);
    struct Case {
        const char* name;
        KX::ConstRCPtr<KX::LFont> font;
        uint32_t color;
        std::string laidOutText;
        bool measuresAgain;
    };
    const Case cases[] = {
        {"alike", font, kFontDefault, raw, false},
        {"another font", other, kFontDefault, raw, true},
        {"another colour", font, kFontRed, raw, true},
        {"another text", font, kFontDefault, "else", true},
    };
    for (const Case& c : cases) {
        // The three texts begin as "start", so that each later call has a real change to report.
        const RCPtr<LFontText> laidOut = LFontText::Create(Wide("start"), font, kFontDefault);
        ASSERT_TRUE(laidOut->SetText(Wide(c.laidOutText)));
        const RCPtr<LFontText> own = LFontText::Create(Wide("start"), c.font, c.color);
        ASSERT_TRUE(own->SetText(Wide(raw)));
        const RCPtr<LFontText> taken = LFontText::Create(Wide("start"), c.font, c.color);
        // Read after laidOut and own have been measured, so that growth past this count comes from
        // SetTextFrom alone.
        const size_t before = app.renderer->measured.size();
        EXPECT_TRUE(taken->SetTextFrom(Wide(raw), *laidOut)) << c.name;
        EXPECT_EQ(app.renderer->measured.size() > before, c.measuresAgain) << c.name;
        EXPECT_FALSE(taken->SetTextFrom(Wide(raw), *laidOut)) << c.name;

        EXPECT_EQ(Narrow(taken->GetRawText()), raw) << c.name;
        ExpectSameLayout(*taken, *own, c.name);
    }
}

// A look of another colour takes over the line of a text without escapes, in its own colour; a
// text with an escape, finished or not, is parsed and measured in that colour, its escaped colour
// staying.
TEST_F(FontTextTest, TextWithoutEscapesTakenFromAnotherColourEqualsItsOwnParse)
{
    struct Case {
        const char* name;
        std::string raw;
        bool measuresAgain;
    };
    const Case cases[] = {
        {"plain", "plain tail", false},
        {"escaped colour", "pl\x1b[31main tail", true},
        {"unfinished escape", "plain\x1b[3", true},
    };
    for (const Case& c : cases) {
        const RCPtr<LFontText> laidOut = LFontText::Create(Wide("start"), font, kFontDefault);
        ASSERT_TRUE(laidOut->SetText(Wide(c.raw)));
        const RCPtr<LFontText> own = LFontText::Create(Wide("start"), font, kFontRed);
        ASSERT_TRUE(own->SetText(Wide(c.raw)));
        const RCPtr<LFontText> taken = LFontText::Create(Wide("start"), font, kFontRed);
        const size_t before = app.renderer->measured.size();
        EXPECT_TRUE(taken->SetTextFrom(Wide(c.raw), *laidOut)) << c.name;
        EXPECT_EQ(app.renderer->measured.size() > before, c.measuresAgain) << c.name;

        ExpectSameLayout(*taken, *own, c.name);
        // Taking over the line in another colour must not recolour the runs of the text it came
        // from.
        EXPECT_EQ(laidOut->GetWholeText().runs.GetAt(0)->color, kFontDefault) << c.name;
    }
}

// A font taken over from a text laid out alike in it is the text parsed anew in that font, without
// measuring again; a text laid out in another font, another colour or another text is parsed and
// measured.
TEST_F(FontTextTest, FontTakenFromOneLaidOutAlikeEqualsItsOwnParse)
{
    // The bold part makes the test cover a styled run too: it has to end up with the bold variant
    // of the larger font.
    const std::string raw = "pl\x1b[1main\x1b[0m tail";
    const KX::ConstRCPtr<KX::LFont> larger = KX::LFont::GetFont(FromUtf8("FontText Test Sans"), 14.0f, 0);
    struct Case {
        const char* name;
        KX::ConstRCPtr<KX::LFont> laidOutFont;
        uint32_t color;
        std::string laidOutText;
        bool measuresAgain;
    };
    const Case cases[] = {
        {"alike", larger, kFontDefault, raw, false},
        {"laid out in another font", font, kFontDefault, raw, true},
        {"another colour", larger, kFontRed, raw, true},
        {"another text", larger, kFontDefault, "else", true},
    };
    for (const Case& c : cases) {
        const RCPtr<LFontText> laidOut = LFontText::Create(Wide(c.laidOutText), font, kFontDefault);
        // The result is not checked, because in the row laid out in another font this is the font
        // the text already has, and SetFont then returns false.
        laidOut->SetFont(c.laidOutFont);
        const RCPtr<LFontText> own = LFontText::Create(Wide(raw), font, c.color);
        ASSERT_TRUE(own->SetFont(larger));
        const RCPtr<LFontText> taken = LFontText::Create(Wide(raw), font, c.color);
        const size_t before = app.renderer->measured.size();
        EXPECT_TRUE(taken->SetFontFrom(larger, *laidOut)) << c.name;
        EXPECT_EQ(app.renderer->measured.size() > before, c.measuresAgain) << c.name;
        EXPECT_FALSE(taken->SetFontFrom(larger, *laidOut)) << c.name;
        EXPECT_EQ(taken->GetFont().Get(), larger.Get()) << c.name;
        ExpectSameLayout(*taken, *own, c.name);
    }
}
