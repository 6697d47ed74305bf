/*
 * Exercises a tree of typed nodes that is addressed by dotted paths and stored as property list
 * XML. The first tests build or parse trees in memory and compare them with the writer's exact
 * text; the XNodeFiles tests send them through Save and Load in a temporary folder. Several of
 * those guard one promise: a save that fails or is killed leaves a loadable document at the path.
 * The kill test starts this same executable again as a child, which an environment variable turns
 * into an endless save loop before its tests would run.
 */
#include "KXFramework/System/XNode.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

#include <cstdlib>
#include <filesystem>

using namespace KX;
namespace fs = std::filesystem;

namespace {

// Write answers 0 on success and puts its text into the OutputString. Without flags the text has
// no XML header or plist frame and leaves volatile nodes out.
std::string Written(const XNode& node, uint16_t flags = 0)
{
    XNode::OutputString out;
    EXPECT_EQ(node.Write(out, flags), 0);
    return out.text;
}

// The length is passed along with the pointer, and errorNode, when given, receives the message of
// a failed parse.
XNodeRoot ParseText(const std::string& text, XNode* errorNode = nullptr)
{
    return XNode::Parse(text.data(), text.size(), nullptr, errorNode);
}

using KXTest::TempFolder;

class XNodeFiles : public ::testing::Test {
protected:
    TempFolder m_temp;
    // Initialized from m_temp, so it must stay declared after it.
    const fs::path m_folder = m_temp.Path();
};

} // namespace

TEST(XNode, PathCreatesDictsOnlyWhenAsked)
{
    XNodeRoot root = XNode::CreateRoot(XNode::Dict);
    EXPECT_EQ(root->FindPath("a.b"), nullptr);
    // The step on the way, "a", becomes a Dict because it has to hold "b", while the last name
    // stays None until a setter gives it a kind.
    XNode* b = root->FindPath("a.b", XNode::PathCreate);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetKind(), XNode::None);
    EXPECT_EQ(b->GetName(), "b");
    EXPECT_EQ(root->FindPath("a")->GetKind(), XNode::Dict);
    // Names match without regard to case, so this finds the same node instead of missing it.
    EXPECT_EQ(root->FindPath("A.B"), b);
    EXPECT_EQ(root->FindPath(""), root.get());
}

TEST(XNode, IndexPathsCreateArraysOfDicts)
{
    XNodeRoot root = XNode::CreateRoot(XNode::Dict);
    // Indexes count from zero, so asking for [2] fills the array up to three elements. Unlike a
    // named leaf, which starts as None, the element reached here is already a Dict.
    XNode* third = root->FindPath("list[2]", XNode::PathCreate);
    ASSERT_NE(third, nullptr);
    XNode* list = root->FindPath("list");
    EXPECT_EQ(list->GetKind(), XNode::Array);
    EXPECT_EQ(list->GetCount(), 3u);
    EXPECT_EQ(list->GetAt(2), third);
    EXPECT_EQ(third->GetKind(), XNode::Dict);
    EXPECT_EQ(root->FindPath("list[1]"), list->GetAt(1));
    // Without PathCreate an index past the end gives null.
    EXPECT_EQ(root->FindPath("list[7]"), nullptr);
}

TEST(XNode, NameOnAnArrayTurnsItIntoADict)
{
    XNodeRoot root = XNode::CreateRoot(XNode::Array);
    XNode::Create(root.get(), XNode::String)->SetString("gone");
    // A name needs a Dict, so the array is converted. The count of 1 below shows that the old
    // string element did not survive beside the new child.
    root->FindPath("name", XNode::PathCreate);
    EXPECT_EQ(root->GetKind(), XNode::Dict);
    EXPECT_EQ(root->GetCount(), 1u);
}

TEST(XNode, RemoveFlagTakesTheNodeOut)
{
    XNodeRoot root = ParseText("<dict><key>a</key><integer>1</integer><key>b</key><integer>2</integer></dict>");
    // The answer is null although "a" existed, so a null from PathRemove does not mean that
    // nothing was found. The count drops from 2 to 1.
    EXPECT_EQ(root->FindPath("a", XNode::PathRemove), nullptr);
    EXPECT_EQ(root->GetCount(), 1u);
    EXPECT_EQ(root->FindPath("b")->GetInteger(), 2);
}

