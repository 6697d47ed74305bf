// Every row of every panel's table against the shipped descriptor and the parameter table: the
// row's parameter names a control, the panel's skin holds a child of that name, the child is of
// a class that shows the row's kind of control, and the parameter's kind is one that control can
// show. A table and the descriptor cannot drift apart unnoticed.

#include "DeviceControl/GeneratedCode/Engine/Src/KeyboardOctave.h"
#include "DeviceControl/GeneratedCode/Engine/Src/ParamTable.h"
#include "EditorPageTestSupport.h"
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
#include <string>
#include <typeindex>
#include <vector>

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
    case SectionControl::Selector:
    case SectionControl::ReversedOctave:
    case SectionControl::RawPosition: return selector;
    case SectionControl::ComboBox: return comboBox;
    case SectionControl::UpDown: return upDown;
    }
    return knob;
}

// The own parameters of the module a table starts at: the ids from its first on, while they
// belong to the same instance of the same module.
std::vector<const ParamInfo*> ModuleParams(const SectionTable& table)
{
    std::vector<const ParamInfo*> params;
    const ParamInfo* first = FindParamInfo(table.moduleFirstId);
    for (const ParamInfo* info = first; info && std::string(info->moduleName) == first->moduleName
                                        && info->instanceIndex == first->instanceIndex
                                        && info->localIndex == params.size();
         info = FindParamInfo(info->id + 1))
        params.push_back(info);
    return params;
}

struct SectionPanel {
    const char16_t* skinClass;
    const char16_t* skin;
    const SectionTable& table;
    // The parameters with a control that the panel binds by its own code instead of a row.
    std::set<std::string> boundByHand;
    std::type_index type;
};

template <class Panel>
SectionPanel Listed(const char16_t* skin, std::set<std::string> boundByHand = {})
{
    return {Panel::kSkinClassName, skin, Panel::ControlTable(), std::move(boundByHand), std::type_index(typeid(Panel))};
}

const std::vector<SectionPanel>& SectionPanels()
{
    static const std::vector<SectionPanel> panels = {
        Listed<LEditorFilterPanel>(u"default"),
        Listed<LEditorMixerSettings>(u"default"),
        Listed<LEditorEnvelopesPanel>(u"default"),
        Listed<LEditorEnvelopPanel>(u"filterEnvelope"),
        Listed<LEditorLFO2Panel>(u"default"),
        Listed<LEditorOSC1Panel>(u"default"),
        Listed<LEditorOSC2Panel>(u"default"),
        Listed<LEditorLFO1Panel>(u"default"),
        Listed<LEditorZirazoSettings>(u"default"),
        Listed<LEditorArpPanel>(u"arp"),
        Listed<LEditorKBOctavePanel>(u"kbOctave", {"Octave"}),
        Listed<LEditorModWheelPanel>(u"default"),
        Listed<LEditorOutputPanel>(u"default"),
        Listed<LEditorModulationSourcePanel>(u"default"),
        Listed<LSequenceEditPanel>(u"default"),
        Listed<LSequencerStepEditPanel>(u"default"),
        Listed<LSequencerNotePoolNotePanel>(u"default"),
    };
    return panels;
}

TEST_F(SectionTablesTest, EveryRowNamesAParameterWhoseChildAndKindTheDescriptorHolds)
{
    for (const SectionPanel& panel : SectionPanels()) {
        const std::string where = Text8(WideString(panel.skinClass));
        const RCPtr<LSkinDescriptor> skin =
            LSkinDescriptor::Find(LSkinIdentifier::Intern(WideString(panel.skinClass), WideString(panel.skin)).Get());
        ASSERT_TRUE(skin && skin->GetSubControls()) << where;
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

// The list above is the editor page's own: every section panel the shipped page holds, at any
// depth (the sequencer page's too), is of a class listed, and every class listed is on the page,
// so a section that joins the page cannot escape the checks here.
class SectionTablesOnThePage : public EditorPageFixture {};

void CollectSectionTypes(const LControl& control, std::set<std::type_index>& types)
{
    for (uint32_t i = 0; i < control.GetChildCount(); ++i)
        if (const RCPtr<LControl>& child = control.GetChildAt(i)) {
            if (dynamic_cast<const ISectionResetValues*>(child.Get()))
                types.insert(std::type_index(typeid(*child)));
            CollectSectionTypes(*child, types);
        }
}

TEST_F(SectionTablesOnThePage, TheListedPanelsAreTheSectionsThePageHolds)
{
    ASSERT_TRUE(MakePage());
    std::set<std::type_index> onThePage;
    CollectSectionTypes(*page, onThePage);
    std::set<std::type_index> listed;
    for (const SectionPanel& panel : SectionPanels()) {
        listed.insert(panel.type);
        EXPECT_TRUE(onThePage.count(panel.type)) << Text8(WideString(panel.skinClass)) << " is listed but not on the page";
    }
    for (const std::type_index& type : onThePage)
        EXPECT_TRUE(listed.count(type)) << type.name() << " is on the page but not listed";
}

// Held to the module rather than to a count: a parameter that gains a control in the model and
// no row in its panel, or a row without a parameter of its module, fails here.
TEST(SectionTables, EveryParameterOfAPanelsModuleWithAControlHasOneRowUnlessBoundByHand)
{
    for (const SectionPanel& panel : SectionPanels()) {
        const std::string where = Text8(WideString(panel.skinClass));
        const std::vector<const ParamInfo*> params = ModuleParams(panel.table);
        ASSERT_FALSE(params.empty()) << where;
        std::map<uint32_t, int> rowsOf;
        for (const SectionRow& row : panel.table.rows) {
            EXPECT_LT(row.offset, params.size()) << where << ": a row past its module";
            ++rowsOf[row.offset];
        }
        for (const ParamInfo* info : params) {
            const bool byHand = panel.boundByHand.count(info->name) != 0;
            const int rows = rowsOf.count(info->localIndex) ? rowsOf[info->localIndex] : 0;
            EXPECT_EQ(rows, info->control[0] && !byHand ? 1 : 0) << where << ": " << info->name;
            EXPECT_TRUE(!byHand || info->control[0]) << where << ": " << info->name << " has no control to bind";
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
