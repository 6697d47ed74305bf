// The device view as the main control holds it: the preset name, the view switching, the status
// bar, whether the program may exit, the preset menu's commands as the window delivers them and
// the on-screen keyboard's notes.

#include "DeviceViewTestSupport.h"

#include "KXFramework/ControlBase/Looks/Look.h"
#include "KXFramework/Controls/Label.h"
#include "KXFramework/Controls/StatusBar.h"
#include "KXFramework/ObjectBase/Holder.h"
#include "KXFramework/Renderer/ApplicationRenderer.h"
#include "KXFramework/Renderer/Renderer.h"
#include "Panel/Engine/Librarian/LibrarianLibraryEntry.h"
#include "Panel/UI/GlobalSettingsPanel.h"
#include "Panel/UI/Librarian/LibrarianPanel.h"
#include "Panel/UI/Librarian/LibrarianZirazosPanel.h"
#include "Panel/UI/Librarian/LibraryZirazoEntryEditorPanel.h"
#include "tests/ZirazoEditor/KXFramework/Controls/DialogTestSupport.h"
#include "tests/support/ErrorText.h"
#include "tests/support/RecordingEngine.h"
#include "tests/support/TestEngineApplication.h"
#include "Panel/UI/VirtualKeyboardPanel.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

// Builds the shipped main control in a test window and checks the device view from outside,
// through its buttons, parameters, menus and panels. A menu choice is posted on the window's queue
// and processed there, the view answers with a request on the application center, and a recorder
// sees that request only after the center is drained. The center and the installed test
// application are reached through static accessors rather than the fixture, so recorders are
// stopped at the end of a test and old message boxes are taken before new ones are counted.
// Further fixtures swap the engine or the application while the main control is made, to show
// which one the views keep.
class DeviceViewTest : public DeviceViewFixture {
protected:
    void SetUp() override
    {
        DeviceViewFixture::SetUp();
        // A fatal assertion inside MakeMainControl returns from that helper alone; the wrapper
        // ends SetUp too, so no test body runs with a null view.
        ASSERT_NO_FATAL_FAILURE(MakeMainControl());
    }
    // Delivers the name as the parameter at the view's own first id, so it takes the view's
    // parameter path instead of being written to the controls that show it.
    void SetName(const char* name)
    {
        VariantFast value;
        value.Set(StringT<char, char16_t>(name));
        LParameterizedModule& device = *view;
        device.SetParamValue(LParameterizedModule::MakeKey(view->GetFirstParamID()), value, true);
    }
    std::string Text(const RCPtr<LControl>& control) const { return Text8(WideString(control->GetText())); }
};

TEST_F(DeviceViewTest, TheTreeIsBoundAndEveryViewHasItsIds)
{
    EXPECT_TRUE(view->GetEditorPanel());
    EXPECT_TRUE(view->GetSequencePanel());
    EXPECT_TRUE(view->GetGlobalSettingsPanel());
    // The cast compares the same base subobject on both sides; with several bases, the address of
    // the IDevice part may differ from that of the view.
    EXPECT_EQ(main->GetDevice().Get(), static_cast<IDevice*>(view.Get()));
    EXPECT_EQ(view->GetZirazo()->GetFirstParamID(), 0u);
    EXPECT_EQ(view->GetSequence()->GetFirstParamID(), 160u);
    EXPECT_EQ(view->GetGlobals()->GetFirstParamID(), 771u);
    // A section's id reaches its panel through the root, the device view and the editor page.
    EXPECT_TRUE(main->GetParamModule(6));
    // The globals start at 771 and 801 still finds a module, while 802 finds none. A parameter
    // added to that section moves this boundary.
    EXPECT_TRUE(main->GetParamModule(801));
    EXPECT_FALSE(main->GetParamModule(802));
    EXPECT_FALSE(main->GetParamModule(LMainControl::kConnectedFlagParamID));
}

