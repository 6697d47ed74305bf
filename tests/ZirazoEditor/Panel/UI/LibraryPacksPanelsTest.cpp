// The packs list and the pack editor over a real pack library: the list follows every added,
// modified and removed pack and sends the selection only when it changed; the editor shows a
// pack or nothing, allows Save only for a name it may take, saves the descriptor and then the
// new name, and sends the pack as the library holds it.
#include "LibraryPacksTestSupport.h"

#include "tests/ZirazoEditor/KXFramework/Controls/TextBoxTestSupport.h"

namespace KX::Testing {
namespace {

// Runs the list and editor panels against real libraries and compares what they show, store and
// send with plain strings. A test adds packs, makes one panel, drives it through its controls or
// through the library, and then reads the panel, the library or a recorder. Library changes reach
// the list as posted notifications, so they need a Drain before the list is checked; clicks and
// typed text take effect during the call. MakeList has to succeed before Changes is used, because
// it creates the recorder that Changes reads.
class LibraryPacksPanelsTest : public LibraryPacksFixture {
protected:
    // The recorder is registered once the panel exists, so the selection made while the list is
    // being built is not in Changes. A test that starts on "Alpha" therefore sees only later
    // selections. If the panel can't be made, the result is null and no recorder is created.
    RCPtr<LLibrariesListPanel> MakeList()
    {
        RCPtr<LLibrariesListPanel> list = MakePageChild<LLibrariesListPanel>(u"libariesListPanel");
        if (list) {
            list->SetRect({0, 0, 260, 600});
            selections = RCPtr<PackSelectionRecorder>(new PackSelectionRecorder());
            selections->RegisterNotification(RCPtr<LNotificationDistributor>(list.Get()), NID_SELECTION_CHANGE);
        }
        return list;
    }
    // Recorders are unregistered before the base fixture takes down the panels and drains the
    // queues, so they receive nothing during that. Either one is null in a test that did not ask
    // for it.
    void TearDown() override
    {
        if (selections)
            selections->UnregisterAll();
        if (taker)
            taker->UnregisterAll();
        LibraryPacksFixture::TearDown();
    }
    // Gives "-" for no selection, the same mark the recorder uses for a payload without a pack.
    static std::string Selected(LLibrariesListPanel& list)
    {
        const RCPtr<PackEntry> entry = list.GetSelectedEntry();
        return entry ? Text8(entry->GetName()) : std::string("-");
    }
    static std::vector<std::string> Items(const LLibrariesListPanel& list)
    {
        std::vector<std::string> items;
        for (int32_t i = 0; i < list.GetListBox()->GetItemCount(); ++i)
            items.push_back(Text8(list.GetListBox()->GetItemText(i)));
        return items;
    }
    // Taking empties the recorder, so each call returns only what was sent since the call before.
    // It reads the recorder without a null check.
    std::vector<std::string> Changes() { return selections->Take(); }
    static bool Enabled(const LControl& control) { return control.IsEnabled(false); }
    void Type(const RCPtr<LTextBox>& box, const char* text) { box->SetText(KXTest::Wide(text)); }
    // Until this is called no taker is registered by the fixture, and a test can check the
    // unanswered request first. Afterwards the taker marks each request handled with result 0 and
    // keeps its pack name.
    void ListenForSendRequests()
    {
        taker = RCPtr<SendRequestTaker>(new SendRequestTaker());
        taker->RegisterNotification(RCPtr<LNotificationDistributor>(KXTest::TestRootControl::ApplicationCenter().Get()),
                                    NID_SEND_ZIRAZO_PACK_TO_DEVICE_REQ);
    }

