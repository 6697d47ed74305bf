#include "Panel/Engine/Librarian/ZirazoLibrary.h"

#include "KXFramework/Platform/Files/ResourceTable.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "Panel/Engine/EngineApplication.h"
#include "Panel/Engine/Librarian/ZirazoFileValues.h"
#include "Panel/Engine/Librarian/ZirazoParamEngine.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace KX {

using namespace ZirazoFileValues;

const WideChar* const kFactoryZirazoNames[kFactoryZirazoCount] = {
    u"Init Zirazo",       u"2 AM",              u"Analog Sunset",    u"Bottom of the 2nd", u"Deep Star",
    u"Duophonic Descent", u"Elastic Runner",    u"Ethereal Twin",    u"Follow The Leader", u"Fuzzy Rezz",
    u"Happy Accident",    u"In The Reeds",      u"Low Flow",         u"Midnight Oils",     u"Popcan",
    u"Radiant Rotunda",   u"Rezitate",          u"Rubber band",      u"Solar Flair",       u"Spring Has Sprung",
    u"The 2nd is a 5th",  u"Thunder Drum",      u"Trigger Happy",    u"Velvet Hammer",
};

namespace {

WideString PresetsFolder() { return GetApplicationFolder(IEngineApplication::kZirazosFolder); }

// The factory presets a start could not install, one name a line, beside the library document.
WideString MissingFactoryListPath()
{
    return GetApplicationFolder(IEngineApplication::kDocumentsProductFolder) + u"/" + kZirazoLibraryFileName
           + u".factory-missing";
}

std::vector<WideString> FactoryZirazoNames()
{
    return std::vector<WideString>(std::begin(kFactoryZirazoNames), std::end(kFactoryZirazoNames));
}

// Only names of the factory set are taken from the list.
std::vector<WideString> ReadMissingFactoryZirazos()
{
    std::vector<uint8_t> bytes;
    std::vector<WideString> names;
    if (!ReadWholeFile(MissingFactoryListPath(), bytes))
        return names;
    std::string line;
    const auto take = [&names](const std::string& text) {
        const WideString name = FromUtf8(text);
        for (const WideChar* factory : kFactoryZirazoNames)
            if (name == factory)
                names.push_back(name);
    };
    for (const uint8_t byte : bytes) {
        if (byte != '\n') {
            line += char(byte);
            continue;
        }
        take(line);
        line.clear();
    }
    take(line);
    return names;
}

// True when the next start will know what to try again: the list is written, or none is needed.
bool WriteMissingFactoryZirazos(const std::vector<WideString>& missing)
{
    const WideString path = MissingFactoryListPath();
    if (missing.empty()) {
        if (PathExists(path))
            RemoveFile(path);
        return true;
    }
    std::string text;
    for (const WideString& name : missing)
        text += ToUtf8(name) + "\n";
    const std::string aside = ToUtf8(path) + ".writing";
    // Written aside and moved over the old list, so that a list cut short is never read.
    if (!WriteWholeFile(FromUtf8(aside), text.data(), text.size()))
        return false;
    return std::rename(aside.c_str(), ToUtf8(path).c_str()) == 0;
}

WideString FactoryResourceName(const WideString& name)
{
    WideString resource = name.ToUpper();
    resource.ReplaceChars(u" ", u'_');
    return resource;
}

void SetLibraryInfo(ValueArray& values, const LZirazoDescriptor& descriptor)
{
    SetFirst(values, kZirazoAuthorId, MakeZirazoText(descriptor.GetAuthor()));
    SetFirst(values, kZirazoNotesId, MakeZirazoText(descriptor.GetNotes()));
    for (uint32_t slot = 0; slot < kZirazoTagSlotCount; ++slot)
        SetFirst(values, kZirazoFirstTagId + slot, Tag(descriptor.GetTags(), slot));
}

ZirazoTags ReadEngineTags(IZirazoParamEngine& engine)
{
    ZirazoTags tags;
    for (uint32_t id = kZirazoFirstTagId; IsZirazoTagId(id); ++id) {
        VariantFast value;
        engine.GetParamValue(id, value);
        if (const uint8_t number = ZirazoTagNumberOf(value); number != 0)
            tags.Add(number);
    }
    return tags;
}

} // namespace

bool IsValidZirazoName(const WideString& name)
{
    const uint32_t length = name.GetLength();
    if (length == 0 || name == u"." || name == u"..")
        return false;
    const WideChar* units = name.GetConstBuffer();
    for (uint32_t i = 0; i < length; ++i)
        if (units[i] == u'/' || units[i] == u'\\' || units[i] == u':' || units[i] == 0)
            return false;
    return true;
}

