/*
 * Implements reference-counted text in two code-unit widths, where copies share one buffer and a
 * writer first gets a private one. While a string is unlocked its buffer holds the text and one
 * NUL, so the length follows from the buffer size; while it is locked the buffer may be larger and
 * is scanned for the NUL. Appending and single-character writes go through Lock, write, and then
 * Unlock or FinishAppend, which trims the buffer and allows sharing again. Text of the other width
 * passes through WidenText or NarrowText into a new buffer, which then replaces the old one.
 */
#include "KXFramework/Utilities/Storage/StringT.h"

#include "KXFramework/Utilities/Storage/ByteText.h"
#include "KXFramework/Utilities/Storage/NumberParsing.h"
#include "KXFramework/Utilities/Storage/PrintfFormatter.h"
#include "KXFramework/Utilities/Storage/UtfConversion.h"

#include <cstring>

#include "KXFramework/ObjectBase/Exception.h"

namespace KX {
namespace {

// The byte size of a number of code units: 4 units take 8 bytes as char16_t and 4 as char. Callers
// add the terminating NUL to the count themselves.
template <class C>
constexpr uint32_t Bytes(uint64_t units)
{
    return static_cast<uint32_t>(units * sizeof(C));
}

// Source and target may overlap, as when a locked string is assigned its own text, hence memmove.
// With a count of zero neither pointer is used, so a null source is allowed then.
template <class C>
void CopyUnits(C* target, const C* source, uint32_t count)
{
    if (count)
        std::memmove(target, source, count * sizeof(C));
}

// The error texts name the class as the system always has.
template <class C>
[[noreturn]] void ThrowLockFailed()
{
    if constexpr (sizeof(C) == 2)
        ThrowRuntimeError("Runtime Error : KX::StringT<wchar_t,char>::Lock"
            KX_SOURCE_POSITION("ZirazoEditor/KXFramework/Utilities/Storage/StringT"));
    else
        ThrowRuntimeError("Runtime Error : KX::StringT<char,wchar_t>::Lock"
            KX_SOURCE_POSITION("ZirazoEditor/KXFramework/Utilities/Storage/StringT"));
}

template <class C>
[[noreturn]] void ThrowSetCharAtOutOfRange()
{
    if constexpr (sizeof(C) == 2)
        ThrowRuntimeError("Runtime Error : KX::StringT<wchar_t,char>::SetCharAt"
            KX_SOURCE_POSITION("ZirazoEditor/KXFramework/Utilities/Storage/StringT"));
    else
        ThrowRuntimeError("Runtime Error : KX::StringT<char,wchar_t>::SetCharAt"
            KX_SOURCE_POSITION("ZirazoEditor/KXFramework/Utilities/Storage/StringT"));
}

} // namespace

// ---------------------------------------------------------------- construction and assignment

template <class C, class O>
const detail::StringStorage& StringT<C, O>::EmptyBuffer()
{
    // One zero-filled unit, the NUL alone, so the computed length is 0. This static keeps its own
    // reference, so the count is above 1 whenever a string holds the buffer too; Lock therefore
    // copies it and the shared NUL is not written to.
    static const detail::StringStorage empty = detail::StringStorage::Create(sizeof(C));
    return empty;
}

template <class C, class O>
const StringT<C, O>& StringT<C, O>::EmptyString()
{
    static const StringT empty;
    return empty;
}

template <class C, class O>
StringT<C, O>::StringT() noexcept : m_buffer(EmptyBuffer())
{
}

template <class C, class O>
StringT<C, O>::StringT(const StringT& other)
{
    // A locked source can still be written through the pointer Lock gave out, so its text up to
    // the NUL is copied instead of its buffer being shared.
    if (other.m_buffer.IsShareable()) {
        m_buffer = other.m_buffer;
    } else {
        m_buffer = EmptyBuffer();
        Assign(other.GetConstBuffer());
    }
}

template <class C, class O>
StringT<C, O>::StringT(StringT&& other) noexcept
{
    if (other.m_buffer.IsShareable()) {
        m_buffer = static_cast<detail::StringStorage&&>(other.m_buffer);
        // The source must not keep a null handle: GetLength and GetConstBuffer go through it
        // without a test. With the empty buffer it remains a valid, empty string.
        other.m_buffer = EmptyBuffer();
    } else {
        m_buffer = EmptyBuffer();
        Assign(other.GetConstBuffer());
    }
}

template <class C, class O>
StringT<C, O>::StringT(const C* text) : m_buffer(EmptyBuffer())
{
    Assign(text, kWholeText);
}

template <class C, class O>
StringT<C, O>::StringT(C character) : m_buffer(EmptyBuffer())
{
    // The limit of 1 ends the scan after this unit, so no NUL has to follow it in memory. A NUL
    // character gives the empty string.
    Assign(&character, 1);
}

template <class C, class O>
StringT<C, O>::StringT(const O* text) : m_buffer(EmptyBuffer())
{
    AssignConverted(text, -1);
}

template <class C, class O>
StringT<C, O>::StringT(const StringT<O, C>& other) : m_buffer(EmptyBuffer())
{
    AssignConverted(other.GetConstBuffer(), static_cast<int32_t>(other.GetLength()));
}

template <class C, class O>
StringT<C, O>::StringT(O character) : m_buffer(EmptyBuffer())
{
    // The count is explicit because a negative one would make the conversion look for a NUL behind
    // this single character.
    AssignConverted(&character, character ? 1 : 0);
}

template <class C, class O>
StringT<C, O>::StringT(const ConstRCPtr<LIBuffer>& buffer) : m_buffer(EmptyBuffer())
{
    if (!buffer || buffer->GetSize() == 0)
        return;
    const uint32_t size = buffer->GetSize();
    const uint32_t length = BoundedLength(buffer->GetData(), size);
    if (length == 0)
        return;
    if constexpr (sizeof(C) == 1) {
        // GetLength works from the buffer size, so sharing is possible only when the size is the
        // text plus its NUL. "abc" in 4 bytes is shared; in 3 bytes without a NUL, or in 10 bytes
        // with slack, it is copied.
        if (length + 1 == size && buffer->IsShareable())
            m_buffer = detail::StringStorage(buffer);
        else
            Assign(buffer->GetData(), static_cast<int32_t>(length));
    } else {
        AssignNarrow(buffer->GetData(), static_cast<int32_t>(length));
    }
}

template <class C, class O>
StringT<C, O>::~StringT() = default;

template <class C, class O>
StringT<C, O>& StringT<C, O>::operator=(const StringT& other)
{
    // Both sides must be unlocked to share. A locked target has to keep the buffer whose address
    // its user holds, and a locked source may still change, so in either case the characters are
    // copied.
    if (m_buffer.IsShareable() && other.m_buffer.IsShareable())
        m_buffer = other.m_buffer;
    else
        Assign(other.GetConstBuffer(), kWholeText);
    return *this;
}

template <class C, class O>
StringT<C, O>& StringT<C, O>::operator=(StringT&& other) noexcept
{
    // The self test matters: moving a string onto itself would end with the empty buffer assigned
    // below and lose the text.
    if (this != &other && m_buffer.IsShareable() && other.m_buffer.IsShareable()) {
        m_buffer = static_cast<detail::StringStorage&&>(other.m_buffer);
        other.m_buffer = EmptyBuffer();
        return *this;
    }
    return *this = static_cast<const StringT&>(other);
}

template <class C, class O>
StringT<C, O>& StringT<C, O>::operator=(const C* text)
{
    Assign(text, kWholeText);
    return *this;
}

template <class C, class O>
StringT<C, O>& StringT<C, O>::operator=(const O* text)
{
    AssignOtherCount(text, kWholeText);
    return *this;
}

template <class C, class O>
void StringT<C, O>::MakeEmpty()
{
    // A locked string keeps its buffer and its lock, so the pointer Lock returned stays valid;
    // only the first unit changes. An unlocked one just drops its reference, which leaves other
    // holders of the old buffer unaffected.
    if (IsLocked())
        static_cast<C*>(m_buffer.GetData())[0] = 0;
    else
        m_buffer = EmptyBuffer();
}

template <class C, class O>
void StringT<C, O>::Assign(const C* text, int32_t max)
{
    if (!text || !text[0] || max <= 0) {
        MakeEmpty();
        return;
    }
    const uint32_t length = BoundedLength(text, static_cast<uint32_t>(max));
    if (IsLocked()) {
        // A locked buffer too small for the text grows rather than being overrun.
        if (Bytes<C>(length + 1) > m_buffer.GetSize())
            m_buffer.SetSize(Bytes<C>(length + 1));
        // The address is read after the resize because SetSize may move the block. For the same
        // reason a pointer obtained from Lock may be stale once a longer text has been assigned.
        C* data = static_cast<C*>(m_buffer.GetData());
        CopyUnits(data, text, length);
        data[length] = 0;
        return;
    }
    // The new buffer is filled before the old one is released, so text may point into this
    // string's own buffer, for example at its third character.
    detail::StringStorage fresh = detail::StringStorage::Create(Bytes<C>(length + 1), false);
    C* data = static_cast<C*>(fresh.GetData());
    CopyUnits(data, text, length);
    data[length] = 0;
    m_buffer = static_cast<detail::StringStorage&&>(fresh);
}

template <class C, class O>
void StringT<C, O>::AssignConverted(const O* text, int32_t count)
{
    if constexpr (sizeof(C) == 2)
        AssignNarrow(text, count);
    else
        AssignWide(text, count);
}

template <class C, class O>
void StringT<C, O>::AssignOtherCount(const O* text, int32_t max)
{
    if (!text || !text[0] || max <= 0) {
        MakeEmpty();
        return;
    }
    // Measuring first gives the conversion a count without the NUL and keeps it within max units,
    // even if no NUL follows them.
    const int32_t length = static_cast<int32_t>(BoundedLength(text, static_cast<uint32_t>(max)));
    if (!IsLocked()) {
        AssignConverted(text, length);
        return;
    }
    // AssignConverted would replace the locked buffer and thereby end the lock. Converting into a
    // temporary and assigning its text writes into the locked buffer instead.
    StringT converted;
    converted.AssignConverted(text, length);
    Assign(converted.GetConstBuffer(), kWholeText);
}

// ---------------------------------------------------------------- access and locking

template <class C, class O>
uint32_t StringT<C, O>::LockedLength() const noexcept
{
    // The size of a locked buffer says nothing about its text, so the NUL is searched for. The
    // size bounds the scan in case the user has overwritten every NUL.
    return BoundedLength(GetConstBuffer(), m_buffer.GetSize() / sizeof(C));
}

template <class C, class O>
uint32_t StringT<C, O>::GetLength() const noexcept
{
    if (IsLocked())
        return LockedLength();
    // No scan is needed when unlocked, since the size covers the text and one NUL: a wide "abc"
    // has 8 bytes, 8 / 2 - 1 = 3. Code that stores a buffer in an unlocked string must keep to
    // this.
    return m_buffer.GetSize() / sizeof(C) - 1;
}

template <class C, class O>
C* StringT<C, O>::Empty()
{
    MakeEmpty();
    return static_cast<C*>(m_buffer.GetData());
}

template <class C, class O>
C* StringT<C, O>::Lock(uint32_t n)
{
    if (IsLocked())
        return nullptr;
    // Room for the present text and its NUL, which allows changes in place but no growth.
    if (n == 0)
        n = GetLength() + 1;
    if (m_buffer.IsNull()) {
        m_buffer = detail::StringStorage::Create(Bytes<C>(n));
    } else if (m_buffer.GetRefCount() > 1) {
        // Other strings, or the static empty buffer, refer to the same block, so the writer gets
        // its own copy and they keep their text.
        detail::StringStorage copy = m_buffer.SubBuffer(Bytes<C>(n));
        if (copy.IsNull())
            ThrowLockFailed<C>();
        m_buffer = static_cast<detail::StringStorage&&>(copy);
    }
    m_buffer.SetUnshareable(true);
    // A buffer held by this string alone has not been resized yet. The old text stays in front as
    // far as it fits: "hello" locked with n = 3 reads "he" after the NUL below. Units added behind
    // the old NUL are undefined.
    m_buffer.SetSize(Bytes<C>(n));
    C* data = static_cast<C*>(m_buffer.GetData());
    data[n - 1] = 0;
    return data;
}

template <class C, class O>
int32_t StringT<C, O>::Unlock()
{
    // An unlocked string is left untouched, so an extra Unlock does no harm.
    if (m_buffer.IsNull() || m_buffer.IsShareable())
        return 1;
    // The text ends at the first NUL the user left. After Lock(10) and writing "abc" with its NUL,
    // the scan gives 3 and the buffer shrinks to 4 units, from which GetLength gets 3 again.
    FinishAppend(LockedLength());
    return 0;
}

// Leaves the locked state for a text of the known length (Unlock without the scan).
template <class C, class O>
void StringT<C, O>::FinishAppend(uint32_t length)
{
    // An empty result gives up its own block and returns to the shared empty buffer.
    if (length == 0) {
        m_buffer = EmptyBuffer();
        return;
    }
    // No NUL is written here: the unit at length must already be one when this is called.
    m_buffer.SetUnshareable(false);
    m_buffer.SetSize(Bytes<C>(length + 1));
}

template <class C, class O>
void StringT<C, O>::SetCharAt(uint32_t index, C character)
{
    if (index >= GetLength())
        ThrowSetCharAtOutOfRange<C>();
    // Writing the same character returns early, which spares a shared buffer from being copied for
    // nothing.
    if (GetConstBuffer()[index] == character)
        return;
    if (IsLocked()) {
        static_cast<C*>(m_buffer.GetData())[index] = character;
        return;
    }
    // Lock cannot return null here because the locked case was handled above. Unlock scans again,
    // so writing a NUL shortens the text: "abcde" with a NUL set at index 2 becomes "ab".
    Lock(0)[index] = character;
    Unlock();
}

// ---------------------------------------------------------------- formatting

template <class C, class O>
StringT<C, O> StringT<C, O>::FromUnits(const C* text, uint32_t length)
{
    // Exactly length units are taken without looking for a NUL, and the source needs none; the
    // copy gets its own. The buffer is then adopted without another copy.
    if (length == 0)
        return StringT();
    detail::StringStorage fresh = detail::StringStorage::Create(Bytes<C>(length + 1), false);
    C* data = static_cast<C*>(fresh.GetData());
    CopyUnits(data, text, length);
    data[length] = 0;
    return StringT(static_cast<detail::StringStorage&&>(fresh), AdoptTag {});
}

template <class C, class O>
StringT<C, O> StringT<C, O>::FormatV(const C* format, va_list args)
{
    FormatOutput<C> out;
    FormatAppendV(out, format, args);
    // The size is passed along because the result is built from a counted run of units rather than
    // from NUL-terminated text.
    return FromUnits(out.Data(), static_cast<uint32_t>(out.Size()));
}

template <class C, class O>
StringT<C, O> StringT<C, O>::Format(const C* format, ...)
{
    va_list args;
    va_start(args, format);
    StringT result = FormatV(format, args);
    va_end(args);
    return result;
}

// ---------------------------------------------------------------- concatenation and substrings

// text never lies in this string's own buffer: operator+= holds the source through its own copy.
template <class C, class O>
void StringT<C, O>::Append(const C* text, uint32_t count)
{
    if (count == 0)
        return;
    const uint32_t length = GetLength();
    const uint32_t total = length + count;
    if (IsLocked()) {
        // The string stays locked, with its buffer resized to exactly the new text and NUL. The
        // block may move, so the address is fetched again and earlier pointers from Lock should
        // not be used any more.
        m_buffer.SetSize(Bytes<C>(uint64_t(total) + 1));
        C* data = static_cast<C*>(m_buffer.GetData());
        CopyUnits(data + length, text, count);
        data[total] = 0;
        return;
    }
    // Lock keeps the old text in front and copies the block first if it is shared. The new length
    // is known, so FinishAppend replaces Unlock and saves a scan over the whole text.
    C* data = Lock(total + 1);
    CopyUnits(data + length, text, count);
    data[total] = 0;
    FinishAppend(total);
}

template <class C, class O>
StringT<C, O>& StringT<C, O>::operator+=(const StringT& other)
{
    // For s += s this copy adds a second reference, so the Lock in Append moves s to a new block
    // while source keeps the old one. If other is locked, its text is copied outright.
    const StringT source(other);
    Append(source.GetConstBuffer(), source.GetLength());
    return *this;
}

template <class C, class O>
StringT<C, O>& StringT<C, O>::operator+=(C character)
{
    // A NUL character appends nothing, since Insert measures the text up to its first NUL.
    Insert(GetLength(), &character, 1);
    return *this;
}

template <class C, class O>
StringT<C, O>& StringT<C, O>::operator+=(O character)
{
    Insert(GetLength(), &character, 1);
    return *this;
}

template <class C, class O>
StringT<C, O> StringT<C, O>::operator+(const StringT& other) const
{
    const uint32_t length = GetLength();
    const uint32_t otherLength = other.GetLength();
    // If either side is empty the other is returned as a copy, which shares its buffer when that
    // is unlocked, so nothing is allocated.
    if (otherLength == 0)
        return *this;
    if (length == 0)
        return other;
    detail::StringStorage fresh = detail::StringStorage::Create(Bytes<C>(uint64_t(length) + otherLength + 1), false);
    C* data = static_cast<C*>(fresh.GetData());
    CopyUnits(data, GetConstBuffer(), length);
    CopyUnits(data + length, other.GetConstBuffer(), otherLength);
    data[length + otherLength] = 0;
    return StringT(static_cast<detail::StringStorage&&>(fresh), AdoptTag {});
}

template <class C, class O>
HRESULT StringT<C, O>::Insert(uint32_t position, const StringT& text)
{
    const uint32_t length = GetLength();
    if (position > length)
        return E_INVALIDARG;
    // The end is tested first, so inserting into an empty string is an append in place. In the
    // other cases the result is built completely before it is assigned, so text may be this very
    // string. "XY" at 2 in "abcd" joins "ab", "XY" and "cd". A locked string receives the result
    // in its locked buffer.
    if (position == length)
        *this += text;
    else if (position == 0)
        *this = text + *this;
    else
        *this = Mid(0, position) + text + Mid(static_cast<int32_t>(position));
    return S_OK;
}

template <class C, class O>
HRESULT StringT<C, O>::Insert(uint32_t position, const C* text, uint32_t max)
{
    if (position > GetLength())
        return E_INVALIDARG;
    // A null text measures 0 units and inserts nothing, and S_OK is still returned.
    return Insert(position, FromUnits(text, BoundedLength(text, max)));
}

template <class C, class O>
HRESULT StringT<C, O>::Insert(uint32_t position, const O* text, uint32_t max)
{
    if (position > GetLength())
        return E_INVALIDARG;
    StringT converted;
    // AssignOtherCount takes a signed limit and treats negative ones as empty. Without the clamp a
    // max of 0xFFFFFFFF would turn into -1 and insert nothing.
    converted.AssignOtherCount(text, static_cast<int32_t>(max > 0x7FFFFFFFu ? 0x7FFFFFFFu : max));
    return Insert(position, converted);
}

template <class C, class O>
StringT<C, O> StringT<C, O>::Mid(int32_t start, uint32_t count) const
{
    const int64_t length = GetLength();
    int64_t first = start;
    // The count is unsigned 32-bit: a start so far before the beginning that the overshoot exceeds
    // the count wraps it round, and the wrapped count then takes the rest of the text.
    uint32_t units = count;
    // For "abcdef", Mid(-3, 2) starts at 3 and gives "de". Mid(-8, 4) starts 2 before the text,
    // which uses up 2 of the 4 units and leaves "ab". Mid(-10, 1) overshoots by 4, wraps the count
    // and gives the whole text.
    if (first < 0) {
        first += length;
        if (first < 0) {
            units += static_cast<uint32_t>(first);
            first = 0;
        }
    }
    if (first >= length || units == 0)
        return StringT();
    // The sum is formed in 64 bits, so even a wrapped or very large count cannot overflow before
    // it is cut to the rest of the text.
    if (first + units > length)
        units = static_cast<uint32_t>(length - first);
    // The whole text of an unlocked string is returned by sharing its buffer instead of copying.
    if (first == 0 && units == length && !IsLocked())
        return *this;
    return FromUnits(GetConstBuffer() + first, units);
}

template <class C, class O>
StringT<C, O> StringT<C, O>::Mid(int32_t start) const
{
    // The count need not be exact, because the other overload cuts it. On 6 units a start of -2
    // asks for 8 and gets the last 2; a start past the end makes the count wrap, but is answered
    // with an empty string before the count matters.
    return Mid(start, static_cast<uint32_t>(static_cast<int64_t>(GetLength()) - start));
}

// ---------------------------------------------------------------- conversions between widths

namespace {

// The UTF-8 text converted into a new wide buffer; out stays null when nothing was converted.
HRESULT WidenText(const char* text, int32_t count, detail::StringStorage& out)
{
    if (!text || !text[0])
        return S_OK;
    // A negative count takes in the NUL, so the converter sees the end of the text as an ordinary
    // character; the length scan below then stops at it.
    const uint32_t bytes = count < 0 ? static_cast<uint32_t>(std::strlen(text)) + 1 : static_cast<uint32_t>(count);
    // One unit per input byte is enough: a UTF-8 sequence of 1 to 3 bytes becomes one UTF-16 unit
    // and one of 4 bytes becomes two. The converter's limit is first + bytes, which keeps the
    // extra unit free for the NUL.
    detail::StringStorage fresh = detail::StringStorage::Create(Bytes<char16_t>(uint64_t(bytes) + 1), false);
    char16_t* first = static_cast<char16_t*>(fresh.GetData());
    char16_t* target = first;
    const char* source = text;
    const uint32_t result = Utf8ToUtf16(source, text + bytes, target, first + bytes);
    // Counts what was written up to the first NUL. This also runs after a failed conversion, so
    // the part converted before the failure is handed out together with E_FAIL.
    const uint32_t length = BoundedLength(first, static_cast<uint32_t>(target - first));
    if (length > 0) {
        fresh.SetSize(Bytes<char16_t>(length + 1));
        static_cast<char16_t*>(fresh.GetData())[length] = 0;  // resizing may move the block
        out = static_cast<detail::StringStorage&&>(fresh);
    }
    return result == ConversionOK ? S_OK : E_FAIL;
}

// The UTF-16 text converted into a new narrow buffer; out stays null when nothing was converted.
HRESULT NarrowText(const char16_t* text, int32_t count, detail::StringStorage& out)
{
    if (!text || !text[0])
        return S_OK;
    const uint32_t units = count < 0 ? BoundedLength(text, 0x7FFFFFFFu) + 1 : static_cast<uint32_t>(count);
    // A single UTF-16 unit needs at most 3 bytes in UTF-8, and a surrogate pair takes 4 bytes for
    // its 2 units, so three bytes per unit always suffice. The byte added below is for the NUL.
    const uint64_t room = uint64_t(units) * 3;
    detail::StringStorage fresh = detail::StringStorage::Create(static_cast<uint32_t>(room + 1), false);
    char* first = static_cast<char*>(fresh.GetData());
    char* target = first;
    const char16_t* source = text;
    const uint32_t result = Utf16ToUtf8(source, text + units, target, first + room);
    const uint32_t length = BoundedLength(first, static_cast<uint32_t>(target - first));
    if (length > 0) {
        fresh.SetSize(length + 1);
        static_cast<char*>(fresh.GetData())[length] = 0;  // resizing may move the block
        out = static_cast<detail::StringStorage&&>(fresh);
    }
    return result == ConversionOK ? S_OK : E_FAIL;
}

} // namespace


template <class C, class O>
void StringT<C, O>::AssignNarrowCount(const char* text, int32_t max)
{
    if constexpr (sizeof(C) == 2)
        AssignOtherCount(text, max);
    else
        Assign(text, max);
}

template <class C, class O>
void StringT<C, O>::AssignWideCount(const char16_t* text, int32_t max)
{
    if constexpr (sizeof(C) == 1)
        AssignOtherCount(text, max);
    else
        Assign(text, max);
}

template <class C, class O>
HRESULT StringT<C, O>::AssignNarrow(const char* text, int32_t count)
{
    if constexpr (sizeof(C) == 1) {
        Assign(text, count < 0 ? kWholeText : count);
        return S_OK;
    } else {
        detail::StringStorage converted;
        const HRESULT result = WidenText(text, count, converted);
        // The string takes whatever was converted, even when result is E_FAIL, and becomes empty
        // if that was nothing. The buffer is replaced without regard to a lock, so a locked string
        // comes out unlocked; AssignOtherCount is the way that keeps the lock.
        m_buffer = converted.IsNull() ? EmptyBuffer() : static_cast<detail::StringStorage&&>(converted);
        return result;
    }
}

template <class C, class O>
HRESULT StringT<C, O>::AssignWide(const char16_t* text, int32_t count)
{
    if constexpr (sizeof(C) == 2) {
        Assign(text, count < 0 ? kWholeText : count);
        return S_OK;
    } else {
        detail::StringStorage converted;
        const HRESULT result = NarrowText(text, count, converted);
        // As in AssignNarrow, a partial conversion is kept next to the error code and a lock on
        // this string ends.
        m_buffer = converted.IsNull() ? EmptyBuffer() : static_cast<detail::StringStorage&&>(converted);
        return result;
    }
}

template <class C, class O>
StringT<char, char16_t> StringT<C, O>::ToNarrow() const
{
    if constexpr (sizeof(C) == 1) {
        return *this;
    } else {
        StringT<char, char16_t> narrow;
        // The result code is dropped, so text with an invalid part comes back cut off there. A
        // caller that must notice this should call AssignWide itself.
        narrow.AssignWide(GetConstBuffer(), static_cast<int32_t>(GetLength()));
        return narrow;
    }
}

template <class C, class O>
StringT<char16_t, char> StringT<C, O>::ToWide() const
{
    if constexpr (sizeof(C) == 2) {
        return *this;
    } else {
        StringT<char16_t, char> wide;
        // Also drops the result code: invalid UTF-8 shortens the returned text without any other
        // sign.
        wide.AssignNarrow(GetConstBuffer(), static_cast<int32_t>(GetLength()));
        return wide;
    }
}

// ---------------------------------------------------------------- numbers

namespace {

// The format strings of the number forms, in the string's own width.
template <class C>
struct NumberFormats;

// The two specialisations must stay alike, or a number would read differently in the two widths.
// Each format has to match the argument types passed by the From functions, since variadic
// arguments are not converted to fit it.
template <>
struct NumberFormats<char> {
    static constexpr const char* kSigned = "%lld";
    static constexpr const char* kSignedWidth = "%0*lld";
    static constexpr const char* kUnsigned = "%llu";
    static constexpr const char* kUnsignedWidth = "%0*llu";
    static constexpr const char* kFixed = "%Lf";
    static constexpr const char* kFixedPrecision = "%.*Lf";
};

template <>
struct NumberFormats<char16_t> {
    static constexpr const char16_t* kSigned = u"%lld";
    static constexpr const char16_t* kSignedWidth = u"%0*lld";
    static constexpr const char16_t* kUnsigned = u"%llu";
    static constexpr const char16_t* kUnsignedWidth = u"%0*llu";
    static constexpr const char16_t* kFixed = u"%Lf";
    static constexpr const char16_t* kFixedPrecision = u"%.*Lf";
};

} // namespace

template <class C, class O>
StringT<C, O> StringT<C, O>::FromInt(int32_t value, int32_t width)
{
    using F = NumberFormats<C>;
    // Widened because the format reads a long long; passing the 32-bit value through the variadic
    // call would not match it.
    const long long wide = value;
    // A negative width means no padding. Otherwise width fills the * and the number is padded with
    // zeros, so 7 with width 3 gives "007".
    return width < 0 ? Format(F::kSigned, wide) : Format(F::kSignedWidth, width, wide);
}

template <class C, class O>
StringT<C, O> StringT<C, O>::FromUInt(uint32_t value, int32_t width)
{
    using F = NumberFormats<C>;
    const unsigned long long wide = value;
    return width < 0 ? Format(F::kUnsigned, wide) : Format(F::kUnsignedWidth, width, wide);
}

template <class C, class O>
StringT<C, O> StringT<C, O>::FromUInt16(uint16_t value, int32_t width)
{
    return FromUInt(value, width);
}

template <class C, class O>
StringT<C, O> StringT<C, O>::FromDouble(double value, int32_t precision)
{
    using F = NumberFormats<C>;
    // With a negative precision no digit count is passed and the formatter uses its default.
    return precision < 0 ? Format(F::kFixed, value) : Format(F::kFixedPrecision, precision, value);
}

template <class C, class O>
int32_t StringT<C, O>::ToInt() const
{
    return ParseIntC(GetConstBuffer());
}

template <class C, class O>
double StringT<C, O>::ToDouble() const
{
    return ParseDoubleC(GetConstBuffer());
}

// ---------------------------------------------------------------- bytes as text

template <class C, class O>
StringT<C, O> StringT<C, O>::Base64Encode(int32_t encoding, const void* bytes, uint32_t count)
{
    // Another encoding, null bytes or a zero count give an empty string, not an error, so a caller
    // cannot tell these cases apart from the result.
    if ((encoding != 0 && encoding != 1) || !bytes || count == 0)
        return StringT();
    if constexpr (sizeof(C) == 1) {
        const uint32_t length = encoding == 1 ? Base64EncodedLength(count) : HexEncodedLength(count);
        // The extra byte is the NUL, already zero because Create fills the buffer, so only the
        // characters have to be written.
        detail::StringStorage fresh = detail::StringStorage::Create(length + 1);
        char* text = static_cast<char*>(fresh.GetData());
        const auto* input = static_cast<const uint8_t*>(bytes);
        if (encoding == 1)
            Base64EncodeBytes(input, count, text);
        else
            HexEncodeBytes(input, count, text);
        return StringT(static_cast<detail::StringStorage&&>(fresh), AdoptTag {});
    } else {
        // The narrow string does the encoding and its result is widened by the converting
        // constructor, so both widths give the same characters.
        return StringT(StringT<O, C>::Base64Encode(encoding, bytes, count));
    }
}

} // namespace KX

