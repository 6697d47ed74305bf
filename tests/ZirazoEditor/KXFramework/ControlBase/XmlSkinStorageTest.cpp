// The XML skin storage: the value forms, string-table documents, the skins document's elements
// (skins, sub-controls with layouts and fonts, create parameters, look lists, colorizers,
// parts), misplaced elements and broken documents, and the factory's fallback load.

#include "DescriptorTestSupport.h"
#include "JsonTestSupport.h"

#include "KXFramework/ControlBase/SkinStorage/XmlSkinStorageBackend.h"
#include "KXFramework/ControlBase/SkinStorage/XmlSkinValues.h"
#include "KXFramework/ControlBase/SkinStorage/SkinUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace KX {
namespace {
using namespace Testing;

// Writes the document into the folder and loads it in the given mode.
HRESULT LoadText(XmlSkinStorageBackend& reader, const ScratchFolder& folder, const std::string& text, bool strings)
{
    // The counter is shared by all tests of the process, so each call writes a new file (doc1.xml,
    // doc2.xml and so on) and a second load in the same folder never overwrites the first
    // document.
    static int counter = 0;
    const std::string name = "doc" + std::to_string(++counter) + ".xml";
    folder.Write(name, text);
    const WideString path((folder.Path() / name).string().c_str());
    return strings ? reader.LoadStringTableDocument(path) : reader.LoadSkins(path);
}

// Looks up the id, then the language. A miss returns a marker text in place of a failure, so the
// comparison in the calling test shows which of the two steps found nothing.
WideString Text(const LStringTable& table, const char* id, int32_t language)
{
    const auto entry = table.GetEntries().find(WideString(id));
    if (entry == table.GetEntries().end())
        return WideString("<no id>");
    const auto text = entry->second.strings.find(language);
    return text == entry->second.strings.end() ? WideString("<no language>") : text->second;
}

// Finds a table by its owner and control pair and returns null if there is none. The pointer is
// borrowed from the reader's map, so it must not outlive the reader; tests check it with ASSERT_NE
// before they dereference it.
const LStringTable* TableOf(const XmlSkinStorageBackend& reader, const char* owner, const char* control)
{
    const auto found = reader.GetStringTables().find(XmlStringTableKey{WideString(owner), WideString(control)});
    return found == reader.GetStringTables().end() ? nullptr : found->second.Get();
}

// Sends a colour through the parser that the ValueForms test covers, so the colorizer test can
// write its colours as the document does.
ColorF ReadColorFor(const char* text)
{
    return XmlSkinValues::ReadColor(WideString(text));
}

// Checks nothing on the way: the descriptor must have a skin descriptor and the index must be
// below the sub-control count. GetAt yields a pointer to a counted pointer, hence the two
// dereferences.
const LControlDescriptor& SubControlAt(const LControlDescriptor& descriptor, uint32_t index)
{
    return **descriptor.GetSkinDescriptor()->GetSubControls()->GetAt(index);
}

TEST(XmlSkinValues, ValueForms)
{
    using namespace XmlSkinValues;
    // The flag word is compared with its case, so "true" and "1" both count as false.
    EXPECT_TRUE(ReadFlag(WideString("True")));
    EXPECT_FALSE(ReadFlag(WideString("true")));
    EXPECT_FALSE(ReadFlag(WideString("1")));

    struct ShortCase {
        const char* text;
        int32_t value;
    };
    // After a lower-case "0x" at most four hex digits are read, so "0x12345" gives 0x1234, and
    // reading stops at the first other character, so "0x1G5" gives 1. "0X10" is not taken as hex;
    // read as decimal it ends at the X and gives 0.
    for (const ShortCase& c : {ShortCase{"0x1F", 0x1F}, ShortCase{"0x12345", 0x1234}, ShortCase{"0x1G5", 1},
             ShortCase{"0x", 0}, ShortCase{"0xg", 0}, ShortCase{"0X10", 0}, ShortCase{"42", 42},
             ShortCase{"-7", -7}, ShortCase{"abc", 0}, ShortCase{" 12x", 12}})
        EXPECT_EQ(ReadShortHexOrDecimal(WideString(c.text)), c.value) << c.text;

    // Language ids accept both "0x" and "0X" and are not cut to four digits. A value that does not
    // fit, such as 0x1FFFFFFFF or 99999999999, becomes 0 and is not clamped.
    for (const ShortCase& c : {ShortCase{"0x7C04", 0x7C04}, ShortCase{"31748", 0x7C04}, ShortCase{"0X7c04", 0x7C04},
             ShortCase{"0x", 0}, ShortCase{"", 0}, ShortCase{"-9", -9}, ShortCase{"0x1FFFFFFFF", 0},
             ShortCase{"99999999999", 0}, ShortCase{"12ab", 12}, ShortCase{"9", 9}})
        EXPECT_EQ(ReadLanguageId(WideString(c.text)), c.value) << c.text;

    EXPECT_FLOAT_EQ(ReadNumber(WideString("0.25")), 0.25f);
    EXPECT_FLOAT_EQ(ReadNumber(WideString("x")), 0.0f);
    EXPECT_EQ(ReadWholeNumber(WideString("16px")), 16);
    // Unlike a language id, a whole number that is too large is clamped to the largest 32-bit
    // value.
    EXPECT_EQ(ReadWholeNumber(WideString("99999999999")), INT32_MAX);

    struct ColorCase {
        const char* text;
        uint32_t argb;
    };
    // After "0x" the digits fill the colour from the alpha byte down and missing ones are zero, so
    // "0x80" becomes 0x80000000. Six digits without the prefix leave alpha at 0, as "FF0000"
    // shows, and the three digits of "123" give 0.
    for (const ColorCase& c : {ColorCase{"0x80FF0000", 0x80FF0000u}, ColorCase{"FF0000", 0x00FF0000u},
             ColorCase{"0x80", 0x80000000u}, ColorCase{"123", 0u}, ColorCase{"", 0u}})
        EXPECT_EQ(ReadColor(WideString(c.text)).ToARGB(), c.argb) << c.text;
}

TEST(XmlSkinStorage, StringTableDocuments)
{
    ScratchFolder folder;
    XmlSkinStorageBackend reader(WideString("Velmora"));
    // The table ID is split at the bars into owner and control. "Dialog|okButton" gives both,
    // "Velmora" has an empty control, and "|panel|extra" has an empty owner and loses its third
    // piece.
    const std::string first = R"(<Strings Name="ignored">
  <StringTable ID="Dialog|okButton"><String ID="LABEL"><Locale LCID="9">OK</Locale>
      <Locale LCID="0x7C04">A</Locale><Locale LCID="31748">B</Locale></String></StringTable>
  <StringTable ID="Velmora"><String ID="TITLE"><Locale LCID="9">Line 1
Line 2 &amp; more</Locale></String></StringTable>
  <StringTable ID="|panel|extra"><String ID="X"><Locale LCID="7">Hallo</Locale></String></StringTable>
</Strings>)";
    ASSERT_EQ(LoadText(reader, folder, first, true), S_OK);
    ASSERT_NE(TableOf(reader, "Dialog", "okButton"), nullptr);
    EXPECT_EQ(Text(*TableOf(reader, "Dialog", "okButton"), "LABEL", 9), WideString("OK"));
    // 31748 is 0x7C04 in decimal, so both Locale elements address the same language. Their texts
    // are appended in document order, "A" and then "B", and the second does not replace the first.
    EXPECT_EQ(Text(*TableOf(reader, "Dialog", "okButton"), "LABEL", 0x7C04), WideString("AB"));
    ASSERT_NE(TableOf(reader, "Velmora", ""), nullptr);
    // The line break stays in the text and the entity is decoded. Pieces of one Locale text are
    // joined, which differs from create parameters, where the last piece replaces the earlier
    // ones.
    EXPECT_EQ(Text(*TableOf(reader, "Velmora", ""), "TITLE", 9), WideString("Line 1\nLine 2 & more"));
    ASSERT_NE(TableOf(reader, "", "panel"), nullptr);
    EXPECT_EQ(Text(*TableOf(reader, "", "panel"), "X", 7), WideString("Hallo"));
    EXPECT_EQ(TableOf(reader, "Dialog", "okButton")->GetEntries().at(WideString("LABEL")).help, WideString());

