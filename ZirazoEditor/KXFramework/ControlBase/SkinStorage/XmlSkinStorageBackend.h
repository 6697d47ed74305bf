#pragma once
// KX::XmlSkinStorageBackend: the XML storage of the skin, the control factory's fallback when
// the JSON application document cannot be read. It reads two string-table documents and one
// skins document (each a "KXXML" resource or a file) with expat and builds the descriptors as
// the elements arrive. Every element is known by its name alone; what it means depends on the
// open sections, the current descriptor and the current look. Elements that have nothing to act
// on are ignored.

#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/CreateParamTable.h"
#include "KXFramework/ControlBase/Looks/LookDescriptor.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/ControlBase/Looks/VisualPartDescriptor.h"
#include "KXFramework/Utilities/Graphics/Colorizer.h"
#include "KXFramework/Utilities/Storage/RCPtrArray.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace KX {

// The table a string-table document fills: (empty, application name) is the application-wide
// table, (owner class, control name) that of a sub-control.
struct XmlStringTableKey {
    WideString owner;
    WideString control;

    bool operator<(const XmlStringTableKey& other) const;
};

using XmlStringTableMap = std::map<XmlStringTableKey, RCPtr<LStringTable>>;
using XmlAttributes = std::map<WideString, WideString>;

class XmlSkinStorageBackend {
public:
    explicit XmlSkinStorageBackend(const WideString& applicationName);
    ~XmlSkinStorageBackend();
    XmlSkinStorageBackend(const XmlSkinStorageBackend&) = delete;
    XmlSkinStorageBackend& operator=(const XmlSkinStorageBackend&) = delete;

    // A location other than "::" gets a trailing separator.
    void SetLocation(const WideString& location);
    const WideString& GetLocation() const noexcept { return m_location; }

    // The first document, then the second; the first failure is the result.
    HRESULT LoadStringTables(const WideString& firstSource, const WideString& secondSource);
    HRESULT LoadStringTableDocument(const WideString& source);
    // Appends a root descriptor per top-level Skin to the skins list.
    HRESULT LoadSkins(const WideString& source);
    enum class DocumentKind { kStringTables, kSkins };
    // Readies the reader for a document of that kind; the loads call it before their parse.
    void BeginDocument(DocumentKind kind);
    // Parses one whole document (length 0: up to the first zero byte). E_FAIL for a document
    // expat rejects or an element that breaks the load; what was built before stays.
    HRESULT Parse(const uint8_t* bytes, size_t length);

    // Every table read so far, across all string-table documents.
    const XmlStringTableMap& GetStringTables() const noexcept { return m_stringTables; }
    const RCPtrArray<LControlDescriptor>& GetSkins() const noexcept { return m_skins; }
    const WideString& GetApplicationName() const noexcept { return m_applicationName; }
    // The image and mask files the skins document named, in code-unit order.
    WideStringArray GetImageFileNames() const;
    WideString ResolvePath(const WideString& name) const;
    // Lower-cases the name unless a skin source folder is set, then resolves it.
    WideString ResolveImageFile(WideString& name) const;

    // The element handlers (called by the expat callbacks; public for the tests' sake).
    void XMLStartElement(const WideString& name, const XmlAttributes& attributes);
    void XMLEndElement(const WideString& name);
    void XMLCharacterData(const WideString& text);

    // Each gives false, leaving the value unchanged, when the attribute is absent.
    static bool GetAttribute(const XmlAttributes& attributes, const char* name, WideString& value);
    static bool GetBoolAttribute(const XmlAttributes& attributes, const char* name, bool& value);
    static bool GetFloatAttribute(const XmlAttributes& attributes, const char* name, float& value);
    static bool GetIntAttribute(const XmlAttributes& attributes, const char* name, int32_t& value);

private:
    struct PendingFont {
        WideString name;
        float size{0.0f};
        int32_t style{-1};
        bool inherits{false};
        bool sizeIsRelative{false};
    };

    void RebuildStringTables();
    void StartStringTableElement(const WideString& name, const XmlAttributes& attributes);
    void StartSkinElement(const WideString& name, const XmlAttributes& attributes);
    void EndSkinElement(const WideString& name);

    void StartSkin(const XmlAttributes& attributes);
    void StartFontTranslation(const XmlAttributes& attributes);
    void StartSubControl(const XmlAttributes& attributes);
    void ReadLayoutAttributes(const XmlAttributes& attributes, LControlDescriptor& descriptor);
    void EndSubControl();
    void StartCreateParam(const XmlAttributes& attributes);
    void StartLookList(const XmlAttributes& attributes);
    void StartLookReference(const XmlAttributes& attributes);
    void StartLookDefinition(const XmlAttributes& attributes);
    void StartClientPart(const XmlAttributes& attributes);
    void StartTextProperties(const XmlAttributes& attributes);
    void StartNonClientPart(const XmlAttributes& attributes);
    void FinishNamedLook();
    void StartColorizer(const XmlAttributes& attributes);
    void StartPart(const XmlAttributes& attributes);
    void AddCreateParamText(const WideString& text);
    RCPtr<LControlDescriptor> NewControlDescriptor(const WideString& className, const WideString& name,
        const LControlDescriptor* enclosing) const;

    RCPtrArray<LControlDescriptor> m_enclosing;
    WideString m_location;
    WideString m_applicationName;
    int32_t m_readerLanguage{-1};
    // The entries of every table; the tables handed out are made of them.
    std::map<XmlStringTableKey, StringTableEntries> m_entries;
    XmlStringTableMap m_stringTables;
    RCPtrArray<LControlDescriptor> m_skins;
    int32_t m_currentSkinIndex{0};
    bool m_skipRoot{false};
    bool m_stringTableMode{false};
    bool m_inCreateParam{false};
    StringTableEntries* m_currentEntries{nullptr};
    XmlStringTableKey m_currentTableKey;
    WideString m_currentId;
    WideString* m_currentText{nullptr};
    WideString m_currentParamType;
    bool m_collectingText{false};
    RCPtr<LControlDescriptor> m_currentDescriptor;
    // One flag per open SubControl element: whether it made a descriptor (its end tag acts).
    std::vector<bool> m_openSubControls;
    RCPtr<LookList> m_currentLookList;
    RCPtr<LCreateParamTable> m_currentParamTable;
    bool m_inLooksSection{false};
    // The look definition being read: its name and the values its children give. Looks are
    // values, so the look is made whole at the definition's end tag.
    bool m_inLookDefinition{false};
    WideString m_lookName;
    ConstRCPtr<LDockedPart> m_lookClientPart;
    ConstRCPtr<LNonClientList> m_lookNonClientList;
    ConstRCPtr<LLookTextDescriptor> m_lookText;
    DockedPartList m_dockedParts;
    WideString m_nonClientListName;
    std::map<WideString, ConstRCPtr<LColorizer>> m_colorizers;
    std::map<WideString, ConstRCPtr<LVisualPartDescriptor>> m_parts;
    std::map<WideString, RCPtr<LLookDescriptor>> m_looks;
    std::map<WideString, RCPtr<LookList>> m_lookLists;
    PendingFont m_pendingFont;
    std::map<WideString, WideString> m_fontTranslations;
    int32_t m_fontLocale{0};
    bool m_hasFontLocale{false};
    std::set<WideString> m_imageNames;
};

} // namespace KX
