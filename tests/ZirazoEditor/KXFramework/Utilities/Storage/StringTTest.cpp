/*
 * Checks the reference-counted string in both widths, mostly by running the same typed tests on
 * WideString and NarrowString. Copies share one buffer until one of them changes; Lock hands out a
 * writable buffer and Unlock measures the text again and ends direct writing. Further tests cover
 * formatting, number parsing, UTF-8 conversion, Base64 and hexadecimal coding to and from byte
 * buffers, and use from several threads. The helpers at the top supply ASCII input in either width
 * and turn results back into std::string.
 */
#include "KXFramework/Utilities/Storage/StringT.h"

#include "KXFramework/ObjectBase/RefCountedObject.h"
#include "KXFramework/ObjectBase/RCPtr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace KX {
// Readable strings in test failures (UTF-8).
template <class C, class O>
void PrintTo(const StringT<C, O>& s, std::ostream* os)
{
    // Decided at compile time, as only wide text needs converting before it goes to the narrow
    // stream.
    if constexpr (sizeof(C) == 1)
        *os << '"' << s.GetConstBuffer() << '"';
    else
        *os << '"' << s.ToNarrow().GetConstBuffer() << '"';
}
} // namespace KX

namespace {

using KX::NarrowString;
using KX::WideString;

// ASCII text in the width of the string under test.
template <class S>
struct Text {
    using C = std::remove_cv_t<std::remove_pointer_t<decltype(std::declval<S>().GetConstBuffer())>>;
    explicit Text(const char* ascii) : units(ascii, ascii + std::char_traits<char>::length(ascii)) {}
    // The pointer leads into units, so with a temporary Text it is valid only until the end of the
    // full expression.
    operator const C*() const { return units.c_str(); }
    std::basic_string<C> units;
};

// Reads up to the terminator instead of asking for the length, so it also shows what was written
// through a locked pointer before Unlock. The cast to char makes it fit for ASCII only.
template <class S>
std::string Ascii(const S& s)
{
    std::string out;
    for (const auto* p = s.GetConstBuffer(); *p; ++p)
        out.push_back(static_cast<char>(*p));
    return out;
}

template <class S>
class StringTTyped : public testing::Test {};
using Widths = testing::Types<WideString, NarrowString>;
TYPED_TEST_SUITE(StringTTyped, Widths);

TYPED_TEST(StringTTyped, EmptyFormsShareTheEmptyBuffer)
{
    using S = TypeParam;
    using C = typename Text<S>::C;
    const S fromNull(static_cast<const C*>(nullptr));
    const S fromEmpty(Text<S>(""));
    const S fromNul(C(0));
    for (const S* s : { &fromNull, &fromEmpty, &fromNul }) {
        EXPECT_EQ(s->GetLength(), 0u);
        EXPECT_TRUE(s->IsEmpty());
        // Equal addresses, not just equal text: null, "" and a zero character must all end up on
        // the one shared empty buffer.
        EXPECT_EQ(s->GetConstBuffer(), S::EmptyString().GetConstBuffer());
    }
}

TYPED_TEST(StringTTyped, CopiesShareUntilOneChanges)
{
    using S = TypeParam;
    S a(Text<S>("abc"));
    S b(a);
    EXPECT_EQ(a.GetConstBuffer(), b.GetConstBuffer());
    // The append must move a to a buffer of its own, or b would change with it.
    a += S(Text<S>("d"));
    EXPECT_EQ(Ascii(a), "abcd");
    EXPECT_EQ(Ascii(b), "abc");
    S c;
    c = b;
    // Lock has to separate c from b before it gives out a writable pointer.
    c.Lock(0)[0] = 'X';
    c.Unlock();
    EXPECT_EQ(Ascii(c), "Xbc");
    EXPECT_EQ(Ascii(b), "abc");
}

TYPED_TEST(StringTTyped, LockAndUnlock)
{
    using S = TypeParam;
    S s(Text<S>("abc"));
    auto* p = s.Lock(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Ascii(s), "abc");
    p[0] = 'z';
    // A second Lock is refused with null while the first is held, and the text written so far
    // stays.
    EXPECT_EQ(s.Lock(0), nullptr);
    EXPECT_EQ(Ascii(s), "zbc");
    EXPECT_EQ(s.Unlock(), 0);
    EXPECT_EQ(Ascii(s), "zbc");
    EXPECT_EQ(s.GetLength(), 3u);
    // Unlocking a string that is not locked reports 1 instead of 0.
    EXPECT_EQ(s.Unlock(), 1);

    S cut(Text<S>("abc"));
    // The locked size includes the terminator, so two units hold one character and "abc" is cut to
    // "a".
    cut.Lock(2);
    EXPECT_EQ(cut.Unlock(), 0);
    EXPECT_EQ(Ascii(cut), "a");

    S emptied(Text<S>("abc"));
    // A terminator in the first place makes the text empty, and Unlock then returns the string to
    // the shared empty buffer.
    emptied.Lock(0)[0] = 0;
    EXPECT_EQ(emptied.Unlock(), 0);
    EXPECT_TRUE(emptied.IsEmpty());
    EXPECT_EQ(emptied.GetConstBuffer(), S::EmptyString().GetConstBuffer());
}

TYPED_TEST(StringTTyped, LockedStringsCopyTheirText)
{
    using S = TypeParam;
    S s(Text<S>("abcdef"));
    const S before(s);
    auto* p = s.Lock(10);
    // Ends the text at "abc" while the string is still locked, so a copy made now must go by the
    // terminator and not by the earlier length of 6.
    p[3] = 0;
    // A locked buffer can still be written through p, so the copy needs its own buffer instead of
    // a share.
    const S during(s);
    EXPECT_NE(during.GetConstBuffer(), s.GetConstBuffer());
    p[0] = 'Q';
    EXPECT_EQ(Ascii(before), "abcdef");
    EXPECT_EQ(Ascii(during), "abc");
    EXPECT_EQ(Ascii(s), "Qbc");
    S assigned;
    assigned = s;
    EXPECT_EQ(Ascii(assigned), "Qbc");
    // The lock belongs to the one string and does not travel with an assignment.
    EXPECT_FALSE(assigned.IsLocked());
    s.Unlock();
}

TYPED_TEST(StringTTyped, AssignAndAppendIntoALockedBuffer)
{
    using S = TypeParam;
    S s(Text<S>("ab"));
    auto* p = s.Lock(8);
    s.Assign(Text<S>("xyz"));
    EXPECT_TRUE(s.IsLocked());
    // "xyz" fits the locked 8 units, so the buffer stays and p remains valid.
    EXPECT_EQ(s.GetConstBuffer(), p);
    EXPECT_EQ(Ascii(s), "xyz");
    // Too long for the locked size: the buffer grows instead of being overrun.
    s.Assign(Text<S>("0123456789abcdefghij"));
    // Growing may move the text, so p is not used from here on; the string must be asked for its
    // buffer again.
    EXPECT_TRUE(s.IsLocked());
    EXPECT_EQ(Ascii(s), "0123456789abcdefghij");
    s += S(Text<S>("++"));
    EXPECT_TRUE(s.IsLocked());
    EXPECT_EQ(Ascii(s), "0123456789abcdefghij++");
    // Assigning to a locked string replaces its text but keeps the lock, and so does Empty below.
    s = S(Text<S>("other"));
    EXPECT_TRUE(s.IsLocked());
    EXPECT_EQ(Ascii(s), "other");
    s.Empty();
    EXPECT_TRUE(s.IsLocked());
    EXPECT_EQ(s.Unlock(), 0);
    EXPECT_TRUE(s.IsEmpty());
}

TYPED_TEST(StringTTyped, AssignLimitsTheCount)
{
    using S = TypeParam;
    S s;
    // The count is an upper bound: 3 takes "abc", 0 takes nothing, and 10 on "ab" stops at the
    // terminator.
    s.Assign(Text<S>("abcdef"), 3);
    EXPECT_EQ(Ascii(s), "abc");
    s.Assign(Text<S>("abcdef"), 0);
    EXPECT_TRUE(s.IsEmpty());
    s.Assign(Text<S>("ab"), 10);
    EXPECT_EQ(Ascii(s), "ab");
}

TYPED_TEST(StringTTyped, AppendToItself)
{
    using S = TypeParam;
    S s(Text<S>("ab"));
    // Source and target are the same string, so the old text must stay readable until it has been
    // copied behind itself.
    s += s;
    EXPECT_EQ(Ascii(s), "abab");
    S shared(s);
    // Here the source is another string that shares the buffer; it must keep its four units.
    s += shared;
    EXPECT_EQ(Ascii(s), "abababab");
    EXPECT_EQ(Ascii(shared), "abab");
    // Lock(0) makes room for no more than the present text, so the next append has to grow a
    // locked buffer while reading from it.
    s.Lock(0);
    s += s;
    EXPECT_EQ(Ascii(s), "abababababababab");
    s.Unlock();
}

TYPED_TEST(StringTTyped, InsertCases)
{
    using S = TypeParam;
    S s(Text<S>("ace"));
    EXPECT_EQ(s.Insert(1, S(Text<S>("b"))), KX::S_OK);
    // The count limits the inserted text, so only the "d" of "dXX" goes in, turning "abce" into
    // "abcde".
    EXPECT_EQ(s.Insert(3, Text<S>("dXX"), 1), KX::S_OK);
    EXPECT_EQ(Ascii(s), "abcde");
    EXPECT_EQ(s.Insert(0, S(Text<S>(">"))), KX::S_OK);
    // A position equal to the length, here 6, appends. Below, 8 lies beyond the length of 7 and is
    // refused with the text unchanged.
    EXPECT_EQ(s.Insert(6, S(Text<S>("<"))), KX::S_OK);
    EXPECT_EQ(Ascii(s), ">abcde<");
    EXPECT_EQ(s.Insert(8, S(Text<S>("!"))), KX::E_INVALIDARG);
    EXPECT_EQ(Ascii(s), ">abcde<");
    s += typename Text<S>::C('!');
    // Appending a zero character adds nothing.
    s += typename Text<S>::C(0);
    EXPECT_EQ(Ascii(s), ">abcde<!");
}

TYPED_TEST(StringTTyped, MidCases)
{
    using S = TypeParam;
    const S s(Text<S>("abcdef"));
    // A negative start counts from the end. If it reaches past the front, the overshoot is taken
    // off the count: -7 on six units overshoots by 1, so a count of 2 leaves one unit, "a". Counts
    // beyond the end are cut off there, even the largest 32-bit value.
    const struct { int32_t start; uint32_t count; const char* expected; } cases[] = {
        { 0, 3, "abc" }, { 2, 2, "cd" }, { 4, 100, "ef" }, { 1, 0xFFFFFFFFu, "bcdef" }, { -3, 3, "def" },
        { -10, 12, "abcdef" }, { -4, 3, "cde" }, { -10, 3, "abcdef" }, { -10, 4, "" }, { -7, 2, "a" }, { 6, 1, "" }, { 7, 1, "" }, { 2, 0, "" },
    };
    // { -10, 3 }: the overshoot (4) is larger than the count, which wraps round in its unsigned
    // 32 bits and so takes the whole text; with { -10, 4 } the count comes to exactly 0.
    for (const auto& c : cases)
        EXPECT_EQ(Ascii(s.Mid(c.start, c.count)), c.expected) << c.start << "," << c.count;
    EXPECT_EQ(Ascii(s.Mid(3)), "def");
    EXPECT_EQ(Ascii(s.Mid(-2)), "ef");
    // The overshoot is 7, which leaves 5 of the 12, more than the three units there are.
    EXPECT_EQ(Ascii(S(Text<S>("abc")).Mid(-10, 12)), "abc");
}

TYPED_TEST(StringTTyped, FormatNumbersAndEdges)
{
    using S = TypeParam;
    // The number is the least width with zeros as filling, and the sign counts towards it: -5 in 3
    // gives "-05". A width of -1 asks for no filling, and longer numbers are not cut.
    EXPECT_EQ(Ascii(S::FromInt(-5, 3)), "-05");
    EXPECT_EQ(Ascii(S::FromInt(-5, -1)), "-5");
    EXPECT_EQ(Ascii(S::FromInt(123456, 2)), "123456");
    EXPECT_EQ(Ascii(S::FromUInt(4294967295u, 12)), "004294967295");
    EXPECT_EQ(Ascii(S::FromUInt16(7, 3)), "007");
    // A precision of -1 falls back to the six decimals that printf uses by default.
    EXPECT_EQ(Ascii(S::FromDouble(0.25, -1)), "0.250000");
    // 2.5 is an exact tie and goes to the even neighbour, 2.
    EXPECT_EQ(Ascii(S::FromDouble(2.5, 0)), "2");
    EXPECT_EQ(Ascii(S::FromDouble(-1.005, 1)), "-1.0");
    EXPECT_EQ(S::Format(Text<S>("")).GetConstBuffer(), S::EmptyString().GetConstBuffer());
    // I32 and I64 are the Microsoft size prefixes, which have to work in both widths; 1 shifted
    // left by 40 is 1099511627776.
    EXPECT_EQ(Ascii(S::Format(Text<S>("%I32d|%I64d|%I64X"), -7, int64_t { 1 } << 40, uint64_t { 0xABCDEF0123ull })),
        "-7|1099511627776|ABCDEF0123");
}

TYPED_TEST(StringTTyped, FormatBeyondTheOldScratchSizeKeepsEverything)
{
    using S = TypeParam;
    const S piece(Text<S>("0123456789"));
    const S exact = S::Format(Text<S>("%*d"), 16383, 1);
    EXPECT_EQ(exact.GetLength(), 16383u);
    // The number is padded with blanks to 40000 units and ends in its only digit, so a 7 in the
    // last place proves that nothing was cut off.
    const S longer = S::Format(Text<S>("%*d"), 40000, 7);
    EXPECT_EQ(longer.GetLength(), 40000u);
    EXPECT_EQ(longer.GetConstBuffer()[39999], '7');
}

TYPED_TEST(StringTTyped, TextToNumbers)
{
    using S = TypeParam;
    // Parsing skips leading blanks and stops at the first unit that cannot belong to the number;
    // with no number at the front the result is 0.
    EXPECT_EQ(S(Text<S>("  -42xyz")).ToInt(), -42);
    EXPECT_EQ(S(Text<S>("abc")).ToInt(), 0);
    EXPECT_DOUBLE_EQ(S(Text<S>(" 2.5e1q")).ToDouble(), 25.0);
    EXPECT_DOUBLE_EQ(S(Text<S>("x1")).ToDouble(), 0.0);
}

TYPED_TEST(StringTTyped, FormatFromManyThreads)
{
    using S = TypeParam;
    std::vector<std::thread> threads;
    // Threads only count their mismatches here, and the check runs once after all have joined.
    std::atomic<int> wrong { 0 };
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < 2000; ++i) {
                const S s = S::Format(Text<S>("%d-%d"), t, i);
                if (Ascii(s) != std::to_string(t) + "-" + std::to_string(i))
                    ++wrong;
                // Copying and appending make the threads share, allocate and release buffers while
                // the others do the same.
                S copy(s);
                copy += s;
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

// Names that share a long stem differ at any unit, before, on and after each eight-byte word,
// or end there: the order and both comparisons must be those of the units, the case-blind one
// folding only the letters.
template <class S, class C>
void ExpectOrderOfEveryDifference()
{
    // Seventeen units are two eight-byte words and one unit in narrow text, four words and one
    // unit in wide text, so differences fall on both sides of word borders and in the tail.
    const std::basic_string<C> stem = {'U', 'I', '_', 'K', 'n', 'o', 'b', '_', 'F', 'r', 'a', 'm', 'e', '_', '0', '7', 'x'};
    const auto sign = [](auto value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); };
    const auto folded = [](std::basic_string<C> text) {
        for (C& unit : text)
            if (unit >= 'A' && unit <= 'Z')
                unit = C(unit + 32);
        return text;
    };
    for (size_t length = 0; length <= stem.size(); ++length) {
        const std::basic_string<C> base = stem.substr(0, length);
        // The equal text, a shorter prefix and the full stem test the cases where one text ends
        // first.
        std::vector<std::basic_string<C>> others = {base, stem.substr(0, length / 2), stem};
        for (size_t at = 0; at < length; ++at)
            for (const C unit : {C('!'), C('z'), C(base[at] ^ 0x20)}) {
                // '!' sorts below every unit of the stem and 'z' above. Flipping bit 0x20 changes
                // only the case of a letter, such as K to k, but makes other units truly
                // different, such as '_' (0x5F) to 0x7F.
                std::basic_string<C> changed = base;
                changed[at] = unit;
                others.push_back(changed);
            }
        const S mine(base.c_str());
        for (const std::basic_string<C>& other : others) {
            const S theirs(other.c_str());
            SCOPED_TRACE(testing::Message() << "length " << length << ", other " << S(other.c_str()).GetLength());
            EXPECT_EQ(mine < theirs, base < other);
            EXPECT_EQ(mine.Compare(theirs, true), sign(base.compare(other)));
            // The case-blind result is reduced to its sign, whereas the exact one above must
            // itself be -1, 0 or 1.
            EXPECT_EQ(sign(mine.Compare(theirs, false)), sign(folded(base).compare(folded(other))));
        }
    }
}

TEST(StringT, OrderAndComparisonAtEveryPositionOfASharedStem)
{
    ExpectOrderOfEveryDifference<WideString, char16_t>();
    ExpectOrderOfEveryDifference<NarrowString, char>();
}

TEST(StringT, WideAndNarrowConvertBothWays)
{
    // The last character lies outside the 16-bit range: a surrogate pair in wide text and four
    // bytes in UTF-8. That makes 8 wide units and 1+1+2+2+1+1+4 = 12 bytes.
    const WideString wide(u"Gr\u00FC\u00DFe \U0001F3B9");
    const NarrowString narrow = wide.ToNarrow();
    // The literal is split before the "e", which would otherwise be read as another hex digit.
    EXPECT_STREQ(narrow.GetConstBuffer(), "Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x8E\xB9");
    EXPECT_EQ(narrow.GetLength(), 12u);
    const WideString back(narrow);
    EXPECT_EQ(back, wide);
    EXPECT_EQ(back.GetLength(), 8u);
    EXPECT_EQ(WideString("abc"), WideString(u"abc"));
    EXPECT_EQ(NarrowString(u"abc"), NarrowString("abc"));
}

TEST(StringT, ConversionStopsAtInvalidInputAndReportsIt)
{
    WideString wide;
    // C0 80 is an overlong form of zero and not valid UTF-8. The text before it is kept and the
    // rest dropped.
    EXPECT_EQ(wide.AssignNarrow("ok\xC0\x80" "lost", -1), KX::E_FAIL);
    EXPECT_EQ(wide, u"ok");
    EXPECT_EQ(wide.AssignNarrow("fine", -1), KX::S_OK);
    // A lead byte without its followers fails, and the earlier "fine" does not survive.
    EXPECT_EQ(wide.AssignNarrow("\xE2", -1), KX::E_FAIL);
    EXPECT_TRUE(wide.IsEmpty());
    // A high surrogate followed by an ordinary unit is written as three bytes of its own and
    // reported as success. Reading those bytes back stops at them, which leaves "a".
    const char16_t lone[] = { u'a', 0xD800, u'b', 0 };
    NarrowString narrow;
    EXPECT_EQ(narrow.AssignWide(lone, -1), KX::S_OK);
    EXPECT_STREQ(narrow.GetConstBuffer(), "a\xED\xA0\x80" "b");
    EXPECT_EQ(WideString(narrow), u"a");
    const char16_t trailing[] = { u'a', 0xD800 };
    // With the surrogate as the last counted unit its partner cannot follow, so the call fails and
    // keeps "a". The array has no terminator, so the count is needed.
    EXPECT_EQ(narrow.AssignWide(trailing, 2), KX::E_FAIL);
    EXPECT_STREQ(narrow.GetConstBuffer(), "a");
}

TEST(StringT, CrossWidthCharactersAndCounts)
{
    EXPECT_EQ(WideString('x'), u"x");
    // 0xC3 alone only begins a two-byte sequence, so no character comes out of it.
    EXPECT_TRUE(WideString(static_cast<char>(0xC3)).IsEmpty());
    WideString wide(u"ab");
    wide += 'c';
    wide += u'\u00E9';
    EXPECT_EQ(wide, u"abc\u00E9");
    wide.AssignNarrowCount("defgh", 2);
    EXPECT_EQ(wide, u"de");
    wide.Lock(4);
    // The huge count is only a limit and reading ends at the terminator. The result is longer than
    // the locked 4 units, so the buffer must grow under the lock.
    wide.AssignNarrowCount("\xC3\xA9tude longer than four", 0x7FFFFFFE);
    EXPECT_TRUE(wide.IsLocked());
    EXPECT_EQ(wide, u"\u00E9tude longer than four");
    wide.Unlock();
    // The count is in bytes of the narrow source: three bytes make the one euro sign, and the "!"
    // is left out.
    EXPECT_EQ(wide.Insert(1, "\xE2\x82\xAC!", 3u), KX::S_OK);
    EXPECT_EQ(wide, u"\u00E9\u20ACtude longer than four");
    wide = "plain";
    EXPECT_EQ(wide, u"plain");
}

TEST(StringT, NarrowSetCharAt)
{
    NarrowString s("abc");
    const NarrowString copy(s);
    s.SetCharAt(1, 'X');
    EXPECT_STREQ(s.GetConstBuffer(), "aXc");
    EXPECT_STREQ(copy.GetConstBuffer(), "abc");
    try {
        // Index 3 is the place of the terminator and not a character, so the call must throw and
        // leave the text alone.
        s.SetCharAt(3, 'Y');
        FAIL() << "no throw";
    } catch (const std::runtime_error& error) {
        // Finding the text at position 0 tests for a prefix, as the line number that follows is
        // not fixed.
        EXPECT_EQ(std::string(error.what()).rfind(
            "Runtime Error : KX::StringT<char,wchar_t>::SetCharAt : ZirazoEditor/KXFramework/Utilities/Storage/StringT : Line ", 0), 0u)
            << error.what();
    }
    EXPECT_STREQ(s.GetConstBuffer(), "aXc");
}

TEST(StringT, Base64AndHexEncoding)
{
    const uint8_t bytes[] = { 'f', 'o', 'o', 'b', 'a' };
    // Indexed by the number of input bytes: each three bytes give four characters, and "=" fills
    // up a last group that is short.
    const char* expected[] = { "", "Zg==", "Zm8=", "Zm9v", "Zm9vYg==", "Zm9vYmE=" };
    for (uint32_t n = 0; n <= 5; ++n)
        EXPECT_STREQ(NarrowString::Base64Encode(1, bytes, n).GetConstBuffer(), expected[n]) << n;
    // Mode 0 writes capital hex digits, mode 1 is Base64, and the unknown mode 2 gives an empty
    // string.
    EXPECT_STREQ(NarrowString::Base64Encode(0, bytes, 2).GetConstBuffer(), "666F");
    EXPECT_TRUE(NarrowString::Base64Encode(2, bytes, 2).IsEmpty());
}

class NamedObject : public KX::LRefCountedObject {};

TEST(StringT, DefaultTextFormOfCountedObjects)
{
    const KX::RCPtr<NamedObject> object(new NamedObject);
    const WideString text = object->ToString();
    EXPECT_TRUE(text.StartsWith(WideString("LRefCountedObject::ToString() not overridden. Returning TypeName: class ")));
    // The type name may carry a namespace in front, so only the two ends of the text are checked.
    EXPECT_TRUE(text.EndsWith(WideString("NamedObject"))) << text.ToNarrow().GetConstBuffer();
}

} // namespace

