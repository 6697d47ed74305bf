// The JSON descriptor writer: the records and their value forms, the documents a save writes and
// where, round trips through the JSON reader (from XML skins and from JSON), the faults it must
// not write, and the string-table header.

#include "DescriptorTestSupport.h"
#include "JsonTestSupport.h"

#include "KXFramework/ControlBase/SkinStorage/JsonSkinStorageSave.h"
#include "KXFramework/ControlBase/SkinStorage/StringTableHeader.h"
#include "KXFramework/ControlBase/SkinStorage/XmlApplicationLoad.h"
#include "KXFramework/ControlBase/SkinStorage/SkinUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <sstream>

namespace KX {
namespace {
using namespace Testing;
namespace fs = std::filesystem;
using OrderedJson = JsonDescriptorWriter::Json;

// Opens in binary mode so that byte comparisons see the file exactly as written, line ends
// included. A path that cannot be opened yields an empty string, not a failure, so two missing
// files would compare equal; a test that compares two files needs to know that one of them exists.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes the descriptor's documents below the root; the main document's text.
std::string WriteBelow(const RCPtr<LApplicationDescriptor>& application, const ScratchFolder& root)
{
    // The backend serves just this call, so nothing held in it can carry over to the read that
    // follows in a test.
    JsonSkinStorageBackend storage;
    storage.SetRootPath(root.Wide());
    // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and cannot
    // stand in a function that returns one. After a failed save the function still returns
    // whatever text is at that path, which may be empty.
    EXPECT_EQ(JsonSkinStorageSave::WriteFiles(application, storage, WideString("Application.dsc"), true), S_OK);
    return ReadAll(root.Path() / "AppSkins" / "Application.dsc");
}

// The counterpart of WriteBelow: loads the main document of the same root through a fresh backend.
// A failed load is recorded here but the pointer is returned all the same, so callers that
// dereference it assert on it first.
RCPtr<LApplicationDescriptor> ReadBelow(const ScratchFolder& root)
{
    JsonSkinStorageBackend storage;
    storage.SetRootPath(root.Wide());
    RCPtr<LApplicationDescriptor> application;
    EXPECT_EQ(storage.LoadApplication(application, WideString("Application.dsc")), S_OK);
    return application;
}

// The skin folder for as long as the object lives.
class SkinFolderScope {
public:
    // The skin folder is state shared by the whole process. The destructor clears it and does not
    // bring back an earlier value, so scopes do not nest: once a second scope is built, the first
    // folder is no longer in force. Tests that write to a second root therefore finish reading
    // from the first one before they build the second scope.
    explicit SkinFolderScope(const WideString& folder) { SkinUtils::SetSkinFolder(folder); }
    ~SkinFolderScope() { SkinUtils::SetSkinFolder(WideString()); }
};

// The ID of a table joins an owner and a control with a bar. The JSON twin shows where each one
// belongs: "|Velmora" is the table of the application skin, "Velmora|mainControl" that of the main
// control and "Dialog|okButton" that of the button inside the dialog. TITLE has two locales, to
// show that texts beyond the loaded language 9 are kept.
const char* const kXmlStrings = R"(<Strings>
  <StringTable ID="|Velmora"><String ID="TITLE"><Locale LCID="9">Velmora</Locale><Locale LCID="7">Velmora DE</Locale></String></StringTable>
  <StringTable ID="Velmora|mainControl"><String ID="LABEL"><Locale LCID="9">Main</Locale></String></StringTable>
  <StringTable ID="Dialog|okButton"><String ID="LABEL"><Locale LCID="9">OK</Locale></String></StringTable>
</Strings>)";
// Uses the same table ID as the button's entry in the other string file. The twin gives okButton
// one table with LABEL and then HELP, so the two sources have to merge in that order. The quotes
// in the text exercise JSON escaping.
const char* const kXmlFrameworkStrings = R"(<Strings>
  <StringTable ID="Dialog|okButton"><String ID="HELP"><Locale LCID="9">Press "here"</Locale></String></StringTable>
</Strings>)";
// The colorizer "red" and the part "Fill" are used by no look here, and the twin has neither, so
// equal output means that unused shared records are left out. okButton and the dialog give no
// absolute sizes; the 16 by 40 in the twin are the values such controls end up with. "Children"
// and "Boolean" are XML spellings that come out as "children" and "bool".
const char* const kXmlSkins = R"(<Skins>
  <Colorizer Name="red" ColorType="Color" Color="0x80FF0000"/>
  <Part Name="Fill" Width="4" Height="5" ResizeType="Tile" ColorizerName="red" ColorizerAlphaMod="0.1"/>
  <Skin Name="ZirazoEditor" FontName="DejaVu Sans" FontSize="10">
  <SubControl Class="Framework.Panel" Name="mainControl" XSizeAbs="640" YSizeAbs="480"><Skin Name="Main"/>
    <SubControl Class="Dialog" Name="dialog" LayoutOrder="1" TabStop="2" XSizeToControl="okButton"
        XMinSizeToControl="Children" FontName="Sans" FontSize="9.5" TextOverflowXType="Expand"><Skin Name="D"/>
      <CreateParamList><CreateParam ID="modal" Type="Boolean">true</CreateParam></CreateParamList>
      <SubControl Class="Button" Name="okButton" XPositionRel="0.1"><Skin Name="B"/></SubControl></SubControl>
  </SubControl></Skin></Skins>)";

// GoogleTest builds a new fixture object for each test, so every test that uses it starts from
// freshly written XML files.
class XmlSkinFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_xml.Write("StringTables.xml", kXmlStrings);
        m_xml.Write("FrameworkStrings.xml", kXmlFrameworkStrings);
        m_xml.Write("Skins.xml", kXmlSkins);
    }

    ScratchFolder m_xml;
};

// The JSON form of the XML skins above, written by hand in the reader's looser forms (version 2,
// whole numbers, records in another order).
Json TwinAxis(const char* sizeReference, int sizeAbs, const char* minReference = "self", double positionRel = 0)
{
    // Builds one axis of a layout. The maximum stays at "self" with zero offsets for all callers,
    // while the minimum takes its reference from the caller, because the dialog's width has the
    // minimum "children".
    Json limit = {{"reference", "self"}, {"relOffset", 0}, {"absOffset", 0}};
    Json minimum = {{"reference", minReference}, {"relOffset", 0}, {"absOffset", 0}};
    // The offsets are whole numbers on purpose: the reader has to accept 16 where the writer puts
    // 16.0.
    return {{"position", {{"anchor", 0}, {"docked", false}, {"reference", "client"}, {"relOffset", positionRel},
                             {"absOffset", 0}}},
        {"size", {{"reference", sizeReference}, {"relOffset", 0}, {"absOffset", sizeAbs}}}, {"minSize", minimum},
        {"maxSize", limit}};
}

