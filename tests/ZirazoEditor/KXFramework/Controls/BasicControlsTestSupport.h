#pragma once
// Doubles for the tests of the basic controls: a framework application whose millisecond clock
// the test drives, a root window whose mouse and client size the test sets, and builders for
// descriptors of labels, status bars and tool tips with looks that carry text.

#include "../ControlBase/ControlCreationSupport.h"
#include "../ControlBase/LookFixtures.h"

#include "KXFramework/ControlBase/Windowing/RootWindow.h"

namespace KX::Testing {

// The application's clocks stand still until the test moves them.
class ClockDrivenApp : public TestApp {
public:
    uint32_t GetTimeMs() override { return timeMs; }
    double GetTime() override { return timeMs / 1000.0; }
    void Advance(uint32_t ms) { timeMs += ms; }

    uint32_t timeMs = 100000;
};

// A window without an OS window: its client size and mouse are what the test sets.
class MouseWindow : public LRootWindow {
public:
    MouseWindow(int32_t width, int32_t height) { m_windowRect = {0, 0, width, height}; }
    PointT<int32_t> GetMousePosition() const override { return mouse; }

    PointT<int32_t> mouse{0, 0};
};

// A layout at a fixed rectangle of the parent's client area.
inline RCPtr<LLayoutDescriptor> FixedLayout(double x, double y, double width, double height, int32_t order = 0)
{
    RCPtr<LLayoutDescriptor> layout = Layout(order);
    layout->xPosition = {0.0f, kPositionClient, {}, 0.0f, x};
    layout->yPosition = {0.0f, kPositionClient, {}, 0.0f, y};
    layout->xSize = {kSizeSelf, {}, 0.0f, width};
    layout->ySize = {kSizeSelf, {}, 0.0f, height};
    return layout;
}

// One look: a solid client part and, when textColour is not 0, a text over the whole control.
inline RCPtr<LookList> TextLooks(uint32_t fill, uint32_t textColour, int32_t count = 1)
{
    RCPtr<LookList> looks = LookList::Create();
    for (int32_t index = 0; index < count; ++index) {
        const ConstRCPtr<LLookTextDescriptor> text =
            textColour != 0 ? LookTesting::Text(LookTesting::Axis(0, 2, 1, -2, 0.0f), LookTesting::Axis(0, 0, 1, 0, 0.5f),
                                                LookTesting::ColorPart(textColour))
                            : ConstRCPtr<LLookTextDescriptor>();
        looks->Add(RCPtr<LLookDescriptor>(new LLookDescriptor(
            LLookDescriptorBase::GetAnonymousLook(LookTesting::ClientPart(fill), {}, text))));
    }
    return looks;
}

inline RCPtr<LControlDescriptor> Described(const char16_t* className, const char16_t* name,
    const RCPtr<LLayoutDescriptor>& layout, const RCPtr<LookList>& looks = {}, const RCPtr<LStringTable>& table = {})
{
    RCPtr<LControlDescriptor> descriptor = Descriptor(className, name, u"Test.Owner", u"Plain");
    descriptor->SetLayout(layout);
    if (looks)
        descriptor->GetSkinDescriptor()->SetLookList(looks);
    if (table)
        descriptor->SetStringTable(table);
    return descriptor;
}

inline RCPtr<LStringTable> Strings(std::initializer_list<std::pair<const char16_t*, const char16_t*>> rows)
{
    StringTableEntries entries;
    for (const auto& [id, english] : rows)
        entries[WideString(id)].strings[9] = WideString(english);
    return LStringTable::Create(entries);
}

} // namespace KX::Testing
