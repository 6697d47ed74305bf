#pragma once
// The family and subfamily names of the fonts in a TrueType file or collection, read from their
// naming tables. The file is outside input: every count, offset and length is checked against the
// file's size, only bytes actually read are used, and a malformed font gives nothing without
// ending the reading of the fonts after it.

#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstdint>
#include <vector>

namespace KX {

// The bytes of one font file, read at absolute offsets.
class IFontFileBytes {
public:
    virtual uint64_t GetSize() const = 0;
    // True only when all count bytes at offset were read.
    virtual bool ReadAt(uint64_t offset, void* buffer, uint32_t count) = 0;

protected:
    ~IFontFileBytes() = default;
};

struct FontFaceName {
    WideString family;
    // Lower-cased: "regular", "bold", "italic", "bold italic", ...
    WideString subfamily;
};

// The names of every font of the file in order: one pair per platform whose records name both
// (Macintosh records in language 0, Windows records in language 1033).
std::vector<FontFaceName> ReadFontFaceNames(IFontFileBytes& bytes);

} // namespace KX