    // A second document fills the same table; elements outside every table are ignored.
    const std::string second = R"(<Root><String ID="LOST"><Locale LCID="9">x</Locale></String>
  <StringTable ID="Dialog|okButton"><String ID="HELP"><Locale LCID="9">Help</Locale></String></StringTable></Root>)";
    ASSERT_EQ(LoadText(reader, folder, second, true), S_OK);
    // The label from the first document must survive the second load, which only adds an entry to
    // the same table.
    EXPECT_EQ(Text(*TableOf(reader, "Dialog", "okButton"), "LABEL", 9), WideString("OK"));
    EXPECT_EQ(Text(*TableOf(reader, "Dialog", "okButton"), "HELP", 9), WideString("Help"));
    // Still the three tables of the first document: the second one reused "Dialog|okButton", and
    // its LOST string, placed outside a table, created none.
    EXPECT_EQ(reader.GetStringTables().size(), 3u);
}

TEST(XmlSkinStorage, RootIsSkippedWhateverItsName)
{
    ScratchFolder folder;
    // "Application" and "Skins" have a meaning further down in a document, but as the root they
    // are only a container. The Name="Other" on the root must therefore leave the application name
    // as the constructor set it.
    for (const char* root : {"Skins", "Application", "Anything"}) {
        XmlSkinStorageBackend reader(WideString("Velmora"));
        const std::string text = std::string("<") + root + R"( Name="Other"><Skin Name="Main"/></)" + root + ">";
        ASSERT_EQ(LoadText(reader, folder, text, false), S_OK) << root;
        EXPECT_EQ(reader.GetApplicationName(), WideString("Velmora")) << root;
        EXPECT_EQ(reader.GetSkins().GetCount(), 1u) << root;
    }
    XmlSkinStorageBackend reader(WideString("Velmora"));
    // One level below the root the same element does set the application name.
    ASSERT_EQ(LoadText(reader, folder, R"(<R><Application Name="Other"/></R>)", false), S_OK);
    EXPECT_EQ(reader.GetApplicationName(), WideString("Other"));
    // The same reader still holds "Other" here. An Application element without a Name clears the
    // stored name; it does not keep the earlier one.
    ASSERT_EQ(LoadText(reader, folder, R"(<R><Application/></R>)", false), S_OK);
    EXPECT_EQ(reader.GetApplicationName(), WideString());
}

