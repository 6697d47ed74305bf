#pragma once
// KX::LListBoxItem: the control of one row of a list box. It holds a copy of the item record
// the list gives it, picks one of 14 state looks from the record and its own conditions, shows
// the item's text, and may let the user edit the text through an editor child "editable" (a
// text box, a combo box or a numeric up-down). Its text comes only from its record.

#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/List/ListBox.h"

namespace KX {

class LComboBox;

class LListBoxItem : public LViewWithHandler<LListBoxItem, LControl> {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.ListBoxItem";
    static constexpr const char16_t* kSkinClassNames[] = {u"Framework.ListBoxItem", u"Framework.OverlayButton",
        u"Framework.EditableListBoxItem", u"Framework.TextBoxEditableListBoxItem",
        u"Framework.ComboBoxEditableListBoxItem"};
    static constexpr char kQualifiedClassName[] = "KX::LListBoxItem";

    // The 14 state looks.
    enum Look : int32_t {
        kUnselected = 0,
        kUnselectedHover = 1,
        kUnselectedPressed = 2,
        kUnselectedAlt = 3,
        kUnselectedAltHover = 4,
        kUnselectedAltPressed = 5,
        kUnselectedDisabled = 6,
        kSelected = 7,
        kSelectedHover = 8,
        kSelectedPressed = 9,
        kSelectedAlt = 10,
        kSelectedAltHover = 11,
        kSelectedAltPressed = 12,
        kSelectedDisabled = 13,
        kLookCount = 14,
    };
    // The text that measures the item height.
    static constexpr char16_t kMeasureText[] = u"{WXyg|}";

    // The state the look rule reads.
    struct LookState {
        bool separator = false;
        bool enabled = true;
        bool selected = false;
        bool alternate = false;
        bool hover = false;
        bool captureWithDrag = false;
    };
    static int32_t ChooseLook(const LookState& state);

    LListBoxItem(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // ------------------------------------------------------------ the item's own slots
    virtual HRESULT SetItem(const LListBox::Item& record, bool updateNow);
    virtual int32_t GetStateLookIndex() const;
    // Sends NID_ITEM_EDITED with the editor's text; 1.
    virtual HRESULT OnEditorCommit();
    // Puts a text into the editor without a commit; E_FAIL without editor.
    virtual HRESULT SetEditorText(const Text& text);

    // ------------------------------------------------------------ control slots
    // Always refused: the text comes from the record.
    bool SetText(const Text& text) override;
    void OnValueChanged() override;
    void OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    Text GetLookName(uint32_t index) const override;
    HRESULT OnKeyDown(const RCPtr<LKeyParam>& key) override;
    HRESULT OnTabKey(const RCPtr<LKeyParam>& key) override;
    HRESULT ApplyCreateParams() override;
    void PostInitialize() override;
    Text GetToolTipText() const override;
    HRESULT BeginCapture(int32_t button, int32_t x, int32_t y) override;

    // ------------------------------------------------------------ the record and the looks
    void UpdateLookState();
    HRESULT SetSeparatorState(bool separator);
    int32_t GetSeparatorHeight();
    HRESULT MeasureItemMetrics(int32_t& margin, int32_t& height);
    Text GetDisplayText() const;
    LListBox::Item GetRecord() const;
    void SetMenuMode(bool on) noexcept { m_menuMode = on; }
    bool IsMenuMode() const noexcept { return m_menuMode; }
    const RCPtr<LControl>& GetEditor() const noexcept { return m_editor; }
    bool HasEditor() const noexcept { return bool(m_editor); }
    bool IsEditing() const;

protected:
    ~LListBoxItem() override;

    // The width the item needs for a text in its first look's box and font.
    PointT<double> MeasureTextNeed(const Text& text) const;

private:
    int OnEditorCommitNotification(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    void StartEditing();
    void EndEditing();
    RCPtr<LControl> NextFocusStop(bool backwards) const;
    // The editor's commit notification: text boxes validate, combo boxes select, up-downs change.
    const WideChar* EditorCommitName() const;
    LComboBox* ComboEditor() const;

    bool m_menuMode = false;
    RCPtr<LControl> m_editor;
    bool m_editorListPending = false;
    RCPtr<LRefCountedObject> m_itemText;
    double m_value = 0.0;
    bool m_alternate = false;
    bool m_separator = false;
    bool m_hidden = false;
};

} // namespace KX
