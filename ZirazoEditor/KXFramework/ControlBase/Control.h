#pragma once
// KX::LControl: a live control made from a control descriptor. Its name is the control name of
// that descriptor; it keeps a private copy of the descriptor's string table.

#include "KXFramework/ControlBase/ControlCreateFunction.h"
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/RCPtrArray.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

class LStringTable;

class LControl : public LRefCountedObject {
public:
    // The create function registered for control class T (see ControlCreateFunction.h).
    template <class T>
    static RCPtr<LControl>& Create(RCPtr<LControl>& result, RCPtr<LControl>& parent,
        const ConstRCPtr<LControlDescriptor>& descriptor, RCPtr<LRootWindow>& rootWindow);

    const StringT<char16_t, char>& GetName() const noexcept { return m_name; }
    LControl* GetParent() const noexcept { return m_parent; }
    const RCPtr<LRootWindow>& GetRootWindow() const noexcept { return m_rootWindow; }
    const ConstRCPtr<LControlDescriptor>& GetDescriptor() const noexcept { return m_descriptor; }
    const ConstRCPtr<LStringTable>& GetStringTable() const noexcept { return m_stringTable; }

    // Takes over a control descriptor on a live control.
    virtual HRESULT ApplyDescriptor(const ConstRCPtr<LControlDescriptor>& descriptor);
    // Gives the control a private string table made from its descriptor's; the old one goes.
    // Nothing happens when the descriptor has no table.
    void InitStringTable(const ConstRCPtr<LControlDescriptor>& descriptor);
    // Attaches a top-level control to its root window; E_FAIL for a control that has a parent.
    static HRESULT SetRootWindow(const RCPtr<LControl>& control, const RCPtr<LRootWindow>& rootWindow);

    uint32_t GetChildCount() const noexcept { return m_children.GetCount(); }
    const RCPtr<LControl>& GetChildAt(uint32_t index) const { return (*m_children.GetAt(index)); }
    // The direct child of that name, searched from the last child; the empty control when none.
    const RCPtr<LControl>& GetChildControl(const StringT<char16_t, char>& name) const;

protected:
    LControl(LControl* parent, const StringT<char16_t, char>& name);
    ~LControl() override;

private:
    static StringT<char16_t, char> ControlNameOf(const ConstRCPtr<LControlDescriptor>& descriptor);
    // The steps of Create that do not depend on the class.
    static void SetUpCreated(const RCPtr<LControl>& control, const ConstRCPtr<LControlDescriptor>& descriptor,
        const RCPtr<LRootWindow>& rootWindow);
    void AddChild(const RCPtr<LControl>& child);

    StringT<char16_t, char> m_name;
    LControl* m_parent{nullptr};
    RCPtr<LRootWindow> m_rootWindow;
    ConstRCPtr<LControlDescriptor> m_descriptor;
    ConstRCPtr<LStringTable> m_stringTable;
    RCPtrArray<LControl> m_children;
};

template <class T>
RCPtr<LControl>& LControl::Create(RCPtr<LControl>& result, RCPtr<LControl>& parent,
    const ConstRCPtr<LControlDescriptor>& descriptor, RCPtr<LRootWindow>& rootWindow)
{
    RCPtr<LControl> control(new T(parent.Get(), ControlNameOf(descriptor)));
    SetUpCreated(control, descriptor, rootWindow);
    result = control;
    return result;
}

} // namespace KX
