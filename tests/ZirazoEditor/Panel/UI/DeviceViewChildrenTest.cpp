// The children the device view cannot do without: the shipped descriptor's main control with one
// of them taken out of its record (or put there as a control of another class) stops with the
// view's "Child Control Not Found" error at that child's line; an optional child may be missing.

#include "DeviceViewTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace KX;
using namespace KX::Testing;

// For the life of the object, the shipped record of a class leaves out one child, or has a plain
// panel of the same name in its place.
class ChildLeftOut {
public:
    ChildLeftOut(const char16_t* className, const char16_t* child, bool replaceByPanel)
        : m_skin(LSkinDescriptor::Find(LSkinIdentifier::Intern(WideString(className), WideString(u"default")).Get()))
    {
        if (!m_skin || !m_skin->GetSubControls())
            return;
        // The list is changed in place: its entries are kept to be put back.
        const RCPtr<SubControlList>& list = m_skin->GetSubControls();
        for (uint32_t index = 0; index < list->GetCount(); ++index)
            m_kept.Add(*list->GetAt(index));
        m_inPlace = true;
        RCPtrArray<LControlDescriptor> changed;
        for (uint32_t index = 0; index < m_kept.GetCount(); ++index) {
            const RCPtr<LControlDescriptor>& each = *m_kept.GetAt(index);
            if (!(each->GetControlName() == WideString(child)))
                changed.Add(each);
            else if (replaceByPanel)
                changed.Add(Described(u"Framework.Panel", child, FixedLayout(0, 0, 40, 40)));
        }
        m_skin->SetSubControls(changed);
    }
    ~ChildLeftOut()
    {
        if (m_inPlace)
            m_skin->SetSubControls(m_kept);
    }
    bool IsInPlace() const { return m_inPlace; }

private:
    RCPtr<LSkinDescriptor> m_skin;
    RCPtrArray<LControlDescriptor> m_kept;
    bool m_inPlace = false;
};

class DeviceViewChildren : public DeviceViewFixture {
protected:
    // The error the main control's creation stopped with, empty when it was made.
    std::string ErrorOfMakingTheMainControl()
    {
        try {
            const RCPtr<LControl> made = factory->CreateControlByName(WideString(u"mainControl"), window, RCPtr<LAppSkin>());
            main = RCPtr<LMainControl>(dynamic_cast<LMainControl*>(made.Get()));
            return main ? std::string() : std::string("no main control and no error");
        } catch (const std::exception& error) {
            return error.what();
        }
    }
};

std::string NotFoundAt(int line)
{
    return "Runtime Error : Null Pointer : Child Control Not Found : KX::LDeviceView::Initialize : "
           "ZirazoEditor/Panel/UI/DeviceView : Line " + std::to_string(line);
}

TEST_F(DeviceViewChildren, EachRequiredChildStopsTheStartAtItsLine)
{
    constexpr char16_t kView[] = u"ZirazoEditor.DeviceView";
    constexpr char16_t kTop[] = u"ZirazoEditor.TopPanel";
    constexpr char16_t kModes[] = u"ZirazoEditor.TopPanel.EditorViewModePanel";
    const struct { const char16_t* className; const char16_t* child; bool replaceByPanel; int line; } cases[] = {
        {kTop, u"zirazoNameTextBox", false, 127},
        {kView, u"globalSettingsPanel", false, 133},
        {kTop, u"settingsButton", false, 134},
        {kTop, u"showHelpButton", false, 136},
        {kView, u"editorPanel", false, 140},
        {kView, u"libarian", false, 143},
        {kView, u"libarian", true, 143},
        {kTop, u"showLibraryButton", false, 145},
        {kModes, u"editorButton", false, 156},
        {kModes, u"sequencerButton", false, 157},
        // Optional: their commands are simply not there.
        {kTop, u"nextZirazoButton", false, 0},
        {kTop, u"previousZirazoButton", false, 0},
        {kView, u"sendZirazoPackPanel", false, 0},
    };
    for (const auto& c : cases) {
        const std::string what = WideString(c.child).ToNarrow().GetConstBuffer() + std::string(c.replaceByPanel ? " as a panel" : " left out");
        {
            const ChildLeftOut leftOut(c.className, c.child, c.replaceByPanel);
            ASSERT_TRUE(leftOut.IsInPlace()) << what;
            EXPECT_EQ(ErrorOfMakingTheMainControl(), c.line ? NotFoundAt(c.line) : std::string()) << what;
        }
        if (main) {
            LControl::SetRootWindow(RCPtr<LControl>(main.Get()), RCPtr<LRootWindow>());
            main->ReleaseInternalReferences();
            main = RCPtr<LMainControl>();
        }
        KXTest::TestRootControl::DrainApplicationCenter();
    }
}

} // namespace
