// The tags of presets that come from the instrument: a pack built from the instrument gives each
// of its presets the tags its slot holds there, the tag numbers that name a tag and no others.
// Driven by the X server's mouse and keys and the instrument's console; judged by the library
// document in HOME and the presets list on screen.

#include "PlayerSteps.h"
#include "PlayerTest.h"
#include "PresetMenuHands.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace KXAcceptance {
namespace {

namespace fs = std::filesystem;

const std::string kBrowser = "mainControl/viewDevice/libarian/tabControl/pageHolder/presets/presetsBrowserPanel";
const std::string kList = kBrowser + "/presetsMultiColumnListBox";
const std::string kBuildPanel = "mainControl/viewDevice/createLibraryPackFromDevicePanel";
const std::string kPrefixBox = kBuildPanel + "/setupPanel/presetsPrefixTextBox";
const std::string kBuildNextButton = kBuildPanel + "/setupPanel/nextButton";
const std::string kCutoffKnob = "mainControl/viewDevice/editorPanel/filter/cutoffKnob";
constexpr int kCutoffId = 6;
const WindowRect kAddPackMenuButton{16, 118, 30, 24};
// The entry editor's 24 tag toggles, as the shipped layout draws them at 1280 x 800.
const WindowRect kEntryTagToggles{838, 376, 416, 238};
constexpr int kHeaderHeight = 22;
constexpr int kRowHeight = 22;
constexpr int kTextLevel = 150;
constexpr size_t kTextOfARow = 150;
// The factory preset whose tags are 4 and 10 ("Sub Bass" and "Pads").
const char* const kPresetTaggedFourAndTen = "Velvet Hammer";

// A stored value of the library document: its size (these four bytes included), its count, its
// type, then what it holds.
uint32_t Word(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4 && at + i < bytes.size(); ++i)
        value |= uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}
constexpr size_t kValueHead = 12;
constexpr uint32_t kArrayType = 0x10;
constexpr size_t kTagsElement = 4;   // after the version, the file, the author and the notes

// The tag numbers an entry of the decoded library document holds, as stored: the entry's name,
// then its descriptor, an array whose fifth element is the array of tags. nullopt when the
// document holds no such entry.
std::optional<std::vector<int>> StoredTags(const std::string& document, const std::string& name)
{
    const size_t named = document.find(std::string("\x0f\0\0\0", 4) + name + '\0');
    if (named == std::string::npos)
        return std::nullopt;
    const size_t descriptor = named + 4 + name.size() + 1;
    if (Word(document, descriptor + 8) != kArrayType)
        return std::nullopt;
    size_t element = descriptor + kValueHead;
    for (size_t i = 0; i < kTagsElement; ++i)
        element += Word(document, element);
    if (Word(document, element + 8) != kArrayType)
        return std::nullopt;
    std::vector<int> tags;
    const size_t end = element + Word(document, element);
    for (size_t tag = element + kValueHead; tag < end && tag < document.size(); tag += Word(document, tag))
        tags.push_back(static_cast<unsigned char>(document[tag + kValueHead]));
    return tags;
}

class EdgesDumpTagsScenarios : public PlayerTest {
protected:
    static long Counter(const char* name) { return SimCounter(name).value_or(-1); }
    static std::string Library() { return ReadLibraryDocument(Documents() / "ZirazoLibrary.xml"); }
    static WindowRect Row(int index)
    {
        const WindowRect list = ControlRect(kList);
        return {list.x + 24, list.y + kHeaderHeight + index * kRowHeight, list.width - 40, kRowHeight};
    }
    // The first row's Tags cell: the column between the name and the author, as the list lays
    // it out at 1280 x 800.
    static WindowRect FirstTagsCell()
    {
        const WindowRect row = Row(0);
        return {kTagsColumnX, row.y + 2, kAuthorColumnX - kTagsColumnX - 8, row.height - 4};
    }
    static bool RowsListed(int rows)
    {
        return WaitUntil([rows] {
            const KXTest::RgbImage image = Capture();
            return PixelsBrighterThan(image, Row(rows - 1), kTextLevel) > kTextOfARow
                && PixelsBrighterThan(image, Row(rows), kTextLevel) < kTextOfARow;
        });
    }
    // The list once a search for the name leaves its rows, the name's first (and chosen), with
    // the entry editor showing that preset.
    static KXTest::RgbImage Searched(const std::string& name, int rows, const std::string& shot)
    {
        SearchPresets(name);
        EXPECT_TRUE(RowsListed(rows)) << "a search for " << name << " does not leave " << rows << " rows";
        EXPECT_TRUE(WaitForStillScreen());
        return Screenshot(shot);
    }
    static constexpr int kTagsColumnX = 246;
    static constexpr int kAuthorColumnX = 670;
};

