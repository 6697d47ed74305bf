// The banks grid of the pack editor as the shipped descriptor makes it: the pack order of its 256
// slots, the refusal of a wrong name count, the bank and slot labels, the shortcuts that scroll a
// bank to the top, and the slots as drop targets for presets dragged from the browser.
#include "LibraryPacksTestSupport.h"

#include <algorithm>

namespace KX::Testing {
namespace {

// Exercises the banks grid inside a pack editor: names written and read back as one run of 256,
// the labels, scrolling by shortcut, drops onto slots, and the errors raised when a child control
// is absent. SetUp makes a new editor for each test and takes the grid from it. Drops depend on
// the editor's current entry, so the tests that expect a drop to be accepted add a pack and pass
// it to SetEntry first. A drop changes what the grid shows, while the stored pack keeps its names.
class LibraryBanksTest : public LibraryPacksFixture {
protected:
    // GoogleTest skips the test body after a fatal failure here, so the tests use editor and banks
    // without checking them again.
    void SetUp() override
    {
        LibraryPacksFixture::SetUp();
        editor = MakeEditor();
        ASSERT_TRUE(editor);
        banks = editor->GetBanksPanel();
        ASSERT_TRUE(banks);
    }
    // Bank and slot both count from 1 here, unlike the vectors of bank panels, slots and shortcut
    // buttons, which count from 0.
    RCPtr<LLibraryBankZirazoPanel> Slot(int32_t bank, int32_t slot) const
    {
        return banks->GetSlot(bank, slot, "test", 0, 0);
    }
    std::string NameIn(int32_t bank, int32_t slot) const { return Text8(Slot(bank, slot)->GetZirazoName()); }
    std::vector<std::string> AllNames() const
    {
        WideStringArray names;
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and
        // cannot be used in a function that returns one.
        EXPECT_EQ(banks->GetBankZirazoNames(names), S_OK);
        std::vector<std::string> texts;
        for (uint32_t k = 0; k < names.GetCount(); ++k)
            texts.push_back(Text8(*names.GetAt(k)));
        return texts;
    }

