#pragma once
// KX::LGlobalSettingsPanel ("ZirazoEditor.GlobalSettings"): the instrument's global settings, and
// the view of the Globals module (ids 771 to 801). Its controls sit on the pages "global",
// "sequencer", "midi" and "manual" of the child "tabControl" (the fifth page, "about", is the
// about panel's). An edit goes up to the root of the window as the parameter's device value; a
// value coming down moves its control, whose echo the root drops.
//
// The same panel chooses the computer's MIDI ports (the names are kept in the user settings
// under "InputPortName" and "OutputPortName" and the engine reconnects at once) and opens the
// manuals: the two hardware manuals at addresses kept in the application settings, and the
// software manual in the "User Guide" folder.

#include "DeviceControl/GeneratedCode/Engine/Src/Globals.h"
#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/List/ComboBox.h"
#include "KXFramework/Controls/NumericUpDown.h"
#include "KXFramework/Controls/Slider.h"
#include "KXFramework/Controls/TabControl.h"
#include "Panel/UI/EditorRadioSelector.h"
#include "Panel/UI/ViewWithHandler.h"

#include <array>
#include <span>

namespace KX {

class IApplicationServices;

class LGlobalSettingsPanel : public LViewWithHandler<LGlobalSettingsPanel, LControl>, public IGlobals {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.GlobalSettings";
    static constexpr uint32_t kOwnParamCount = LGlobals::kParamCount;
    static constexpr uint32_t kButtonCount = 15;
    static constexpr uint32_t kComboBoxCount = 10;
    // Offsets of the parameters that are no single button.
    static constexpr uint32_t kOutputChannelOffset = 17;
    static constexpr uint32_t kInputChannelOffset = 18;
    static constexpr uint32_t kFirstComboBoxOffset = eNotePriority;
    static constexpr uint32_t kAftertouchOffset = eAftertouchSensitivity;
    static constexpr uint32_t kVelocityOffset = eVelocitySensitivity;

    // The settings the panel keeps: the chosen ports (user settings) and the hardware manuals'
    // addresses (application settings, with defaults for a fresh installation).
    static constexpr char16_t kInputPortNameKey[] = u"InputPortName";
    static constexpr char16_t kOutputPortNameKey[] = u"OutputPortName";
    static constexpr char16_t kEnglishManualAddressKey[] = u"HardwareManualAddressEnglish";
    static constexpr char16_t kJapaneseManualAddressKey[] = u"HardwareManualAddressJapanese";
    static constexpr char16_t kEnglishManualAddress[] = u"https://downloads.varn.example/brevandel/Brevandel-Manual-EN.pdf";
    static constexpr char16_t kJapaneseManualAddress[] = u"https://downloads.varn.example/brevandel/Brevandel-Manual-JP.pdf";

    // The pages of the tab control, and what a row binds on them.
    enum Page : uint8_t { kGlobalPage, kSequencerPage, kMidiPage, kManualPage };
    enum Kind : uint8_t { kButton, kComboBox, kUpDown, kSelector, kInputPort, kOutputPort, kManual };
    // A child the panel binds on a page: a parameter's control (the offset, its name from the
    // parameter table), a port list or a manual button (the button's index, its own name).
    struct ControlRow {
        Page page;
        const char16_t* name; // null for a parameter's control
        int32_t line;         // of its "Child Control Not Found" error
        Kind kind;
        uint32_t offset;
    };
    // Every row, in binding order.
    static std::span<const ControlRow> ControlRows();
    // True for a row that shows a parameter.
    static bool IsParamRow(const ControlRow& row);
    // The name of the row's child; empty when the parameter table names no control.
    static WideString RowChildName(const ControlRow& row);

    LGlobalSettingsPanel(LControl* parent, const Text& name);

    // Binds every control of the pages (a missing one throws "Child Control Not Found" with its
    // line) and listens to them and to the MIDI port lists.
    HRESULT Initialize() override;
    HRESULT ReleaseInternalReferences() override;

