// The presets tab end to end: the page of the shipped descriptor under the shared test root, the
// real engine with its preset library, its MIDI link on the loopback and the simulated
// instrument on the other end.
#include "EditorPanelsTestSupport.h"
#include "PanelsOverMidiTestSupport.h"
#include "tests/ZirazoEditor/KXFramework/Controls/DialogTestSupport.h"

#include "KXFramework/Controls/Dialog.h"
#include "KXFramework/Controls/List/ListBoxItem.h"
#include "KXFramework/Notification/NotificationCenterManager.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/UI/Librarian/LibrarianNotifications.h"
#include "Panel/UI/Librarian/LibrarianZirazosPanel.h"
#include "Panel/UI/Librarian/SaveToLibraryDialog.h"
#include "tests/ZirazoEditor/Panel/Engine/Librarian/LibraryTestSupport.h"

namespace KX::Testing {
namespace {

// Runs the presets tab against a real engine and a simulated instrument, once from a click in the
// list to a load request and once from a turned knob to a saved file. PresetLoadRequests writes
// down the path in each load notification it receives, or "?" when the payload is of another type,
// so that a wrong payload fails the comparison instead of vanishing. MakeViews builds the page and
// fetches the library the tests compare with. Notifications and MIDI arrive through queues, so the
// tests wait with DrainUntil before they check a result.
class PresetLoadRequests : public LNotificationClient {
public:
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification) override
    {
        const auto* data = dynamic_cast<const LoadZirazoFileInLiveEditorPayload*>(notification->GetPayload().Get());
        paths.push_back(data ? Text8(data->path) : std::string("?"));
    }
    std::vector<std::string> paths;
};

class PresetsTabOverMidi : public PanelsOverMidi<EditorPanelsFixture> {
protected:
    void MakeViews() override
    {
        const RCPtr<LSkinDescriptor> skin = LSkinDescriptor::Find(
            LSkinIdentifier::Intern(WideString(LLibrarianZirazosPanel::kSkinClassName), WideString(u"default")).Get());
        ASSERT_TRUE(skin);
        RCPtr<LControlDescriptor> descriptor(new LControlDescriptor(WideString(LLibrarianZirazosPanel::kSkinClassName),
            WideString(u"presets"), WideString(u"Test.Owner"), WideString(u"Plain")));
        descriptor->SetSkinDescriptor(skin);
        descriptor->SetLayout(FixedLayout(0, 0, 1100, 620));
        const RCPtr<LControl> made = factory->CreateControl(ConstRCPtr<LControlDescriptor>(descriptor), RCPtr<LControl>(root.Get()));
        page = RCPtr<LLibrarianZirazosPanel>(dynamic_cast<LLibrarianZirazosPanel*>(made.Get()));
        ASSERT_TRUE(page);
        root->SetRect({0, 0, 1100, 620});
        page->SetRect({0, 0, 1100, 620});
        // Taken from the shared place and not created here, so the tests look at the same entries
        // as the page.
        library = LibrarianLibraries::GetZirazoLibrary();
        ASSERT_TRUE(library);
    }
    void TearDown() override
    {
        // The listener is unregistered first so that closing the page cannot reach it. It is null
        // in tests that never called ListenToLoads.
        if (loads)
            loads->UnregisterAll();
        if (page)
            page->Close();
        page = nullptr;
        library = nullptr;
        PanelsOverMidi<EditorPanelsFixture>::TearDown();
    }
    // Only requests sent after this call are recorded, so it must come before the action under
    // test.
    void ListenToLoads()
    {
        loads = RCPtr<PresetLoadRequests>(new PresetLoadRequests());
        loads->RegisterNotification(RCPtr<LNotificationDistributor>(
            LNotificationCenterManager::GetInstance()->GetCenter(NotificationNameString(ApplicationCenterName)).Get()),
            VX21_LOAD_ZIRAZO_FILE_IN_LIVE_EDITOR_NOTIFICATION);
    }
    // Gives -32768 when the engine has no value for the id or the read fails. A wait for 1234
    // therefore simply goes on until the real value is there.
    int16_t EngineValue(uint32_t id)
    {
        VariantFast value;
        return engine->GetParamValue(LParameterizedModule::MakeKey(id), value) < 0 || value.IsEmpty() ? int16_t(-32768)
                                                                                                      : value.GetInt16();
    }

