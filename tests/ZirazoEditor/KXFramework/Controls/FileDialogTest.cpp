// The open and save dialogs over a scripted chooser: what the chooser is given, what comes back,
// the remembered folder, the name-length limit and every way of choosing nothing.

#include "KXFramework/Controls/FileDialog.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "tests/support/FileChooserStandIn.h"

#include <gtest/gtest.h>

namespace KX {
namespace {

using Arguments = std::vector<std::string>;

// Description and pattern alternate between the bars, so this gives two pairs. In the chooser's
// arguments the pattern *.syx stays as it is, while *.* is passed as a plain *.
constexpr char16_t kPresetFilter[] = u"Presets (*.syx)|*.syx|All Files (*.*)|*.*";

RCPtr<LFileDialog> Dialog(const char16_t* folder) { return RCPtr<LFileDialog>(new LFileDialog(WideString(folder))); }

// Copies the collected paths in order as UTF-8, so that a failed comparison prints readable text.
// The dialog keeps its list from one call to the next, so the result covers earlier opens of the
// same object too.
std::vector<std::string> Paths(LFileDialog& dialog)
{
    std::vector<std::string> paths;
    for (uint32_t index = 0; index < dialog.GetPaths().GetCount(); ++index)
        paths.push_back(ToUtf8(*dialog.GetPaths().GetAt(index)));
    return paths;
}

// Message boxes are recorded, not shown.
class BoxRecorder {
public:
    // The sink's callback holds this, so a recorder has to stay where it was built while the sink
    // is installed. Returning kOk answers the box at once, and the dialog goes on without a user.
    BoxRecorder()
        : m_sink([this](const Platform::MessageBoxRequest& request) {
              boxes.push_back(request);
              return Platform::MessageBoxResult::kOk;
          })
    {
    }
    // Declared before m_sink on purpose: members are built in order and destroyed in reverse, so
    // the list exists for as long as the callback can write to it.
    std::vector<Platform::MessageBoxRequest> boxes;

private:
    Platform::ScopedMessageBoxSink m_sink;
};

TEST(FileDialog, AnOpenGivesTheChooserItsFiltersTitleAndFolder)
{
    KXTest::FileChooserStandIn chooser;
    chooser.Answer("/home/user/presets/Bright Pad.syx\n");
    const RCPtr<LFileDialog> dialog = Dialog(u"/home/user/presets");
    ASSERT_EQ(dialog->ShowOpenDialog(WideString(kPresetFilter), WideString(u"syx"), WideString(u"Open Preset"), false), S_OK);
    // The whole list is compared, so the order counts: filters, title, then the start folder. The
    // folder gets a closing slash, which marks it as a directory and not a file name to offer. The
    // default extension syx adds no argument of its own.
    EXPECT_EQ(chooser.Arguments(), (Arguments{"--file-selection", "--file-filter=Presets (*.syx) | *.syx",
                                              "--file-filter=All Files (*.*) | *", "--title=Open Preset",
                                              "--filename=/home/user/presets/"}));
    EXPECT_EQ(ToUtf8(dialog->GetFilePath()), "/home/user/presets/Bright Pad.syx");
    EXPECT_EQ(ToUtf8(dialog->GetFolder()), "/home/user/presets");
    EXPECT_TRUE(Paths(*dialog).empty()) << "a single-file open collects nothing";
}

TEST(FileDialog, ThreeChosenFilesGiveThreePathsAndTheNextFolder)
{
    KXTest::FileChooserStandIn chooser;
    // One path per line, matching the newline that the dialog asks for with --separator.
    chooser.Answer("/data/packs/a.zip\n/data/packs/b.zip\n/data/packs/c.zip\n");
    const RCPtr<LFileDialog> dialog = Dialog(u"/home/user");
    ASSERT_EQ(dialog->ShowOpenDialog(WideString(u"Packs (*.zip)|*.zip"), WideString(u"zip"), WideString(u"Import"), true), S_OK);
    const Arguments arguments = chooser.Arguments();
    EXPECT_EQ(arguments, (Arguments{"--file-selection", "--file-filter=Packs (*.zip) | *.zip", "--title=Import", "--multiple",
                                    "--separator=\n", "--filename=/home/user/"}));
    EXPECT_EQ(Paths(*dialog), (std::vector<std::string>{"/data/packs/a.zip", "/data/packs/b.zip", "/data/packs/c.zip"}));
    EXPECT_EQ(ToUtf8(dialog->GetFolder()), "/data/packs");
    EXPECT_EQ(ToUtf8(dialog->GetFilePath()), "/data/packs") << "several files: their folder";

    // The next open starts there, and multiple selection stays allowed.
    chooser.Answer("/data/packs/d.zip\n");
    ASSERT_EQ(dialog->ShowOpenDialog(WideString(u"Packs (*.zip)|*.zip"), WideString(), WideString(u"Import"), false), S_OK);
    EXPECT_EQ(chooser.Arguments().back(), "--filename=/data/packs/");
    EXPECT_NE(std::find(chooser.Arguments().begin(), chooser.Arguments().end(), "--multiple"), chooser.Arguments().end());
    EXPECT_EQ(ToUtf8(dialog->GetFilePath()), "/data/packs/d.zip");
    // The count stays at three because d.zip reached GetFilePath only: this call passed false. A
    // call that passes true collects even a single file, as the next test shows.
    EXPECT_EQ(Paths(*dialog).size(), 3u) << "paths are not emptied by the dialog";
}

TEST(FileDialog, AMultipleSelectionOfOneFileCollectsIt)
{
    KXTest::FileChooserStandIn chooser;
    chooser.Answer("/data/one.syx\n");
    const RCPtr<LFileDialog> dialog = Dialog(u"/data");
    ASSERT_EQ(dialog->ShowOpenDialog(WideString(kPresetFilter), WideString(), WideString(), true), S_OK);
    // With one file chosen, the list holds the file itself and the folder becomes its parent,
    // /data.
    EXPECT_EQ(Paths(*dialog), std::vector<std::string>{"/data/one.syx"});
    EXPECT_EQ(ToUtf8(dialog->GetFolder()), "/data");
}

TEST(FileDialog, ASaveWithoutANameOffersUntitled)
{
    KXTest::FileChooserStandIn chooser;
    chooser.Answer("/home/user/presets/Untitled.syx\n");
    const RCPtr<LFileDialog> dialog = Dialog(u"/home/user/presets");
    // With -1 the twelve characters of Untitled.syx pass; a limit of 8 would refuse them.
    ASSERT_EQ(dialog->ShowSaveDialog(WideString(kPresetFilter), WideString(u"syx"), WideString(u"Save Preset"), -1), S_OK);
    // A save adds --save and --confirm-overwrite, and its --filename ends in the offered name
    // instead of a slash. The name is offered without the default extension.
    EXPECT_EQ(chooser.Arguments(), (Arguments{"--file-selection", "--save", "--file-filter=Presets (*.syx) | *.syx",
                                              "--file-filter=All Files (*.*) | *", "--title=Save Preset", "--confirm-overwrite",
                                              "--filename=/home/user/presets/Untitled"}));
    EXPECT_EQ(ToUtf8(dialog->GetFilePath()), "/home/user/presets/Untitled.syx");
}

TEST(FileDialog, ASavedNameWithoutExtensionGetsTheDefaultOne)
{
    KXTest::FileChooserStandIn chooser;
    chooser.Answer("/p/Lead\n");
    const RCPtr<LFileDialog> dialog = Dialog(u"/p");
    ASSERT_EQ(dialog->ShowSaveDialog(WideString(kPresetFilter), WideString(u"syx"), WideString(), WideString(u"Lead"), -1), S_OK);
    // The chooser is offered the bare name. The extension is added only to its answer, which turns
    // /p/Lead into /p/Lead.syx.
    EXPECT_EQ(chooser.Arguments().back(), "--filename=/p/Lead");
    EXPECT_EQ(ToUtf8(dialog->GetFilePath()), "/p/Lead.syx");
}

TEST(FileDialog, ANameLongerThanTheLimitFailsWithTheMessageBox)
{
    struct Case {
        const char* chosen;
        HRESULT result;
        const char* folderAfter;
    };
    // The limit of 8 counts the file name without its folder: abcd.syx is 4 + 1 + 3 = 8 and
    // passes, abcde.syx is 9 and fails. The second case shows that a name may reach the limit
    // exactly after syx is added.
    const Case cases[] = {
        {"/new/abcd.syx\n", S_OK, "/new"},      // 8 characters, extension included
        {"/new/abcd\n", S_OK, "/new"},          // 8 once the default extension is added
        {"/new/abcde.syx\n", E_FAIL, "/start"}, // 9
    };
    for (const Case& c : cases) {
        // Chooser, recorder and dialog are new for each case, so neither a recorded box nor a
        // changed folder carries over into the next one.
        KXTest::FileChooserStandIn chooser;
        BoxRecorder recorder;
        chooser.Answer(c.chosen);
        const RCPtr<LFileDialog> dialog = Dialog(u"/start");
        EXPECT_EQ(dialog->ShowSaveDialog(WideString(kPresetFilter), WideString(u"syx"), WideString(), 8), c.result) << c.chosen;
        // The folder follows the chosen file only when the save succeeds; a refused name leaves it
        // at /start, although the file path has already changed.
        EXPECT_EQ(ToUtf8(dialog->GetFolder()), c.folderAfter) << c.chosen;
        if (c.result == S_OK) {
            EXPECT_TRUE(recorder.boxes.empty()) << c.chosen;
            continue;
        }
        // An ASSERT, because the lines below read boxes[0] and must not run on an empty list.
        ASSERT_EQ(recorder.boxes.size(), 1u);
        // The space at the end belongs to the message, and the comparison is exact.
        EXPECT_EQ(recorder.boxes[0].text, "The file length is larger than the maximum limit of 8 characters ");
        EXPECT_EQ(recorder.boxes[0].caption, "File Save Error");
        EXPECT_EQ(recorder.boxes[0].type, 0x10u);
        EXPECT_EQ(ToUtf8(dialog->GetFilePath()), "/new/abcde.syx") << "the path keeps what the chooser gave";
    }
}

TEST(FileDialog, ALimitOfZeroIsRefusedWithoutAChooser)
{
    KXTest::FileChooserStandIn chooser;
    const RCPtr<LFileDialog> dialog = Dialog(u"/start");
    // Zero is a bad argument and gives E_INVALIDARG, unlike a chosen name that is too long, which
    // gives E_FAIL after the chooser has run.
    EXPECT_EQ(dialog->ShowSaveDialog(WideString(kPresetFilter), WideString(), WideString(), 0), E_INVALIDARG);
    EXPECT_FALSE(chooser.WasRun());
}

// Cancelled, failed, silent or missing: E_FAIL, and never a path from the chooser.
TEST(FileDialog, AChooserThatChoseNothingGivesEFail)
{
    struct Case {
        const char* label;
        const char* output;
        int exitCode;
        bool hidden;
    };
    // A non-zero exit code outweighs a printed path, and an exit code of 0 still needs a usable
    // line. Either condition alone is enough for E_FAIL.
    const Case cases[] = {
        {"cancelled", "", 1, false},
        {"failed with a path printed", "/x/y.syx\n", 255, false},
        {"ended with an error code", "/x/y.syx\n", 2, false},
        {"ended well without a name", "\n", 0, false},
        {"ended well with a name that is not UTF-8", "/x/\xed\xa0\x80.syx\n", 0, false},
        {"missing", "", 0, true},
    };
    for (const Case& c : cases) {
        KXTest::FileChooserStandIn chooser;
        // This one answer serves both the open and the save below.
        chooser.Answer(c.output, c.exitCode);
        if (c.hidden)
            chooser.HideChoosers();
        const RCPtr<LFileDialog> dialog = Dialog(u"/start");
        EXPECT_EQ(dialog->ShowOpenDialog(WideString(kPresetFilter), WideString(), WideString(), true), E_FAIL) << c.label;
        // Checked before the save, because the save puts its offered name into the same file path.
        EXPECT_EQ(ToUtf8(dialog->GetFilePath()), "") << c.label;
        EXPECT_TRUE(Paths(*dialog).empty()) << c.label;
        EXPECT_EQ(dialog->ShowSaveDialog(WideString(kPresetFilter), WideString(), WideString(), -1), E_FAIL) << c.label;
        // After a failed save the path holds the name that was offered, not the /x/y.syx that some
        // of the cases print.
        EXPECT_EQ(ToUtf8(dialog->GetFilePath()), "Untitled") << c.label;
        EXPECT_EQ(ToUtf8(dialog->GetFolder()), "/start") << c.label;
    }
}

// A line the program cannot name (not UTF-8) is no file; the others of a selection still are.
TEST(FileDialog, ALineThatIsNotUtf8IsLeftOutOfASelection)
{
    KXTest::FileChooserStandIn chooser;
    // Unusable lines stand before and after the good one, so neither may end the reading or spoil
    // its neighbour.
    chooser.Answer("/a/\xed\xa0\x80.syx\n/a/ok.syx\n/a/\xff.syx\n");
    const RCPtr<LFileDialog> dialog = Dialog(u"/start");
    ASSERT_EQ(dialog->ShowOpenDialog(WideString(kPresetFilter), WideString(), WideString(), true), S_OK);
    // One usable line counts as one chosen file: the path is the file itself, not the folder as
    // with several files.
    EXPECT_EQ(ToUtf8(dialog->GetFilePath()), "/a/ok.syx");
    EXPECT_EQ(Paths(*dialog), std::vector<std::string>{"/a/ok.syx"});
    // A save takes one name, and here it comes from the second line because the first is skipped.
    chooser.Answer("/a/\xff.syx\n/a/saved.syx\n");
    ASSERT_EQ(dialog->ShowSaveDialog(WideString(kPresetFilter), WideString(u"syx"), WideString(), -1), S_OK);
    EXPECT_EQ(ToUtf8(dialog->GetFilePath()), "/a/saved.syx");
}

TEST(FileDialog, APathWithSpacesAndQuotesArrivesWhole)
{
    // Quotes, $HOME, backticks and, below, a semicolon and && would be expanded or split by a
    // shell. The test holds only if each argument reaches the chooser as one unchanged string.
    const std::string folder = "/tmp/it's a \"quoted\" $HOME `folder`";
    const std::string chosen = folder + "/my preset; rm -rf ~ && echo 'x'.syx";
    KXTest::FileChooserStandIn chooser;
    chooser.Answer(chosen + "\n");
    const RCPtr<LFileDialog> dialog(new LFileDialog(FromUtf8(folder)));
    ASSERT_EQ(dialog->ShowOpenDialog(WideString(kPresetFilter), WideString(), FromUtf8("Open \"it's\" $1"), false), S_OK);
    const Arguments arguments = chooser.Arguments();
    EXPECT_EQ(arguments.back(), "--filename=" + folder + "/");
    // The title comes just before --filename, hence the second entry from the end.
    EXPECT_EQ(arguments.at(arguments.size() - 2), "--title=Open \"it's\" $1");
    EXPECT_EQ(ToUtf8(dialog->GetFilePath()), chosen);
    EXPECT_EQ(ToUtf8(dialog->GetFolder()), folder);
}

TEST(FileDialog, FilterPartsPairUpAndALoneDescriptionIsDropped)
{
    // Five parts between the bars make two pairs, and the fifth, Orphan, has no pattern to go with
    // it.
    const auto filters = LFileDialog::ParseFilter(WideString(u"Zip archives (*.zip)|*.zip|All Files (*.*)|*.*|Orphan"));
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].description, "Zip archives (*.zip)");
    EXPECT_EQ(filters[0].pattern, "*.zip");
    EXPECT_EQ(filters[1].description, "All Files (*.*)");
    // Parsing keeps *.* as written; the change to * seen in the chooser's arguments is made after
    // this step.
    EXPECT_EQ(filters[1].pattern, "*.*");
    EXPECT_TRUE(LFileDialog::ParseFilter(WideString()).empty());
}

} // namespace
} // namespace KX
