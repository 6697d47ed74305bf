// What a control does between being constructed and taking part in its tree: its own string
// table, Initialize with the create parameters and string-table keys every control reads, the
// creation of its children (deferred ones on request), and the attachment of a top-level control
// to its root window.

#include "KXFramework/ControlBase/Control/ControlApplication.h"
#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Descriptors/CreateParamTable.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/SkinDescriptor.h"
#include "KXFramework/ControlBase/Text/StringTable.h"

namespace KX {

namespace {

using Text = LControl::Text;

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Lower case character by character, then the blanks " \t\r\n" trimmed from both ends.
Text LowerTrimmed(const Text& text)
{
    // The lower-cased copy has to stay alive through the whole function, because buffer points
    // into it.
    const Text lower = text.ToLower();
    const char16_t* buffer = lower.GetConstBuffer();
    uint32_t first = 0;
    uint32_t last = lower.GetLength();
    // The bound against last stops the scan on text that is empty or all blanks; first then equals
    // last, the second loop does not run and the result is empty.
    while (first < last && IsBlank(buffer[first]))
        ++first;
    while (last > first && IsBlank(buffer[last - 1]))
        --last;
    // For "  TRUE\n" first stops at 2 and last at 6, so four characters from index 2 are taken:
    // "true".
    return lower.Mid(first, last - first);
}

// Null when there is no application or it has no factory yet, so callers have to test the result
// before they create anything.
LControlFactory* ApplicationFactory()
{
    IControlApplication* app = GetControlApplication();
    return app ? app->GetControlFactory().Get() : nullptr;
}

// A missing descriptor, skin or list all come back as null, which callers treat as having no
// children. The pointer is borrowed from the descriptor and must not be used after it.
const SubControlList* SubControlsOf(const LControlDescriptor* descriptor)
{
    const LSkinDescriptor* skin = descriptor ? descriptor->GetSkinDescriptor().Get() : nullptr;
    return skin ? skin->GetSubControls().Get() : nullptr;
}

// A descriptor without a layout counts as order 0, so it sorts after negative orders and before
// positive ones.
int32_t LayoutOrderOf(const LControlDescriptor* descriptor)
{
    return descriptor && descriptor->GetLayout() ? descriptor->GetLayout()->layoutOrder : 0;
}

} // namespace

// ---------------------------------------------------------------- create parameters

bool LControl::IsTrueText(const Text& text)
{
    // Only the word itself counts, in any case and with blanks around it: " True " is true, while
    // "1", "yes" and empty text are false.
    return LowerTrimmed(text) == Text(u"true");
}

// A missing table, a missing entry or any text other than true means the child is made at once. A
// deferred child is skipped by CreateChildControls and made when GetOrCreateChildControl is first
// asked for its name.
bool LControl::IsDeferredCreate(const LControlDescriptor& descriptor)
{
    Text value;
    const ConstRCPtr<LCreateParamTable>& params = descriptor.GetCreateParams();
    return params && params->FindParam(Text(u"DEFER_CREATE"), value) && IsTrueText(value);
}

// False covers a control without a descriptor, a descriptor without parameters and a table without
// the entry, so callers read value only after true.
bool LControl::FindCreateParam(const Text& id, Text& value) const
{
    const ConstRCPtr<LCreateParamTable>* params = m_descriptor ? &m_descriptor->GetCreateParams() : nullptr;
    return params && *params && (*params)->FindParam(id, value);
}

// Entries that are absent leave the tooltip and tab flags and the value as they were; focusability
// alone is decided either way.
HRESULT LControl::ApplyCreateParams()
{
    Text value;
    if (FindCreateParam(Text(u"INITIAL_VALUE"), value))
        SetNormalizedValue(value.ToDouble());
    // An explicit entry wins over the tab stop: with a tab stop of -1 the control is not focusable
    // by default, but NOT_FOCUSABLE set to "false" keeps it focusable.
    if (FindCreateParam(Text(u"NOT_FOCUSABLE"), value))
        SetNotFocusable(IsTrueText(value));
    else
        SetNotFocusable(TabStop() < 0);
    if (FindCreateParam(Text(u"USE_PARENT_TOOLTIP"), value))
        m_useParentToolTip = IsTrueText(value);
    if (FindCreateParam(Text(u"WANTS_TAB"), value))
        m_wantsTab = IsTrueText(value);
    return S_OK;
}

// ---------------------------------------------------------------- the creation steps

LControl::Text LControl::ControlNameOf(const ConstRCPtr<LControlDescriptor>& descriptor)
{
    return descriptor ? descriptor->GetControlName() : Text();
}

// The constructor links a new child last, before it has a layout order; when its descriptor's
// order is below that of the last child, the parent sorts again once the descriptor is applied.
bool LControl::NeedsResort(const LControl* parent, const ConstRCPtr<LControlDescriptor>& descriptor)
{
    // Has to be asked while the previous sibling is still last in the list, since a child already
    // linked would be compared with itself. Looking at the last child alone relies on ascending
    // order: after a last order of 5, a new 3 needs a sort, while another 5 stays behind it.
    if (!parent || parent->m_children.GetCount() == 0)
        return false;
    const LControl& last = *parent->m_children.GetAt(parent->m_children.GetCount() - 1);
    return LayoutOrderOf(descriptor.Get()) < LayoutOrderOf(last.m_descriptor.Get());
}

// Has to run before Initialize, which reads the tooltip and the local hot keys from this table and
// skips both when there is none.
void LControl::InitStringTable(const ConstRCPtr<LControlDescriptor>& descriptor)
{
    if (!descriptor || !descriptor->GetStringTable())
        return;
    m_stringTable = LStringTable::CreateForControl(descriptor->GetStringTable());
}

HRESULT LControl::Initialize()
{
    // The centre and the handlers are set up before the string table is tested, so a control
    // without a table has them too.
    m_notificationCenter = GetApplicationNotificationCenter();
    m_handlers = RCPtr<LNotificationHandler<LControl>>(new LNotificationHandler<LControl>(this));
    ApplyCreateParams();
    if (!m_stringTable)
        return S_OK;
    m_stringTable->GetString(Text(u"TOOLTIP"), m_toolTipText);
    m_localHotKeys.AddFromStringTable(m_stringTable, Text(u"LHK"));
    // Sibling keys matter only to a control that has local hot keys and a parent to hear them
    // from. The same handler is registered twice: for the key announced by the parent and for one
    // sent directly to this control.
    if (m_parent && !m_localHotKeys.IsEmpty()) {
        m_handlers->RegisterNotification(&LControl::OnSiblingKeyNotification,
            RCPtr<LNotificationDistributor>(m_parent.Get()), NID_SIBLING_KEY, 0);
        m_handlers->RegisterDirectNotification(&LControl::OnSiblingKeyNotification, NID_SIBLING_KEY);
    }
    return S_OK;
}

void LControl::PostInitialize() {}

// ---------------------------------------------------------------- children

HRESULT LControl::CreateChildControls(const ConstRCPtr<LControlDescriptor>& descriptor)
{
    // Starting from an empty list lets a second call rebuild the children instead of adding them
    // twice.
    m_children.RemoveAll();
    const SubControlList* subControls = SubControlsOf(descriptor.Get());
    LControlFactory* factory = ApplicationFactory();
    if (subControls && factory) {
        for (uint32_t index = 0; index < subControls->GetCount(); ++index) {
            const RCPtr<LControlDescriptor>& sub = *subControls->GetAt(index);
            // The result is not kept because the new child links itself into the list of the
            // parent it is given.
            if (sub && !IsDeferredCreate(*sub))
                factory->CreateControl(sub, RCPtr<LControl>(this));
        }
    }
    // The layout runs once after the loop, and also when there was no list or no factory.
    UpdateLayout();
    return S_OK;
}

// Either adopts a control that already exists or has the factory make one. Adopting without a
// descriptor changes nothing and returns S_FALSE; creating without a descriptor or factory returns
// E_FAIL.
HRESULT LControl::CreateChildControl(const RCPtr<LControl>& existing, const ConstRCPtr<LControlDescriptor>& descriptor)
{
    if (existing) {
        if (!descriptor)
            return S_FALSE;
        const HRESULT attached = existing->AttachToParent(RCPtr<LControl>(this));
        // The descriptor is applied only once the control has its parent; when attaching fails,
        // the control keeps its old descriptor and the caller gets the failure.
        if (attached == S_OK || attached == S_FALSE)
            existing->ApplyDescriptor(descriptor);
        return attached;
    }
    LControlFactory* factory = ApplicationFactory();
    if (!descriptor || !factory)
        return E_FAIL;
    factory->CreateControl(descriptor, RCPtr<LControl>(this));
    return S_OK;
}

// Looks among the live children first, then among the sub-control descriptors of the control's
// skin, where the first one with the name is created, deferred or not. A name found in neither
// gives back the empty result of the first lookup.
const RCPtr<LControl>& LControl::GetOrCreateChildControl(const Text& name)
{
    const RCPtr<LControl>& child = GetChildControl(name);
    if (child)
        return child;
    const SubControlList* subControls = SubControlsOf(m_descriptor.Get());
    for (uint32_t index = 0; subControls && index < subControls->GetCount(); ++index) {
        const RCPtr<LControlDescriptor>& sub = *subControls->GetAt(index);
        if (sub && sub->GetControlName() == name) {
            CreateChildControl(RCPtr<LControl>(), sub);
            // The lookup is repeated because creating the child changed the list and
            // CreateChildControl returns only a status.
            return GetChildControl(name);
        }
    }
    return child;
}

// ---------------------------------------------------------------- the root window

HRESULT LControl::SetRootWindow(const RCPtr<LControl>& control, const RCPtr<LRootWindow>& rootWindow)
{
    // Only a top-level control holds a root window directly, so one with a parent is refused.
    if (!control || control->m_parent)
        return E_FAIL;
    control->m_rootWindow = rootWindow;
    // A null window just clears the reference: no text is passed on and nothing is registered.
    if (!rootWindow)
        return S_OK;
    if (const RCPtr<LControl>& rootControl = rootWindow->GetRootControl())
        rootControl->SetText(control->m_text);
    rootWindow->SetTitle(control->m_text);
    control->RegisterNotifications();
    RegisterPendingIdleSteps(*control);
    return S_OK;
}

} // namespace KX