#include "KXFramework/Utilities/Storage/StringTEditing.inl"

namespace KX {

namespace {

// Makes buffer hold at least size bytes (creating it when null); false when the heap cannot.
bool ReserveBytes(ConstRCPtr<LIBuffer>& buffer, uint32_t size)
{
    // A buffer that is already larger is left at its size, so bytes beyond the decoded range are
    // not cut off here.
    if (!buffer)
        buffer = CreateByteBuffer(size, 0, true);
    else if (buffer->GetSize() < size)
        buffer.GetPointee()->SetSize(size);
    return buffer && buffer->GetSize() >= size;
}

HRESULT DecodeBase64Text(const char* text, uint32_t length, ConstRCPtr<LIBuffer>& buffer, uint32_t offset)
{
    if (length % 4 != 0)
        return E_FAIL;
    // An upper bound for the decoded size, since padding yields fewer bytes. It is computed in 64
    // bits so that a large offset fails the check below instead of wrapping to a small size.
    const uint64_t limit = uint64_t(offset) + uint64_t(length) / 4 * 3;
    if (limit > 0xFFFFFFFFu || !ReserveBytes(buffer, static_cast<uint32_t>(limit)))
        return E_FAIL;
    if (length == 0)
        return S_OK;
    auto* out = reinterpret_cast<uint8_t*>(buffer->GetData()) + offset;
    const uint32_t written = Base64DecodeBytes(text, length, out);
    // Cuts the buffer right behind the decoded bytes, including anything an already larger buffer
    // held there. "QUI=" at offset 0 reserves 3 bytes, decodes to "AB" and leaves a size of 2.
    buffer.GetPointee()->SetSize(offset + written);
    return S_OK;
}

HRESULT DecodeHexText(const char* text, uint32_t length, ConstRCPtr<LIBuffer>& buffer, uint32_t offset)
{
    if (length % 2 != 0)
        return E_FAIL;
    // Two digits make one byte, so the size is exact: "4142" at offset 10 needs 12 bytes.
    const uint64_t limit = uint64_t(offset) + length / 2;
    if (limit > 0xFFFFFFFFu || !ReserveBytes(buffer, static_cast<uint32_t>(limit)))
        return E_FAIL;
    uint32_t written = 0;
    // Unlike the Base64 form this does not trim: a larger buffer keeps its size and the bytes
    // behind the decoded ones. The number of bytes written is not passed on.
    return HexDecodeBytes(text, length, reinterpret_cast<uint8_t*>(buffer->GetData()) + offset, written);
}

} // namespace

template <class C, class O>
HRESULT StringT<C, O>::Base64Decode(int32_t encoding, ConstRCPtr<LIBuffer>& buffer, uint32_t offset) const
{
    if (encoding != 0 && encoding != 1)
        return E_INVALIDARG;
    if constexpr (sizeof(C) == 2) {
        // Decoding works on bytes, so wide text is narrowed first and the length checks then apply
        // to its UTF-8 form.
        return ToNarrow().Base64Decode(encoding, buffer, offset);
    } else {
        if (encoding == 1)
            return DecodeBase64Text(GetConstBuffer(), GetLength(), buffer, offset);
        return DecodeHexText(GetConstBuffer(), GetLength(), buffer, offset);
    }
}

// The members are defined in this source and not in the header, so other code links against these
// two instantiations. They must stay behind all the definitions, including those of
// StringTEditing.inl, because only members defined by this point are instantiated.
template class StringT<char16_t, char>;
template class StringT<char, char16_t>;

WideString StringToString(const WideString& text)
{
    return text;
}

} // namespace KX