    // Moves the control of the parameter; offsets 15 and 16 and ids outside the module change
    // nothing. Always 0.
    int32_t SetParamValueLocal(const Key& key, const Value& value, bool fromDevice) override;
    // Enables or disables what needs a connected instrument; disabling shows the "midi" page,
    // whose port choice stays usable together with the "manual" and "about" pages.
    void EnableDeviceSettings(bool enabled);

    // The control of a parameter offset; empty for offsets 15, 16 and past the module.
    RCPtr<LControl> GetParamControl(uint32_t offset) const;
    const RCPtr<LTabControl>& GetTabControl() const noexcept { return m_tabControl; }
    const RCPtr<LComboBox>& GetInputPortComboBox() const noexcept { return m_inputPortComboBox; }
    const RCPtr<LComboBox>& GetOutputPortComboBox() const noexcept { return m_outputPortComboBox; }
    const RCPtr<LButton>& GetManualButton(uint32_t index) const { return m_manualButtons.at(index); }
    // The slider of offset 29 (index 0) or 30 (index 1); empty when the page has none.
    const RCPtr<LSlider>& GetSensitivitySlider(uint32_t index) const { return m_sliders.at(index); }
    // The software manual: the "User Guide" folder, "/", the manual's file name.
    WideString GetSoftwareManualPath() const;

    int OnButtonValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                         const RCPtr<LNotification>& notification);
    int OnComboBoxSelectionChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                               const RCPtr<LNotification>& notification);
    int OnUpDownValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                         const RCPtr<LNotification>& notification);
    int OnSelectorSelectionChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                               const RCPtr<LNotification>& notification);
    int OnMidiPortsChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                       const RCPtr<LNotification>& notification);
    int OnInputPortSelectionChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                                const RCPtr<LNotification>& notification);
    int OnOutputPortSelectionChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                                 const RCPtr<LNotification>& notification);
    int OnManualButtonClickNotification(const RCPtr<LNotificationDistributor>& distributor,
                                        const RCPtr<LNotification>& notification);

protected:
    ~LGlobalSettingsPanel() override;

private:
    void BindControls();
    void ListenToControls();
    void ListenToPortLists(bool listen);
    // The offset of the sending control among the bound ones; kOwnParamCount for none.
    uint32_t OffsetOfSender(const LNotificationDistributor* sender) const;
    void RequestParamValue(uint32_t offset, double controlValue);
    void TakePortChoice(const LComboBox& comboBox, bool input);
    void OpenSoftwareManual();
    void OpenHardwareManual(bool japanese);

    std::array<RCPtr<LButton>, kButtonCount> m_buttons;            // offsets 0 to 14
    std::array<RCPtr<LComboBox>, kComboBoxCount> m_comboBoxes;     // offsets 19 to 28
    std::array<RCPtr<LNumericUpDown>, 2> m_upDowns;               // offsets 29, 30
    // The sliders beside the two up-downs, "aftertouchSlider" and "velocitySensitivitySlider":
    // the same parameters; a page without them still works.
    std::array<RCPtr<LSlider>, 2> m_sliders;
    std::array<RCPtr<LEditorRadioSelector>, 2> m_channelSelectors; // offsets 17, 18
    // "openManualButtonEN", "openManualButtonJP", "openSoftwareManualButtonEN".
    std::array<RCPtr<LButton>, 3> m_manualButtons;
    RCPtr<LComboBox> m_inputPortComboBox;
    RCPtr<LComboBox> m_outputPortComboBox;
    RCPtr<LTabControl> m_tabControl;
    // While a new port list is shown, its reselection of the port the instrument is connected
    // through already is no choice of the user's.
    bool m_showingPortList = false;
    // The application's services the main control hands down; taken first in Initialize.
    IApplicationServices* m_services = nullptr;
};

} // namespace KX
