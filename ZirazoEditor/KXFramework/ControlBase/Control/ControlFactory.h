#pragma once
// KX::LControlFactory: the entry point to everything the user interface is made of. It loads
// the application descriptor, keeps the registry of control classes (class name -> create
// function), remembers the active application skin and turns control descriptors into live
// controls. The application holds exactly one, from start-up to shut-down; it is the storage the
// looks ask for the components their tables lack.

#include "KXFramework/ControlBase/SkinStorage/JsonSkinStorageBackend.h"
#include "KXFramework/ControlBase/SkinStorage/XmlSkinStorageBackend.h"
#include "KXFramework/ControlBase/Descriptors/ControlCreateFunction.h"
#include "KXFramework/ControlBase/Looks/LookStorage.h"
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <map>

namespace KX {

class LApplicationDescriptor;
class LAppSkin;
class LControl;
class LControlDescriptor;
class LDockedPart;
class LLayoutDescriptor;
class LLookDescriptorBase;
class LNonClientList;
class LRootWindow;
class LStringTable;
class LVisualPartDescriptor;

class LControlFactory;
using ControlFactoryRCPtr = RCPtr<LControlFactory>;

class LControlFactory : public virtual LRefCountedObject, public ILookStorage {
public:
    enum StorageKind : int32_t { kNoStorage = 0, kXmlStorage = 1, kJsonStorage = 2 };

    static ControlFactoryRCPtr Create(const StringT<char16_t, char>& name);

    // --- loading ---
    // Loads the application descriptor from a folder or "::" (the program's resources), the JSON
    // storage first, then the XML one; the active skin becomes 0 whatever happens.
    HRESULT Load(const StringT<char16_t, char>& location, uint32_t language);
    // Frees the parsed documents the last load kept (JsonSkinStorageBackend::ReleaseParsedDocument).
    void ReleaseParsedDocuments() { m_jsonStorage.ReleaseParsedDocument(); }
    // E_FAIL while the skin source folder is empty.
    HRESULT Save(const RCPtr<LApplicationDescriptor>& descriptor);
    RCPtr<LApplicationDescriptor> GetApplicationDescriptor() const;
    HRESULT SetApplicationDescriptor(const RCPtr<LApplicationDescriptor>& descriptor);
    // The built-in framework string table, one shared object.
    RCPtr<LStringTable> GetFrameworkStringTable() const;

    // --- class registry ---
    // S_OK always; a class registered before keeps its first function.
    HRESULT RegisterControlClass(const StringT<char16_t, char>& className, ControlCreateFunction createFunction);
    // Throws a "Runtime Error" for an unregistered name (exact, case-sensitive).
    HRESULT GetControlCreateFunction(const StringT<char16_t, char>& className,
        ControlCreateFunction& createFunction) const;

    // --- control creation ---
    RCPtr<LControl> CreateControl(const ConstRCPtr<LControlDescriptor>& descriptor, const RCPtr<LControl>& parent);
    RCPtr<LControl> CreateRootControl(const ConstRCPtr<LControlDescriptor>& descriptor,
        const RCPtr<LRootWindow>& rootWindow);
    // Empty when no top-level descriptor has the name; sets that descriptor's layout visible.
    RCPtr<LControl> CreateControlByName(const StringT<char16_t, char>& name, const RCPtr<LRootWindow>& rootWindow,
        const RCPtr<LAppSkin>& appSkin);

    // --- descriptor lookup ---
    // The top-level descriptor of that name in the skin (empty: the active skin), as the very
    // element of the skin's list; a fresh empty slot when there is none.
    RCPtr<LControlDescriptor>& FindControlDescriptor(const StringT<char16_t, char>& name,
        const RCPtr<LAppSkin>& appSkin);
    RCPtr<LControlDescriptor>& GetControlDescriptor(const StringT<char16_t, char>& name,
        const RCPtr<LAppSkin>& appSkin);
    ConstRCPtr<LControlDescriptor> DuplicateControlDescriptor(const ConstRCPtr<LControlDescriptor>& descriptor,
        const RCPtr<LLayoutDescriptor>& layout, const StringT<char16_t, char>& name);
    // The layout may be empty (then none is set); the function becomes the copy's create function.
    ConstRCPtr<LControlDescriptor> DuplicateControlDescriptor(const ConstRCPtr<LControlDescriptor>& descriptor,
        const RCPtr<LLayoutDescriptor>& layout, const StringT<char16_t, char>& name,
        ControlCreateFunction createFunction);

    // --- skins ---
    uint32_t GetSkinCount() const;
    // Stores the index unchecked; an index outside the skins selects none.
    HRESULT SetCurrentSkin(int32_t index);
    int32_t GetCurrentSkin() const noexcept { return m_activeSkin; }
    // The active skin's table; empty without an active skin.
    ConstRCPtr<LStringTable> GetCurrentStringTable() const;
    // The active skin's default font: E_FAIL without an active skin, S_FALSE when it has no font or
    // nothing but the default size was written.
    HRESULT GetSkinFont(StringT<char16_t, char>& family, float& size, int32_t& style) const;
    // Applies the active skin's top-level descriptor named like the control.
    HRESULT ApplySkinToControl(const RCPtr<LControl>& control);

    // --- forwarded to the skin storage ---
    // The images of the JSON storage's skin folders; none for another storage kind.
    StringArrayT<char16_t, char> GetImageNames() const;
    StringT<char16_t, char> ResolveImagePath(const StringT<char16_t, char>& name) const;
    StringArrayT<char16_t, char> GetLookNames() const override;
    StringArrayT<char16_t, char> GetNonClientListNames() const override;
    StringArrayT<char16_t, char> GetPartNames() const override;
    // The component files of the skin folder, whatever the storage kind.
    ConstRCPtr<LLookDescriptorBase> GetLook(const StringT<char16_t, char>& name) const override;
    ConstRCPtr<LNonClientList> GetNonClientList(const StringT<char16_t, char>& name) const override;
    ConstRCPtr<LVisualPartDescriptor> GetPart(const StringT<char16_t, char>& name) const override;

    const StringT<char16_t, char>& GetName() const noexcept { return m_name; }
    uint32_t GetCurrentLanguage() const noexcept { return m_currentLanguage; }
    StorageKind GetStorageKind() const noexcept { return m_storageKind; }

protected:
    explicit LControlFactory(const StringT<char16_t, char>& name);
    ~LControlFactory() override;

private:
    // The active skin, or null when the index selects none (negative or past the last).
    LAppSkin* ActiveSkin() const;
    HRESULT LoadJson(const StringT<char16_t, char>& source);
    HRESULT LoadXml(const StringT<char16_t, char>& location, uint32_t language);
    // Fills the descriptor's create function from the registry on first use.
    ControlCreateFunction CreateFunctionFor(const LControlDescriptor& descriptor) const;
    RCPtr<LControl> CreateTopLevel(const ConstRCPtr<LControlDescriptor>& descriptor,
        const RCPtr<LRootWindow>& rootWindow);

    StringT<char16_t, char> m_name;
    uint32_t m_currentLanguage{0xFFFFFFFFu};
    RCPtr<LApplicationDescriptor> m_descriptor;
    int32_t m_activeSkin{-1};
    std::map<StringT<char16_t, char>, ControlCreateFunction> m_registry;
    StorageKind m_storageKind{kNoStorage};
    StringT<char16_t, char> m_skinFolder;
    JsonSkinStorageBackend m_jsonStorage;
    XmlSkinStorageBackend m_xmlStorage;
};

// The descriptor of the framework application's control factory; null when there is none.
LApplicationDescriptor* CurrentApplicationDescriptor();

} // namespace KX