TEST(XNode, IntegersParseLikeStrtol)
{
    // The prefix picks the base, as with strtol and base 0: 0x10 is hexadecimal 16, and 010 is
    // octal 8 rather than ten.
    XNodeRoot root = ParseText("<dict><key>h</key><integer>0x10</integer><key>o</key><integer>010</integer>"
                               "<key>n</key><integer>-42</integer><key>r</key><real>2.5</real>"
                               "<key>t</key><true/><key>f</key><false/></dict>");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->FindPath("h")->GetInteger(), 16);
    EXPECT_EQ(root->FindPath("o")->GetInteger(), 8);
    EXPECT_EQ(root->FindPath("n")->GetInteger(), -42);
    // 2.5 has an exact float form, so plain equality is enough here.
    EXPECT_EQ(root->FindPath("r")->GetReal(), 2.5f);
    EXPECT_TRUE(root->FindPath("t")->GetBoolean());
    // The kind is checked as well, because a false value alone would not show that the element was
    // read as a Boolean.
    EXPECT_EQ(root->FindPath("f")->GetKind(), XNode::Boolean);
    EXPECT_FALSE(root->FindPath("f")->GetBoolean());
}

TEST(XNode, WriterFormsPerKind)
{
    XNodeRoot root = XNode::CreateRoot(XNode::Dict);
    root->FindPath("r", XNode::PathCreate)->SetReal(0.5f);
    XNode* flag = root->FindPath("b", XNode::PathCreate);
    flag->SetBoolean(true);
    flag->SetFlag(XNode::Visible, true);
    root->FindPath("s", XNode::PathCreate)->SetString("a<b&\"c\"'");
    XNode* data = root->FindPath("d", XNode::PathCreate);
    // The kind is set before the text, and the writer picks the data element from it. The text
    // goes out as it stands apart from escaping; the writer does not encode it.
    data->SetKind(XNode::Data);
    data->SetText("QUJD<&");
    root->FindPath("v", XNode::PathCreateVolatile)->SetInteger(3);
    // Children come out in the order they were created. Reals have six decimals, the visible
    // attribute appears only on the node whose flag was set, and the volatile "v" is missing.
    EXPECT_EQ(Written(*root), "<dict>\n"
                              "\t<key>r</key><real>0.500000</real>\n"
                              "\t<key>b</key><true visible=\"true\"/>\n"
                              "\t<key>s</key><string>a&lt;b&amp;&quot;c&quot;&apos;</string>\n"
                              "\t<key>d</key><data>QUJD&lt;&amp;</data>\n"
                              "</dict>\n");
}

TEST(XNode, VolatileChildrenOnlyWithTheFlag)
{
    XNodeRoot root = XNode::CreateRoot(XNode::Dict);
    root->FindPath("v", XNode::PathCreateVolatile)->SetInteger(3);
    // Whether a dict is empty is judged by what would be written: its only child is volatile, so
    // the short form is used.
    EXPECT_EQ(Written(*root), "<dict/>\n");
    EXPECT_EQ(Written(*root, XNode::WriteVolatileNodes), "<dict>\n\t<key>v</key><integer>3</integer>\n</dict>\n");
}

TEST(XNode, ReaderTakesWholeTexts)
{
    XNodeRoot root = ParseText("<dict><key>A&amp;B</key><string>x&lt;y</string>"
                               "<key>list</key><array><string>1</string><string/></array></dict>");
    ASSERT_TRUE(root);
    XNode* node = root->FindPath("A&B");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetText(), "x<y");
    // The empty string element still counts as an element; dropping it would shift the indexes of
    // those after it.
    EXPECT_EQ(root->FindPath("list")->GetCount(), 2u);
    EXPECT_EQ(root->FindPath("list[0]")->GetText(), "1");
    EXPECT_EQ(root->FindPath("list[1]")->GetKind(), XNode::String);
    // Building the tree from text must not count as a change, so a freshly parsed root is not
    // Dirty.
    EXPECT_FALSE(root->GetFlags() & XNode::Dirty);
}