    RCPtr<LLibrarianZirazosPanel> page;
    RCPtr<LZirazoLibrary> library;
    RCPtr<PresetLoadRequests> loads;
};

TEST_F(PresetsTabOverMidi, ADoubleClickedPresetAsksForItsFileInTheLiveEditor)
{
    const RCPtr<LZirazoBrowserPanel>& browser = page->GetBrowser();
    // The test uses row 2, which needs at least three presets.
    ASSERT_GE(browser->GetList()->GetItemCount(), 3);
    ListenToLoads();
    browser->GetList()->SetSelectedIndex(2, -1, true);
    const RCPtr<LListBox> column = browser->GetList()->GetColumn(0);
    // Rows are numbered apart from the controls that draw them, so the item index is first turned
    // into a control index.
    const RCPtr<LListBoxItem> cell = column->GetRowControl(column->GetItemControlIndex(2));
    ASSERT_TRUE(cell);
    // Press and release go straight to the cell's handlers, with no hit test by a window in
    // between.
    cell->OnMouseDown(LMouseButtonParam::Create(MouseButtons::kLeft, {40, 6}, 0, 1, 1, 0));
    cell->OnMouseUp(LMouseButtonParam::Create(MouseButtons::kLeft, {40, 6}, 0, 0, 0, 0));
    ASSERT_TRUE(DrainUntil([&] { return !loads->paths.empty(); }));
    // Row 2 is compared with library entry 2, which relies on the list showing the presets
    // unfiltered and in library order.
    EXPECT_EQ(loads->paths, std::vector<std::string>{Text8(library->GetAt(2)->GetDescriptor()->GetFilePath())});
    EXPECT_EQ(Text8(page->GetEntryEditor()->GetNameTextBox()->GetText()), Text8(library->GetAt(2)->GetName()));
}

TEST_F(PresetsTabOverMidi, SaveStoresTheSoundTheInstrumentHolds)
{
    ASSERT_TRUE(instrument.TurnKnob(48, 1234));
    // The knob's value has to cross the loopback before the engine knows it. Saving without this
    // wait could store the value from before the turn.
    ASSERT_TRUE(DrainUntil([&] { return EngineValue(48) == 1234; }));
    // The dialog as the shipped descriptor names it (the modal run and its window aside).
    const RCPtr<LControlDescriptor> named = factory->FindControlDescriptor(WideString(kSaveToLibraryDialogName), RCPtr<LAppSkin>());
    ASSERT_TRUE(named);
    const RCPtr<LControl> made = factory->CreateControl(ConstRCPtr<LControlDescriptor>(named), RCPtr<LControl>());
    const RCPtr<LSaveToLibraryDialog> dialog(dynamic_cast<LSaveToLibraryDialog*>(made.Get()));
    ASSERT_TRUE(dialog);
    // No view made this dialog, so the test hands it the services itself, before the save that
    // needs them.
    dialog->HandServices(KXTest::TestEngineApplication::Instance());
    dialog->GetNameTextBox()->SetText(WideString(u"From The Instrument"));
    dialog->GetAuthorTextBox()->SetText(WideString(u"Ann"));
    // Checked after both texts are set, because the click below is sent directly to the button.
    ASSERT_TRUE(dialog->GetSaveButton()->IsEnabled(false));
    dialog->GetSaveButton()->OnLeftClick(LeftClickRelease());
    EXPECT_EQ(dialog->GetResult(), DialogResults::kOk);
    const int32_t index = library->FindEntryByName(u"From The Instrument");
    ASSERT_GE(index, 0);
    // Reads the stored file back, so the check covers what was written to disk and not just the
    // library's entry: parameter 48 must hold the 1234 that the knob was turned to.
    const auto values = KXTest::ReadPreset(Text8(library->GetAt(uint32_t(index))->GetDescriptor()->GetFilePath()));
    EXPECT_EQ(KXTest::ValueOf(values, 48).GetInt16(), 1234);
    EXPECT_EQ(KXTest::TextOf(values, kZirazoAuthorId), "Ann");
    dialog->Close();
    // The browser hears of it when the UI thread drains the queues, and selects the new preset.
    ASSERT_TRUE(DrainUntil([&] {
        // The notification queues are processed on each try, since the browser learns of the new
        // preset through them. Exactly one preset must be selected, which also rules out an old
        // selection kept beside the new one.
        LNotificationCenterManager::GetInstance()->ProcessAllQueues(false);
        const auto selected = page->GetBrowser()->GetSelectedEntries();
        return selected.GetCount() == 1 && Text8((*selected.GetAt(0))->GetName()) == "From The Instrument";
    }));
}

} // namespace
} // namespace KX::Testing
