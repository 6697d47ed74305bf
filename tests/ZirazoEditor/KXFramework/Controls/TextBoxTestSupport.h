#pragma once
// A text box under test: the recording renderer measures (every character 8 wide, lines 16 high),
// the application's clock stands still until the test moves it, and the box sits in a plain top
// control of a window whose mouse the test places. The box's 14 looks all carry the text, from
// 2 units inside its left edge to 2 units inside its right one, at the top.

#include "ButtonTestSupport.h"

#include "../ControlBase/LookFixtures.h"

#include "KXFramework/ControlBase/Windowing/KeyCode.h"
#include "KXFramework/ControlBase/Windowing/KeyParam.h"
#include "KXFramework/Controls/TextBox.h"
#include "tests/support/FakeWindowOSServices.h"
#include "tests/support/ScopedApplicationRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace KX::Testing {

class TextBoxWindow : public LRootWindow {
public:
    TextBoxWindow() = default;
    // Over services whose mouse buttons the test sets (a press captures only a button held down).
    explicit TextBoxWindow(IWindowOSServices* services) : LRootWindow(RCPtr<LRenderer>(), services) {}
    PointT<int32_t> GetMousePosition() const override { return mouse; }
    PointT<int32_t> mouse{0, 0};
};

// Every notification the box sends (made with new: the box holds it by a counted reference), with the box's text (or the validated text) at that moment.
class TextBoxListener : public LNotificationClient {
public:
    void Listen(const RCPtr<LTextBox>& box)
    {
        for (const WideChar* name : {NID_TEXTBOX_TEXT_CHANGE, NID_TEXTBOX_VALIDATING, NID_TEXTBOX_VALIDATED})
            RegisterNotification(RCPtr<LNotificationDistributor>(box.Get()), name);
        m_box = box.Get();
    }
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification) override
    {
        const std::string name = Narrow(WideString(GetNameText(notification->GetName())));
        auto* params = dynamic_cast<LTextValidationParams*>(const_cast<LRefCountedObject*>(notification->GetPayload().Get()));
        if (params && name == "NID_TEXTBOX_VALIDATING") {
            if (!replacement.empty())
                params->m_text = WideString(replacement.c_str());
            params->m_accepted = accept;
        }
        events.emplace_back(name, params ? Narrow(params->m_text) : Narrow(m_box->GetText()));
    }
    std::vector<std::pair<std::string, std::string>> Take() { return std::exchange(events, {}); }

    bool accept = true;
    std::u16string replacement;
    std::vector<std::pair<std::string, std::string>> events;

private:
    LTextBox* m_box = nullptr;
};

inline RCPtr<LookList> TextBoxLooks(uint32_t fill = 0xFFFFFFFFu, uint32_t text = 0xFF000000u)
{
    RCPtr<LookList> looks = LookList::Create();
    for (int32_t index = 0; index < 14; ++index) {
        const ConstRCPtr<LLookTextDescriptor> placement = LookTesting::Text(
            LookTesting::Axis(0, 2, 1, -2, 0.0f), LookTesting::Axis(0, 0, 1, 0, 0.0f), LookTesting::ColorPart(text));
        looks->Add(RCPtr<LLookDescriptor>(new LLookDescriptor(
            LLookDescriptorBase::GetAnonymousLook(LookTesting::ClientPart(fill), {}, placement))));
    }
    return looks;
}

inline KeyCode Key(uint32_t virtualKey, uint32_t modifiers = 0)
{
    return KeyCode::FromKey(virtualKey, true, false, modifiers);
}

inline RCPtr<LKeyParam> KeyEvent(const KeyCode& key)
{
    return RCPtr<LKeyParam>(new LKeyParam(key, 1));
}

class TextBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const RCPtr<LControlFactory>& factory = app->GetControlFactory();
        factory->RegisterControlClass(WideString(LTextBox::kSkinClassName), &LControl::Create<LTextBox>);
        top = factory->CreateControl(Described(kPanelClassName, u"top", PlacedLayout({0, 0, 400, 300})), {});
        top->SetRect({0, 0, 400, 300});
        LControl::SetRootWindow(top, window);
    }
    void TearDown() override { LControl::SetRootWindow(top, {}); }

    static RCPtr<LControlDescriptor> Described(const char16_t* className, const char16_t* name,
        const RCPtr<LLayoutDescriptor>& layout)
    {
        RCPtr<LControlDescriptor> descriptor = Descriptor(className, name, u"Test.Owner", u"Plain");
        descriptor->SetLayout(layout);
        return descriptor;
    }
    // A box of the given size at (10, 10) of the top control (or of parent); a string table when given.
    RCPtr<LTextBox> MakeBox(double width = 100, double height = 20, const RCPtr<LStringTable>& table = {},
        RCPtr<LControl> parent = {})
    {
        if (!parent)
            parent = top;
        const WideString name = WideString(u"box") + WideString::FromInt(int32_t(parent->GetChildCount()));
        RCPtr<LControlDescriptor> descriptor = Described(LTextBox::kSkinClassName, name.GetConstBuffer(),
            PlacedLayout({10, 10, width, height}, 1));
        descriptor->GetSkinDescriptor()->SetLookList(TextBoxLooks());
        if (table)
            descriptor->SetStringTable(table);
        RCPtr<LTextBox> box(dynamic_cast<LTextBox*>(app->GetControlFactory()->CreateControl(descriptor, parent).Get()));
        EXPECT_TRUE(box);
        return box;
    }
    static RCPtr<LStringTable> Strings(std::initializer_list<std::pair<const char16_t*, const char16_t*>> rows)
    {
        StringTableEntries entries;
        for (const auto& [id, english] : rows)
            entries[WideString(id)].strings[9] = WideString(english);
        return LStringTable::Create(entries);
    }
    // The caret at anchor, then extended to caret: the selection lies between the two.
    static void Place(LTextBox& box, int32_t anchor, int32_t caret)
    {
        box.ClearSelection();
        box.SetCaretPosition(anchor, true);
        if (caret != anchor)
            box.ExtendSelectionTo(caret);
    }
    // The focus goes to a box of its own, made on first use.
    void MoveFocusAway()
    {
        if (!elsewhere)
            elsewhere = MakeBox(40, 20);
        elsewhere->SetFocus(true);
    }
    static HRESULT Press(LTextBox& box, const KeyCode& key) { return box.OnKeyHook(KeyEvent(key)); }
    static HRESULT Type(LTextBox& box, const std::u16string& characters)
    {
        HRESULT result = S_OK;
        for (const char16_t character : characters)
            result = box.OnKeyHook(KeyEvent(KeyCode::FromCharacter(character, 0)));
        return result;
    }
    static std::string TextOf(const LTextBox& box) { return Narrow(box.GetText()); }

    KXTest::ScopedApplicationRenderer renderer;
    RCPtr<ClockedApp> app{new ClockedApp()};
    KX::ControlTesting::FakeWindowOSServices services;
    RCPtr<TextBoxWindow> window{new TextBoxWindow(&services)};
    RCPtr<LControl> top;
    RCPtr<LTextBox> elsewhere;
};

} // namespace KX::Testing
