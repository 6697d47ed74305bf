#pragma once
// KX::LEditorPanel ("ZirazoEditor.EditorPanel", child "editorPanel" of the device view): the
// preset editor page. It holds every section of a preset, the sequencer page, the on-screen
// keyboard, the pitch wheel and the product image, and is at once the view of the preset's
// Zirazo module: its child getters hand out the sections, so that the tree of views mirrors the
// engine's modules. It is a scroll view over its sections, scrolling vertically. Besides, it
//   - sends the on-screen pitch wheel and the hold button to the instrument and follows the
//     instrument's wheel (without sending it back) and hold button;
//   - loads one dropped preset file or SysEx dump into the live editor, after asking;
//   - switches between the editor view and the sequencer view;
//   - shows a blocking overlay while the instrument is not there;
//   - takes every section knob's reset value from a patch received from the instrument.

#include "DeviceControl/GeneratedCode/Engine/Src/Zirazo.h"
#include "KXFramework/Controls/ScrollView.h"
#include "KXFramework/Controls/Scrollbar.h"
#include "Panel/Engine/PatchRecords.h"
#include "Panel/UI/EditorFilterPanel.h"
#include "Panel/UI/EditorKnob.h"
#include "Panel/UI/ViewWithHandler.h"

namespace KX {

class IApplicationServices;
class LEditorKBOctavePanel;

class LEditorPanel : public LViewWithHandler<LEditorPanel, LScrollView>, public IZirazo {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.EditorPanel";
    static constexpr char kQualifiedClassName[] = "KX::LEditorPanel";
    static constexpr uint32_t kOwnParamCount = LZirazo::kParamCount;
    static constexpr uint32_t kModulationSourceCount = LModulatation::kInstanceCount;
    // The two views of SetViewMode, and the product image's look for each.
    static constexpr int32_t kEditorView = 0;
    static constexpr int32_t kSequencerView = 1;
    // The preset file extension and the dump's, as a dropped file's name ends (without the dot).
    static constexpr char16_t kZirazoFileExtension[] = u"varnbrevandel";
    static constexpr char16_t kSysexFileExtension[] = u"syx";
    static constexpr char16_t kOpenFileCaption[] = u"Open Zirazo File";
    static constexpr char16_t kOpenFileQuestion[] =
        u"Would you like to open the Zirazo File? This will send the settings in the file to the device.  "
        u"The file will not be imported into library or stored as a device preset unless saved. ";
    // Said when a dropped dump cannot be read or decoded: nothing of it reached the instrument.
    static constexpr char16_t kInvalidDumpFormat[] =
        u"The Zirazo File %s is not a valid Varn Brevandel Zirazo File and could not be opened.";

    LEditorPanel(LControl* parent, const Text& name) : LClientWithHandler(parent, name), IZirazo() {}

    // Binds "filter", "sequencerEditorPanel" and "pitchWheelKnob", scrolls vertically, listens to
    // the wheel, the instrument's wheel and hold button and the hold button, and centres the wheel.
    HRESULT Initialize() override;

    // ------------------------------------------------------------ the sections (IZirazo)
    RCPtr<IFilterParameters> GetFilterParameters() override;
    RCPtr<ILFO1> GetLFO1() override;
    RCPtr<ILFO2> GetLFO2() override;
    RCPtr<IEnvelopes> GetEnvelopes() override;
    RCPtr<IOSC1> GetOSC1() override;
    RCPtr<IOSC2> GetOSC2() override;
    RCPtr<IMixer> GetMixer() override;
    RCPtr<IOutput> GetOutput() override;
    RCPtr<IZirazoSettings> GetZirazoSettings() override;
    // Index 0 to 8 gives "modSource1" to "modSource9" of "modulations"; another index is empty.
    RCPtr<IModulatation> GetModulatation(uint32_t index) override;
    RCPtr<IArp> GetArp() override;
    RCPtr<IKeyboardOctave> GetKeyboardOctave() override;
    RCPtr<IModWheel> GetModWheel() override;
    // The sequencer page bound by Initialize.
    const RCPtr<LControl>& GetSequenceEditPanel() const noexcept { return m_sequencer; }
    const RCPtr<LEditorKnob>& GetPitchWheelKnob() const noexcept { return m_pitchWheel; }

    // ------------------------------------------------------------ what the device view calls
    // Every section knob's reset value from the value field of its parameter in a received
    // patch. Always 0.
    HRESULT UpdateFromPatchRecord(const PatchMainRecord& patch);
    // kEditorView or kSequencerView; another mode is E_INVALIDARG and changes nothing.
    HRESULT SetViewMode(int32_t mode);
    // Shows or hides the overlay; hiding repaints the whole window at once. Always 0.
    HRESULT ShowBlockEditorLabel(bool show);
    // The overlay's text: the instrument's firmware too old (its version given); for an empty
    // version, a port on which nothing answers (silent) or the usual notice of an instrument that
    // is not there.
    void SetBlockEditorFirmware(const WideString& refusedVersion, bool silent = false);

    // ------------------------------------------------------------ file drops
    // One file ending in "varnbrevandel" or "syx", on a page that is shown and not empty.
    bool QueryDropFiles(const WideStringArray& files) override;
    // After a Yes: a dump goes into the engine, a preset file to the device view. Always 1.
    HRESULT DropFiles(const WideStringArray& files) override;

    // ------------------------------------------------------------ handlers
    int OnPitchWheelValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                             const RCPtr<LNotification>& notification);
    // The instrument's wheel, and the release of the on-screen one.
    int OnPitchWheelMovedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                      const RCPtr<LNotification>& notification);
    int OnHoldButtonValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                             const RCPtr<LNotification>& notification);
    int OnHoldButtonStateChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                             const RCPtr<LNotification>& notification);

protected:
    ~LEditorPanel() override;

private:
    void RegisterHandlers();
    RCPtr<LEditorKBOctavePanel> FindKBOctavePanel();
    // The dump into the engine; false when it cannot be read or decoded (the engine then has none of it).
    bool LoadDroppedDump(const WideString& path);
    void PostLoadZirazoFile(const WideString& path);
    // The device view's, so that the page and the view's file dialogs name preset files alike.
    static WideString GetZirazoFileExtension();
    void RepaintWholeWindow();

    // Taken in Initialize from the root that hands the window its services (the main control).
    IApplicationServices* m_services = nullptr;
    RCPtr<LEditorFilterPanel> m_filter;
    RCPtr<LControl> m_sequencer;
    RCPtr<LEditorKnob> m_pitchWheel;
};

} // namespace KX