// Loaded by two tests, so a change here affects both. Incomplete entries stand beside complete
// ones: halfFade has no GradientEndY, NoLoc has no ImageLocY, the part Nothing names a colorizer
// that is not defined, and unskinned has no Skin element.
const char* const kSkinsDocument = R"(<Skins>
  <Colorizers>
    <Colorizer Name="red" ColorType="Color" Color="0x80FF0000"/>
    <Colorizer Name="fade" ColorType="LinearGradient" Color="FF0000" GradientEndColor="0x40" GradientStartX="0"
        GradientStartY="0" GradientEndX="1" GradientEndY="1"/>
    <Colorizer Name="halfFade" ColorType="LinearGradient" Color="FF0000" GradientEndColor="0x40"
        GradientStartX="0" GradientStartY="0" GradientEndX="1"/>
  </Colorizers>
  <Parts>
    <Part Name="Knob" Width="10" Height="12" ResizeType="Tile" ImageFile="Knobs/BIG.png" ImageLocX="2" ImageLocY="3"/>
    <Part Name="Fill" Width="4" Height="5" ResizeType="stretch" ColorizerName="red" ColorizerAlphaMod="0.5"/>
    <Part Name="Nothing" Width="4" Height="5" ResizeType="Tile" ColorizerName="missing"/>
    <Part Name="NoLoc" Width="4" Height="5" ResizeType="Center" ImageFile="a.png" ImageLocX="1"/>
  </Parts>
  <LookLists>
    <LookList Name="three" NumLooks="3"><Look Name="nothing" Index="1"/></LookList>
  </LookLists>
  <Application Name="Velmora"/>
  <Skins>
    <Skin Name="Main" FontName="Sans" FontSize="11" FontStyle="0x1">
      <FontLocale LCID="9"/>
      <SubControl Class="Dialog" Name="dialog" TabStop="5" IsVisible="False" LayoutOrder="0x2" FontName="Sans"
          FontSize="12" FontStyle="2" FontInheritsFromParent="False" FontSizeIsRelative="True"
          XPositionToControl="Screen" YPositionToControl="Active Window" XSizeToControl="okButton" YSizeToControl="Self"
          XPositionAbs="16" XSizeRel="0.5" XMinSizeToControl="Children" YMaxSizeToControl="Self" YMaxSizeAbs="-3"
          XPlacementAnchor="0.25" XIsDocked="True" ClipToParent="False" Z_Order="4" TextDecoration="underline"
          TextOverflowXType="Wrap" TextOverflowYType="Wrap">
        <Skin Name="DialogSkin" LookList="three"/>
        <CreateParamList><CreateParam ID="count" Type="Integer">4&amp;2</CreateParam>
          <CreateParam ID="odd" Type="Other">v</CreateParam></CreateParamList>
        <SubControl Class="Button" Name="zButton" LayoutOrder="1" TabStop="3" IsVisible="False"><Skin Name="B"/></SubControl>
        <SubControl Class="Button" Name="aButton" LayoutOrder="1"><Skin Name="B"/></SubControl>
        <SubControl Class="Button" Name="first" LayoutOrder="0" XPositionToControl="aButton"><Skin Name="B"/></SubControl>
      </SubControl>
      <SubControl Class="Panel" Name="later" LayoutOrder="0"><Skin Name="P"/></SubControl>
      <SubControl Class="Panel" Name="unskinned" FontName="Sans" FontSize="30"/>
    </Skin>
  </Skins>
</Skins>)";

