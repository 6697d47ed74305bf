/*
 * Loads the string tables and then the skins through the XML storage, and turns the result into an
 * application descriptor. The tables are copied out of the storage and handed down each skin's
 * control tree, where a control finds its table by its owner and its own name. Each root with a
 * skin then becomes an application skin holding its direct children, the root's font and a copy of
 * the application-wide table. The caller's descriptor is assigned at the very end, after both
 * loads have succeeded.
 */
#include "KXFramework/ControlBase/SkinStorage/XmlApplicationLoad.h"

#include "KXFramework/ControlBase/Descriptors/AppSkin.h"
#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"

namespace KX {

namespace {

const WideString kApplicationResourceLocation("::");

// For Skins.xml, "::" gives "::APP_SKINS", while "C:/App" and "C:/App/" both give
// "C:/App/Skins.xml".
WideString SourceOf(const WideString& location, const char* resourceKey, const char* fileName)
{
    if (location == kApplicationResourceLocation)
        return location + WideString(resourceKey);
    if (location.EndsWith(WideString("/")))
        return location + WideString(fileName);
    return location + WideString("/") + WideString(fileName);
}

// The application name that keys the application-wide table, fixed by the first XML load.
const WideString& ApplicationNameOfFirstLoad(const XmlSkinStorageBackend& storage)
{
    static const WideString name = storage.GetApplicationName();
    return name;
}

// Refers to the caller's table map without copying it, so the map has to outlive the assigner.
class TableAssigner {
public:
    TableAssigner(const XmlStringTableMap& tables, const WideString& applicationName, uint32_t currentLanguage)
        : m_tables(tables), m_applicationName(applicationName), m_currentLanguage(static_cast<int32_t>(currentLanguage))
    {
    }

    // A private copy of the table under the key; null when there is none.
    RCPtr<LStringTable> CopyOf(const XmlStringTableKey& key) const
    {
        const auto found = m_tables.find(key);
        if (found == m_tables.end() || !found->second)
            return {};
        // Built from the entries, so setting the languages here leaves the loaded table as it was.
        RCPtr<LStringTable> copy(new LStringTable(found->second->GetEntries()));
        copy->currentLanguage = m_currentLanguage;
        copy->secondLanguage = kLanguageEnglish;
        return copy;
    }

    // The sub-controls of the descriptor get their tables, keyed by its class name (or by the
    // application name when it has no name), down the whole tree.
    void AssignBelow(const LControlDescriptor& descriptor) const
    {
        const RCPtr<LSkinDescriptor>& skin = descriptor.GetSkinDescriptor();
        if (!skin || !skin->GetSubControls())
            return;
        // A top-level root has no control name, so its direct children are looked up under the
        // application name; deeper controls use the class name of the control around them.
        const WideString owner = descriptor.GetControlName().IsEmpty() ? m_applicationName : descriptor.GetClassName();
        const SubControlList& list = *skin->GetSubControls();
        for (uint32_t index = 0; index < list.GetCount(); ++index) {
            const RCPtr<LControlDescriptor>& child = *list.GetAt(index);
            // A child without a table of its own is left as it is, and the walk still goes on
            // below it.
            if (RCPtr<LStringTable> table = CopyOf(XmlStringTableKey{owner, child->GetControlName()}))
                child->SetStringTable(table);
            AssignBelow(*child);
        }
    }

private:
    const XmlStringTableMap& m_tables;
    WideString m_applicationName;
    int32_t m_currentLanguage;
};

} // namespace

HRESULT LoadXmlApplication(XmlSkinStorageBackend& storage, const WideString& location,
    const WideString& factoryName, uint32_t currentLanguage, RCPtr<LApplicationDescriptor>& descriptor)
{
    storage.SetLocation(location);
    HRESULT result = storage.LoadStringTables(SourceOf(location, "APP_STRINGS", "StringTables.xml"),
        SourceOf(location, "FRAMEWORK_STRINGS", "FrameworkStrings.xml"));
    if (Failed(result))
        return result;
    const XmlStringTableMap tables = storage.GetStringTables();
    result = storage.LoadSkins(SourceOf(location, "APP_SKINS", "Skins.xml"));
    if (Failed(result))
        return result;

    const TableAssigner assigner(tables, ApplicationNameOfFirstLoad(storage), currentLanguage);
    RCPtrArray<LAppSkin> appSkins;
    const RCPtrArray<LControlDescriptor>& roots = storage.GetSkins();
    for (uint32_t index = 0; index < roots.GetCount(); ++index) {
        const LControlDescriptor& root = **roots.GetAt(index);
        const RCPtr<LSkinDescriptor>& skin = root.GetSkinDescriptor();
        if (!skin)
            continue;
        assigner.AssignBelow(root);
        RCPtrArray<LControlDescriptor> controls;
        const SubControlList& list = *skin->GetSubControls();
        for (uint32_t child = 0; child < list.GetCount(); ++child)
            controls.Add(*list.GetAt(child));
        // The application-wide table has an empty owner in its key. The controls array holds the
        // same descriptors that AssignBelow has just given their tables.
        appSkins.Add(LAppSkin::Create(AppSkinName(skin->GetSkinName()), root.GetFont(),
            assigner.CopyOf(XmlStringTableKey{WideString(), ApplicationNameOfFirstLoad(storage)}), controls));
    }
    descriptor = LApplicationDescriptor::Create(factoryName, appSkins);
    return result;
}

} // namespace KX
