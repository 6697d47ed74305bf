// A skin's format text is filled in only when its conversions are exactly the ones the code
// supplies; anything else is shown as it stands.

#include "KXFramework/ControlBase/Descriptors/DescriptorTextFormat.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

struct ConversionCase {
    const char16_t* text;
    const char16_t* expected;
    bool exact;
};

const ConversionCase kConversionCases[] = {
    {u"%s : %s", u"%s%s", true},
    {u"Look Index %02u:", u"%u", true},
    {u"%u looks", u"%02u", true},
    {u"no conversion", u"", true},
    {u"100%% sure", u"", true},
    {u"%s is 100%% %s", u"%s%s", true},
    {u"%ls", u"%ls", true},
    {u"%-8.3f", u"%f", true},
    {u"only %s", u"%s%s", false},            // one missing
    {u"%s %s %s", u"%s%s", false},           // one extra
    {u"%d and %s", u"%s%s", false},          // another conversion
    {u"%s %d", u"%d%s", false},              // the right ones in the wrong order
    {u"%d", u"%u", false},                   // signed is not unsigned
    {u"%ls", u"%s", false},                  // the length modifier counts
    {u"%*d", u"%d", false},                  // a width taken from the arguments
    {u"%.*s", u"%s", false},
    {u"ends with %", u"", false},
    {u"%q", u"", false},                     // no conversion letter
    {u"%n", u"", false},
    {u"100% %s", u"%s", false},              // a lone % before a blank is no literal
    {u"%%s", u"%s", false},                  // a literal % followed by the letter s
    {u"%s", u"%", false},                    // an expected list that is no format matches nothing
    {u"%I64d", u"%I64d", true},
    {u"%I64d", u"%d", false},
};

TEST(DescriptorTextFormat, ConversionsMustBeExactlyTheExpectedOnes)
{
    for (const ConversionCase& row : kConversionCases)
        EXPECT_EQ(HasExactConversions(WideString(row.text), WideString(row.expected)), row.exact)
            << ToUtf8(WideString(row.text)) << " against " << ToUtf8(WideString(row.expected));
}

TEST(DescriptorTextFormat, SubstitutesOnlyAnExactFormat)
{
    EXPECT_EQ(ToUtf8(FormatDescriptorText(WideString(u"%s : %s"), WideString(u"%s%s"), u"Knob", u"knob1")), "Knob : knob1");
    EXPECT_EQ(ToUtf8(FormatDescriptorText(WideString(u"Look Index %02u:"), WideString(u"%u"), 7u)), "Look Index 07:");
    EXPECT_EQ(ToUtf8(FormatDescriptorText(WideString(u"100%% of %d"), WideString(u"%d"), -3)), "100% of -3");
    // Shown as they stand.
    EXPECT_EQ(ToUtf8(FormatDescriptorText(WideString(u"%s : %s : %s"), WideString(u"%s%s"), u"a", u"b")), "%s : %s : %s");
    EXPECT_EQ(ToUtf8(FormatDescriptorText(WideString(u"Looks: %d"), WideString(u"%s%s"), u"a", u"b")), "Looks: %d");
    EXPECT_EQ(ToUtf8(FormatDescriptorText(WideString(u"Looks"), WideString(u"%u"), 3u)), "Looks");
    EXPECT_EQ(ToUtf8(FormatDescriptorText(WideString(u"100%% done"), WideString(u"%u"), 3u)), "100%% done")
        << "not a format for these arguments, so even its %% stays";
    EXPECT_EQ(ToUtf8(FormatDescriptorText(WideString(), WideString(u"%s%s"), u"a", u"b")), "");
}

} // namespace
} // namespace KX::Testing