TEST(XmlSkinStorage, SkinsDocument)
{
    ScratchFolder folder;
    XmlSkinStorageBackend reader(WideString("Velmora"));
    reader.SetLocation(folder.Wide());
    ASSERT_EQ(LoadText(reader, folder, kSkinsDocument, false), S_OK);
    ASSERT_EQ(reader.GetSkins().GetCount(), 1u);
    const LControlDescriptor& root = **reader.GetSkins().GetAt(0);
    EXPECT_EQ(root.GetSkinDescriptor()->GetSkinName(), WideString("Main"));
    EXPECT_EQ(root.GetFont()->family, WideString("Sans"));
    EXPECT_FLOAT_EQ(root.GetFont()->size, 11.0f);
    // The document writes this style as "0x1", so font styles accept the hex form as well as plain
    // digits.
    EXPECT_EQ(root.GetFont()->style, 1);

    // The root's sub-controls stay in document order.
    ASSERT_EQ(root.GetSkinDescriptor()->GetSubControls()->GetCount(), 3u);
    // dialog has layout order 2 and later has 0, so sorting would have put later first. Only the
    // levels below are sorted, as the checks on dialog's own children show.
    const LControlDescriptor& dialog = SubControlAt(root, 0);
    EXPECT_EQ(SubControlAt(root, 1).GetControlName(), WideString("later"));
    EXPECT_EQ(dialog.GetClassName(), WideString("Dialog"));
    EXPECT_EQ(dialog.GetControlName(), WideString("dialog"));
    EXPECT_EQ(dialog.GetSkinDescriptor()->GetSkinName(), WideString("DialogSkin"));
    ASSERT_TRUE(dialog.GetSkinDescriptor()->GetLookList());
    // The count comes from NumLooks="3". The list in the document fills no more than one slot, and
    // the look it names is not defined there.
    EXPECT_EQ(dialog.GetSkinDescriptor()->GetLookList()->GetCount(), 3u);

    const LLayoutDescriptor& layout = *dialog.GetLayout();
    EXPECT_EQ(layout.tabStop, RCPtr<LLayoutDescriptor>(new LLayoutDescriptor())->tabStop); // direct child of a top-level Skin
    // The document says IsVisible="False", but like the tab stop this is not taken over for a
    // direct child of a top-level skin. zButton, one level deeper, takes both its tab stop 3 and
    // its hidden state.
    EXPECT_TRUE(layout.visible);
    EXPECT_EQ(layout.layoutOrder, 2);
    EXPECT_FALSE(layout.clip);
    EXPECT_EQ(layout.zOrder, 4);
    // Certain words select a reference kind: for positions "Screen" gives the parent kind and
    // "Active Window" the client kind. Text that is no such word is taken as a control name, which
    // is how XSizeToControl="okButton" becomes a named reference that keeps the name.
    EXPECT_EQ(layout.xPosition.reference, kPositionParent);
    EXPECT_EQ(layout.yPosition.reference, kPositionClient);
    EXPECT_EQ(layout.xSize.reference, kSizeNamed);
    EXPECT_EQ(layout.xSize.referenceName, WideString("okButton"));
    EXPECT_EQ(layout.ySize.reference, kSizeSelf);
    EXPECT_EQ(layout.xPosition.absOffset, 16.0);
    EXPECT_FLOAT_EQ(layout.xSize.relOffset, 0.5f);
    EXPECT_FLOAT_EQ(layout.xPosition.anchor, 0.25f);
    EXPECT_TRUE(layout.xDocked);
    // "Children" is no reference word for a minimum size, so it is stored as the name of a
    // control.
    EXPECT_EQ(layout.xMinSize.reference, kLimitNamed);
    EXPECT_EQ(layout.xMinSize.referenceName, WideString("Children"));
    EXPECT_EQ(layout.yMaxSize.reference, kLimitSelf);
    EXPECT_EQ(layout.yMaxSize.absOffset, -3.0);

    const LFontDescriptor& font = *dialog.GetFont();
    EXPECT_EQ(font.family, WideString("Sans"));
    EXPECT_FLOAT_EQ(font.size, 12.0f);
    EXPECT_EQ(font.style, 2);
    EXPECT_TRUE(font.sizeIsRelative);
    // FontInheritsFromParent is kept on the control descriptor and not on the font, unlike the
    // other font attributes checked here.
    EXPECT_FALSE(dialog.InheritsFromParent());
    EXPECT_EQ(font.textDecoration, WideString("underline"));
    EXPECT_EQ(font.xOverflow, LFontDescriptor::kOverflowWrap);
    EXPECT_EQ(font.yOverflow, LFontDescriptor::kOverflowClip); // "Wrap" leaves y as a new descriptor has it

    // A create parameter split by an entity keeps its last piece; an unknown type keeps no name.
    ASSERT_TRUE(dialog.GetCreateParams());
    WideString value;
    ASSERT_TRUE(dialog.GetCreateParams()->FindParam(WideString("count"), value));
    // The content 4&amp;2 arrives in pieces and each one overwrites the value before it, so of
    // "4", "&" and "2" only "2" is left.
    EXPECT_EQ(value, WideString("2"));
    EXPECT_EQ(dialog.GetCreateParams()->GetEntries().at(WideString("count")).typeName, WideString("Integer"));
    // The entry itself must exist, since at() throws for an absent key; only its type name is left
    // empty.
    EXPECT_EQ(dialog.GetCreateParams()->GetEntries().at(WideString("odd")).typeName, WideString());

    // Deeper sub-controls are sorted by layout order, then name, and take their tab stops.
    ASSERT_EQ(dialog.GetSkinDescriptor()->GetSubControls()->GetCount(), 3u);
    // The document lists zButton, aButton and first, with the orders 1, 1 and 0. The lowest order
    // moves first to the front, and the tie at 1 is settled by name, which puts aButton before
    // zButton.
    EXPECT_EQ(SubControlAt(dialog, 0).GetControlName(), WideString("first"));
    EXPECT_EQ(SubControlAt(dialog, 1).GetControlName(), WideString("aButton"));
    EXPECT_EQ(SubControlAt(dialog, 2).GetControlName(), WideString("zButton"));
    EXPECT_EQ(SubControlAt(dialog, 2).GetLayout()->tabStop, 3);
    EXPECT_FALSE(SubControlAt(dialog, 2).GetLayout()->visible);
    // A control name in a position attribute gives the sibling kind, where sizes and limits have a
    // named kind. The name is kept, so the reference does not depend on where aButton ends up
    // after sorting.
    EXPECT_EQ(SubControlAt(dialog, 0).GetLayout()->xPosition.reference, kPositionSibling);
    EXPECT_EQ(SubControlAt(dialog, 0).GetLayout()->xPosition.referenceName, WideString("aButton"));
    // The owner is the directly enclosing sub-control: its class and the name of its skin, not
    // those of the root skin Main.
    EXPECT_EQ(SubControlAt(dialog, 0).GetOwnerClassName(), WideString("Dialog"));
    EXPECT_EQ(SubControlAt(dialog, 0).GetOwnerSkinName(), WideString("DialogSkin"));

    // Without a Skin element no font is applied.
    const LControlDescriptor& unskinned = SubControlAt(root, 2);
    EXPECT_EQ(unskinned.GetFont()->family, WideString());
    EXPECT_FALSE(unskinned.GetSkinDescriptor());
}

