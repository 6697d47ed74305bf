#pragma once
// KX::StringT<C, O>: the framework's text value. C is the own code unit (char16_t: UTF-16, the
// system's text; char: UTF-8), O the other width. A string refers to a counted buffer that copies
// share; Lock hands out a private, writable buffer and Unlock makes it shareable again, trimmed
// to the text. Lengths and positions count code units.

#include "KXFramework/ObjectBase/KXTypes.h"
#include "KXFramework/Utilities/Storage/StringStorage.h"

#include <cstdarg>
#include <cstdint>

namespace KX {

template <class C, class O>
class StringT {
public:
    // "Up to the NUL" as a count limit.
    static constexpr int32_t kWholeText = 0x7FFFFFFE;

    // --- construction and assignment ---
    StringT() noexcept;
    StringT(const StringT& other);
    StringT(StringT&& other) noexcept;
    StringT(const C* text);
    StringT(C character);
    // Text of the other width, converted up to its first invalid part.
    StringT(const O* text);
    StringT(const StringT<O, C>& other);
    // One character of the other width (a narrow byte counts as one-byte UTF-8 text).
    StringT(O character);
    // The NUL-terminated text of a byte buffer (a variant's text payload): shares the buffer when
    // it holds exactly the text and its NUL, else takes a private copy; the buffer is never changed.
    // (A wide string reads the bytes as UTF-8.)
    explicit StringT(const ConstRCPtr<LIBuffer>& buffer);
    ~StringT();

    StringT& operator=(const StringT& other);
    StringT& operator=(StringT&& other) noexcept;
    StringT& operator=(const C* text);
    StringT& operator=(const O* text);

    // Sets the text to at most max units of text (kWholeText: up to its NUL). A locked string
    // receives it in its locked buffer, grown when too small, and stays locked.
    void Assign(const C* text, int32_t max = kWholeText);
    // Converts at most max units of other-width text (AssignNarrowCount / AssignWideCount).
    void AssignOtherCount(const O* text, int32_t max);
    // The two names of AssignOtherCount; on the string of that same width they are Assign.
    void AssignNarrowCount(const char* text, int32_t max);
    void AssignWideCount(const char16_t* text, int32_t max);

    // --- access ---
    uint32_t GetLength() const noexcept;
    bool IsEmpty() const noexcept { return GetConstBuffer()[0] == 0; }
    const C* GetConstBuffer() const noexcept { return static_cast<const C*>(m_buffer.GetData()); }
    bool IsLocked() const noexcept { return !m_buffer.IsShareable(); }
    // Makes the string empty; a locked string stays locked with a NUL at position 0.
    C* Empty();
    static const StringT& EmptyString();

    // --- writing in place ---
    // A writable buffer of n units (0: length + 1), or null when already locked.
    C* Lock(uint32_t n = 0);
    // 1 when the string was not locked, else 0.
    int32_t Unlock();
    // Throws a Runtime Error for an index at or past the length.
    void SetCharAt(uint32_t index, C character);

    // --- formatting (the framework's printf dialect, see PrintfFormatter.h) ---
    static StringT Format(const C* format, ...);
    static StringT FormatV(const C* format, va_list args);

    // --- concatenation, insertion, substrings ---
    StringT& operator+=(const StringT& other);
    StringT& operator+=(C character);
    StringT& operator+=(O character);
    StringT operator+(const StringT& other) const;
    // E_INVALIDARG when position is past the end.
    HRESULT Insert(uint32_t position, const StringT& text);
    HRESULT Insert(uint32_t position, const C* text, uint32_t max);
    HRESULT Insert(uint32_t position, const O* text, uint32_t max);
    // A negative start counts from the end; a count past the end takes the rest.
    StringT Mid(int32_t start, uint32_t count) const;
    StringT Mid(int32_t start) const;

