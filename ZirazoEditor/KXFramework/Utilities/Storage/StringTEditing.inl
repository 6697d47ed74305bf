// Editing, searching, trimming and comparing KX::StringT, included by StringT.cpp so that both
// widths are instantiated in one unit. Every change is stored through operator=, so a locked
// string stays locked and receives the result in its own buffer.
#pragma once

#include "KXFramework/Utilities/Storage/CaseMapping.h"
#include "KXFramework/Utilities/Storage/FormatOutput.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace KX {
namespace {

template <class C>
bool Contains(const C* set, uint32_t setLength, C unit)
{
    for (uint32_t i = 0; i < setLength; ++i)
        if (set[i] == unit)
            return true;
    return false;
}

template <class C>
bool IsBlank(C unit)
{
    return unit == ' ' || unit == '\t' || unit == '\r' || unit == '\n';
}

// First position at or after from where needle occurs in text, or -1. An empty needle is at from.
template <class C>
int64_t Search(const C* text, uint32_t length, const C* needle, uint32_t needleLength, uint32_t from)
{
    if (needleLength == 0)
        return from <= length ? from : -1;
    if (needleLength > length)
        return -1;
    const uint32_t lastStart = length - needleLength;
    for (uint32_t i = from; i <= lastStart; ++i) {
        if (text[i] != needle[0])
            continue;
        if (std::memcmp(text + i, needle, needleLength * sizeof(C)) == 0)
            return i;
    }
    return -1;
}

template <class C>
char16_t LowerForCompare(C unit)
{
    if constexpr (sizeof(C) == 2) {
        // The ASCII letters without the call: file and part names are nearly all ASCII.
        if (unit < 0x80)
            return (unit >= u'A' && unit <= u'Z') ? static_cast<char16_t>(unit + 32) : static_cast<char16_t>(unit);
        return ToLowerUnit(unit);
    }
    else
        return static_cast<unsigned char>(ToLowerAscii(unit));
}

template <class C>
int32_t CompareUnits(const C* a, const C* b, bool ignoreCase)
{
    using U = std::conditional_t<sizeof(C) == 2, char16_t, unsigned char>;
    // The exact comparison has a loop of its own: it orders every map keyed by names, and the
    // case test in its steps cost as much as the comparison.
    if (!ignoreCase) {
        for (; *a == *b && *a != 0; ++a, ++b) {
        }
        return int32_t(static_cast<U>(*a)) - int32_t(static_cast<U>(*b));
    }
    for (;; ++a, ++b) {
        const int32_t x = LowerForCompare(*a);
        const int32_t y = LowerForCompare(*b);
        if (x != y || x == 0)
            return x - y;
    }
}

// How many leading units of a and b are the same and none of them the terminator, found eight
// bytes at a time within the first `readable` units of both: names that share a long stem ("UI_"
// and the section, as the skins' are) order the maps and tables keyed by them. The comparison
// goes on unit by unit from there, which is where it would have gone on anyway.
template <class C>
uint32_t SameLeadingWords(const C* a, const C* b, uint32_t readable)
{
    constexpr uint32_t kUnits = sizeof(uint64_t) / sizeof(C);
    constexpr uint64_t kLanesLow = sizeof(C) == 2 ? 0x0001000100010001ull : 0x0101010101010101ull;
    constexpr uint64_t kLanesHigh = kLanesLow << (8 * sizeof(C) - 1);
    uint32_t same = 0;
    for (; same + kUnits <= readable; same += kUnits) {
        uint64_t x, y;
        std::memcpy(&x, a + same, sizeof x);
        std::memcpy(&y, b + same, sizeof y);
        // A word with a zero unit ends the fast part: the terminator is among its units.
        if (x != y || ((x - kLanesLow) & ~x & kLanesHigh) != 0)
            break;
    }
    return same;
}

// Each occurrence of a pattern, found left to right without overlaps in the original text, is
// handed to onMatch; the text between occurrences goes to out. Returns the count handled.
template <class C, class F>
int32_t ScanOccurrences(const C* text, uint32_t length, const C* pattern, uint32_t patternLength,
    int32_t limit, FormatOutput<C>& out, F onMatch)
{
    int32_t count = 0;
    uint32_t from = 0;
    while (limit < 0 || count < limit) {
        const int64_t at = Search(text, length, pattern, patternLength, from);
        if (at < 0)
            break;
        out.Append(text + from, static_cast<size_t>(at - from));
        onMatch(out);
        from = static_cast<uint32_t>(at) + patternLength;
        ++count;
    }
    out.Append(text + from, length - from);
    return count;
}

} // namespace

// ---------------------------------------------------------------- editing

