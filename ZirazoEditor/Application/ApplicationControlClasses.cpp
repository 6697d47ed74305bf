/*
 * Binds the skin class names the application uses to the functions that create their controls.
 * Each ControlClass constant pairs a class name with a create function, and kApplicationRows
 * points skin names at those constants or at the framework's own, so the path runs from skin name
 * to row to class to new control. The table is fixed at compile time and does not change while the
 * program runs. It leaves this code in two ways, as a view for reading and as a registration with
 * a control factory, and both use the same rows in the same order.
 */
#include "Application/ApplicationControlClasses.h"

#include "KXFramework/Application/ClassRegistry/FrameworkClasses.h"
#include "KXFramework/Controls/EditorButton.h"
#include "Panel/UI/AboutPanel.h"
#include "Panel/UI/DeviceView.h"
#include "Panel/UI/DriverCommon/MainControl.h"
#include "Panel/UI/EditorArpPanel.h"
#include "Panel/UI/EditorComboBox.h"
#include "Panel/UI/EditorEnvelopesPanel.h"
#include "Panel/UI/EditorFilterPanel.h"
#include "Panel/UI/EditorKnob.h"
#include "Panel/UI/EditorLFOPanels.h"
#include "Panel/UI/EditorMixerSettings.h"
#include "Panel/UI/EditorModWheelPanel.h"
#include "Panel/UI/EditorKBOctavePanel.h"
#include "Panel/UI/EditorModulationSourcePanel.h"
#include "Panel/UI/Librarian/CreateLibraryPackFromDevicePanel.h"
#include "Panel/UI/Librarian/ImportLibraryPacksZirazosExistDialog.h"
#include "Panel/UI/Librarian/LibrarianPanel.h"
#include "Panel/UI/Librarian/LibrarianZirazosPanel.h"
#include "Panel/UI/Librarian/LibrariesListPanel.h"
#include "Panel/UI/Librarian/LibraryBanksPanel.h"
#include "Panel/UI/Librarian/LibraryPackEditPanel.h"
#include "Panel/UI/Librarian/LibraryPacksPanel.h"
#include "Panel/UI/Librarian/LibraryZirazoEntryEditorPanel.h"
#include "Panel/UI/Librarian/RenameImportFileDialog.h"
#include "Panel/UI/Librarian/SaveToLibraryDialog.h"
#include "Panel/UI/Librarian/SendZirazoPackPanel.h"
#include "Panel/UI/Librarian/ZirazoBrowserPanel.h"
#include "Panel/UI/Librarian/ZirazoTagsEditorPanel.h"
#include "Panel/UI/ScrollableTextBoxParentControl.h"
#include "Panel/UI/SequenceEditPanel.h"
#include "Panel/UI/ZirazoEditorCommon/AboutDlg.h"
#include "Panel/UI/EditorOSCPanels.h"
#include "Panel/UI/EditorOutputPanel.h"
#include "Panel/UI/EditorPanel.h"
#include "Panel/UI/EditorZirazoSettings.h"
#include "Panel/UI/EditorRadioSelector.h"
#include "Panel/UI/GlobalSettingsPanel.h"
#include "Panel/UI/IncDecButtonsSelectionControl.h"
#include "Panel/UI/VirtualKeyboardPanel.h"

