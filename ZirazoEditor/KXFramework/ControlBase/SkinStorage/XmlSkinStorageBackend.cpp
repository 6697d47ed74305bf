// The XML storage's loading: the documents, the expat parse and its callbacks, the string-table
// documents, the attribute readers and the image paths. The skins document's elements are in
// XmlSkinElements.cpp.
#include "KXFramework/ControlBase/SkinStorage/XmlSkinStorageBackend.h"

#include "KXFramework/ControlBase/SkinStorage/JsonSkinStorageBackend.h"
#include "KXFramework/ControlBase/SkinStorage/XmlSkinValues.h"
#include "KXFramework/ControlBase/SkinStorage/SkinUtils.h"
#include "KXFramework/Utilities/Storage/ResourceLoading.h"

#include <expat.h>

#include <climits>
#include <cstring>
#include <exception>

namespace KX {

namespace {

// The location "::" marks resources instead of a folder. SetLocation keeps it as it is, and
// ResolvePath joins a name straight to it, so "a.png" becomes "::a.png".
const WideString kResourceLocation("::");
const WideString kSeparator("/");

// The expat callbacks' view of one parse: the reader and whether an element broke it.
struct ParseContext {
    XmlSkinStorageBackend* reader;
    XML_Parser parser;
    bool failed;
};

// Stops the parse at the first exception an element raises; expat's C frames never see it.
template <class Handler>
void Guarded(void* userData, Handler handler)
{
    // expat hands back the pointer given to XML_SetUserData, which is the ParseContext on Parse's
    // stack. It stays valid because XML_Parse runs the callbacks before it returns.
    ParseContext& context = *static_cast<ParseContext*>(userData);
    // expat may still deliver some callbacks after XML_StopParser, such as the end tag of an empty
    // element. This test keeps them from reaching a reader whose element has just failed.
    if (context.failed)
        return;
    try {
        handler(*context.reader);
    } catch (...) {
        context.failed = true;
        // XML_FALSE makes the stop final rather than a pause to resume from, so XML_Parse returns
        // with an error status.
        XML_StopParser(context.parser, XML_FALSE);
    }
}

void StartElementCallback(void* userData, const XML_Char* name, const XML_Char** attributes)
{
    Guarded(userData, [&](XmlSkinStorageBackend& reader) {
        XmlAttributes map;
        // expat passes names and values in turn, closed by a null name, hence the step of two.
        for (const XML_Char** pair = attributes; pair && pair[0]; pair += 2)
            map.emplace(WideString(pair[0]), WideString(pair[1]));
        reader.XMLStartElement(WideString(name), map);
    });
}

void EndElementCallback(void* userData, const XML_Char* name)
{
    Guarded(userData, [&](XmlSkinStorageBackend& reader) { reader.XMLEndElement(WideString(name)); });
}

void CharacterDataCallback(void* userData, const XML_Char* text, int length)
{
    Guarded(userData, [&](XmlSkinStorageBackend& reader) {
        WideString piece;
        // The text expat passes has no terminating zero, so the length has to go with it.
        piece.AssignNarrow(text, length);
        reader.XMLCharacterData(piece);
    });
}

// The text split at every "|", empty pieces kept.
std::vector<WideString> SplitAtBars(const WideString& text)
{
    // Starting with one piece means the result is never empty: "" gives one empty piece, "A|B"
    // gives two and "A||B" three. StartStringTableElement relies on this when it reads pieces[0].
    std::vector<WideString> pieces(1);
    for (const char16_t* unit = text.GetConstBuffer(); *unit; ++unit) {
        if (*unit == u'|')
            pieces.emplace_back();
        else
            pieces.back() += *unit;
    }
    return pieces;
}

} // namespace

bool XmlStringTableKey::operator<(const XmlStringTableKey& other) const
{
    // Owner decides first and control breaks the tie, using nothing but the strings' own
    // less-than. m_entries and m_stringTables both depend on this strict order to tell keys apart.
    if (owner < other.owner)
        return true;
    if (other.owner < owner)
        return false;
    return control < other.control;
}

XmlSkinStorageBackend::XmlSkinStorageBackend(const WideString& applicationName) : m_applicationName(applicationName)
{
}

XmlSkinStorageBackend::~XmlSkinStorageBackend() = default;

void XmlSkinStorageBackend::SetLocation(const WideString& location)
{
    m_location = location;
    if (!(m_location == kResourceLocation) && !m_location.EndsWith(kSeparator))
        m_location += kSeparator;
}

HRESULT XmlSkinStorageBackend::LoadStringTables(const WideString& firstSource, const WideString& secondSource)
{
    const HRESULT result = LoadStringTableDocument(firstSource);
    // A failure in the first document leaves the second unread.
    return Failed(result) ? result : LoadStringTableDocument(secondSource);
}

HRESULT XmlSkinStorageBackend::LoadStringTableDocument(const WideString& source)
{
    std::vector<uint8_t> bytes;
    const HRESULT loaded = LoadResourceOrFileBytes(source, WideString("KXXML"), bytes);
    if (Failed(loaded))
        return loaded;
    BeginDocument(DocumentKind::kStringTables);
    // An empty buffer must be caught here, because Parse takes length 0 to mean text that ends at
    // a zero byte.
    return bytes.empty() ? E_FAIL : Parse(bytes.data(), bytes.size());
}

HRESULT XmlSkinStorageBackend::LoadSkins(const WideString& source)
{
    try {
        // The names are those of the latest skins document alone. They are dropped before loading,
        // so a failed load leaves none of the earlier ones.
        m_imageNames.clear();
        std::vector<uint8_t> bytes;
        const HRESULT loaded = LoadResourceOrFileBytes(source, WideString("KXXML"), bytes);
        if (Failed(loaded))
            return loaded;
        BeginDocument(DocumentKind::kSkins);
        const HRESULT result = bytes.empty() ? E_FAIL : Parse(bytes.data(), bytes.size());
        m_currentSkinIndex = 0;
        return result;
    } catch (...) {
        // Whatever is thrown while loading, running out of memory included, becomes E_FAIL for the
        // caller.
        return E_FAIL;
    }
}

void XmlSkinStorageBackend::BeginDocument(DocumentKind kind)
{
    // The mode decides where the element and text handlers send what they get, so it has to be set
    // before Parse runs.
    m_stringTableMode = kind == DocumentKind::kStringTables;
    m_inCreateParam = false;
    if (m_stringTableMode) {
        m_collectingText = false;
        m_readerLanguage = -1;
    } else {
        // A document that broke off halfway may have left a section or descriptor open, and the
        // next one must not add to it.
        m_inLooksSection = false;
        m_currentDescriptor = nullptr;
    }
}

HRESULT XmlSkinStorageBackend::Parse(const uint8_t* bytes, size_t length)
{
    if (!bytes)
        return E_FAIL;
    if (length == 0)
        length = std::strlen(reinterpret_cast<const char*>(bytes));
    // XML_Parse takes its length as an int, so a larger document is refused before the cast below
    // could change its size.
    if (length > static_cast<size_t>(INT_MAX))
        return E_FAIL;
    // Set for each document, so that XMLStartElement passes over exactly one opening tag, the
    // root's.
    m_skipRoot = true;
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser)
        return E_FAIL;
    ParseContext context{this, parser, false};
    XML_SetUserData(parser, &context);
    XML_SetElementHandler(parser, StartElementCallback, EndElementCallback);
    XML_SetCharacterDataHandler(parser, CharacterDataCallback);
    // The whole document goes in as one final buffer. XML_TRUE tells expat that nothing follows,
    // so an element left open is an error.
    const XML_Status status =
        XML_Parse(parser, reinterpret_cast<const char*>(bytes), static_cast<int>(length), XML_TRUE);
    XML_ParserFree(parser);
    // This comes before the status is looked at, so the entries read ahead of an error are handed
    // out even when the result is E_FAIL.
    if (m_stringTableMode)
        RebuildStringTables();
    return status == XML_STATUS_OK && !context.failed ? S_OK : E_FAIL;
}

