/*
 * Turns JSON skin documents and component files into skin descriptor objects. The three static
 * readers find a document's file, parse it, run a JsonDescriptorReader over it and assign their
 * outputs only once reading has succeeded. The root path must be set before LoadApplication, since
 * documents are resolved against it. GetPart, GetNonClientList and GetLook share LoadComponent,
 * which reads a record from a file and builds the object from it; building a list or look asks for
 * its own components the same way, so one request can fill several caches. The functions at the
 * end do the plain file access.
 */
#include "KXFramework/ControlBase/SkinStorage/JsonSkinStorageBackend.h"

#include "KXFramework/ControlBase/SkinStorage/JsonDescriptorReader.h"
#include "KXFramework/ControlBase/SkinStorage/JsonDocumentParse.h"
#include "KXFramework/ControlBase/SkinStorage/JsonSkinRecords.h"
#include "KXFramework/ControlBase/SkinStorage/SkinUtils.h"
#include "KXFramework/Utilities/Storage/FrameworkConstants.h"
#include "KXFramework/Utilities/Storage/ResourceLoading.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <thread>

namespace KX {

namespace {

namespace fs = std::filesystem;

fs::path ToPath(const WideString& text)
{
    return fs::path(text.ToNarrow().GetConstBuffer());
}

WideString FromPath(const fs::path& path)
{
    return WideString(path.string().c_str());
}

JsonValues::Json Parse(const std::vector<uint8_t>& bytes)
{
    return ParseJsonDocument(bytes.data(), bytes.size());
}

// The file-name part up to its last ".".
WideString Stem(const WideString& documentName)
{
    // "Skins/Dark.v2.appskin" gives "Dark.v2": the folders and the last extension go, earlier dots
    // stay.
    return FromPath(ToPath(documentName).filename().stem());
}

// The component of a file, kept in its cache once built (null included); a file that fails to
// read, parse or convert gives null and stays out of the cache.
template <class Object, class ReadRecord, class Build>
ConstRCPtr<Object> LoadComponent(std::map<WideString, ConstRCPtr<Object>>& cache, const WideString& path,
    const WideString& name, ReadRecord read, Build build)
{
    // An empty path is answered without a cache entry, so a later request asks for the path again.
    if (path.IsEmpty())
        return {};
    const auto cached = cache.find(name);
    // The test is on the iterator, not on the object, because a stored null is an answer too and
    // must not lead to another read.
    if (cached != cache.end())
        return cached->second;
    try {
        // The null document makes the reader treat this as a single-component file, which has no
        // "name" key. The name asked for therefore has to be put into the record before it is
        // built, as the created object takes its name from there.
        auto record = read(Parse(ReadFileBytes(path)), nullptr);
        record.name = name;
        // Building may come back to this function for another cache: looks ask for lists and
        // parts, lists ask for parts, and parts ask for no other component. That order ends the
        // recursion; a component that could reach its own kind would need a check for cycles.
        ConstRCPtr<Object> object = build(record);
        cache.emplace(name, object);
        return object;
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

HRESULT JsonSkinStorageBackend::LoadApplication(RCPtr<LApplicationDescriptor>& application, const WideString& documentName)
{
    // The reader fills these locals, and the members are replaced from them whatever the result.
    // After a failure they are still empty, so no control skin of an earlier document survives,
    // while the caller's application stays as it was.
    ControlSkinTable table;
    JsonValues::Json parsed;
    const HRESULT result = ReadApplicationResource(application, table, *this, documentName, &parsed);
    m_parsedApplication = std::make_shared<JsonValues::Json>(std::move(parsed));
    m_controlSkins = std::move(table);
    return result;
}

void JsonSkinStorageBackend::ReleaseParsedDocument()
{
    if (!m_parsedApplication)
        return;
    // Dropping the old jthread joins it, so at most one document is being freed at a time.
    m_releasing.reset();
    // Moving the pointer into the closure leaves the member null, so a second call returns at the
    // test above. The closure is mutable because its body resets the captured pointer, which frees
    // the nodes on the new thread.
    m_releasing = std::make_shared<std::jthread>([document = std::move(m_parsedApplication)]() mutable { document.reset(); });
}

HRESULT JsonSkinStorageBackend::ReadApplicationResource(RCPtr<LApplicationDescriptor>& application,
    ControlSkinTable& controlSkins, const JsonSkinStorageBackend& backend, const WideString& documentName,
    JsonValues::Json* parsedDocument)
{
    try {
        ControlSkinTable noTable;
        ControlSkinsInProgress noneYet;
        const JsonValues::Json empty;
        // This reader exists only to resolve the file name, which must happen before there is a
        // document to read; hence the empty document and the unused tables.
        const WideString location = JsonDescriptorReader(backend.GetRootPath(), empty, noTable, noneYet)
                                        .ResolveFile(documentName, JsonFolderSet::kApplication);
        std::vector<uint8_t> bytes;
        if (location.IsEmpty() || Failed(LoadResourceOrFileBytes(location, WideString("KXJSON"), bytes)))
            return E_FAIL;
        JsonValues::Json document = Parse(bytes);
        {
            // The block ends the reader before the document it was given is moved out below. The
            // table and the set are declared ahead of the reader so that they outlive it.
            ControlSkinTable separateDocuments;
            ControlSkinsInProgress inProgress;
            JsonDescriptorReader reader(backend.GetRootPath(), document, separateDocuments, inProgress);
            // Read into a local first: an exception in here leaves both of the caller's outputs
            // untouched.
            RCPtr<LApplicationDescriptor> read = reader.ReadApplication();
            application = read;
            controlSkins = std::move(reader.GetControlSkins());
        }
        if (parsedDocument)
            *parsedDocument = std::move(document);
        return S_OK;
    } catch (...) {
        // A ControlSkinCycle that ReadControlSkinDocument lets through also ends here, so one
        // control record that leads back to itself fails the whole document.
        return E_FAIL;
    }
}

HRESULT JsonSkinStorageBackend::ReadSkinResource(RCPtr<LAppSkin>& skin, const WideString& baseLocation,
    const WideString& documentName, const JsonDescriptorReader* application)
{
    try {
        ControlSkinTable separateDocuments;
        ControlSkinsInProgress inProgress;
        const JsonValues::Json empty;
        const WideString location = JsonDescriptorReader(baseLocation, empty, separateDocuments, inProgress)
                                        .ResolveFile(documentName, JsonFolderSet::kApplicationSkin);
        std::vector<uint8_t> bytes;
        if (location.IsEmpty() || Failed(LoadResourceOrFileBytes(location, WideString("KXJSON"), bytes)))
            return E_FAIL;
        const JsonValues::Json document = Parse(bytes);
        JsonDescriptorReader reader(baseLocation, document, separateDocuments, inProgress);
        // The records have to be borrowed before the document is read, since its names are looked
        // up during reading.
        if (application)
            reader.BorrowRecords(*application);
        // A skin document carries no name of its own (AppSkinDocumentToJson writes none), so the
        // skin is called after its file.
        RCPtr<LAppSkin> read = reader.ReadAppSkinDocument(Stem(documentName));
        skin = read;
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT JsonSkinStorageBackend::ReadControlSkinDocument(RCPtr<LSkinDescriptor>& skin, const WideString& baseLocation,
    const WideString& className, const WideString& skinName, const WideStringArray& suffixes,
    ControlSkinTable& separateDocuments, ControlSkinsInProgress& inProgress)
{
    // Without a skin folder there are no separate documents.
    if (!SkinUtils::IsSkinFolderSet())
        return E_FAIL;
    // The file of exactly this variant: a skin whose variant has no file of its own is read from
    // the control records, never from the file of another variant.
    const WideStringArray& found = suffixes;
    const WideString path = SkinUtils::GetControlSkinFilePath(className, skinName, found);
    // With the error code, a failing file query counts as "no such file" instead of throwing.
    std::error_code error;
    if (path.IsEmpty() || !fs::is_regular_file(ToPath(path), error))
        return E_FAIL;
    // Class, skin name and suffixes together identify one file. The same key serves the table of
    // finished documents and the set of those still being read.
    const ControlSkinKey key{className, skinName, found};
    const auto stored = separateDocuments.find(key);
    if (stored != separateDocuments.end()) {
        // The first request receives the very object kept in the table; each later one gets a
        // duplicate, so changes to one use do not reach the others. The stored-separately flag is
        // set on the duplicate explicitly.
        RCPtr<LSkinDescriptor> copy = stored->second->Duplicate(WideString(), false);
        if (!copy)
            return E_FAIL;
        copy->SetStoredSeparately(stored->second->IsStoredSeparately());
        skin = copy;
        return S_OK;
    }
    // The set holds the documents now being read further up the call chain. If A refers to B and B
    // refers back to A, the set is {A, B} when A is asked for again, and this throws. It stands
    // outside the try block, so it is not turned into E_FAIL.
    if (inProgress.count(key))
        throw ControlSkinCycle();
    try {
        const JsonValues::Json document = Parse(ReadFileBytes(path));
        RCPtr<LSkinDescriptor> read;
        {
            inProgress.insert(key);
            // Takes the key out again on every way out of the block, exceptions included. A key
            // left behind would make a later, harmless reference to the same file look like a
            // cycle.
            struct Leave {
                ControlSkinsInProgress& set;
                const ControlSkinKey& key;
                ~Leave() { set.erase(key); }
            } leave{inProgress, key};
            JsonDescriptorReader reader(baseLocation, document, separateDocuments, inProgress);
            read = reader.ReadControlSkinBody(className, skinName);
        }
        read->SetStoredSeparately(true);
        // The suffixes of the file it came from: the writer names the file by them and writes them
        // into the record that refers to it, so the skin is found in the same file again.
        read->GetSuffixes() = found;
        // Entered only after a complete read, so a document that failed is tried again at the next
        // reference.
        separateDocuments.emplace(key, read);
        skin = read;
        return S_OK;
    } catch (const ControlSkinCycle&) {
        // This handler must stay ahead of the catch-all, which would reduce the cycle to the
        // E_FAIL of one inner document.
        throw;
    } catch (...) {
        return E_FAIL;
    }
}

ConstRCPtr<LVisualPartDescriptor> JsonSkinStorageBackend::GetPart(const WideString& name) const
{
    return LoadComponent(m_parts, SkinUtils::GetPartFilePath(name), name, ReadPartRecord,
        [this](const JsonPartRecord& record) { return BuildPart(record); });
}

ConstRCPtr<LNonClientList> JsonSkinStorageBackend::GetNonClientList(const WideString& name) const
{
    return LoadComponent(m_nonClientLists, SkinUtils::GetNonClientListFilePath(name), name, ReadNonClientListRecord,
        [this](const JsonNonClientListRecord& record) { return BuildNonClientList(record); });
}

ConstRCPtr<LLookDescriptorBase> JsonSkinStorageBackend::GetLook(const WideString& name) const
{
    return LoadComponent(m_looks, SkinUtils::GetLookFilePath(name), name, ReadLookRecord,
        [this](const JsonLookRecord& record) { return BuildLook(record); });
}

WideStringArray JsonSkinStorageBackend::GetPartNames() const
{
    return ListFilesWithExtension(SkinUtils::GetPartsFolder(), VisualPartFileSuffix, false);
}

WideStringArray JsonSkinStorageBackend::GetNonClientListNames() const
{
    return ListFilesWithExtension(SkinUtils::GetNonClientListsFolder(), NonClientListFileSuffix, false);
}

WideStringArray JsonSkinStorageBackend::GetLookNames() const
{
    return ListFilesWithExtension(SkinUtils::GetLooksFolder(), LookDescriptorFileSuffix, false);
}

// A part file embeds its colorizer; its image and mask are files of the root's images folder.
ConstRCPtr<LVisualPartDescriptor> JsonSkinStorageBackend::BuildPart(const JsonPartRecord& record) const
{
    ConstRCPtr<LColorizer> colorizer;
    // A part file yields an embedded colorizer, never a name. Were a name held here, std::get
    // would throw and LoadComponent would answer null.
    if (record.colorizer)
        colorizer = JsonDescriptorReader::MakeAnonymousColorizer(std::get<JsonColorizerRecord>(*record.colorizer));
    // A missing image or mask becomes a reference with an empty file, which MakeImagePath leaves
    // empty.
    const ImageReference image = ToImageReference(MakeImagePath(record.image.value_or(JsonImageReference{})));
    const ImageReference mask = ToImageReference(MakeImagePath(record.mask.value_or(JsonImageReference{})));
    // The cast relies on ResizeType having the record's numbers: 0 stretch, 1 tile, 2 center.
    const ResizeType resize = static_cast<ResizeType>(record.resize);
    const float alpha = record.alphaModulation.value_or(1.0f);
    // The presence of an image record decides the kind of part. An image part does not use the
    // record's width and height; only a color part takes its size from them.
    if (record.image)
        return LVisualPartDescriptor::CreateImagePart(record.name, image, resize, colorizer, alpha, mask);
    return LVisualPartDescriptor::CreateColorPart(
        record.name, colorizer, BitmapSize{record.width, record.height}, resize, alpha, mask);
}

ConstRCPtr<LNonClientList> JsonSkinStorageBackend::BuildNonClientList(const JsonNonClientListRecord& record) const
{
    DockedPartList parts;
    parts.reserve(record.parts.size());
    // Entries keep the order of the records. A part named by several of them is taken from
    // GetPart's cache after its first successful load.
    for (const JsonDockedPartRecord& docked : record.parts)
        parts.push_back(LDockedPart::Create(GetPart(docked.partName), PlacementOf(docked)));
    return LNonClientList::Create(record.name, parts);
}

ConstRCPtr<LLookDescriptorBase> JsonSkinStorageBackend::BuildLook(const JsonLookRecord& record) const
{
    // A client part that cannot be loaded does not stop the look, unlike a missing list or text
    // part below.
    const ConstRCPtr<LDockedPart> clientPart = BuildClientDockedPart(record.clientPart);
    ConstRCPtr<LNonClientList> list;
    // No list named is fine and leaves the list null; a named list that cannot be had makes the
    // whole look null, and LoadComponent keeps that null.
    if (record.nonClientListName) {
        list = GetNonClientList(*record.nonClientListName);
        if (!list)
            return {};
    }
    ConstRCPtr<LLookTextDescriptor> text;
    if (record.text) {
        text = BuildLookText(*record.text);
        if (!text)
            return {};
    }
    return LLookDescriptorBase::Create(record.name, clientPart, list, text);
}

ConstRCPtr<LDockedPart> JsonSkinStorageBackend::BuildClientDockedPart(const JsonClientPartRecord& record) const
{
    return LDockedPart::Create(GetPart(record.partName),
        DockedPartPlacement::AllEdges(record.left, record.top, record.right, record.bottom));
}

ConstRCPtr<LLookTextDescriptor> JsonSkinStorageBackend::BuildLookText(const JsonLookTextRecord& record) const
{
    const ConstRCPtr<LVisualPartDescriptor> part = GetPart(record.partName);
    if (!part)
        return {};
    // The text record of a component file has no font, so the descriptor gets a null one.
    return ConstRCPtr<LLookTextDescriptor>(new LLookTextDescriptor(PlacementOf(record), part, ConstRCPtr<LFontDescriptor>()));
}

WideStringArray JsonSkinStorageBackend::GetImageNames() const
{
    static const WideString kPng(".png");
    // The set merges names found in both folders and puts them in order, as directory listings
    // come in no defined order.
    std::set<WideString> names;
    for (const WideString& folder : {SkinUtils::GetImagesFolder(), SkinUtils::GetSharedImagesFolder()}) {
        // The extension is kept so that a listed name can be handed to ResolveImagePath as it is.
        const WideStringArray listed = ListFilesWithExtension(folder, kPng, true);
        for (uint32_t index = 0; index < listed.GetCount(); ++index)
            names.insert(*listed.GetAt(index));
    }
    WideStringArray sorted;
    for (const WideString& name : names)
        sorted.Add(name);
    return sorted;
}

WideString JsonSkinStorageBackend::ResolveImagePath(const WideString& imageName) const
{
    // The images folder is tried first, so its file wins over a shared one of the same name.
    for (const WideString& folder : {SkinUtils::GetImagesFolder(), SkinUtils::GetSharedImagesFolder()}) {
        const WideString candidate = folder + WideString("/") + imageName;
        if (fs::exists(ToPath(candidate)))
            return candidate;
    }
    return WideString();
}

JsonImageReference JsonSkinStorageBackend::MakeImagePath(const JsonImageReference& reference) const
{
    JsonImageReference made = reference;
    // With root "S", the file "a.png" becomes S/Images/a.png and its rectangle stays the same. An
    // empty name must stay empty, or it would turn into the path of the folder and no longer mean
    // "no image".
    if (!made.file.IsEmpty())
        made.file = FromPath(ToPath(m_rootPath) / "Images" / ToPath(made.file));
    return made;
}

std::vector<uint8_t> ReadFileBytes(const WideString& path)
{
    // Opened at the end so that tellg gives the size; binary mode keeps that size equal to the
    // bytes read.
    std::ifstream stream(ToPath(path), std::ios::binary | std::ios::ate);
    if (!stream)
        throw std::runtime_error("failed to read file");
    const std::streamsize size = stream.tellg();
    stream.seekg(0);
    // A failed tellg gives -1, which would become a huge count if it were cast unclamped.
    std::vector<uint8_t> bytes(static_cast<size_t>(size < 0 ? 0 : size));
    stream.read(reinterpret_cast<char*>(bytes.data()), size);
    stream.close();
    // One test covers both steps: a short read sets the fail bit, and closing does not clear it.
    if (stream.fail())
        throw std::runtime_error("failed to read file");
    return bytes;
}

WideStringArray ListFilesWithExtension(const WideString& folder, const WideString& extension, bool withExtension)
{
    WideStringArray names;
    const fs::path directory = ToPath(folder);
    if (!fs::exists(directory))
        return names;
    const fs::path wanted = ToPath(extension);
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        // is_regular_file follows links, so a link to a file has to be excluded by its own test.
        if (entry.is_symlink() || !entry.is_regular_file())
            continue;
        const fs::path name = entry.path().filename();
        // Only the part from the last dot is compared, and case counts: "a.b.png" matches ".png",
        // "a.PNG" does not. The wanted text must therefore be a single extension with its dot.
        if (name.extension() != wanted)
            continue;
        names.Add(FromPath(withExtension ? name : name.stem()));
    }
    return names;
}

} // namespace KX