// Holds what all controls of the twin share: clipped, visible and at z-order 0. The dialog alone
// passes other numbers, layout order 1 and tab stop 2, matching its XML attributes.
Json TwinLayout(int lOrder, int tabStop, Json x, Json y)
{
    return {{"clip", true}, {"zOrder", 0}, {"tabStop", tabStop}, {"visible", true}, {"lOrder", lOrder},
        {"xPlacement", x}, {"yPlacement", y}};
}

Json TwinStrings(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    // Starts as an explicit array, since a default-made Json value is null and an empty entry list
    // would otherwise not give [].
    Json table = Json::array();
    // The additional pair of braces around the lcid and text pairs makes "strings" an array
    // holding one object; without it the list would become the object itself. All texts made here
    // are for language 9.
    for (const auto& [id, text] : entries)
        table.push_back({{"id", id}, {"strings", {{{"lcid", 9}, {"text", text}}}}});
    return table;
}

// The nesting of the XML is spread out here: a sub-control names its class and skin, and the
// children of that pair stand in the matching record of "controls". So main holds no dialog; the
// record for Framework.Panel and Main does, and the record for Dialog and D holds okButton.
Json TwinDocument()
{
    // The font record of controls whose XML gives no font attributes. It has to be spelled out
    // because inheritsFromParent is false for them; the layout test below shows that a font with
    // inheritance on and nothing else set is not written at all.
    const Json clipped = {{"inheritsFromParent", false}, {"xOverflow", "clip"}, {"yOverflow", "clip"}};
    // The 0.1 is given as a double here and as text in the XML. Both have to end in the same
    // stored value for the two documents to match.
    Json ok = {{"name", "okButton"}, {"class", "Button"}, {"skin", "B"},
        {"layout", TwinLayout(0, 0, TwinAxis("self", 16, "self", 0.1), TwinAxis("self", 40))}, {"font", clipped},
        {"stringTable", TwinStrings({{"LABEL", "OK"}, {"HELP", "Press \"here\""}})}};
    // The family and size come from the dialog's own attributes, and xOverflow is "expand" on one
    // axis only, so a mix-up of the two axes would show.
    Json dialog = {{"name", "dialog"}, {"class", "Dialog"}, {"skin", "D"},
        {"layout", TwinLayout(1, 2, TwinAxis("okButton", 16, "children"), TwinAxis("self", 40))},
        {"font", {{"inheritsFromParent", false}, {"family", "Sans"}, {"size", 9.5}, {"xOverflow", "expand"},
                     {"yOverflow", "clip"}}},
        {"createParams", {{{"id", "modal"}, {"type", "bool"}, {"value", "true"}}}}};
    Json main = {{"name", "mainControl"}, {"class", "Framework.Panel"}, {"skin", "Main"},
        {"layout", TwinLayout(0, 0, TwinAxis("self", 640), TwinAxis("self", 480))}, {"font", clipped},
        {"stringTable", TwinStrings({{"LABEL", "Main"}})}};
    // Written out by hand because TwinStrings makes entries for one language and this string has
    // two. Their order, 9 before 7, follows the XML.
    Json title = {{"id", "TITLE"},
        {"strings", {{{"lcid", 9}, {"text", "Velmora"}}, {{"lcid", 7}, {"text", "Velmora DE"}}}}};
    // The "locales" list holds the language passed to Load in the XML test, 9, although one text
    // also exists for 7.
    return {{"version", 2}, {"name", "Velmora"}, {"locales", {9}},
        {"controls", {ControlRecord("Framework.Panel", "Main", {dialog}), ControlRecord("Dialog", "D", {ok}),
                         ControlRecord("Button", "B")}},
        {"skins", {{{"name", "ZirazoEditor"}, {"font", {{"family", "DejaVu Sans"}, {"size", 10}}},
                      {"stringTable", {title}}, {"subControls", {main}}}}}};
}

// Compares two routes to one descriptor, XML and handwritten JSON. The twin is not compared as
// text: it goes through the reader and the writer first, so its looser number forms and record
// order do not matter and any difference left is one of content.
TEST_F(XmlSkinFolder, XmlSkinsWriteWhatTheirJsonTwinWrites)
{
    RCPtr<TestApp> app{new TestApp()};
    ASSERT_EQ(app->GetControlFactory()->Load(m_xml.Wide(), 9), S_OK);
    // Makes sure the descriptor really came from the XML files; otherwise the comparison below
    // would not test the XML route.
    ASSERT_EQ(app->GetControlFactory()->GetStorageKind(), LControlFactory::kXmlStorage);
    ScratchFolder fromXml;
    const std::string written = WriteBelow(app->GetControlFactory()->GetApplicationDescriptor(), fromXml);

    ScratchFolder twin;
    twin.Write("AppSkins/Application.dsc", TwinDocument().dump());
    ScratchFolder fromTwin;
    EXPECT_EQ(WriteBelow(ReadBelow(twin), fromTwin), written);

    // Read, write, read, write: the same bytes each time, with no line feed at the end.
    ScratchFolder again;
    EXPECT_EQ(WriteBelow(ReadBelow(fromXml), again), written);
    // Writes the first descriptor a second time over its own files. Equal bytes show that a save
    // neither changes the descriptor nor depends on what the folder held before.
    EXPECT_EQ(WriteBelow(app->GetControlFactory()->GetApplicationDescriptor(), fromXml), written);
    ASSERT_FALSE(written.empty());
    // The emptiness check has to stop the test first, because back() on an empty string is
    // undefined.
    EXPECT_EQ(written.back(), '}');
    EXPECT_NE(written.find("\n\t\"name\": \"Velmora\",\n"), std::string::npos);
    // 0.1 has no exact binary form. The nearest 32-bit float, widened to double and printed with
    // the fewest digits that identify it, reads 0.10000000149011612, so the value is held as a
    // float and written without rounding.
    EXPECT_NE(written.find("\"relOffset\": 0.10000000149011612"), std::string::npos);
    EXPECT_NE(written.find("\"absOffset\": 16.0"), std::string::npos);
    // After C++ unescaping the text sought is "text": "Press \"here\"", so the quotes must be
    // escaped in the document.
    EXPECT_NE(written.find("\"text\": \"Press \\\"here\\\"\""), std::string::npos);
}

