/*
 * Ties the framework's control names to the functions that create the controls. A ControlClass
 * object pairs a class name with its create function, and the row table leads from dotted
 * "Framework." names to these objects, often several names to one class. A second list holds the
 * bare names of the general controls. RegisterFrameworkControlClasses passes the rows to the
 * control factory and appends the bare names to the caller's array, while the two getters hand out
 * views of the same two tables.
 */
#include "KXFramework/Application/ClassRegistry/FrameworkClasses.h"

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/SkinEditor/AddEditAppSkinDlg.h"
#include "KXFramework/SkinEditor/AddEditCreateParamEntryDlg.h"
#include "KXFramework/SkinEditor/AddEditControlDlg.h"
#include "KXFramework/SkinEditor/AddEditStringTableEntryDlg.h"
#include "KXFramework/SkinEditor/AppChildrenPanel.h"
#include "KXFramework/SkinEditor/AppSkinsPanel.h"
#include "KXFramework/SkinEditor/AppEditDlg.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/CenteredSlider.h"
#include "KXFramework/Controls/List/CheckedComboBox.h"
#include "KXFramework/Controls/List/CheckedListBox.h"
#include "KXFramework/Controls/List/CheckedListBoxItem.h"
#include "KXFramework/SkinEditor/ColorizerColorSelectorPanel.h"
#include "KXFramework/SkinEditor/ColorizerEditPanel.h"
#include "KXFramework/Controls/List/ComboBox.h"
#include "KXFramework/Controls/List/ComboSlider.h"
#include "KXFramework/Controls/List/ComboView.h"
#include "KXFramework/SkinEditor/ControlEditDlg.h"
#include "KXFramework/SkinEditor/ControlEditStringPropertyPanel.h"
#include "KXFramework/Controls/Dialog.h"
#include "KXFramework/Controls/Dropper.h"
#include "KXFramework/SkinEditor/EditLookListDlg.h"
#include "KXFramework/Controls/FiFoTextPanel.h"
#include "KXFramework/SkinEditor/FontSelectionPanel.h"
#include "KXFramework/Controls/FileDropper.h"
#include "KXFramework/Controls/Graph.h"
#include "KXFramework/Controls/Knob.h"
#include "KXFramework/Controls/Label.h"
#include "KXFramework/Controls/LevelMeter.h"
#include "KXFramework/Controls/Menu/ComboMenu.h"
#include "KXFramework/Controls/Menu/MainMenu.h"
#include "KXFramework/Controls/Menu/PopupMenu.h"
#include "KXFramework/Controls/List/ListBox.h"
#include "KXFramework/SkinEditor/LookEditPanel.h"
#include "KXFramework/Controls/List/ListBoxItem.h"
#include "KXFramework/Controls/List/MultiColumnListBox.h"
#include "KXFramework/Controls/MultiStateButton.h"
#include "KXFramework/SkinEditor/NonClientListEditPanel.h"
#include "KXFramework/Controls/NumericUpDown.h"
#include "KXFramework/SkinEditor/PartEditPanel.h"
#include "KXFramework/Controls/Panel.h"
#include "KXFramework/Controls/ProgressBar.h"
#include "KXFramework/Controls/RadioPanel.h"
#include "KXFramework/SkinEditor/RenameSkinDlg.h"
#include "KXFramework/Controls/ScrollView.h"
#include "KXFramework/SkinEditor/SizeOrPositionPanel.h"
#include "KXFramework/Controls/Scrollbar.h"
#include "KXFramework/Controls/Slider.h"
#include "KXFramework/Controls/Splitter.h"
#include "KXFramework/Controls/StatusBar.h"
#include "KXFramework/Controls/TabControl.h"
#include "KXFramework/Controls/TextBox.h"
#include "KXFramework/Controls/ToolTip.h"
#include "KXFramework/Controls/List/TreeView.h"

#include <array>

