/*
 * Binds the settings section's controls to their parameters, labels the positions of its three
 * selectors and forwards one extra button to the arpeggiator. Initialize attaches the table's rows
 * first, because the labelling step looks the selectors up among the attached controls. The extra
 * button stands outside the table, since its parameter belongs to another module; its changes take
 * their own route, which climbs from this section to the page above it to work out the parameter
 * id.
 */
#include "Panel/UI/EditorZirazoSettings.h"

#include "DeviceControl/GeneratedCode/Engine/Src/Zirazo.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"

namespace KX {

namespace {

constexpr const char* kInitializeName = "KX::LEditorZirazoSettings::Initialize";
constexpr const char* kSourcePath = "ZirazoEditor/Panel/UI/EditorZirazoSettings";

// In binding order, which is also the order of the error lines.
constexpr SectionRow kSettingsRows[] = {
    {IZirazoSettings::ePitchBendDownRange, SectionControl::ComboBox, 38},
    {IZirazoSettings::ePitchBendUpRange, SectionControl::ComboBox, 39},
    {IZirazoSettings::eLegatoGlide, SectionControl::Button, 40},
    {IZirazoSettings::eGatedGlide, SectionControl::Button, 41},
    {IZirazoSettings::eFilterEnvReset, SectionControl::Button, 42},
    {IZirazoSettings::eAmpEnvReset, SectionControl::Button, 43},
    {IZirazoSettings::eCumulativeEnvelopes, SectionControl::Button, 44},
    {IZirazoSettings::eDuophonic, SectionControl::Button, 45},
    {IZirazoSettings::eGlideType, SectionControl::Selector, 46},
    {IZirazoSettings::eSeqPlayMode, SectionControl::Selector, 47},
    {IZirazoSettings::eLfoFade, SectionControl::Knob, 48},
    {IZirazoSettings::eLfo1Range, SectionControl::Selector, 49},
};

// The array reference accepts exactly three texts, one for each button name below. A missing
// button is skipped and the others are still named, but the selector itself must not be empty.
void NamePositions(const RCPtr<LIncDecButtonsSelectionControl>& selector, const char16_t* const (&texts)[3])
{
    static constexpr const char16_t* kButtons[] = {u"button0", u"button1", u"button2"};
    for (uint32_t i = 0; i < 3; ++i)
        if (const RCPtr<LControl> button = selector->GetChildControl(LControl::Text(kButtons[i])))
            button->SetText(LControl::Text(texts[i]));
}

} // namespace

const SectionTable& LEditorZirazoSettings::ControlTable()
{
    // Built at compile time with static storage, so the returned reference stays valid for the
    // whole run.
    static constexpr SectionTable kTable = MakeSectionTable(kSettingsRows, kInitializeName, kSourcePath);
    return kTable;
}

HRESULT LEditorZirazoSettings::Initialize()
{
    BeginInitialize();
    AttachRows(ControlTable());
    // Kept in a member because no row of the table covers this button; 51 is its error line, after
    // the rows' 38 to 49.
    m_arpNoteSkip = RequireChild<LButton>(*this, u"arpNoteSkipButton", {kInitializeName, kSourcePath, 51});
    ListenToAttachments();
    Listen(m_arpNoteSkip, NID_VALUE_CHANGE, &LEditorZirazoSettings::OnArpNoteSkipValueChangedNotification);
    NameSelectorPositions();
    return S_OK;
}

void LEditorZirazoSettings::NameSelectorPositions()
{
    NamePositions(GetSelector(eGlideType), {u"Exp Glide", u"LCR Glide", u"LCT Glide"});
    NamePositions(GetSelector(eSeqPlayMode), {u"Transpose Play", u"Note On Play", u"Normal"});
    NamePositions(GetSelector(eLfo1Range), {u"Low", u"Medium", u"High"});
}

bool LEditorZirazoSettings::FindArpNoteSkipParam(uint32_t& paramId) const
{
    // The search starts at the parent and stops at the first ancestor that is an IZirazo, so
    // panels nested in between do no harm.
    for (LControl* up = LControl::GetParent(); up; up = up->GetParent())
        if (auto* page = dynamic_cast<IZirazo*>(up)) {
            const RCPtr<IArp> arp = page->GetArp();
            if (!arp)
                return false;
            // A first id of 100, for example, gives 105. The output is written on success alone,
            // so a caller must not use it after false.
            paramId = arp->GetFirstParamID() + kArpNoteSkipOffset;
            return true;
        }
    return false;
}

int LEditorZirazoSettings::OnArpNoteSkipValueChangedNotification(const RCPtr<LNotificationDistributor>&,
    const RCPtr<LNotification>& notification)
{
    double value = 0.0;
    uint32_t arpParam = 0;
    // The climb to the page runs only once a value has been read. If either step fails nothing is
    // requested, and the notification is still answered with 1.
    if (ReadNotifiedValue(notification, value) && FindArpNoteSkipParam(arpParam))
        RequestSectionParamValue(*this, arpParam, value);
    return 1;
}

} // namespace KX