TEST(XmlSkinStorage, ColorizersPartsAndImageNames)
{
    ScratchFolder folder;
    XmlSkinStorageBackend reader(WideString("Velmora"));
    // The location is set before the load because the image names of parts are joined with it; the
    // "::" shows up at the front of the Knob's file name below.
    reader.SetLocation(WideString("::"));
    ASSERT_EQ(LoadText(reader, folder, kSkinsDocument, false), S_OK);

    const ConstRCPtr<LVisualPartDescriptor> knob = LVisualPartDescriptor::FindPart(WideString("Knob"), false);
    ASSERT_TRUE(knob);
    // The document has "Knobs/BIG.png". The whole relative path is put in lower case, folder
    // included, before the location goes in front.
    EXPECT_EQ(knob->GetImage().fileName, WideString("::knobs/big.png"));
    EXPECT_EQ(knob->GetImage().x, 2);
    EXPECT_EQ(knob->GetImage().height, 12);
    EXPECT_EQ(knob->GetResizeType(), ResizeType::Tile);
    const WideStringArray names = reader.GetImageFileNames();
    // The list keeps names in lower case and without the location. The a.png of the part NoLoc is
    // not in it, since that part was never made.
    ASSERT_EQ(names.GetCount(), 1u);
    EXPECT_EQ(*names.GetAt(0), WideString("knobs/big.png"));

    const ConstRCPtr<LVisualPartDescriptor> fill = LVisualPartDescriptor::FindPart(WideString("Fill"), false);
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->GetResizeType(), ResizeType::Stretch); // lower-case "stretch" is no word, still stretch
    EXPECT_EQ(fill->GetSize().width, 4);
    EXPECT_FLOAT_EQ(fill->GetAlphaModulation(), 0.5f);
    ASSERT_TRUE(fill->GetColorizer());
    // The part refers to its colorizer by name, and the alpha of 0x80 in the colour stays separate
    // from the part's own alpha factor of 0.5.
    EXPECT_EQ(fill->GetColorizer()->GetColor().ToARGB(), 0x80FF0000u);
    // Neither part is created, and the load still succeeds: the first names a colorizer that does
    // not exist, the second gives ImageLocX without ImageLocY.
    EXPECT_FALSE(LVisualPartDescriptor::FindPart(WideString("Nothing"), false));
    EXPECT_FALSE(LVisualPartDescriptor::FindPart(WideString("NoLoc"), false));

    const ConstRCPtr<LColorizer> fade = LColorizer::GetColorizer(WideString("fade"), ReadColorFor("FF0000"),
        LColorizer::kLinearGradient, ReadColorFor("0x40"), 0, 0, 1, 1);
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->GetType(), LColorizer::kLinearGradient);
    // With GradientEndY absent the gradient is incomplete, so this colorizer is expected as a
    // solid one although its ColorType says LinearGradient.
    const ConstRCPtr<LColorizer> halfFade =
        LColorizer::GetColorizer(WideString("halfFade"), ReadColorFor("FF0000"), LColorizer::kSolid);
    ASSERT_TRUE(halfFade);
    EXPECT_EQ(halfFade->GetType(), LColorizer::kSolid);
}

TEST(XmlSkinStorage, LookDefinitionsAndLookLists)
{
    ScratchFolder folder;
    XmlSkinStorageBackend reader(WideString("Velmora"));
    // The elements build on each other by name: xlGrey colours the part xlFace, the looks place
    // that part, xlList puts the looks into slots, and the sub-control's skin names the list. The
    // looks are reached again through that chain.
    const std::string document = R"(<S>
      <Colorizer Name="xlGrey" ColorType="Color" Color="FF808080"/>
      <Part Name="xlFace" Width="8" Height="8" ResizeType="Stretch" ColorizerName="xlGrey"/>
      <Looks>
        <Look Name="xlNormal"><ClientPart Name="xlFace" OffsetLeft="1" OffsetTop="2" OffsetRight="-3" OffsetBottom="0x4"/>
          <NonClientParts Name="xlFrame"><NonClientPart Name="xlFace" OffsetLeft="2" Width="3"/>
            <NonClientPart Name="missing" OffsetLeft="2"/></NonClientParts>
          <TextProperties TextLeftRel="0" TextLeftAbs="4" TextRightRel="1" TextRightAbs="0" TextHAlign="0.5" TextTopRel="0"
              TextTopAbs="0" TextBottomRel="1" TextBottomAbs="0" TextVAlign="0.5" TextForegroundPart="xlFace"/></Look>
        <Look Name="xlNoClient"><NonClientParts Name="xlEdge"><NonClientPart Name="xlFace" OffsetTop="0" Height="2"/>
          </NonClientParts><TextProperties TextForegroundPart="xlFace"/></Look>
        <Look Name="xlNormal"><ClientPart Name="xlFace" OffsetLeft="9" OffsetTop="9" OffsetRight="9" OffsetBottom="9"/></Look>
      </Looks>
      <LookList Name="xlList" NumLooks="3"><Look Name="xlNormal" Index="0"/><Look Name="xlNoClient" Index="1"/></LookList>
      <Skin Name="M"><SubControl Class="B" Name="b"><Skin Name="S" LookList="xlList"/></SubControl></Skin></S>)";
    ASSERT_EQ(LoadText(reader, folder, document, false), S_OK);
    const LControlDescriptor& button = SubControlAt(**reader.GetSkins().GetAt(0), 0);
    const LookList& looks = *button.GetSkinDescriptor()->GetLookList();
    // The count is NumLooks and not the number of Look elements, of which the list has two.
    ASSERT_EQ(looks.GetCount(), 3u);
    ASSERT_TRUE(*looks.GetAt(0));
    const LLookDescriptorBase& content = *(*looks.GetAt(0))->GetContent();
    EXPECT_EQ(content.GetName(), WideString("xlNormal"));
    // The attribute is "0x4", so offsets accept the hex form too.
    EXPECT_EQ(content.GetClientPart()->GetPlacement().offsetBottom, 4);
    // Each offset attribute that is present sets one bit. All four make 15; the non-client part
    // with OffsetLeft alone has 1, and its Width is recorded in hasWidth and not as an anchor.
    EXPECT_EQ(content.GetClientPart()->GetPlacement().anchors, 15);
    ASSERT_TRUE(content.GetNonClientList());
    EXPECT_EQ(content.GetNonClientList()->GetName(), WideString("xlFrame"));
    // xlFrame lists two parts, but "missing" is not defined anywhere, so it is left out and the
    // list keeps one.
    ASSERT_EQ(content.GetNonClientList()->GetCount(), 1u);
    EXPECT_EQ(content.GetNonClientList()->GetPart(0)->GetPlacement().anchors, 1);
    EXPECT_TRUE(content.GetNonClientList()->GetPart(0)->GetPlacement().hasWidth);
    ASSERT_TRUE(content.GetText());
    EXPECT_EQ(content.GetText()->GetPlacement().x.absOffset0, 4);
    // A look without a client part is a look of its other parts; the first definition wins.
    ASSERT_TRUE(*looks.GetAt(1) && (*looks.GetAt(1))->GetContent());
    const LLookDescriptorBase& edge = *(*looks.GetAt(1))->GetContent();
    EXPECT_EQ(edge.GetName(), WideString("xlNoClient"));
    EXPECT_FALSE(edge.GetClientPart());
    ASSERT_TRUE(edge.GetNonClientList());
    EXPECT_EQ(edge.GetNonClientList()->GetCount(), 1u);
    EXPECT_FALSE(edge.GetText()) << "its text lacks the required attributes";
    // The document defines xlNormal twice, with left offsets 1 and 9. Finding 1 shows that the
    // later definition did not replace the registered one.
    EXPECT_EQ(LLookDescriptorBase::GetNamedLook(WideString("xlNormal"), false)->GetClientPart()->GetPlacement().offsetLeft, 1);
}

