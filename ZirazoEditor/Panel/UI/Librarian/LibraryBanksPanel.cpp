/*
 * Shows the preset names of a pack in 16 banks of 16 slots, collects them again, and scrolls to a
 * bank when its shortcut button is clicked. The grid's Initialize must run first: it gathers banks
 * and shortcuts into two lists paired by index and writes the position labels. Names then pass in
 * and out through GetSlot, which looks each slot up anew, and the slots' name labels are the only
 * place they are held here. A dropped preset changes its slot directly, without going through the
 * grid. Missing marks are kept apart from the names and do not follow them when the grid is
 * refilled.
 */
#include "Panel/UI/Librarian/LibraryBanksPanel.h"

#include "KXFramework/ControlBase/Control/ChildBinding.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/Controls/Dropper.h"
#include "KXFramework/ObjectBase/Exception.h"
#include "Panel/Engine/Librarian/PackDescriptor.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace KX {

namespace {

constexpr char kSlotSource[] = "ZirazoEditor/Panel/UI/Librarian/LibraryBanksPanel";
constexpr char kBankSource[] = "ZirazoEditor/Panel/UI/Librarian/LibraryBanksPanel";
constexpr char kBanksSource[] = "ZirazoEditor/Panel/UI/Librarian/LibraryBanksPanel";
constexpr char kBanksInitialize[] = "KX::LLibraryBanksPanel::Initialize";
constexpr char kGetNames[] = "KX::LLibraryBanksPanel::GetBankZirazoNames";
constexpr char kSetNames[] = "KX::LLibraryBanksPanel::SetBankZirazoNames";
constexpr WideChar kLabelKey[] = u"LABEL";

// The place named in the message is the one the caller passes in, not this helper, so each lookup
// can report its own method.
[[noreturn]] void ThrowZirazoControlNotFound(const char* method, int32_t line)
{
    ThrowRuntimeErrorString(std::string("Runtime Error : Null Pointer : Zirazo Control Not Found : ") + method + " : "
                            + kBanksSource + " : Line " + std::to_string(line));
}

} // namespace

// Works from left to right, one "%d" per number. "B%d:P%d" with {2, 13} becomes "B2:P%d" and then
// "B2:P13". Numbers left over when the pattern runs out of "%d" are dropped.
WideString FormatNumberedLabel(const WideString& pattern, std::initializer_list<int32_t> numbers)
{
    WideString text(pattern);
    int32_t from = 0;
    for (const int32_t number : numbers) {
        const int32_t at = text.Find(WideString(u"%d"), from);
        if (at < 0)
            break;
        const WideString digits = WideString::Format(u"%d", number);
        text = text.Mid(0, uint32_t(at)) + digits + text.Mid(at + 2);
        // The search resumes behind the digits just inserted: after "B2" it starts at 2 and finds
        // the next "%d" at 4.
        from = at + int32_t(digits.GetLength());
    }
    return text;
}

// ---------------------------------------------------------------- one slot

HRESULT LLibraryBankZirazoPanel::Initialize()
{
    if (const HRESULT base = LPanel::Initialize(); Failed(base))
        return base;
    CreateHandler();
    constexpr char initialize[] = "KX::LLibraryBankZirazoPanel::Initialize";
    m_positionLabel = RequireChild<LLabel>(*this, u"labelBankZirazo", {initialize, kSlotSource, 37});
    m_nameLabel = RequireChild<LLabel>(*this, u"zirazoNameLabel", {initialize, kSlotSource, 38});
    return S_OK;
}

// The pattern is read from the skin property each time, not from the shown text, whose "%d" are
// gone after the first call. The label can therefore be set again with other numbers.
void LLibraryBankZirazoPanel::SetBankZirazoLabel(int32_t bank, int32_t slot)
{
    if (!m_positionLabel)
        return;
    const WideString pattern = m_positionLabel->GetStringProperty(Text(kLabelKey));
    // Only the low byte of each number is shown; 1 to 16 pass unchanged, while 257 would show as
    // 1.
    m_position = FormatNumberedLabel(pattern, {int32_t(uint8_t(bank)), int32_t(uint8_t(slot))});
    ShowPosition();
}

void LLibraryBankZirazoPanel::SetMissing(bool missing)
{
    if (missing == m_missing)
        return;
    m_missing = missing;
    ShowPosition();
}

void LLibraryBankZirazoPanel::ShowPosition()
{
    // The mark is added to a copy and m_position stays bare, so marking and unmarking repeatedly
    // never piles up marks.
    if (m_positionLabel)
        m_positionLabel->SetText(m_missing ? m_position + WideString(kMissingMark) : m_position);
}

