// The packs tab as the shipped descriptor makes it, over real libraries: a pack chosen in the
// packs list while the editor holds unsaved edits of the shown one. The editor asks first; Yes
// saves the edits and shows the chosen pack, No lets them go, Cancel keeps the pack, its edits and
// its place in the list.
#include "LibraryPacksTestSupport.h"

#include "Panel/Engine/Librarian/PackArchive.h"
#include "Panel/Engine/Librarian/PackLibrarySyncer.h"
#include "tests/support/FileChooserStandIn.h"
#include "Panel/UI/Librarian/LibraryPacksPanel.h"

#include <cctype>
#include <functional>

namespace KX::Testing {
namespace {

constexpr int32_t kCancel = 2;
constexpr int32_t kYes = 6;
constexpr int32_t kNo = 7;

class LibraryPacksUnsavedEditsTest : public LibraryPacksFixture {
protected:
    void SetUp() override
    {
        LibraryPacksFixture::SetUp();
        for (const char* name : {"Alpha", "Beta", "Gamma"})
            ASSERT_GE(AddPack(name, "Ann", std::string(1, char(std::tolower(name[0])))), 0);
        Drain();
        const RCPtr<LSkinDescriptor> skin = LSkinDescriptor::Find(
            LSkinIdentifier::Intern(WideString(LLibraryPacksPanel::kSkinClassName), WideString(u"default")).Get());
        ASSERT_TRUE(skin);
        RCPtr<LControlDescriptor> descriptor(new LControlDescriptor(WideString(LLibraryPacksPanel::kSkinClassName),
            WideString(u"libraries"), WideString(u"Test.Owner"), WideString(u"Plain")));
        descriptor->SetSkinDescriptor(skin);
        descriptor->SetLayout(FixedLayout(0, 0, 1400, 700));
        tab = RCPtr<LLibraryPacksPanel>(dynamic_cast<LLibraryPacksPanel*>(
            factory->CreateControl(ConstRCPtr<LControlDescriptor>(descriptor), RCPtr<LControl>(root.Get())).Get()));
        ASSERT_TRUE(tab);
        root->SetRect({0, 0, 1400, 700});
        tab->SetRect({0, 0, 1400, 700});
        list = RCPtr<LLibrariesListPanel>(dynamic_cast<LLibrariesListPanel*>(tab->GetChildControl(WideString(u"libariesListPanel")).Get()));
        editor = RCPtr<LLibraryPackEditPanel>(dynamic_cast<LLibraryPackEditPanel*>(tab->GetChildControl(WideString(u"libaryEditPanel")).Get()));
        ASSERT_TRUE(list && editor);
        KXTest::TestEngineApplication::Instance().TakeBoxes();
    }
    void TearDown() override
    {
        KXTest::TestEngineApplication::Instance().SetAnswers({});
        if (tab)
            tab->Close();
        LibraryPacksFixture::TearDown();
    }

    // A click on the pack's item in the packs list.
    void Choose(const char* name)
    {
        for (int32_t index = 0; index < list->GetListBox()->GetItemCount(); ++index)
            if (Text8(list->GetListBox()->GetItemText(index)) == name)
                list->GetListBox()->SetSelectedIndex(index, -1, true);
    }
    void DropInto(int32_t bank, int32_t slot, const char* preset)
    {
        editor->GetBanksPanel()->GetSlot(bank, slot, "test", 0, 0)->OnDrop(RCPtr<LControl>(TokenOf({preset}).Get()));
    }
    std::string Shown() const { return editor->GetEntry() ? Text8(editor->GetEntry()->GetName()) : std::string("-"); }
    std::string Selected() const
    {
        const RCPtr<PackEntry> entry = list->GetSelectedEntry();
        return entry ? Text8(entry->GetName()) : std::string("-");
    }
    std::string FirstSlotOf(const char* pack) const { return Text8(*Pack(pack)->GetDescriptor()->GetZirazoNames().GetAt(0)); }
    static std::vector<std::string> Questions()
    {
        std::vector<std::string> texts;
        for (const auto& box : KXTest::TestEngineApplication::Instance().TakeBoxes())
            texts.push_back(Text8(box.text) + " | " + Text8(box.caption) + " | " + std::to_string(box.type));
        return texts;
    }
    static void Answer(int32_t answer) { KXTest::TestEngineApplication::Instance().SetAnswers({answer}); }

