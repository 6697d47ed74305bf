#pragma once
// The localisation spreadsheet: every string table of an application as one tab-separated sheet
// for translators, and the translated texts read back from it.
//
// Written (".ts8"): UTF-8 with a byte-order mark, LF line ends, TAB separators. The header is
// APP, CONTROL, SKIN, STRING_ID, HINT, then "LOCALE %04X" per language (English, 0009, always
// first). One row per entry, tables in the order of their identifiers' text forms and entries
// by id, both by UTF-16 code unit. HINT and the language cells are quoted and escaped alike:
// "\" as "\\", LF as "\n", TAB as "\t" and a double quote as two.
//
// Read: UTF-16 little-endian as a spreadsheet program saves it, lines ending in CR LF or LF.
// A field enclosed in double quotes loses the pair and reads "" as "; the backslash escapes are
// decoded in one pass from left to right. Only entries that already exist in an existing table
// change: their help text and their texts become exactly the row's, an empty cell leaving that
// language without text.

#include "KXFramework/ControlBase/Descriptors/ApplicationDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/ControlIdentifier.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/Utilities/Storage/Array.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace KX {

// The cell text of a quoted column: escaped, between double quotes.
WideString EscapeSheetText(const WideString& text);
// A field as a spreadsheet saved it: an enclosing pair of double quotes goes and "" inside it
// becomes "; then "\\", "\n" and "\t" are decoded from left to right; any other backslash stays.
WideString DecodeSheetField(const WideString& field);
// "LOCALE %04X".
WideString LocaleColumnHeader(uint32_t locale);
// The locale of a header column: "LOCALE " and at least four hexadecimal digits. False otherwise.
bool ParseLocaleColumnHeader(const WideString& header, uint32_t& locale);

// The languages of the tables in order of first appearance, English moved (or put) first.
Array<uint32_t> CollectSheetLocales(const StringTableMap& tables);

// Writes the sheet of the application's tables (the skin editor's own left out), the header and
// then row by row; each call of write takes one line with its LF. S_OK, or E_FAIL when a write
// failed (the lines before it were written).
HRESULT WriteLocalizationSheet(LApplicationDescriptor& application,
                               const std::function<bool(const std::string& line)>& write);
// The same into a file, created or emptied first. E_FAIL when it cannot be opened or written;
// error then says what failed.
HRESULT ExportLocalizationSheet(LApplicationDescriptor& application, const WideString& path, WideString& error);

// One row of the sheet: fields APP, CONTROL ("<first skin name>:<control>", "-App-" for an
// empty first name), SKIN, STRING_ID, HINT and one per locale. E_FAIL for a wrong number of
// fields, a CONTROL without a control name after its ":" or an empty SKIN. A locale that occurs
// twice keeps the first column's text; an empty cell gives no text.
HRESULT ParseLocalizationRow(const WideString& row, const Array<uint32_t>& locales,
                             RCPtr<LControlIdentifier>& identifier, WideString& stringId, LocalizedStringEntry& entry);

struct LocalizationImport {
    // Entries replaced.
    int32_t updated = 0;
    // Why the sheet was refused; empty when it was read.
    WideString error;
};
// Reads the sheet's bytes (UTF-16LE; an odd last byte is dropped) into the tables: only rows of
// the named application whose identifier has a table there and whose id the table holds.
// S_OK; S_FALSE for a header without locale columns (nothing read); E_FAIL for a locale header
// that names no locale, before anything changed.
HRESULT ImportLocalizationSheet(const std::vector<uint8_t>& bytes, const WideString& applicationName,
                                StringTableMap& tables, LocalizationImport& result);

} // namespace KX