void LLibraryBankZirazoPanel::SetZirazoName(const WideString& name)
{
    if (m_nameLabel)
        m_nameLabel->SetText(name);
}

// The label's text is the stored name, so whatever is written to the label is what the pack editor
// collects. Before Initialize the name is empty.
WideString LLibraryBankZirazoPanel::GetZirazoName() const
{
    return m_nameLabel ? WideString(m_nameLabel->GetText()) : WideString();
}

// The dragged control is not examined here; OnDrop is what refuses a drag that carries no preset
// entries.
bool LLibraryBankZirazoPanel::CanAcceptDrop(const RCPtr<LControl>&)
{
    return IsEnabled(true);
}

void LLibraryBankZirazoPanel::OnDragEnter(const RCPtr<LControl>&)
{
    ShowLook(kLookLit);
}

void LLibraryBankZirazoPanel::OnDragLeave(const RCPtr<LControl>&)
{
    ShowLook(kLookOff);
}

HRESULT LLibraryBankZirazoPanel::OnDrop(const RCPtr<LControl>& dragged)
{
    const auto* token = dynamic_cast<const LDropper*>(dragged.Get());
    // Either cast gives null for a foreign control or another payload, and the test below then
    // refuses the drop before the name or the mark is touched.
    const auto* entries = token ? dynamic_cast<const DraggedZirazoEntries*>(token->GetPayload().Get()) : nullptr;
    // Several dragged presets: the first goes into the slot, the others are not used.
    if (!entries || entries->GetCount() == 0 || !*entries->GetAt(0))
        return E_FAIL;
    SetZirazoName((*entries->GetAt(0))->GetName());
    // A preset dragged from the library is one the library holds.
    SetMissing(false);
    return S_OK;
}

// ---------------------------------------------------------------- one bank

HRESULT LLibraryPackBankPanel::Initialize()
{
    if (const HRESULT base = LPanel::Initialize(); Failed(base))
        return base;
    CreateHandler();
    m_bankLabel = RequireChild<LLabel>(*this, u"bankLabel", {"KX::LLibraryPackBankPanel::Initialize", kBankSource, 37});
    // Cleared first so that a second Initialize does not list the slots twice.
    m_slots.clear();
    for (uint32_t index = 0; index < GetChildCount(); ++index)
        if (auto* slot = dynamic_cast<LLibraryBankZirazoPanel*>(GetChildAt(index).Get()))
            m_slots.emplace_back(slot);
    return S_OK;
}

// ---------------------------------------------------------------- the grid

HRESULT LLibraryBanksPanel::Initialize()
{
    if (const HRESULT base = LScrollView::Initialize(); Failed(base))
        return base;
    CreateHandler();
    m_vBar = RequireChild<LScrollbar>(*this, u"vBar", {kBanksInitialize, kBanksSource, 37});
    m_shortcutsPanel = RequireChild<LPanel>(*this, u"bankShortcutsPanel", {kBanksInitialize, kBanksSource, 38});
    m_shortcuts.clear();
    // Buttons are collected in child order, and a click pairs the n-th button with the n-th bank.
    // Reordering the buttons in the skin changes which bank each one scrolls to.
    for (uint32_t index = 0; index < m_shortcutsPanel->GetChildCount(); ++index)
        if (auto* button = dynamic_cast<LButton*>(m_shortcutsPanel->GetChildAt(index).Get())) {
            m_shortcuts.emplace_back(button);
            Listen(m_shortcutsPanel->GetChildAt(index), NID_LEFT_CLICK, &LLibraryBanksPanel::OnBankShortcutClicked);
        }
    m_banks.clear();
    for (int32_t b = 1; b <= int32_t(kPackBankCount); ++b) {
        const RCPtr<LPanel> bank = FindBank(b, kBanksInitialize, 56);
        m_banks.push_back(bank);
        SetBankLabel(*bank, b);
        // A slot child that is absent or of another type is passed over here; GetSlot throws for
        // it once names are read or written.
        for (int32_t s = 1; s <= int32_t(kPackSlotsPerBank); ++s)
            if (auto* slot = dynamic_cast<LLibraryBankZirazoPanel*>(bank->GetChildControl(Text::Format(u"zirazo%d", s)).Get()))
                slot->SetBankZirazoLabel(b, s);
    }
    return S_OK;
}

RCPtr<LPanel> LLibraryBanksPanel::FindBank(int32_t bank, const char* method, int32_t line) const
{
    return RequireChild<LPanel>(*this, Text::Format(u"bank%dPanel", bank).GetConstBuffer(), {method, kBanksSource, line});
}