// The tables handed out hold the entries as read so far; equal keys of later documents add to them.
void XmlSkinStorageBackend::RebuildStringTables()
{
    // Each key gets a new table object. An RCPtr taken before a later document was read keeps the
    // older table and does not see the added texts.
    for (const auto& [key, entries] : m_entries)
        m_stringTables[key] = RCPtr<LStringTable>(new LStringTable(entries));
}

WideStringArray XmlSkinStorageBackend::GetImageFileNames() const
{
    WideStringArray names;
    for (const WideString& name : m_imageNames)
        names.Add(name);
    return names;
}

WideString XmlSkinStorageBackend::ResolvePath(const WideString& name) const
{
    // A skin source folder takes precedence over m_location, and the JSON storage's path rules
    // then apply.
    if (SkinUtils::IsSkinFolderSet())
        return JsonSkinStorageBackend().ResolveImagePath(name);
    // A location stored by SetLocation ends here, since it is either "::" or ends in a separator.
    if (m_location.StartsWith(kResourceLocation) || m_location.EndsWith(kSeparator))
        return m_location + name;
    return m_location + kSeparator + name;
}

WideString XmlSkinStorageBackend::ResolveImageFile(WideString& name) const
{
    if (!SkinUtils::IsSkinFolderSet()) {
        WideString lower;
        // Only A to Z are changed, whatever the locale: "Btn_Ä.PNG" becomes "btn_Ä.png". The
        // caller's own string is replaced, so it sees the name that was resolved.
        for (const char16_t* unit = name.GetConstBuffer(); *unit; ++unit)
            lower += (*unit >= u'A' && *unit <= u'Z') ? static_cast<char16_t>(*unit - u'A' + u'a') : *unit;
        name = lower;
    }
    return ResolvePath(name);
}