TEST(XmlSkinStorage, FontTranslationsFollowTheReaderLanguage)
{
    ScratchFolder folder;
    XmlSkinStorageBackend reader(WideString("Velmora"));
    // The string document must be loaded first: its locale 17 is the language by which the font
    // translations of the skins document are chosen.
    ASSERT_EQ(LoadText(reader, folder, R"(<S><StringTable ID="x"><String ID="a"><Locale LCID="17">t</Locale>
        </String></StringTable></S>)", true), S_OK);
    // 0x11 is 17, so only the translations after the second FontLocale apply. "Wrong" belongs to
    // language 9, and of the two entries for Sans under 17 the first one is used, giving "Gothic".
    const std::string skins = R"(<S><Skin Name="Main" FontName="Sans">
      <FontLocale LCID="9"/><FontXLat Name="Sans" XLat="Wrong"/>
      <FontLocale LCID="0x11"/><FontXLat Name="Sans" XLat="Gothic"/><FontXLat Name="Sans" XLat="Second"/>
      <SubControl Class="Panel" Name="p" FontName="Sans"><Skin Name="P"/></SubControl>
    </Skin></S>)";
    ASSERT_EQ(LoadText(reader, folder, skins, false), S_OK);
    const LControlDescriptor& root = **reader.GetSkins().GetAt(0);
    // The translation is a child of the very Skin element that names the font, and it still
    // reaches that skin's own font as well as the sub-control's.
    EXPECT_EQ(root.GetFont()->family, WideString("Gothic"));
    EXPECT_EQ(SubControlAt(root, 0).GetFont()->family, WideString("Gothic"));
}

TEST(XmlSkinStorage, MisplacedElementsAreIgnored)
{
    ScratchFolder folder;
    struct Case {
        const char* name;
        const char* document;
    };
    // Each document is well-formed XML, so a misplaced or incomplete element must be skipped and
    // the load must return S_OK. The look counts of -2 and 2000000000 must not make the load fail
    // either.
    const Case cases[] = {
        {"sub-control outside every skin", R"(<S><SubControl Class="A" Name="a"><Skin Name="s"/></SubControl></S>)"},
        {"sub-control under one without skin", R"(<S><Skin Name="M"><SubControl Class="A" Name="a">
            <SubControl Class="B" Name="b"/><LookList Name="l" NumLooks="2"/></SubControl></Skin></S>)"},
        {"font translation outside a skin", R"(<S><FontLocale LCID="-1"/><FontXLat Name="a" XLat="b"/></S>)"},
        {"skin without name", R"(<S><Skin><SubControl Class="A" Name="a"/></Skin></S>)"},
        {"look index out of range", R"(<S><LookList Name="l" NumLooks="2"><Look Name="x" Index="5"/>
            <Look Name="x" Index="-1"/></LookList></S>)"},
        {"negative and huge look counts", R"(<S><LookList Name="l" NumLooks="-2"><Look Name="x" Index="0"/></LookList>
            <LookList Name="m" NumLooks="2000000000"/></S>)"},
        {"look reference without list", R"(<S><Look Name="x" Index="0"/></S>)"},
        {"unbalanced ends", R"(<S><Skin Name="M"></Skin></S>)"},
        {"create parameter without list", R"(<S><CreateParam ID="a" Type="String">v</CreateParam></S>)"},
        {"part and colorizer without attributes", R"(<S><Part Name="p"/><Colorizer Name="c"/></S>)"},
    };
    for (const Case& c : cases) {
        // A new reader for each case keeps skins and lists of one document from influencing the
        // next.
        XmlSkinStorageBackend reader(WideString("Velmora"));
        EXPECT_EQ(LoadText(reader, folder, c.document, false), S_OK) << c.name;
    }
    XmlSkinStorageBackend reader(WideString("Velmora"));
    // This relies on the position in the table: index 1 is the sub-control under one without a
    // skin. A case inserted before it would change what is checked here.
    ASSERT_EQ(LoadText(reader, folder, cases[1].document, false), S_OK);
    const LControlDescriptor& root = **reader.GetSkins().GetAt(0);
    ASSERT_EQ(root.GetSkinDescriptor()->GetSubControls()->GetCount(), 1u);
    // Control a has no Skin element and so no skin descriptor to hold children. The nested b is
    // dropped and does not move up into the root's list, which has a count of 1.
    EXPECT_EQ(SubControlAt(root, 0).GetSkinDescriptor(), nullptr);

    XmlSkinStorageBackend strings(WideString("Velmora"));
    // A Locale outside a String and a String outside a StringTable are both skipped, so the load
    // succeeds and creates no table.
    EXPECT_EQ(LoadText(strings, folder, R"(<S><Locale LCID="9">x</Locale><String ID="a"/></S>)", true), S_OK);
    EXPECT_TRUE(strings.GetStringTables().empty());
}