RCPtr<LLibraryBankZirazoPanel> LLibraryBanksPanel::GetSlot(int32_t bank, int32_t slot, const char* method, int32_t bankLine,
                                                           int32_t slotLine) const
{
    const RCPtr<LPanel> panel = FindBank(bank, method, bankLine);
    RCPtr<LLibraryBankZirazoPanel> found(
        dynamic_cast<LLibraryBankZirazoPanel*>(panel->GetChildControl(Text::Format(u"zirazo%d", slot)).Get()));
    if (!found)
        ThrowZirazoControlNotFound(method, slotLine);
    return found;
}

void LLibraryBanksPanel::SetBankLabel(LPanel& bank, int32_t number)
{
    if (auto* label = dynamic_cast<LLabel*>(bank.GetChildControl(Text(u"bankLabel")).Get()))
        label->SetText(FormatNumberedLabel(label->GetStringProperty(Text(kLabelKey)), {number}));
}

HRESULT LLibraryBanksPanel::GetBankZirazoNames(WideStringArray& names) const
{
    names.SetCount(kPackZirazoCount);
    // Bank 2, slot 3 lands at (2 - 1) * 16 + 2 = 18. If GetSlot throws on the way, the array
    // already has its full count but only the elements before that slot are filled.
    for (int32_t b = 1; b <= int32_t(kPackBankCount); ++b)
        for (int32_t s = 1; s <= int32_t(kPackSlotsPerBank); ++s)
            *names.GetAt(uint32_t((b - 1) * 16 + (s - 1))) = GetSlot(b, s, kGetNames, 148, 153)->GetZirazoName();
    return S_OK;
}

void LLibraryBanksPanel::MarkMissingZirazos(const std::function<bool(const WideString&)>& isMissing)
{
    for (int32_t b = 1; b <= int32_t(kPackBankCount); ++b)
        for (int32_t s = 1; s <= int32_t(kPackSlotsPerBank); ++s) {
            const RCPtr<LLibraryBankZirazoPanel> slot = GetSlot(b, s, kSetNames, 108, 122);
            // Empty slots are put to the test as well, so the caller's test decides whether an
            // empty name counts as missing.
            slot->SetMissing(isMissing(slot->GetZirazoName()));
        }
}

// Missing marks are left as they are; MarkMissingZirazos has to run afterwards for them to match
// the new names.
HRESULT LLibraryBanksPanel::SetBankZirazoNames(const IArray<WideString>& names)
{
    if (names.GetCount() != kPackZirazoCount)
        return E_INVALIDARG;
    // Every slot is found before any changes, so a missing one leaves the grid as it was.
    std::vector<RCPtr<LLibraryBankZirazoPanel>> slots;
    // Banks outside, slots inside: this order makes the vector's index equal to the pack index
    // used below.
    for (int32_t b = 1; b <= int32_t(kPackBankCount); ++b)
        for (int32_t s = 1; s <= int32_t(kPackSlotsPerBank); ++s)
            slots.push_back(GetSlot(b, s, kSetNames, 108, 122));
    for (int32_t b = 1; b <= int32_t(kPackBankCount); ++b)
        SetBankLabel(*FindBank(b, kSetNames, 108), b);
    for (uint32_t index = 0; index < kPackZirazoCount; ++index)
        slots[index]->SetZirazoName(*names.GetAt(index));
    return S_OK;
}

int LLibraryBanksPanel::OnBankShortcutClicked(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>&)
{
    size_t index = 0;
    // The button is converted to its distributor base before comparing, so both sides are pointers
    // to the same type of subobject.
    while (index < m_shortcuts.size() && static_cast<LNotificationDistributor*>(m_shortcuts[index].Get()) != distributor.Get())
        ++index;
    // A sender that is no known shortcut, or a button beyond the banks, scrolls nothing.
    if (index >= m_shortcuts.size() || index >= m_banks.size() || index > 15)
        return 1;
    // Children that are not docked keep their place in the content while it scrolls.
    const LPanel& bank = *m_banks[index];
    // A vertically docked bank's position includes the scroll offset, which is taken off to get
    // its place in the content.
    const double top = bank.GetPosition().y - (bank.GetLayout() && bank.GetLayout()->yDocked ? GetScrollOffset().y : 0.0);
    // A bank too near the end to come to the top scrolls the grid to its end, not past it.
    const double furthest = GetClientInsets().height;
    // With a furthest offset of 900, a bank at 1200.4 rounds to 1200 and is held at 900. The
    // horizontal offset goes back to 0.
    SetScrollOffset({0.0, std::clamp(std::round(top), 0.0, furthest)});
    return 1;
}

} // namespace KX