void XmlSkinStorageBackend::XMLStartElement(const WideString& name, const XmlAttributes& attributes)
{
    // The root is passed over without a look at its name or attributes. Its end tag is not held
    // back and still reaches XMLEndElement.
    if (m_skipRoot) {
        m_skipRoot = false;
        return;
    }
    // Handled ahead of the mode test, so both kinds of document can name the application. Without
    // a Name attribute the name becomes empty.
    if (name == WideString("Application")) {
        WideString applicationName;
        GetAttribute(attributes, "Name", applicationName);
        m_applicationName = applicationName;
        return;
    }
    if (m_stringTableMode)
        StartStringTableElement(name, attributes);
    else
        StartSkinElement(name, attributes);
}

void XmlSkinStorageBackend::XMLEndElement(const WideString& name)
{
    if (m_stringTableMode)
        m_collectingText = false;
    else
        EndSkinElement(name);
}

void XmlSkinStorageBackend::XMLCharacterData(const WideString& text)
{
    if (m_stringTableMode) {
        // expat may deliver one run of text in several calls, so the pieces are appended rather
        // than assigned.
        if (m_collectingText && m_currentText)
            *m_currentText += text;
        return;
    }
    if (m_inCreateParam && m_currentParamTable)
        AddCreateParamText(text);
}

void XmlSkinStorageBackend::StartStringTableElement(const WideString& name, const XmlAttributes& attributes)
{
    WideString value;
    if (name == WideString("StringTable")) {
        if (!GetAttribute(attributes, "ID", value))
            return;
        const std::vector<WideString> pieces = SplitAtBars(value);
        // "Owner|Control" fills both parts, "|App" leaves the owner empty and "Owner" leaves the
        // control empty. Pieces after the second are ignored.
        m_currentTableKey = XmlStringTableKey{pieces[0], pieces.size() > 1 ? pieces[1] : WideString()};
        // An ID met before reopens its entries, and a new one creates them. The pointer stays good
        // while other tables are added, because std::map does not move its elements.
        m_currentEntries = &m_entries[m_currentTableKey];
        m_currentText = nullptr;
    } else if (name == WideString("String")) {
        if (m_currentEntries)
            GetAttribute(attributes, "ID", m_currentId);
    } else if (name == WideString("Locale")) {
        // A Locale outside every table, or without a language, has nowhere to go.
        if (!m_currentEntries || !GetAttribute(attributes, "LCID", value))
            return;
        // "0x0409" is stored as 1033 and "9" as 9. An LCID that cannot be read gives 0, and the
        // text is filed under that.
        m_readerLanguage = XmlSkinValues::ReadLanguageId(value);
        m_collectingText = true;
        m_currentText = &(*m_currentEntries)[m_currentId].strings[m_readerLanguage];
    }
}

bool XmlSkinStorageBackend::GetAttribute(const XmlAttributes& attributes, const char* name, WideString& value)
{
    const auto found = attributes.find(WideString(name));
    if (found == attributes.end())
        return false;
    value = found->second;
    return true;
}

bool XmlSkinStorageBackend::GetBoolAttribute(const XmlAttributes& attributes, const char* name, bool& value)
{
    WideString text;
    if (!GetAttribute(attributes, name, text))
        return false;
    // The result tells whether the attribute is there, not whether its text makes sense: "true"
    // gives a result of true and a value of false.
    value = XmlSkinValues::ReadFlag(text);
    return true;
}

bool XmlSkinStorageBackend::GetFloatAttribute(const XmlAttributes& attributes, const char* name, float& value)
{
    WideString text;
    if (!GetAttribute(attributes, name, text))
        return false;
    // Text that is not a number still counts as present and sets the value to 0, so a caller's
    // default survives only when the attribute is absent.
    value = XmlSkinValues::ReadNumber(text);
    return true;
}

bool XmlSkinStorageBackend::GetIntAttribute(const XmlAttributes& attributes, const char* name, int32_t& value)
{
    WideString text;
    if (!GetAttribute(attributes, name, text))
        return false;
    value = XmlSkinValues::ReadShortHexOrDecimal(text);
    return true;
}

} // namespace KX
