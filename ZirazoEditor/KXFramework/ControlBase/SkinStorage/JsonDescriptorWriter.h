#pragma once
// KX::JsonDescriptorWriter: the writing context of one JSON skin document (the application
// document, the skin editor's application-skin file or a separately stored control skin). It
// registers every control reachable from what it writes and every look, non-client list, part
// and colorizer those use, each once by name, and writes the records in the format the JSON
// reader reads. The writers throw on every failure; only the saving entry points catch.

#include "KXFramework/ControlBase/Descriptors/AppSkin.h"
#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/ControlSkinKey.h"
#include "KXFramework/ControlBase/Descriptors/CreateParamTable.h"
#include "KXFramework/ControlBase/Text/FontDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/ControlBase/Looks/LookDescriptor.h"
#include "KXFramework/ControlBase/Looks/NonClientList.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/ControlBase/Looks/VisualPartDescriptor.h"
#include "KXFramework/Utilities/Graphics/Colorizer.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>

namespace KX {

using ControlSkinKeySet = std::set<ControlSkinKey>;

struct JsonDescriptorWriter {
    using Json = nlohmann::ordered_json;

    std::map<WideString, ConstRCPtr<LColorizer>> colorizers;
    std::map<WideString, ConstRCPtr<LVisualPartDescriptor>> parts;
    std::map<WideString, ConstRCPtr<LNonClientList>> nonClientLists;
    std::map<WideString, RCPtr<LLookDescriptor>> looks;
    std::map<ControlSkinKey, RCPtr<LControlDescriptor>> controls;
    WideString root;
    bool includeExternal{true};
    ControlSkinKeySet* written{nullptr};

    // Empties the visual maps, not the controls.
    void Clear();
    void AddControlTree(const RCPtr<LControlDescriptor>& control);
    // False when a control of that skin is registered already.
    bool AddControl(const RCPtr<LControlDescriptor>& control);
    void AddLooks(const LookList* lookList);
    // The parts, lists and colorizers the registered looks use; once per document.
    void CollectReferences();

    void WriteSharedSections(Json& document) const;
    Json WriteColorizer(const LColorizer& colorizer) const;
    Json WritePart(const LVisualPartDescriptor& part) const;
    Json WriteNonClientList(const LNonClientList& list) const;
    Json WriteDockedPart(const LDockedPart& docked) const;
    Json WriteLook(const LLookDescriptor& look) const;
    Json WriteLookText(const LLookTextDescriptor& text) const;
    Json WriteLookList(const LookList* lookList) const;
    Json WriteControlRecord(const LControlDescriptor& control) const;
    Json WriteSubControls(const IArray<RCPtr<LControlDescriptor>>& subControls);
    Json WriteSubControl(const RCPtr<LControlDescriptor>& control);
    Json WriteLayout(const LLayoutDescriptor& layout) const;
    Json WriteSkinFont(const LFontDescriptor* font) const;
    Json WriteControlFont(const LControlDescriptor& control) const;
    Json WriteStringTable(const LStringTable* table) const;
    Json WriteCreateParams(const LCreateParamTable& table) const;
    // A separately stored control skin's own document.
    Json WriteControlSkinDocument(const LSkinDescriptor* skin);
};

// The key a control's skin is registered under: its class, its skin's name and suffixes.
ControlSkinKey ControlSkinKeyOf(const LControlDescriptor& control);
// Whether the control's skin is stored in a document of its own.
bool IsExternal(const LControlDescriptor& control);

} // namespace KX