TEST(XNode, DefaultDocumentTextParses)
{
    XNodeRoot root = ParseText("<dict><key>Application</key><string>Velmora</string></dict>");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetKind(), XNode::Dict);
    EXPECT_EQ(root->GetCount(), 1u);
    EXPECT_EQ(root->FindPath("application")->GetText(), "Velmora");
}

TEST(XNode, DamagedTextIsRefused)
{
    XNodeRoot error = XNode::CreateRoot(XNode::None);
    EXPECT_FALSE(ParseText("not xml at all", error.get()));
    // A search from the end limited to position 0 matches only at the start, so this tests for a
    // prefix.
    EXPECT_EQ(error->GetText().rfind("XML Load Error \"", 0), 0u);
    // A text that ends before its elements are closed gives no partial tree.
    EXPECT_FALSE(ParseText("<dict><key>a</key>"));
    EXPECT_FALSE(XNode::Parse("", 0, nullptr, nullptr));
}

TEST(XNode, NestingBeyondTheReadersDepthIsRefused)
{
    auto nested = [](int levels) {
        std::string text;
        for (int i = 0; i < levels; ++i)
            text += "<array>";
        for (int i = 0; i < levels; ++i)
            text += "</array>";
        return text;
    };
    // The last depth that is accepted: MaxDepth - 1 nested arrays parse, and one more is refused
    // below. What the writer makes of this tree must be readable again.
    XNodeRoot deepest = ParseText(nested(XNode::MaxDepth - 1));
    ASSERT_TRUE(deepest);
    EXPECT_TRUE(ParseText(Written(*deepest)));
    EXPECT_FALSE(ParseText(nested(XNode::MaxDepth)));
    // A depth far past the limit has to be refused in the same orderly way, not by running out of
    // stack.
    EXPECT_FALSE(ParseText(nested(100000)));
}

TEST(XNode, LongKeysAndStringsAreWrittenWhole)
{
    // Both lengths are past what a signed 16-bit count can hold, and 70000 would wrap to 4464 in
    // an unsigned one. The round trip compares the whole string, so a cut anywhere shows up.
    const std::string longName(40000, 'k');
    const std::string longText(70000, 'x');
    XNodeRoot root = XNode::CreateRoot(XNode::Dict);
    root->FindPath(longName, XNode::PathCreate)->SetString(longText);
    XNodeRoot back = ParseText(Written(*root));
    ASSERT_TRUE(back);
    ASSERT_NE(back->FindPath(longName), nullptr);
    EXPECT_EQ(back->FindPath(longName)->GetText(), longText);
}

TEST_F(XNodeFiles, SavedDocumentHasTheFrameAndCrLf)
{
    XNodeRoot root = ParseText("<dict><key>Application</key><string>Velmora</string></dict>");
    // Only the dot separates steps, so 1_0_0 is a single key, and the new dict is added after the
    // parsed entry.
    root->FindPath("1_0_0.InputPortName", XNode::PathCreate)->SetString("Varn Brevandel");
    const fs::path path = m_folder / "UserSettings.ini";
    ASSERT_EQ(root->Save(path.string()), 0);
    // The file is compared byte for byte: Save adds the frame and ends lines with CR LF, where
    // Write without flags uses a bare LF.
    EXPECT_EQ(TempFolder::ReadFile(path),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\r\n"
              "<plist version=\"1.0\">\r\n"
              "<dict>\r\n"
              "\t<key>Application</key><string>Velmora</string>\r\n"
              "\t<key>1_0_0</key><dict>\r\n"
              "\t\t<key>InputPortName</key><string>Varn Brevandel</string>\r\n"
              "\t</dict>\r\n"
              "</dict>\r\n"
              "</plist>\r\n");
    XNodeRoot back = XNode::Load(path.string(), nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->FindPath("1_0_0.inputportname")->GetText(), "Varn Brevandel");
    // The temporary file beside the document must be gone after a successful save.
    EXPECT_FALSE(fs::exists(path.string() + ".saving"));
}

