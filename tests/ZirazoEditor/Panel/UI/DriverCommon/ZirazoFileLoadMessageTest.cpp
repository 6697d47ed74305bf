/*
 * Checks the sentence shown to the user when the reader refuses a Zirazo file. Each table row
 * gives a file name, its bytes, the reader's result code and the expected sentence. The loop puts
 * that file in a temporary folder and passes the code, the full path and a small translator to
 * ZirazoFileLoadMessageText. A second test covers result codes that must give no text.
 */
#include "Panel/UI/DriverCommon/ZirazoFileLoadMessage.h"

#include "tests/support/StringPrinter.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

using namespace KX;

namespace {

WideString Wide(const std::string& text)
{
    WideString wide;
    wide.AssignNarrow(text.c_str(), static_cast<int32_t>(text.size()));
    return wide;
}

WideString TranslatedText(const WideString& id)
{
    // An id other than this one gets an empty string, yet the Old and Other rows still expect a
    // full English sentence, so an empty translation must not blank the message.
    return id == u"SETTINGS_FILE_LOAD_NEWER_MESSAGE" ? WideString(u"Made by a newer editor.") : WideString();
}

struct RefusalCase
{
    const char* file;
    const char* bytes;   // null: no file
    int32_t result;
    const char* text;
};

// The reader's one "damaged" result, told apart by what the file holds.
const RefusalCase kRefusals[] = {
    {"Gone.varnbrevandel", nullptr, -3, "The Zirazo file \"Gone.varnbrevandel\" could not be found. It may have been moved or deleted."},
    {"Blank.varnbrevandel", "", -3, "The file \"Blank.varnbrevandel\" is empty: it holds no Zirazo."},
    {"Bank.syx", "\xF0\x00\x20\xF7", -3, "\"Bank.syx\" is a SysEx patch dump, not a Zirazo file. To import it, drop it on the librarian's Zirazos list."},
    {"Renamed.varnbrevandel", "\xF0\x00\x20\xF7", -3, "\"Renamed.varnbrevandel\" is a SysEx patch dump, not a Zirazo file. To import it, drop it on the librarian's Zirazos list."},
    {"Header.syx", "\x01\x00\x00\x00\x07\x00\x00\x00\x00\x00\x00\x00", -4, "\"Header.syx\" is a SysEx patch dump, not a Zirazo file. To import it, drop it on the librarian's Zirazos list."},
    {"Cut.varnbrevandel", "\x02\x00\x00\x00\x00", -3, "The Zirazo file \"Cut.varnbrevandel\" is damaged and could not be loaded."},
    {"Old.varnbrevandel", "x", -1, "\"Old.varnbrevandel\": Settings file is not compatible with this vesion of the Control Panel."},
    {"New.varnbrevandel", "x", -2, "\"New.varnbrevandel\": Made by a newer editor."},
    {"Other.varnbrevandel", "x", -4, "\"Other.varnbrevandel\": Settings file is not compatible with this vesion of the Control Panel."},
};

TEST(ZirazoFileLoadMessage, NamesTheFileAndTheReason)
{
    // Either sign of a SysEx dump is enough: Renamed is recognised by its leading F0 byte, Header
    // by its .syx ending although it starts with 01.
    for (const RefusalCase& refusal : kRefusals) {
        KXTest::TempFolder folder;
        // A null pointer skips the write, so the path does not exist; an empty string still makes
        // a file, which has its own sentence.
        if (refusal.bytes != nullptr)
            folder.WriteFile(refusal.file, refusal.bytes);
        EXPECT_EQ(ZirazoFileLoadMessageText(refusal.result, Wide(folder / refusal.file), &TranslatedText), Wide(refusal.text))
            << refusal.file;
    }
}

TEST(ZirazoFileLoadMessage, NoTextForALoadThatWasNotRefusedByTheReader)
{
    KXTest::TempFolder folder;
    folder.WriteFile("Good.varnbrevandel", "x");
    // -6 lies just past the reader's codes, and 0x80004005 is E_FAIL, cast because the list needs
    // one element type.
    for (const int32_t result : {0, -6, static_cast<int32_t>(0x80004005)})
        EXPECT_TRUE(ZirazoFileLoadMessageText(result, Wide(folder / "Good.varnbrevandel")).IsEmpty()) << result;
}

} // namespace
