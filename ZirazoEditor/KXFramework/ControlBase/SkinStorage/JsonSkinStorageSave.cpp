// Saving the JSON skin storage: which documents are written, where, and in which order.
#include "KXFramework/ControlBase/SkinStorage/JsonSkinStorageSave.h"

#include "KXFramework/ControlBase/SkinStorage/StringTableHeader.h"
#include "KXFramework/ControlBase/SkinStorage/SkinSourceFiles.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace KX::JsonSkinStorageSave {

namespace {

namespace fs = std::filesystem;

// WriteAppSkins compares skin names with this one to pick the skin that goes to a file of its own.
const WideString kSkinEditorSkinName("Framework.Skinning");

fs::path PathOf(const WideString& text)
{
    return fs::path(ToUtf8(text));
}

WideString WideOf(const fs::path& path)
{
    return FromUtf8(path.string());
}

// Writes the document as root/<folder>/<name>, making the folder first.
void WriteDocument(const Json& document, const fs::path& folder, const WideString& name)
{
    // Formatted before the folder is made, so a document that cannot be turned into text leaves
    // nothing on disk.
    const std::string text = FormatDocument(document);
    fs::create_directories(folder);
    WriteFile(WideOf(folder / PathOf(name)), text.data(), text.size());
}

Json StringList(const IArray<WideString>& texts)
{
    Json list = Json::array();
    for (uint32_t index = 0; index < texts.GetCount(); ++index)
        list.push_back(ToUtf8(*texts.GetAt(index)));
    return list;
}

// The keys every application skin record and document shares, each only when not empty.
void AddAppSkinBody(const JsonDescriptorWriter& context, const LAppSkin& appSkin, Json& record, Json subControls)
{
    // Skipping empty values matters beyond size: AppSkinToJson counts the keys to recognise a
    // record that holds only its name.
    if (appSkin.GetName().suffixes.GetCount() > 0)
        record["suffixes"] = StringList(appSkin.GetName().suffixes);
    Json font = context.WriteSkinFont(appSkin.GetFont().Get());
    if (!font.is_null() && !font.empty())
        record["font"] = std::move(font);
    Json table = context.WriteStringTable(appSkin.GetStringTable().Get());
    if (!table.empty())
        record["stringTable"] = std::move(table);
    if (!subControls.empty())
        record["subControls"] = std::move(subControls);
}

} // namespace

HRESULT Save(const JsonSkinStorageBackend& storage, const RCPtr<LApplicationDescriptor>& application,
    const WideString& mainFileName)
{
    // The string table header is written only after all documents succeeded. If the header then
    // fails, Save reports failure although the documents are already on disk.
    const HRESULT result = WriteFiles(application, storage, mainFileName, true);
    if (Failed(result))
        return result;
    return WriteStringTableHeader(application);
}