TEST(XmlSkinStorage, BrokenDocumentsFail)
{
    ScratchFolder folder;
    // Two kinds of failure are mixed: text that is not one well-formed document, including two
    // roots in a row, and two valid XML documents whose SubControl lacks its Name or its Class.
    // Either attribute missing fails the whole load, whereas a Skin without a name is merely
    // ignored.
    const char* const documents[] = {
        "",
        "   ",
        "<S>",
        "<S></T>",
        "not xml at all",
        R"(<S><Skin Name="M"><SubControl Name="a"/></Skin></S>)",
        R"(<S><Skin Name="M"><SubControl Class="A"/></Skin></S>)",
        "<S/><S/>",
    };
    for (const char* document : documents) {
        XmlSkinStorageBackend reader(WideString("Velmora"));
        EXPECT_EQ(LoadText(reader, folder, document, false), E_FAIL) << document;
        XmlSkinStorageBackend strings(WideString("Velmora"));
        // The documents with a SubControl are well-formed and break only a rule of the skins mode,
        // so failure is expected in string mode only from the others.
        if (std::string(document).find("SubControl") == std::string::npos) {
            EXPECT_EQ(LoadText(strings, folder, document, true), E_FAIL) << document;
        }
    }
    XmlSkinStorageBackend reader(WideString("Velmora"));
    EXPECT_EQ(reader.LoadSkins(WideString((folder.Path() / "missing.xml").string().c_str())), E_FAIL);
    // A null pointer is refused even though the length given is 4.
    EXPECT_EQ(reader.Parse(nullptr, 4), E_FAIL);
    const uint8_t zeroTerminated[] = "<S><Skin Name=\"M\"/></S>";
    // A length of 0 means that the text ends at its terminating zero, which the array receives
    // from the string literal. The data passed this way must therefore be terminated.
    EXPECT_EQ(reader.Parse(zeroTerminated, 0), S_OK);
}

TEST(XmlSkinStorage, BadSubcontrolKeepsWhatWasBuilt)
{
    ScratchFolder folder;
    XmlSkinStorageBackend reader(WideString("Velmora"));
    // The SubControl has no Name, which stops the load inside the second skin.
    EXPECT_EQ(LoadText(reader, folder, R"(<S><Skin Name="Kept"/><Skin Name="M"><SubControl Class="A"/></Skin></S>)", false),
        E_FAIL);
    // Nothing is rolled back on failure: Kept is complete, and M was added before its faulty child
    // was read. A caller that gets E_FAIL can still find descriptors in the reader.
    EXPECT_EQ(reader.GetSkins().GetCount(), 2u);
    // Loading twice appends a second set of root descriptors.
    ASSERT_EQ(LoadText(reader, folder, R"(<S><Skin Name="Again"/></S>)", false), S_OK);
    // The two skins from the failed load are still counted, 2 + 1 = 3, so a caller that wants only
    // one document's skins needs a new reader.
    EXPECT_EQ(reader.GetSkins().GetCount(), 3u);
}

TEST(XmlSkinStorage, PathsAtFoldersAndResources)
{
    XmlSkinStorageBackend reader(WideString("Velmora"));
    reader.SetLocation(WideString("/skins"));
    // A folder without a trailing slash gets one, so ResolvePath can simply join location and
    // name. The "::" location further down gets none.
    EXPECT_EQ(reader.GetLocation(), WideString("/skins/"));
    EXPECT_EQ(reader.ResolvePath(WideString("a.png")), WideString("/skins/a.png"));
    WideString name("Arrow_Back.PNG");
    // ResolveImageFile also changes its argument: the caller's name is in lower case afterwards,
    // which the next line checks. ResolvePath is shown only with a name that is already in lower
    // case.
    EXPECT_EQ(reader.ResolveImageFile(name), WideString("/skins/arrow_back.png"));
    EXPECT_EQ(name, WideString("arrow_back.png"));
    reader.SetLocation(WideString("::"));
    EXPECT_EQ(reader.ResolvePath(WideString("a.png")), WideString("::a.png"));
}