    // --- conversions between the widths: E_FAIL when the conversion stopped early ---
    // A negative count converts the whole text and its NUL. On the string of the same width as
    // the text these copy it.
    HRESULT AssignNarrow(const char* text, int32_t count);
    HRESULT AssignWide(const char16_t* text, int32_t count);
    StringT<char, char16_t> ToNarrow() const;
    StringT<char16_t, char> ToWide() const;

    // --- numbers ---
    static StringT FromInt(int32_t value, int32_t width = -1);
    static StringT FromUInt(uint32_t value, int32_t width = -1);
    static StringT FromUInt16(uint16_t value, int32_t width = -1);
    static StringT FromDouble(double value, int32_t precision = -1);
    int32_t ToInt() const;
    double ToDouble() const;

    // --- bytes as text: encoding 0 hexadecimal, 1 Base64 ---
    static StringT Base64Encode(int32_t encoding, const void* bytes, uint32_t count);
    // Decodes this text into buffer (created when null, grown when short) from offset on.
    // E_INVALIDARG for another encoding; E_FAIL for a bad length or a bad hexadecimal digit.
    // Base64 decoding ends quietly at "=" or a foreign character and trims the buffer.
    HRESULT Base64Decode(int32_t encoding, ConstRCPtr<LIBuffer>& buffer, uint32_t offset) const;

    // --- editing (these change this string) ---
    bool Delete(uint32_t position, uint32_t count);
    int32_t Remove(const StringT& text);
    int32_t Replace(const StringT& oldText, const StringT& newText, int32_t count = -1);
    StringT& ReplaceChars(const C* set, C replacement);
    // Makes this string its first token; returns the text behind the delimiter that ended it.
    StringT SplitToken(const StringT& delimiters);

    // --- copies ---
    StringT TrimLeft() const;
    StringT TrimRight(const StringT& set) const;
    StringT Trim() const;
    StringT ToLower() const;
    StringT ToUpper() const;

    // --- search and comparison (exact by code unit unless said otherwise) ---
    int32_t Find(const StringT& text) const;
    int32_t Find(const StringT& text, int32_t start) const;
    int32_t Find(C character, int32_t start) const;
    int32_t FindOneOf(const StringT& set, int32_t start) const;
    int32_t ReverseFind(char character) const;
    bool operator==(const StringT& other) const noexcept;
    bool operator==(const C* text) const noexcept;
    bool operator!=(const StringT& other) const noexcept { return !(*this == other); }
    bool operator!=(const C* text) const noexcept { return !(*this == text); }
    bool operator<(const StringT& other) const noexcept;
    // exact false: ignores case (Basic Multilingual Plane letters, independent of the locale).
    int32_t Compare(const StringT& other, bool exact) const noexcept;
    bool StartsWith(const StringT& prefix) const;
    bool EndsWith(const StringT& suffix) const;

private:
    friend class StringT<O, C>;
    struct AdoptTag {};
    StringT(detail::StringStorage buffer, AdoptTag) noexcept : m_buffer(static_cast<detail::StringStorage&&>(buffer)) {}

    static const detail::StringStorage& EmptyBuffer();
    static StringT FromUnits(const C* text, uint32_t length);
    void MakeEmpty();
    void Append(const C* text, uint32_t count);
    void FinishAppend(uint32_t length);
    void AssignConverted(const O* text, int32_t count);
    uint32_t LockedLength() const noexcept;

    detail::StringStorage m_buffer;
};

using WideString = StringT<char16_t, char>;
using NarrowString = StringT<char, char16_t>;

extern template class StringT<char16_t, char>;
extern template class StringT<char, char16_t>;

// The text form of a string: a copy of it.
WideString StringToString(const WideString& text);
template <class T>
WideString ToString(const T& value);
template <>
inline WideString ToString<WideString>(const WideString& value) { return value; }

// The length of NUL-terminated text, counting at most max units.
template <class C>
inline uint32_t BoundedLength(const C* text, uint32_t max) noexcept
{
    uint32_t length = 0;
    if (text)
        while (length < max && text[length])
            ++length;
    return length;
}

} // namespace KX