template <class C, class O>
bool StringT<C, O>::Delete(uint32_t position, uint32_t count)
{
    const uint32_t length = GetLength();
    if (position >= length || uint64_t(position) + count > length)
        return false;
    *this = Mid(0, position) + Mid(static_cast<int32_t>(position + count));
    return true;
}

template <class C, class O>
int32_t StringT<C, O>::Remove(const StringT& text)
{
    const uint32_t patternLength = text.GetLength();
    if (patternLength == 0)
        return 0;
    const StringT pattern(text);
    FormatOutput<C> out;
    const int32_t count = ScanOccurrences(GetConstBuffer(), GetLength(), pattern.GetConstBuffer(),
        patternLength, -1, out, [](FormatOutput<C>&) {});
    if (count > 0)
        *this = FromUnits(out.Data(), static_cast<uint32_t>(out.Size()));
    return count;
}

template <class C, class O>
int32_t StringT<C, O>::Replace(const StringT& oldText, const StringT& newText, int32_t count)
{
    if (count == 0 || oldText.IsEmpty() || newText.IsEmpty())
        return 0;
    const StringT pattern(oldText);
    const StringT replacement(newText);
    const uint32_t replacementLength = replacement.GetLength();
    FormatOutput<C> out;
    const int32_t replaced = ScanOccurrences(GetConstBuffer(), GetLength(), pattern.GetConstBuffer(),
        pattern.GetLength(), count, out,
        [&](FormatOutput<C>& o) { o.Append(replacement.GetConstBuffer(), replacementLength); });
    if (replaced > 0)
        *this = FromUnits(out.Data(), static_cast<uint32_t>(out.Size()));
    return replaced;
}

template <class C, class O>
StringT<C, O>& StringT<C, O>::ReplaceChars(const C* set, C replacement)
{
    const uint32_t setLength = BoundedLength(set, 0x7FFFFFFFu);
    if (replacement == 0 || setLength == 0)
        return *this;
    const uint32_t length = GetLength();
    const C* text = GetConstBuffer();
    uint32_t first = 0;
    while (first < length && !Contains(set, setLength, text[first]))
        ++first;
    if (first == length)
        return *this;
    StringT result = FromUnits(text, length);
    C* data = static_cast<C*>(result.m_buffer.GetData());
    for (uint32_t i = first; i < length; ++i)
        if (Contains(set, setLength, data[i]))
            data[i] = replacement;
    return *this = result;
}

template <class C, class O>
StringT<C, O> StringT<C, O>::SplitToken(const StringT& delimiters)
{
    const StringT text(*this);
    const StringT set(delimiters);
    const C* units = text.GetConstBuffer();
    const uint32_t length = text.GetLength();
    const uint32_t setLength = set.GetLength();
    uint32_t start = 0;
    while (start < length && Contains(set.GetConstBuffer(), setLength, units[start]))
        ++start;
    uint32_t end = start;
    while (end < length && !Contains(set.GetConstBuffer(), setLength, units[end]))
        ++end;
    *this = FromUnits(units + start, end - start);
    if (end >= length)
        return StringT();
    return FromUnits(units + end + 1, length - end - 1);
}

// ---------------------------------------------------------------- trims and case

template <class C, class O>
StringT<C, O> StringT<C, O>::TrimLeft() const
{
    const C* text = GetConstBuffer();
    const uint32_t length = GetLength();
    uint32_t run = 0;
    while (run < length && IsBlank(text[run]))
        ++run;
    if (run == 0 || run == length)
        return Mid(0);
    return FromUnits(text + run, length - run);
}

template <class C, class O>
StringT<C, O> StringT<C, O>::TrimRight(const StringT& set) const
{
    const C* text = GetConstBuffer();
    uint32_t length = GetLength();
    const uint32_t setLength = set.GetLength();
    const uint32_t original = length;
    while (length > 0 && Contains(set.GetConstBuffer(), setLength, text[length - 1]))
        --length;
    if (length == original)
        return Mid(0);
    return FromUnits(text, length);
}

template <class C, class O>
StringT<C, O> StringT<C, O>::Trim() const
{
    static constexpr C kBlanks[] = { ' ', '\t', '\r', '\n', 0 };
    return TrimLeft().TrimRight(StringT(kBlanks));
}

template <class C, class O>
StringT<C, O> StringT<C, O>::ToLower() const
{
    StringT result = FromUnits(GetConstBuffer(), GetLength());
    C* data = static_cast<C*>(result.m_buffer.GetData());
    for (uint32_t i = 0, n = result.GetLength(); i < n; ++i) {
        if constexpr (sizeof(C) == 2)
            data[i] = ToLowerUnit(data[i]);
        else
            data[i] = ToLowerAscii(data[i]);
    }
    return result;
}