namespace KX {

namespace {

// The application's own classes. A class joins the build by naming its create function here,
// CreateControlInstance<LClass> in place of kPending, with its header included above.
constinit const ControlClass kDeviceView{u"LDeviceView", &CreateControlInstance<LDeviceView>};
// Found in the table under ZirazoEditor.DialogAbout, with the words turned round. It is separate
// from kAboutPanel further down, which serves ZirazoEditor.GlobalSettings.About.
constinit const ControlClass kAboutDlg{u"LAboutDlg", &CreateControlInstance<LAboutDlg>};
constinit const ControlClass kMainControl{u"LMainControl", &CreateControlInstance<LMainControl>};
// Its skin name, ZirazoEditor.EditorPanel, is also the beginning of many others, such as
// ZirazoEditor.EditorPanel.Filter. The table derives nothing from that: each longer name is a row
// of its own with its own class, so changing this constant leaves those rows as they are.
constinit const ControlClass kEditorPanel{u"LEditorPanel", &CreateControlInstance<LEditorPanel>};
constinit const ControlClass kLibrarianPanel{u"LLibrarianPanel", &CreateControlInstance<LLibrarianPanel>};
constinit const ControlClass kEditorFilterPanel{u"LEditorFilterPanel", &CreateControlInstance<LEditorFilterPanel>};
// LFO1 and LFO2 are two classes rather than one class with a number, because a row written here
// gives a name and a class and no further argument. The create function learns what to make from
// its template argument alone. The OSC pair below works the same way.
constinit const ControlClass kEditorLFO1Panel{u"LEditorLFO1Panel", &CreateControlInstance<LEditorLFO1Panel>};
constinit const ControlClass kEditorLFO2Panel{u"LEditorLFO2Panel", &CreateControlInstance<LEditorLFO2Panel>};
constinit const ControlClass kEditorOSC1Panel{u"LEditorOSC1Panel", &CreateControlInstance<LEditorOSC1Panel>};
constinit const ControlClass kEditorOSC2Panel{u"LEditorOSC2Panel", &CreateControlInstance<LEditorOSC2Panel>};
constinit const ControlClass kEditorMixerSettings{u"LEditorMixerSettings", &CreateControlInstance<LEditorMixerSettings>};
constinit const ControlClass kEditorZirazoSettings{u"LEditorZirazoSettings", &CreateControlInstance<LEditorZirazoSettings>};
constinit const ControlClass kEditorEnvelopesPanel{u"LEditorEnvelopesPanel", &CreateControlInstance<LEditorEnvelopesPanel>};
// One letter group separates this constant from the one above: this is the row
// EditorPanel.Envelopes.Envelope, the other is EditorPanel.Envelopes. Both have the same type, so
// a row that names the wrong one still compiles and creates the other control.
constinit const ControlClass kEditorEnvelopPanel{u"LEditorEnvelopPanel", &CreateControlInstance<LEditorEnvelopPanel>};
constinit const ControlClass kEditorOutputPanel{u"LEditorOutputPanel", &CreateControlInstance<LEditorOutputPanel>};
constinit const ControlClass kEditorKnob{u"LEditorKnob", &CreateControlInstance<LEditorKnob>};
// Serves EditorPanel.KBOctave only; the row for KBOctaveButton uses the framework's
// MultiStateButton instead.
constinit const ControlClass kEditorKBOctavePanel{u"LEditorKBOctavePanel", &CreateControlInstance<LEditorKBOctavePanel>};
constinit const ControlClass kEditorModulationSourcePanel{u"LEditorModulationSourcePanel", &CreateControlInstance<LEditorModulationSourcePanel>};
constinit const ControlClass kEditorModWheelPanel{u"LEditorModWheelPanel", &CreateControlInstance<LEditorModWheelPanel>};
// The names below EditorPanel.Arp do not use this class: Direction and StepPageSelector go to
// kIncDecButtonsSelectionControl. RestSteps is a framework Panel, and its name begins with
// ZirazoEditor.EditPanel, not EditorPanel.
constinit const ControlClass kEditorArpPanel{u"LEditorArpPanel", &CreateControlInstance<LEditorArpPanel>};
// One class behind four rows: Arp.Direction, ZirazoSettings.3PosSelector, Arp.StepPageSelector and
// IncDecControl.UpDown. A change here reaches all four, while the other constants of this group
// have one row each. EditorPanel.IncDecButton is not among the four; it is a framework Panel.
constinit const ControlClass kIncDecButtonsSelectionControl{u"LIncDecButtonsSelectionControl", &CreateControlInstance<LIncDecButtonsSelectionControl>};
// Of the pages named below GlobalSettings, only About has an application class. Global, MIDI,
// Manual and Sequencer are framework Panels, and the tabs around them are the framework's
// TabControl.
constinit const ControlClass kGlobalSettingsPanel{u"LGlobalSettingsPanel", &CreateControlInstance<LGlobalSettingsPanel>};
constinit const ControlClass kSequenceEditPanel{u"LSequenceEditPanel", &CreateControlInstance<LSequenceEditPanel>};
// Serves the singular SequenceEditorPanel.StepPanel; the plural StepsPanel is a different row and
// a framework Panel.
constinit const ControlClass kSequencerStepEditPanel{u"LSequencerStepEditPanel", &CreateControlInstance<LSequencerStepEditPanel>};
// The skin name of this class begins with PrestEditor, while that of the NotePoolNotePanel class
// below begins with ZirazoEditor. A search of the table by the usual prefix therefore finds the
// second and misses this one.
constinit const ControlClass kSequencerNotePoolPanel{u"LSequencerNotePoolPanel", &CreateControlInstance<LSequencerNotePoolPanel>};
constinit const ControlClass kSequencerNotePoolNotePanel{u"LSequencerNotePoolNotePanel", &CreateControlInstance<LSequencerNotePoolNotePanel>};
constinit const ControlClass kEditorComboBox{u"LEditorComboBox", &CreateControlInstance<LEditorComboBox>};
// The class comes from a framework header, KXFramework/Controls/EditorButton.h, but its constant
// is defined here, so it is registered with the application's rows.
constinit const ControlClass kEditorButton{u"LEditorButton", &CreateControlInstance<LEditorButton>};
constinit const ControlClass kSaveToLibraryDialog{u"LSaveToLibraryDialog", &CreateControlInstance<LSaveToLibraryDialog>};
// The row is ZirazoEditor.ImportFileExistsDialog, named for the situation and not for the
// renaming, so look for it there.
constinit const ControlClass kRenameImportFileDialog{u"LRenameImportFileDialog", &CreateControlInstance<LRenameImportFileDialog>};
constinit const ControlClass kAboutPanel{u"LAboutPanel", &CreateControlInstance<LAboutPanel>};
// Serves LibrarianPanel.Libaries. The rows for the two constants kLibrariesListPanel and
// kLibraryPackEditPanel begin with LibarianPanel instead, so the three share no common prefix
// beyond ZirazoEditor.
constinit const ControlClass kLibraryPacksPanel{u"LLibraryPacksPanel", &CreateControlInstance<LLibraryPacksPanel>};
constinit const ControlClass kLibrarianZirazosPanel{u"LLibrarianZirazosPanel", &CreateControlInstance<LLibrarianZirazosPanel>};
constinit const ControlClass kZirazoBrowserPanel{u"LZirazoBrowserPanel", &CreateControlInstance<LZirazoBrowserPanel>};
// Serves ZirazosPanel.ZirazoEditPanel. The toolbar and tags rows use the shorter prefix
// ZirazoEditor.ZirazoEditPanel, and the toolbar is a framework Panel.
constinit const ControlClass kLibraryZirazoEntryEditorPanel{u"LLibraryZirazoEntryEditorPanel", &CreateControlInstance<LLibraryZirazoEntryEditorPanel>};
constinit const ControlClass kLibrariesListPanel{u"LLibrariesListPanel", &CreateControlInstance<LLibrariesListPanel>};
constinit const ControlClass kLibraryPackEditPanel{u"LLibraryPackEditPanel", &CreateControlInstance<LLibraryPackEditPanel>};
// The skin calls this class ZirazoEditor.MultiButtonSelector; the ButtonsPanel named below it is a
// framework Panel.
constinit const ControlClass kEditorRadioSelector{u"LEditorRadioSelector", &CreateControlInstance<LEditorRadioSelector>};
constinit const ControlClass kVirtualKeyboardPanel{u"LVirtualKeyboardPanel", &CreateControlInstance<LVirtualKeyboardPanel>};
constinit const ControlClass kZirazoTagsEditorPanel{u"LZirazoTagsEditorPanel", &CreateControlInstance<LZirazoTagsEditorPanel>};
// The row says LibrariesPacks.Banks, while the rows for the next two classes say
// LibrariesPack.Banks, without the second s.
constinit const ControlClass kLibraryBanksPanel{u"LLibraryBanksPanel", &CreateControlInstance<LLibraryBanksPanel>};
constinit const ControlClass kLibraryPackBankPanel{u"LLibraryPackBankPanel", &CreateControlInstance<LLibraryPackBankPanel>};
constinit const ControlClass kLibraryBankZirazoPanel{u"LLibraryBankZirazoPanel", &CreateControlInstance<LLibraryBankZirazoPanel>};
// Its row is ZirazoEditor.Librarian.SendAllZirazosPanel.
constinit const ControlClass kSendZirazoPackPanel{u"LSendZirazoPackPanel", &CreateControlInstance<LSendZirazoPackPanel>};
// The two names below this one, GetZirazosProgressPanel and SetupPanel, are framework Panels.
constinit const ControlClass kCreateLibraryPackFromDevicePanel{u"LCreateLibraryPackFromDevicePanel", &CreateControlInstance<LCreateLibraryPackFromDevicePanel>};
// The class name has Packs and the skin name has Pack, so neither string can be made from the
// other by adding or dropping the leading L.
constinit const ControlClass kImportLibraryPacksZirazosExistDialog{u"LImportLibraryPacksZirazosExistDialog", &CreateControlInstance<LImportLibraryPacksZirazosExistDialog>};
constinit const ControlClass kScrollableTextBoxParentControl{u"LScrollableTextBoxParentControl", &CreateControlInstance<LScrollableTextBoxParentControl>};

using namespace FrameworkClasses;

// The strings are keys, so one changed letter makes a different name; a spelling has to change on
// both sides or not at all. Unprefixed entries such as Panel and Slider come through the using
// directive above. A row holds only the address of its class, which lets rows share one: 24 of
// them point at Panel. Because constinit accepts only constant addresses, the table is complete
// before any start-up code runs, whatever order the source files are initialised in.
constinit const ControlClassRow kApplicationRows[] = {
    {u"ZirazoEditor.DeviceView", &kDeviceView},
    {u"ZirazoEditor.DialogAbout", &kAboutDlg},
    {u"ZirazoEditor.MainControl", &kMainControl},
    {u"ZirazoEditor.EditorPanel", &kEditorPanel},
    {u"ZirazoEditor.LibrarianPanel", &kLibrarianPanel},
    {u"ZirazoEditor.EditorPanel.Filter", &kEditorFilterPanel},
    {u"ZirazoEditor.EditorPanel.LFO1", &kEditorLFO1Panel},
    {u"ZirazoEditor.EditorPanel.LFO2", &kEditorLFO2Panel},
    {u"ZirazoEditor.EditorPanel.OSC1", &kEditorOSC1Panel},
    {u"ZirazoEditor.EditorPanel.OSC2", &kEditorOSC2Panel},
    {u"ZirazoEditor.EditorPanel.MixerSettings", &kEditorMixerSettings},
    {u"ZirazoEditor.EditorPanel.ZirazoSettings", &kEditorZirazoSettings},
    {u"ZirazoEditor.EditorPanel.Oscilators", &Panel},
    {u"ZirazoEditor.EditorPanel.Envelopes", &kEditorEnvelopesPanel},
    {u"ZirazoEditor.EditorPanel.Envelopes.Envelope", &kEditorEnvelopPanel},
    {u"ZirazoEditor.EditableToolTip", &Panel},
    {u"ZirazoEditor.EditorPanel.Output", &kEditorOutputPanel},
    {u"ZirazoEditor.EditorKnob", &kEditorKnob},
    {u"ZirazoEditor.EditorPanel.IncDecButton", &Panel},
    {u"ZirazoEditor.TopPanel", &Panel},
    {u"ZirazoEditor.EditorPanel.KBOctave", &kEditorKBOctavePanel},
    {u"ZirazoEditor.Varn.Brevandel.KBOctaveButton", &MultiStateButton},
    {u"ZirazoEditor.EditorPanel.Modulations", &Panel},
    {u"ZirazoEditor.EditorPanel.ModulationSource", &kEditorModulationSourcePanel},
    {u"ZirazoEditor.EditorPanel.ModWheel", &kEditorModWheelPanel},
    {u"ZirazoEditor.EditorPanel.Arp", &kEditorArpPanel},
    {u"ZirazoEditor.EditorPanel.Arp.Direction", &kIncDecButtonsSelectionControl},
    {u"ZirazoEditor.EditPanel.Arp.RestSteps", &Panel},
    {u"ZirazoEditor.EditorPanel.ZirazoSettings.3PosSelector", &kIncDecButtonsSelectionControl},
    {u"ZirazoEditor.GlobalSettings", &kGlobalSettingsPanel},
    {u"ZirazoEditor.SequenceEditorPanel", &kSequenceEditPanel},
    {u"ZirazoEditor.SequenceEditorPanel.SelectStepsButtonsPanel", &Panel},
    {u"ZirazoEditor.SequenceEditorPanel.StepsPanel", &Panel},
    {u"ZirazoEditor.SequenceEditorPanel.StepPanel", &kSequencerStepEditPanel},
    {u"PrestEditor.SequenceEditorPanel.NotePoolPanel", &kSequencerNotePoolPanel},
    {u"ZirazoEditor.SequenceEditorPanel.NotePoolNotePanel", &kSequencerNotePoolNotePanel},
    {u"ZirazoEditor.EditorComboBox", &kEditorComboBox},
    {u"ZirazoEditor.EditorButton", &kEditorButton},
    {u"ZirazoEditor.SaveToLibraryDialog", &kSaveToLibraryDialog},
    {u"ZirazoEditor.ImportFileExistsDialog", &kRenameImportFileDialog},
    {u"ZirazoEditor.GlobalSettings.TabControl", &TabControl},
    {u"ZirazoEditor.GlobalSettings.TabControl.ButtonHolder", &Panel},
    {u"ZirazoEditor.GlobalSettings.TabControl.PageHolder", &Panel},
    {u"ZirazoEditor.GlobalSettings.Global", &Panel},
    {u"ZirazoEditor.EditorNumUpDown", &NumericUpDown},
    {u"ZirazoEditor.EditorSlider", &Slider},
    {u"ZirazoEditor.GlobalSettings.About", &kAboutPanel},
    {u"ZirazoEditor.GlobalSettings.MIDI", &Panel},
    {u"ZirazoEditor.GlobalSettings.Manual", &Panel},
    {u"ZirazoEditor.GlobalSettings.Sequencer", &Panel},
    {u"ZirazoEditor.TopPanel.EditorViewModePanel", &Panel},
    {u"ZirazoEditor.LibrarianPanel.TabControl", &TabControl},
    {u"ZirazoEditor.LibarianPanel.TabControl.ButtonHolder", &Panel},
    {u"ZirazoEditor.LibarianPanel.TabControl.PageHolder", &Panel},
    {u"ZirazoEditor.LibrarianPanel.Libaries", &kLibraryPacksPanel},
    {u"ZirazoEditor.LibrarianPanel.ZirazosPanel", &kLibrarianZirazosPanel},
    {u"ZirazoEditor.LibrarianPanel.ZirazosPanel.ZirazosBrowserPanel", &kZirazoBrowserPanel},
    {u"ZirazoEditor.LibrarianPanel.ZirazosPanel.ZirazoEditPanel", &kLibraryZirazoEntryEditorPanel},
    {u"ZirazoEditor.LibarianPanel.Libaries.LibariesListPanel", &kLibrariesListPanel},
    {u"ZirazoEditor.LibarianPanel.Libaries.LibaryEditPanel", &kLibraryPackEditPanel},
    {u"ZirazoEditor.MultiButtonSelector", &kEditorRadioSelector},
    {u"ZirazoEditor.MultiButtonSelector.ButtonsPanel", &Panel},
    {u"ZirazoEditor.EditorPanel.Arp.StepPageSelector", &kIncDecButtonsSelectionControl},
    {u"ZirazoEditor.EditorPanel.IncDecControl.UpDown", &kIncDecButtonsSelectionControl},
    {u"ZirazoEditor.EditorPanel.VirtualKeyboard", &kVirtualKeyboardPanel},
    {u"ZirazoEditor.ZirazosBrowserPanel.MultiColumnListBox", &MultiColumnListBox},
    {u"ZirazoEditor.ZirazoEditPanel.ToolbarPanel", &Panel},
    {u"ZirazoEditor.ZirazoEditPanel.TagsEditPanel", &kZirazoTagsEditorPanel},
    {u"Varn.Brevandel.Libraries.LibrariesListPanel.ToolBarPanel", &Panel},
    {u"ZirazoEditor.Varn.Brevandel.LibrariesPacks.Banks", &kLibraryBanksPanel},
    {u"ZirazoEditor.Varn.Brevandel.LibrariesPack.Banks.BankshortcutsPanel", &Panel},
    {u"ZirazoEditor.Varn.Brevandel.LibrariesPack.Banks.BankPanel", &kLibraryPackBankPanel},
    {u"ZirazoEditor.Varn.Brevandel.LibrariesPack.Banks.PanekPanel.ZirazoPanel", &kLibraryBankZirazoPanel},
    {u"ZirazoEditor.ErrorImportingZirazosDialog", &Dialog},
    {u"ZirazoEditor.Librarian.SendAllZirazosPanel", &kSendZirazoPackPanel},
    {u"ZirazoEditor.Varn.Brevandel.ProgressBar.ActiveOverlay", &Panel},
    {u"ZirazoEditor.Librarian.CreateLibraryPackFromDevicePanel", &kCreateLibraryPackFromDevicePanel},
    {u"ZirazoEditor.Librarian.CreateLibraryPackFromDevicePanel.GetZirazosProgressPanel", &Panel},
    {u"ZirazoEditor.Librarian.CreateLibraryPackFromDevicePanel.SetupPanel", &Panel},
    {u"ZirazoEditor.ImportLibraryPackZirazosExistDialog", &kImportLibraryPacksZirazosExistDialog},
    {u"ZirazoEditor.EditorPanel.ProductImage", &Label},
    {u"ZirazoEditor.Varn.Brevandel.ScrollableTextBoxParent", &kScrollableTextBoxParentControl},
};

} // namespace

// The span takes its length from the array, so a new row is included without a count to update. It
// copies nothing, and it stays valid for the whole run because the array is static.
std::span<const ControlClassRow> GetApplicationClassRows()
{
    return kApplicationRows;
}

void RegisterApplicationControlClasses(const RCPtr<LControlFactory>& factory)
{
    // An empty factory pointer must be caught here, because the next line dereferences it to pass
    // the factory by reference.
    if (factory)
        RegisterControlClassRows(*factory, kApplicationRows);
}

} // namespace KX