namespace KX {

// A class joins the build by naming its create function here, CreateControlInstance<LClass> in
// place of kPending, with its header included above; its rows in both tables switch on with it.
namespace FrameworkClasses {
// constinit makes the compiler reject an entry that would need construction at run time, so these
// objects are ready before any dynamic initialiser runs, in whatever order the translation units
// start. The name is typed by hand beside the template argument and nothing here compares the two,
// so a renamed class needs both changed, and its text in kFrameworkClassNames as well.
constinit const ControlClass Button{u"LButton", &CreateControlInstance<LButton>};
// Five rows lead here. Framework.OverlayButton is one of them, so that name yields a list box item
// and not an LButton.
constinit const ControlClass ListBoxItem{u"LListBoxItem", &CreateControlInstance<LListBoxItem>};
// The five rows for this class include names for lists without scrolling and with editable text or
// combo boxes. All of them create the same LListBox, so the create function cannot tell them
// apart.
constinit const ControlClass ListBox{u"LListBox", &CreateControlInstance<LListBox>};
// Framework.ListBoxWithIcons comes here too: lists with icons and lists with check marks share one
// class, as their items do in the next entry.
constinit const ControlClass CheckedListBox{u"LCheckedListBox", &CreateControlInstance<LCheckedListBox>};
constinit const ControlClass CheckedListBoxItem{u"LCheckedListBoxItem", &CreateControlInstance<LCheckedListBoxItem>};
// Serves two general names and three that belong to editor panels, such as
// Framework.ControlEditorDialog.ChildViewPanel.ChildViewMultiColumnListBox.
constinit const ControlClass MultiColumnListBox{u"LMultiColumnListBox", &CreateControlInstance<LMultiColumnListBox>};
// The class is spelled LScrollbar but its row is Framework.ScrollBar. Framework.ScrollChannel is
// no scroll bar class of its own; it is a row of LPanel.
constinit const ControlClass Scrollbar{u"LScrollbar", &CreateControlInstance<LScrollbar>};
// The most widely shared entry: 46 rows point to it, for 42 different names, since four names are
// listed twice. Another create function here would change the control made for every one of them,
// from Framework.ScrollChannel to the header panels of the skin editor.
constinit const ControlClass Panel{u"LPanel", &CreateControlInstance<LPanel>};
// Framework.ComboTextBox has no class of its own and is created as an LComboBox as well.
constinit const ControlClass ComboBox{u"LComboBox", &CreateControlInstance<LComboBox>};
constinit const ControlClass ComboView{u"LComboView", &CreateControlInstance<LComboView>};
// Also behind Framework.ComboBoxWithIcons, the same pairing of icons with the checked class as for
// CheckedListBox.
constinit const ControlClass CheckedComboBox{u"LCheckedComboBox", &CreateControlInstance<LCheckedComboBox>};
// Covers the control itself only; its drop-down, Framework.ComboSlider.DropDownPanel, is a
// separate row that creates an LPanel.
constinit const ControlClass ComboSlider{u"LComboSlider", &CreateControlInstance<LComboSlider>};
constinit const ControlClass Slider{u"LSlider", &CreateControlInstance<LSlider>};
// Framework.CenteredSliderBounds, close to it in name, is an LPanel row.
constinit const ControlClass CenteredSlider{u"LCenteredSlider", &CreateControlInstance<LCenteredSlider>};
constinit const ControlClass Knob{u"LKnob", &CreateControlInstance<LKnob>};
// Three rows create tab controls. The ButtonHolder and PageHolder names under the two editor ones
// do not lead here but to LScrollView.
constinit const ControlClass TabControl{u"LTabControl", &CreateControlInstance<LTabControl>};
constinit const ControlClass Label{u"LLabel", &CreateControlInstance<LLabel>};
constinit const ControlClass TextBox{u"LTextBox", &CreateControlInstance<LTextBox>};
constinit const ControlClass NumericUpDown{u"LNumericUpDown", &CreateControlInstance<LNumericUpDown>};
constinit const ControlClass ToolTip{u"LToolTip", &CreateControlInstance<LToolTip>};
constinit const ControlClass PopupMenu{u"LPopupMenu", &CreateControlInstance<LPopupMenu>};
// Reached by Framework.MenuItem; the row's name and the class name share no common ending, so
// search for the object's name to find one from the other.
constinit const ControlClass MenuListBoxItem{u"LMenuListBoxItem", &CreateControlInstance<LMenuListBoxItem>};
constinit const ControlClass ComboMenu{u"LComboMenu", &CreateControlInstance<LComboMenu>};
constinit const ControlClass MainMenu{u"LMainMenu", &CreateControlInstance<LMainMenu>};
constinit const ControlClass FileDropper{u"LFileDropper", &CreateControlInstance<LFileDropper>};
// The status text hooks cast the control they are given to LStatusBar. If this entry created a
// class not derived from it, those hooks would answer E_FAIL for the new control.
constinit const ControlClass StatusBar{u"LStatusBar", &CreateControlInstance<LStatusBar>};
// The H and V splitters are two classes, each with its own row and its own entry in the list of
// class names, so a change to one entry does not reach the other.
constinit const ControlClass SplitterH{u"LSplitterH", &CreateControlInstance<LSplitterH>};
constinit const ControlClass SplitterV{u"LSplitterV", &CreateControlInstance<LSplitterV>};
constinit const ControlClass LevelMeter{u"LLevelMeter", &CreateControlInstance<LLevelMeter>};
constinit const ControlClass ProgressBar{u"LProgressBar", &CreateControlInstance<LProgressBar>};
constinit const ControlClass TreeView{u"LTreeView", &CreateControlInstance<LTreeView>};
constinit const ControlClass TreeViewItem{u"LTreeViewItem", &CreateControlInstance<LTreeViewItem>};
constinit const ControlClass Dropper{u"LDropper", &CreateControlInstance<LDropper>};
// Eight rows share this class: the general one, the button and page holders of two tab controls,
// and three whole editor panels, for example Framework.ControlEditorDialog.LayoutEditPanel.
constinit const ControlClass ScrollView{u"LScrollView", &CreateControlInstance<LScrollView>};
// Only Framework.Dialog leads here. The skin editor's own dialogs are registered with a class
// each, further down.
constinit const ControlClass Dialog{u"LDialog", &CreateControlInstance<LDialog>};
constinit const ControlClass RadioButtonPanel{u"LRadioButtonPanel", &CreateControlInstance<LRadioButtonPanel>};
constinit const ControlClass Graph{u"LGraph", &CreateControlInstance<LGraph>};
// The last of the 38 classes whose names also stand in kFrameworkClassNames.
constinit const ControlClass MultiStateButton{u"LMultiStateButton", &CreateControlInstance<LMultiStateButton>};
// From here to RenameSkinDlg the 19 classes have rows but no entry in kFrameworkClassNames: the
// factory is given their names, yet the caller's array of class names does not receive them.
// LAppEditDlg is also the type by which the class hooks recognise an application editor window.
constinit const ControlClass AppEditDlg{u"LAppEditDlg", &CreateControlInstance<LAppEditDlg>};
constinit const ControlClass ControlEditDlg{u"LControlEditDlg", &CreateControlInstance<LControlEditDlg>};
// Two names create it, Framework.LookEditorPanel and the same panel under
// Framework.ControlEditorDialog.
constinit const ControlClass LookEditPanel{u"LLookEditPanel", &CreateControlInstance<LLookEditPanel>};
// Framework.PartPanel is its one row. The similar
// Framework.ControlEditorDialog.LookEditorPanel.PartEditorPanel creates an LPanel instead.
constinit const ControlClass PartEditPanel{u"LPartEditPanel", &CreateControlInstance<LPartEditPanel>};
constinit const ControlClass NonClientListEditPanel{u"LNonClientListEditPanel", &CreateControlInstance<LNonClientListEditPanel>};
// Its row ends in FontEditPanel, while the InheritsFromPanel below that name is an LPanel.
constinit const ControlClass FontSelectionPanel{u"LFontSelectionPanel", &CreateControlInstance<LFontSelectionPanel>};
// One class for three rows: MinMaxSizeToControlPanel, PositionPanel and SizeToControlPanel.
// SizeToControlsPanel, one letter longer, is an LPanel, so take care which row is edited.
constinit const ControlClass SizeOrPositionPanel{u"LSizeOrPositionPanel", &CreateControlInstance<LSizeOrPositionPanel>};
// Its header lies with the general controls and not with the skin editor, but like its neighbours
// here it is left out of kFrameworkClassNames.
constinit const ControlClass FiFoTextPanel{u"LFiFoTextPanel", &CreateControlInstance<LFiFoTextPanel>};
// The class is spelled with "Colorizer" and its row, Framework.ColorizorPanel, with "Colorizor"; a
// text search for one spelling misses the other.
constinit const ControlClass ColorizerEditPanel{u"LColorizerEditPanel", &CreateControlInstance<LColorizerEditPanel>};
constinit const ControlClass ColorizerColorSelectorPanel{u"LColorizerColorSelectorPanel", &CreateControlInstance<LColorizerColorSelectorPanel>};
// The child view, string and create parameter panels of the control editor are all made by this
// one class, so it has to serve all three.
constinit const ControlClass ControlEditStringPropertyPanel{u"LControlEditStringPropertyPanel", &CreateControlInstance<LControlEditStringPropertyPanel>};
constinit const ControlClass AddEditStringTableEntryDlg{u"LAddEditStringTableEntryDlg", &CreateControlInstance<LAddEditStringTableEntryDlg>};
constinit const ControlClass AddEditCreateParamEntryDlg{u"LAddEditCreateParamEntryDlg", &CreateControlInstance<LAddEditCreateParamEntryDlg>};
// Its row is named after a child control, Framework.Skinning.DialogAddEditChildControl.
constinit const ControlClass AddEditControlDlg{u"LAddEditControlDlg", &CreateControlInstance<LAddEditControlDlg>};
constinit const ControlClass AppSkinsPanel{u"LAppSkinsPanel", &CreateControlInstance<LAppSkinsPanel>};
// Creates the panel only; the two list boxes named under Framework.AppChildrenPanel are
// LMultiColumnListBox rows.
constinit const ControlClass AppChildrenPanel{u"LAppChildrenPanel", &CreateControlInstance<LAppChildrenPanel>};
constinit const ControlClass AddEditAppSkinDlg{u"LAddEditAppSkinDlg", &CreateControlInstance<LAddEditAppSkinDlg>};
constinit const ControlClass EditLookListDlg{u"LEditLookListDlg", &CreateControlInstance<LEditLookListDlg>};
// A class added after this one also needs at least one row in kFrameworkRows, because registration
// reads the rows and not these objects. A name in kFrameworkClassNames is needed only if callers
// are to see the class in their array.
constinit const ControlClass RenameSkinDlg{u"LRenameSkinDlg", &CreateControlInstance<LRenameSkinDlg>};
} // namespace FrameworkClasses

namespace {

using namespace FrameworkClasses;

// Each row holds a pointer to a ControlClass, so rows with the same pointer always agree on the
// class. For example, Framework.ListBoxWithIcons leads to CheckedListBox and so to
// CreateControlInstance<LCheckedListBox>. The dots in a name do not carry a class down to the
// names below it: Framework.ControlEditorDialog.LookEditorPanel is an LLookEditPanel, but its
// ClientPositionPanel is an LPanel. The rows marked as registered again repeat both name and
// class, so it makes no difference to the class which of the two counts; keep them equal when
// changing one.
constinit const ControlClassRow kFrameworkRows[] = {
    {u"Framework.Button", &Button},
    {u"Framework.OverlayButton", &ListBoxItem},
    {u"Framework.ListBoxItem", &ListBoxItem},
    {u"Framework.EditableListBoxItem", &ListBoxItem},
    {u"Framework.TextBoxEditableListBoxItem", &ListBoxItem},
    {u"Framework.ComboBoxEditableListBoxItem", &ListBoxItem},
    {u"Framework.ListBox", &ListBox},
    {u"Framework.listboxNoScroll", &ListBox},
    {u"Framework.ListBox.NoScrollEditableText", &ListBox},
    {u"Framework.listboxNoScrollEditable", &ListBox},
    {u"Framework.ListBox.NoScrollEditableComboBox", &ListBox},
    {u"Framework.CheckedListBox", &CheckedListBox},
    {u"Framework.ListBoxWithIcons", &CheckedListBox},
    {u"Framework.CheckedListboxNoScroll", &CheckedListBox},
    {u"Framework.CheckedListBoxItem", &CheckedListBoxItem},
    {u"Framework.ListBoxItemWithIcons", &CheckedListBoxItem},
    {u"Framework.listbox2ColumnSortable", &MultiColumnListBox},
    {u"Framework.ListBox2ColumnSortableEditable", &MultiColumnListBox},
    {u"Framework.ControlEditorDialog.ChildViewPanel.ChildViewMultiColumnListBox", &MultiColumnListBox},
    {u"Framework.AppChildrenPanel.MultiColumnListBox2ndColumnTextBoxEditable", &MultiColumnListBox},
    {u"Framework.AppChildrenPanel.MultiColumnListBox2ndColumnComboBoxEditable", &MultiColumnListBox},
    {u"Framework.ScrollBar", &Scrollbar},
    {u"Framework.ScrollChannel", &Panel},
    {u"Framework.Panel", &Panel},
    {u"Framework.ComboSlider.DropDownPanel", &Panel},
    {u"Framework.CenteredSliderBounds", &Panel},
    {u"Framework.ControlEditorDialog.LayoutEditPanel.AppearancePanel", &Panel},
    {u"Framework.ControlEditorDialog.LayoutEditPanel.OrderPanel", &Panel},
    {u"Framework.ControlEditorDialog.RelativeAbsolutePanel", &Panel},
    {u"Framework.ControlEditorDialog.LayoutEditPanel.SizeToSibTypePanel", &Panel},
    {u"Framework.ControlEditorDialog.LayoutEditPanel.SizeToControlsPanel", &Panel},
    {u"Framework.ControlEditorDialog.LayoutEditPanel.FontEditPanel.InheritsFromPanel", &Panel},
    {u"Framework.ControlEditorDialog.LookEditorPanel.PartEditorPanel", &Panel},
    {u"Framework.ControlEditorDialog.LookEditorPanel.PartEditorPanel.SizePanelEdit", &Panel},
    {u"Framework.ControlEditorDialog.LookEditorPanel.PartEditorPanel.ImageSettingsEditPanel.HeaderPanel", &Panel},
    {u"Framework.ControlEditorDialog.LookEditorPanel.PartEditorPanel.ImageSettingsEditPanel.SettingsPanel", &Panel},
    {u"Framework.ControlEditorDialog.LookEditorPanel.ClientPositionPanel", &Panel},
    {u"Framework.ControlEditorDialog.LookEditorPanel.NonClientListEditorPanel", &Panel},
    {u"Framework.ControlEditorDialog.LookEditorPanel.NonClientListEditorPanel.DockingPanel", &Panel},
    {u"Framework.ControlEditorDialog.LookEditorPanel.TextDescriptorPanel", &Panel},
    {u"Framework.ControlEditorDialog.OverrideLookEditorPanel", &Panel},
    {u"Framework.ControlEditorDialog.ColorizorEditorPanel", &Panel},
    {u"Framework.ControlEditorDialog.ColorizorEditorPanel.XYValuesPanel", &Panel},
    {u"Framework.ControlEditorDialog.ColorizorEditorPanel.XYValuesPanel", &Panel}, // registered again
    {u"Framework.ControlEditorDialog.ColorizorEditorPanel.GardientEditPanel", &Panel},
    {u"Framework.ControlEditorDialog.ColorSelectorPanel.HexPanel", &Panel},
    {u"Framework.ControlEditorDialog.ColorSelectorPanel.RGBEditPanel", &Panel},
    {u"Framework.ControlEditorDialog.LookListEditorPanel.AddRemoveSelectLookPanel", &Panel},
    {u"Framework.NonClientListPanel.DockedPartSelectionPanel", &Panel},
    {u"Framework.NonClientListPanel.DockedPartSelectionPanel", &Panel}, // registered again
    {u"Framework.TextDescriptorPanel", &Panel},
    {u"Framework.TextDescriptorPanel", &Panel}, // registered again
    {u"Framework.ClientPositionPanel", &Panel},
    {u"Framework.ColorizorPanel.HeaderPanel", &Panel},
    {u"Framework.ControlEditorDialog.ColorizorEditorPanel.FillTypePanel", &Panel},
    {u"Framework.PartPanel.HeaderPanel", &Panel},
    {u"Framework.ControlEditorDialog.LookEditorPanel.PartEditorPanel.ResizeTypePanel", &Panel},
    {u"Framework.NonClientListPanel.HeaderPanel", &Panel},
    {u"Framework.NonClientListPanel.HeaderPanel", &Panel}, // registered again
    {u"Framework.TextDescriptorPanel.HeaderPanel", &Panel},
    {u"Framework.PartPanel.NameAndCollapseButtonPanel", &Panel},
    {u"Framework.NonClientListPanel.NameAndCollapseButtonPanel", &Panel},
    {u"Framework.DialogAppSkinEditor.PanelAppName", &Panel},
    {u"Framework.ControlEditorDialog.LookEditorPanel.PartEditorPanel.AlphaMaskHeaderPanel", &Panel},
    {u"Framework.ColorizorPanel.AlphaModPanel", &Panel},
    {u"Framework.ControlEditorDialog.LookEditorPanel.ClientAreaDefinitionPanel", &Panel},
    {u"Framework.ControlEditorDialog.LookEditorPanel.ClientAreaDefinitionPanel.HeaderPanel", &Panel},
    {u"Framework.DialogAppSkinEditor.SkinAndFontPanel", &Panel},
    {u"Framework.ComboBox", &ComboBox},
    {u"Framework.ComboTextBox", &ComboBox},
    {u"Framework.ComboView", &ComboView},
    {u"Framework.CheckedComboBox", &CheckedComboBox},
    {u"Framework.ComboBoxWithIcons", &CheckedComboBox},
    {u"Framework.ComboSlider", &ComboSlider},
    {u"Framework.Slider", &Slider},
    {u"Framework.CenteredSlider", &CenteredSlider},
    {u"Framework.Knob", &Knob},
    {u"Framework.TabControl", &TabControl},
    {u"Framework.ControlEditorDialog.TabControl", &TabControl},
    {u"Framework.ControlEditorDialog.LookListEditorPanel.TabControl", &TabControl},
    {u"Framework.Label", &Label},
    {u"Framework.TextBox", &TextBox},
    {u"Framework.NumericUpDown", &NumericUpDown},
    {u"Framework.ToolTip", &ToolTip},
    {u"Framework.PopupMenu", &PopupMenu},
    {u"Framework.MenuItem", &MenuListBoxItem},
    {u"Framework.ComboMenu", &ComboMenu},
    {u"Framework.MainMenu", &MainMenu},
    {u"Framework.FileDropper", &FileDropper},
    {u"Framework.StatusBar", &StatusBar},
    {u"Framework.SplitterH", &SplitterH},
    {u"Framework.SplitterV", &SplitterV},
    {u"Framework.LevelMeter", &LevelMeter},
    {u"Framework.ProgressBar", &ProgressBar},
    {u"Framework.TreeView", &TreeView},
    {u"Framework.TreeViewItem", &TreeViewItem},
    {u"Framework.Dropper", &Dropper},
    {u"Framework.ScrollView", &ScrollView},
    {u"Framework.ControlEditorDialog.TabControl.ButtonHolder", &ScrollView},
    {u"Framework.ControlEditorDialog.TabControl.PageHolder", &ScrollView},
    {u"Framework.ControlEditorDialog.LookListEditorPanel.TabControl.ButtonHolder", &ScrollView},
    {u"Framework.ControlEditorDialog.LookListEditorPanel.TabControl.PageHolder", &ScrollView},
    {u"Framework.ControlEditorDialog.LayoutEditPanel", &ScrollView},
    {u"Framework.ControlEditorDialog.LookListEditorPanel", &ScrollView},
    {u"Framework.ControlEditorDialog.ClassEditPanel", &ScrollView},
    {u"Framework.Dialog", &Dialog},
    {u"Framework.RadioButtonPanel", &RadioButtonPanel},
    {u"Framework.Graph", &Graph},
    {u"Framework.MultiStateButton", &MultiStateButton},
    {u"Framework.Skinning.DialogAppSkinEditor", &AppEditDlg},
    {u"Framework.Skinning.ControlEditorDialog", &ControlEditDlg},
    {u"Framework.LookEditorPanel", &LookEditPanel},
    {u"Framework.ControlEditorDialog.LookEditorPanel", &LookEditPanel},
    {u"Framework.PartPanel", &PartEditPanel},
    {u"Framework.NonClientListPanel", &NonClientListEditPanel},
    {u"Framework.ControlEditorDialog.LayoutEditPanel.FontEditPanel", &FontSelectionPanel},
    {u"Framework.ControlEditorDialog.LayoutEditPanel.MinMaxSizeToControlPanel", &SizeOrPositionPanel},
    {u"Framework.ControlEditorDialog.LayoutEditPanel.PositionPanel", &SizeOrPositionPanel},
    {u"Framework.ControlEditorDialog.LayoutEditPanel.SizeToControlPanel", &SizeOrPositionPanel},
    {u"Framework.FiFoTextPanel", &FiFoTextPanel},
    {u"Framework.ColorizorPanel", &ColorizerEditPanel},
    {u"Framework.ControlEditorDialog.ColorSelectorPanel", &ColorizerColorSelectorPanel},
    {u"Framework.ControlEditorDialog.ChildViewPanel", &ControlEditStringPropertyPanel},
    {u"Framework.ControlEditorDialog.StringEditPanel", &ControlEditStringPropertyPanel},
    {u"Framework.ControlEditorDialog.CreateParamsEditPanel", &ControlEditStringPropertyPanel},
    {u"Framework.Skinning.DialogAddEditStringTableEntry", &AddEditStringTableEntryDlg},
    {u"Framework.Skinning.DialogAddEditCreateParam", &AddEditCreateParamEntryDlg},
    {u"Framework.Skinning.DialogAddEditChildControl", &AddEditControlDlg},
    {u"Framework.DiaplogAppSkinEditor.SkinsPanel", &AppSkinsPanel},
    {u"Framework.AppChildrenPanel", &AppChildrenPanel},
    {u"Framework.Skinning.DialogAddEditSkin", &AddEditAppSkinDlg},
    {u"Framework.Skinning.DialogEditLookList", &EditLookListDlg},
    {u"Framework.Skinning.DialogRenameSkin", &RenameSkinDlg},
};

// Bare class names, in an order slightly different from the objects above (LListBox comes before
// LListBoxItem here). LPanel stands twice, so the 39 entries are 38 different names, and a reader
// must not take them as unique. The size is written out: one name more without raising it does not
// compile, while one name fewer without lowering it compiles and leaves a null pointer at the end,
// which the loop in RegisterFrameworkControlClasses would pass to WideString.
constexpr std::array<const char16_t*, 39> kFrameworkClassNames = {u"LButton", u"LListBox", u"LListBoxItem", u"LCheckedListBox", u"LCheckedListBoxItem", u"LMultiColumnListBox", u"LScrollbar", u"LPanel", u"LComboBox", u"LComboView", u"LCheckedComboBox", u"LComboSlider", u"LSlider", u"LCenteredSlider", u"LKnob", u"LTabControl", u"LLabel", u"LTextBox", u"LNumericUpDown", u"LToolTip", u"LPopupMenu", u"LMenuListBoxItem", u"LComboMenu", u"LMainMenu", u"LFileDropper", u"LStatusBar", u"LSplitterH", u"LSplitterV", u"LLevelMeter", u"LProgressBar", u"LTreeView", u"LTreeViewItem", u"LDropper", u"LScrollView", u"LDialog", u"LPanel", u"LRadioButtonPanel", u"LGraph", u"LMultiStateButton"};

} // namespace

// A view and not a copy: the table has static storage, so the span stays valid for as long as the
// program runs. It includes the repeated rows, so its size is larger than the number of different
// names.
std::span<const ControlClassRow> GetFrameworkClassRows()
{
    return kFrameworkRows;
}

// The names come as plain pointers to static text, with LPanel in it twice. The skin editor's
// classes are absent, so this is no full list of what the rows can create; GetFrameworkClassRows
// gives that.
std::span<const char16_t* const> GetFrameworkClassNameList()
{
    return kFrameworkClassNames;
}

// Works on both tables in one call: the rows go to the factory, the bare names to the array. The
// array is only added to, never emptied, so what the caller had in it stays in front, and a second
// call with the same array would append all 39 names again.
void RegisterFrameworkControlClasses(LControlFactory& factory, Array<WideString>& frameworkClassNames)
{
    RegisterControlClassRows(factory, kFrameworkRows);
    // Copies each name into a WideString in table order, the second LPanel included, so an empty
    // array ends with 39 entries.
    for (const char16_t* name : kFrameworkClassNames)
        frameworkClassNames.Add(WideString(name));
}

} // namespace KX
