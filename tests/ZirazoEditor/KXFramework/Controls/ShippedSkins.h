#pragma once
// The control skins of the shipped application descriptor (the program's resources), for tests
// that make controls dressed as the program dresses them.

#include "ButtonTestSupport.h"

#include "KXFramework/ControlBase/SkinStorage/JsonSkinStorageBackend.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/Utilities/Storage/FrameworkConstants.h"

namespace KX::Testing {

class ShippedSkins {
public:
    // False when the descriptor does not load from the resources.
    bool Load()
    {
        m_storage.SetRootPath(WideString(u"::"));
        RCPtr<LApplicationDescriptor> application;
        return m_storage.LoadApplication(application, ApplicationDescriptorFileName) == S_OK;
    }
    // A descriptor of the class with the shipped skin of that name, placed in its parent's
    // client area and labelled when a label is given; empty when the descriptor has no such skin.
    RCPtr<LControlDescriptor> Descriptor(const char16_t* className, const char16_t* skin, const char16_t* name,
        const Place& place, const char16_t* label = nullptr) const
    {
        const auto found = m_storage.GetControlSkins().find({WideString(className), WideString(skin), {}});
        if (found == m_storage.GetControlSkins().end())
            return {};
        RCPtr<LControlDescriptor> descriptor(
            new LControlDescriptor(WideString(className), WideString(name), WideString(), WideString(u"Plain")));
        descriptor->SetSkinDescriptor(found->second);
        descriptor->SetLayout(PlacedLayout(place));
        if (label) {
            StringTableEntries entries;
            entries[WideString(u"LABEL")].strings[9] = WideString(label);
            descriptor->SetStringTable(LStringTable::Create(entries));
        }
        return descriptor;
    }

private:
    JsonSkinStorageBackend m_storage;
};

} // namespace KX::Testing