// Writes a complete set of XML documents into a new folder for each test, so a test may delete or
// change one without affecting the others.
class XmlFactoryLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The three IDs show how tables find their place: "|Velmora" goes to the application skin,
        // "Velmora|mainControl" to a control directly below it, with the application name as
        // owner, and "Dialog|okButton" to a deeper control, with the class of the enclosing
        // control as owner.
        m_folder.Write("StringTables.xml", R"(<Strings>
  <StringTable ID="|Velmora"><String ID="TITLE"><Locale LCID="9">Velmora</Locale></String></StringTable>
  <StringTable ID="Velmora|mainControl"><String ID="LABEL"><Locale LCID="9">Main</Locale></String></StringTable>
  <StringTable ID="Dialog|okButton"><String ID="LABEL"><Locale LCID="9">OK</Locale></String></StringTable>
</Strings>)");
        // Uses the same table ID as the first document, so okButton should end up with both LABEL
        // and HELP.
        m_folder.Write("FrameworkStrings.xml", R"(<Strings>
  <StringTable ID="Dialog|okButton"><String ID="HELP"><Locale LCID="9">Press</Locale></String></StringTable>
</Strings>)");
        // The nesting is mainControl, dialog, okButton. The skin is called ZirazoEditor while the
        // string tables use Velmora, so a table's owner is not the name of the top-level skin.
        m_folder.Write("Skins.xml", R"(<Skins><Skin Name="ZirazoEditor" FontName="DejaVu Sans" FontSize="10">
  <SubControl Class="Framework.Panel" Name="mainControl"><Skin Name="Main"/>
    <SubControl Class="Dialog" Name="dialog"><Skin Name="D"/>
      <SubControl Class="Button" Name="okButton"><Skin Name="B"/></SubControl></SubControl>
  </SubControl></Skin></Skins>)");
    }

    ScratchFolder m_folder;
};

TEST_F(XmlFactoryLoadTest, LoadFallsBackToTheXmlDocuments)
{
    RCPtr<TestApp> app{new TestApp()};
    ControlFactoryRCPtr factory = app->GetControlFactory();
    // The folder holds only the XML documents, so the factory has to end up with the XML storage
    // kind.
    ASSERT_EQ(factory->Load(m_folder.Wide(), 9), S_OK);
    EXPECT_EQ(factory->GetStorageKind(), LControlFactory::kXmlStorage);
    EXPECT_EQ(factory->GetCurrentSkin(), 0);
    const RCPtr<LApplicationDescriptor> descriptor = factory->GetApplicationDescriptor();
    ASSERT_TRUE(descriptor);
    // The documents have no Application element, so this name does not come from the skins
    // document, whose only top-level skin is named ZirazoEditor.
    EXPECT_EQ(descriptor->GetName(), WideString("Velmora"));
    ASSERT_EQ(descriptor->GetAppSkins().GetCount(), 1u);
    const LAppSkin& skin = **descriptor->GetAppSkins().GetAt(0);
    EXPECT_EQ(skin.GetName().name, WideString("ZirazoEditor"));
    ASSERT_TRUE(skin.GetFont());
    EXPECT_EQ(skin.GetFont()->family, WideString("DejaVu Sans"));
    ASSERT_TRUE(skin.GetStringTable());
    EXPECT_EQ(Text(*skin.GetStringTable(), "TITLE", 9), WideString("Velmora"));
    EXPECT_EQ(skin.GetStringTable()->secondLanguage, 9);
    ASSERT_EQ(skin.GetControls().GetCount(), 1u);
    const LControlDescriptor& main = **skin.GetControls().GetAt(0);
    ASSERT_TRUE(main.GetStringTable());
    EXPECT_EQ(Text(*main.GetStringTable(), "LABEL", 9), WideString("Main"));
    // Goes from mainControl to dialog and on to okButton; each step needs the skin descriptor that
    // the Skin elements in the document provide.
    const LControlDescriptor& ok = SubControlAt(SubControlAt(main, 0), 0);
    ASSERT_TRUE(ok.GetStringTable());
    EXPECT_EQ(Text(*ok.GetStringTable(), "LABEL", 9), WideString("OK"));
    // LABEL comes from StringTables.xml and HELP from FrameworkStrings.xml, so finding both proves
    // that the two documents were merged into one table.
    EXPECT_EQ(Text(*ok.GetStringTable(), "HELP", 9), WideString("Press"));
    WideString label;
    // This lookup names no language and must still find the text that exists only for language 9.
    EXPECT_TRUE(ok.GetStringTable()->GetString(WideString("LABEL"), label));
    EXPECT_EQ(label, WideString("OK"));
    // The skins document has no Part elements and so contributes no image names.
    EXPECT_EQ(factory->GetImageNames().GetCount(), 0u);
}

TEST_F(XmlFactoryLoadTest, AMissingDocumentFailsTheLoad)
{
    // SetUp has already written all three files; removing this one leaves the other two valid, so
    // its absence alone causes the failure.
    std::filesystem::remove(m_folder.Path() / "FrameworkStrings.xml");
    RCPtr<TestApp> app{new TestApp()};
    ControlFactoryRCPtr factory = app->GetControlFactory();
    EXPECT_EQ(factory->Load(m_folder.Wide(), 9), E_FAIL);
    // After a failed load the factory has neither a storage kind nor a descriptor, so the
    // documents that could be read leave no partial result there. The reader by itself does keep
    // what it had built.
    EXPECT_EQ(factory->GetStorageKind(), LControlFactory::kNoStorage);
    EXPECT_FALSE(factory->GetApplicationDescriptor());
}

} // namespace
} // namespace KX