// The main control is made while the application has its engine; the application's engine is
// gone again before the test looks.
class DeviceViewEngineTest : public DeviceViewFixture {
protected:
    // The engine is installed only until this method's closing brace. Were the scope a member
    // instead, the test would also pass with views that ask the application for its engine on each
    // use.
    void SetUp() override
    {
        DeviceViewFixture::SetUp();
        KXTest::ScopedTestEngine installed(engine.Get());
        ASSERT_NO_FATAL_FAILURE(MakeMainControl());
    }
    // Held by the fixture, so it outlives the main control: TearDown lets go of main before the
    // fixture's members are destroyed.
    const RCPtr<KXTest::RecordingEngine> engine{new KXTest::RecordingEngine()};
};

TEST_F(DeviceViewEngineTest, TheViewsWorkWithTheEngineTheMainControlTookWhenItWasMade)
{
    EXPECT_EQ(main->GetEngine(), engine.Get());
    EXPECT_EQ(FindEngine(*view), engine.Get());
    EXPECT_EQ(FindEngine(*view->GetEditorPanel()), engine.Get());
    EXPECT_EQ(FindEngine(*view->GetGlobalSettingsPanel()), engine.Get());
    // Id 6 lies below 160, where the sequence begins, so the edit belongs to the Zirazo's own
    // range. The engine must record one set with the same id and the value 100.
    main->RequestParamValueChange(LParameterizedModule::MakeKey(6), VariantFast(int16_t(100)), 0);
    ASSERT_EQ(engine->sets.size(), 1u) << "an edit goes to that engine";
    EXPECT_EQ(engine->sets[0].id, 6u);
    EXPECT_EQ(engine->sets[0].value.GetInt16(), 100);
}

// An application other than the one the tests install, there only while the main control is
// made: what the views tell and ask afterwards shows whose services they were handed.
class HandedApplication : public IEngineApplication {
public:
    WideString GetProductName() override { return WideString(u"Handed"); }
    // The id is written into the path, so a result shows both who was asked and for which folder:
    // 7 gives "/handed/7".
    WideString GetFolder(int32_t id) override { return WideString::Format(u"/handed/%d", id); }
    RCPtr<LIniFileManager> GetSettingsManager() override { return {}; }
    IIniFileManager::Handle GetSettingsFiles(int32_t) override { return nullptr; }
    // Records the caption and returns at once with 0, so a test never waits for a box to be
    // closed.
    int32_t ShowMessageBox(const WideString&, const WideString& caption, uint32_t) override
    {
        captions.push_back(Text8(caption));
        return 0;
    }
    LRootModuleEngine* GetEngine() override { return nullptr; }

    std::vector<std::string> captions;
};

class DeviceViewServicesTest : public DeviceViewFixture {
protected:
    void SetUp() override
    {
        DeviceViewFixture::SetUp();
        KXTest::TestEngineApplication& installed = KXTest::TestEngineApplication::Instance();
        SetEngineApplication(&handed);
        // Not wrapped in ASSERT_NO_FATAL_FAILURE: returning early here would leave the application
        // pointer on a member of this fixture after the fixture is gone. The test checks main
        // itself instead.
        MakeMainControl();
        SetEngineApplication(&installed);
        // Drops boxes recorded earlier, so the test's check for an empty list counts only what the
        // views ask from here on.
        installed.TakeBoxes();
    }
    // The main control keeps this address as its services, so the object has to live until
    // TearDown has released main.
    HandedApplication handed;
};

TEST_F(DeviceViewServicesTest, TheViewsUseTheServicesTheMainControlWasHandedWhenItWasMade)
{
    ASSERT_TRUE(main);
    EXPECT_EQ(main->GetServices(), static_cast<IApplicationServices*>(&handed));
    // No slot has been loaded in this test, so the command ends in a message box, and its caption
    // tells which application was asked to show it.
    ChooseSaveToCurrentSlot();
    KXTest::TestRootControl::DrainApplicationCenter();
    EXPECT_EQ(handed.captions, std::vector<std::string>{"Save To Current Zirazo Slot"}) << "the device view's box";
    EXPECT_TRUE(KXTest::TestEngineApplication::Instance().TakeBoxes().empty()) << "nothing asked of the installed one";
    EXPECT_EQ(Text8(view->GetGlobalSettingsPanel()->GetSoftwareManualPath()),
              "/handed/7/Brevandel Zirazo Editor Manual - v1.0.pdf") << "the settings panel's folder";
}

