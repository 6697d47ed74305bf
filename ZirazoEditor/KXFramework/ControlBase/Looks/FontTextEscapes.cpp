// The colour and style escapes of label texts: ESC "[" up to five numbers "m", the subset of the
// terminal's select-graphic-rendition control that skins write.
#include "KXFramework/ControlBase/Looks/FontText.h"

namespace KX {

namespace {

constexpr char16_t kEscape = 0x1B;
constexpr uint32_t kMaxParameterCharacters = 17;
constexpr uint32_t kMaxNumbers = 5;
constexpr int32_t kMaxDigits = 3;

constexpr uint32_t Opaque(uint32_t r, uint32_t g, uint32_t b) { return 0xFF000000u | (r << 16) | (g << 8) | b; }

constexpr uint32_t kNormalColors[8] = {
    Opaque(0, 0, 0), Opaque(255, 0, 0), Opaque(0, 255, 0), Opaque(255, 255, 0),
    Opaque(0, 0, 255), Opaque(255, 0, 255), Opaque(0, 255, 255), Opaque(255, 255, 255),
};
constexpr uint32_t kBrightColors[8] = {
    Opaque(128, 128, 128), Opaque(255, 128, 128), Opaque(128, 255, 128), Opaque(255, 255, 128),
    Opaque(128, 128, 255), Opaque(255, 128, 255), Opaque(128, 255, 255), Opaque(255, 255, 255),
};

// The position of the next ESC "[" at or after from; -1 when there is none.
int32_t FindEscape(const WideString& text, int32_t from)
{
    const char16_t* units = text.GetConstBuffer();
    const int32_t length = static_cast<int32_t>(text.GetLength());
    for (int32_t i = from; i + 1 < length; ++i)
        if (units[i] == kEscape && units[i + 1] == u'[')
            return i;
    return -1;
}

// The position of the "m" that ends the escape at escape; -1 when there is none.
int32_t FindEscapeEnd(const WideString& text, int32_t escape)
{
    return text.Find(u'm', escape + 2);
}

// Up to five numbers of the parameters after "[": each ended by any non-digit, empty or over
// three digits counting as 0; the reading stops at "m" or after 17 characters.
uint32_t ReadNumbers(const WideString& sequence, int32_t (&numbers)[kMaxNumbers])
{
    const char16_t* units = sequence.GetConstBuffer();
    const uint32_t length = sequence.GetLength();
    uint32_t first = 0;
    while (first < length && units[first] != u'[')
        ++first;
    ++first;
    uint32_t count = 0;
    int32_t value = 0, digits = 0;
    for (uint32_t i = first; i < length && i - first < kMaxParameterCharacters && count < kMaxNumbers; ++i) {
        const char16_t unit = units[i];
        if (unit >= u'0' && unit <= u'9') {
            value = value * 10 + (unit - u'0');
            if (++digits > kMaxDigits)
                value = 0;
            continue;
        }
        numbers[count++] = digits > kMaxDigits ? 0 : value;
        value = digits = 0;
        if (unit == u'm')
            break;
    }
    return count;
}

void ResetStyle(const FontStyleChange& defaultStyle, FontStyleChange& current)
{
    current.color = defaultStyle.color;
    current.bold = defaultStyle.bold;
    current.italic = defaultStyle.italic;
    current.underline = defaultStyle.underline;
}

// Records the current style where the plain text now ends, overwriting a change at that index.
void RecordChange(const FontStyleChange& current, int32_t index, Array<FontStyleChange>& changes)
{
    FontStyleChange change = current;
    change.index = index;
    const uint32_t count = changes.GetCount();
    if (count > 0 && changes.GetAt(count - 1)->index == index)
        *changes.GetAt(count - 1) = change;
    else
        changes.Add(change);
}

} // namespace

HRESULT LFontText::ApplyEscapeSequence(const WideString& sequence, const FontStyleChange& defaultStyle,
    FontStyleChange& current)
{
    if (sequence.IsEmpty())
        return S_OK;
    int32_t numbers[kMaxNumbers] = {};
    const uint32_t count = ReadNumbers(sequence, numbers);
    const int32_t code = count > 0 ? numbers[0] : 0;
    if (code == 0 || code == 39) {
        ResetStyle(defaultStyle, current);
    } else if (code == 1) {
        current.bold = true;
    } else if (code == 3) {
        current.italic = true;
    } else if (code == 4) {
        current.underline = true;
    } else if (code >= 30 && code <= 37) {
        current.color = kNormalColors[code - 30];
    } else if (code >= 90 && code <= 97) {
        current.color = kBrightColors[code - 90];
    } else if (code == 38 && count == kMaxNumbers && numbers[1] == 2) {
        current.color = Opaque(numbers[2] % 256u, numbers[3] % 256u, numbers[4] % 256u);
    } else if (code == 38) {
        ResetStyle(defaultStyle, current);
        return E_FAIL;
    } else {
        return E_FAIL;
    }
    return S_OK;
}

void LFontText::ParseEscapes(const WideString& raw, const FontStyleChange& defaultStyle, WideString& plain,
    Array<FontStyleChange>& changes)
{
    changes.RemoveAll();
    FontStyleChange current = defaultStyle;
    RecordChange(current, 0, changes);
    int32_t escape = FindEscape(raw, 0);
    if (escape < 0) {
        plain = raw;
        return;
    }
    plain = raw.Mid(0, static_cast<uint32_t>(escape));
    while (escape >= 0) {
        const int32_t end = FindEscapeEnd(raw, escape);
        if (end < 0)
            return; // an unfinished escape drops the rest
        ApplyEscapeSequence(raw.Mid(escape, static_cast<uint32_t>(end - escape + 1)), defaultStyle, current);
        const int32_t next = FindEscape(raw, end + 1);
        const int32_t stretchEnd = next < 0 ? static_cast<int32_t>(raw.GetLength()) : next;
        RecordChange(current, static_cast<int32_t>(plain.GetLength()), changes);
        plain += raw.Mid(end + 1, static_cast<uint32_t>(stretchEnd - end - 1));
        escape = next;
    }
}

} // namespace KX
