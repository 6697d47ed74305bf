#pragma once
// KX::JsonDescriptorReader: the reading context of one JSON skin document (the application
// document, an application-skin document or a separate control-skin document): its base
// location ("::" for the program's resources, else a folder), the parsed document, its four
// name tables and the control skins read so far. Every read throws on a broken record; only the
// storage's loading operations catch.

#include "KXFramework/ControlBase/Descriptors/AppSkin.h"
#include "KXFramework/ControlBase/Descriptors/ApplicationDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/ControlSkinKey.h"
#include "KXFramework/ControlBase/Descriptors/CreateParamTable.h"
#include "KXFramework/ControlBase/Text/FontDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/ControlBase/Looks/LookDescriptor.h"
#include "KXFramework/ControlBase/Looks/LookDescriptorBase.h"
#include "KXFramework/ControlBase/Looks/NonClientList.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/ControlBase/Looks/VisualPartDescriptor.h"
#include "KXFramework/ControlBase/SkinStorage/JsonSkinRecords.h"
#include "KXFramework/ControlBase/SkinStorage/JsonValues.h"
#include "KXFramework/Utilities/Graphics/Colorizer.h"

#include <map>
#include <optional>
#include <vector>

namespace KX {

// Where a document name is looked for.
enum class JsonFolderSet { kApplication, kApplicationSkin, kImage };

// A control record that leads back to itself: it ends the whole load, through every separate
// document, instead of being read without end.
struct ControlSkinCycle : std::runtime_error {
    ControlSkinCycle() : std::runtime_error("control skin refers to itself") {}
};

class JsonDescriptorReader : private JsonRecordNames {
public:
    using Json = JsonValues::Json;

    JsonDescriptorReader(const WideString& baseLocation, const Json& document, ControlSkinTable& separateDocuments,
        ControlSkinsInProgress& inProgress);

    WideString ResolveFile(const WideString& name, JsonFolderSet folders) const;

    // The editors' skin document dresses its panels with the application's standard controls: it
    // may name the looks and control records the application document has read.
    void BorrowRecords(const JsonDescriptorReader& application);
    void ReadSections();
    void ReadControls();
    RCPtr<LApplicationDescriptor> ReadApplication();
    RCPtr<LAppSkin> ReadAppSkinRecord(const Json& record);
    RCPtr<LAppSkin> ReadAppSkinDocument(const WideString& skinName);

    RCPtr<LSkinDescriptor> ReadControlRecord(const Json& record);
    RCPtr<LSkinDescriptor> ReadControlSkinBody(const WideString& className, const WideString& skinName);
    RCPtrArray<LControlDescriptor> ReadSubControls(
        const Json& list, const WideString& ownerClassName, const WideString& ownerSkinName);
    RCPtr<LControlDescriptor> ReadSubControl(
        const Json& record, const WideString& ownerClassName, const WideString& ownerSkinName);
    RCPtr<LSkinDescriptor> FindControlSkin(const ControlSkinKey& key);
    RCPtr<LLayoutDescriptor> ReadLayout(const Json& object);
    ConstRCPtr<LCreateParamTable> ReadCreateParams(const Json& list);
    RCPtr<LStringTable> ReadStringTable(const Json& list);
    RCPtr<LookList> ReadLookList(const Json& list);

    // The visual sections, in this order: records name only objects of earlier sections.
    void ReadColorizers(const Json& records);
    void ReadParts(const Json& records);
    void ReadNonClientLists(const Json& records);
    void ReadLooks(const Json& records);

    // A named record's own object first; the anonymous one of its values when that gives none.
    static ConstRCPtr<LColorizer> MakeColorizer(const JsonColorizerRecord& record);
    static ConstRCPtr<LColorizer> MakeAnonymousColorizer(const JsonColorizerRecord& record);
    ConstRCPtr<LVisualPartDescriptor> MakePart(const JsonPartRecord& record) const;
    ConstRCPtr<LNonClientList> MakeNonClientList(const JsonNonClientListRecord& record) const;
    ConstRCPtr<LLookDescriptorBase> MakeLook(const JsonLookRecord& record) const;

    ControlSkinTable& GetControlSkins() noexcept { return m_controlSkins; }
    const std::map<WideString, ConstRCPtr<LColorizer>>& GetColorizers() const noexcept { return m_colorizers; }
    const std::map<WideString, ConstRCPtr<LVisualPartDescriptor>>& GetParts() const noexcept { return m_parts; }
    const std::map<WideString, ConstRCPtr<LNonClientList>>& GetNonClientLists() const noexcept { return m_nonClientLists; }
    const std::map<WideString, RCPtr<LLookDescriptor>>& GetLooks() const noexcept { return m_looks; }

private:
    struct AppSkinBody {
        WideStringArray suffixes;
        RCPtr<LFontDescriptor> font;
        RCPtr<LStringTable> stringTable;
        RCPtrArray<LControlDescriptor> subControls;
    };

    AppSkinBody ReadAppSkinBody(const Json& record, const WideString& skinName);
    RCPtr<LSkinDescriptor> ReadControlRecordOnce(const Json& record, const ControlSkinKey& key);
    RCPtr<LSkinDescriptor> ExternalControlSkin(const ControlSkinKey& key, const Json& record);
    const Json* FindControlRecord(const ControlSkinKey& key);
    RCPtr<LFontDescriptor> ReadSubControlFont(const Json* font, bool& inheritsFromParent);
    void ReadAxis(const Json& object, PositionPlacement& position, SizePlacement& size, LimitPlacement& minSize,
        LimitPlacement& maxSize);
    void CheckColorizer(const WideString& name) const override;
    void CheckPart(const WideString& name, const char* message) const override;
    void CheckNonClientList(const WideString& name) const override;
    WideString ResolveImage(const WideString& file, bool isMask) const override;

    WideString m_baseLocation;
    const Json& m_document;
    std::map<WideString, ConstRCPtr<LColorizer>> m_colorizers;
    std::map<WideString, ConstRCPtr<LVisualPartDescriptor>> m_parts;
    std::map<WideString, ConstRCPtr<LNonClientList>> m_nonClientLists;
    std::map<WideString, RCPtr<LLookDescriptor>> m_looks;
    // The application's looks that the editors' skin document may name (BorrowRecords).
    std::map<WideString, RCPtr<LLookDescriptor>> m_borrowedLooks;
    // The image and mask locations found so far, by the name the document gives.
    mutable std::map<WideString, WideString> m_resolvedImages;
    WideStringArray m_currentSuffixes;
    ControlSkinTable m_controlSkins;
    // The records of "controls" looked at so far, by class name in document order, each with its
    // skin name once read; the rest of the array is looked at only when a record is not among them.
    struct ControlRecordEntry {
        const Json* record;
        std::optional<WideString> skinName;
    };
    std::multimap<WideString, ControlRecordEntry> m_controlRecordsByClass;
    size_t m_controlRecordsSeen{0};
    ControlSkinTable& m_separateDocuments;
    ControlSkinsInProgress& m_inProgress;
};

// The skin's font of an application skin record: "family", "size" and "style" over a default font.
RCPtr<LFontDescriptor> ReadAppSkinFont(const JsonValues::Json* font);

} // namespace KX
