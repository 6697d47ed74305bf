// Every row of every panel's table against the shipped descriptor and the parameter table: the
// row's parameter names a control, the panel's skin holds a child of that name, the child is of
// a class that shows the row's kind of control, and the parameter's kind is one that control can
// show. A table and the descriptor cannot drift apart unnoticed.

#include "DeviceControl/GeneratedCode/Engine/Src/KeyboardOctave.h"
#include "DeviceControl/GeneratedCode/Engine/Src/ParamTable.h"
#include "EditorPanelsTestSupport.h"
#include "GlobalSettingsTestSupport.h"
#include "Panel/UI/EditorArpPanel.h"
#include "Panel/UI/EditorEnvelopesPanel.h"
#include "Panel/UI/EditorFilterPanel.h"
#include "Panel/UI/EditorKBOctavePanel.h"
#include "Panel/UI/EditorLFOPanels.h"
#include "Panel/UI/EditorOSCPanels.h"
#include "Panel/UI/EditorOutputPanel.h"
#include "Panel/UI/EditorZirazoSettings.h"
#include "Panel/UI/SequenceEditPanel.h"
#include "Panel/UI/SequencerNotePoolPanels.h"
#include "Panel/UI/SequencerStepEditPanel.h"

#include <map>
#include <set>

namespace KX::Testing {
namespace {

class SectionTablesTest : public EditorPanelsFixture {};

// The descriptor classes that a row's control may be, and the parameter kinds it shows.
struct ControlClasses {
    std::set<std::string> descriptorClasses;
    std::set<ParamKind> kinds;
};

const ControlClasses& ClassesOf(SectionControl control)
{
    static const ControlClasses knob{{"ZirazoEditor.EditorKnob"}, {ParamKind::Continuous, ParamKind::Bipolar}};
    static const ControlClasses button{{"ZirazoEditor.EditorButton"}, {ParamKind::Switch, ParamKind::Play}};
    // One control class serves every skin class of the stepped selectors.
    static const ControlClasses selector{[] {
                                             std::set<std::string> names;
                                             for (const char16_t* name : LIncDecButtonsSelectionControl::kSkinClassNames)
                                                 names.insert(Text8(WideString(name)));
                                             return names;
                                         }(),
        {ParamKind::Int, ParamKind::Select}};
    static const ControlClasses comboBox{{"ZirazoEditor.EditorComboBox"}, {ParamKind::Int, ParamKind::Select}};
    static const ControlClasses upDown{{"ZirazoEditor.EditorNumUpDown"}, {ParamKind::Int}};
    switch (control) {
    case SectionControl::Knob: return knob;
    case SectionControl::Button: return button;
    case SectionControl::Selector: return selector;
    case SectionControl::ComboBox: return comboBox;
    case SectionControl::UpDown: return upDown;
    }
    return knob;
}

TEST_F(SectionTablesTest, EveryRowNamesAParameterWhoseChildAndKindTheDescriptorHolds)
{
    struct Panel {
        const char16_t* skinClass;
        const char16_t* skin;
        const SectionTable& table;
        size_t rows;
    };
    const Panel panels[] = {
        {LEditorFilterPanel::kSkinClassName, u"default", LEditorFilterPanel::ControlTable(), 8},
        {LEditorMixerSettings::kSkinClassName, u"default", LEditorMixerSettings::ControlTable(), 4},
        {LEditorEnvelopesPanel::kSkinClassName, u"default", LEditorEnvelopesPanel::ControlTable(), 5},
        {LEditorEnvelopPanel::kSkinClassName, u"filterEnvelope", LEditorEnvelopPanel::ControlTable(), 4},
        {LEditorLFO2Panel::kSkinClassName, u"default", LEditorLFO2Panel::ControlTable(), 4},
        {LEditorOSC1Panel::kSkinClassName, u"default", LEditorOSC1Panel::ControlTable(), 3},
        {LEditorOSC2Panel::kSkinClassName, u"default", LEditorOSC2Panel::ControlTable(), 5},
        {LEditorLFO1Panel::kSkinClassName, u"default", LEditorLFO1Panel::ControlTable(), 6},
        {LEditorZirazoSettings::kSkinClassName, u"default", LEditorZirazoSettings::ControlTable(), 12},
        {LEditorArpPanel::kSkinClassName, u"arp", LEditorArpPanel::ControlTable(), 10},
        {LEditorKBOctavePanel::kSkinClassName, u"kbOctave", LEditorKBOctavePanel::ControlTable(), 1},
        {LEditorModWheelPanel::kSkinClassName, u"default", LEditorModWheelPanel::ControlTable(), 1},
        {LEditorOutputPanel::kSkinClassName, u"default", LEditorOutputPanel::ControlTable(), 1},
        {LEditorModulationSourcePanel::kSkinClassName, u"default", LEditorModulationSourcePanel::ControlTable(), 2},
        {LSequenceEditPanel::kSkinClassName, u"default", LSequenceEditPanel::ControlTable(), 3},
        {LSequencerStepEditPanel::kSkinClassName, u"default", LSequencerStepEditPanel::ControlTable(), 9},
        {LSequencerNotePoolNotePanel::kSkinClassName, u"default", LSequencerNotePoolNotePanel::ControlTable(), 1},
    };
    for (const Panel& panel : panels) {
        const std::string where = Text8(WideString(panel.skinClass));
        const RCPtr<LSkinDescriptor> skin =
            LSkinDescriptor::Find(LSkinIdentifier::Intern(WideString(panel.skinClass), WideString(panel.skin)).Get());
        ASSERT_TRUE(skin && skin->GetSubControls()) << where;
        EXPECT_EQ(panel.table.rows.size(), panel.rows) << where;
        std::set<uint32_t> offsets;
        for (const SectionRow& row : panel.table.rows) {
            EXPECT_TRUE(offsets.insert(row.offset).second) << where << ": offset " << row.offset << " twice";
            const ParamInfo* info = FindParamInfo(panel.table.moduleFirstId + row.offset);
            ASSERT_NE(info, nullptr) << where;
            const char* child = SectionRowChildName(panel.table, row);
            ASSERT_NE(child, nullptr) << where << ": " << info->name << " has no control";
            const ControlClasses& classes = ClassesOf(row.control);
            EXPECT_TRUE(classes.kinds.count(info->kind)) << where << ": " << info->name << " is not a kind its control shows";
            const int32_t index = skin->FindSubControlIndex(FromUtf8(child));
            ASSERT_GE(index, 0) << where << ": no child " << child;
            const std::string childClass = Text8((*skin->GetSubControls()->GetAt(uint32_t(index)))->GetClassName());
            EXPECT_TRUE(classes.descriptorClasses.count(childClass)) << where << ": " << child << " is a " << childClass;
        }
    }
}

class GlobalSettingsTablesTest : public GlobalSettingsFixture {};

// The parameter kinds a row of the global settings panel shows.
std::set<ParamKind> KindsShownBy(LGlobalSettingsPanel::Kind kind)
{
    switch (kind) {
    case LGlobalSettingsPanel::kButton: return {ParamKind::Switch};
    case LGlobalSettingsPanel::kComboBox: return {ParamKind::Select};
    case LGlobalSettingsPanel::kUpDown: return {ParamKind::Continuous};
    case LGlobalSettingsPanel::kSelector: return {ParamKind::Int};
    default: return {};
    }
}

// The global settings keep a table of their own (rows on the tab pages, the port lists, the
// manual buttons); its parameter rows are held to the descriptor as the sections' are.
TEST_F(GlobalSettingsTablesTest, EveryParameterWithAControlHasOneRowOfItsKindOnTheShippedPages)
{
    std::map<uint32_t, int> rowsOf;
    for (const LGlobalSettingsPanel::ControlRow& row : LGlobalSettingsPanel::ControlRows()) {
        if (!LGlobalSettingsPanel::IsParamRow(row))
            continue;
        ++rowsOf[row.offset];
        const ParamInfo* info = FindParamInfo(kGlobalsFirstID + row.offset);
        ASSERT_NE(info, nullptr) << row.offset;
        EXPECT_TRUE(KindsShownBy(row.kind).count(info->kind)) << info->name << " is not a kind its control shows";
    }
    for (uint32_t offset = 0; offset < LGlobalSettingsPanel::kOwnParamCount; ++offset) {
        const ParamInfo* info = FindParamInfo(kGlobalsFirstID + offset);
        ASSERT_NE(info, nullptr) << offset;
        const auto rows = rowsOf.find(offset);
        EXPECT_EQ(rows == rowsOf.end() ? 0 : rows->second, info->control[0] ? 1 : 0) << info->name;
    }
    const RCPtr<LGlobalSettingsPanel> panel = MakePanel();
    ASSERT_TRUE(panel) << "every row binds on the shipped pages";
    for (const auto& [offset, rows] : rowsOf) {
        const RCPtr<LControl> control = panel->GetParamControl(offset);
        ASSERT_TRUE(control) << offset;
        EXPECT_EQ(Text8(control->GetName()), FindParamInfo(kGlobalsFirstID + offset)->control);
    }
}

// A parameter the editor shows nowhere gives a row no child to bind.
TEST(SectionTables, AParameterWithoutAControlNamesNoChild)
{
    constexpr SectionRow kRows[] = {{IKeyboardOctave::eUnnamed158, SectionControl::Knob, 77}};
    const SectionTable table{ModuleIDs::kKeyboardOctave.first, kRows, "KX::LTest::Initialize", "Test/Path"};
    EXPECT_EQ(SectionRowChildName(table, kRows[0]), nullptr);
    const SectionRow named{IKeyboardOctave::eGlide, SectionControl::Knob, 78};
    EXPECT_STREQ(SectionRowChildName(table, named), "glideKnob");
}

} // namespace
} // namespace KX::Testing