    RCPtr<LLibraryPacksPanel> tab;
    RCPtr<LLibrariesListPanel> list;
    RCPtr<LLibraryPackEditPanel> editor;
};

TEST_F(LibraryPacksUnsavedEditsTest, WithoutEditsAnotherPackIsShownWithoutAQuestion)
{
    EXPECT_EQ(Shown(), "Alpha");
    EXPECT_FALSE(editor->HasUnsavedEdits());
    Choose("Beta");
    EXPECT_EQ(Shown(), "Beta");
    EXPECT_TRUE(Questions().empty());
}

TEST_F(LibraryPacksUnsavedEditsTest, EveryKindOfEditCounts)
{
    const struct {
        const char* what;
        std::function<void()> edit;
    } edits[] = {
        {"a dropped preset", [&] { DropInto(1, 1, "Warm Pad"); }},
        {"the name", [&] { editor->GetNameTextBox()->SetText(WideString(u"Alpha Two")); }},
        {"the author", [&] { editor->GetAuthorTextBox()->SetText(WideString(u"Bo")); }},
    };
    for (const auto& e : edits) {
        editor->SetEntry(Pack("Alpha"));
        ASSERT_FALSE(editor->HasUnsavedEdits()) << e.what;
        e.edit();
        EXPECT_TRUE(editor->HasUnsavedEdits()) << e.what;
    }
}

TEST_F(LibraryPacksUnsavedEditsTest, EachAnswerToTheQuestion)
{
    const std::string question = "The Library Alpha has unsaved changes. Would you like to save ? | Save Changes | 3";
    DropInto(1, 1, "Warm Pad");

    Answer(kCancel);
    Choose("Beta");
    EXPECT_EQ(Questions(), std::vector<std::string>{question});
    EXPECT_EQ(Shown(), "Alpha") << "Cancel keeps the pack";
    EXPECT_EQ(Selected(), "Alpha") << "and its place in the list";
    EXPECT_EQ(Text8(editor->GetBanksPanel()->GetSlot(1, 1, "test", 0, 0)->GetZirazoName()), "Warm Pad") << "and its edits";
    EXPECT_EQ(FirstSlotOf("Alpha"), "a0");

    Answer(kNo);
    Choose("Beta");
    EXPECT_EQ(Questions(), std::vector<std::string>{question});
    EXPECT_EQ(Shown(), "Beta");
    EXPECT_EQ(FirstSlotOf("Alpha"), "a0") << "No lets the edits go";

    Choose("Alpha");
    EXPECT_TRUE(Questions().empty()) << "Beta held no edits";
    DropInto(1, 1, "Warm Pad");
    editor->GetAuthorTextBox()->SetText(WideString(u"Bo"));
    Answer(kYes);
    Choose("Gamma");
    EXPECT_EQ(Questions(), std::vector<std::string>{question});
    EXPECT_EQ(FirstSlotOf("Alpha"), "Warm Pad") << "Yes saves them";
    EXPECT_EQ(Text8(Pack("Alpha")->GetDescriptor()->GetAuthor()), "Bo");
    Drain();
    EXPECT_EQ(Shown(), "Gamma") << "the saved pack's change does not move the list";
    EXPECT_EQ(Selected(), "Gamma");
}

// What the library changes in the shown pack by itself (the syncer renames the slots of a removed
// or renamed preset) is shown, and is no edit of the player's; the player's edits stay.
TEST_F(LibraryPacksUnsavedEditsTest, AChangeTheLibraryMakesToTheShownPackIsShownAndIsNoEdit)
{
    const auto changeFirstSlot = [&](const char* name) {
        WideStringArray names = Pack("Alpha")->GetDescriptor()->GetZirazoNames();
        *names.GetAt(0) = KXTest::Wide(name);
        ASSERT_GE(packs->ModifyEntry(u"Alpha", LPackDescriptor::Create(Pack("Alpha")->GetDescriptor()->GetAuthor(), names)), 0);
        Drain();
    };
    const auto firstSlotShown = [&] { return Text8(editor->GetBanksPanel()->GetSlot(1, 1, "test", 0, 0)->GetZirazoName()); };
    changeFirstSlot("Warm Pad");
    EXPECT_EQ(firstSlotShown(), "Warm Pad");
    EXPECT_FALSE(editor->HasUnsavedEdits());
    Choose("Beta");
    EXPECT_TRUE(Questions().empty());
    EXPECT_EQ(Shown(), "Beta");

    Choose("Alpha");
    ASSERT_GE(packs->RenameEntry(u"Alpha", u"Alpha Two"), 0);
    Drain();
    EXPECT_EQ(Text8(editor->GetNameTextBox()->GetText()), "Alpha Two");
    EXPECT_FALSE(editor->HasUnsavedEdits());
    ASSERT_GE(packs->RenameEntry(u"Alpha Two", u"Alpha"), 0);
    Drain();

    editor->GetAuthorTextBox()->SetText(WideString(u"Bo"));
    changeFirstSlot("Cold Pad");
    EXPECT_EQ(Text8(editor->GetAuthorTextBox()->GetText()), "Bo") << "the player's edit stays";
    EXPECT_EQ(firstSlotShown(), "Warm Pad");
    EXPECT_TRUE(editor->HasUnsavedEdits());
}

// The four steps of a player: a pack shown, a slot edited and not saved, a preset the pack holds
// renamed (then removed) in the presets tab, the pack saved. The slots on show follow the library
// as the stored packs do, the edit stays, and the save writes only names the library holds.
class LibraryPacksFollowTheLibraryTest : public LibraryPacksUnsavedEditsTest {
protected:
    void SetUp() override
    {
        LibraryPacksUnsavedEditsTest::SetUp();
        syncer = LPackLibrarySyncer::GetInstance();
        Preset("Warm Pad");
        Preset("Cold Pad");
        WideStringArray names = Pack("Alpha")->GetDescriptor()->GetZirazoNames();
        *names.GetAt(1) = WideString(u"Warm Pad");
        *names.GetAt(20) = WideString(u"Warm Pad");
        ASSERT_GE(packs->ModifyEntry(u"Alpha", LPackDescriptor::Create(WideString(u"Ann"), names)), 0);
        Drain();
        ASSERT_EQ(Shown(), "Alpha");
        ASSERT_FALSE(editor->HasUnsavedEdits());
        DropInto(1, 3, "Cold Pad");
        DropInto(1, 4, "Warm Pad");
        ASSERT_TRUE(editor->HasUnsavedEdits());
    }
    void TearDown() override
    {
        syncer = nullptr;
        LibraryPacksUnsavedEditsTest::TearDown();
    }
    std::string SlotShown(int32_t bank, int32_t slot) const
    {
        return Text8(editor->GetBanksPanel()->GetSlot(bank, slot, "test", 0, 0)->GetZirazoName());
    }
    std::string Stored(uint32_t index) const { return Text8(*Pack("Alpha")->GetDescriptor()->GetZirazoNames().GetAt(index)); }
    // Every stored name of the pack is a preset of the library.
    bool StoresOnlyPresets() const
    {
        const WideStringArray& names = Pack("Alpha")->GetDescriptor()->GetZirazoNames();
        for (uint32_t k = 0; k < names.GetCount(); ++k)
            if (zirazos->FindEntryByName(*names.GetAt(k)) < 0)
                return false;
        return true;
    }
    void Save() { editor->GetSaveButton()->OnLeftClick(LeftClickRelease()); Drain(); }

