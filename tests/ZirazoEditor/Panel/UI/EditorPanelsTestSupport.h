#pragma once
// The editor's section panels as the application makes them: the shipped descriptor loaded into
// a factory with every framework and application class, a status bar the help texts reach, and
// the shared test root above the panels. MakeSection builds a child of the editor panel's record
// ("mixerSettings", "modWheel", "modulations") under the root and gives its views their ids.

#include "Application/ApplicationControlClasses.h"
#include "KXFramework/Application/ClassRegistry/FrameworkClasses.h"
#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Descriptors/SkinDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/SkinIdentifier.h"
#include "KXFramework/Controls/EditorButton.h"
#include "KXFramework/Controls/Label.h"
#include "KXFramework/Controls/StatusBar.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "Panel/UI/EditorComboBox.h"
#include "Panel/UI/EditorKnob.h"
#include "Panel/UI/EditorMixerSettings.h"
#include "Panel/UI/EditorModWheelPanel.h"
#include "Panel/UI/EditorModulationSourcePanel.h"
#include "tests/ZirazoEditor/KXFramework/Controls/BasicControlsTestSupport.h"
#include "tests/support/ScopedApplicationRenderer.h"
#include "tests/support/TestRootControl.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace KX::Testing {

inline constexpr uint32_t kMixerFirstID = 47;
inline constexpr uint32_t kModWheelFirstID = 159;
inline constexpr uint32_t kModulationFirstID = 64;

using Request = KXTest::TestRootControl::Request;

// A request that went to the engine, and the echo of a value being applied, which did not.
inline Request Sent(uint32_t id, int16_t value)
{
    return {id, value, false, S_FALSE};
}
inline Request Echo(uint32_t id, int16_t value)
{
    return {id, value, true, S_FALSE};
}

inline std::string Text8(const WideString& text)
{
    return text.ToNarrow().GetConstBuffer();
}

class SectionPanelsApp : public ClockDrivenApp {
public:
    RCPtr<LControl> GetStatusBar() override { return statusBar; }
    // As the application shows them: through the platform's message box, whose sink tests replace.
    int32_t ShowMessageBox(const WideString& text, const WideString& caption, uint32_t style) override
    {
        return Platform::ShowMessageBox({ToUtf8(text), ToUtf8(caption), style});
    }
    // The named cursors a test gave the application, else the application's own.
    void* GetCursor(const WideString& name) override
    {
        const auto given = cursors.find(Text8(name));
        return given != cursors.end() ? given->second : ClockDrivenApp::GetCursor(name);
    }
    // The top-level windows asked for, by descriptor name; none is made.
    HRESULT CreateRootWindow(const ConstRCPtr<LControlDescriptor>& descriptor, uint32_t, RCPtr<LRootWindow>&) override
    {
        windowsAsked.push_back(descriptor ? Text8(descriptor->GetControlName()) : std::string());
        return E_FAIL;
    }
    RCPtr<LControl> statusBar;
    std::map<std::string, void*> cursors;
    std::vector<std::string> windowsAsked;
};


// A bare view of the class whose children are the (class, name) pairs but the one named left:
// for the "Child Control Not Found" errors of the views.
inline RCPtr<LControlDescriptor> DescribedViewWithout(const char16_t* viewClass, const WideString& name,
    const std::vector<std::pair<const char16_t*, const char16_t*>>& children, const char16_t* left)
{
    RCPtr<LControlDescriptor> view = Described(viewClass, name.GetConstBuffer(), FixedLayout(0, 0, 400, 200));
    RCPtrArray<LControlDescriptor> list;
    for (const auto& [cls, child] : children)
        if (std::u16string_view(child) != left)
            list.Add(Described(cls, child, FixedLayout(0, 0, 40, 40)));
    view->GetSkinDescriptor()->SetSubControls(list);
    return view;
}

class EditorPanelsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        factory = app->GetControlFactory();
        Array<WideString> recorded;
        RegisterFrameworkControlClasses(*factory, recorded);
        RegisterApplicationControlClasses(factory);
        factory->RegisterControlClass(WideString(KXTest::TestRootControl::kSkinClassName),
                                      &CreateControlInstance<KXTest::TestRootControl>);
        ASSERT_GE(factory->Load(WideString(u"::"), 9), 0) << "the shipped descriptor";
        root = KXTest::TestRootControl::Create(*factory);
        ASSERT_TRUE(root);
        KXTest::TestRootControl::DrainApplicationCenter();
    }
    void TearDown() override
    {
        if (root)
            root->ReleaseViews();
        app->statusBar = RCPtr<LControl>();
        if (bar)
            bar->ReleaseInternalReferences();
        KXTest::TestRootControl::DrainApplicationCenter();
    }

    // The editor panel's sub-control of that name in the shipped descriptor.
    static ConstRCPtr<LControlDescriptor> SectionDescriptor(const char16_t* name)
    {
        const RCPtr<LSkinDescriptor> editor =
            LSkinDescriptor::Find(LSkinIdentifier::Intern(WideString(u"ZirazoEditor.EditorPanel"), WideString(u"default")).Get());
        if (!editor || !editor->GetSubControls())
            return {};
        const int32_t index = editor->FindSubControlIndex(WideString(name));
        return index < 0 ? ConstRCPtr<LControlDescriptor>()
                         : ConstRCPtr<LControlDescriptor>(*editor->GetSubControls()->GetAt(uint32_t(index)));
    }
    // A control of the class in one of the descriptor's skins, under the root.
    RCPtr<LControl> MakeSkinned(const char16_t* className, const char16_t* skin, const WideString& name, RectT<double> rect)
    {
        const RCPtr<LSkinDescriptor> skinned =
            LSkinDescriptor::Find(LSkinIdentifier::Intern(WideString(className), WideString(skin)).Get());
        if (!skinned)
            return {};
        RCPtr<LControlDescriptor> descriptor(new LControlDescriptor(WideString(className), name, WideString(u"Test.Owner"),
            WideString(u"Plain")));
        descriptor->SetSkinDescriptor(skinned);
        descriptor->SetLayout(FixedLayout(rect.x, rect.y, rect.width, rect.height));
        return factory->CreateControl(ConstRCPtr<LControlDescriptor>(descriptor), RCPtr<LControl>(root.Get()));
    }
    template <class T>
    RCPtr<T> MakeSkinnedAs(const char16_t* className, const char16_t* skin, const WideString& name, RectT<double> rect)
    {
        const RCPtr<LControl> made = MakeSkinned(className, skin, name, rect);
        return RCPtr<T>(dynamic_cast<T*>(made.Get()));
    }
    template <class T>
    RCPtr<T> MakeSection(const char16_t* name)
    {
        const ConstRCPtr<LControlDescriptor> descriptor = SectionDescriptor(name);
        if (!descriptor)
            return {};
        const RCPtr<LControl> made = factory->CreateControl(descriptor, RCPtr<LControl>(root.Get()));
        return RCPtr<T>(dynamic_cast<T*>(made.Get()));
    }
    RCPtr<LEditorMixerSettings> MakeMixer()
    {
        RCPtr<LEditorMixerSettings> mixer = MakeSection<LEditorMixerSettings>(u"mixerSettings");
        if (mixer)
            root->AddView(*mixer, kMixerFirstID);
        return mixer;
    }
    RCPtr<LEditorModWheelPanel> MakeModWheel()
    {
        RCPtr<LEditorModWheelPanel> wheel = MakeSection<LEditorModWheelPanel>(u"modWheel");
        if (wheel)
            root->AddView(*wheel, kModWheelFirstID);
        return wheel;
    }
    // The nine slots, "modSource1" first, each with the ids of its slot.
    std::vector<RCPtr<LEditorModulationSourcePanel>> MakeModulations()
    {
        modulations = MakeSection<LControl>(u"modulations");
        std::vector<RCPtr<LEditorModulationSourcePanel>> slots;
        for (uint32_t i = 0; modulations && i < 9; ++i) {
            RCPtr<LEditorModulationSourcePanel> slot(dynamic_cast<LEditorModulationSourcePanel*>(
                modulations->GetChildControl(WideString(u"modSource") + WideString::FromInt(int32_t(i + 1))).Get()));
            if (slot)
                root->AddView(*slot, kModulationFirstID + 2 * i, i);
            slots.push_back(slot);
        }
        return slots;
    }
    // A status bar showing "Ready" as the application's, and a window so that texts reach it.
    void MakeStatusBar()
    {
        const RCPtr<LControlDescriptor> descriptor = Described(LStatusBar::kSkinClassName, u"statusBar",
            FixedLayout(0, 580, 800, 20), TextLooks(0xFF303030, 0));
        WithChildren(descriptor, {Described(LLabel::kSkinClassName, u"label1", FixedLayout(4, 0, 600, 20),
                                     TextLooks(0xFF303030, 0xFFE0E0E0), Strings({{u"LABEL", u"Ready"}}))});
        app->statusBar = factory->CreateControl(descriptor, RCPtr<LControl>());
        bar = RCPtr<LStatusBar>(dynamic_cast<LStatusBar*>(app->statusBar.Get()));
        // The status text goes to the bar only while the application has a window.
        app->AddRootWindow(RCPtr<LRootWindow>(new MouseWindow(800, 600)));
    }
    std::string StatusAfterIdle()
    {
        bar->OnIdle();
        return Text8(bar->GetStatusText());
    }
    // What reached the root since the last call: {id, value, dropped}.
    std::vector<KXTest::TestRootControl::Request> Requests() { return root->TakeRequests(); }

    // The condition change of the pointer coming onto a control or leaving it.
    static RCPtr<LConditionsParam> HoverChange(bool over)
    {
        using namespace ControlConditions;
        const RCPtr<LConditionsParam> record(new LConditionsParam());
        const uint32_t idle = kEnabled | kDisplayed;
        record->m_previousConditions = int32_t(over ? idle : idle | kHover | kHoverOrHot);
        record->m_currentConditions = int32_t(over ? idle | kHover | kHoverOrHot : idle);
        return record;
    }
    static RCPtr<LConditionsParam> FocusChange(bool focused)
    {
        using namespace ControlConditions;
        const RCPtr<LConditionsParam> record(new LConditionsParam());
        const uint32_t idle = kEnabled | kDisplayed;
        record->m_previousConditions = int32_t(focused ? idle : idle | kHasFocus);
        record->m_currentConditions = int32_t(focused ? idle | kHasFocus : idle);
        return record;
    }
    static RCPtr<LMouseButtonParam> Click(int32_t modifiers, int32_t doubleClick = 0)
    {
        return LMouseButtonParam::Create(MouseButtons::kLeft, {10, 10}, modifiers, doubleClick, 0, 0);
    }

    KXTest::ScopedApplicationRenderer renderer;
    RCPtr<SectionPanelsApp> app{new SectionPanelsApp()};
    RCPtr<LControlFactory> factory;
    RCPtr<KXTest::TestRootControl> root;
    RCPtr<LControl> modulations;
    RCPtr<LStatusBar> bar;
};

} // namespace KX::Testing
