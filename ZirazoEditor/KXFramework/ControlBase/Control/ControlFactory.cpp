/*
 * Loading fills one application descriptor, JSON before XML, and records which storage it came
 * from; that record later decides who answers questions about images. Everything about skins
 * passes through ActiveSkin, which checks the stored index at each use, so a bad index shows as a
 * missing skin and not as an error when it is set. To build a control, its descriptor is found by
 * name or handed in, its create function is taken from the descriptor or looked up by class name,
 * and that function makes the object. A class therefore has to be registered before the first
 * control of it is created.
 */
#include "KXFramework/ControlBase/Control/ControlFactory.h"

#include "KXFramework/ControlBase/Control/ControlApplication.h"
#include "KXFramework/ControlBase/Descriptors/ApplicationDescriptor.h"
#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Text/FontDescriptor.h"
#include "KXFramework/ControlBase/SkinStorage/JsonSkinStorageSave.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/ControlBase/Looks/LookDescriptorBase.h"
#include "KXFramework/ControlBase/Looks/NonClientList.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/ControlBase/Looks/VisualPartDescriptor.h"
#include "KXFramework/ControlBase/SkinStorage/XmlApplicationLoad.h"
#include "KXFramework/ControlBase/SkinStorage/SkinUtils.h"
#include "KXFramework/ObjectBase/Exception.h"