void LZirazoLibrary::Create(RCPtr<LZirazoLibrary>& out, IEngineApplication& application)
{
    const WideString folder = GetApplicationFolder(IEngineApplication::kDocumentsProductFolder);
    CreateFolderPath(PresetsFolder());
    out = RCPtr<LZirazoLibrary>(
        new LZirazoLibrary(application, folder + u"/" + kZirazoLibraryFileName, kLibraryDocumentVersion));
    out->UndoInterruptedBulkImport();
    if (!out->GetDamagedCopy().IsEmpty())
        out->m_takenBack = out->TakeBackPresetFiles();
    // A first start that was killed saved no entry, so it is simply done again; one that ran out
    // of room left the list of what it could not install.
    if (out->GetStoredEntryCount() == 0)
        out->InstallFactoryZirazos(FactoryZirazoNames());
    else if (const std::vector<WideString> left = ReadMissingFactoryZirazos(); !left.empty())
        out->InstallFactoryZirazos(left);
}

void LZirazoLibrary::InstallFactoryZirazos(const std::vector<WideString>& wanted)
{
    const WideString folder = GetApplicationFolder(IEngineApplication::kDocumentsProductFolder);
    WideStringArray names;
    for (const WideString& name : wanted)
        if (FindEntryByName(name) < 0)
            names.Add(name);
    std::vector<WideString> missing;
    {
        BulkImport bulk(*this, names);
        for (uint32_t k = 0; k < names.GetCount(); ++k) {
            const WideString& name = *names.GetAt(k);
            // A player's own file of that name stays, and the factory preset is not wanted then.
            if (PathExists(ZirazoDestination(name)))
                continue;
            WideString path;
            if (Failed(InstallFactoryZirazoFile(folder, name, path))) {
                missing.push_back(name);
                continue;
            }
            if (ImportZirazoFile(name, path) < 0)
                missing.push_back(name);
            RemoveFile(path);
        }
        // A document that could not be saved holds none of them: the next start installs the
        // whole set again, as after a kill.
        if (Failed(bulk.Commit())) {
            m_factoryInstall = {uint32_t(names.GetCount()), uint32_t(names.GetCount()), false};
            return;
        }
    }
    m_factoryInstall = {uint32_t(names.GetCount()), uint32_t(missing.size()), true};
    // What did not fit is tried again at the next start; the list itself may not fit either, but
    // a library that stores no entry installs the whole set again anyway.
    m_factoryInstall.retried = WriteMissingFactoryZirazos(missing) || GetStoredEntryCount() == 0;
}

HRESULT LZirazoLibrary::InstallFactoryZirazoFile(const WideString& folder, const WideString& name, WideString& path)
{
    Platform::ResourceEntry resource;
    const WideString resourceName = FactoryResourceName(name);
    if (!Platform::FindResource(kFactoryZirazoResourceType, resourceName.GetConstBuffer(), resource) || resource.size == 0)
        return E_FAIL;
    // A user's file of that name stays as it is: the factory copy goes to a free name beside it.
    for (int32_t attempt = 0; attempt < 100; ++attempt) {
        const WideString stem = attempt == 0 ? name : name + u" (" + WideString::FromInt(attempt) + u")";
        const WideString file = ZirazoPath(folder, stem);
        if (PathExists(file))
            continue;
        // Named before it exists, so that a kill never leaves a copy nobody removes.
        if (m_bulkRecord != nullptr)
            m_bulkRecord->Add(file);
        if (!WriteWholeFile(file, resource.data, resource.size, true))
            return E_FAIL;
        path = file;
        return S_OK;
    }
    return E_FAIL;
}

int32_t LZirazoLibrary::SaveCurrentZirazo(const WideString& name, const WideString& author)
{
    if (!IsValidZirazoName(name) || FindEntryByName(name) >= 0)
        return E_INVALIDARG;
    const WideString file = ZirazoPath(PresetsFolder(), name);
    if (PathExists(file))
        return E_FAIL;
    IZirazoParamEngine* engine = Application().GetParamEngine();
    if (engine == nullptr)
        return E_FAIL;
    engine->SetParamValue(kZirazoNameId, MakeZirazoText(name));
    engine->SetParamValue(kZirazoAuthorId, MakeZirazoText(author));
    ValueArray values;
    engine->GetParamValues(ParamRange{0, static_cast<int32_t>(kPresetParamIDCount)}, values, -1);
    // Offline the engine refuses the two sets; the file still carries what the user typed.
    SetFirst(values, kZirazoNameId, MakeZirazoText(name));
    SetFirst(values, kZirazoAuthorId, MakeZirazoText(author));
    if (Failed(Write(file, values)))
        return E_FAIL;
    const ZirazoTags tags = ReadEngineTags(*engine);
    const int32_t added = AddEntry(name, LZirazoDescriptor::Create(file, author, WideString(), tags, false));
    // A preset the document does not list would come back as a stray file at the next start.
    if (added < 0)
        RemoveFile(file);
    return added;
}

