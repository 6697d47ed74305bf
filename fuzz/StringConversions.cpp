// Any bytes through the text conversions, the decoders and the formatter's string conversions:
// nothing may crash, every widened text must be well-formed UTF-16 that survives a round trip.
#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// A high surrogate has to be followed at once by a low one, and a low one may not stand alone:
// D83D DE00 passes, while D83D at the end of the text or DE00 by itself aborts.
void CheckWellFormed(const KX::WideString& wide)
{
    const char16_t* p = wide.GetConstBuffer();
    for (uint32_t i = 0; i < wide.GetLength(); ++i) {
        if (p[i] >= 0xD800 && p[i] <= 0xDBFF) {
            if (i + 1 >= wide.GetLength() || p[i + 1] < 0xDC00 || p[i + 1] > 0xDFFF)
                std::abort();
            // Steps over the low half just checked; otherwise the next pass would take it for a
            // stray one and abort.
            ++i;
        } else if (p[i] >= 0xDC00 && p[i] <= 0xDFFF) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    KX::WideString wide;
    wide.AssignNarrow(bytes.data(), static_cast<int32_t>(bytes.size()));
    CheckWellFormed(wide);
    const KX::NarrowString narrow = wide.ToNarrow();
    if (KX::WideString(narrow) != wide)
        std::abort();

    std::u16string units(size / 2, u'\0');
    // An odd last byte is left out: five bytes give two units, from bytes 0 to 3.
    for (size_t i = 0; i + 1 < size; i += 2)
        units[i / 2] = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    KX::NarrowString fromUnits;
    fromUnits.AssignWide(units.data(), static_cast<int32_t>(units.size()));

    // Only a pointer goes in, so this text ends at the first zero byte, while wide was built with
    // the full length.
    const KX::NarrowString text(bytes.c_str());
    KX::ConstRCPtr<KX::LIBuffer> buffer;
    text.Base64Decode(1, buffer, 0);
    text.Base64Decode(0, buffer, 3);
    (void)KX::WideString::Format(u"%hs|%.5hs|%s", bytes.c_str(), bytes.c_str(), wide.GetConstBuffer());
    (void)text.ToWide().ToInt();
    (void)text.ToWide().ToDouble();
    return 0;
}
