// Strings: the UTF-8 <-> UTF-16 core routines against glibc's iconv on the same 1 MiB of mixed
// text, the formatter, and appending many short pieces.
#include "KXFramework/Utilities/Storage/PrintfFormatter.h"
#include "KXFramework/Utilities/Storage/StringT.h"
#include "KXFramework/Utilities/Storage/UtfConversion.h"

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <string>

namespace {

// About 1 MiB of UTF-8: mostly ASCII, with Latin accents, Cyrillic, CJK and emoji mixed in, as in
// preset names, tags and messages.
const std::u16string& MixedWide()
{
    // Built once, on the first call, and kept until the program ends. The benchmarks that use it
    // ask for it before their timed loop, so building the text isn't measured, and they all
    // convert the same text.
    static const std::u16string text = [] {
        const std::u16string pieces[] = {
            u"Init Patch 01 ", u"Bass \u00E9l\u00E9gante ", u"Pad \u00FCber ", u"\u041C\u0443\u0437\u044B\u043A\u0430 ",
            u"\u97F3\u8272\u30D7\u30EA\u30BB\u30C3\u30C8 ", u"Lead \U0001F3B9\U0001F3B6 ", u"Sequence step 16 of 64, gate 50% ",
        };
        std::u16string wide;
        size_t utf8Bytes = 0;
        for (size_t i = 0; utf8Bytes < (1u << 20); ++i) {
            // Pieces are taken in turn and appended whole, so a surrogate pair is never split. The
            // 7 has to match the number of entries in pieces: a larger modulus would read past the
            // array, a smaller one would leave pieces out.
            const std::u16string& piece = pieces[i % 7];
            wide += piece;
            for (char16_t unit : piece)
                utf8Bytes += unit < 0x80 ? 1 : (unit < 0x800 ? 2 : ((unit & 0xFC00) == 0xD800 ? 2 : 3));
        }
        return wide;
    }();
    return text;
}

const std::string& MixedNarrow()
{
    static const std::string text = [] {
        const std::u16string& wide = MixedWide();
        // Three bytes for each UTF-16 unit is the most UTF-8 can need. U+97F3 is one unit and
        // takes 3 bytes; U+1F3B9 is two units and takes 4, within the 6 reserved for it.
        std::string narrow(wide.size() * 3, '\0');
        const char16_t* source = wide.data();
        char* target = narrow.data();
        KX::Utf16ToUtf8(source, wide.data() + wide.size(), target, narrow.data() + narrow.size());
        // The conversion moves target past the last byte it wrote, so the distance from the start
        // is the real length, and the unused zero bytes are cut off.
        narrow.resize(static_cast<size_t>(target - narrow.data()));
        return narrow;
    }();
    return text;
}

void BM_Utf16ToUtf8_Ours(benchmark::State& state)
{
    const std::u16string& wide = MixedWide();
    // Allocated once at the worst-case size, so the loop measures conversion alone and not memory
    // allocation.
    std::string out(wide.size() * 3, '\0');
    for (auto _ : state) {
        // Both pointers start over in each iteration. The call advances target, so a pointer kept
        // from the last pass would leave no room for a full second conversion.
        const char16_t* source = wide.data();
        char* target = out.data();
        KX::Utf16ToUtf8(source, wide.data() + wide.size(), target, out.data() + out.size());
        benchmark::DoNotOptimize(target);
    }
    // Throughput is counted in UTF-8 bytes for both directions and both implementations, which
    // makes the four figures directly comparable. MixedNarrow may be built here for the first
    // time, but that falls after the timed loop.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(MixedNarrow().size()));
}

void BM_Utf16ToUtf8_Iconv(benchmark::State& state)
{
    const std::u16string& wide = MixedWide();
    std::string out(wide.size() * 3, '\0');
    // iconv_open takes the target encoding first and the source second. Naming the byte order
    // keeps byte order marks out of it, and LE matches how a little-endian machine stores
    // char16_t.
    iconv_t cd = iconv_open("UTF-8", "UTF-16LE");
    for (auto _ : state) {
        // iconv wants a non-const input pointer although it only reads the text, hence the
        // const_cast on the shared string.
        char* in = reinterpret_cast<char*>(const_cast<char16_t*>(wide.data()));
        // iconv counts bytes, not units, so the length is doubled. It also moves both pointers and
        // lowers both counts as it works, which is why all four are set again for each pass.
        size_t inLeft = wide.size() * 2;
        char* target = out.data();
        size_t outLeft = out.size();
        iconv(cd, &in, &inLeft, &target, &outLeft);
        benchmark::DoNotOptimize(target);
    }
    iconv_close(cd);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(MixedNarrow().size()));
}