int32_t LZirazoLibrary::DuplicateEntry(const WideString& sourceName, const WideString& newName,
                                       const WideString& newAuthor)
{
    const int32_t index = FindEntryByName(sourceName);
    if (index < 0 || !IsValidZirazoName(newName))
        return E_INVALIDARG;
    const ConstRCPtr<LZirazoDescriptor> source = GetAt(static_cast<uint32_t>(index))->GetDescriptor();
    if (!FileExists(source->GetFilePath()))
        return E_FAIL;
    const WideString file = ZirazoPath(GetFolderPath(source->GetFilePath()), newName);
    if (PathExists(file))
        return E_INVALIDARG;
    if (Failed(CopyFileTo(source->GetFilePath(), file, false)))
        return E_FAIL;
    ValueArray values;
    if (Read(file, values) != kZirazoLoadOk) {
        RemoveFile(file);
        return E_FAIL;
    }
    SetFirst(values, kZirazoNameId, MakeZirazoText(newName));
    SetFirst(values, kZirazoAuthorId, MakeZirazoText(newAuthor));
    for (uint32_t slot = 0; slot < kZirazoTagSlotCount; ++slot)
        SetFirst(values, kZirazoFirstTagId + slot, Tag(source->GetTags(), slot));
    if (Failed(Write(file, values))) {
        RemoveFile(file);
        return E_FAIL;
    }
    RCPtr<LZirazoDescriptor> copy =
        LZirazoDescriptor::Create(file, newAuthor, source->GetNotes(), source->GetTags(), source->IsFavourite());
    const int32_t added = AddEntry(newName, copy);
    if (added < 0)
        RemoveFile(file);
    return added;
}

int32_t LZirazoLibrary::OnRemoveEntry(const WideString& name, RCPtr<LZirazoDescriptor>&)
{
    const int32_t index = FindEntryByName(name);
    if (index < 0)
        return E_INVALIDARG;
    return Failed(RemoveFile(GetAt(static_cast<uint32_t>(index))->GetDescriptor()->GetFilePath())) ? E_FAIL : S_OK;
}

int32_t LZirazoLibrary::OnRenameEntry(const WideString&, const WideString& newName)
{
    const int32_t index = FindEntryByName(newName);
    if (index < 0)
        return E_FAIL;
    RCPtr<Entry> entry = GetMutableAt(static_cast<uint32_t>(index));
    const ConstRCPtr<LZirazoDescriptor> old = entry->GetDescriptor();
    const WideString file = ZirazoPath(GetFolderPath(old->GetFilePath()), newName);
    if (PathExists(file))
        return E_INVALIDARG;
    if (Failed(CopyFileTo(old->GetFilePath(), file, false)))
        return E_FAIL;
    // The old file goes only once the new one holds the new name, so a failure loses nothing.
    ValueArray values;
    const bool renamed = Read(file, values) == kZirazoLoadOk && SetFirst(values, kZirazoNameId, MakeZirazoText(newName))
                         && Succeeded(Write(file, values));
    if (!renamed) {
        RemoveFile(file);
        return E_FAIL;
    }
    RemoveFile(old->GetFilePath());
    entry->SetDescriptor(
        LZirazoDescriptor::Create(file, old->GetAuthor(), old->GetNotes(), old->GetTags(), old->IsFavourite()));
    return S_OK;
}

int32_t LZirazoLibrary::OnModifyEntry(const WideString&, const ConstRCPtr<LZirazoDescriptor>& descriptor)
{
    ValueArray values;
    // A file that cannot be read completely is never written back from what was read of it.
    if (Read(descriptor->GetFilePath(), values) != kZirazoLoadOk)
        return E_FAIL;
    SetLibraryInfo(values, *descriptor);
    return Write(descriptor->GetFilePath(), values);
}

RCPtr<LNotificationCenter> LZirazoLibrary::GetNotificationCenter()
{
    return GetNamedNotificationCenter(kZirazoLibraryCenterName);
}

HRESULT LZirazoLibrary::CheckEntryName(const WideString& name) const
{
    return IsValidZirazoName(name) ? S_OK : E_INVALIDARG;
}

} // namespace KX
