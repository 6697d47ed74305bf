// A German player on his own desktop (LANG de_DE.UTF-8, a German keyboard): his decimal comma is a
// decimal point in the number fields, a fraction typed where a field shows none is no other
// number, and his name goes into the library letter for letter and is there after a restart.
// Judged by what the instrument holds and by the library document in HOME.

#include "PlayerSteps.h"
#include "PlayerTest.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace KXAcceptance {
namespace {

const char* const kSettingsButton = "mainControl/viewDevice/topPanel/settingsButton";
const char* const kSequencerButton = "mainControl/viewDevice/topPanel/editorViewModePanel/sequencerButton";
const char* const kEditorButton = "mainControl/viewDevice/topPanel/editorViewModePanel/editorButton";
const std::string kSettingsPage = "mainControl/viewDevice/globalSettingsPanel/tabControl/pageHolder/global";
const char* const kStepVelocity = "mainControl/viewDevice/editorPanel/sequencerEditorPanel/stepsPanel/step1/velocityNumUpDown";
const std::string kPresetsPage = "mainControl/viewDevice/libarian/tabControl/pageHolder/presets";
const std::string kBrowser = kPresetsPage + "/presetsBrowserPanel";
const std::string kSearchBox = kBrowser + "/searchTextBox";
const std::string kList = kBrowser + "/presetsMultiColumnListBox";
const std::string kAuthorBox = kPresetsPage + "/zirazoEditPanel/authorTextBox";
constexpr int kVelocitySensitivity = 801;
constexpr int kStep1Velocity = 169;
constexpr int kHeaderHeight = 22, kRowHeight = 22, kTextLevel = 150;
constexpr size_t kTextOfARow = 150;

class GermanPlayerScenarios : public PlayerTest {
public:
    static void SetUpTestSuite()
    {
        UseLanguage("de_DE.UTF-8", "de");
        PlayerTest::SetUpTestSuite();
    }

protected:
    static long Held(int id) { return std::strtol(SimCommand("get " + std::to_string(id)).c_str(), nullptr, 10); }
    static void SetFromInstrument(int id, int value)
    {
        SimCommand("knob " + std::to_string(id) + " " + std::to_string(value));
        ASSERT_TRUE(WaitUntil([&] { return Held(id) == value; }));
        ASSERT_TRUE(WaitForStillScreen());
    }
    static void ClickOn(const WindowRect& rect)
    {
        Click(rect.CentreX(), rect.CentreY());
        ASSERT_TRUE(WaitForStillScreen());
    }
    static void TypeInto(const WindowRect& field, const std::string& text)
    {
        ClickOn(field);
        Key("ctrl+a");
        Type(text);
        ASSERT_TRUE(WaitForStillScreen());
    }
    static std::string Library() { return ReadLibraryDocument(Documents() / "ZirazoLibrary.xml"); }
    static WindowRect Row(int index)
    {
        const WindowRect list = ControlRect(kList);
        return {list.x + 24, list.y + kHeaderHeight + index * kRowHeight, list.width - 40, kRowHeight};
    }
    // The author box of the preset found by its name, clicked into.
    static WindowRect AuthorBoxOf(const std::string& preset)
    {
        ShowLibrarian();
        ShowLibrarianTab(kPresetsTabX);
        Search(preset);
        EXPECT_TRUE(WaitUntil([&] { return PixelsBrighterThan(Capture(), Row(0), kTextLevel) > kTextOfARow; }))
            << "the search lists no preset";
        Click(Row(0).x + 60, Row(0).CentreY());
        EXPECT_TRUE(WaitForStillScreen());
        const WindowRect box = ControlRect(kAuthorBox);
        Click(box.CentreX(), box.CentreY());
        return box;
    }
    static void Search(const std::string& text)
    {
        const WindowRect box = ControlRect(kSearchBox);
        Click(box.CentreX(), box.CentreY());
        Key("ctrl+a");
        Key("BackSpace");
        Type(text);
    }
};

TEST_F(GermanPlayerScenarios, TheDecimalCommaIsTheDecimalPoint)
{
    ClickOn(ControlRect(kEditorButton));
    ClickOn(ControlRect(kSettingsButton));
    Click(200, 229);   // the "Global" tab
    SetFromInstrument(kVelocitySensitivity, 0);
    TypeInto(ControlRect(kSettingsPage + "/velocitySensitivityNumUpDown"), "0,5");
    Screenshot("german-velocity-sensitivity-typed");
    Key("Return");
    EXPECT_TRUE(WaitUntil([] { return Held(kVelocitySensitivity) != 0; })) << "Return sent nothing";
    EXPECT_TRUE(WaitForStillScreen());
    EXPECT_EQ(Held(kVelocitySensitivity), 4095) << "\"0,5\" did not become a half";
    Screenshot("german-velocity-sensitivity-half");
    ClickOn(ControlRect(kSettingsButton));
}

// A step's velocity shows no places: "64,5" is no velocity and leaves it where it was, never 645
// clamped to 127; a whole number typed after it still goes through.
TEST_F(GermanPlayerScenarios, AFractionInAWholeNumberFieldIsNoOtherNumber)
{
    ClickOn(ControlRect(kSequencerButton));
    SetFromInstrument(kStep1Velocity, 100);
    TypeInto(OnEditorPage(kStepVelocity), "64,5");
    Key("Return");
    ASSERT_TRUE(WaitForStillScreen());
    EXPECT_EQ(SettledHeldValue(kStep1Velocity), 100) << "\"64,5\" became " << Held(kStep1Velocity);
    Screenshot("german-step-velocity-kept");
    TypeInto(OnEditorPage(kStepVelocity), "65");
    Key("Return");
    EXPECT_TRUE(WaitUntil([] { return Held(kStep1Velocity) == 65; })) << "\"65\" became " << Held(kStep1Velocity);
    ClickOn(ControlRect(kEditorButton));
}

TEST_F(GermanPlayerScenarios, HisNameIsStoredLetterForLetterAndComesBackAfterARestart)
{
    const std::string author = "Jörg Müller ß é 日本語 🎹";
    ShowLibrarian();
    ShowLibrarianTab(kPresetsTabX);
    Search("Velvet Hammer");
    ASSERT_TRUE(WaitUntil([&] { return PixelsBrighterThan(Capture(), Row(0), kTextLevel) > kTextOfARow; }))
        << "the search lists no preset";
    Click(Row(0).x + 60, Row(0).CentreY());
    ASSERT_TRUE(WaitForStillScreen());
    const WindowRect box = ControlRect(kAuthorBox);
    Click(box.CentreX(), box.CentreY());
    Key("ctrl+a");
    Type(author);
    Key("Return");
    const bool stored = WaitUntil([&] { return Library().find(author) != std::string::npos; }, std::chrono::seconds(10));
    Screenshot("german-author-typed");
    EXPECT_TRUE(stored) << "the library does not hold \"" << author << "\"";

    ASSERT_TRUE(Session().CloseEditor()) << "the editor did not end on the close request";
    RestartEditor();
    LeftLibrarian();
    EXPECT_NE(Library().find(author), std::string::npos) << "the restart lost the author";
    // The preset's own file carries it as well.
    bool inAFile = false;
    std::error_code error;
    for (const auto& file : std::filesystem::recursive_directory_iterator(Documents(), error))
        if (file.is_regular_file() && file.path().filename() != "ZirazoLibrary.xml")
            inAFile = inAFile || ReadFile(file.path()).find(author) != std::string::npos;
    EXPECT_TRUE(inAFile) << "no preset file holds \"" << author << "\"";
}

// Letters the skin's face lacks are drawn as themselves: "日日日" and "日本語" look different in
// the author box, where the face's box for a missing letter drew both as three equal boxes.
TEST_F(GermanPlayerScenarios, JapaneseLettersInTheAuthorBoxAreDrawnAsThemselves)
{
    const WindowRect box = AuthorBoxOf("Velvet Hammer");
    Key("ctrl+a");
    Type("日日日");
    ASSERT_TRUE(WaitForStillScreen());
    const KXTest::RgbImage repeated = Capture();
    Key("ctrl+a");
    Type("日本語");
    ASSERT_TRUE(WaitForStillScreen());
    const KXTest::RgbImage different = Screenshot("german-author-japanese");
    EXPECT_GT(ChangedPixels(repeated, different, box), 20u) << "本 and 語 are drawn as 日 is";
    Key("Escape");
    LeftLibrarian();
}

} // namespace
} // namespace KXAcceptance
