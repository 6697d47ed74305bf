/*
 * Turns a parsed JSON skin document into descriptor objects: a whole application with its skins,
 * or a single application skin. Both paths begin with ReadSections, which fills the name tables
 * from the visual sections and then reads the control skins, so the skin records read afterwards
 * find them in place. An inline skin record and a standalone skin document share ReadAppSkinBody
 * and differ in how the finished skin is named and given its controls. File names are resolved
 * against the reader's base location.
 */
#include "KXFramework/ControlBase/SkinStorage/JsonDescriptorReader.h"

#include "KXFramework/ControlBase/SkinStorage/JsonSkinStorageBackend.h"

#include <filesystem>

namespace KX {

using namespace JsonValues;

namespace {

const WideString kFrameworkSkinName = "Framework.Skinning";

// The order is the search order, since ResolveFile takes the first hit. The empty path stands for
// the base folder itself.
std::vector<std::filesystem::path> FolderCandidates(JsonFolderSet folders)
{
    switch (folders) {
    case JsonFolderSet::kApplication:
        return {"", "AppSkins"};
    case JsonFolderSet::kApplicationSkin:
        return {"", "AppSkins", std::filesystem::path("SharedComponents") / "Skins"};
    case JsonFolderSet::kImage:
        return {"", "Images", std::filesystem::path("SharedComponents") / "Images"};
    }
    return {};
}

} // namespace

JsonDescriptorReader::JsonDescriptorReader(const WideString& baseLocation, const Json& document,
    ControlSkinTable& separateDocuments, ControlSkinsInProgress& inProgress)
    : m_baseLocation(baseLocation), m_document(document), m_separateDocuments(separateDocuments),
      m_inProgress(inProgress)
{
}

WideString JsonDescriptorReader::ResolveFile(const WideString& name, JsonFolderSet folders) const
{
    // Resource names are passed on without a check that they exist, so an empty result for a
    // missing file comes from folder bases alone.
    if (m_baseLocation.ToNarrow() == StringT<char, char16_t>("::"))
        return WideString("::") + name;
    const std::filesystem::path base(m_baseLocation.ToNarrow().GetConstBuffer());
    const std::filesystem::path file(name.ToNarrow().GetConstBuffer());
    for (const std::filesystem::path& folder : FolderCandidates(folders)) {
        const std::filesystem::path candidate = folder.empty() ? base / file : base / folder / file;
        // The error_code overload makes a failed query count as "not there", so the search goes on
        // with the next folder instead of throwing.
        std::error_code error;
        if (std::filesystem::exists(candidate, error))
            return WideString(std::filesystem::absolute(candidate, error).string().c_str());
    }
    return WideString();
}

// Can be repeated for the visual tables, which start afresh; m_controlSkins is not cleared, so
// control skins read or borrowed earlier stay.
void JsonDescriptorReader::ReadSections()
{
    m_colorizers.clear();
    m_parts.clear();
    m_nonClientLists.clear();
    m_looks = m_borrowedLooks;
    // Must outlive the section reads below, because the lambda returns a reference to it when a
    // key is absent.
    const Json empty = Json::array();
    const auto section = [&](const char* key) -> const Json& {
        const Json* records = Optional(m_document, key);
        return records ? *records : empty;
    };
    ReadColorizers(section("colorizers"));
    ReadParts(section("parts"));
    ReadNonClientLists(section("nonClientLists"));
    ReadLooks(section("looks"));
    ReadControls();
}

void JsonDescriptorReader::BorrowRecords(const JsonDescriptorReader& application)
{
    // Kept apart from m_looks because ReadSections resets that table from this copy; borrowing
    // therefore has to come before ReadSections. The insert below leaves control skins already
    // present under the same key untouched.
    m_borrowedLooks = application.m_looks;
    m_controlSkins.insert(application.m_controlSkins.begin(), application.m_controlSkins.end());
}

void JsonDescriptorReader::ReadControls()
{
    const Json* controls = Optional(m_document, "controls");
    if (!controls)
        return;
    for (const Json& record : ExpectArray(*controls)) {
        // Records in "controls" are keyed without suffixes. A key that is already present, whether
        // borrowed or from an earlier record of the same class and skin, makes the record be
        // skipped.
        ControlSkinKey key{RequiredString(record, "class"), RequiredString(record, "skin"), {}};
        if (m_controlSkins.count(key))
            continue; // already read when a sub-control needed it
        RCPtr<LSkinDescriptor> skin = ReadControlRecordOnce(record, key);
        m_controlSkins.emplace(key, skin);
    }
}

RCPtr<LApplicationDescriptor> JsonDescriptorReader::ReadApplication()
{
    ReadSections();
    const WideString name(m_document.value("name", std::string("Application")).c_str());
    Array<uint32_t> locales;
    for (const Json& locale : m_document.value("locales", Json::array()))
        locales.Add(ToUInt32(locale));

    RCPtrArray<LAppSkin> skins;
    if (const Json* records = Optional(m_document, "skins")) {
        for (const Json& record : ExpectArray(*records))
            if (RCPtr<LAppSkin> skin = ReadAppSkinRecord(record))
                skins.Add(skin);
    }
    // The framework skin is looked for by its plain name, ignoring suffixes. If the document does
    // not list it, it is loaded from its own resource, and a failed load leaves the application
    // without it rather than ending the read.
    bool hasFrameworkSkin = false;
    for (uint32_t index = 0; index < skins.GetCount(); ++index)
        hasFrameworkSkin = hasFrameworkSkin || (*skins.GetAt(index))->GetName().name == kFrameworkSkinName;
    if (!hasFrameworkSkin) {
        RCPtr<LAppSkin> frameworkSkin;
        if (Succeeded(JsonSkinStorageBackend::ReadSkinResource(
                frameworkSkin, m_baseLocation, kFrameworkSkinName + WideString(".appskin"), this)))
            skins.Add(frameworkSkin);
    }

    RCPtr<LApplicationDescriptor> application = LApplicationDescriptor::Create(name, skins);
    // An absent or empty "locales" list gives the single entry 9.
    if (locales.GetCount() == 0)
        locales.Add(9);
    application->SetLocales(locales);
    return application;
}

RCPtr<LAppSkin> JsonDescriptorReader::ReadAppSkinRecord(const Json& record)
{
    const WideString name = RequiredString(record, "name");
    // Reset first so that the suffixes of the previous record are not carried into this one.
    m_currentSuffixes = WideStringArray();
    // A record with none of these keys is just a name, and the skin comes from "<name>.appskin".
    // The read's result code is not looked at; a null skin is dropped by ReadApplication.
    const bool isReference = !Optional(record, "suffixes") && !Optional(record, "font")
        && !Optional(record, "stringTable") && !Optional(record, "subControls");
    if (isReference) {
        RCPtr<LAppSkin> skin;
        JsonSkinStorageBackend::ReadSkinResource(skin, m_baseLocation, name + WideString(".appskin"));
        return skin;
    }
    AppSkinBody body = ReadAppSkinBody(record, name);
    m_currentSuffixes = body.suffixes;
    return LAppSkin::Create(AppSkinName(name, m_currentSuffixes), body.font, body.stringTable, body.subControls);
}

RCPtr<LAppSkin> JsonDescriptorReader::ReadAppSkinDocument(const WideString& skinName)
{
    ReadSections();
    AppSkinBody body = ReadAppSkinBody(m_document, skinName);
    // The document's own suffixes are checked for form but do not enter the name.
    RCPtr<LAppSkin> skin = LAppSkin::Create(AppSkinName(skinName, m_currentSuffixes), body.font, body.stringTable, RCPtrArray<LControlDescriptor>());
    // The skin is created with no controls because the controls need its pointer first; each one
    // is then tied to the skin and added in document order.
    for (uint32_t index = 0; index < body.subControls.GetCount(); ++index) {
        const RCPtr<LControlDescriptor>& control = *body.subControls.GetAt(index);
        control->SetAppSkin(skin.Get());
        skin->GetControls().Add(control);
    }
    return skin;
}

JsonDescriptorReader::AppSkinBody JsonDescriptorReader::ReadAppSkinBody(const Json& record, const WideString& skinName)
{
    AppSkinBody body;
    if (const Json* suffixes = Optional(record, "suffixes"))
        body.suffixes = ToStringList(*suffixes);
    body.font = ReadAppSkinFont(Optional(record, "font"));
    if (const Json* table = Optional(record, "stringTable"))
        body.stringTable = ReadStringTable(*table);
    if (const Json* subControls = Optional(record, "subControls"))
        body.subControls = ReadSubControls(*subControls, WideString(), skinName);
    return body;
}

// Without a font object the default descriptor is returned, so callers get a descriptor either
// way. A record such as {"size": 12} changes the size and leaves family and style at their
// defaults.
RCPtr<LFontDescriptor> ReadAppSkinFont(const JsonValues::Json* font)
{
    RCPtr<LFontDescriptor> descriptor = LFontDescriptor::Create();
    if (!font)
        return descriptor;
    if (const Json* family = Optional(*font, "family"))
        descriptor->family = ToWide(*family);
    if (const Json* size = Optional(*font, "size"))
        descriptor->size = ToReal(*size);
    if (const Json* style = Optional(*font, "style"))
        descriptor->style = ToInt32(*style);
    return descriptor;
}

} // namespace KX