void BM_Utf8ToUtf16_Ours(benchmark::State& state)
{
    const std::string& narrow = MixedNarrow();
    // One unit for each UTF-8 byte is always enough: an ASCII byte gives one unit, a three-byte
    // character one, and a four-byte emoji two.
    std::u16string out(narrow.size(), u'\0');
    for (auto _ : state) {
        const char* source = narrow.data();
        char16_t* target = out.data();
        KX::Utf8ToUtf16(source, narrow.data() + narrow.size(), target, out.data() + out.size());
        benchmark::DoNotOptimize(target);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(narrow.size()));
}

void BM_Utf8ToUtf16_Iconv(benchmark::State& state)
{
    const std::string& narrow = MixedNarrow();
    std::u16string out(narrow.size(), u'\0');
    iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
    for (auto _ : state) {
        char* in = const_cast<char*>(narrow.data());
        size_t inLeft = narrow.size();
        char* target = reinterpret_cast<char*>(out.data());
        // Room in bytes, two for each char16_t of the buffer.
        size_t outLeft = out.size() * 2;
        iconv(cd, &in, &inLeft, &target, &outLeft);
        benchmark::DoNotOptimize(target);
    }
    iconv_close(cd);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(narrow.size()));
}

void BM_FormatAppend_Wide(benchmark::State& state)
{
    for (auto _ : state) {
        KX::FormatOutput<char16_t> out;
        // In the wide formatter %s takes a char16_t string and %hs a char one. The 128 is written
        // as int64_t because %I64d reads 64 bits, while a plain literal would be an int.
        KX::FormatAppend(out, u"Preset %s %I32d of %I64d: %.2Lf %hs", u"Init", 12, int64_t { 128 }, 0.5, "dB");
        benchmark::DoNotOptimize(out.Data());
    }
}

void BM_Format_Wide(benchmark::State& state)
{
    for (auto _ : state) {
        const KX::WideString s = KX::WideString::Format(u"Preset %s %I32d of %I64d: %.2Lf %hs", u"Init", 12, int64_t { 128 }, 0.5, "dB");
        benchmark::DoNotOptimize(s.GetConstBuffer());
    }
}

void BM_Format_Narrow(benchmark::State& state)
{
    for (auto _ : state) {
        // The same text with the roles swapped: here %s takes the narrow string, and the wide "dB"
        // needs %ls.
        const KX::NarrowString s = KX::NarrowString::Format("Preset %s %I32d of %I64d: %.2Lf %ls", "Init", 12, int64_t { 128 }, 0.5, u"dB");
        benchmark::DoNotOptimize(s.GetConstBuffer());
    }
}

// 100,000 short pieces appended one at a time.
void BM_Append100k(benchmark::State& state)
{
    const KX::WideString piece(u"step 12, ");
    for (auto _ : state) {
        // A new string for each iteration, so the measurement includes its growth from empty to
        // 900,000 units.
        KX::WideString s;
        for (int i = 0; i < 100000; ++i)
            s += piece;
        benchmark::DoNotOptimize(s.GetConstBuffer());
    }
    // "step 12, " has 9 units of 2 bytes, so one iteration appends 100,000 * 9 * 2 = 1,800,000
    // bytes. Changing the piece means changing the 9.
    state.SetBytesProcessed(state.iterations() * 100000 * 9 * 2);
}

void BM_ConvertString_1MiB(benchmark::State& state)
{
    // Passing only a pointer works because none of the pieces contains a zero unit, which would
    // end the text early.
    const KX::WideString wide(MixedWide().c_str());
    for (auto _ : state) {
        const KX::NarrowString narrow = wide.ToNarrow();
        const KX::WideString back(narrow);
        benchmark::DoNotOptimize(back.GetConstBuffer());
    }
    // One iteration converts the text twice, to narrow and back, so its UTF-8 size counts double.
    state.SetBytesProcessed(state.iterations() * 2 * static_cast<int64_t>(MixedNarrow().size()));
}

} // namespace

BENCHMARK(BM_Format_Wide);
BENCHMARK(BM_Format_Narrow);
BENCHMARK(BM_Append100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertString_1MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf16ToUtf8_Ours);
BENCHMARK(BM_Utf16ToUtf8_Iconv);
BENCHMARK(BM_Utf8ToUtf16_Ours);
BENCHMARK(BM_Utf8ToUtf16_Iconv);
BENCHMARK(BM_FormatAppend_Wide);