// A view whose window hands it no services (made under a root that has none) fails as it is
// made, naming itself, rather than later swallowing its messages.
TEST_F(DeviceViewFixture, AViewMadeWithoutServicesFailsAsItIsMade)
{
    // Controls are made directly under the test root below, not in the window, so clearing the
    // root's services is enough to leave them without any.
    root->SetServices(nullptr);
    const RCPtr<LSkinDescriptor> deviceView =
        LSkinDescriptor::Find(LSkinIdentifier::Intern(WideString(u"ZirazoEditor.DeviceView"), WideString(u"default")).Get());
    ASSERT_TRUE(deviceView && deviceView->GetSubControls());
    for (const char16_t* child : {u"globalSettingsPanel", u"createLibraryPackFromDevicePanel"}) {
        const int32_t index = deviceView->FindSubControlIndex(WideString(child));
        // Checked before the cast to uint32_t, which would turn an index of -1 into 4294967295.
        ASSERT_GE(index, 0) << Text8(WideString(child));
        const ConstRCPtr<LControlDescriptor> descriptor(*deviceView->GetSubControls()->GetAt(uint32_t(index)));
        const std::string error = ErrorText([&] { factory->CreateControl(descriptor, RCPtr<LControl>(root.Get())); });
        EXPECT_NE(error.find(Text8(WideString(child)) + " was handed no application services"), std::string::npos) << error;
    }
}

TEST_F(DeviceViewTest, OnceInTheWindowTheHelpButtonIsHiddenAndTheStatusBarCollapsed)
{
    EXPECT_FALSE(view->GetShowHelpButton()->GetLayout()->visible);
    EXPECT_FALSE(view->GetShowHelpButton()->IsChecked());
    const RCPtr<LControl> bar = Child(*main, u"statusBar");
    ASSERT_TRUE(bar);
    PositionPlacement position;
    SizePlacement size;
    ASSERT_EQ(bar->GetPlacement(1, position, size), S_OK);
    EXPECT_EQ(size.absOffset, 0.0);
    // The placement is copied into the local variables, so it has to be read again after the
    // change; the old size would still say 0.
    view->SetStatusBarCollapsed(false);
    ASSERT_EQ(bar->GetPlacement(1, position, size), S_OK);
    EXPECT_EQ(size.absOffset, 24.0);
}

TEST_F(DeviceViewTest, ThePresetNameIsShownAndAnEmptyOneBecomesZirazoName)
{
    struct Case {
        const char* received;
        const char* shown;
    };
    // The empty name comes second on purpose of the check: the controls then show "Glass Bells",
    // so "Zirazo Name" must come from handling the empty value and cannot be left over from the
    // start.
    for (const Case& row : {Case{"Glass Bells", "Glass Bells"}, Case{"", "Zirazo Name"}}) {
        SetName(row.received);
        EXPECT_EQ(Text(view->GetShowLibraryButton()), row.shown);
        EXPECT_EQ(Text(view->GetZirazoNameTextBox()), row.shown);
    }
}