    RCPtr<LPackLibrarySyncer> syncer;
};

TEST_F(LibraryPacksFollowTheLibraryTest, ARenamedPresetIsRenamedOnShowAndTheSaveWritesTheNewName)
{
    ASSERT_GE(zirazos->RenameEntry(u"Warm Pad", u"Hot Pad"), 0);
    Drain();
    EXPECT_EQ(Stored(1), "Hot Pad") << "the stored pack followed";
    EXPECT_EQ(SlotShown(1, 2), "Hot Pad") << "the stored slot on show";
    EXPECT_EQ(SlotShown(2, 5), "Hot Pad");
    EXPECT_EQ(SlotShown(1, 4), "Hot Pad") << "the edited slot on show";
    EXPECT_EQ(SlotShown(1, 3), "Cold Pad") << "the edit stays";
    EXPECT_TRUE(editor->HasUnsavedEdits());
    Save();
    EXPECT_EQ(Stored(1), "Hot Pad");
    EXPECT_EQ(Stored(2), "Cold Pad");
    EXPECT_EQ(Stored(3), "Hot Pad");
    EXPECT_TRUE(StoresOnlyPresets()) << "the save wrote a name the library lacks";
    EXPECT_FALSE(editor->HasUnsavedEdits());
}

TEST_F(LibraryPacksFollowTheLibraryTest, ARemovedPresetLeavesTheSlotsOnShowAndTheSaveNeverBringsItBack)
{
    RCPtr<LZirazoDescriptor> removed;
    ASSERT_GE(zirazos->RemoveEntry(u"Warm Pad", removed), 0);
    Drain();
    const std::string init = Text8(zirazos->GetAt(0)->GetName());
    EXPECT_EQ(Stored(1), init) << "the stored pack followed";
    EXPECT_EQ(SlotShown(1, 2), init);
    EXPECT_EQ(SlotShown(1, 4), init) << "the edited slot on show";
    EXPECT_EQ(SlotShown(1, 3), "Cold Pad") << "the edit stays";
    Save();
    EXPECT_EQ(Stored(2), "Cold Pad");
    EXPECT_EQ(Stored(3), init);
    EXPECT_TRUE(StoresOnlyPresets()) << "the save wrote a name the library lacks";
}

// Yes to "Save Changes" saves as Save does, after the library changed under the edits.
TEST_F(LibraryPacksFollowTheLibraryTest, YesToSaveChangesAfterARenameWritesTheNewName)
{
    ASSERT_GE(zirazos->RenameEntry(u"Warm Pad", u"Hot Pad"), 0);
    Drain();
    Answer(kYes);
    Choose("Beta");
    EXPECT_EQ(Shown(), "Beta");
    EXPECT_EQ(Stored(2), "Cold Pad");
    EXPECT_EQ(Stored(3), "Hot Pad");
    EXPECT_TRUE(StoresOnlyPresets());
}

// A pack from an older document names presets the library lacks ("a0" and on): those slots say
// so, a dropped preset clears its slot's mark, and a preset added under a name clears the marks
// of the slots naming it.
TEST_F(LibraryPacksFollowTheLibraryTest, SlotsNamingMissingPresetsSaySo)
{
    const auto missing = [&](int32_t bank, int32_t slot) {
        return editor->GetBanksPanel()->GetSlot(bank, slot, "test", 0, 0)->IsMissing();
    };
    EXPECT_TRUE(missing(1, 1));
    EXPECT_FALSE(missing(1, 2)) << "Warm Pad is in the library";
    EXPECT_FALSE(missing(1, 3)) << "a dropped preset";
    const std::string position = Text8(editor->GetBanksPanel()->GetSlot(1, 1, "test", 0, 0)->GetPositionLabel()->GetText());
    EXPECT_NE(position.find("not in the library"), std::string::npos) << position;
    Preset("a0");
    Drain();
    EXPECT_FALSE(missing(1, 1)) << "the preset came";
    EXPECT_TRUE(missing(1, 5));
}

// "Save Changes" comes only before what will replace the pack on show: not before a build while
// the instrument is not connected (it does nothing), not before the import's chooser, nor after a
// chooser cancelled or a file that is no pack archive; only once an archive was read.
TEST_F(LibraryPacksUnsavedEditsTest, OnlyWhatWillReplaceThePackOnShowAsksAboutItsEdits)
{
    // A pack archive to import, written before the edit.
    WideStringArray warm;
    for (uint32_t k = 0; k < kPackZirazoCount; ++k)
        warm.Add(WideString(u"Warm Pad"));
    Preset("Warm Pad");
    ASSERT_GE(packs->AddPack(u"Warm", u"Ann", warm), 0);
    ASSERT_EQ(ExportLibraryPackArchive(u"Warm", KXTest::Wide(m_folder / "warm.zip")), S_OK);
    Drain();
    Choose("Alpha");
    ASSERT_EQ(Shown(), "Alpha");
    DropInto(1, 1, "Warm Pad");
    ASSERT_TRUE(editor->HasUnsavedEdits());
    RCPtr<LNotification> build;
    LNotification::Create(build, NID_CREATE_NEW_LIBRARY_FROM_DEVICE_ZIRAZOS_REQ, ConstRCPtr<LRefCountedObject>());
    tab->OnAddLibraryMenuItem(RCPtr<LNotificationDistributor>(), build);
    EXPECT_TRUE(Questions().empty()) << "a build without the instrument asked";

    KXTest::FileChooserStandIn chooser;
    const auto import = [&] { tab->GetImportButton()->OnLeftClick(LeftClickRelease()); };
    chooser.Answer("", 1);
    import();
    EXPECT_TRUE(Questions().empty()) << "a cancelled chooser asked";
    m_folder.WriteFile("not-a-pack.zip", "no archive at all");
    chooser.Answer((m_folder / "not-a-pack.zip") + "\n");
    import();
    const std::vector<std::string> refused = Questions();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].find("Save Changes"), std::string::npos) << "a refused file asked: " << refused[0];
    EXPECT_TRUE(editor->HasUnsavedEdits());