TEST(JsonDescriptorWriter, AnonymousColorizerComesFirstUnderItsCompactName)
{
    ColorF nearlyClear;
    // SetARGB takes alpha in the top byte, so this is black with alpha 1. The document's color
    // puts alpha last and reads #00000001, while the compact name keeps the ARGB order:
    // *0:0x01000000.
    nearlyClear.SetARGB(0x01000000);
    ColorF blue;
    // Opaque blue: alpha FF, red 00, green 00, blue FF. With alpha moved to the end it is written
    // as #0000FFFF.
    blue.SetARGB(0xFF0000FF);
    const ConstRCPtr<LColorizer> anonymous = LColorizer::GetAnonymousColorizer(nearlyClear, LColorizer::kSolid);
    // The four numbers are start x, start y, end x and end y. Start y 0.5 differs from the other
    // values, so swapped start coordinates would be noticed in the expected record.
    const ConstRCPtr<LColorizer> named = LColorizer::GetColorizer(WideString("Blue"), blue, LColorizer::kLinearGradient,
        nearlyClear, 0.0f, 0.5f, 1.0f, 1.0f);
    JsonDescriptorWriter context;
    // Part A uses the anonymous colorizer and an alpha factor of 0.1, part B the named one and a
    // factor of 1.
    context.parts.emplace(WideString("A"), LVisualPartDescriptor::CreateColorPart(WideString("A"), anonymous,
        BitmapSize{2, 3}, ResizeType::Center, 0.1f, ImageReference{}));
    context.parts.emplace(WideString("B"), LVisualPartDescriptor::CreateColorPart(WideString("B"), named,
        BitmapSize{2, 3}, ResizeType::Stretch, 1.0f, ImageReference{}));
    // The context has been given parts and no colorizers, yet the document must list the
    // colorizers those parts use. The references therefore have to be gathered before the shared
    // sections are written.
    context.CollectReferences();
    OrderedJson document = OrderedJson::object();
    context.WriteSharedSections(document);
    const OrderedJson expectedColorizers = OrderedJson::parse(R"([
        {"name": "*0:0x01000000", "color": "#00000001", "type": "solid"},
        {"name": "Blue", "color": "#0000FFFF", "type": "linearGradient", "gradientEndColor": "#00000001",
         "gradientStartX": 0.0, "gradientStartY": 0.5, "gradientEndX": 1.0, "gradientEndY": 1.0}])");
    EXPECT_EQ(document["colorizers"], expectedColorizers);
    EXPECT_EQ(document["parts"][0]["colorizer"], "*0:0x01000000");
    EXPECT_EQ(document["parts"][0]["resize"], "center");
    EXPECT_EQ(document["parts"][0]["colorizerAlphaMod"].dump(), "0.10000000149011612");
    // Comparing the dumped text also pins the order of the keys and the form of the numbers, which
    // a lookup by key would not.
    EXPECT_EQ(document["parts"][0].dump(), R"({"name":"A","width":2,"height":3,"resize":"center",)"
                                            R"("colorizer":"*0:0x01000000","colorizerAlphaMod":0.10000000149011612})");
    // A shared section with nothing to hold is left out of the document altogether.
    EXPECT_FALSE(document.contains("looks"));
}

TEST(JsonDescriptorWriter, ImageFileNames)
{
    struct Case {
        const char* path;
        const char* name;
    };
    // The name is what follows the last slash, backslash or colon, whichever platform the path
    // came from. "mixed\dir/b.png" is cut at the slash, "C:a.png" at the colon, and "skins/"
    // leaves an empty name because nothing follows the separator.
    for (const Case& c : {Case{"::Arrow_Back.png", "Arrow_Back.png"}, Case{"C:\\skins\\Arrow_Back.png", "Arrow_Back.png"},
             Case{"/skins/images/a.png", "a.png"}, Case{"a.png", "a.png"}, Case{"skins/", ""}, Case{"C:a.png", "a.png"},
             Case{"mixed\\dir/b.png", "b.png"}})
        EXPECT_EQ(JsonSkinStorageSave::GetImageFileName(WideString(c.path)), WideString(c.name)) << c.path;

    // The numbers are x 4, y 5, width 6 and height 7. The part takes its width and height from the
    // image, and the location is written as imageLocX and imageLocY.
    const ImageReference image{WideString("C:\\skins\\Arrow_Back.png"), 4, 5, 6, 7};
    const ImageReference mask{WideString("::Mask.png"), 1, 2, 6, 7};
    JsonDescriptorWriter context;
    // With no colorizer and an alpha factor of 1, the record has neither a colorizer key nor a
    // colorizerAlphaMod key.
    const OrderedJson part = context.WritePart(*LVisualPartDescriptor::CreateImagePart(
        WideString("Arrow"), image, ResizeType::Tile, ConstRCPtr<LColorizer>(), 1.0f, mask));
    EXPECT_EQ(part.dump(), R"({"name":"Arrow","width":6,"height":7,"resize":"tile","imageFile":"Arrow_Back.png",)"
                           R"("imageLocX":4,"imageLocY":5,"maskFile":"Mask.png","maskLocX":1,"maskLocY":2})");
}

TEST(JsonDescriptorWriter, SkinAndFolderNamesAreMadeSafe)
{
    struct Case {
        const char* name;
        const char* file;
        const char* folder;
    };
    // Each of the nine reserved characters turns into one '#', so the length of a name never
    // changes. Dots stay, since "..#x" is an ordinary name, except when the whole folder name is
    // "." or "..": as a path step these mean the current and the parent folder, so they become "#"
    // and "##". The file name form leaves them as they are.
    for (const Case& c : {Case{"a:b*c", "a#b#c", "a#b#c"}, Case{"<>:\"/\\|?*", "#########", "#########"},
             Case{"../x", "..#x", "..#x"}, Case{"/etc", "#etc", "#etc"}, Case{"..", "..", "##"}, Case{".", ".", "#"},
             Case{"Plain.Name", "Plain.Name", "Plain.Name"}})
    {
        EXPECT_EQ(JsonSkinStorageSave::MakeSkinFileName(WideString(c.name)), WideString(c.file)) << c.name;
        EXPECT_EQ(JsonSkinStorageSave::MakeSafeFolderName(WideString(c.name)), WideString(c.folder)) << c.name;
    }
}