    RCPtr<PackSelectionRecorder> selections;
    RCPtr<SendRequestTaker> taker;
};

// ---------------------------------------------------------------- the packs list

TEST_F(LibraryPacksPanelsTest, TheListShowsThePacksInLibraryOrderAndSelectsTheFirst)
{
    for (const char* name : {"Alpha", "Beta", "Gamma"})
        ASSERT_GE(AddPack(name), 0);
    // Delivers the posts of the three additions before the list exists, so the list has to read
    // its packs from the library itself.
    Drain();
    const RCPtr<LLibrariesListPanel> list = MakeList();
    ASSERT_TRUE(list);
    EXPECT_EQ(Items(*list), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(Selected(*list), "Alpha");
    // Compares addresses: the row's text object must be the library's own entry and not a copy or
    // a separate string.
    EXPECT_EQ(list->GetListBox()->GetItem(1).text.Get(), static_cast<LRefCountedObject*>(Pack("Beta").Get()))
        << "the entry itself is the item";
}

TEST_F(LibraryPacksPanelsTest, AnEmptyLibraryGivesNoSelection)
{
    const RCPtr<LLibrariesListPanel> list = MakeList();
    ASSERT_TRUE(list);
    EXPECT_TRUE(Items(*list).empty());
    EXPECT_FALSE(list->GetSelectedEntry());
    // Rebuilding with neither packs nor a pack to select must be harmless and send nothing.
    list->RebuildList(nullptr);
    EXPECT_TRUE(Changes().empty());
}

TEST_F(LibraryPacksPanelsTest, LibraryChangesRebuildTheListAndSendOnlyChangedSelections)
{
    for (const char* name : {"Alpha", "Beta"})
        ASSERT_GE(AddPack(name), 0);
    Drain();
    const RCPtr<LLibrariesListPanel> list = MakeList();
    ASSERT_TRUE(list);
    // The steps build on each other, so their order matters: each starts from the packs and the
    // selection the previous one left. The library starts as Alpha and Beta with Alpha selected.
    const struct {
        const char* step;
        std::function<void()> change;
        const char* selected;
        // Names sent during the step, in order. An empty list means that the selection stayed on
        // the same pack, even if that pack was modified or renamed.
        std::vector<std::string> sent;
    } steps[] = {
        {"a new pack is selected", [&] { AddPack("Gamma"); }, "Gamma", {"Gamma"}},
        {"a modification keeps the selected pack", [&] { packs->ModifyEntry(u"Gamma", Pack("Beta")->GetDescriptor()); },
         "Gamma", {}},
        {"so does a modification of another", [&] { packs->ModifyEntry(u"Beta", Pack("Alpha")->GetDescriptor()); }, "Gamma", {}},
        {"a click", [&] { list->GetListBox()->SetSelectedIndex(0, -1, true); }, "Alpha", {"Alpha"}},
        {"a rename rebuilds", [&] { packs->RenameEntry(u"Alpha", u"Omega"); }, "Omega", {}},
        {"a duplicate is selected", [&] { packs->AddPackWithUniqueName(u"Omega", u"Ann", Pack("Omega")->GetDescriptor()->GetZirazoNames()); },
         "Omega 1", {"Omega 1"}},
        {"removing the selected pack selects the first", [&] {
             // Only fills the second argument of RemoveEntry; the step does not read it. The name
             // "Omega 1" comes from the step before, where "Omega" was already taken.
             RCPtr<LPackDescriptor> gone;
             packs->RemoveEntry(u"Omega 1", gone);
         }, "Omega", {"Omega"}},
    };
    for (const auto& s : steps) {
        s.change();
        // The library posts its changes, so without this the list would still show the state
        // before the step.
        Drain();
        EXPECT_EQ(Selected(*list), s.selected) << s.step;
        EXPECT_EQ(Changes(), s.sent) << s.step;
    }
    // The renamed pack keeps the first place Alpha had, and the removed duplicate leaves no row
    // behind.
    EXPECT_EQ(Items(*list), (std::vector<std::string>{"Omega", "Beta", "Gamma"}));
}

TEST_F(LibraryPacksPanelsTest, ListClicksSendOnePerChange)
{
    for (const char* name : {"Alpha", "Beta", "Gamma"})
        ASSERT_GE(AddPack(name), 0);
    Drain();
    const RCPtr<LLibrariesListPanel> list = MakeList();
    ASSERT_TRUE(list);
    // Index 2 is Gamma, the third pack added. The result is read without a Drain, so the selection
    // has to be sent during the call.
    list->GetListBox()->SetSelectedIndex(2, -1, true);
    EXPECT_EQ(Changes(), (std::vector<std::string>{"Gamma"}));
    list->GetListBox()->SetSelectedIndex(1, -1, true);
    EXPECT_EQ(Changes(), (std::vector<std::string>{"Beta"}));
    // Beta is already selected, so rebuilding around it changes nothing that a listener needs to
    // hear about.
    list->RebuildList(Pack("Beta").Get());
    EXPECT_TRUE(Changes().empty()) << "the rebuild's own selection is not forwarded";
    EXPECT_EQ(Selected(*list), "Beta");
}

TEST_F(LibraryPacksPanelsTest, WithoutTheListBoxInitializeNamesItsLine)
{
    // Describes the panel with no children, so the lookup of its list box must fail during
    // creation.
    const RCPtr<LControlDescriptor> bare = Described(LLibrariesListPanel::kSkinClassName, u"bare", FixedLayout(0, 0, 10, 10));
    try {
        factory->CreateControl(ConstRCPtr<LControlDescriptor>(bare), RCPtr<LControl>(root.Get()));
        ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
        // The whole text is compared, including the number at its end, so moving that lookup in
        // the panel's source means updating this string.
        EXPECT_EQ(std::string(error.what()), "Runtime Error : Null Pointer : Child Control Not Found : "
                                             "KX::LLibrariesListPanel::Initialize : ZirazoEditor/Panel/UI/Librarian/LibrariesListPanel : Line 38");
    }
}

// ---------------------------------------------------------------- the pack editor

TEST_F(LibraryPacksPanelsTest, WithoutAPackTheEditorIsDisabledEmptyAndHidesTheGrid)
{
    ASSERT_GE(AddPack("Alpha", "Ann"), 0);
    const RCPtr<LLibraryPackEditPanel> editor = MakeEditor();
    ASSERT_TRUE(editor);
    // One editor goes through both states, pack first. The second pass thus proves that a null
    // entry clears and disables what the first pass filled, which a fresh editor would not show.
    for (const bool shown : {true, false}) {
        editor->SetEntry(shown ? Pack("Alpha") : RCPtr<PackEntry>());
        EXPECT_EQ(Enabled(*editor), shown);
        EXPECT_EQ(editor->GetBanksPanel()->IsDisplayed(false), shown);
        EXPECT_EQ(Enabled(*editor->GetSaveButton()), shown);
        EXPECT_EQ(Enabled(*editor->GetNameTextBox()), shown);
        EXPECT_EQ(Enabled(*editor->GetAuthorTextBox()), shown);
        EXPECT_EQ(Text8(editor->GetNameTextBox()->GetText()), shown ? "Alpha" : "");
        EXPECT_EQ(Text8(editor->GetAuthorTextBox()->GetText()), shown ? "Ann" : "");
        EXPECT_EQ(editor->GetEntry().Get(), shown ? Pack("Alpha").Get() : nullptr);
    }
    EXPECT_FALSE(editor->GetLoadOnHardwareButton()->IsEnabled(true)) << "usable only while a pack is shown";
}

TEST_F(LibraryPacksPanelsTest, SaveIsAllowedOnlyForANameThePackMayTake)
{
    ASSERT_GE(AddPack("Alpha"), 0);
    ASSERT_GE(AddPack("Beta"), 0);
    const RCPtr<LLibraryPackEditPanel> editor = MakeEditor();
    editor->SetEntry(Pack("Alpha"));
    // The shown pack stays Alpha because nothing is saved. Its own name is allowed in any letter
    // case, while Beta's is refused in any letter case: "bEtA" fails but "Beta 2" passes. An empty
    // name or author also blocks Save.
    const struct {
        const char* name;
        const char* author;
        bool save;
    } cases[] = {{"Alpha", "Ann", true}, {"ALPHA", "Ann", true}, {"New Name", "Ann", true}, {"", "Ann", false},
                 {"Alpha", "", false}, {"Beta", "Ann", false}, {"bEtA", "Ann", false}, {"Beta 2", "Bo", true}};
    for (const auto& c : cases) {
        // Both boxes are set in each case, so no text carries over from the case before; the
        // button is read only after the second.
        Type(editor->GetNameTextBox(), c.name);
        Type(editor->GetAuthorTextBox(), c.author);
        EXPECT_EQ(Enabled(*editor->GetSaveButton()), c.save) << c.name << " / " << c.author;
    }
}

TEST_F(LibraryPacksPanelsTest, TheBoxesTakeSixtyFourCharactersWithoutThePresetNameRule)
{
    ASSERT_GE(AddPack("Alpha"), 0);
    const RCPtr<LLibraryPackEditPanel> editor = MakeEditor();
    editor->SetEntry(Pack("Alpha"));
    // 6 characters plus 70 make 76, so the last 12 must be dropped and 58 of the x remain. The
    // colon and the space have to come through as typed.
    const std::string longText = "Pack: " + std::string(70, 'x');
    for (const RCPtr<LTextBox>& box : {editor->GetNameTextBox(), editor->GetAuthorTextBox()}) {
        // Empties the box first, since the pack's own name or author would use up part of the 64
        // characters.
        box->SetText(WideString());
        box->SetFocus(true);
        for (const char character : longText)
            box->OnKeyHook(KeyEvent(KeyCode::FromCharacter(char16_t(character), 0)));
        EXPECT_EQ(Text8(box->GetText()), longText.substr(0, 64));
    }
}

TEST_F(LibraryPacksPanelsTest, SavingTheAuthorKeepsTheNameAndReplacesTheDescriptor)
{
    ASSERT_GE(AddPack("Alpha", "Ann"), 0);
    const RCPtr<LLibraryPackEditPanel> editor = MakeEditor();
    // Held from before the save, so that the address can be compared afterwards: saving changes
    // the entry in place, and other holders of it stay valid.
    const RCPtr<PackEntry> shown = Pack("Alpha");
    editor->SetEntry(shown);
    Type(editor->GetAuthorTextBox(), "Bo");
    editor->GetSaveButton()->OnLeftClick(LeftClickRelease());
    ASSERT_TRUE(Pack("Alpha"));
    EXPECT_EQ(Text8(Pack("Alpha")->GetDescriptor()->GetAuthor()), "Bo");
    EXPECT_EQ(Pack("Alpha").Get(), shown.Get()) << "the same entry object";
    EXPECT_EQ(editor->GetEntry().Get(), shown.Get());
}

TEST_F(LibraryPacksPanelsTest, SavingARenameWritesTheDescriptorFirstThenTheName)
{
    ASSERT_GE(AddPack("Alpha", "Ann"), 0);
    ASSERT_GE(AddPack("Beta", "Ann"), 0);
    Drain();
    const RCPtr<LLibraryPackEditPanel> editor = MakeEditor();
    editor->SetEntry(Pack("Beta"));
    // Listens on the pack library's own center for modifications only, so the additions above do
    // not count. It is local to this test and not known to TearDown, hence the UnregisterAll
    // below.
    const RCPtr<KXTest::NotificationRecorder> recorder(new KXTest::NotificationRecorder());
    recorder->RegisterNotification(RCPtr<LNotificationDistributor>(LFrameworkApp::GetNotificationCenter(kPackLibraryCenterName).Get()),
                                  NID_ZIRAZO_LIBRARY_ENTRY_MODIFIED);
    const RCPtr<LDropper> token = TokenOf({"Warm Pad"});
    // Bank and slot count from 1 with 16 slots to a bank, so bank 2 slot 3 is element (2 - 1) * 16
    // + (3 - 1) = 18 of the stored names.
    editor->GetBanksPanel()->GetSlot(2, 3, "test", 0, 0)->OnDrop(RCPtr<LControl>(token.Get()));
    Type(editor->GetNameTextBox(), "Gamma");
    Type(editor->GetAuthorTextBox(), "Bo");
    editor->GetSaveButton()->OnLeftClick(LeftClickRelease());
    Drain();
    recorder->UnregisterAll();
    // Exactly two, one for the descriptor and one for the name. This must stop the test on
    // failure, because both elements are indexed next.
    ASSERT_EQ(recorder->m_payloads.size(), 2u);
    const auto* first = dynamic_cast<const LLibrarianEntryModifiedData<LPackDescriptor>*>(recorder->m_payloads[0].Get());
    const auto* second = dynamic_cast<const LLibrarianEntryModifiedData<LPackDescriptor>*>(recorder->m_payloads[1].Get());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Text8(first->m_oldEntry->GetName()), "Beta");
    // The old entry still says "Ann" although the library has since stored "Bo", so the payload
    // carries the earlier state and not the live entry.
    EXPECT_EQ(Text8(first->m_oldEntry->GetDescriptor()->GetAuthor()), "Ann") << "the descriptor under the old name first";
    EXPECT_EQ(Text8(second->m_oldEntry->GetName()), "Beta");
    EXPECT_EQ(Text8(second->m_newEntry->GetName()), "Gamma");
    EXPECT_FALSE(Pack("Beta"));
    ASSERT_TRUE(Pack("Gamma"));
    EXPECT_EQ(Text8(Pack("Gamma")->GetDescriptor()->GetAuthor()), "Bo");
    EXPECT_EQ(Text8(*Pack("Gamma")->GetDescriptor()->GetZirazoNames().GetAt(18)), "Warm Pad") << "bank 2 slot 3";
    EXPECT_EQ(editor->GetEntry().Get(), Pack("Gamma").Get());
}

TEST_F(LibraryPacksPanelsTest, ALetterCaseRenameIsSavedToo)
{
    ASSERT_GE(AddPack("Alpha", "Ann"), 0);
    const RCPtr<LLibraryPackEditPanel> editor = MakeEditor();
    editor->SetEntry(Pack("Alpha"));
    Type(editor->GetNameTextBox(), "ALPHA");
    ASSERT_TRUE(Enabled(*editor->GetSaveButton()));
    editor->GetSaveButton()->OnLeftClick(LeftClickRelease());
    // Looked up in a third spelling to show that the search ignores letter case; the stored
    // spelling is checked on the next line.
    ASSERT_TRUE(Pack("alpha"));
    EXPECT_EQ(Text8(Pack("alpha")->GetName()), "ALPHA");
    // Still one pack: the new spelling renamed the entry and did not add a second one.
    EXPECT_EQ(packs->GetCount(), 1u);
}

TEST_F(LibraryPacksPanelsTest, SwitchingPacksWithoutSavingDiscardsADrop)
{
    // The prefixes tell the packs apart in a slot: the first slot reads "a0" for Alpha and "b0"
    // for Beta.
    ASSERT_GE(AddPack("Alpha", "Ann", "a"), 0);
    ASSERT_GE(AddPack("Beta", "Ann", "b"), 0);
    const RCPtr<LLibraryPackEditPanel> editor = MakeEditor();
    editor->SetEntry(Pack("Alpha"));
    const RCPtr<LDropper> token = TokenOf({"Warm Pad"});
    // The same slot control is kept across the pack changes, so its text shows what each SetEntry
    // loaded into it.
    const RCPtr<LLibraryBankZirazoPanel> slot = editor->GetBanksPanel()->GetSlot(1, 1, "test", 0, 0);
    slot->OnDrop(RCPtr<LControl>(token.Get()));
    EXPECT_EQ(Text8(slot->GetZirazoName()), "Warm Pad");
    // Going to Beta and back makes the slot load Alpha's stored names again, which replaces the
    // dropped one.
    editor->SetEntry(Pack("Beta"));
    editor->SetEntry(Pack("Alpha"));
    EXPECT_EQ(Text8(slot->GetZirazoName()), "a0");
    EXPECT_EQ(Text8(*Pack("Alpha")->GetDescriptor()->GetZirazoNames().GetAt(0)), "a0");
}

TEST_F(LibraryPacksPanelsTest, LoadOnHardwareAsksForTheStoredPack)
{
    ASSERT_GE(AddPack("Alpha", "Ann"), 0);
    const RCPtr<LLibraryPackEditPanel> editor = MakeEditor();
    editor->SetEntry(Pack("Alpha"));
    EXPECT_EQ(RequestSendZirazoPackToDevice(u"Alpha"), E_FAIL) << "nobody takes the request yet";
    ListenForSendRequests();
    // Leaves an unsaved name and an unsaved first slot in the editor. The request and the message
    // below must still use the stored "Alpha" and "p0".
    Type(editor->GetNameTextBox(), "Unsaved Name");
    editor->GetBanksPanel()->GetSlot(1, 1, "test", 0, 0)->OnDrop(RCPtr<LControl>(TokenOf({"Warm Pad"}).Get()));
    // The stored pack names presets the library does not hold ("p0" to "p255"): the player is
    // told which slots stay unwritten and chooses; No sends nothing.
    KXTest::TestEngineApplication& app = KXTest::TestEngineApplication::Instance();
    // Clears boxes left from earlier, so that the count below covers this click alone.
    app.TakeBoxes();
    app.SetAnswers({7});
    editor->GetLoadOnHardwareButton()->OnLeftClick(LeftClickRelease());
    EXPECT_TRUE(taker->packs.empty()) << "sent short after No";
    const auto boxes = app.TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    const std::string told = Text8(boxes[0].text);
    EXPECT_EQ(Text8(boxes[0].caption), "Missing Zirazos");
    // The message lists 12 slots and counts the rest: slot 12 is element 11, "p11", and 256 - 12 =
    // 244 remain.
    for (const char* part : {"These slots of the Library Alpha name Zirazos the library does not hold", "\nBank 1 Slot 1: p0\n",
                             "\nBank 1 Slot 12: p11\nand 244 more", "Send the other slots to the device?"})
        EXPECT_NE(told.find(part), std::string::npos) << part << "\n" << told;
    app.SetAnswers({6});
    editor->GetLoadOnHardwareButton()->OnLeftClick(LeftClickRelease());
    // The application object is shared between tests, so the prepared answers are removed before
    // they can reach a later box.
    app.SetAnswers({});
    EXPECT_EQ(taker->packs, (std::vector<std::string>{"Alpha"}));
    EXPECT_EQ(Text8(*Pack("Alpha")->GetDescriptor()->GetZirazoNames().GetAt(0)), "p0") << "unsaved edits stay unsaved";
    // The same call that returned E_FAIL now returns the taker's result, because the taker marked
    // the request handled.
    EXPECT_EQ(RequestSendZirazoPackToDevice(u"Alpha"), 0);
}

TEST_F(LibraryPacksPanelsTest, WithoutTheBanksGridInitializeNamesItsLine)
{
    // The grid is not among these four, so the "banksPanel" case removes none of them. The other
    // two cases rely on Initialize looking up their child before the grid, as the rising numbers
    // show.
    const std::vector<std::pair<const char16_t*, const char16_t*>> children = {
        {LTextBox::kSkinClassName, u"libraryNameTextBox"}, {u"ZirazoEditor.EditorButton", u"loadOnHardwareButton"},
        {u"ZirazoEditor.EditorButton", u"saveLibraryButton"}, {LTextBox::kSkinClassName, u"authorNameTextBox"}};
    const struct {
        const char16_t* missing;
        int line;
    } cases[] = {{u"libraryNameTextBox", 37}, {u"saveLibraryButton", 39}, {u"banksPanel", 41}};
    for (const auto& c : cases) {
        // The number in the name, as in "editor37", gives each case a view of its own under the
        // shared root.
        const RCPtr<LControlDescriptor> view =
            DescribedViewWithout(LLibraryPackEditPanel::kSkinClassName, WideString::Format(u"editor%d", c.line), children, c.missing);
        try {
            factory->CreateControl(ConstRCPtr<LControlDescriptor>(view), RCPtr<LControl>(root.Get()));
            ADD_FAILURE() << "no error";
        } catch (const std::exception& error) {
            EXPECT_EQ(std::string(error.what()), "Runtime Error : Null Pointer : Child Control Not Found : "
                                                 "KX::LLibraryPackEditPanel::Initialize : "
                                                 "ZirazoEditor/Panel/UI/Librarian/LibraryPackEditPanel : Line "
                                                     + std::to_string(c.line));
        }
    }
}

} // namespace
} // namespace KX::Testing
