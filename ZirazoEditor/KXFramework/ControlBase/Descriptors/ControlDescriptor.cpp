/*
 * Keeps the data a control is made from consistent while descriptors are built, copied, nested and
 * re-filed. Construction enters a descriptor in a shared registry, and ReleaseInternalReferences
 * takes it out again. Sub-controls are descriptors too, held in the list of the skin descriptor,
 * so the methods that add, remove or reorder them fail with E_FAIL until a skin is set. The
 * identifier is held by the descriptor and by its skin, and SetControlIdentifier passes a change
 * on to both. Duplicates share several objects, so a write into such an object shows in each
 * descriptor that holds it.
 */
#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"

#include "KXFramework/ControlBase/Descriptors/AppSkin.h"
#include "KXFramework/ControlBase/Descriptors/CreateParamTable.h"
#include "KXFramework/ControlBase/Text/FontDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/Utilities/Storage/LiveRegistry.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/Utilities/Storage/ArrayUtils.h"

namespace KX {

namespace {
LiveRegistry<LControlDescriptor>& DescriptorRegistry()
{
    // Built on first use, so a descriptor constructed during static initialization of another
    // source file already finds a registry.
    static LiveRegistry<LControlDescriptor> registry;
    return registry;
}

// The first position whose element is not before the descriptor.
uint32_t OrderedPosition(const SubControlList& list, const RCPtr<LControlDescriptor>& descriptor)
{
    // Binary search, which needs a list already in SubControlOrderLess order. For layout order 7
    // in a list of 2, 5, 9: middle 1 holds 5, so low becomes 2; middle 2 holds 9, so high becomes
    // 2, and the result is 2.
    uint32_t low = 0, high = list.GetCount();
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        if (SubControlOrderLess(*list.GetAt(middle), descriptor))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}
} // namespace

const LiveRegistry<LControlDescriptor>& GlobalControlDescriptors()
{
    return DescriptorRegistry();
}

bool SubControlOrderLess(const RCPtr<LControlDescriptor>& left, const RCPtr<LControlDescriptor>& right)
{
    const LLayoutDescriptor* leftLayout = left->GetLayout().Get();
    const LLayoutDescriptor* rightLayout = right->GetLayout().Get();
    // When just one side has a layout, that side comes first. When neither has one, or the layout
    // orders are equal, the control names decide: two controls of order 3 named Ok and Cancel sort
    // as Cancel, Ok.
    if (!leftLayout || !rightLayout) {
        if (leftLayout || rightLayout)
            return leftLayout != nullptr;
    } else if (leftLayout->layoutOrder != rightLayout->layoutOrder) {
        return leftLayout->layoutOrder < rightLayout->layoutOrder;
    }
    return left->GetControlName() < right->GetControlName();
}

LControlDescriptor::LControlDescriptor(const WideString& className, const WideString& controlName,
    const WideString& ownerClassName, const WideString& ownerSkinName)
    : m_className(className), m_font(LFontDescriptor::Create())
{
    if (!ownerSkinName.IsEmpty())
        m_identifier = LControlIdentifier::Intern(ownerClassName, ownerSkinName, controlName);
    Register();
}

LControlDescriptor::LControlDescriptor(const WideString& className, const WideString& controlName,
    const LAppSkin& appSkin)
    : LControlDescriptor(className, controlName, WideString(), appSkin.GetFullName())
{
}

void LControlDescriptor::Register()
{
    // Runs on the font the constructor has just created, which no other descriptor holds yet.
    // Duplicate later replaces that font, so a copy takes its overflow settings from the source.
    m_font->xOverflow = LFontDescriptor::kOverflowClip;
    m_font->yOverflow = LFontDescriptor::kOverflowClip;
    DescriptorRegistry().Add(this);
}

LControlDescriptor::~LControlDescriptor() = default;

HRESULT LControlDescriptor::ReleaseInternalReferences()
{
    DescriptorRegistry().Remove(this);
    return ReportInternalRelease(*this);
}

WideString LControlDescriptor::GetControlName() const
{
    return m_identifier ? m_identifier->GetControlName() : WideString();
}

WideString LControlDescriptor::GetOwnerClassName() const
{
    return m_identifier ? m_identifier->GetOwnerClassName() : WideString();
}

WideString LControlDescriptor::GetOwnerSkinName() const
{
    return m_identifier ? m_identifier->GetOwnerSkinName() : WideString();
}

bool LControlDescriptor::HasSubControls() const
{
    return m_skinDescriptor && m_skinDescriptor->GetSubControls()->GetCount() > 0;
}

RCPtr<LControlDescriptor> LControlDescriptor::Duplicate(const WideString& controlName) const
{
    // A descriptor placed directly in an application skin has an empty owner class and the skin's
    // full name as owner skin, so the plain constructor files the copy in the same place.
    RCPtr<LControlDescriptor> copy(new LControlDescriptor(m_className,
        controlName.IsEmpty() ? GetControlName() : controlName, GetOwnerClassName(), GetOwnerSkinName()));
    if (m_skinDescriptor) {
        // The skin is duplicated rather than shared because it carries a control identifier of its
        // own, which must name the copy and not the source.
        copy->m_skinDescriptor = m_skinDescriptor->Duplicate(WideString(), false);
        if (m_identifier && copy->m_identifier)
            copy->m_skinDescriptor->SetControlIdentifier(copy->m_identifier);
    }
    // These are shared, not cloned. SetLayout on the copy swaps just its own reference, whereas
    // SetSubControlOrder writes into the layout object and so reaches the source as well.
    copy->m_layout = m_layout;
    copy->m_createParams = m_createParams;
    copy->m_stringTable = m_stringTable;
    copy->m_createFunction = m_createFunction;
    copy->m_font = m_font;
    copy->m_inheritsFromParent = m_inheritsFromParent;
    return copy;
}

HRESULT LControlDescriptor::AddSubControl(const ConstRCPtr<LControlDescriptor>& descriptor)
{
    if (!m_skinDescriptor || !descriptor)
        return E_FAIL;
    RCPtr<LControlDescriptor> copy = descriptor->Duplicate(WideString());
    // Duplicate files the copy under the source's owner; this moves it under the present class and
    // skin. Adding Ok to class Dialog with skin Main gives owner class Dialog, owner skin Main,
    // control name Ok. For an empty control name Intern returns null, which is refused, and the
    // copy keeps what Duplicate gave it.
    copy->SetControlIdentifier(
        LControlIdentifier::Intern(m_className, m_skinDescriptor->GetSkinName(), descriptor->GetControlName()));
    return InsertSubControl(copy);
}

HRESULT LControlDescriptor::InsertSubControl(const RCPtr<LControlDescriptor>& descriptor)
{
    if (!m_skinDescriptor || !descriptor)
        return E_FAIL;
    SubControlList& list = *m_skinDescriptor->GetSubControls();
    // A descriptor without layout skips the search and goes last, so such entries stand in order
    // of insertion until the next sort. The search still works with that unsorted tail, since none
    // of its entries comes before a descriptor with a layout.
    const uint32_t position = descriptor->m_layout ? OrderedPosition(list, descriptor) : list.GetCount();
    return list.InsertAt(position, descriptor);
}

HRESULT LControlDescriptor::RemoveSubControl(uint32_t index, RCPtr<LControlDescriptor>& removed)
{
    if (!m_skinDescriptor)
        return E_FAIL;
    return m_skinDescriptor->GetSubControls()->RemoveItem(index, removed);
}

HRESULT LControlDescriptor::SetSubControlOrder(const WideString& controlName, int32_t layoutOrder, int32_t tabStop,
    int32_t zOrder)
{
    // A missing skin is treated like an unknown name: both give a negative index and E_FAIL.
    const int32_t index = m_skinDescriptor ? m_skinDescriptor->FindSubControlIndex(controlName) : -1;
    if (index < 0)
        return E_FAIL;
    SubControlList& list = *m_skinDescriptor->GetSubControls();
    const RCPtr<LLayoutDescriptor>& layout = (*list.GetAt(static_cast<uint32_t>(index)))->m_layout;
    if (!layout)
        return E_FAIL;
    layout->layoutOrder = layoutOrder;
    layout->tabStop = tabStop;
    layout->zOrder = zOrder;
    // The new order can put the entry anywhere, so the whole list is sorted again: orders 1, 2, 3
    // with the first set to 5 become 2, 3, 5.
    if (list.GetCount() >= 2)
        ArrayUtils::Sort(static_cast<IArray<RCPtr<LControlDescriptor>>&>(list), list.GetCount(), SubControlOrderLess);
    return S_OK;
}

HRESULT LControlDescriptor::SetSkinDescriptor(const RCPtr<LSkinDescriptor>& skin)
{
    if (!skin)
        return E_INVALIDARG;
    if (m_className != skin->GetClassName())
        m_className = skin->GetClassName();
    const SubControlList& sourceSubControls = *skin->GetSubControls();
    bool reparent = false;
    if (m_skinDescriptor && sourceSubControls.GetCount() > 0) {
        // The owner of the first sub-control stands for the whole list. If it differs from the
        // skin this descriptor holds now, the sub-controls are copied and re-filed; without a
        // present skin or without sub-controls this is not considered.
        const RCPtr<LControlIdentifier>& first = (*sourceSubControls.GetAt(0))->m_identifier;
        const WideString firstOwner = first ? first->GetOwnerSkin()->GetText() : WideString();
        reparent = firstOwner != m_skinDescriptor->GetSkinIdentifier()->GetText();
    }
    if (reparent) {
        m_skinDescriptor = skin->Duplicate(WideString(), false);
        if (m_identifier)
            m_skinDescriptor->SetControlIdentifier(m_identifier);
        // Must come before the loop. The duplicated skin shares its sub-control list with the
        // source, so without a new list AddSubControl would append to the very list being walked
        // and the loop would not end.
        m_skinDescriptor->SetSubControlList(SubControlList::Create());
        for (uint32_t index = 0; index < sourceSubControls.GetCount(); ++index)
            AddSubControl(*sourceSubControls.GetAt(index));
        if (m_identifier)
            m_skinDescriptor->SetControlIdentifier(m_identifier);
    } else if (m_identifier && skin->GetControlIdentifier() != m_identifier) {
        // The given skin names another control, so a duplicate takes this identifier and the
        // caller's skin keeps its own. Identifiers are interned, so comparing the pointers is
        // enough.
        m_skinDescriptor = skin->Duplicate(WideString(), false);
        m_skinDescriptor->SetControlIdentifier(m_identifier);
    } else {
        // Here the caller's skin object itself is held, and a later SetControlIdentifier writes
        // into it.
        m_skinDescriptor = skin;
    }
    return S_OK;
}

HRESULT LControlDescriptor::SetControlIdentifier(const RCPtr<LControlIdentifier>& identifier)
{
    if (!identifier)
        return E_INVALIDARG;
    m_identifier = identifier;
    if (m_skinDescriptor)
        m_skinDescriptor->SetControlIdentifier(identifier);
    return S_OK;
}

void LControlDescriptor::SetAppSkin(const LAppSkin* appSkin)
{
    // Uses an empty owner class, as for a control placed directly in an application skin. Without
    // a control name Intern gives null and the present identifier stays.
    if (appSkin)
        SetControlIdentifier(LControlIdentifier::Intern(WideString(), appSkin->GetFullName(), GetControlName()));
}

HRESULT LControlDescriptor::SetLanguages(int32_t currentLanguage, int32_t secondLanguage)
{
    if (m_skinDescriptor) {
        const SubControlList& list = *m_skinDescriptor->GetSubControls();
        // Recurses through the nested skins and ends at descriptors without sub-controls. String
        // tables are changed in place, so other holders of the same table see the new languages
        // too.
        for (uint32_t index = 0; index < list.GetCount(); ++index)
            (*list.GetAt(index))->SetLanguages(currentLanguage, secondLanguage);
    }
    if (m_stringTable) {
        m_stringTable->currentLanguage = currentLanguage;
        m_stringTable->secondLanguage = secondLanguage;
    }
    return S_OK;
}

HRESULT LControlDescriptor::SetLayout(const RCPtr<LLayoutDescriptor>& layout)
{
    if (!layout)
        return E_INVALIDARG;
    // Compares contents, not pointers, so descriptors sharing the present layout object go on
    // sharing it when an equal one is offered.
    if (m_layout && m_layout->IsEqual(*layout))
        return S_FALSE;
    m_layout = layout;
    return S_OK;
}

HRESULT LControlDescriptor::SetFont(const RCPtr<LFontDescriptor>& font, bool inheritsFont)
{
    m_font = font ? font->Clone() : LFontDescriptor::Create();
    m_inheritsFromParent = inheritsFont;
    return S_OK;
}

} // namespace KX