TEST_F(DeviceViewTest, ModeButtonsSwitchTheEditorPageAndTheLibraryButtonUnchecksBoth)
{
    EXPECT_TRUE(view->GetEditorButton()->IsChecked()) << "the editor at start";
    EXPECT_TRUE(view->GetEditorPanel()->GetLayout()->visible);
    // The sequencer lives on the same page as the editor, so the page stays visible and only the
    // checked button changes.
    ASSERT_EQ(view->SelectView(LDeviceView::kSequencerView), S_OK);
    EXPECT_TRUE(view->GetSequencerButton()->IsChecked());
    EXPECT_FALSE(view->GetEditorButton()->IsChecked()) << "the two are radio buttons";
    EXPECT_TRUE(view->GetEditorPanel()->GetLayout()->visible);
    // Unchecking alone switches nothing.
    view->GetSequencerButton()->SetChecked(false);
    EXPECT_TRUE(view->GetEditorPanel()->GetLayout()->visible);
    // The librarian has no mode button of its own here: both radio buttons end up unchecked and
    // the editor page is hidden.
    ASSERT_EQ(view->SelectView(LDeviceView::kLibrarianView), S_OK);
    EXPECT_FALSE(view->GetEditorButton()->IsChecked());
    EXPECT_FALSE(view->GetSequencerButton()->IsChecked());
    EXPECT_FALSE(view->GetEditorPanel()->GetLayout()->visible);
    ASSERT_EQ(view->SelectView(LDeviceView::kEditorView), S_OK);
    EXPECT_TRUE(view->GetEditorPanel()->GetLayout()->visible);
    for (const int32_t wrong : {-1, 3, 100})
        EXPECT_EQ(view->SelectView(wrong), E_INVALIDARG) << wrong;
    // The editor was the last view accepted, so its button must still be checked after three
    // refusals.
    EXPECT_TRUE(view->GetEditorButton()->IsChecked()) << "a refused view changes nothing";
}

TEST_F(DeviceViewTest, TheSettingsButtonShowsTheSettingsPanel)
{
    EXPECT_FALSE(view->GetGlobalSettingsPanel()->GetLayout()->visible);
    // Here the checked state alone drives the panel both ways, unlike the mode buttons, where
    // unchecking leaves the page as it is.
    view->GetSettingsButton()->SetChecked(true);
    EXPECT_TRUE(view->GetGlobalSettingsPanel()->GetLayout()->visible);
    view->GetSettingsButton()->SetChecked(false);
    EXPECT_FALSE(view->GetGlobalSettingsPanel()->GetLayout()->visible);
}

TEST_F(DeviceViewTest, TheProgramMayNotExitWhileAPackPanelIsShown)
{
    EXPECT_TRUE(main->CanExit());
    for (const char16_t* name : {u"sendZirazoPackPanel", u"createLibraryPackFromDevicePanel"}) {
        const RCPtr<LControl> panel = Child(*view, name);
        // Reports the missing panel and goes on, so the other panel is still tested; a fatal
        // assertion would end the loop.
        if (!panel) {
            ADD_FAILURE() << "no " << Text8(WideString(name));
            continue;
        }
        panel->SetVisible(true);
        panel->SetRect({0, 0, 400, 300});
        EXPECT_FALSE(main->CanExit()) << Text8(WideString(name));
        // Hidden again before the next round, otherwise this panel would still block the exit and
        // hide a failure of the next one.
        panel->SetVisible(false);
        EXPECT_TRUE(main->CanExit());
    }
}

// ---------------------------------------------------------------- the preset menu's commands

TEST_F(DeviceViewTest, ChosenPresetItemsRequestTheirBankAndSlot)
{
    // Recorders register before anything is chosen, since they collect only what is delivered to
    // them while registered.
    const RCPtr<PostedOnCenter> loads = PostedOnCenter::Create(VX21_LOAD_ZIRAZO_ON_DEVICE_REQUEST);
    const RCPtr<PostedOnCenter> sends = PostedOnCenter::Create(VX21_IMPORT_PATCH_MESSAGE_NOTIFICATION);
    ASSERT_TRUE(PresetMenu());
    // Banks and slots are counted from 1 in the menu and from 0 in the request: bank 3, slot 5
    // arrives as bank 2, preset 4, and 16, 16 as 15, 15.
    ChooseFromPresetMenu(false, 3, 5);
    ChooseFromPresetMenu(true, 3, 5);
    ChooseFromPresetMenu(true, 16, 16);
    const RCPtr<LMenuItemDescriptor> send = PresetMenu()->GetMenuDescriptor()->GetItem(1);
    // A chosen menu without a parent points nowhere: nothing is posted.
    const RCPtr<LMenuDescriptor> orphan = send->GetItem(4)->Clone();
    // Uses the same command name as a real send item, so the missing parent is what stops the
    // request, not an unknown command.
    Activate(orphan, 4, WideString(SEND_ZIRAZO_TO_DEVICE_REQ));
    orphan->ReleaseInternalReferences();
    // Requests wait on the center until it is drained; taking them earlier would give empty lists.
    KXTest::TestRootControl::DrainApplicationCenter();
    const auto loaded = loads->Take<VX21LoadPatchOnDeviceRequestNotificationData>();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].bank, 2);
    EXPECT_EQ(loaded[0].preset, 4);
    const auto sent = sends->Take<VX21ImportPatchRequestNotificationData>();
    // Two, not three: the orphan's choice must have added nothing. The check is fatal because both
    // entries are indexed below.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(std::pair(int(sent[0].bank), int(sent[0].preset)), std::pair(2, 4));
    EXPECT_EQ(std::pair(int(sent[1].bank), int(sent[1].preset)), std::pair(15, 15));
    loads->Stop();
    sends->Stop();
}

