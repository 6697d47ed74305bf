#pragma once
// The framework's control classes: the 57 classes of the basic, list and menu controls and of the
// in-application editors, and the 129 "Framework." skin class names bound to them. The framework
// start-up registers them all (four names twice, which changes nothing: the factory keeps a
// name's first create function) and records the names of the framework's own classes.

#include "KXFramework/Application/ControlClassRows.h"
#include "KXFramework/Utilities/Storage/Array.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <span>

namespace KX {

class LControlFactory;

// One entry per class, shared with every table that names the class.
namespace FrameworkClasses {
extern const ControlClass Button;
extern const ControlClass ListBoxItem;
extern const ControlClass ListBox;
extern const ControlClass CheckedListBox;
extern const ControlClass CheckedListBoxItem;
extern const ControlClass MultiColumnListBox;
extern const ControlClass Scrollbar;
extern const ControlClass Panel;
extern const ControlClass ComboBox;
extern const ControlClass ComboView;
extern const ControlClass CheckedComboBox;
extern const ControlClass ComboSlider;
extern const ControlClass Slider;
extern const ControlClass CenteredSlider;
extern const ControlClass Knob;
extern const ControlClass TabControl;
extern const ControlClass Label;
extern const ControlClass TextBox;
extern const ControlClass NumericUpDown;
extern const ControlClass ToolTip;
extern const ControlClass PopupMenu;
extern const ControlClass MenuListBoxItem;
extern const ControlClass ComboMenu;
extern const ControlClass MainMenu;
extern const ControlClass FileDropper;
extern const ControlClass StatusBar;
extern const ControlClass SplitterH;
extern const ControlClass SplitterV;
extern const ControlClass LevelMeter;
extern const ControlClass ProgressBar;
extern const ControlClass TreeView;
extern const ControlClass TreeViewItem;
extern const ControlClass Dropper;
extern const ControlClass ScrollView;
extern const ControlClass Dialog;
extern const ControlClass RadioButtonPanel;
extern const ControlClass Graph;
extern const ControlClass MultiStateButton;
extern const ControlClass AppEditDlg;
extern const ControlClass ControlEditDlg;
extern const ControlClass LookEditPanel;
extern const ControlClass PartEditPanel;
extern const ControlClass NonClientListEditPanel;
extern const ControlClass FontSelectionPanel;
extern const ControlClass SizeOrPositionPanel;
extern const ControlClass FiFoTextPanel;
extern const ControlClass ColorizerEditPanel;
extern const ControlClass ColorizerColorSelectorPanel;
extern const ControlClass ControlEditStringPropertyPanel;
extern const ControlClass AddEditStringTableEntryDlg;
extern const ControlClass AddEditCreateParamEntryDlg;
extern const ControlClass AddEditControlDlg;
extern const ControlClass AppSkinsPanel;
extern const ControlClass AppChildrenPanel;
extern const ControlClass AddEditAppSkinDlg;
extern const ControlClass EditLookListDlg;
extern const ControlClass RenameSkinDlg;
} // namespace FrameworkClasses

// The registration sequence in its order: 133 rows, pending ones included.
std::span<const ControlClassRow> GetFrameworkClassRows();

// The class names recorded as the framework's own, in their order ("LPanel" twice).
std::span<const char16_t* const> GetFrameworkClassNameList();

// Registers the built rows with the factory and appends the recorded class names; throws the
// failed-result exception when the factory refuses a row.
void RegisterFrameworkControlClasses(LControlFactory& factory, Array<WideString>& frameworkClassNames);

} // namespace KX
