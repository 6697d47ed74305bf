#pragma once
// The frame of every section panel of the preset editor. A section panel is a panel of skinned
// children and, at the same time, the view of one parameter module: it binds its children by
// name, turns their edits into parameter values for the root of its window, and moves them when
// a value comes down from the engine. KX::LEditorSectionPanel<T, Module> holds what every panel
// shares: the handler map of the panel class T, the dispatch through it, and the steps of
// Initialize, sending and binding; each panel keeps its own table of children.

#include "KXFramework/Controls/Panel.h"
#include "Panel/Engine/IRootModule.h"
#include "Panel/Engine/PatchRecords.h"
#include "Panel/UI/SectionAttachment.h"
#include "Panel/UI/ViewWithHandler.h"

#include <initializer_list>
#include <utility>
#include <vector>

class LRootModuleEngine;

namespace KX {

class IApplicationServices;

// The root control of the control's window taken as the module root; null when it is none.
IRootModule* FindRootModule(const LControl& control);
// The normalized value a value notification carries; false when its payload is no value.
bool ReadNotifiedValue(const RCPtr<LNotification>& notification, double& value);
// Converts the control value for the parameter and hands it to the root of the control's
// window; false (nothing sent) when the window has no module root or the id lies past the
// parameter table (a panel given the wrong first id).
bool RequestSectionParamValue(const LControl& panel, uint32_t paramId, double controlValue);
// Hands a value in a control's own range (a number field's), unconverted, to the root of the
// panel's window; false (nothing sent) without a root or for an id past the table.
bool RequestRangeParamValue(const LControl& panel, uint32_t paramId, double rangeValue);
// Moves the attachment of the parameter's offset to the value coming down; false when no
// attachment shows that offset.
bool ShowOnAttachment(std::span<const LSectionAttachment> attachments, uint32_t offset,
                      const LParameterizedModule::Key& key, const LParameterizedModule::Value& value);
// Gives each attached knob the reset value a preset's records hold for its parameter (the ids
// from firstId): its value field, moved onto the knob's 0 to 1 for a centre-zero parameter. A
// knob whose parameter has no value field in the record given keeps its own.
void GiveKnobResetValues(std::span<const LSectionAttachment> attachments, uint32_t firstId,
                         const PatchMainRecord* main, const PatchSequenceRecord* sequence);
// The engine of the control's module root (the main control's); null without root or engine.
LRootModuleEngine* FindEngine(const LControl& control);
// The application's services the view's module root hands its views (the main control's). A
// view takes them when it is made: a "Runtime Error" names the view and the function (its
// Initialize) when its window has no root that hands any, so that a view put together without
// them fails there and then, not later by swallowing a message.
IApplicationServices& TakeServices(const LControl& view, const char* function);
// The services a view was handed; the same "Runtime Error" when it was handed none.
IApplicationServices& HandedServices(IApplicationServices* services, const LControl& view, const char* function);

// What the editor page asks of every section panel it holds, whatever its module, so that the
// page names none of them: the knobs' reset values from a received preset's main record.
class ISectionResetValues {
public:
    virtual void SetKnobResetValues(const PatchMainRecord& main) = 0;

protected:
    ~ISectionResetValues() = default;
};

template <class T, class Module>
class LEditorSectionPanel : public LViewWithHandler<T, LPanel>, public Module, public ISectionResetValues {
public:
    // Binds one attachment per row of T's table and listens to them. A panel with children that
    // are no rows binds them in an Initialize of its own, from the same steps.
    HRESULT Initialize() override
    {
        BeginInitialize();
        AttachRows(T::ControlTable());
        ListenToAttachments();
        return S_OK;
    }
    // Moves the attached control of the parameter (a selector or a list selects the position of
    // the value); ids that no row shows are left alone. Always 0.
    int32_t SetParamValueLocal(const LParameterizedModule::Key& key, const LParameterizedModule::Value& value,
                               bool) override
    {
        ShowAttached(key, value);
        return 0;
    }

    // The knobs' reset values from a received preset's main or sequence record, each the value
    // field of its parameter; nothing before Initialize.
    void SetKnobResetValues(const PatchMainRecord& main) override
    {
        GiveKnobResetValues(m_attachments, Module::GetFirstParamID(), &main, nullptr);
    }
    void SetKnobResetValues(const PatchSequenceRecord& sequence)
    {
        GiveKnobResetValues(m_attachments, Module::GetFirstParamID(), nullptr, &sequence);
    }