TEST(JsonDescriptorWriter, LayoutReferencesAndFonts)
{
    RCPtr<LControlDescriptor> control = Descriptor(u"Button", u"okButton", u"Dialog", u"D");
    // A reference into the control itself, so the assignments below change what WriteSubControl
    // sees.
    LLayoutDescriptor& layout = *control->GetLayout();
    // A size that follows another control carries the dimension in its text: width gives the
    // prefix ~WID~ and height ~HGT~, followed by the control's name. A position that follows a
    // sibling is written as the bare name.
    layout.xSize.reference = kSizeNamedWidth;
    layout.xSize.referenceName = WideString("okButton");
    layout.ySize.reference = kSizeNamedHeight;
    layout.ySize.referenceName = WideString("cancel");
    layout.xPosition.reference = kPositionSibling;
    layout.xPosition.referenceName = WideString("label");
    layout.yPosition.reference = kPositionParent;
    layout.xMinSize.reference = kLimitNamed;
    // "Children" is a special word and is written in lower case; any other name, such as "other"
    // below, is written unchanged.
    layout.xMinSize.referenceName = WideString("Children");
    layout.yMinSize.reference = kLimitNamed;
    layout.yMinSize.referenceName = WideString("other");
    layout.xMaxSize.reference = kLimitSelf;
    layout.xPosition.absOffset = 16;
    // A fresh font with inheritance switched on consists of defaults alone, which is the case
    // where the whole font record is dropped.
    control->SetFont(LFontDescriptor::Create());
    control->SetInheritsFromParent(true);

    JsonDescriptorWriter context;
    OrderedJson record = context.WriteSubControl(control);
    EXPECT_EQ(record["layout"]["xPlacement"]["size"]["reference"], "~WID~okButton");
    EXPECT_EQ(record["layout"]["yPlacement"]["size"]["reference"], "~HGT~cancel");
    EXPECT_EQ(record["layout"]["xPlacement"]["position"]["reference"], "label");
    EXPECT_EQ(record["layout"]["yPlacement"]["position"]["reference"], "parent");
    EXPECT_EQ(record["layout"]["xPlacement"]["minSize"]["reference"], "children");
    EXPECT_EQ(record["layout"]["yPlacement"]["minSize"]["reference"], "other");
    EXPECT_EQ(record["layout"]["xPlacement"]["maxSize"]["reference"], "self");
    EXPECT_EQ(record["layout"]["xPlacement"]["position"]["absOffset"].dump(), "16.0");
    EXPECT_FALSE(record.contains("font")); // every default
    EXPECT_FALSE(record.contains("createParams"));
    EXPECT_FALSE(record.contains("stringTable"));
    EXPECT_EQ(record["name"], "okButton");

    // Now some values differ from the defaults, and the record lists just those. Inheritance is
    // still on, so inheritsFromParent does not appear.
    control->GetFont()->xOverflow = LFontDescriptor::kOverflowClip;
    control->GetFont()->yOverflow = LFontDescriptor::kOverflowWrap;
    control->GetFont()->sizeIsRelative = true;
    control->GetFont()->style = 3;
    EXPECT_EQ(context.WriteControlFont(*control).dump(),
        R"({"sizeIsRelative":true,"style":3,"xOverflow":"clip","yOverflow":"wrap"})");

    // A sub-control without an identity is written with an empty name.
    RCPtr<LControlDescriptor> anonymous = Descriptor(u"Button", u"", u"", u"");
    EXPECT_EQ(context.WriteSubControl(anonymous)["name"], "");
}

TEST(JsonDescriptorWriter, LookListsAndCreateParameters)
{
    JsonDescriptorWriter context;
    RCPtr<TestLookContent> content(new TestLookContent(u"Normal"));
    // The null entry is deliberate. It must be written as null and not skipped, because the places
    // of the entries after it would otherwise shift.
    const RCPtr<LookList> looks = Looks({content, nullptr});
    EXPECT_EQ(context.WriteLookList(looks.Get()).dump(), R"(["Normal",null])");
    // A missing list and an empty list are written alike, as [].
    EXPECT_EQ(context.WriteLookList(nullptr).dump(), "[]");

    RCPtr<LCreateParamTable> params(new LCreateParamTable(CreateParamEntries()));
    params->SetParam(WideString("a"), WideString("1"), LCreateParamTable::kInteger);
    // The type number 7 has no name to write, so the record falls back to "string" and keeps the
    // value as it is.
    params->SetParam(WideString("b"), WideString("x"), 7); // a type of no name
    params->SetParam(WideString("c"), WideString("0.5"), LCreateParamTable::kReal);
    EXPECT_EQ(context.WriteCreateParams(*params).dump(),
        R"([{"id":"a","type":"integer","value":"1"},{"id":"b","type":"string","value":"x"},)"
        R"({"id":"c","type":"real","value":"0.5"}])");

    // A control record always has its look list, even an empty one.
    RCPtr<LControlDescriptor> control = Descriptor(u"Button", u"b", u"Dialog", u"D");
    EXPECT_EQ(context.WriteControlRecord(*control).dump(), R"({"class":"Button","skin":"Plain","lookList":[]})");
}

// Sub-controls are held by the skin descriptor and not by the control. There are no checks here:
// the control must have a skin descriptor with a sub-control list, and the index must lie inside
// it. GetAt returns a pointer to the counted pointer, hence the double step.
WideString SubControlClass(const LControlDescriptor& control, uint32_t index)
{
    return (*control.GetSkinDescriptor()->GetSubControls()->GetAt(index))->GetClassName();
}

// A small application with an external skin shared by two controls, a skin editor's skin and a
// skin whose record would otherwise be a name alone.
RCPtr<LApplicationDescriptor> ApplicationWithSeparateFiles(
    const char16_t* externalClass, const char16_t* externalSkin, bool external = true)
{
    RCPtr<LSkinDescriptor> shared = MakeSkinDescriptor(
        WideString(externalSkin), WideString(externalClass), WideString(), WideString(), WideString());
    // The flag decides whether the skin goes to a .skn file of its own or into the main document,
    // which lets the round-trip test run both ways with one application.
    shared->SetStoredSeparately(external);
    shared->SetLookList(LookList::Create());
    // Each control holds a duplicate of the skin bound to it, and a duplicate has no flag of its own.
    RCPtr<LControlDescriptor> first = Descriptor(externalClass, u"first", u"Framework.Panel", u"Main");
    first->SetSkinDescriptor(shared);
    // Marks the control's own duplicate; marking the shared original above does not reach it.
    first->GetSkinDescriptor()->SetStoredSeparately(external);
    RCPtr<LControlDescriptor> second = Descriptor(externalClass, u"second", u"Framework.Panel", u"Main");
    second->SetSkinDescriptor(shared);
    second->GetSkinDescriptor()->SetStoredSeparately(external);
    RCPtr<LControlDescriptor> params = Descriptor(u"Label", u"label", u"Framework.Panel", u"Main");
    RCPtr<LCreateParamTable> table(new LCreateParamTable(CreateParamEntries()));
    // The type 9 is one that has no name, so it must come out as "string" in the main document.
    table->SetParam(WideString("odd"), WideString("v"), 9);
    params->SetCreateParams(table);
    RCPtr<LControlDescriptor> main = Descriptor(u"Framework.Panel", u"mainControl", u"", u"");
    main->SetSkinDescriptor(
        MakeSkinDescriptor(WideString(u"Main"), WideString(u"Framework.Panel"), WideString(), WideString(), WideString()));
    // The order of insertion is not the order in the list. The tests find the two controls with
    // the shared skin at 0 and 2 and the label at 1, so look them up by those indexes.
    main->InsertSubControl(first);
    main->InsertSubControl(second);
    main->InsertSubControl(params);
    RCPtr<LControlDescriptor> editor = Descriptor(u"Framework.Editor", u"editor", u"", u"");
    // Three skins for three cases: an ordinary one in the main document, Framework.Skinning with a
    // string table in a file of its own, and Bare, which has no controls.
    return Application({AppSkin(u"ZirazoEditor", {main}), AppSkin(u"Framework.Skinning", {editor}, {}, Table(u"ED", u"Edit")),
        AppSkin(u"Bare", {})});
}