TEST_F(XNodeFiles, LoadSaveLoadKeepsEveryKind)
{
    const std::string text = "<plist version=\"1.0\"><dict><key>s</key><string>a&amp;b</string><key>i</key>"
                             "<integer>-7</integer><key>r</key><real>1.250000</real><key>t</key><true/>"
                             "<key>f</key><false locked=\"true\"/><key>d</key><data>AAEC</data>"
                             "<key>e</key><dict/><key>a</key><array><integer>1</integer><array/>"
                             "<dict><key>x</key><string/></dict></array></dict></plist>";
    // The first file is handwritten in another layout, so it cannot be compared with a saved one
    // directly. It is loaded and saved as the second; then the second is loaded and saved over the
    // first. Equal bytes at the end mean that a further load and save changes nothing.
    const fs::path first = m_folder / "a.xml", second = m_folder / "b.xml";
    m_temp.WriteFile("a.xml", text);
    XNodeRoot one = XNode::Load(first.string(), nullptr);
    ASSERT_TRUE(one);
    ASSERT_EQ(one->Save(second.string()), 0);
    XNodeRoot two = XNode::Load(second.string(), nullptr);
    ASSERT_TRUE(two);
    EXPECT_EQ(Written(*one, XNode::WriteFrame), Written(*two, XNode::WriteFrame));
    ASSERT_EQ(two->Save(first.string()), 0);
    EXPECT_EQ(TempFolder::ReadFile(first), TempFolder::ReadFile(second));
}

TEST_F(XNodeFiles, MissingAndEmptyFilesGiveNothing)
{
    EXPECT_FALSE(XNode::Load((m_folder / "missing.xml").string(), nullptr));
    m_temp.WriteFile("empty.xml", "");
    EXPECT_FALSE(XNode::Load((m_folder / "empty.xml").string(), nullptr));
}

TEST_F(XNodeFiles, FailedSaveKeepsTheOldFile)
{
    const fs::path path = m_folder / "doc.xml";
    XNodeRoot root = ParseText("<dict><key>k</key><integer>1</integer></dict>");
    ASSERT_EQ(root->Save(path.string()), 0);
    // A save left unfinished by a killed process leaves only its temporary file behind.
    m_temp.WriteFile("doc.xml.saving", "<?xml version=\"1.0\"?><plist><dict><key>k</key><int");
    // Load reads only the document itself and takes no notice of the unfinished file next to it.
    XNodeRoot old = XNode::Load(path.string(), nullptr);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->FindPath("k")->GetInteger(), 1);
    // Too deep to read back: refused before anything replaces the old file.
    XNodeRoot deep = XNode::CreateRoot(XNode::Dict);
    // The loop makes a path of MaxDepth + 1 names, so the integer at its end lies deeper than the
    // reader accepts.
    std::string key = "a";
    for (uint32_t i = 0; i < XNode::MaxDepth; ++i)
        key += ".a";
    deep->FindPath(key, XNode::PathCreate)->SetInteger(1);
    EXPECT_EQ(deep->Save(path.string()), -1);
    EXPECT_EQ(XNode::Load(path.string(), nullptr)->FindPath("k")->GetInteger(), 1);
    // The leftover written by hand above is gone too, so a refused save leaves no temporary file
    // behind.
    EXPECT_FALSE(fs::exists(path.string() + ".saving"));
}

// 20000 strings of 64 characters make a document of more than 1.2 MB, so a save takes long enough
// for the kill to land inside one. Parent and child share the number, and the parent checks the
// count against it.
constexpr int kSaveLoopEntries = 20000;

