/*
 * Turns an application's string tables into tab-separated rows, one per string with a column per
 * language, and applies rows of that layout to tables already in memory. On export
 * CollectSheetLocales fixes the column order, WriteLocalizationSheet hands finished lines to a
 * callback, and ExportLocalizationSheet supplies one that writes to a file. On import the header
 * row gives the languages, ParseLocalizationRow takes each later row apart, and only entries that
 * already exist are changed. Both directions depend on the same five leading columns and on the
 * same escaping, so a change to either belongs in both.
 */
#include "KXFramework/SkinEditor/LocalizationSheet.h"

#include "KXFramework/ControlBase/Descriptors/SkinDescriptor.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <cstdio>
#include <set>
#include <stdexcept>
#include <string_view>

namespace KX {

namespace {

using View = std::u16string_view;

constexpr char16_t kLocalePrefix[] = u"LOCALE ";
constexpr char16_t kAppName[] = u"-App-";
// APP, CONTROL, SKIN, STRING_ID and HINT come before the locale columns.
constexpr size_t kLeadingColumns = 5;

// The view borrows the string's buffer and copies nothing, so the string must outlive it and stay
// unmodified. FromView makes the copy when the text has to be kept.
View ViewOf(const WideString& text)
{
    return View(text.GetConstBuffer(), text.GetLength());
}

WideString FromView(View view)
{
    WideString text;
    text.Insert(0, view.data(), uint32_t(view.size()));
    return text;
}

// Every field between TABs, empty ones included.
void SplitFields(View line, std::vector<View>& fields)
{
    fields.clear();
    size_t start = 0;
    // A line with n TABs gives n + 1 fields: "a", TAB, TAB, "b" becomes "a", "" and "b", and an
    // empty line gives one empty field. ParseLocalizationRow relies on this when it compares the
    // field count with the header.
    for (size_t tab = line.find(u'\t'); tab != View::npos; tab = line.find(u'\t', start)) {
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(line.substr(start));
}

// Gives -1 for anything that is not a hexadecimal digit; both letter cases are accepted.
int HexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// Undoes AppendEscaped and also accepts cells without quotes. Doubled quotes shrink to one only
// inside a quoted cell, while backslash sequences are resolved in either kind. A backslash before
// any other character, or at the very end, stays as it is.
WideString DecodeView(View field)
{
    bool quoted = false;
    // The length test keeps a cell that is a single quote mark from counting as both its opening
    // and closing quote.
    if (field.size() >= 2 && field.front() == u'"' && field.back() == u'"') {
        field = field.substr(1, field.size() - 2);
        quoted = true;
    }
    std::u16string out;
    out.reserve(field.size());
    for (size_t at = 0; at < field.size(); ++at) {
        const char16_t c = field[at];
        const char16_t next = at + 1 < field.size() ? field[at + 1] : u'\0';
        if (quoted && c == u'"' && next == u'"') {
            out += u'"';
            ++at;
        } else if (c == u'\\' && (next == u'\\' || next == u'n' || next == u't')) {
            out += next == u'n' ? u'\n' : next == u't' ? u'\t' : u'\\';
            ++at;
        } else {
            out += c;
        }
    }
    return FromView(out);
}

// A TAB or line feed in the text would split the row, so both are written as a backslash and a
// letter. The backslash itself is doubled to keep the two cases apart when decoding. Quotes are
// put around even an empty text, which gives a cell of two quote marks.
void AppendEscaped(std::u16string& out, const WideString& text)
{
    out += u'"';
    for (const char16_t c : ViewOf(text)) {
        switch (c) {
        case u'\\': out += u"\\\\"; break;
        case u'\n': out += u"\\n"; break;
        case u'\t': out += u"\\t"; break;
        case u'"': out += u"\"\""; break;
        default: out += c;
        }
    }
    out += u'"';
}

std::string Utf8(const std::u16string& text)
{
    return ToUtf8(FromView(text));
}

} // namespace

// --- cells ------------------------------------------------------------------------------------

WideString EscapeSheetText(const WideString& text)
{
    std::u16string out;
    AppendEscaped(out, text);
    return FromView(out);
}

WideString DecodeSheetField(const WideString& field)
{
    return DecodeView(ViewOf(field));
}

WideString LocaleColumnHeader(uint32_t locale)
{
    // Four digits are the minimum width, not the maximum: 9 becomes 0009 and hexadecimal 10409
    // keeps its five digits. A 32-bit value needs at most eight, so the buffer is large enough.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04X", unsigned(locale));
    return WideString(kLocalePrefix) + WideString(digits);
}

bool ParseLocaleColumnHeader(const WideString& header, uint32_t& locale)
{
    const View text = ViewOf(header);
    const View prefix(kLocalePrefix);
    // substr shortens itself to the text, so a header shorter than the prefix simply fails to
    // match. After a match, cutting the prefix off below cannot run past the end.
    if (text.substr(0, prefix.size()) != prefix)
        return false;
    const View digits = text.substr(prefix.size());
    // Eight hexadecimal digits fill exactly 32 bits, so the sum below cannot overflow. For 0409 it
    // runs 0, 4, 64, 1033. The output is written only after every digit has been accepted.
    if (digits.size() < 4 || digits.size() > 8)
        return false;
    uint32_t value = 0;
    for (const char16_t c : digits) {
        const int digit = HexDigit(c);
        if (digit < 0)
            return false;
        value = value * 16 + uint32_t(digit);
    }
    locale = value;
    return true;
}

// --- export -----------------------------------------------------------------------------------

Array<uint32_t> CollectSheetLocales(const StringTableMap& tables)
{
    // The set tells whether a language was met before, the vector keeps the order of first
    // appearance. Languages met as French, English, German end up as English, French, German.
    std::vector<uint32_t> order;
    std::set<uint32_t> seen;
    for (const auto& [identifier, table] : tables) {
        if (!table)
            continue;
        for (const auto& [id, entry] : table->GetEntries())
            for (const auto& [locale, text] : entry.strings)
                if (seen.insert(uint32_t(locale)).second)
                    order.push_back(uint32_t(locale));
    }
    // English heads the first locale column of every row, so its header is there even when no
    // entry has an English text.
    Array<uint32_t> locales;
    locales.Add(uint32_t(kLanguageEnglish));
    for (const uint32_t locale : order)
        if (locale != uint32_t(kLanguageEnglish))
            locales.Add(locale);
    return locales;
}

HRESULT WriteLocalizationSheet(LApplicationDescriptor& application,
                               const std::function<bool(const std::string& line)>& write)
{
    StringTableMap tables;
    application.CollectStringTables(tables, false);
    const Array<uint32_t> locales = CollectSheetLocales(tables);

    // The literal is in two pieces because the A of APP is a hexadecimal digit and would otherwise
    // be read as part of the last escape.
    std::string header = "\xEF\xBB\xBF" "APP\tCONTROL\tSKIN\tSTRING_ID\tHINT";
    for (uint32_t index = 0; index < locales.GetCount(); ++index)
        header += "\t" + ToUtf8(LocaleColumnHeader(*locales.GetAt(index)));
    header += "\n";
    if (!write(header))
        return E_FAIL;

    const std::u16string appName(ViewOf(application.GetName()));
    std::u16string row;
    for (const auto& [identifier, table] : tables) {
        if (!identifier || !table)
            continue;
        const WideString& first = identifier->GetOwnerClassName();
        // Application, control and skin are the same for all strings of a table, so they are
        // joined once and copied to the start of each row. An empty owner class is written as the
        // -App- marker, which ParseLocalizationRow turns back into an empty name.
        std::u16string prefix = appName + u'\t';
        prefix += first.IsEmpty() ? View(kAppName) : ViewOf(first);
        prefix += u':';
        prefix += ViewOf(identifier->GetControlName());
        prefix += u'\t';
        prefix += ViewOf(identifier->GetOwnerSkinName());
        prefix += u'\t';
        for (const auto& [id, entry] : table->GetEntries()) {
            row = prefix;
            row += ViewOf(id);
            row += u'\t';
            AppendEscaped(row, entry.help);
            row += u'\t';
            const auto english = entry.strings.find(kLanguageEnglish);
            AppendEscaped(row, english != entry.strings.end() ? english->second : WideString());
            // Starts at 1 because CollectSheetLocales always puts English at index 0 and its cell
            // is already written. The TAB is added even when the language has no text, so every
            // row has as many fields as the header; the cell is then left empty without quotes.
            for (uint32_t index = 1; index < locales.GetCount(); ++index) {
                row += u'\t';
                const auto text = entry.strings.find(int32_t(*locales.GetAt(index)));
                if (text != entry.strings.end())
                    AppendEscaped(row, text->second);
            }
            row += u'\n';
            if (!write(Utf8(row)))
                return E_FAIL;
        }
    }
    return S_OK;
}

HRESULT ExportLocalizationSheet(LApplicationDescriptor& application, const WideString& path, WideString& error)
{
    File file;
    const WideString cannot = WideString(u"The localization spreadsheet ") + path;
    try {
        if (file.Open(path, WideString(), kFileReadWriteCreate) != S_OK) {
            error = cannot + WideString(u" could not be created or opened for writing.");
            return E_FAIL;
        }
        // An existing file may be longer than the new sheet, and its old tail would remain after
        // the last row.
        if (Failed(file.Trunc(0))) {
            error = cannot + WideString(u" could not be emptied before writing.");
            return E_FAIL;
        }
        // A short write counts as a failure, which makes WriteLocalizationSheet stop at that line.
        const HRESULT written = WriteLocalizationSheet(application, [&](const std::string& line) {
            return file.Write(line.data(), uint32_t(line.size()), -1) == int32_t(line.size());
        });
        if (Failed(written)) {
            error = cannot + WideString(u" could not be written to the end.");
            return E_FAIL;
        }
    } catch (const std::exception& failure) {
        error = cannot + WideString(u" could not be written: ") + FromUtf8(failure.what());
        return E_FAIL;
    }
    file.Close();
    return S_OK;
}

// --- import -----------------------------------------------------------------------------------

HRESULT ParseLocalizationRow(const WideString& row, const Array<uint32_t>& locales,
                             RCPtr<LControlIdentifier>& identifier, WideString& stringId, LocalizedStringEntry& entry)
{
    std::vector<View> fields;
    SplitFields(ViewOf(row), fields);
    // The count must match exactly. With two language columns a row needs seven fields, and
    // passing this test is what makes the fixed indexes below valid.
    if (fields.size() != locales.GetCount() + kLeadingColumns)
        return E_FAIL;
    View control = fields[1];
    while (!control.empty() && control.front() == u':')
        control.remove_prefix(1);
    // Leading colons are dropped and the first one left separates owner class and control name;
    // later colons belong to the name. ":Dialog:panel:ok" gives "Dialog" and "panel:ok". A cell
    // without a colon, or with nothing after it, is refused.
    const size_t colon = control.find(u':');
    const View rest = colon == View::npos ? View() : control.substr(colon + 1);
    if (rest.empty())
        return E_FAIL;
    View first = control.substr(0, colon);
    if (first == View(kAppName))
        first = View();
    if (fields[2].empty())
        return E_FAIL;
    identifier = LControlIdentifier::Intern(FromView(first), FromView(fields[2]), FromView(rest));
    stringId = FromView(fields[3]);
    LocalizedStringEntry parsed;
    parsed.help = DecodeView(fields[4]);
    // A locale met twice keeps the first column's text, even an empty one.
    std::set<uint32_t> seen;
    for (uint32_t column = 0; column < locales.GetCount(); ++column) {
        const uint32_t locale = *locales.GetAt(column);
        if (!seen.insert(locale).second)
            continue;
        const WideString text = DecodeView(fields[kLeadingColumns + column]);
        // Empty cells are not stored, so the entry holds no text for that language rather than an
        // empty one.
        if (!text.IsEmpty())
            parsed.strings.emplace(int32_t(locale), text);
    }
    entry = parsed;
    return S_OK;
}

HRESULT ImportLocalizationSheet(const std::vector<uint8_t>& bytes, const WideString& applicationName,
                                StringTableMap& tables, LocalizationImport& result)
{
    // Clears the count and error of an earlier run before anything can return. S_FALSE then means
    // there was no header with language columns, E_FAIL a bad language header, and S_OK a finished
    // pass, even if no row matched.
    result = LocalizationImport();
    // Whole code units only: an odd last byte is dropped.
    std::u16string text(bytes.size() / 2, u'\0');
    for (size_t unit = 0; unit < text.size(); ++unit)
        text[unit] = char16_t(bytes[2 * unit] | (bytes[2 * unit + 1] << 8));

    std::vector<View> lines;
    // The lines and header fields are views into text, which therefore must not change until the
    // import is done.
    const View all(text);
    size_t start = 0;
    for (size_t end = all.find(u'\n'); end != View::npos; end = all.find(u'\n', start)) {
        lines.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    // Keeps a last line that has no line feed. When the text ends with one, no extra empty line is
    // added.
    if (start < all.size())
        lines.push_back(all.substr(start));
    for (View& line : lines)
        if (!line.empty() && line.back() == u'\r')
            line.remove_suffix(1);
    if (lines.empty())
        return S_FALSE;

    std::vector<View> header;
    SplitFields(lines[0], header);
    // Only the number of leading columns counts; their titles are not compared with anything.
    if (header.size() <= kLeadingColumns)
        return S_FALSE;
    Array<uint32_t> locales;
    for (size_t column = kLeadingColumns; column < header.size(); ++column) {
        // Decoded first so that a header cell in quotes is recognized too.
        const WideString name = DecodeView(header[column]);
        uint32_t locale = 0;
        if (!ParseLocaleColumnHeader(name, locale)) {
            result.error = WideString(u"The column header \"") + name +
                           WideString(u"\" names no language: each language column is headed LOCALE and "
                                      u"the language id in four hexadecimal digits, such as LOCALE 0009.");
            return E_FAIL;
        }
        locales.Add(locale);
    }

    const View appName = ViewOf(applicationName);
    RCPtr<LControlIdentifier> identifier;
    WideString stringId;
    LocalizedStringEntry entry, existing;
    for (size_t index = 1; index < lines.size(); ++index) {
        const View line = lines[index];
        // Compares the whole first field, so an application whose name merely begins the same way
        // does not match. For a line without a TAB, find gives npos and the full line is compared.
        if (line.empty() || line.substr(0, line.find(u'\t')) != appName)
            continue;
        if (Failed(ParseLocalizationRow(FromView(line), locales, identifier, stringId, entry)))
            continue;
        const auto found = tables.find(identifier);
        // The fetched entry serves only as proof that the string exists. Rows for an unknown
        // control or string id are passed over, so an import changes texts but adds no new
        // entries.
        if (found == tables.end() || !found->second || !found->second->GetEntry(stringId, existing))
            continue;
        found->second->SetEntry(stringId, entry);
        // Counts applied rows, so a string that appears in two rows counts twice and the later row
        // is set last.
        ++result.updated;
    }
    return S_OK;
}

} // namespace KX