TEST(JsonDescriptorWriter, SaveWritesEachSeparateDocumentOnce)
{
    ScratchFolder root;
    const SkinFolderScope scope(root.Wide());
    const RCPtr<LApplicationDescriptor> application = ApplicationWithSeparateFiles(u"Knob", u"Big");
    const std::string main = WriteBelow(application, root);

    const fs::path separate = root.Path() / "AppSkins" / "Knob" / "Big.skn";
    ASSERT_TRUE(fs::exists(separate));
    // Counts regular files alone, since the walk also visits folders. Two controls use the Knob
    // skin, so a count of 2 shows that their shared file was not written a second time under
    // another name.
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root.Path() / "AppSkins"))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2u); // the main document and one control skin file
    // The separate file holds neither class nor skin name; its folder Knob and its name Big carry
    // them. Empty lists are still written, and there is no line feed at the end.
    EXPECT_EQ(ReadAll(separate), "{\n\t\"version\": 1,\n\t\"lookList\": [],\n\t\"subControls\": []\n}");
    const std::string skinEditor = ReadAll(root.Path() / "SharedComponents" / "Skins" / "Framework.Skinning.appskin");
    EXPECT_EQ(OrderedJson::parse(skinEditor)["stringTable"][0]["id"], "ED");
    // The file name already gives the skin's name, so the record inside does not repeat it.
    EXPECT_FALSE(OrderedJson::parse(skinEditor).contains("name"));

    OrderedJson document = OrderedJson::parse(main);
    ASSERT_EQ(document["skins"].size(), 2u); // the skin editor's skin has its own file
    // The empty subControls list keeps this record from being a name alone.
    EXPECT_EQ(document["skins"][1].dump(), R"({"name":"Bare","subControls":[]})");
    EXPECT_FALSE(document["skins"][0]["subControls"][0].contains("subControls"));
    // The children of mainControl stand in the control record of its class and skin, and the
    // skin's own entry, checked just above, has none.
    const OrderedJson& subControls = document["controls"][0]["subControls"];
    EXPECT_EQ(document["controls"][0]["class"], "Framework.Panel");
    EXPECT_EQ(subControls[0]["storage"], "external");
    EXPECT_EQ(subControls[2]["storage"], "external");
    EXPECT_EQ(subControls[1]["createParams"][0]["type"], "string"); // a type of no name

    // The reader takes the separate document back.
    const RCPtr<LApplicationDescriptor> read = ReadBelow(root);
    ASSERT_TRUE(read);
    // GetAt hands back a pointer to a counted pointer, so the first star gives the counted pointer
    // and the second the object.
    const LControlDescriptor& mainControl = **(*read->GetAppSkins().GetAt(0))->GetControls().GetAt(0);
    EXPECT_EQ(SubControlClass(mainControl, 0), WideString("Knob"));
}

TEST(JsonDescriptorWriter, ASaveReadsBackAndWritesTheSameBytes)
{
    for (const bool external : {false, true}) {
        SCOPED_TRACE(external ? "external" : "internal");
        ScratchFolder root;
        const SkinFolderScope scope(root.Wide());
        const std::string main = WriteBelow(ApplicationWithSeparateFiles(u"Knob", u"Big", external), root);
        // The skin editor's skin comes back from its file and the bare skin stays a skin of its own.
        const RCPtr<LApplicationDescriptor> read = ReadBelow(root);
        ASSERT_TRUE(read);
        ASSERT_EQ(read->GetAppSkins().GetCount(), 3u);
        // The order differs from the one the application was built with: skins of the main
        // document come first and the one from its own file last, so Framework.Skinning moves from
        // index 1 to 2.
        EXPECT_EQ((*read->GetAppSkins().GetAt(1))->GetName().name, WideString("Bare"));
        EXPECT_EQ((*read->GetAppSkins().GetAt(2))->GetName().name, WideString("Framework.Skinning"));
        const std::string editorFile =
            ReadAll(root.Path() / "SharedComponents" / "Skins" / "Framework.Skinning.appskin");
        // A relative path, so that it can be joined to both roots.
        const fs::path separate = fs::path("AppSkins") / "Knob" / "Big.skn";
        EXPECT_EQ(fs::exists(root.Path() / separate), external);
        ScratchFolder again;
        // Built after the read, because from here on the skin folder is the second root.
        const SkinFolderScope secondScope(again.Wide());
        EXPECT_EQ(WriteBelow(read, again), main);
        EXPECT_EQ(ReadAll(again.Path() / "SharedComponents" / "Skins" / "Framework.Skinning.appskin"), editorFile);
        EXPECT_EQ(fs::exists(again.Path() / separate), external);
        if (external) {
            // Compared for external skins alone; in the internal run neither file exists and two
            // empty strings would prove nothing.
            EXPECT_EQ(ReadAll(again.Path() / separate), ReadAll(root.Path() / separate));
        }
    }
}

