/*
 * Makes one toggle button per bank name from a single template button and translates between the
 * checked buttons and a set of tag numbers. A button's place in m_buttons is its tag number less
 * one, which SetTags and GetTags both rely on. Initialize builds the buttons and flows them once;
 * each later UpdateLayout flows them again for the current width and raises the panel's minimum
 * height to fit. A press arrives in OnTagButtonValueChanged, which either takes back a tag too
 * many or tells the panel's listeners that the selection changed.
 */
#include "Panel/UI/Librarian/ZirazoTagsEditorPanel.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Control/ChildBinding.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/Controls/List/ListBox.h"
#include "Panel/Engine/Librarian/BankNames.h"

#include <algorithm>

namespace KX {

namespace {

constexpr char kInitialize[] = "KX::LZirazoTagsEditorPanel::Initialize";
constexpr char kSource[] = "ZirazoTagsEditorPanel";

} // namespace

HRESULT LZirazoTagsEditorPanel::Initialize()
{
    if (const HRESULT base = LPanel::Initialize(); Failed(base))
        return base;
    // The handler must exist before BuildTagButtons, which registers every button with it.
    CreateHandler();
    m_label = RequireChild<LLabel>(*this, u"tagsLabel", {kInitialize, kSource, 39});
    m_template = RequireChild<LButton>(*this, u"templateTagButton", {kInitialize, kSource, 40});
    // The descriptor outlives the template button: the buttons are duplicated from it here, and
    // LayoutTagButtons clones its layout on each pass, long after the template is closed.
    m_templateDescriptor = m_template->GetDescriptor();
    BuildTagButtons();
    m_template->Close();
    LayoutTagButtons();
    return S_OK;
}

void LZirazoTagsEditorPanel::BuildTagButtons()
{
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    // Without a factory or a template layout m_buttons stays empty; SetTags then does nothing and
    // GetTags returns an empty set.
    if (!app || !app->GetControlFactory() || !m_templateDescriptor || !m_templateDescriptor->GetLayout())
        return;
    const RCPtr<LControlFactory>& factory = app->GetControlFactory();
    for (uint32_t i = 0; i < kBankNameCount; ++i) {
        const Text name = Text::Format(u"tagButton%d", int32_t(i));
        // Each button gets its own clone of the layout. The name counts from 0 and the tag from 1,
        // so tagButton0 stands for tag 1.
        const ConstRCPtr<LControlDescriptor> descriptor =
            factory->DuplicateControlDescriptor(m_templateDescriptor, m_templateDescriptor->GetLayout()->Clone(), name);
        const RCPtr<LControl> made = descriptor ? factory->CreateControl(descriptor, RCPtr<LControl>(this)) : RCPtr<LControl>();
        RCPtr<LButton> button(dynamic_cast<LButton*>(made.Get()));
        // A tag whose button cannot be made is left out; the others keep their numbers.
        if (!button) {
            // The empty slot holds the place, so every loop over m_buttons has to test for null.
            m_buttons.push_back(RCPtr<LButton>());
            continue;
        }
        button->SetVisible(true);
        button->SetText(Text(BankNames[i]));
        m_handler->RegisterNotification(&LZirazoTagsEditorPanel::OnTagButtonValueChanged,
                                        RCPtr<LNotificationDistributor>(button.Get()), NID_VALUE_CHANGE, 0);
        m_buttons.push_back(button);
    }
}

HRESULT LZirazoTagsEditorPanel::UpdateLayout()
{
    const HRESULT result = LPanel::UpdateLayout();
    if (IsInitialized())
        LayoutTagButtons();
    return result;
}

void LZirazoTagsEditorPanel::LayoutTagButtons()
{
    if (!m_label || !m_templateDescriptor || !m_templateDescriptor->GetLayout())
        return;
    // The first row starts 20 below the label's height, measured from the panel's top.
    double y = m_label->GetSize().y + 20.0;
    double x = kGap;
    double tallest = 0.0;
    const double usable = GetSize().x - kGap;
    for (const RCPtr<LButton>& button : m_buttons) {
        if (!button)
            continue;
        const double w = button->GetSize().x, h = button->GetSize().y;
        // Wraps when the button would cross the right margin. With a width of 300, usable is 292;
        // buttons 90 wide go to x 8 and 106, and the third, which would end at 204 + 90 = 294,
        // starts a new row. The test x > kGap keeps a button wider than the panel in the row it
        // begins, instead of leaving an empty row above it.
        if (x + w > usable && x > kGap) {
            x = kGap;
            y += tallest + kGap;
            tallest = 0.0;
        }
        tallest = std::max(tallest, h);
        // With the relative offsets at zero the position and size are plain distances, so the
        // button keeps its present size and does not stretch with the panel.
        RCPtr<LLayoutDescriptor> layout = m_templateDescriptor->GetLayout()->Clone();
        layout->visible = true;
        layout->xPosition.relOffset = 0.0f;
        layout->xPosition.absOffset = x;
        layout->yPosition.relOffset = 0.0f;
        layout->yPosition.absOffset = y;
        layout->xSize.relOffset = 0.0f;
        layout->xSize.absOffset = w;
        layout->ySize.relOffset = 0.0f;
        layout->ySize.absOffset = h;
        button->SetLayout(layout);
        button->UpdateLayout();
        x += w + kGap;
    }
    KeepRowsInView(y + tallest + kGap);
}

// The panel is at least as tall as its rows, so that the editor around it scrolls to the last
// row instead of cutting it.
void LZirazoTagsEditorPanel::KeepRowsInView(double bottom)
{
    // The maximum is fetched only to be handed back unchanged, since both limits are set together.
    // If the limits can't be read they stay as they are.
    LimitPlacement minimum, maximum;
    if (GetSizeLimits(1, minimum, maximum) < 0)
        return;
    minimum.reference = kLimitSelf;
    minimum.relOffset = 0.0f;
    minimum.absOffset = bottom;
    SetSizeLimits(1, minimum, maximum);
}

int LZirazoTagsEditorPanel::OnTagButtonValueChanged(const RCPtr<LNotificationDistributor>& distributor,
                                                    const RCPtr<LNotification>&)
{
    LButton* button = dynamic_cast<LButton*>(distributor.Get());
    // The fourth tag goes off again; that change comes back here and is the one that is sent.
    if (button && button->IsChecked() && CountCheckedTags() > kMaxTags) {
        button->SetChecked(false);
        return 1;
    }
    // No payload goes along, so a listener has to call GetTags for the new set.
    SendControlNotification(NID_SELECTION_CHANGE, ConstRCPtr<LRefCountedObject>());
    return 1;
}

void LZirazoTagsEditorPanel::SetTags(const ZirazoTags& tags)
{
    // Everything is cleared before anything is checked. Otherwise old and new tags together could
    // pass kMaxTags, and the change handler would switch a wanted one off.
    for (const RCPtr<LButton>& button : m_buttons)
        if (button)
            button->SetChecked(false);
    for (uint32_t i = 0; i < tags.GetCount(); ++i) {
        const uint32_t number = *tags.GetAt(i);
        // Zero has to be ruled out before the subtraction, because 0 - 1 wraps to a huge index in
        // unsigned arithmetic. With 24 buttons, tag 24 is slot 23 and tag 25 is passed over.
        if (number != 0 && number <= m_buttons.size() && m_buttons[number - 1])
            m_buttons[number - 1]->SetChecked(true);
    }
}

ZirazoTags LZirazoTagsEditorPanel::GetTags() const
{
    ZirazoTags tags;
    // Stops at kMaxTags, so in the moment when four buttons are checked the highest number is left
    // out. Slots 0 and 6 checked give the tags 1 and 7.
    for (uint32_t i = 0; i < m_buttons.size() && tags.GetCount() < kMaxTags; ++i)
        if (m_buttons[i] && m_buttons[i]->IsChecked())
            tags.Add(uint8_t(i + 1));
    return tags;
}

// Unlike GetTags this count is not capped, which is how the change handler can notice a fourth
// tag.
uint32_t LZirazoTagsEditorPanel::CountCheckedTags() const
{
    return uint32_t(std::count_if(m_buttons.begin(), m_buttons.end(),
                                  [](const RCPtr<LButton>& button) { return button && button->IsChecked(); }));
}

} // namespace KX
