// The installed product's version and comparing versions.
#include "Launcher/Common/Stelvane.h"

#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <cstdlib>
#include <limits>

namespace {

constexpr const char16_t* kUninstallPath = u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// One component: leading white space, an optional sign, the digits; the rest is ignored. No
// digits give 0 and a number beyond the 32-bit range gives its nearer end.
int32_t ParseComponent(const std::u16string& text)
{
    size_t at = 0;
    while (at < text.size() && (text[at] == u' ' || (text[at] >= u'\t' && text[at] <= u'\r')))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
        negative = text[at++] == u'-';
    int64_t value = 0;
    // The magnitude allowed is 2147483648 with a minus sign and 2147483647 without; the lower end
    // is widened to 64 bits first because its negation does not fit in 32.
    const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min())
                                   : std::numeric_limits<int32_t>::max();
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
        value = value * 10 + (text[at] - u'0');
        // Cutting back after each digit keeps the next multiplication by ten within 64 bits,
        // however long the number: "99999999999" ends at 2147483647.
        if (value > limit)
            value = limit;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

} // namespace

// Goes by two keys: the product key names the product code, and the uninstall entry of that code
// holds DisplayVersion. The caller's text is set only when both reads succeed; otherwise the
// failing read's result is returned.
KX::HRESULT CStelvane::GetInstalledVersion(KX::WideString& version)
{
    const bool system64 = IsSystem64Bit();
    KX::VariantBase productCode;
    {
        // Without the 64-bit flag: the 32-bit view of the product key.
        CRegistryKey product(KX::Launcher::kLocalMachine, GetProductRegistryKey().path, false, system64);
        product.Open(true);
        const KX::HRESULT read = product.ReadValue(u"ProductCode", productCode);
        if (read != KX::S_OK)
            return read;
    }
    const KX::Launcher::WindowsBitness bitness = m_environment.queryBitness();
    if (bitness.kind == KX::Launcher::WindowsBitness::Failed)
        std::exit(bitness.errorCode); // as the start-up's 64-bit test does
    const bool is64 = bitness.kind == KX::Launcher::WindowsBitness::Is64;
    KX::WideString path(kUninstallPath);
    path += KX::FromUtf8(productCode.GetStringA());
    CRegistryKey entry(KX::Launcher::kLocalMachine, path, is64, is64);
    entry.Open(true);
    KX::VariantBase displayVersion;
    const KX::HRESULT read = entry.ReadValue(u"DisplayVersion", displayVersion);
    if (read == KX::S_OK)
        version = KX::FromUtf8(displayVersion.GetStringA());
    return read;
}

// Splits at dots and gives at least one component: "1.2.3" gives {1, 2, 3}, "1." gives {1, 0} and
// an empty text gives {0}.
std::vector<int32_t> CStelvane::ParseVersion(const KX::WideString& version)
{
    const std::u16string text(version.GetConstBuffer(), version.GetLength());
    std::vector<int32_t> components;
    size_t start = 0;
    for (;;) {
        const size_t dot = text.find(u'.', start);
        components.push_back(ParseComponent(text.substr(start, dot == std::u16string::npos ? dot : dot - start)));
        if (dot == std::u16string::npos)
            return components;
        start = dot + 1;
    }
}

bool CStelvane::IsVersionGreater(const KX::WideString& a, const KX::WideString& b)
{
    const std::vector<int32_t> left = ParseVersion(a);
    const std::vector<int32_t> right = ParseVersion(b);
    for (size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
        // A missing component counts as 0, so "1.2" is not greater than "1.2.0"; numbers are
        // compared by value, so "1.10" is greater than "1.9".
        const int32_t x = i < left.size() ? left[i] : 0;
        const int32_t y = i < right.size() ? right[i] : 0;
        if (x != y)
            return x > y;
    }
    return false;
}

// Compares the texts, not the components: "1.0" and "1.0.0" differ here although neither is
// greater than the other.
bool CStelvane::IsVersionEqual(const KX::WideString& a, const KX::WideString& b) { return a == b; }

// Empty texts are sorted out first, since ParseVersion would read one as version 0. Then equal
// texts give 3, a greater new version 2 and the rest 4: from "1.9" to "1.10" is 2, the way back 4.
int32_t CStelvane::CompareInstall(const KX::WideString& oldVersion, const KX::WideString& newVersion)
{
    if (oldVersion.IsEmpty())
        return newVersion.IsEmpty() ? 0 : 1;
    if (newVersion.IsEmpty())
        return 5;
    if (IsVersionEqual(oldVersion, newVersion))
        return 3;
    return IsVersionGreater(newVersion, oldVersion) ? 2 : 4;
}