    // The module's own ids, as the model gives them: the first of instance 0 and their count.
    static constexpr uint32_t kModuleFirstID = Module::kFirstParamID;
    static constexpr uint32_t kOwnParamCount = Module::kParamCount;

protected:
    LEditorSectionPanel(LControl* parent, const LControl::Text& name) : LViewWithHandler<T, LPanel>(parent, name)
    {
        // The page and the panels that hold the sections take no focus themselves; a section is
        // where the keyboard's focus lives: its knobs, lists and buttons take it on a click, and
        // Tab walks the section's own tab order.
        this->SetFocusScope(true);
    }
    // A click on a caption of the section moves no focus into it: only the section's own
    // controls take the focus, each when it is clicked or reached by Tab.
    HRESULT TakeFocusOnClick(const RCPtr<LControl>&) override { return S_FALSE; }
    ~LEditorSectionPanel() override = default;

    // A panel's table of its rows: the rows in binding order, starting at its module's first id,
    // with the panel's error site.
    static constexpr SectionTable MakeSectionTable(std::span<const SectionRow> rows, const char* initializeName,
                                                   const char* sourcePath)
    {
        return SectionTable{kModuleFirstID, rows, initializeName, sourcePath};
    }

    // The first steps of every panel's Initialize: the panel's, then the handler. A section
    // answers S_OK whatever the panel's step gave: its rows bind their children next, and a child
    // that is missing fails the section there, naming the row.
    void BeginInitialize()
    {
        static_cast<void>(LPanel::Initialize());
        this->CreateHandler();
        // Its layout marks the section no tab stop of the page; as the focus scope of its
        // controls it must not bar them from the focus.
        this->SetNotFocusable(false);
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
    // Binds one attachment per row of the table, in its order; a missing child throws before
    // anything listens.
    void AttachRows(const SectionTable& table)
    {
        m_attachments.clear();
        m_attachments.reserve(table.rows.size());
        for (const SectionRow& row : table.rows)
            m_attachments.emplace_back(*this, table, row);
    }
    // Listens to every attached control, through the attachment's dispatch or a panel's own
    // handler that adds to it (a check first, another result).
    void ListenToAttachments(typename LViewWithHandler<T, LPanel>::Handler handler = &LEditorSectionPanel::OnAttachedControlNotification)
    {
        for (const LSectionAttachment& attachment : m_attachments)
            this->Listen(attachment.Control(), SectionRowNotification(attachment.Row().control), handler);
    }
    // Sends the control value of the attached control that notified up for its parameter. Always 1.
    int OnAttachedControlNotification(const RCPtr<LNotificationDistributor>& distributor,
                                      const RCPtr<LNotification>& notification)
    {
        double value = 0.0;
        for (const LSectionAttachment& attachment : m_attachments)
            if (attachment.IsSource(distributor)) {
                if (attachment.ReadSentValue(notification, value))
                    RequestAttachedValue(attachment, value);
                break;
            }
        return 1;
    }
    // Sends the value the attachment read for its parameter, converted or in its own units.
    bool RequestAttachedValue(const LSectionAttachment& attachment, double value)
    {
        const uint32_t offset = attachment.Row().offset;
        if (attachment.SendsOwnUnits())
            return RequestRangeParamValue(*this, Module::GetFirstParamID() + offset, value);
        return RequestOwnParamValue(offset, value);
    }
    // Moves the attached control of the parameter; false when none shows it.
    bool ShowAttached(const LParameterizedModule::Key& key, const LParameterizedModule::Value& value)
    {
        return ShowOnAttachment(m_attachments, OffsetOf(key), key, value);
    }
    // The attached control of the offset as a C; empty before Initialize, for no such row or for
    // a row whose control is no C.
    template <class C>
    RCPtr<C> Attached(uint32_t offset) const
    {
        for (const LSectionAttachment& attachment : m_attachments)
            if (attachment.Row().offset == offset)
                return RCPtr<C>(dynamic_cast<C*>(attachment.Control().Get()));
        return {};
    }

    // The offset of a parameter id in the module's own range.
    uint32_t OffsetOf(const LParameterizedModule::Key& key) const
    {
        return LParameterizedModule::GetKeyParamID(key) - Module::GetFirstParamID();
    }

private:
    std::vector<LSectionAttachment> m_attachments;
};

} // namespace KX