    // A real archive: the question, and Cancel imports nothing and keeps the edit.
    const uint32_t packCount = packs->GetCount();
    Answer(kCancel);
    chooser.Answer((m_folder / "warm.zip") + "\n");
    import();
    const std::vector<std::string> asked = Questions();
    ASSERT_EQ(asked.size(), 1u) << ::testing::PrintToString(asked);
    EXPECT_NE(asked[0].find("Save Changes"), std::string::npos) << asked[0];
    EXPECT_EQ(packs->GetCount(), packCount) << "Cancel still imported";
    EXPECT_TRUE(editor->HasUnsavedEdits());
}

TEST_F(LibraryPacksUnsavedEditsTest, YesWithANameSaveRefusesKeepsThePack)
{
    editor->GetNameTextBox()->SetText(WideString(u"beta"));
    ASSERT_FALSE(editor->GetSaveButton()->IsEnabled(false));
    Answer(kYes);
    Choose("Gamma");
    EXPECT_EQ(Questions().size(), 1u);
    EXPECT_EQ(Shown(), "Alpha");
    EXPECT_EQ(Selected(), "Alpha");
    EXPECT_EQ(Text8(editor->GetNameTextBox()->GetText()), "beta");
    EXPECT_GE(packs->FindEntryByName(u"Alpha"), 0);
}

TEST_F(LibraryPacksUnsavedEditsTest, RemovingTheEditedPackAsksNothingAboutIt)
{
    DropInto(1, 1, "Warm Pad");
    Answer(kYes);
    tab->RemovePack(Pack("Alpha"));
    Drain();
    EXPECT_EQ(Questions(), std::vector<std::string>{"Are you sure you would like to remove the Library: Alpha | "
                                                    "Remove From Library | 4"});
    EXPECT_EQ(Shown(), "Beta");
}

} // namespace
} // namespace KX::Testing
