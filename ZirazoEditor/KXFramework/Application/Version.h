#pragma once
// KX::Version: the string values of a module's version information (product name, product
// version, company name, ...) in the translation that best matches the user's language.
//
// A module's version information is a compiled-in table here, set from the build; a null
// module stands for the program itself.

#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstddef>
#include <string>

namespace KX {

struct VersionTranslation {
    uint16_t language;
    uint16_t codePage;
};

struct VersionValue {
    VersionTranslation translation;
    const char* name;
    const char16_t* value;
};

// The version information of one module, in the shape the reader walks: the module's file
// name, the size of its block, its translation table and its values. An empty file name, a block
// size of 0, an unreadable block or an empty table make construction fail as a system would.
struct VersionModule {
    const char* fileName = nullptr;
    size_t blockSize = 0;
    bool blockReadable = true;
    const VersionTranslation* translations = nullptr;
    size_t translationCount = 0;
    const VersionValue* values = nullptr;
    size_t valueCount = 0;
};

// The program's own version information (generated from the build's version values).
const VersionModule& GetProgramVersionModule();

class Version {
public:
    explicit Version(const VersionModule* module = nullptr);
    ~Version() = default;

    // The value in the chosen translation; empty when there is none. Never throws.
    WideString GetStringFileInfo(const std::string& name) const;
    WideString GetProductName() const;
    VersionTranslation GetTranslation() const { return m_translation; }

    // First entry whose primary language (low 10 bits) is the user's, else the system's, else
    // English (9), else the first entry.
    static VersionTranslation ChooseTranslation(const VersionTranslation* table, size_t count,
                                                uint16_t userLanguage, uint16_t systemLanguage);
    // The query path of a value: "\StringFileInfo\040904b0\ProductName".
    static std::string QueryPath(VersionTranslation translation, const std::string& name);

private:
    const VersionModule* m_module;
    VersionTranslation m_translation{};
};

// The Windows language identifier of a locale name such as "de_DE.UTF-8" (0x0407); 0x0409 when
// the name is empty, "C" or "POSIX"; 0 when the language is not known.
uint16_t LanguageIdFromLocaleName(const std::string& locale);

} // namespace KX