// Bank 1's first slot is given the tag numbers 200, 4 and 10 on the instrument (the editor stores
// the preset back there); the pack then built from the instrument brings that preset with the
// tags 4 and 10 alone, shown as the factory preset with those tags shows them; the slot beside it
// holds no tags and shows none.
TEST_F(EdgesDumpTagsScenarios, APackBuiltFromTheInstrumentKeepsTheTagsItsSlotsHold)
{
    // The first slot in the editor, its tags set on the instrument, stored back.
    const long loads = Counter("loads");
    ChoosePresetMenuRows({kPresetMenuReceiveRow, 0, 0});
    ASSERT_TRUE(WaitUntil([&] { return Counter("loads") > loads; })) << "Receive Zirazo From loaded nothing";
    ASSERT_TRUE(WaitForStillScreen());
    for (const char* command : {"knob 1 200", "knob 2 4", "knob 3 10"})
        ASSERT_EQ(SimCommand(command), "ok") << command;
    // The instrument's changes reach the editor in order: once a knob it turns after them shows on
    // the page, the editor holds the tags.
    const KXTest::RgbImage before = Capture();
    const WindowRect cutoff = OnEditorPage(kCutoffKnob);
    const int turnedTo = HeldValue(kCutoffId) > 4000 ? 0 : 8191;
    ASSERT_EQ(SimCommand("knob " + std::to_string(kCutoffId) + " " + std::to_string(turnedTo)), "ok");
    ASSERT_TRUE(WaitUntil([&] { return ChangedPixels(before, Capture(), cutoff) > 30; })) << "the turned knob does not show";
    const long stores = Counter("stores");
    ChoosePresetMenuRows({kPresetMenuSendRow, 0});
    ASSERT_TRUE(WaitUntil([&] { return Counter("stores") == stores + 1; })) << "the instrument took no store";

    // The pack built from the instrument.
    ShowLibrarian();
    ShowLibrarianTab(kPacksTabX);
    Click(kAddPackMenuButton.CentreX(), kAddPackMenuButton.CentreY());
    ASSERT_TRUE(WaitForStillScreen());
    Click(kAddPackMenuButton.x + 60, kAddPackMenuButton.Bottom() + 12); // "Build From Device Zirazos"
    ASSERT_TRUE(WaitForStillScreen());
    const WindowRect prefix = ControlRect(kPrefixBox);
    Click(prefix.CentreX(), prefix.CentreY());
    Type("Tagged");
    ASSERT_TRUE(WaitForStillScreen());
    const WindowRect next = ControlRect(kBuildNextButton);
    Click(next.CentreX(), next.CentreY());
    ASSERT_TRUE(WaitUntil([&] { return Library().find("Tagged-B16P16") != std::string::npos; }, std::chrono::seconds(180)))
        << "the library holds no preset of the build";
    ASSERT_TRUE(WaitForStillScreen());

    ShowLibrarianTab(kPresetsTabX);
    const KXTest::RgbImage factory = Searched(kPresetTaggedFourAndTen, 1, "edges-dump-tags-factory-row");
    // "Tagged-B1P1" also finds the slots 10 to 16 of the bank.
    const KXTest::RgbImage tagged = Searched("Tagged-B1P1", 8, "edges-dump-tags-built-row");
    const KXTest::RgbImage untagged = Searched("Tagged-B1P2", 1, "edges-dump-tags-untagged-row");
    SearchPresets("");
    const std::string library = Library();
    EXPECT_EQ(StoredTags(library, kPresetTaggedFourAndTen), (std::vector<int>{4, 10})) << "the factory preset's tags as stored";
    EXPECT_EQ(StoredTags(library, "Tagged-B1P1"), (std::vector<int>{4, 10})) << "the tags stored for the built preset";
    EXPECT_EQ(StoredTags(library, "Tagged-B1P2"), std::vector<int>{}) << "the tags stored for a preset of none";
    const WindowRect cell = FirstTagsCell();
    EXPECT_EQ(ChangedPixels(factory, tagged, cell), 0u) << "the built preset does not show the tags 4 and 10 alone";
    EXPECT_EQ(ChangedPixels(factory, tagged, kEntryTagToggles), 0u) << "the entry editor lights other tags for the built preset";
    EXPECT_LT(PixelsBrighterThan(untagged, cell, kTextLevel), 5u) << "a preset of no tags shows some";
    EXPECT_GT(PixelsBrighterThan(factory, cell, kTextLevel), 50u) << "the factory preset shows no tags";
}

} // namespace
} // namespace KXAcceptance