// "Save To Current Zirazo Slot" stores into the slot the instrument loaded at the editor's
// request, once its patch came back; while no such slot is known it says so and sends nothing.
TEST_F(DeviceViewTest, SaveToCurrentSlotStoresIntoTheSlotLoadedLast)
{
    const RCPtr<PostedOnCenter> sends = PostedOnCenter::Create(VX21_IMPORT_PATCH_MESSAGE_NOTIFICATION);
    ASSERT_TRUE(PresetMenu());
    KXTest::TestEngineApplication::Instance().TakeBoxes();
    // Calls the handler directly with an empty distributor, so the patch counts as arrived when
    // the lambda returns, with no queue to drain.
    const auto patchArrives = [&] {
        RCPtr<LNotification> notification;
        LNotification::Create(notification, VX21_PATCH_RECIEVED_NOTIFICATION,
            ConstRCPtr<LRefCountedObject>(new VX21Payload<VX21PatchRecievedNotificationData>()));
        view->OnPatchReceived(RCPtr<LNotificationDistributor>(), notification);
    };
    // Chooses the command and returns the slots stored into since the last call; Take empties the
    // recorder, so an earlier store is never counted twice.
    const auto saveToCurrent = [&] {
        ChooseSaveToCurrentSlot();
        KXTest::TestRootControl::DrainApplicationCenter();
        std::vector<std::pair<int, int>> stored;
        for (const auto& request : sends->Take<VX21ImportPatchRequestNotificationData>())
            stored.emplace_back(request.bank, request.preset);
        return stored;
    };
    // Taking the boxes also clears them, so each call judges only the messages since the one
    // before and must find exactly one.
    const auto saidUnknown = [] {
        const auto boxes = KXTest::TestEngineApplication::Instance().TakeBoxes();
        return boxes.size() == 1 && Text8(boxes[0].caption) == "Save To Current Zirazo Slot" && boxes[0].type == 0x40;
    };
    using Stores = std::vector<std::pair<int, int>>;

    EXPECT_EQ(saveToCurrent(), Stores{}) << "no slot loaded yet";
    EXPECT_TRUE(saidUnknown());
    // Choosing a load only makes 3, 5 the awaited slot. It becomes the current one, stored as {2,
    // 4}, when the next patch arrives.
    ChooseFromPresetMenu(false, 3, 5);
    EXPECT_EQ(saveToCurrent(), Stores{}) << "the instrument has not answered yet";
    EXPECT_TRUE(saidUnknown());
    patchArrives();
    EXPECT_EQ(saveToCurrent(), (Stores{{2, 4}})) << "bank 3, Zirazo 5";
    EXPECT_TRUE(KXTest::TestEngineApplication::Instance().TakeBoxes().empty());
    EXPECT_EQ(saveToCurrent(), (Stores{{2, 4}})) << "and again";
    // A patch the editor did not ask for: the instrument's own buttons may have moved it.
    patchArrives();
    // The load request was used up by the first patch, so this second one matches no request and
    // the known slot is dropped.
    EXPECT_EQ(saveToCurrent(), Stores{});
    EXPECT_TRUE(saidUnknown());
    // A lost connection forgets the slot too.
    ChooseFromPresetMenu(false, 16, 16);
    patchArrives();
    // Proves the slot is known before the connection is lost; without it, the check for no slot
    // below could pass for the wrong reason.
    ASSERT_TRUE(view->GetCurrentInstrumentSlot());
    const RCPtr<LHolder<LRootModuleEngine::DeviceConnectionState>> state(new LHolder<LRootModuleEngine::DeviceConnectionState>());
    **state = LRootModuleEngine::ConnectionLost;
    RCPtr<LNotification> away;
    LNotification::Create(away, NID_DEVICE_CONNECTION_STATE_CHANGE, ConstRCPtr<LRefCountedObject>(state));
    view->OnDeviceConnectionStateChange(RCPtr<LNotificationDistributor>(), away);
    EXPECT_FALSE(view->GetCurrentInstrumentSlot());
    sends->Stop();
}

