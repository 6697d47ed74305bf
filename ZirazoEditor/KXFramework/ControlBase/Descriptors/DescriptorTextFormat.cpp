#include "KXFramework/ControlBase/Descriptors/DescriptorTextFormat.h"

namespace KX {

namespace {

// One conversion as it is compared: its length modifier and letter (e.g. "ls", "I64d", "u").
// Reads the conversions of text in order into out; false when the text is no valid format.
bool ReadConversions(const WideString& text, WideString& out)
{
    const char16_t* p = text.GetConstBuffer();
    const char16_t* end = p + text.GetLength();
    auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    auto isOneOf = [](char16_t c, const char16_t* set) {
        for (; *set; ++set)
            if (*set == c)
                return true;
        return false;
    };
    while (p < end) {
        if (*p++ != u'%')
            continue;
        if (p == end)
            return false;
        if (*p == u'%') {
            ++p;
            continue;
        }
        while (p < end && isOneOf(*p, u"-+ #0'"))
            ++p;
        while (p < end && isDigit(*p))
            ++p;
        if (p < end && *p == u'.') {
            ++p;
            while (p < end && isDigit(*p))
                ++p;
        }
        if (p < end && *p == u'*')
            return false;
        WideString conversion;
        // Length modifiers: h, hh, l, ll, L, z, t, j, w, I, I32, I64.
        while (p < end && isOneOf(*p, u"hlLztjwI")) {
            conversion += *p;
            if (*p == u'I' && end - p >= 3 && ((p[1] == u'3' && p[2] == u'2') || (p[1] == u'6' && p[2] == u'4'))) {
                conversion += p[1];
                conversion += p[2];
                p += 2;
            }
            ++p;
        }
        if (p == end || !isOneOf(*p, u"diouxXcCsSfFeEgGaApn"))
            return false;
        conversion += *p++;
        out += conversion;
        out += u'|';
    }
    return true;
}

} // namespace

bool HasExactConversions(const WideString& text, const WideString& expected)
{
    WideString wanted;
    WideString found;
    if (!ReadConversions(expected, wanted) || !ReadConversions(text, found))
        return false;
    return found == wanted;
}

} // namespace KX