// An external skin whose name is no file name as it stands: the reader seeks the file under the
// name the writer made, reads it as external for both of its users, and a second save writes the
// same main document and the same separate file.
TEST(JsonDescriptorWriter, ExternalSkinsReadBackFromTheirFilesAndWriteTheSameBytes)
{
    // Three kinds of skin name: one usable as it stands, one with two reserved characters, and
    // "..", which is replaced as a whole and gives ##.skn.
    const struct {
        const char16_t* skin;
        const char* file;
    } cases[] = {{u"Big", "Big.skn"}, {u"Big:Round*", "Big#Round#.skn"}, {u"..", "##.skn"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ScratchFolder root;
        std::string main;
        RCPtr<LApplicationDescriptor> read;
        {
            // The block ends the scope of the first root before the one for the second root
            // begins. The read has to happen inside it, while the skin folder still points to the
            // files just written.
            const SkinFolderScope scope(root.Wide());
            main = WriteBelow(ApplicationWithSeparateFiles(u"Knob", c.skin), root);
            read = ReadBelow(root);
        }
        ASSERT_TRUE(read);
        const LControlDescriptor& mainControl = **(*read->GetAppSkins().GetAt(0))->GetControls().GetAt(0);
        // Index 1 is the label, which does not use the shared skin.
        for (uint32_t index : {0u, 2u}) {
            const LControlDescriptor& user = **mainControl.GetSkinDescriptor()->GetSubControls()->GetAt(index);
            ASSERT_TRUE(user.GetSkinDescriptor());
            // The name comes back as "Big:Round*" even though the file is called Big#Round#.skn:
            // the replacement affects the path and not the skin's name.
            EXPECT_EQ(user.GetSkinDescriptor()->GetSkinName(), WideString(c.skin));
            // Only a skin read from its own file carries the mark; the main document's record would not.
            EXPECT_TRUE(user.GetSkinDescriptor()->IsStoredSeparately()) << index;
        }
        ScratchFolder again;
        const SkinFolderScope scope(again.Wide());
        EXPECT_EQ(WriteBelow(read, again), main);
        const fs::path separate = fs::path("AppSkins") / "Knob" / c.file;
        // Stops the test if the file is missing, because ReadAll would return an empty string for
        // it.
        ASSERT_TRUE(fs::exists(again.Path() / separate));
        EXPECT_EQ(ReadAll(again.Path() / separate), ReadAll(root.Path() / separate));
    }
}

// A control skin with suffixes is written under the one file name the skin utilities seek it by.
TEST(JsonDescriptorWriter, AControlSkinWithSuffixesIsWrittenWhereItIsSought)
{
    ScratchFolder root;
    const SkinFolderScope scope(root.Wide());
    RCPtr<LApplicationDescriptor> application = ApplicationWithSeparateFiles(u"Knob", u"Big");
    const LControlDescriptor& mainControl = **(*application->GetAppSkins().GetAt(0))->GetControls().GetAt(0);
    // A counted pointer to the very skin the first Knob control holds, so the suffixes added below
    // become part of the application that is saved. The other Knob control has its own duplicate
    // and gets none.
    RCPtr<LSkinDescriptor> skin = (*mainControl.GetSkinDescriptor()->GetSubControls()->GetAt(0))->GetSkinDescriptor();
    // The order of adding matters: the file name joins the suffixes in list order, giving
    // --HighDef_OSX after the skin's name.
    skin->GetSuffixes().Add(WideString(u"HighDef"));
    skin->GetSuffixes().Add(WideString(u"OSX"));
    const std::string main = WriteBelow(application, root);
    EXPECT_TRUE(fs::exists(root.Path() / "AppSkins" / "Knob" / "Big--HighDef_OSX.skn"));
    WideStringArray suffixes;
    suffixes.Add(WideString(u"HighDef"));
    suffixes.Add(WideString(u"OSX"));
    // Compares just the last step of the path, so the check covers the naming rule shared by
    // writer and utilities and not the folder.
    EXPECT_EQ(fs::path(Narrow(SkinUtils::GetControlSkinFilePath(WideString(u"Knob"), WideString(u"Big"), suffixes))).filename(),
        "Big--HighDef_OSX.skn");

    // And found again there: the sub-control's record names the variant, the skin read from
    // that file keeps its suffixes, and a second save writes the same documents.
    const RCPtr<LApplicationDescriptor> read = ReadBelow(root);
    ASSERT_TRUE(read);
    const LControlDescriptor& readMain = **(*read->GetAppSkins().GetAt(0))->GetControls().GetAt(0);
    const LSkinDescriptor& found = *(*readMain.GetSkinDescriptor()->GetSubControls()->GetAt(0))->GetSkinDescriptor();
    EXPECT_TRUE(found.IsStoredSeparately());
    // The count is asserted first, since the next two lines dereference both entries.
    ASSERT_EQ(found.GetSuffixes().GetCount(), 2u);
    EXPECT_EQ(*found.GetSuffixes().GetAt(0), WideString(u"HighDef"));
    EXPECT_EQ(*found.GetSuffixes().GetAt(1), WideString(u"OSX"));
    ScratchFolder again;
    const SkinFolderScope againScope(again.Wide());
    EXPECT_EQ(WriteBelow(read, again), main);
    EXPECT_EQ(ReadAll(again.Path() / "AppSkins" / "Knob" / "Big--HighDef_OSX.skn"),
        ReadAll(root.Path() / "AppSkins" / "Knob" / "Big--HighDef_OSX.skn"));
}

TEST(JsonDescriptorWriter, SkinFileNamesTakeNoReservedCharacter)
{
    ScratchFolder root;
    // No skin folder is set in this test. The file still lands below the root, so the storage's
    // root path is enough to place a control skin.
    WriteBelow(ApplicationWithSeparateFiles(u"Knob", u"Big:Round*"), root);
    EXPECT_TRUE(fs::exists(root.Path() / "AppSkins" / "Knob" / "Big#Round#.skn"));
}

TEST(JsonDescriptorWriter, ClassNamesNeverLeaveTheAppSkinsFolder)
{
    // Class names become folder names, so these try to step out by "..", by an absolute path and
    // by backslashes. The absolute one matters because joining an absolute path to another with
    // the filesystem library drops the left side entirely.
    for (const char16_t* className : {u"../x", u"/tmp/escape", u"..", u"a\\..\\..\\b"}) {
        ScratchFolder root;
        const SkinFolderScope scope(root.Wide());
        const std::string main = WriteBelow(ApplicationWithSeparateFiles(className, u"S"), root);
        ASSERT_FALSE(main.empty());
        for (const auto& entry : fs::recursive_directory_iterator(root.Path())) {
            if (!entry.is_regular_file())
                continue;
            const std::string relative = fs::relative(entry.path(), root.Path()).string();
            // rfind with position 0 can match at the start alone, so this asks whether the
            // relative path begins with one of the two permitted folders.
            EXPECT_TRUE(relative.rfind("AppSkins/", 0) == 0 || relative.rfind("SharedComponents/Skins/", 0) == 0)
                << relative;
        }
        // The reader seeks the file under the safe name the writer gave it, inside the folder too.
        const RCPtr<LApplicationDescriptor> read = ReadBelow(root);
        ASSERT_TRUE(read);
        const LControlDescriptor& mainControl = **(*read->GetAppSkins().GetAt(0))->GetControls().GetAt(0);
        ASSERT_EQ(mainControl.GetSkinDescriptor()->GetSubControls()->GetCount(), 3u);
        // The class read back is the original one, with its slashes and dots. The safe form is
        // used for the folder and never replaces the class name itself.
        EXPECT_EQ(SubControlClass(mainControl, 0), WideString(className));
        const LControlDescriptor& user = **mainControl.GetSkinDescriptor()->GetSubControls()->GetAt(0);
        EXPECT_TRUE(user.GetSkinDescriptor()->IsStoredSeparately());
    }
}

TEST(JsonDescriptorWriter, FailuresLeaveTheOldFiles)
{
    ScratchFolder root;
    JsonSkinStorageBackend storage;
    storage.SetRootPath(root.Wide());
    // An empty application pointer is refused with E_FAIL before there is anything to write.
    EXPECT_EQ(JsonSkinStorageSave::WriteFiles({}, storage, WideString("Application.dsc"), true), E_FAIL);
    root.Write("AppSkins/Application.dsc", "old");
    // A write that cannot finish leaves the old document whole.
    fs::create_directories(root.Path() / "AppSkins" / "Application.dsc.writing");
    // The folder created above occupies the name of the temporary file, Application.dsc.writing,
    // so that file cannot be opened and the save fails before the old document is touched.
    EXPECT_EQ(JsonSkinStorageSave::WriteFiles(Application({AppSkin(u"Main", {})}), storage,
                  WideString("Application.dsc"), true), E_FAIL);
    EXPECT_EQ(ReadAll(root.Path() / "AppSkins" / "Application.dsc"), "old");
    // Clears the obstacle, so that the next failure can come from the file name alone.
    fs::remove(root.Path() / "AppSkins" / "Application.dsc.writing");
    EXPECT_EQ(JsonSkinStorageSave::WriteFiles(Application({}), storage, WideString("../Application.dsc"), true), E_FAIL);
    // From AppSkins, "../Application.dsc" would lead to this path in the root, so this is where a
    // stray file would appear.
    EXPECT_FALSE(fs::exists(root.Path() / "Application.dsc"));
    // A leftover temporary file would have the extension .writing and fail here, because
    // extension() looks at the last dot only.
    for (const auto& entry : fs::recursive_directory_iterator(root.Path()))
        EXPECT_TRUE(entry.is_directory() || entry.path().extension() == ".dsc") << entry.path();
}

TEST(JsonDescriptorWriter, FactorySavesOnlyWithASkinFolder)
{
    ScratchFolder root;
    RCPtr<TestApp> app{new TestApp()};
    // No skin folder is set yet, so the factory has no place to save to and must refuse.
    EXPECT_EQ(app->GetControlFactory()->Save(Application({AppSkin(u"Main", {})})), E_FAIL);
    EXPECT_TRUE(fs::is_empty(root.Path()));

    const SkinFolderScope scope(root.Wide());
    const ControlFactoryRCPtr factory = LControlFactory::Create(WideString("Velmora"));
    root.Write("AppSkins/Application.dsc", TwinDocument().dump());
    // The path given to Load does not exist; the load succeeds because the documents are found in
    // the skin folder set above.
    ASSERT_EQ(factory->Load(WideString("/nowhere"), 9), S_OK); // from the skin folder
    EXPECT_EQ(factory->Save(factory->GetApplicationDescriptor()), S_OK);
    EXPECT_TRUE(fs::exists(root.Path() / "GeneratedCode" / "StringTables.h"));
    // S_FALSE is a success code too, so a check for success alone would not tell the two saves
    // apart. The first save creates the header and the second finds it unchanged.
    EXPECT_EQ(factory->Save(factory->GetApplicationDescriptor()), S_FALSE); // the header is up to date
}

TEST(JsonDescriptorWriter, LooksWithTheirListsPartsAndTextsRoundTrip)
{
    ColorF grey;
    grey.SetARGB(0xFF808080);
    const ConstRCPtr<LColorizer> colorizer = LColorizer::GetAnonymousColorizer(grey, LColorizer::kSolid);
    const ConstRCPtr<LVisualPartDescriptor> face = LVisualPartDescriptor::CreateColorPart(
        WideString("RtFace"), colorizer, BitmapSize{8, 8}, ResizeType::Stretch, 1.0f, ImageReference{});
    // Used by the text of the look and by nothing else, so the round trip also depends on parts
    // reached through a text being collected.
    const ConstRCPtr<LVisualPartDescriptor> ink = LVisualPartDescriptor::CreateColorPart(
        WideString("RtInk"), colorizer, BitmapSize{1, 1}, ResizeType::Tile, 0.5f, ImageReference{});
    DockedPartPlacement edge;
    // Anchored left and top with a width but no height. The record then has offsetLeft 2,
    // offsetTop 0 and width 3: an anchored edge is written even at zero, and the edges and sizes
    // not in use are left out.
    edge.anchors = DockedPartPlacement::kLeft | DockedPartPlacement::kTop;
    edge.offsetLeft = 2;
    edge.hasWidth = true;
    edge.width = 3;
    const ConstRCPtr<LNonClientList> frame =
        LNonClientList::Create(WideString("RtFrame"), {LDockedPart::Create(face, edge)});
    TextPlacement placement;
    // One of the two x offsets is set, and the pair is written as [4,0].
    placement.x.absOffset0 = 4;
    const ConstRCPtr<LLookTextDescriptor> text(new LLookTextDescriptor(placement, ink, ConstRCPtr<LFontDescriptor>()));
    // The four edges are left, top, right and bottom. The different values 1, 2, -3 and -4 would
    // reveal any swap in the client part's record.
    const ConstRCPtr<LLookDescriptorBase> look = LLookDescriptorBase::Create(
        WideString("RtNormal"), LDockedPart::Create(face, DockedPartPlacement::AllEdges(1, 2, -3, -4)), frame, text);
    ASSERT_TRUE(look);
    RCPtr<LookList> looks = LookList::Create();
    looks->Add(RCPtr<LLookDescriptor>(new LLookDescriptor(look)));
    // An empty entry after the real look; it has to survive the round trip as null.
    looks->Add(RCPtr<LLookDescriptor>());
    RCPtr<LControlDescriptor> button = Descriptor(u"Button", u"ok", u"Framework.Panel", u"Main");
    button->GetSkinDescriptor()->SetLookList(looks);
    RCPtr<LControlDescriptor> main = Descriptor(u"Framework.Panel", u"mainControl", u"", u"");
    main->SetSkinDescriptor(
        MakeSkinDescriptor(WideString(u"Main"), WideString(u"Framework.Panel"), WideString(), WideString(), WideString()));
    main->InsertSubControl(button);

    ScratchFolder root;
    const std::string written = WriteBelow(Application({AppSkin(u"RtSkin", {main})}), root);
    OrderedJson document = OrderedJson::parse(written);
    // The hexadecimal digits of an anonymous name are in lower case: 0xFF808080 becomes
    // *0:0xff808080.
    EXPECT_EQ(document["colorizers"][0]["name"], "*0:0xff808080");
    EXPECT_EQ(document["nonClientLists"].dump(),
        R"([{"name":"RtFrame","parts":[{"name":"RtFace","offsetLeft":2,"offsetTop":0,"width":3}]}])");
    EXPECT_EQ(document["looks"][0]["clientPart"].dump(),
        R"({"name":"RtFace","offsetLeft":1,"offsetTop":2,"offsetRight":-3,"offsetBottom":-4})");
    EXPECT_EQ(document["looks"][0]["text"]["xAbsOffset"].dump(), "[4,0]");
    EXPECT_EQ(document["looks"][0]["text"]["part"], "RtInk");
    EXPECT_EQ(document["controls"][0]["lookList"].dump(), R"(["RtNormal",null])");

    ScratchFolder again;
    EXPECT_EQ(WriteBelow(ReadBelow(root), again), written);

    // An entry whose text override says "no text" writes its look without one.
    RCPtr<LookList> plain = LookList::Create();
    RCPtr<LLookDescriptor> noText(new LLookDescriptor(look));
    // Empty pointers leave the client part and the frame without an override. For the text an
    // empty pointer would likewise say nothing, so a special descriptor stands for "no text" and
    // hides the one the look has.
    noText->SetOverrides(ConstRCPtr<LDockedPart>(), ConstRCPtr<LNonClientList>(), NoLookTextDescriptor());
    plain->Add(noText);
    JsonDescriptorWriter context;
    EXPECT_FALSE(context.WriteLook(*noText).contains("text"));
}

// The fixed start of the header, compared byte for byte. It ends with one blank line, after which
// the tests add the symbols, another line feed and the closing #endif.
const char* const kHeaderTop =
    "//////////////////////////////////////////////////////////////////////////////////////////\n"
    "// This file is created by Farrowkit as part of the build of an KXFramework Application.\n"
    "// Don't modify this file. All modifications will be lost during the build process.\n"
    "//////////////////////////////////////////////////////////////////////////////////////////\n"
    "\n"
    "#ifndef APPLICATION_STRINGTABLES_H\n"
    "#define APPLICATION_STRINGTABLES_H\n"
    "\n"
    "using StringID = const _TCHAR * const;\n"
    "\n";

// The set drops duplicates and keeps the identifiers sorted, which is the order the header lists
// them in.
std::set<WideString> Ids(std::initializer_list<const char*> ids)
{
    std::set<WideString> set;
    for (const char* id : ids)
        set.insert(WideString(id));
    return set;
}

TEST(StringTableHeader, ExactText)
{
    EXPECT_EQ(MakeStringTableHeaderText({}), std::string(kHeaderTop) + "\n#endif //!APPLICATION_STRINGTABLES_H\n");
    // Symbols are padded to the longest one so that the equals signs line up: SID_LABEL_LOOK has
    // 14 characters and SID_ITEM_00 has 11, so three spaces are added. Capitals sort before lower
    // case, which puts "a" last.
    EXPECT_EQ(MakeStringTableHeaderText(Ids({"LABEL", "ITEM.00", "a", "LABEL.LOOK"})),
        std::string(kHeaderTop) + "StringID SID_ITEM_00    = _T(\"ITEM.00\");\n"
                                  "StringID SID_LABEL      = _T(\"LABEL\");\n"
                                  "StringID SID_LABEL_LOOK = _T(\"LABEL.LOOK\");\n"
                                  "StringID SID_a          = _T(\"a\");\n"
                                  "\n#endif //!APPLICATION_STRINGTABLES_H\n");
    // Sorting goes by the identifier and not by the symbol: '-' is 0x2D, '.' is 0x2E and '_' is
    // 0x5F, which gives the order of the three lines.
    EXPECT_EQ(MakeStringTableHeaderText(Ids({"A.B", "A-B", "A_B"})),
        std::string(kHeaderTop) + "StringID SID_A_B = _T(\"A-B\");\n"
                                  "StringID SID_A_B = _T(\"A.B\");\n"
                                  "StringID SID_A_B = _T(\"A_B\");\n"
                                  "\n#endif //!APPLICATION_STRINGTABLES_H\n");
    // A quote or a backslash neither ends the literal nor enters the symbol.
    EXPECT_EQ(MakeStringTableHeaderText(Ids({"say\"hi\\", "x y+z"})),
        std::string(kHeaderTop) + "StringID SID_say_hi_ = _T(\"say\\\"hi\\\\\");\n"
                                  "StringID SID_x_y_z   = _T(\"x y+z\");\n"
                                  "\n#endif //!APPLICATION_STRINGTABLES_H\n");
}

TEST(StringTableHeader, WrittenOnlyWhenChanged)
{
    RCPtr<LControlDescriptor> control = Descriptor(u"Button", u"ok", u"", u"");
    const RCPtr<LApplicationDescriptor> application = Application({AppSkin(u"Main", {control}, {}, Table(u"LABEL", u"x"))});
    EXPECT_EQ(WriteStringTableHeader(application), E_FAIL); // no skin folder: nothing written

    ScratchFolder root;
    const SkinFolderScope scope(root.Wide());
    const fs::path header = root.Path() / "GeneratedCode" / "StringTables.h";
    // The old text is far longer than the new header, so a write that did not cut the file off
    // would leave some of it at the end.
    root.Write("GeneratedCode/StringTables.h", std::string(4000, 'x'));
    EXPECT_EQ(WriteStringTableHeader(application), S_OK);
    const std::string expected = MakeStringTableHeaderText(Ids({"LABEL"}));
    EXPECT_EQ(ReadAll(header), expected); // the longer old text left no tail

    // Sets the file's time back by an hour. A rewrite would then change the time visibly even on a
    // file system with coarse time stamps, and without any waiting.
    const auto past = fs::last_write_time(header) - std::chrono::hours(1);
    fs::last_write_time(header, past);
    EXPECT_EQ(WriteStringTableHeader(application), S_FALSE);
    // Equal contents alone could not show this; the unchanged time proves that the file was not
    // written again.
    EXPECT_EQ(fs::last_write_time(header), past);
    EXPECT_EQ(ReadAll(header), expected);
}

} // namespace
} // namespace KX