TEST_F(DeviceViewTest, AReCreatedDeviceViewStillGetsItsCommands)
{
    // The popup of a device view made anew takes the window's queue as its receiver.
    ASSERT_TRUE(PresetMenu());
    // Seen as its queue base, the window gives access to the receiver it posts through, which the
    // popup must share.
    LNotificationQueue& queue = *window;
    const LNotificationReceiver* posting = queue.m_postingReceiver.Get();
    EXPECT_EQ(PresetMenu()->GetMenuReceiver().Get(), posting);
    // Building the menu again offers the receiver a second time, and the popup has to keep the
    // first.
    view->BuildZirazoMenu();
    EXPECT_EQ(PresetMenu()->GetMenuReceiver().Get(), posting) << "a second offer is refused harmlessly";
}

// Every item of a popup has a row inside the popup's client area, as high as the popup counts
// its rows, and each row's look leaves room for the whole label.
void ExpectEveryRowWhole(const LPopupMenu& popup, const std::string& what)
{
    const RCPtr<LMenuDescriptor>& menu = popup.GetMenuDescriptor();
    ASSERT_TRUE(menu) << what;
    const RectT<double> client = popup.GetVisualPartRect(-1);
    const RCPtr<LRenderer> renderer = GetApplicationRenderer();
    ASSERT_TRUE(renderer);
    for (uint32_t index = 0; index < menu->GetItemCount(); ++index) {
        const std::string item = what + ", item " + std::to_string(index);
        // The popup maps the menu item to its control; the two indices are not assumed to be
        // equal.
        const RCPtr<LListBoxItem> row = popup.GetRowControl(popup.GetItemControlIndex(int32_t(index)));
        ASSERT_TRUE(row) << item << ": no row";
        const RectT<double> rect = row->GetRect();
        EXPECT_LE(rect.y + rect.height, client.height) << item << ": below the popup's bottom";
        // A separator has no label and need not be as high as an item, so only its place inside
        // the popup is checked.
        if (menu->GetItem(index)->IsSeparator())
            continue;
        EXPECT_EQ(rect.height, double(popup.GetItemHeight())) << item;
        const WideString& label = menu->GetItem(index)->GetLabel();
        const double need = renderer->MeasureText(label, row->GetFont(), 0, label.GetLength()).width;
        const RCPtr<LLook>& look = row->GetLook(-1);
        ASSERT_TRUE(look && look->GetText()) << item;
        // Half a unit is allowed for rounding: for a label 100 wide, a text area of 99.6 passes
        // and one of 99.4 counts as cut.
        EXPECT_GE(look->GetTextRect(float(rect.width), float(rect.height)).width + 0.5, need)
            << item << ": \"" << Text8(label) << "\" is cut";
    }
}

