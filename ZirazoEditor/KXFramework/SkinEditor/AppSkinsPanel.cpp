/*
 * Keeps a two-column list in step with a descriptor's array of application skins, where a row
 * number is also the skin's index in that array and is compared directly with the running
 * application's skin index. A selection change decides which buttons are enabled, and a click is
 * routed by its sender to loading, removing, adding or editing. Add and edit refill the whole
 * list, while removal takes out one row and corrects the running index. Initialize has to bind the
 * controls and SetApplicationDescriptor has to supply a descriptor before the buttons do anything.
 * The flag m_updating marks the panel's own refills, so that they are not reported as the user's
 * selection.
 */
#include "KXFramework/SkinEditor/AppSkinsPanel.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/Application/SkinSelection.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "KXFramework/SkinEditor/AddEditAppSkinDlg.h"
#include "KXFramework/SkinEditor/ControlEditorChildren.h"
#include "KXFramework/Controls/List/ListBox.h"

#include <stdexcept>

namespace KX {

namespace {

// Puts a dot before each suffix, the first included: "Dark" and "Large" give ".Dark.Large", and no
// suffixes give an empty text.
WideString DottedSuffixes(const AppSkinName& name)
{
    WideString text;
    for (uint32_t index = 0; index < name.suffixes.GetCount(); ++index)
        text += WideString(u".") + *name.suffixes.GetAt(index);
    return text;
}

// The test for an empty text keeps a row without a name from ever counting as the editor's skin.
bool IsEditorSkinRow(const WideString& text)
{
    return !text.IsEmpty() && text == SkinEditorAppSkinName();
}

} // namespace

LAppSkinsPanel::~LAppSkinsPanel() = default;

// The base panel is initialised first, and its failure is passed on before any child is looked up.
// A std::runtime_error during the lookups or the listening becomes E_FAIL, with m_updating lowered
// on that path too, as a raised flag would silence later selection notifications.
HRESULT LAppSkinsPanel::Initialize()
{
    const HRESULT result = LPanel::Initialize();
    if (Failed(result))
        return result;
    CreateHandler();
    m_updating = true;
    try {
        m_list = ControlEditorChildren::Find<LMultiColumnListBox>(*this, u"multiColumnListBox");
        if (m_list) {
            m_list->SetColumnHeaderText(0, Text(u"Skin Name"));
            m_list->SetColumnHeaderText(1, Text(u"Skin Suffixes"));
        }
        m_add = ControlEditorChildren::Find<LButton>(*this, u"buttonAddSkin");
        m_edit = ControlEditorChildren::Find<LButton>(*this, u"buttonEditSkin");
        m_remove = ControlEditorChildren::Find<LButton>(*this, u"buttonRemoveSkin");
        m_load = ControlEditorChildren::Find<LButton>(*this, u"buttonLoadSelectedSkin");
        // All four buttons share one handler; OnButtonClick finds out which one was pressed by
        // comparing the sender.
        for (const RCPtr<LButton>* button : {&m_add, &m_edit, &m_remove, &m_load})
            Listen(RCPtr<LControl>(button->Get()), NID_LEFT_CLICK, &LAppSkinsPanel::OnButtonClick);
        Listen(RCPtr<LControl>(m_list.Get()), NID_SELECTION_CHANGE, &LAppSkinsPanel::OnSelectionChange);
    } catch (const std::runtime_error&) {
        m_updating = false;
        return E_FAIL;
    }
    m_updating = false;
    return S_OK;
}

// Without an application the first skin counts as the running one.
int32_t LAppSkinsPanel::RunningSkinIndex()
{
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    return app ? app->GetCurrentSkinIndex() : 0;
}

// Visits every row rather than just the new one, so the row marked before loses the alternate look
// in the same pass. Without a list the loop ends at once.
void LAppSkinsPanel::MarkRunningRow(int32_t running)
{
    for (int32_t row = 0; m_list && row < m_list->GetItemCount(); ++row)
        m_list->SetItemAlternate(row, row == running);
}

// Rebuilds all rows from the descriptor and keeps a reference to it for the later commands. It
// also serves as the refresh after add and edit, so the selection goes back to the running skin's
// row, not to the skin just changed.
HRESULT LAppSkinsPanel::SetApplicationDescriptor(const RCPtr<LApplicationDescriptor>& descriptor)
{
    if (!descriptor)
        return E_INVALIDARG;
    m_updating = true;
    m_descriptor = descriptor;
    const RCPtrArray<LAppSkin>& skins = m_descriptor->GetAppSkins();
    const int32_t running = RunningSkinIndex();
    if (m_list) {
        m_list->RemoveAllItems();
        for (uint32_t index = 0; index < skins.GetCount(); ++index) {
            const RCPtr<LAppSkin>& skin = *skins.GetAt(index);
            RCPtrArray<LRefCountedObject> cells;
            // The first cell holds the skin object itself, not a text made from it;
            // GetSelectedSkin casts this cell back to LAppSkin. A null skin still gets a row,
            // which keeps row numbers equal to array indices.
            cells.Add(RCPtr<LRefCountedObject>(skin.Get()));
            cells.Add(CreateStringable(skin ? DottedSuffixes(skin->GetName()) : WideString()));
            m_list->InsertRow(m_list->GetItemCount(), cells);
            m_list->SetItemAlternate(int32_t(index), int32_t(index) == running);
        }
    }
    if (skins.GetCount() > 0) {
        // If the running index has no row, nothing is selected here, so the handler is called
        // directly to set the buttons. Its null notification also keeps it from sending anything
        // on.
        if (m_list && running >= 0 && running < m_list->GetItemCount())
            m_list->SetSelectedIndex(running, -1, true);
        else
            OnSelectionChange(RCPtr<LNotificationDistributor>(), RCPtr<LNotification>());
    } else {
        for (const RCPtr<LButton>* button : {&m_edit, &m_remove})
            if (*button)
                (*button)->SetEnabled(false);
    }
    m_updating = false;
    return S_OK;
}

// A row of 0 or more implies that m_list exists, because GetSelectedSkinIndex answers -1 without a
// list. The result is null if the cell does not hold a skin.
RCPtr<LAppSkin> LAppSkinsPanel::GetSelectedSkin() const
{
    const int32_t row = GetSelectedSkinIndex();
    return row >= 0 ? RCPtr<LAppSkin>(dynamic_cast<LAppSkin*>(m_list->GetItem(0, row).text.Get())) : RCPtr<LAppSkin>();
}

int32_t LAppSkinsPanel::GetSelectedSkinIndex() const
{
    return m_list ? m_list->GetSelectedIndex() : -1;
}

// The reference points into the selected skin, so copy the name if it must outlive that skin. The
// empty record is allocated once and never deleted, which keeps a reference to it valid even
// during shutdown.
const AppSkinName& LAppSkinsPanel::GetSelectedSkinName() const
{
    static const AppSkinName* const none = new AppSkinName();
    const RCPtr<LAppSkin> skin = GetSelectedSkin();
    return skin ? skin->GetName() : *none;
}

// Also called without a notification, by SetApplicationDescriptor, just to bring the buttons up to
// date. No selected row disables edit, remove and load and sends nothing.
int LAppSkinsPanel::OnSelectionChange(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    const int32_t row = GetSelectedSkinIndex();
    const auto enable = [](const RCPtr<LButton>& button, bool on) {
        if (button)
            button->SetEnabled(on);
    };
    if (row < 0) {
        enable(m_edit, false);
        enable(m_remove, false);
        enable(m_load, false);
        return 0;
    }
    // m_updating holds back only the outgoing notification; the button states below are still
    // worked out during a refill.
    if (!m_updating && notification)
        SendControlNotification(NID_SELECTION_CHANGE, notification->GetPayload());
    const bool editorSkin = IsEditorSkinRow(m_list->GetItemText(0, row));
    const bool running = row == RunningSkinIndex();
    // With skin 2 running, selecting row 2 disables edit and remove but leaves load enabled, so
    // the running skin can be loaded again. The editor's own skin disables all three.
    enable(m_edit, !running && !editorSkin);
    enable(m_remove, !running && !editorSkin);
    enable(m_load, !editorSkin);
    return 0;
}

int LAppSkinsPanel::OnButtonClick(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>&)
{
    // The button is cast to its distributor base before the comparison, so that both pointers have
    // the same type. A missing button matches no sender, not even a null one.
    const auto is = [&](const RCPtr<LButton>& button) {
        return button && distributor.Get() == static_cast<LNotificationDistributor*>(button.Get());
    };
    if (!m_descriptor)
        return 1;
    if (is(m_load))
        LoadSelectedSkin();
    else if (is(m_remove))
        AskAndRemove();
    else if (is(m_add) || is(m_edit))
        AddOrEditSkin(is(m_edit));
    return 1;
}

// Repeats the check for the editor's skin that already governs the button, so a direct call is
// refused as well. The switch and the new marking come before the notification, so listeners find
// the new skin in place.
void LAppSkinsPanel::LoadSelectedSkin()
{
    const int32_t row = GetSelectedSkinIndex();
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    if (row < 0 || app == nullptr || IsEditorSkinRow(m_list->GetItemText(0, row)))
        return;
    app->SetSkin(row);
    MarkRunningRow(row);
    SendControlNotification(NID_VALUE_CHANGE, ConstRCPtr<LRefCountedObject>());
}

void LAppSkinsPanel::AskAndRemove()
{
    const int32_t row = GetSelectedSkinIndex();
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    if (row < 0 || app == nullptr)
        return;
    WideString question(kRemoveQuestion);
    const int32_t at = question.Find(WideString(u"%s"));
    // Joins the parts before and after the two-character placeholder around the full name. In
    // kRemoveQuestion it stands at position 38, so the first part is 38 characters long and the
    // rest, from position 40, is empty. A changed question text must keep its "%s", because the
    // result of Find is used unchecked.
    question = question.Mid(0, uint32_t(at)) + GetSelectedSkinName().GetFullName() + question.Mid(at + 2);
    if (app->ShowMessageBox(question, WideString(kRemoveCaption), Platform::MessageBoxType::kYesNo) == DialogResults::kYes)
        RemoveSkin(row);
}

// Edit renames the selected skin in place; add appends a new skin, filled from the selected one if
// there is one. Until the dialog is confirmed and yields a name, the descriptor is untouched.
void LAppSkinsPanel::AddOrEditSkin(bool edit)
{
    const int32_t row = GetSelectedSkinIndex();
    if (edit && (row < 0 || row == RunningSkinIndex() || IsEditorSkinRow(m_list->GetItemText(0, row))))
        return;
    const RCPtr<LDialog> made = ControlEditorChildren::CreateEditorDialog(LAddEditAppSkinDlg::kDescriptorName);
    const RCPtr<LAddEditAppSkinDlg> dialog(dynamic_cast<LAddEditAppSkinDlg*>(made.Get()));
    if (!dialog)
        return;
    // The names are collected in array order, so the selected row also identifies the edited
    // skin's own name in this list; -1 says that no existing skin is being edited.
    Array<AppSkinName> names;
    const RCPtrArray<LAppSkin>& skins = m_descriptor->GetAppSkins();
    for (uint32_t index = 0; index < skins.GetCount(); ++index)
        names.Add((*skins.GetAt(index))->GetName());
    dialog->SetSkinNames(names, edit ? row : -1);
    if (dialog->ShowModal() != DialogResults::kOk)
        return;
    AppSkinName newName;
    if (Failed(dialog->GetSkinName(newName)))
        return;
    RCPtr<LAppSkin> changed;
    if (edit) {
        changed = GetSelectedSkin();
        if (!changed)
            return;
        changed->SetSkinName(newName);
    } else {
        // With no skin selected (or none at all) the new skin starts empty.
        changed = LAppSkin::Create(AppSkinName(), ConstRCPtr<LFontDescriptor>(), RCPtr<LStringTable>(),
                                   RCPtrArray<LControlDescriptor>());
        if (const RCPtr<LAppSkin> source = GetSelectedSkin())
            *changed = *source;
        // Set after the copy, so that a name brought along from the source skin is replaced.
        changed->SetSkinName(newName);
        m_descriptor->GetAppSkins().Add(changed);
    }
    SetApplicationDescriptor(RCPtr<LApplicationDescriptor>(m_descriptor));
    SendControlNotification(NID_VALUE_CHANGE, ConstRCPtr<LRefCountedObject>(changed.Get()));
}

// Checks the index, the last remaining skin and the editor's skin before changing anything, so
// each E_FAIL leaves the descriptor as it was. It does not ask the user; AskAndRemove does that
// beforehand.
HRESULT LAppSkinsPanel::RemoveSkin(int32_t index)
{
    if (!m_descriptor)
        return E_FAIL;
    RCPtrArray<LAppSkin>& skins = m_descriptor->GetAppSkins();
    if (index < 0 || uint32_t(index) >= skins.GetCount() || skins.GetCount() <= 1)
        return E_FAIL;
    // The editors' own skin holds the dialogs of this editor: it is never removed.
    const RCPtr<LAppSkin>& doomed = *skins.GetAt(uint32_t(index));
    if (doomed && IsEditorSkinRow(doomed->GetFullName()))
        return E_FAIL;
    // Read before the removal, since the comparison below needs the running index as it was in the
    // old numbering.
    const int32_t running = RunningSkinIndex();
    RCPtr<LAppSkin> removed;
    // From here on "doomed", a reference into the array, must not be used; "removed" is there to
    // receive the skin taken out.
    skins.RemoveItem(uint32_t(index), removed);
    if (m_list) {
        m_list->RemoveRow(index);
        // Selects the row above the removed one: removing 3 selects 2, and removing 0 selects the
        // new first row.
        m_list->SetSelectedIndex(index > 0 ? index - 1 : 0, -1, true);
    }
    // Skins after the removed one move down by one. With skin 3 running and skin 1 removed, the
    // running skin is now number 2, which goes to the control factory for this session and to the
    // user settings, if they are available, for later ones.
    if (index < running) {
        LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
        if (app && app->GetControlFactory())
            app->GetControlFactory()->SetCurrentSkin(running - 1);
        if (const IIniFileManager::Handle userSettings = app ? app->GetSettingsFiles(kUserSettingsFileKind) : nullptr)
            if (const RCPtr<LIniFileManager> settings = app->GetSettingsManager())
                settings->SetInt(userSettings, WideString(kCurrentSkinIndexKey), running - 1);
    }
    SendControlNotification(NID_VALUE_CHANGE, ConstRCPtr<LRefCountedObject>());
    return S_OK;
}

} // namespace KX