namespace KX {

namespace {
constexpr float kDefaultSkinFontSize = 9.0f;

// One shared empty pointer, handed out by const reference. CreateTopLevel copies it into a local,
// so the create function works on that copy and not on the shared object.
const RCPtr<LControl>& EmptyControl()
{
    static const RCPtr<LControl> empty;
    return empty;
}

const RCPtr<LRootWindow>& EmptyRootWindow()
{
    static const RCPtr<LRootWindow> empty;
    return empty;
}
} // namespace

// The pointer is borrowed: the temporary reference ends with the return, so it stays good only
// while something else, normally the factory, holds the descriptor. A later Load or
// SetApplicationDescriptor may release it.
LApplicationDescriptor* CurrentApplicationDescriptor()
{
    const IControlApplication* app = GetControlApplication();
    const LControlFactory* factory = app ? app->GetControlFactory().Get() : nullptr;
    return factory ? factory->GetApplicationDescriptor().Get() : nullptr;
}

// The skin folder is read once, here; Load and Save use this copy for the life of the factory.
LControlFactory::LControlFactory(const WideString& name) : m_name(name), m_skinFolder(SkinUtils::GetSkinFolder()), m_xmlStorage(name)
{
}

LControlFactory::~LControlFactory() = default;

ControlFactoryRCPtr LControlFactory::Create(const WideString& name)
{
    return ControlFactoryRCPtr(new LControlFactory(name));
}

HRESULT LControlFactory::Load(const WideString& location, uint32_t language)
{
    // A skin folder takes the place of the location for the JSON attempt only; the XML attempt
    // below still gets the caller's location.
    const WideString source = m_skinFolder.IsEmpty() ? location : m_skinFolder;
    HRESULT result = LoadJson(source);
    if (Succeeded(result)) {
        StringTableMap scratch;
        m_descriptor->CollectStringTables(scratch, true);
        m_descriptor->SetLanguage(language, 9);
        // Read back from the descriptor and not copied from the argument, so the factory reports
        // the language the descriptor says it is using.
        m_currentLanguage = m_descriptor->GetCurrentLanguage();
        m_storageKind = kJsonStorage;
    } else {
        // The XML result replaces the JSON failure, so a caller sees the JSON error in no case.
        result = LoadXml(location, language);
        m_storageKind = Succeeded(result) ? kXmlStorage : kNoStorage;
    }
    m_activeSkin = 0;
    return result;
}

// The application document Application.dsc through the JSON storage.
HRESULT LControlFactory::LoadJson(const WideString& source)
{
    m_jsonStorage.SetRootPath(source);
    return m_jsonStorage.LoadApplication(m_descriptor, WideString("Application.dsc"));
}

// The XML documents at the location; the language is not used on this path.
HRESULT LControlFactory::LoadXml(const WideString& location, uint32_t)
{
    return LoadXmlApplication(m_xmlStorage, location, m_name, m_currentLanguage, m_descriptor);
}

HRESULT LControlFactory::Save(const RCPtr<LApplicationDescriptor>& descriptor)
{
    // The descriptor to write is the caller's and need not be the loaded one; saving does not make
    // it the factory's own.
    if (m_skinFolder.IsEmpty() || !descriptor)
        return E_FAIL;
    // A factory that never loaded has no storage root; the skin folder is where its files go,
    // never the working folder.
    if (m_jsonStorage.GetRootPath().IsEmpty())
        m_jsonStorage.SetRootPath(m_skinFolder);
    return JsonSkinStorageSave::Save(m_jsonStorage, descriptor, WideString("Application.dsc"));
}

RCPtr<LApplicationDescriptor> LControlFactory::GetApplicationDescriptor() const
{
    return m_descriptor;
}

// Only the descriptor is exchanged: skin index, language and storage kind stay as they were. If
// index 3 was active and the new descriptor has two skins, ActiveSkin returns null until another
// index is set.
HRESULT LControlFactory::SetApplicationDescriptor(const RCPtr<LApplicationDescriptor>& descriptor)
{
    m_descriptor = descriptor;
    return S_OK;
}

HRESULT LControlFactory::RegisterControlClass(const WideString& className, ControlCreateFunction createFunction)
{
    m_registry.emplace(className, createFunction);
    return S_OK;
}

HRESULT LControlFactory::GetControlCreateFunction(const WideString& className,
    ControlCreateFunction& createFunction) const
{
    const auto found = m_registry.find(className);
    // The throw leaves createFunction untouched. It passes through CreateFunctionFor, so creating
    // a control of an unregistered class throws instead of returning an empty pointer.
    if (found == m_registry.end())
        ThrowRuntimeError("Runtime Error" KX_ERROR_TAIL(
            "KX::LControlFactory::GetControlCreateFunction", "ZirazoEditor/KXFramework/ControlBase/ControlFactory"));
    createFunction = found->second;
    return S_OK;
}

ControlCreateFunction LControlFactory::CreateFunctionFor(const LControlDescriptor& descriptor) const
{
    // A descriptor that already carries a function, cached earlier or given by
    // DuplicateControlDescriptor, skips the registry, so its class name need not be registered.
    if (!descriptor.GetCreateFunction()) {
        ControlCreateFunction function = nullptr;
        GetControlCreateFunction(descriptor.GetClassName(), function);
        descriptor.CacheCreateFunction(function);
    }
    return descriptor.GetCreateFunction();
}

RCPtr<LControl> LControlFactory::CreateControl(const ConstRCPtr<LControlDescriptor>& descriptor,
    const RCPtr<LControl>& parent)
{
    const ControlCreateFunction create = CreateFunctionFor(*descriptor);
    // An unregistered class has thrown by now; this catches a class registered with a null
    // function.
    if (!create)
        return RCPtr<LControl>();
    RCPtr<LControl> result;
    RCPtr<LControl> parentSlot = parent;
    RCPtr<LRootWindow> noRootWindow = EmptyRootWindow();
    // The control handed back is the create function's return value, whereas CreateTopLevel
    // ignores that value and uses the slot the function filled.
    return create(result, parentSlot, descriptor, noRootWindow);
}

RCPtr<LControl> LControlFactory::CreateTopLevel(const ConstRCPtr<LControlDescriptor>& descriptor,
    const RCPtr<LRootWindow>& rootWindow)
{
    const ControlCreateFunction create = CreateFunctionFor(*descriptor);
    if (!create)
        return RCPtr<LControl>();
    RCPtr<LControl> result;
    RCPtr<LControl> noParent = EmptyControl();
    RCPtr<LRootWindow> rootSlot = rootWindow;
    create(result, noParent, descriptor, rootSlot);
    // Runs after creation because it needs the finished control in result.
    LControl::SetRootWindow(result, rootWindow);
    return result;
}

RCPtr<LControl> LControlFactory::CreateRootControl(const ConstRCPtr<LControlDescriptor>& descriptor,
    const RCPtr<LRootWindow>& rootWindow)
{
    return CreateTopLevel(descriptor, rootWindow);
}

RCPtr<LControl> LControlFactory::CreateControlByName(const WideString& name, const RCPtr<LRootWindow>& rootWindow,
    const RCPtr<LAppSkin>& appSkin)
{
    const RCPtr<LControlDescriptor> descriptor = FindControlDescriptor(name, appSkin);
    if (!descriptor)
        return RCPtr<LControl>();
    // This changes the skin's own descriptor, not a copy, so the layout stays visible for later
    // uses of it too.
    if (descriptor->GetLayout())
        descriptor->GetLayout()->visible = true;
    return CreateTopLevel(descriptor, rootWindow);
}

LAppSkin* LControlFactory::ActiveSkin() const
{
    // The count check covers an empty skin list as well: after a load, index 0 with no skins gives
    // null. With two skins, 0 and 1 are accepted and 2 is not.
    if (!m_descriptor || m_activeSkin < 0 || static_cast<uint32_t>(m_activeSkin) >= m_descriptor->GetAppSkins().GetCount())
        return nullptr;
    return m_descriptor->GetAppSkins().GetAt(static_cast<uint32_t>(m_activeSkin))->Get();
}

RCPtr<LControlDescriptor>& LControlFactory::FindControlDescriptor(const WideString& name,
    const RCPtr<LAppSkin>& appSkin)
{
    LAppSkin* active = ActiveSkin();
    // Tested before appSkin is looked at, so without an active skin the search misses even when a
    // skin is passed.
    if (!active)
        return MissSlot<LControlDescriptor>();
    LAppSkin* skin = appSkin ? appSkin.Get() : active;
    RCPtrArray<LControlDescriptor>& controls = skin->GetControls();
    // A linear search in list order; of two controls with the same name, the first is found.
    for (uint32_t index = 0; index < controls.GetCount(); ++index)
        if ((*controls.GetAt(index))->GetControlName() == name)
            return *controls.GetAt(index);
    return MissSlot<LControlDescriptor>();
}

RCPtr<LControlDescriptor>& LControlFactory::GetControlDescriptor(const WideString& name,
    const RCPtr<LAppSkin>& appSkin)
{
    return FindControlDescriptor(name, appSkin);
}

ConstRCPtr<LControlDescriptor> LControlFactory::DuplicateControlDescriptor(
    const ConstRCPtr<LControlDescriptor>& descriptor, const RCPtr<LLayoutDescriptor>& layout, const WideString& name)
{
    RCPtr<LControlDescriptor> copy = descriptor->Duplicate(name);
    // Set even when layout is empty, unlike in the overload below, which then leaves the copy's
    // layout alone.
    copy->SetLayout(layout);
    return copy;
}

ConstRCPtr<LControlDescriptor> LControlFactory::DuplicateControlDescriptor(
    const ConstRCPtr<LControlDescriptor>& descriptor, const RCPtr<LLayoutDescriptor>& layout, const WideString& name,
    ControlCreateFunction createFunction)
{
    RCPtr<LControlDescriptor> copy = descriptor->Duplicate(name);
    if (layout)
        copy->SetLayout(layout);
    // With a function stored here, CreateFunctionFor does not consult the registry for the copy.
    copy->CacheCreateFunction(createFunction);
    return copy;
}

uint32_t LControlFactory::GetSkinCount() const
{
    return m_descriptor ? m_descriptor->GetAppSkins().GetCount() : 0;
}

// Affects only later lookups; existing controls are not touched here, and ApplySkinToControl
// restyles them one at a time.
HRESULT LControlFactory::SetCurrentSkin(int32_t index)
{
    m_activeSkin = index;
    return S_OK;
}

ConstRCPtr<LStringTable> LControlFactory::GetCurrentStringTable() const
{
    const LAppSkin* active = ActiveSkin();
    return active ? ConstRCPtr<LStringTable>(active->GetStringTable()) : ConstRCPtr<LStringTable>();
}

HRESULT LControlFactory::GetSkinFont(WideString& family, float& size, int32_t& style) const
{
    const LAppSkin* active = ActiveSkin();
    if (!active)
        return E_FAIL;
    const LFontDescriptor* font = active->GetFont().Get();
    if (!font)
        return S_FALSE;
    const bool familyWritten = !font->family.IsEmpty();
    const bool styleWritten = font->style != -1;
    if (familyWritten)
        family = font->family;
    size = font->size >= 1.0f ? font->size : kDefaultSkinFontSize;
    if (styleWritten)
        style = font->style;
    return familyWritten || styleWritten || font->size >= 1.0f ? S_OK : S_FALSE;
}

HRESULT LControlFactory::ApplySkinToControl(const RCPtr<LControl>& control)
{
    if (!control)
        return E_FAIL;
    // Only the skin's top-level list is searched, so a control whose name is not in it gets E_FAIL
    // and stays unchanged. The local copy keeps the descriptor alive while it is applied.
    const RCPtr<LControlDescriptor> descriptor = FindControlDescriptor(control->GetName(), RCPtr<LAppSkin>());
    if (!descriptor)
        return E_FAIL;
    return control->ApplyDescriptor(descriptor);
}

// Images come from the storage the descriptor was loaded from; the single components always
// come from the JSON storage's files.
StringArrayT<char16_t, char> LControlFactory::GetImageNames() const
{
    if (m_storageKind == kXmlStorage)
        return m_xmlStorage.GetImageFileNames();
    return m_storageKind == kJsonStorage ? m_jsonStorage.GetImageNames() : StringArrayT<char16_t, char>();
}

WideString LControlFactory::ResolveImagePath(const WideString& name) const
{
    if (m_storageKind == kXmlStorage)
        return m_xmlStorage.ResolvePath(name);
    return m_storageKind == kJsonStorage ? m_jsonStorage.ResolveImagePath(name) : WideString();
}

// These work after an XML load too, since LoadJson sets the JSON storage's root path before its
// attempt fails.
StringArrayT<char16_t, char> LControlFactory::GetLookNames() const { return m_jsonStorage.GetLookNames(); }
StringArrayT<char16_t, char> LControlFactory::GetNonClientListNames() const { return m_jsonStorage.GetNonClientListNames(); }
StringArrayT<char16_t, char> LControlFactory::GetPartNames() const { return m_jsonStorage.GetPartNames(); }
ConstRCPtr<LLookDescriptorBase> LControlFactory::GetLook(const WideString& name) const { return m_jsonStorage.GetLook(name); }

ConstRCPtr<LNonClientList> LControlFactory::GetNonClientList(const WideString& name) const
{
    return m_jsonStorage.GetNonClientList(name);
}

ConstRCPtr<LVisualPartDescriptor> LControlFactory::GetPart(const WideString& name) const
{
    return m_jsonStorage.GetPart(name);
}

} // namespace KX