TEST_F(DeviceViewTest, TheShippedPopupsShowEveryItemWhole)
{
    const RCPtr<LComboMenu> combo = Child<LComboMenu>(*TopPanel(), u"comboMenu");
    ASSERT_TRUE(combo);
    ASSERT_GE(combo->ShowMenu(true), 0);
    const RCPtr<LPopupMenu> top = PresetMenu();
    ASSERT_NO_FATAL_FAILURE(ExpectEveryRowWhole(*top, "the preset menu"));
    ASSERT_GE(top->OpenSubMenu(1), 0);
    const RCPtr<LPopupMenu> send = top->GetOpenSubMenu();
    ASSERT_TRUE(send);
    ASSERT_NO_FATAL_FAILURE(ExpectEveryRowWhole(*send, "Send Zirazo To"));
    // Banks follow the leading items, so an offset of 2 opens the third one, "Bank 3".
    ASSERT_GE(send->OpenSubMenu(int32_t(kSendMenuLeadingItems) + 2), 0);
    ASSERT_TRUE(send->GetOpenSubMenu());
    ASSERT_NO_FATAL_FAILURE(ExpectEveryRowWhole(*send->GetOpenSubMenu(), "Bank 3"));
    // Closed before the descriptor is replaced, so each menu below is measured on a fresh opening.
    combo->ShowMenu(false);
    // Menus of other lengths and a label far wider than the skin's popup, with a hot key.
    struct Case {
        const char* what;
        std::vector<std::u16string> labels;
    };
    // One popup is reused for 1, 2 and 20 items, so its rows and size must follow each new menu
    // and keep nothing of the last.
    const Case cases[] = {
        {"one item", {u"INIT"}},
        {"a long label", {u"INIT", u"Send this preset to the instrument's current slot and keep it there"}},
        {"twenty items", std::vector<std::u16string>(20, u"Zirazo 20")},
    };
    for (const Case& row : cases) {
        RCPtr<LMenuDescriptor> menu(new LMenuDescriptor());
        for (const std::u16string& label : row.labels)
            menu->InsertItem(menu->GetItemCount(), WideString(label.c_str()), u"NID_TEST_ITEM", 1, 0);
        // Only the first item has a hot key, yet in the long menu it shares the popup with the
        // wide label, so both must fit together.
        menu->GetItem(0)->SetHotKeyText(u"Ctrl+Shift+I");
        ASSERT_EQ(top->SetMenuDescriptor(menu), S_OK) << row.what;
        ASSERT_GE(combo->ShowMenu(true), 0);
        ASSERT_NO_FATAL_FAILURE(ExpectEveryRowWhole(*top, row.what));
        combo->ShowMenu(false);
    }
}

TEST_F(DeviceViewTest, PictureOfThePresetMenuOpenAtSendToBank3)
{
    SetName("Glass Bells");
    const RCPtr<LComboMenu> combo = Child<LComboMenu>(*TopPanel(), u"comboMenu");
    ASSERT_TRUE(combo);
    ASSERT_GE(combo->ShowMenu(true), 0);
    const RCPtr<LPopupMenu> top = PresetMenu();
    ASSERT_GE(top->OpenSubMenu(1), 0);
    ASSERT_TRUE(top->GetOpenSubMenu());
    ASSERT_GE(top->GetOpenSubMenu()->OpenSubMenu(int32_t(kSendMenuLeadingItems) + 2), 0);
    // The path to the bank's presets is highlighted as the pointer leaves it.
    top->SetSelectedIndex(1, -1, true);
    top->GetOpenSubMenu()->SetSelectedIndex(int32_t(kSendMenuLeadingItems) + 2, -1, true);
    // Index 4 is the fifth preset, so the picture shows the path to bank 3, Zirazo 5.
    top->GetOpenSubMenu()->GetOpenSubMenu()->SetSelectedIndex(4, -1, true);
    // Painted while the menus are still open; closing them first would leave them out of the
    // picture.
    Shoot("view-1", "preset-menu-send-bank3");
    combo->ShowMenu(false);
}

TEST_F(DeviceViewTest, PictureWithoutTheInstrument)
{
    // The empty name makes the view show "Zirazo Name", the text expected in this picture.
    SetName("");
    Shoot("view-1", "not-connected");
}

} // namespace
} // namespace KX::Testing
