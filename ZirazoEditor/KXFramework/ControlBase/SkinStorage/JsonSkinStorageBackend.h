#pragma once
// KX::JsonSkinStorageBackend: the JSON storage of the skin. It loads the application document
// (from the program's resources under "::" or from a folder) and keeps the control skins read
// with it; for the editors it loads single parts, non-client lists and looks from the component
// files of the skin folder, and lists and resolves the image files of the skin folders.

#include "KXFramework/ControlBase/Descriptors/AppSkin.h"
#include "KXFramework/ControlBase/Descriptors/ApplicationDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/ControlSkinKey.h"
#include "KXFramework/ControlBase/Looks/DockedPart.h"
#include "KXFramework/ControlBase/Looks/LookDescriptorBase.h"
#include "KXFramework/ControlBase/Looks/LookTextDescriptor.h"
#include "KXFramework/ControlBase/Looks/NonClientList.h"
#include "KXFramework/ControlBase/Looks/VisualPartDescriptor.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace KX {

class JsonDescriptorReader;
// The records of the documents (JsonSkinRecords.h) stay out of this header, which the control
// factory and so nearly every unit includes: they bring in nlohmann-json.
struct JsonImageReference;
struct JsonPartRecord;
struct JsonNonClientListRecord;
struct JsonLookRecord;
struct JsonClientPartRecord;
struct JsonLookTextRecord;

class JsonSkinStorageBackend {
public:
    JsonSkinStorageBackend() = default;

    void SetRootPath(const WideString& path) { m_rootPath = path; }
    const WideString& GetRootPath() const noexcept { return m_rootPath; }
    // The control-skin table is replaced whatever the result (empty after a failure). The parsed
    // document is kept until ReleaseParsedDocument: freeing its nodes costs a start several
    // milliseconds, which the program spends once its first frame is on the screen.
    HRESULT LoadApplication(RCPtr<LApplicationDescriptor>& application, const WideString& documentName);
    // The nodes are freed on a thread of their own: on the UI thread they kept the instrument's
    // first answers waiting. The next release and the storage's end wait for that thread.
    void ReleaseParsedDocument();
    const ControlSkinTable& GetControlSkins() const noexcept { return m_controlSkins; }

    // The component of that name from its file in the skin folder; null when there is no file or
    // it cannot be built. Each file is read once: its answer (null too) is kept, except when the
    // file fails to read or breaks a rule, so it is tried again next time.
    ConstRCPtr<LVisualPartDescriptor> GetPart(const WideString& name) const;
    ConstRCPtr<LNonClientList> GetNonClientList(const WideString& name) const;
    ConstRCPtr<LLookDescriptorBase> GetLook(const WideString& name) const;
    // The names of the component files, without extension, in listing order.
    WideStringArray GetPartNames() const;
    WideStringArray GetNonClientListNames() const;
    WideStringArray GetLookNames() const;

    // The PNG files of the images folder and the shared images folder, each once, sorted.
    WideStringArray GetImageNames() const;
    // The first existing images-folder or shared-images-folder path of the name, else empty.
    WideString ResolveImagePath(const WideString& imageName) const;
    // The reference with its file name made root / "Images" / name.
    JsonImageReference MakeImagePath(const JsonImageReference& reference) const;

    // The readers of the three documents. Each catches every error and gives E_FAIL with its
    // outputs untouched. Given a place for it, the application reader leaves the parsed document
    // there instead of freeing it.
    static HRESULT ReadApplicationResource(RCPtr<LApplicationDescriptor>& application, ControlSkinTable& controlSkins,
        const JsonSkinStorageBackend& backend, const WideString& documentName, nlohmann::json* parsedDocument = nullptr);
    // With an application reader, the document may name its looks and control records.
    static HRESULT ReadSkinResource(RCPtr<LAppSkin>& skin, const WideString& baseLocation, const WideString& documentName,
        const JsonDescriptorReader* application = nullptr);
    // A control record that leads back to itself is not caught: it ends the whole load.
    static HRESULT ReadControlSkinDocument(RCPtr<LSkinDescriptor>& skin, const WideString& baseLocation,
        const WideString& className, const WideString& skinName, const WideStringArray& suffixes,
        ControlSkinTable& separateDocuments, ControlSkinsInProgress& inProgress);

private:
    template <class T>
    using ComponentCache = std::map<WideString, ConstRCPtr<T>>;

    // Only the named creations: a component file has no anonymous objects.
    ConstRCPtr<LVisualPartDescriptor> BuildPart(const JsonPartRecord& record) const;
    // A docked part whose part cannot be had is still made, without a part.
    ConstRCPtr<LNonClientList> BuildNonClientList(const JsonNonClientListRecord& record) const;
    // Null when its list or its text part cannot be had.
    ConstRCPtr<LLookDescriptorBase> BuildLook(const JsonLookRecord& record) const;
    ConstRCPtr<LDockedPart> BuildClientDockedPart(const JsonClientPartRecord& record) const;
    ConstRCPtr<LLookTextDescriptor> BuildLookText(const JsonLookTextRecord& record) const;

    WideString m_rootPath;
    ControlSkinTable m_controlSkins;
    // Shared, not held by value: its deleter is made where the type is whole, so this header needs
    // only nlohmann-json's declarations.
    std::shared_ptr<nlohmann::json> m_parsedApplication;
    // The thread freeing the last released document (a std::jthread, which joins when dropped),
    // held untyped so that this header needs no <thread>.
    std::shared_ptr<void> m_releasing;
    // The caches only grow: the editors ask for the same components again and again.
    mutable ComponentCache<LVisualPartDescriptor> m_parts;
    mutable ComponentCache<LNonClientList> m_nonClientLists;
    mutable ComponentCache<LLookDescriptorBase> m_looks;
};

// The whole file; std::runtime_error "failed to read file" when it cannot be read.
std::vector<uint8_t> ReadFileBytes(const WideString& path);
// The regular files (no links) of the folder whose extension is exactly the given one (".png"),
// in listing order, with or without the extension; empty for a missing folder.
WideStringArray ListFilesWithExtension(const WideString& folder, const WideString& extension, bool withExtension);

} // namespace KX