    RCPtr<LLibraryPackEditPanel> editor;
    RCPtr<LLibraryBanksPanel> banks;
};

TEST_F(LibraryBanksTest, SlotsHoldTheNamesInPackOrder)
{
    ASSERT_EQ(banks->SetBankZirazoNames(NumberedNames("n")), S_OK);
    // The index of a name is (bank - 1) * 16 + (slot - 1): bank 3, slot 12 gives 32 + 11 = 43, and
    // bank 16, slot 16 gives 255.
    const struct {
        int32_t bank, slot;
        const char* name;
        const char* position;
    } cases[] = {{1, 1, "n0", "B1:P1"}, {1, 16, "n15", "B1:P16"}, {2, 1, "n16", "B2:P1"}, {3, 12, "n43", "B3:P12"},
                 {16, 16, "n255", "B16:P16"}};
    for (const auto& c : cases) {
        EXPECT_EQ(NameIn(c.bank, c.slot), c.name) << c.position;
        EXPECT_EQ(Text8(Slot(c.bank, c.slot)->GetPositionLabel()->GetText()), c.position);
    }
    const std::vector<std::string> back = AllNames();
    ASSERT_EQ(back.size(), 256u);
    // ASSERT stops at the first wrong name; a shift by one slot would otherwise report nearly all
    // 256.
    for (uint32_t k = 0; k < 256; ++k)
        ASSERT_EQ(back[k], "n" + std::to_string(k)) << "read back in the order they were given";
}

TEST_F(LibraryBanksTest, BanksAreLabelledOneToSixteen)
{
    ASSERT_EQ(banks->GetBankPanels().size(), 16u);
    for (const int32_t b : {1, 2, 9, 16}) {
        auto* bank = dynamic_cast<LLibraryPackBankPanel*>(banks->GetBankPanels()[size_t(b - 1)].Get());
        ASSERT_TRUE(bank);
        EXPECT_EQ(Text8(bank->GetBankLabel()->GetText()), "Bank " + std::to_string(b));
        ASSERT_EQ(bank->GetSlots().size(), 16u);
        // Slot names start again in each bank, so a slot is found by its bank first and its name
        // second.
        EXPECT_EQ(Text8(bank->GetSlots()[0]->GetName()), "zirazo1");
    }
}

TEST_F(LibraryBanksTest, AWrongNameCountChangesNoSlot)
{
    ASSERT_EQ(banks->SetBankZirazoNames(NumberedNames("n")), S_OK);
    // The counts lie at the bottom of the range and on both sides of 256. Every offered name is
    // "other", so a partial write from either end would show in the first or the last slot.
    for (const uint32_t count : {0u, 1u, 255u, 257u}) {
        WideStringArray names;
        for (uint32_t k = 0; k < count; ++k)
            names.Add(WideString(u"other"));
        EXPECT_EQ(banks->SetBankZirazoNames(names), E_INVALIDARG) << count;
        EXPECT_EQ(NameIn(1, 1), "n0") << count;
        EXPECT_EQ(NameIn(16, 16), "n255") << count;
    }
    // Index 17 is bank 2, slot 2. The array still holds 256 entries, so the count is right and the
    // empty name is accepted as a value.
    WideStringArray empty = NumberedNames("n");
    *empty.GetAt(17) = WideString();
    ASSERT_EQ(banks->SetBankZirazoNames(empty), S_OK);
    EXPECT_EQ(NameIn(2, 2), "") << "an empty name shows an empty slot";
}

TEST_F(LibraryBanksTest, AShortcutScrollsItsBankToTheTop)
{
    ASSERT_EQ(banks->GetShortcutButtons().size(), 16u);
    EXPECT_EQ(Text8(banks->GetShortcutButtons()[4]->GetStringProperty(LControl::Text(u"LABEL"))), "05");
    banks->GetShortcutButtons()[4]->OnLeftClick(LeftClickRelease());
    const RCPtr<LPanel>& bank5 = banks->GetBankPanels()[4];
    EXPECT_GT(banks->GetScrollOffset().y, 0.0);
    // A bank's position is measured in the scrolled content and does not change with scrolling;
    // subtracting the offset gives where it stands in the view.
    EXPECT_EQ(bank5->GetPosition().y - banks->GetScrollOffset().y, 0.0) << "bank 5 stands at the top";
    // Going back to bank 1 checks that a shortcut scrolls upwards as well.
    banks->GetShortcutButtons()[0]->OnLeftClick(LeftClickRelease());
    EXPECT_EQ(banks->GetScrollOffset().y, 0.0);
}

// The banks near the end cannot all come to the top: their shortcut scrolls as far as the grid
// goes, so the last bank ends at the grid's bottom and no empty grid shows below it.
TEST_F(LibraryBanksTest, AShortcutScrollsNoFurtherThanTheGridsEnd)
{
    const double room = banks->GetClientSize().height;
    // The largest useful offset is the content's height less the visible height. With a content of
    // 3000 and a view of 500, for instance, it is 2500, and a bank whose top lies at 2600 is held
    // back at 2500.
    const double furthest = banks->GetClientExtent().y - room;
    ASSERT_GT(furthest, 0.0) << "the pack is taller than the grid";
    const RCPtr<LPanel>& last = banks->GetBankPanels()[15];
    int32_t heldBack = 0;
    for (size_t bank = 0; bank < 16; ++bank) {
        SCOPED_TRACE(bank + 1);
        const double top = banks->GetBankPanels()[bank]->GetPosition().y; // in the content
        banks->GetShortcutButtons()[bank]->OnLeftClick(LeftClickRelease());
        EXPECT_EQ(banks->GetScrollOffset().y, std::min(top, furthest));
        EXPECT_GE(last->GetPosition().y + last->GetSize().y - banks->GetScrollOffset().y, room)
            << "the last bank reaches the grid's bottom";
        // Adds 1 for each bank whose top lies beyond the furthest offset. The check after the loop
        // makes sure that at least one did, since otherwise the limit would never have been put to
        // the test.
        heldBack += top > furthest;
    }
    EXPECT_GT(heldBack, 0) << "some banks lie too near the end to come to the top";
}

TEST_F(LibraryBanksTest, TheShortcutColumnStaysWhileTheBanksScroll)
{
    // The root position includes the scrolling of the parents, so a column that moved along with
    // the banks would show a different y.
    const RCPtr<LButton>& first = banks->GetShortcutButtons()[0];
    const double before = first->GetRootPosition().y;
    banks->GetShortcutButtons()[9]->OnLeftClick(LeftClickRelease());
    EXPECT_GT(banks->GetScrollOffset().y, 0.0);
    EXPECT_EQ(first->GetRootPosition().y, before);
}

TEST_F(LibraryBanksTest, ADropShowsTheFirstDraggedPresetOnly)
{
    ASSERT_GE(AddPack("Live"), 0);
    editor->SetEntry(Pack("Live"));
    const RCPtr<LLibraryBankZirazoPanel> slot = Slot(3, 7);
    const RCPtr<LDropper> token = TokenOf({"Warm Pad", "Bass", "Keys"});
    ASSERT_TRUE(token);
    ASSERT_TRUE(slot->CanAcceptDrop(RCPtr<LControl>(token.Get())));
    // Enter, drop and leave are sent in turn. The slot lights up on enter, and its look is checked
    // again only after the leave, when it must be back to off.
    slot->OnDragEnter(RCPtr<LControl>(token.Get()));
    EXPECT_EQ(slot->GetLookWeight(LLibraryBankZirazoPanel::kLookLit), 1.0f);
    EXPECT_EQ(slot->GetLookWeight(LLibraryBankZirazoPanel::kLookOff), 0.0f);
    EXPECT_EQ(slot->OnDrop(RCPtr<LControl>(token.Get())), S_OK);
    slot->OnDragLeave(RCPtr<LControl>(token.Get()));
    EXPECT_EQ(slot->GetLookWeight(LLibraryBankZirazoPanel::kLookOff), 1.0f);
    // Slot 7 of bank 3 has index 2 * 16 + 6 = 38, so its stored name is "p38" and its neighbour's
    // "p39". Had the three dragged presets been spread over the following slots, "Bass" would
    // stand in that neighbour.
    EXPECT_EQ(NameIn(3, 7), "Warm Pad");
    EXPECT_EQ(NameIn(3, 8), "p39") << "the others are not used";
    EXPECT_EQ(Text8(*Pack("Live")->GetDescriptor()->GetZirazoNames().GetAt(38)), "p38") << "nothing stored until Save";
}

TEST_F(LibraryBanksTest, DropsOfAnythingButPresetsChangeNothing)
{
    ASSERT_GE(AddPack("Live"), 0);
    editor->SetEntry(Pack("Live"));
    const RCPtr<LLibraryBankZirazoPanel> slot = Slot(1, 1);
    // Three ways to be wrong: a token with no presets, a token whose payload is of another type,
    // and a control that is no token at all.
    const RCPtr<LDropper> empty = TokenOf({});
    const RCPtr<LDropper> other = TokenOf({"Bass"});
    other->SetPayload(RCPtr<LRefCountedObject>(new LHolder<int32_t>()));
    const RCPtr<LControl> notAToken(editor->GetSaveButton().Get());
    for (const RCPtr<LControl>& dragged : {RCPtr<LControl>(empty.Get()), RCPtr<LControl>(other.Get()), notAToken}) {
        EXPECT_EQ(slot->OnDrop(dragged), E_FAIL);
        EXPECT_EQ(NameIn(1, 1), "p0");
    }
}

TEST_F(LibraryBanksTest, WithoutAPackTheSlotsRefuseDrops)
{
    ASSERT_GE(AddPack("Live"), 0);
    const RCPtr<LDropper> token = TokenOf({"Bass"});
    // The same token is offered to the same slot twice, so only the editor's entry can make the
    // difference.
    editor->SetEntry(Pack("Live"));
    EXPECT_TRUE(Slot(5, 5)->CanAcceptDrop(RCPtr<LControl>(token.Get())));
    editor->SetEntry(RCPtr<PackEntry>());
    EXPECT_FALSE(Slot(5, 5)->CanAcceptDrop(RCPtr<LControl>(token.Get())));
}

TEST_F(LibraryBanksTest, MissingBanksAndSlotsNameTheirPlace)
{
    // The messages are compared whole, including the place they name at the end, so these strings
    // have to change together with what the panel reports.
    const struct {
        const char16_t* missing;
        const char* error;
    } cases[] = {
        {u"vBar", "Runtime Error : Null Pointer : Child Control Not Found : KX::LLibraryBanksPanel::Initialize : "
                  "ZirazoEditor/Panel/UI/Librarian/LibraryBanksPanel : Line 37"},
        {u"bankShortcutsPanel", "Runtime Error : Null Pointer : Child Control Not Found : KX::LLibraryBanksPanel::Initialize : "
                                "ZirazoEditor/Panel/UI/Librarian/LibraryBanksPanel : Line 38"},
        {u"bank7Panel", "Runtime Error : Null Pointer : Child Control Not Found : KX::LLibraryBanksPanel::Initialize : "
                        "ZirazoEditor/Panel/UI/Librarian/LibraryBanksPanel : Line 56"},
    };
    std::vector<std::pair<const char16_t*, const char16_t*>> children = {
        {u"Framework.ScrollBar", u"vBar"}, {kPanelClassName, u"bankShortcutsPanel"}};
    std::vector<std::u16string> bankNames;
    for (int b = 1; b <= 16; ++b)
        bankNames.push_back(u"bank" + std::u16string(LControl::Text::Format(u"%d", b).GetConstBuffer()) + u"Panel");
    // The children borrow the character pointers of bankNames, so that vector is filled completely
    // first, as growing it could move the strings, and it has to outlive every use of children.
    for (const std::u16string& name : bankNames)
        children.push_back({kPanelClassName, name.c_str()});
    for (const auto& c : cases) {
        const RCPtr<LControlDescriptor> view =
            DescribedViewWithout(LLibraryBanksPanel::kSkinClassName, WideString(u"banks"), children, c.missing);
        // Creation itself must throw. ADD_FAILURE is not fatal, so the remaining cases still run
        // when one of them raises no error.
        try {
            factory->CreateControl(ConstRCPtr<LControlDescriptor>(view), RCPtr<LControl>(root.Get()));
            ADD_FAILURE() << "no error without " << Text8(WideString(c.missing));
        } catch (const std::exception& error) {
            EXPECT_EQ(std::string(error.what()), c.error);
        }
    }
    // Bank panels without slots: the names cannot be read or shown, and say so.
    const RCPtr<LControlDescriptor> hollow =
        DescribedViewWithout(LLibraryBanksPanel::kSkinClassName, WideString(u"banks"), children, u"");
    // Creating the grid succeeds because its set-up asks for the bar, the shortcuts panel and the
    // banks, not for the slots; these are missed only when names are read or shown.
    RCPtr<LLibraryBanksPanel> made(dynamic_cast<LLibraryBanksPanel*>(
        factory->CreateControl(ConstRCPtr<LControlDescriptor>(hollow), RCPtr<LControl>(root.Get())).Get()));
    ASSERT_TRUE(made);
    WideStringArray names;
    try {
        made->GetBankZirazoNames(names);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
        EXPECT_EQ(std::string(error.what()), "Runtime Error : Null Pointer : Zirazo Control Not Found : "
                                             "KX::LLibraryBanksPanel::GetBankZirazoNames : "
                                             "ZirazoEditor/Panel/UI/Librarian/LibraryBanksPanel : Line 153");
    }
    // A full set of 256 names passes the count check, so the call gets as far as the slots and
    // throws instead of returning E_INVALIDARG.
    EXPECT_THROW(made->SetBankZirazoNames(NumberedNames("n")), std::exception);
}

} // namespace
} // namespace KX::Testing