template <class C, class O>
StringT<C, O> StringT<C, O>::ToUpper() const
{
    StringT result = FromUnits(GetConstBuffer(), GetLength());
    C* data = static_cast<C*>(result.m_buffer.GetData());
    for (uint32_t i = 0, n = result.GetLength(); i < n; ++i) {
        if constexpr (sizeof(C) == 2)
            data[i] = ToUpperUnit(data[i]);
        else
            data[i] = ToUpperAscii(data[i]);
    }
    return result;
}

// ---------------------------------------------------------------- search

template <class C, class O>
int32_t StringT<C, O>::Find(const StringT& text) const
{
    return static_cast<int32_t>(Search(GetConstBuffer(), GetLength(), text.GetConstBuffer(), text.GetLength(), 0));
}

template <class C, class O>
int32_t StringT<C, O>::Find(const StringT& text, int32_t start) const
{
    const int64_t length = GetLength();
    int64_t from = start < 0 ? start + length : start;
    if (from < 0)
        from = 0;
    if (from > length)
        return -1;
    return static_cast<int32_t>(Search(GetConstBuffer(), static_cast<uint32_t>(length), text.GetConstBuffer(),
        text.GetLength(), static_cast<uint32_t>(from)));
}

template <class C, class O>
int32_t StringT<C, O>::Find(C character, int32_t start) const
{
    return Find(StringT(character), start);
}

template <class C, class O>
int32_t StringT<C, O>::FindOneOf(const StringT& set, int32_t start) const
{
    const int64_t length = GetLength();
    int64_t from = start < 0 ? start + length : start;
    if (from < 0)
        from = 0;
    const C* text = GetConstBuffer();
    for (int64_t i = from; i < length; ++i)
        if (Contains(set.GetConstBuffer(), set.GetLength(), text[i]))
            return static_cast<int32_t>(i);
    return -1;
}

template <class C, class O>
int32_t StringT<C, O>::ReverseFind(char character) const
{
    if (character == 0 || static_cast<unsigned char>(character) >= 0x80)
        return -1;
    const C* text = GetConstBuffer();
    for (int64_t i = static_cast<int64_t>(GetLength()) - 1; i >= 0; --i)
        if (text[i] == static_cast<C>(character))
            return static_cast<int32_t>(i);
    return -1;
}

// ---------------------------------------------------------------- comparison

template <class C, class O>
bool StringT<C, O>::operator==(const StringT& other) const noexcept
{
    if (m_buffer.IsSameBlock(other.m_buffer))
        return true;
    if (m_buffer.IsShareable() && other.m_buffer.IsShareable() && m_buffer.GetSize() != other.m_buffer.GetSize())
        return false;
    return *this == other.GetConstBuffer();
}

template <class C, class O>
bool StringT<C, O>::operator==(const C* text) const noexcept
{
    if (!text || !text[0])
        return IsEmpty();
    return CompareUnits(GetConstBuffer(), text, false) == 0;
}

template <class C, class O>
bool StringT<C, O>::operator<(const StringT& other) const noexcept
{
    const C* mine = GetConstBuffer();
    const C* theirs = other.GetConstBuffer();
    if (mine == theirs)
        return false;
    const uint32_t readable = std::min(m_buffer.GetSize(), other.m_buffer.GetSize()) / uint32_t(sizeof(C));
    const uint32_t same = SameLeadingWords(mine, theirs, readable);
    return CompareUnits(mine + same, theirs + same, false) < 0;
}

template <class C, class O>
int32_t StringT<C, O>::Compare(const StringT& other, bool exact) const noexcept
{
    const C* mine = GetConstBuffer();
    const C* theirs = other.GetConstBuffer();
    if (mine == theirs)
        return 0;
    // Units the same exactly are the same ignoring case too.
    const uint32_t readable = std::min(m_buffer.GetSize(), other.m_buffer.GetSize()) / uint32_t(sizeof(C));
    const uint32_t same = SameLeadingWords(mine, theirs, readable);
    const int32_t difference = CompareUnits(mine + same, theirs + same, !exact);
    if (!exact)
        return difference;
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

template <class C, class O>
bool StringT<C, O>::StartsWith(const StringT& prefix) const
{
    const uint32_t prefixLength = prefix.GetLength();
    if (prefixLength > GetLength())
        return false;
    return std::memcmp(GetConstBuffer(), prefix.GetConstBuffer(), prefixLength * sizeof(C)) == 0;
}

template <class C, class O>
bool StringT<C, O>::EndsWith(const StringT& suffix) const
{
    const uint32_t suffixLength = suffix.GetLength();
    const uint32_t length = GetLength();
    if (suffixLength > length)
        return false;
    return std::memcmp(GetConstBuffer() + length - suffixLength, suffix.GetConstBuffer(), suffixLength * sizeof(C)) == 0;
}

} // namespace KX
