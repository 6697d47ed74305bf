#pragma once
// The frame of every section panel of the preset editor. A section panel is a panel of skinned
// children and, at the same time, the view of one parameter module: it binds its children by
// name, turns their edits into parameter values for the root of its window, and moves them when
// a value comes down from the engine. KX::LEditorSectionPanel<T, Module> holds what every panel
// shares: the handler map of the panel class T, the dispatch through it, and the steps of
// Initialize, sending and binding; each panel keeps its own table of children.

#include "KXFramework/Controls/Panel.h"
#include "Panel/Engine/IRootModule.h"
#include "Panel/UI/ViewWithHandler.h"

#include <initializer_list>
#include <utility>

class LRootModuleEngine;

namespace KX {

// Where a child is bound, for the "Child Control Not Found" error: the panel's qualified
// Initialize name, its source path and the line the error names.
struct ChildBindingSite {
    const char* function;
    const char* path;
    int32_t line;
};

[[noreturn]] void ThrowChildControlNotFound(const ChildBindingSite& site);

// The direct child of that name as a C; a missing child or one of another class throws.
template <class C>
RCPtr<C> BindSectionChild(const LControl& panel, const char16_t* name, const ChildBindingSite& site)
{
    RCPtr<C> child(dynamic_cast<C*>(panel.GetChildControl(LControl::Text(name)).Get()));
    if (!child)
        ThrowChildControlNotFound(site);
    return child;
}

// The root control of the control's window taken as the module root; null when it is none.
IRootModule* FindRootModule(const LControl& control);
// The normalized value a value notification carries; false when its payload is no value.
bool ReadNotifiedValue(const RCPtr<LNotification>& notification, double& value);
// Converts the control value for the parameter and hands it to the root of the control's
// window; false (nothing sent) when the window has no module root.
bool RequestSectionParamValue(const LControl& panel, uint32_t paramId, double controlValue);
// Hands the value in the notifying control's own range (a number field's), unconverted, to the
// root of the panel's window; false (nothing sent) without a root or a value payload.
bool RequestRangeParamValue(const LControl& panel, uint32_t paramId, const RCPtr<LNotification>& notification);
// The installed application's engine; null without application or engine.
LRootModuleEngine* FindApplicationEngine();

template <class T, class Module>
class LEditorSectionPanel : public LViewWithHandler<T, LPanel>, public Module {
protected:
    LEditorSectionPanel(LControl* parent, const LControl::Text& name, uint32_t ownParamCount)
        : LViewWithHandler<T, LPanel>(parent, name), Module(ownParamCount)
    {
    }
    ~LEditorSectionPanel() override = default;

    // The first steps of every panel's Initialize: the panel's, then the handler. False when no
    // handler could be made; the panel then returns the panel's result.
    bool BeginInitialize(HRESULT& result)
    {
        result = LPanel::Initialize();
        return this->CreateHandler();
    }
    // The own parameter at the offset, sent up with the control value.
    bool RequestOwnParamValue(uint32_t offset, double controlValue)
    {
        return RequestSectionParamValue(*this, Module::GetFirstParamID() + offset, controlValue);
    }
    // Sends the control value for the offset of the row whose control sent the notification; a
    // source that is none of the rows sends nothing.
    bool RequestFromSource(std::initializer_list<std::pair<const LControl*, uint32_t>> rows,
                           const RCPtr<LNotificationDistributor>& source, double controlValue)
    {
        for (const auto& [control, offset] : rows)
            if (control && static_cast<const LNotificationDistributor*>(control) == source.Get())
                return RequestOwnParamValue(offset, controlValue);
        return false;
    }
    // The offset of a parameter id in the module's own range.
    uint32_t OffsetOf(const LParameterizedModule::Key& key) const
    {
        return LParameterizedModule::GetKeyParamID(key) - Module::GetFirstParamID();
    }
};

} // namespace KX
