/*
 * Reads version strings from a module's version data in the language that suits the user best. The
 * constructor checks the data, then turns the user's locale name into a language id and fixes one
 * translation from the module's table. Later lookups use that translation alone.
 */
#include "KXFramework/Application/Version.h"

#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/Platform/System/UserLocale.h"
#include "KXFramework/System/StartupErrorText.h"

#include <cstdio>

namespace KX {

namespace {

// The text is passed with its length, and the tail naming the place of the error follows it
// directly.
[[noreturn]] void ThrowStartupError(int32_t code, const char* tail)
{
    const NarrowString text = GetStartupErrorText(code).ToNarrow();
    ThrowRuntimeErrorString("Runtime Error : " + std::string(text.GetConstBuffer(), text.GetLength()) + tail);
}

// The low ten bits hold the language without its region: 0x0409 and 0x0809 both give 9.
uint16_t PrimaryLanguage(uint16_t language) { return language & 0x3FF; }

} // namespace

uint16_t LanguageIdFromLocaleName(const std::string& locale)
{
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0)
        return 0x0409;
    struct Language { const char* code; uint16_t id; };
    static const Language kLanguages[] = {
        {"ar", 0x0401}, {"cs", 0x0405}, {"da", 0x0406}, {"de", 0x0407}, {"el", 0x0408}, {"en", 0x0409},
        {"es", 0x040A}, {"fi", 0x040B}, {"fr", 0x040C}, {"he", 0x040D}, {"hu", 0x040E}, {"it", 0x0410},
        {"ja", 0x0411}, {"ko", 0x0412}, {"nl", 0x0413}, {"nb", 0x0414}, {"no", 0x0414}, {"pl", 0x0415},
        {"pt", 0x0416}, {"ru", 0x0419}, {"sv", 0x041D}, {"tr", 0x041F}, {"zh", 0x0804},
    };
    // Cuts off region, encoding and modifier: "de_DE.UTF-8" becomes "de" and gives 0x0407. A
    // hyphen does not cut, so "de-DE" finds no entry and gives 0.
    const std::string code = locale.substr(0, locale.find_first_of("_.@"));
    for (const Language& language : kLanguages)
        if (code == language.code)
            return language.id;
    return 0;
}

Version::Version(const VersionModule* module) : m_module(module ? module : &GetProgramVersionModule())
{
    // The checks run in this order and the first failure throws; the last one guarantees
    // ChooseTranslation a table with at least one entry. The module is kept by pointer, so it must
    // outlive this object.
    if (!m_module->fileName || !*m_module->fileName)
        ThrowStartupError(903, KX_ERROR_TAIL("KX::Version::Version", "ZirazoEditor/KXFramework/Application/Version"));
    if (m_module->blockSize == 0)
        ThrowStartupError(902, KX_ERROR_TAIL("KX::Version::Version", "ZirazoEditor/KXFramework/Application/Version"));
    if (!m_module->blockReadable)
        ThrowStartupError(901, KX_ERROR_TAIL("KX::Version::Version", "ZirazoEditor/KXFramework/Application/Version"));
    if (!m_module->translations || m_module->translationCount == 0)
        ThrowStartupError(900, KX_ERROR_TAIL("KX::Version::Version", "ZirazoEditor/KXFramework/Application/Version"));
    const uint16_t user = LanguageIdFromLocaleName(Platform::GetUserLocaleName());
    m_translation = ChooseTranslation(m_module->translations, m_module->translationCount, user, user);
}

VersionTranslation Version::ChooseTranslation(const VersionTranslation* table, size_t count,
                                              uint16_t userLanguage, uint16_t systemLanguage)
{
    // Language preference outranks table order, which only decides between regions of one
    // language; English (9) is the last wish.
    for (uint16_t wanted : {userLanguage, systemLanguage, uint16_t{9}})
        for (size_t i = 0; i < count; ++i)
            if (PrimaryLanguage(table[i].language) == PrimaryLanguage(wanted))
                return table[i];
    // Needs a table that is not empty.
    return table[0];
}

std::string Version::QueryPath(VersionTranslation translation, const std::string& name)
{
    char code[16];
    // Four hex digits each: language 0x0409 with code page 1200 gives "040904b0".
    std::snprintf(code, sizeof code, "%04x%04x", translation.language, translation.codePage);
    return std::string("\\StringFileInfo\\") + code + "\\" + name;
}

WideString Version::GetStringFileInfo(const std::string& name) const
{
    // Language and code page must match in full here, region included; a name missing from the
    // chosen translation gives an empty string, even if another translation has it.
    for (size_t i = 0; i < m_module->valueCount; ++i) {
        const VersionValue& value = m_module->values[i];
        if (value.translation.language == m_translation.language && value.translation.codePage == m_translation.codePage
            && name == value.name)
            return WideString(value.value);
    }
    return WideString();
}

WideString Version::GetProductName() const { return GetStringFileInfo("ProductName"); }

} // namespace KX
