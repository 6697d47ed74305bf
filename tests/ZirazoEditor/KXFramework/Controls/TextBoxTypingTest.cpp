// What a player types reaches the box whole: his own letters (printable in his locale, not only
// ASCII), characters beyond the 16-bit range typed as their two halves, and the filter judging the
// whole character.

#include "TextBoxTestSupport.h"

#include <clocale>

namespace KX::Testing {
namespace {

// The program's character classification, as the editor takes it at start-up, for one test.
class Utf8Characters {
public:
    Utf8Characters() { std::setlocale(LC_CTYPE, "C.UTF-8"); }
    ~Utf8Characters() { std::setlocale(LC_CTYPE, "C"); }
};

class TextBoxTypingTest : public TextBoxTest {
protected:
    Utf8Characters characters;
};

TEST_F(TextBoxTypingTest, ThePlayersLettersGoInExactly)
{
    for (const std::u16string typed : {u"Jörg Müller", u"é ü ß", u"日本語", u"🎹 piano", u"a😀b"}) {
        const RCPtr<LTextBox> box = MakeBox();
        Type(*box, typed);
        EXPECT_TRUE(box->GetText() == WideString(typed.c_str())) << Narrow(WideString(typed.c_str()));
        EXPECT_EQ(box->GetCaretPosition(), int32_t(typed.size()));
    }
}

TEST_F(TextBoxTypingTest, AHalfOfACharacterAloneNeverGoesIn)
{
    const std::u16string lone = {u'a', char16_t(0xDC00), u'b', char16_t(0xD83D), u'c'};
    const RCPtr<LTextBox> box = MakeBox();
    Type(*box, lone);
    EXPECT_EQ(TextOf(*box), "abc");
}

// The preset names' own rule (a list of allowed ASCII characters) keeps out letters it does not
// list, whole characters beyond 16 bits included; a list of forbidden ones lets them in.
TEST_F(TextBoxTypingTest, TheFilterJudgesTheWholeCharacter)
{
    const RCPtr<LTextBox> box = MakeBox();
    box->SetCharacterFilter(WideString(u"abcdefghijklmnopqrstuvwxyz "), true);
    Type(*box, u"jörg 😀x");
    EXPECT_EQ(TextOf(*box), "jrg x");
    box->SetText(WideString());
    box->SetCharacterFilter(WideString(u"/"), false);
    Type(*box, u"ö/😀");
    EXPECT_TRUE(box->GetText() == WideString(u"ö😀"));
}

// A character of two halves goes in whole or not at all at the limit.
TEST_F(TextBoxTypingTest, TheLimitCountsBothHalves)
{
    const RCPtr<LTextBox> box = MakeBox();
    box->SetText(WideString(u"ab"));
    box->SetMaxLength(3);
    Place(*box, 2, 2);
    Type(*box, u"😀");
    EXPECT_EQ(TextOf(*box), "ab");
    Type(*box, u"ü");
    EXPECT_TRUE(box->GetText() == WideString(u"abü"));
}

} // namespace
} // namespace KX::Testing