HRESULT WriteFiles(const RCPtr<LApplicationDescriptor>& application, const JsonSkinStorageBackend& storage,
    const WideString& mainFileName, bool includeExternal)
{
    try {
        // One set for the whole save, shared through the context with the control skin files, so
        // that a file already written is not written again.
        ControlSkinKeySet written;
        JsonDescriptorWriter context;
        context.root = storage.GetRootPath();
        context.includeExternal = includeExternal;
        context.written = &written;
        // Building this document also writes the files of the external control skins and of the
        // skin editor's skin. The main document thus comes last, and a failure in one of those
        // files leaves it unwritten.
        const Json document = WriteApplicationDescriptor(context, application.Get());
        if (!SkinUtils::IsPlainFileName(mainFileName))
            throw std::runtime_error("failed to write file");
        WriteDocument(document, PathOf(context.root) / "AppSkins", mainFileName);
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

Json WriteApplicationDescriptor(JsonDescriptorWriter& context, const LApplicationDescriptor* application)
{
    if (!application)
        throw std::runtime_error("application descritor is nullptr");
    // The root and the written set are used after this call, so Clear must leave them alone.
    context.Clear();
    // Comes first because writing the skins records their controls in the context, and both the
    // loop below and the shared sections depend on those.
    Json skins = WriteAppSkins(context, application->GetAppSkins());
    for (const auto& [key, control] : context.controls) {
        // Controls that are not external stay in the main document; an external one is skipped
        // when its key is already in the set.
        if (!IsExternal(*control) || context.written->count(key))
            continue;
        if (Failed(WriteControlSkinFile(control->GetSkinDescriptor().Get(), key, context.root, *context.written)))
            throw std::runtime_error("Failed to save control descriptor to separate file");
        // Marked only after success. WriteControlSkinFile does not add its own key, so this line
        // has to.
        context.written->insert(key);
    }
    // Must follow the skins and precede WriteSharedSections, which writes what has been collected.
    context.CollectReferences();
    Json document = Json::object();
    document["version"] = 1;
    document["name"] = ToUtf8(application->GetName());
    Json locales = Json::array();
    for (uint32_t index = 0; index < application->GetLocales().GetCount(); ++index)
        locales.push_back(*application->GetLocales().GetAt(index));
    document["locales"] = std::move(locales);
    context.WriteSharedSections(document);
    document["skins"] = std::move(skins);
    return document;
}

Json WriteAppSkins(JsonDescriptorWriter& context, const RCPtrArray<LAppSkin>& appSkins)
{
    Json list = Json::array();
    for (uint32_t index = 0; index < appSkins.GetCount(); ++index) {
        const LAppSkin* appSkin = appSkins.GetAt(index)->Get();
        // A null entry passes this test and reaches AppSkinToJson, which throws, so a null skin
        // fails the save instead of being dropped.
        if (appSkin && appSkin->GetName().name == kSkinEditorSkinName) {
            // The skin gets a context of its own there, so its controls do not enter this one, and
            // it does not appear in the returned list.
            if (Failed(WriteAppSkinFile(appSkin, context.root)))
                throw std::runtime_error("Failed to save application skin");
            continue;
        }
        list.push_back(AppSkinToJson(context, appSkin));
    }
    return list;
}

Json AppSkinToJson(JsonDescriptorWriter& context, const LAppSkin* appSkin)
{
    if (!appSkin)
        throw std::runtime_error("application skin is nullptr");
    // Written before the record is put together, since this call is what brings the skin's
    // controls into the shared context.
    Json subControls = context.WriteSubControls(appSkin->GetControls());
    Json record = Json::object();
    record["name"] = ToUtf8(appSkin->GetName().name);
    AddAppSkinBody(context, *appSkin, record, std::move(subControls));
    // A record of the name alone reads back as a reference to a file of its own, which is written
    // only for the skin editor's skin.
    if (record.size() == 1)
        record["subControls"] = Json::array();
    return record;
}

Json AppSkinDocumentToJson(JsonDescriptorWriter& context, const LAppSkin* appSkin)
{
    if (!appSkin)
        throw std::runtime_error("application skin is nullptr");
    // The order is fixed: the sub-controls fill the context, CollectReferences gathers what they
    // use, and only then can the shared sections be written.
    Json subControls = context.WriteSubControls(appSkin->GetControls());
    context.CollectReferences();
    Json document = Json::object();
    document["version"] = 1;
    context.WriteSharedSections(document);
    AddAppSkinBody(context, *appSkin, document, std::move(subControls));
    return document;
}

HRESULT WriteAppSkinFile(const LAppSkin* appSkin, const WideString& root)
{
    try {
        ControlSkinKeySet written;
        JsonDescriptorWriter context;
        context.root = root;
        context.written = &written;
        const Json document = AppSkinDocumentToJson(context, appSkin);
        // The name may be read here without a null check because AppSkinDocumentToJson has already
        // thrown for a null skin. ReadSkinResource later takes the skin's name from this file
        // name.
        WriteDocument(document, PathOf(root) / "SharedComponents" / "Skins",
            MakeSafeFolderName(appSkin->GetName().name) + WideString(".appskin"));
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT WriteControlSkinFile(const LSkinDescriptor* skin, const ControlSkinKey& file, const WideString& root,
    ControlSkinKeySet& written)
{
    try {
        const fs::path folder = PathOf(root) / "AppSkins" / PathOf(MakeSafeFolderName(file.className));
        fs::create_directories(folder);
        JsonDescriptorWriter context;
        context.root = root;
        context.includeExternal = false;
        // The caller's set, not a new one, so that anything marked while this file is made is also
        // seen by the loop in WriteApplicationDescriptor.
        context.written = &written;
        const Json document = context.WriteControlSkinDocument(skin);
        // The class is in the folder, the skin name and suffixes in the file name: together the
        // three parts of the key by which ReadControlSkinDocument looks for the file.
        WriteDocument(document, folder, SkinUtils::GetControlSkinFileName(file.skinName, file.suffixes));
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

void WriteFile(const WideString& path, const void* data, size_t length)
{
    const fs::path target = PathOf(path);
    const std::string text(static_cast<const char*>(data), length);
    // Turns the result code into an exception, which the writers above catch and report as E_FAIL.
    if (Failed(SkinUtils::ReplaceFileText(WideOf(target.parent_path()), WideOf(target.filename()), text)))
        throw std::runtime_error("failed to write file");
}

std::string FormatDocument(const Json& document)
{
    // Indents with one tab per level and keeps non-ASCII characters as UTF-8 instead of escaping
    // them. The strict handler throws on invalid UTF-8, so such text fails the save rather than
    // being altered.
    return document.dump(1, '\t', false, Json::error_handler_t::strict);
}

WideString GetImageFileName(const WideString& path)
{
    // A resource path is returned whole after its "::", without looking for separators:
    // "::logo.png" gives "logo.png".
    if (path.StartsWith(WideString("::")))
        return path.Mid(2);
    const char16_t* units = path.GetConstBuffer();
    int32_t start = 0;
    // Both separators count, and the last one wins: in "C:\img/a.png" the slash is at 6, so start
    // becomes 7 and "a.png" is left. A path without separators keeps start at 0, the only case in
    // which the drive test below applies; "C:a.png" then starts at 2.
    for (int32_t index = 0; units[index]; ++index)
        if (units[index] == u'/' || units[index] == u'\\')
            start = index + 1;
    // A drive name ("C:a.png") is no part of the file name.
    if (start == 0 && path.GetLength() >= 2 && units[1] == u':')
        start = 2;
    return path.Mid(start);
}

} // namespace KX::JsonSkinStorageSave
