// The packs tab as the shipped descriptor makes it, over real libraries: a pack chosen in the
// packs list while the editor holds unsaved edits of the shown one. The editor asks first; Yes
// saves the edits and shows the chosen pack, No lets them go, Cancel keeps the pack, its edits and
// its place in the list.
#include "LibraryPacksTestSupport.h"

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
