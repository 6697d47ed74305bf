// The base bodies of the control's overridable operations: most do nothing and let the control
// classes answer; painting, input, focus, drags and invalidation fill theirs in as they come.

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Control/EventParams.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/ObjectBase/Exception.h"

namespace KX {

// ---------------------------------------------------------------- looks and render caches

void LControl::UpdateRenderCache() {}

HRESULT LControl::ScrollRenderCache(PointT<double>, PointT<double>)
{
    return S_OK;
}

void LControl::UpdateRenderCacheDirty(LControl*) {}

// ---------------------------------------------------------------- clip, scroll, visibility

bool LControl::SetClip(bool clip)
{
    if (!m_layout || m_layout->clip == clip)
        return ClipsToParent();
    const RectT<double> whole{0.0, 0.0, m_size.x, m_size.y};
    if (clip) {
        Invalidate(whole, false);
        m_layout->clip = true;
    } else {
        m_layout->clip = false;
        Invalidate(whole, false);
    }
    if (m_parent) {
        m_parent->m_children.MarkChanged();
        m_parent->IncrementUnclippedCount(clip ? -1 : 1);
    }
    return m_layout->clip;
}

HRESULT LControl::AdjustWindowRect(RectT<int32_t>&)
{
    return S_OK;
}

// ---------------------------------------------------------------- string tables and edits

const ConstRCPtr<LStringTable>& LControl::GetStringTable() const
{
    return m_stringTable;
}

bool LControl::HasOwnStringTable() const
{
    return false;
}

ConstRCPtr<LStringTable> LControl::GetEffectiveStringTable() const
{
    if (HasOwnStringTable())
        return GetStringTable();
    return m_parent ? m_parent->GetEffectiveStringTable() : ConstRCPtr<LStringTable>();
}

bool LControl::CanPerformEdit(int32_t)
{
    return false;
}

int32_t LControl::PerformEdit(int32_t)
{
    ThrowLogicErrorText("Logic Error : LControl::PerformEdit must be overridden");
}

bool LControl::IsCommandEnabled(const Text&)
{
    return true;
}

// ---------------------------------------------------------------- focus, closing, children

HRESULT LControl::NotifyClosing()
{
    HRESULT result = S_OK;
    for (uint32_t index = m_children.GetCount(); index-- > 0;)
        result = m_children.GetAt(index)->NotifyClosing();
    return result;
}

void LControl::OnChildRemoved(const RCPtr<LControl>&, uint32_t) {}

void LControl::OnContextMenuOpened(const RCPtr<LPopupMenu>&) {}

void LControl::OnFontChanged() {}

// ---------------------------------------------------------------- painting and invalidation

HRESULT LControl::DrawContent(LRenderer&)
{
    return S_OK;
}

HRESULT LControl::DrawOverlay(LRenderer&)
{
    return S_OK;
}


// A control with no file drop of its own leaves the files to the control it lies on, so that a
// panel that takes files takes them wherever they land on it, on its children too. A control
// that answers for itself (the panel) ends the walk with its own yes or no.
bool LControl::QueryDropFiles(const WideStringArray& files)
{
    return m_parent ? m_parent->QueryDropFiles(files) : false;
}

HRESULT LControl::DropFiles(const WideStringArray& files)
{
    return m_parent ? m_parent->DropFiles(files) : S_FALSE;
}

} // namespace KX