namespace {

// The child of KilledSaveKeepsALoadableFile: a run of this executable with KX_XNODE_SAVE_LOOP set
// saves one of two documents there over and over, before any test, until it is killed.
class XNodeSaveLoop : public ::testing::Environment {
public:
    // Returns at once in a normal run. With the variable set it never returns, so the child
    // reaches no test and cannot start children of its own.
    void SetUp() override
    {
        const char* path = std::getenv("KX_XNODE_SAVE_LOOP");
        if (!path)
            return;
        XNodeRoot root = XNode::CreateRoot(XNode::Dict);
        XNode* list = root->FindPath("Entries", XNode::PathCreate);
        // A node made by PathCreate has no kind yet; it has to be an Array before the strings are
        // added to it.
        list->SetKind(XNode::Array);
        for (int i = 0; i < kSaveLoopEntries; ++i)
            XNode::Create(list, XNode::String)->SetString(std::string(64, char('A' + i % 26)));
        for (int round = 0;; ++round) {
            // Only this number differs between saves. It starts at 0, which sets every save of the
            // child apart from the parent's first document with its -1.
            root->FindPath("Round", XNode::PathCreate)->SetInteger(round);
            // Killed mid-save by the parent: what this round's save answers is never read.
            static_cast<void>(root->Save(path));
            // Tells the parent a whole save is on disk, so a loaded machine can't make it kill first.
            if (round == 0)
                std::ofstream(std::string(path) + ".started").put('1');
        }
    }
};

// Registered during static initialization, before the tests run. GoogleTest takes ownership of the
// environment, so it must not be deleted here.
[[maybe_unused]] ::testing::Environment* const kXNodeSaveLoop = ::testing::AddGlobalTestEnvironment(new XNodeSaveLoop());

} // namespace

TEST_F(XNodeFiles, KilledSaveKeepsALoadableFile)
{
    const fs::path path = m_folder / "library.xml";
    XNodeRoot root = ParseText("<dict><key>Round</key><integer>-1</integer></dict>");
    ASSERT_EQ(root->Save(path.string()), 0);
    // On Linux this link leads to the running executable, so the child is the same build wherever
    // it was started from.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string started = path.string() + ".started";
    // The child is killed a moment after its first save, in the middle of a later one; it gets
    // 60 s to start at all.
    const std::string command = "KX_XNODE_SAVE_LOOP='" + path.string() + "' '" + self +
                                "' --gtest_filter=XNodeFiles.KilledSaveKeepsALoadableFile >/dev/null 2>&1 & child=$!; "
                                "i=0; while [ ! -e '" + started + "' ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i+1)); done; "
                                "sleep 0.3; kill -KILL $child; wait $child";
    // The shell polls up to 600 times at 0.1 s for the marker file. Its final wait returns only
    // once the child is dead, so nothing is still writing when the document is loaded.
    std::system(command.c_str());
    XNodeRoot back = XNode::Load(path.string(), nullptr);
    ASSERT_TRUE(back);
    ASSERT_NE(back->FindPath("Round"), nullptr);
    // The file left behind is one of the child's own saves, whole: not the first document, and
    // not a cut one.
    EXPECT_GE(back->FindPath("Round")->GetInteger(), 0) << "the child never saved";
    ASSERT_NE(back->FindPath("Entries"), nullptr);
    // A full count shows that the list was not cut short, which the Round value alone could not
    // tell.
    EXPECT_EQ(back->FindPath("Entries")->GetCount(), static_cast<uint32_t>(kSaveLoopEntries));
}

// A document kept elsewhere behind a link is saved where the link leads: the link stays a link.
TEST_F(XNodeFiles, ASaveThroughALinkKeepsTheLink)
{
    fs::create_directories(m_folder / "elsewhere");
    const fs::path target = m_folder / "elsewhere" / "doc.xml";
    const fs::path link = m_folder / "doc.xml";
    ASSERT_EQ(ParseText("<dict><key>k</key><integer>1</integer></dict>")->Save(target.string()), 0);
    fs::create_symlink(target, link);
    // Saves through the link with a new value, so that reading the target directly below shows
    // which file was written.
    ASSERT_EQ(ParseText("<dict><key>k</key><integer>2</integer></dict>")->Save(link.string()), 0);
    EXPECT_TRUE(fs::is_symlink(link)) << "the link was replaced by a file";
    EXPECT_EQ(XNode::Load(target.string(), nullptr)->FindPath("k")->GetInteger(), 2);
    EXPECT_FALSE(fs::exists(link.string() + ".saving"));
}