namespace {

// Takes the size from the buffer, so zero bytes within the data are kept.
std::string BufferBytes(const KX::ConstRCPtr<KX::LIBuffer>& buffer)
{
    return std::string(buffer->GetData(), buffer->GetSize());
}

TEST(StringTDecode, Base64IntoANewBuffer)
{
    const char* texts[] = { "", "Zg==", "Zm8=", "Zm9v", "Zm9vYg==", "Zm9vYmE=" };
    for (uint32_t n = 0; n <= 5; ++n) {
        // Starts out null, so the decoder has to create the buffer, even for the empty text.
        KX::ConstRCPtr<KX::LIBuffer> buffer;
        EXPECT_EQ(NarrowString(texts[n]).Base64Decode(1, buffer, 0), KX::S_OK);
        ASSERT_TRUE(buffer);
        EXPECT_EQ(BufferBytes(buffer), std::string("fooba", n)) << n;
    }
}

TEST(StringTDecode, Base64ErrorsAndQuietStop)
{
    KX::ConstRCPtr<KX::LIBuffer> buffer = KX::CreateByteBuffer(3, 0, true);
    std::memcpy(buffer.GetPointee()->GetData(), "xyz", 3);
    // Five characters leave an incomplete last group, which fails before the caller's buffer is
    // touched.
    EXPECT_EQ(NarrowString("Zm9vY").Base64Decode(1, buffer, 0), KX::E_FAIL);
    EXPECT_EQ(BufferBytes(buffer), "xyz");
    EXPECT_EQ(NarrowString("Zm9v").Base64Decode(7, buffer, 0), KX::E_INVALIDARG);
    // Decoding stops without an error at the blank. The last argument is the byte offset to write
    // at, so "x" stays, "foo" follows, and the buffer grows from 3 to 4 bytes.
    EXPECT_EQ(NarrowString("Zm9v YmE").Base64Decode(1, buffer, 1), KX::S_OK);
    EXPECT_EQ(BufferBytes(buffer), "xfoo");
    // From offset 2 the kept "xf" is followed by "foobar".
    EXPECT_EQ(WideString(u"Zm9vYmFy").Base64Decode(1, buffer, 2), KX::S_OK);
    EXPECT_EQ(BufferBytes(buffer), "xffoobar");
}

TEST(StringTDecode, Hexadecimal)
{
    KX::ConstRCPtr<KX::LIBuffer> buffer;
    EXPECT_EQ(NarrowString("4a4B").Base64Decode(0, buffer, 0), KX::S_OK);
    EXPECT_EQ(BufferBytes(buffer), "JK");
    // Hex digits come in pairs, so an odd number of them fails.
    EXPECT_EQ(NarrowString("414").Base64Decode(0, buffer, 0), KX::E_FAIL);
    EXPECT_EQ(NarrowString("41zz").Base64Decode(0, buffer, 0), KX::E_FAIL);
    // Unlike the failed Base64 call, failed hex decoding can leave its mark: 0x41 has replaced the
    // J, while the K is untouched.
    EXPECT_EQ(BufferBytes(buffer), "AK");
    // A result shorter than the buffer does not shrink it, so the K remains behind the new C.
    EXPECT_EQ(NarrowString("43").Base64Decode(0, buffer, 0), KX::S_OK);
    EXPECT_EQ(BufferBytes(buffer), "CK");
}

TEST(StringTDecode, NarrowStringFromAByteBuffer)
{
    KX::ConstRCPtr<KX::LIBuffer> exact = KX::CreateByteBuffer(4, 0, true);
    // Copies the terminator too, so text and buffer end together and the string can use the buffer
    // itself without copying.
    std::memcpy(exact.GetPointee()->GetData(), "abc", 4);
    const NarrowString shared(exact);
    EXPECT_EQ(shared.GetConstBuffer(), exact->GetData());

    // The text ends well before the buffer does; the string must read just "hi" and leave the
    // buffer at its 10 bytes.
    KX::ConstRCPtr<KX::LIBuffer> roomy = KX::CreateByteBuffer(10, 0, true);
    std::memcpy(roomy.GetPointee()->GetData(), "hi", 3);
    const NarrowString copied(roomy);
    EXPECT_STREQ(copied.GetConstBuffer(), "hi");
    EXPECT_EQ(roomy->GetSize(), 10u);

    // No terminator fits in these three bytes, yet the string made from them must have one.
    KX::ConstRCPtr<KX::LIBuffer> unterminated = KX::CreateByteBuffer(3, 0, true);
    std::memcpy(unterminated.GetPointee()->GetData(), "xyz", 3);
    EXPECT_STREQ(NarrowString(unterminated).GetConstBuffer(), "xyz");
    EXPECT_TRUE(NarrowString(KX::ConstRCPtr<KX::LIBuffer>()).IsEmpty());
}

} // namespace

namespace {

TEST(StringTThreads, CopiesOfOneBufferChangeIndependentlyOnManyThreads)
{
    // Its 11 units and the single digit of t make the 12 expected in each thread.
    const WideString shared(u"shared text");
    std::vector<std::thread> threads;
    std::atomic<int> wrong { 0 };
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&shared, &wrong, t] {
            for (int i = 0; i < 1000; ++i) {
                WideString copy(shared);
                // The append gives the copy its own buffer, so the write through Lock cannot reach
                // the text that the other threads are copying.
                copy += WideString::FromInt(t);
                copy.Lock(0)[0] = u'S';
                copy.Unlock();
                if (copy.GetLength() != 12 || copy.GetConstBuffer()[0] != u'S')
                    ++wrong;
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(shared, u"shared text");
}

} // namespace
