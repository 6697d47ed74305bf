// The JSON descriptor reader: the application document, application skins, control records,
// layouts, fonts, create parameters, string tables, colours, and every error of the format.

#include "DescriptorTestSupport.h"
#include "JsonTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace KX {
namespace {
using namespace Testing;

// Reads the document as an application document from a folder.
HRESULT ReadText(const std::string& text, RCPtr<LApplicationDescriptor>& application, ControlSkinTable& skins)
{
    // The folder and the backend live only for this call, so what is returned must not depend on
    // either. Errors of the format arrive here as a failed HRESULT, not as an exception.
    ScratchFolder folder;
    folder.Write("Application.dsc", text);
    JsonSkinStorageBackend backend;
    backend.SetRootPath(folder.Wide());
    return JsonSkinStorageBackend::ReadApplicationResource(application, skins, backend, WideString("Application.dsc"));
}

RCPtr<LApplicationDescriptor> Read(const std::string& text)
{
    RCPtr<LApplicationDescriptor> application;
    ControlSkinTable skins;
    // EXPECT is used because ASSERT needs a function returning void. After a failure the result
    // may be null, and a caller that can't bear that has to check it.
    EXPECT_EQ(ReadText(text, application, skins), S_OK) << text;
    return application;
}

std::vector<uint32_t> Locales(const LApplicationDescriptor& application)
{
    std::vector<uint32_t> locales;
    for (uint32_t index = 0; index < application.GetLocales().GetCount(); ++index)
        locales.push_back(*application.GetLocales().GetAt(index));
    return locales;
}

// The reading of a document on a reading context: the JSON error it throws.
struct ThrownError {
    // The value 0 means that nothing was thrown.
    int id{0};
    std::string message;
};

// Drives the reader directly, without the backend that turns exceptions into E_FAIL, so a test can
// see which error was raised and with what message.
ThrownError ReadOnContext(const Json& document)
{
    ControlSkinTable separate;
    ControlSkinsInProgress inProgress;
    JsonDescriptorReader reader(WideString("::"), document, separate, inProgress);
    try {
        reader.ReadApplication();
    } catch (const Json::exception& error) {
        return {error.id, error.what()};
    }
    return {};
}

// Missing keys fall back to defaults: the name "Application" and the single locale 9. An empty
// locale list counts as missing.
TEST(JsonDescriptorReader, TopLevelDocuments)
{
    const RCPtr<LApplicationDescriptor> empty = Read("{}");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetName(), WideString("Application"));
    EXPECT_EQ(Locales(*empty), std::vector<uint32_t>{9});
    EXPECT_EQ(empty->GetAppSkins().GetCount(), 0u);

    EXPECT_EQ(Locales(*Read(R"({"locales": []})")), std::vector<uint32_t>{9});
    EXPECT_EQ(Locales(*Read(R"({"locales": [9, 7]})")), (std::vector<uint32_t>{9, 7}));
    // The version number makes no difference to reading; 7 and 2 give the same result.
    EXPECT_EQ(Read(R"({"version": 7, "name": "A"})")->GetName(), WideString("A"));
    EXPECT_EQ(Read(R"({"version": 2, "name": "A"})")->GetName(), WideString("A"));
    // Keys are compared by case, so "Name" is not "name" and the default stays.
    EXPECT_EQ(Read(R"({"Name": "A"})")->GetName(), WideString("Application"));
}

// The texts must be strict JSON: a comment, a trailing comma, an empty text and an unclosed array
// are each refused.
TEST(JsonDescriptorReader, BrokenTextFailsWithOutputsUntouched)
{
    for (const char* text : {"{} // note", "{\"locales\": [9,],}", "{\"name\": \"A\",}", "", "[1"}) {
        RCPtr<LApplicationDescriptor> application;
        ControlSkinTable skins;
        // A marker entry put in beforehand: a size still at 1 after the failure shows that the
        // caller's table was neither cleared nor added to.
        skins.emplace(ControlSkinKey{WideString("K"), WideString("S"), {}}, RCPtr<LSkinDescriptor>());
        EXPECT_EQ(ReadText(text, application, skins), E_FAIL) << text;
        EXPECT_FALSE(application) << text;
        EXPECT_EQ(skins.size(), 1u) << text;
    }
}

TEST(JsonDescriptorReader, InlineAndReferencedApplicationSkins)
{
    ScratchFolder folder;
    // The first entry has nothing but a name and refers to AppSkins/ZirazoEditor.appskin. The
    // second carries a further key, "suffixes", and is therefore read in place, with no file
    // needed.
    folder.Write("Application.dsc", R"({"skins": [{"name": "ZirazoEditor"}, {"name": "Inline", "suffixes": []}]})");
    folder.Write("AppSkins/ZirazoEditor.appskin", R"({"suffixes": ["HighDef"], "font": {"family": "DejaVu Sans", "size": 12}})");
    // No entry of the document names this skin. It is found in the shared folder and comes after
    // the document's own skins, which makes three.
    folder.Write("SharedComponents/Skins/Framework.Skinning.appskin", R"({"suffixes": ["X"]})");
    JsonSkinStorageBackend backend;
    backend.SetRootPath(folder.Wide());
    RCPtr<LApplicationDescriptor> application;
    ASSERT_EQ(backend.LoadApplication(application, WideString("Application.dsc")), S_OK);
    // What was read owns its values: it outlives the parsed document the storage kept.
    backend.ReleaseParsedDocument();
    const RCPtrArray<LAppSkin>& skins = application->GetAppSkins();
    ASSERT_EQ(skins.GetCount(), 3u);
    EXPECT_EQ((*skins.GetAt(0))->GetFullName(), WideString("ZirazoEditor")); // the document's suffixes stay out
    EXPECT_EQ((*skins.GetAt(0))->GetFont()->family, WideString("DejaVu Sans"));
    EXPECT_EQ((*skins.GetAt(1))->GetFullName(), WideString("Inline"));
    EXPECT_EQ((*skins.GetAt(1))->GetControls().GetCount(), 0u);
    EXPECT_EQ((*skins.GetAt(2))->GetFullName(), WideString("Framework.Skinning"));

    // A reference whose document is missing yields no skin.
    folder.Write("Application.dsc", R"({"skins": [{"name": "Missing"}]})");
    // Without this the shared skin would still be added, and the count below could not be 0.
    std::filesystem::remove_all(folder.Path() / "SharedComponents");
    // The same backend sees the rewritten document because the parsed one was released above. The
    // load also replaces the application that skins refers into, so that reference is not to be
    // used from here on.
    ASSERT_EQ(backend.LoadApplication(application, WideString("Application.dsc")), S_OK);
    EXPECT_EQ(application->GetAppSkins().GetCount(), 0u);
}

// Holds plain pointers, so the texts must outlive the tests. The built documents below are
// namespace constants for that reason. The id is that of the JSON exception: 1000 goes with the
// reader's own messages, while 302 to 306 and 403 are the JSON library's type and missing-key
// errors.
struct ErrorCase {
    const char* document;
    int id;
    const char* message;
};

class JsonReaderErrors : public ::testing::TestWithParam<ErrorCase> {};

// Checks each fault twice: raised as an exception by the reader itself, then reported as E_FAIL
// with untouched outputs by the load.
TEST_P(JsonReaderErrors, ThrownOnTheContextAndFailedByTheLoad)
{
    const ErrorCase& error = GetParam();
    // The documents are well-formed, so parsing succeeds here and the error comes from what they
    // contain.
    const Json document = Json::parse(error.document);
    const ThrownError thrown = ReadOnContext(document);
    EXPECT_EQ(thrown.id, error.id);
    // Only a part of the message is compared, since the library puts its own prefix in front.
    EXPECT_NE(thrown.message.find(error.message), std::string::npos) << thrown.message;

    RCPtr<LApplicationDescriptor> application;
    ControlSkinTable skins;
    EXPECT_EQ(ReadText(error.document, application, skins), E_FAIL);
    EXPECT_FALSE(application);
    EXPECT_TRUE(skins.empty());
}

// Puts the record under test into a parent "P". The control "C" with skin "s" stands beside it so
// that the reference of the sub-control resolves and the spoiled key is the only thing that can
// fail.
std::string WithSubControl(const Json& subControl)
{
    return Json{{"controls", {ControlRecord("C", "s"), ControlRecord("P", "s", Json::array({subControl}))}}}.dump();
}

// Reaches only the keys at the top of the record; changes inside "layout" are made by hand in the
// lambdas below.
Json SubControlWith(const char* key, const Json& value)
{
    Json record = SubControl("child", "C", "s");
    record[key] = value;
    return record;
}

const std::string kStorage = WithSubControl(SubControlWith("storage", "External"));
const std::string kOverflow = WithSubControl(SubControlWith("font", {{"xOverflow", "Clip"}}));
// The accepted spelling of this type is "bool", as the create parameter test below uses it.
const std::string kParamType =
    WithSubControl(SubControlWith("createParams", Json::array({{{"id", "IS_RADIO"}, {"type", "boolean"}, {"value", "True"}}})));
// The class "C" exists, but not with the skin "other", so the reference can't be resolved.
const std::string kMissingSkin = WithSubControl(SubControl("child", "C", "other"));
const std::string kCreateParamsObject = WithSubControl(SubControlWith("createParams", Json::object()));
const std::string kStringTableObject = WithSubControl(SubControlWith("stringTable", 3));
const std::string kClipNumber = [] {
    Json record = SubControl("child", "C", "s");
    record["layout"]["clip"] = 1;
    return WithSubControl(record);
}();
const std::string kMissingLayout = [] {
    Json record = SubControl("child", "C", "s");
    record.erase("layout");
    return WithSubControl(record);
}();

// The cases cover wrong types at each level: sections that must be arrays, elements inside them,
// and single values. A missing "lookList" or "layout" gives 403 because these keys are required,
// whereas a document that is an array fails as soon as a key is looked up in it.
INSTANTIATE_TEST_SUITE_P(Fixtures, JsonReaderErrors,
    ::testing::Values(ErrorCase{R"({"controls": {}})", 1000, "array expected"},
        ErrorCase{R"({"skins": 3})", 1000, "array expected"},
        ErrorCase{R"({"skins": [{"name": "A", "subControls": {}}]})", 1000, "array expected"},
        ErrorCase{R"({"controls": [{"class": "C", "skin": "s", "lookList": 5}]})", 1000, "array expected"},
        ErrorCase{R"({"controls": [{"class": "C", "skin": "s", "lookList": ["Z"]}]})", 1000, "look not found"},
        ErrorCase{R"({"controls": [{"class": "C", "skin": "s", "lookList": [1]}]})", 303, "incompatible ReferenceType"},
        ErrorCase{R"({"controls": [{"class": "C", "skin": "s"}]})", 403, "key 'lookList' not found"},
        ErrorCase{R"({"controls": [3]})", 304, "cannot use at() with number"},
        ErrorCase{R"({"name": 3})", 302, "type must be string, but is number"},
        ErrorCase{R"({"locales": ["x"]})", 302, "type must be number, but is string"},
        ErrorCase{R"({"skins": [{"name": "A", "suffixes": [1]}]})", 303, "incompatible ReferenceType"},
        ErrorCase{R"([])", 306, "cannot use value() with array"},
        ErrorCase{kStorage.c_str(), 1000, "unexpected component storage type: External"},
        ErrorCase{kOverflow.c_str(), 1000, "unexpected text overflow type value"},
        ErrorCase{kParamType.c_str(), 1000, "unexpected create param type value"},
        ErrorCase{kMissingSkin.c_str(), 1000, "failed to load control skin"},
        ErrorCase{kCreateParamsObject.c_str(), 1000, "array expected"},
        ErrorCase{kStringTableObject.c_str(), 1000, "array expected"},
        ErrorCase{kClipNumber.c_str(), 302, "type must be boolean, but is number"},
        ErrorCase{kMissingLayout.c_str(), 403, "key 'layout' not found"}));

TEST(JsonDescriptorReader, Colours)
{
    struct ColourCase {
        const char* text;
        int errorId;
        ColorF colour;
    };
    const float s = 1.0f / 255.0f;
    // Digits run red, green, blue, alpha: in "#0A0A0AFF" each 0A is 10/255 and FF is 1. Six digits
    // leave alpha at 0, not at 1. A single pair such as "#80" sets alpha alone, to 128/255. An odd
    // count of digits gives error 399; a missing "#", as in the empty text, gives 1000.
    const ColourCase cases[] = {{"#0A0A0AFF", 0, {10 * s, 10 * s, 10 * s, 1.0f}}, {"#FF0000", 0, {1.0f, 0, 0, 0}},
        {"#80", 0, {0, 0, 0, 128 * s}}, {"#12345", 399, {}}, {"0A0A0AFF", 1000, {}}, {"", 1000, {}}};
    for (const ColourCase& colourCase : cases) {
        try {
            const ColorF colour = JsonValues::ColorFromJson(Json(colourCase.text));
            // Reached only if nothing was thrown, so a case that should fail but does not is
            // caught here.
            EXPECT_EQ(colourCase.errorId, 0) << colourCase.text;
            EXPECT_NEAR(colour.r, colourCase.colour.r, 1e-6) << colourCase.text;
            EXPECT_NEAR(colour.g, colourCase.colour.g, 1e-6) << colourCase.text;
            EXPECT_NEAR(colour.b, colourCase.colour.b, 1e-6) << colourCase.text;
            EXPECT_NEAR(colour.a, colourCase.colour.a, 1e-6) << colourCase.text;
        } catch (const Json::exception& error) {
            // A colour that should be read has the id 0, so an unexpected exception fails this
            // comparison.
            EXPECT_EQ(error.id, colourCase.errorId) << colourCase.text;
        }
    }
}

TEST(JsonDescriptorReader, WholeNumbersTruncateAndSaturate)
{
    struct NumberCase {
        Json value;
        int32_t expected;
    };
    // Fractions are cut towards zero, so 2.9 gives 2 and -2.9 gives -2, and booleans count as 1
    // and 0. Values beyond 32 bits stop at the nearest limit: 3e10 and 5000000000 both give
    // 2147483647. The unsigned case lies above the int64_t range too, so it must not pass through
    // a signed conversion, where it could turn negative.
    const NumberCase cases[] = {{2.9, 2}, {-2.9, -2}, {true, 1}, {false, 0}, {3e10, std::numeric_limits<int32_t>::max()},
        {-3e10, std::numeric_limits<int32_t>::min()}, {int64_t{5000000000}, std::numeric_limits<int32_t>::max()},
        {uint64_t{18000000000000000000u}, std::numeric_limits<int32_t>::max()}, {2147483647, 2147483647}};
    for (const NumberCase& numberCase : cases)
        EXPECT_EQ(JsonValues::ToInt32(numberCase.value), numberCase.expected) << numberCase.value.dump();
}

// The sub-controls of the control record "P"/"s" of a document.
RCPtr<LSkinDescriptor> ReadParent(const Json& document)
{
    ControlSkinTable separate;
    ControlSkinsInProgress inProgress;
    JsonDescriptorReader reader(WideString("::"), document, separate, inProgress);
    // Reads the whole document first, so a fault anywhere in it throws before the parent is looked
    // up.
    reader.ReadApplication();
    // The result outlives the reader and its tables, which end with this function.
    return reader.FindControlSkin({WideString("P"), WideString("s"), {}});
}

// The parent has this one sub-control, so index 0 is the child. A null parent or an empty list is
// not checked for here.
RCPtr<LLayoutDescriptor> ChildLayout(const Json& subControl)
{
    const Json document = {{"controls", {ControlRecord("C", "s"), ControlRecord("P", "s", Json::array({subControl}))}}};
    const RCPtr<LSkinDescriptor> parent = ReadParent(document);
    return (*parent->GetSubControls()->GetAt(0))->GetLayout();
}

TEST(JsonDescriptorReader, TheScalesFlagIsOptionalAndTrueWithoutIt)
{
    EXPECT_TRUE(ChildLayout(SubControl("child", "C", "s"))->scales);
    // Both values are written out, since true alone could not be told from the default.
    for (const bool scales : {false, true}) {
        Json record = SubControl("child", "C", "s");
        record["layout"]["scales"] = scales;
        EXPECT_EQ(ChildLayout(record)->scales, scales);
    }
}

TEST(JsonDescriptorReader, LayoutValues)
{
    Json record = SubControl("child", "C", "s");
    // A boolean is accepted where a whole number is expected and reads as 1.
    record["layout"]["zOrder"] = true;
    // The offsets are compared as floating-point values, yet they go through the whole-number
    // rule: 2.9 becomes 2.0, and -2.9 below becomes -2.0.
    record["layout"]["xPlacement"]["position"]["absOffset"] = 2.9;
    record["layout"]["yPlacement"]["position"]["absOffset"] = -2.9;
    // The key "lOrder" fills the field layoutOrder, here stopped at the 32-bit maximum.
    record["layout"]["lOrder"] = 3e10;
    RCPtr<LLayoutDescriptor> layout = ChildLayout(record);
    EXPECT_EQ(layout->zOrder, 1);
    EXPECT_EQ(layout->xPosition.absOffset, 2.0);
    EXPECT_EQ(layout->yPosition.absOffset, -2.0);
    EXPECT_EQ(layout->layoutOrder, std::numeric_limits<int32_t>::max());

    struct SizeCase {
        const char* reference;
        int32_t kind;
        const char* name;
    };
    // A prefix sets the kind and is cut off, and the rest is the name, even if empty. Only one
    // prefix is cut: "~WID~~HGT~x" is a named width whose name is "~HGT~x". An incomplete prefix
    // such as "~WI" is an ordinary name, kept whole. The words "self" and "client" are kinds of
    // their own and leave the name empty.
    for (const SizeCase& sizeCase : {SizeCase{"~WID~", kSizeNamedWidth, ""}, SizeCase{"~WID~~HGT~x", kSizeNamedWidth, "~HGT~x"},
             SizeCase{"~HGT~bank1Panel", kSizeNamedHeight, "bank1Panel"}, SizeCase{"~POS~note1", kSizeNamed, "note1"},
             SizeCase{"MOUSE_POSITION", kSizeNamed, "MOUSE_POSITION"}, SizeCase{"~WI", kSizeNamed, "~WI"},
             SizeCase{"self", kSizeSelf, ""}, SizeCase{"client", kSizeClient, ""}}) {
        Json sized = SubControl("child", "C", "s");
        sized["layout"]["xPlacement"]["size"]["reference"] = sizeCase.reference;
        layout = ChildLayout(sized);
        EXPECT_EQ(layout->xSize.reference, sizeCase.kind) << sizeCase.reference;
        EXPECT_EQ(layout->xSize.referenceName, WideString(sizeCase.name)) << sizeCase.reference;
    }
    struct LimitCase {
        const char* reference;
        int32_t kind;
        const char* name;
    };
    // Both spellings of "children" end up as the name "Children", so later code needs to compare
    // with one form only. For "self" the case does matter: "Self" is taken as the name of a
    // control.
    for (const LimitCase& limitCase : {LimitCase{"children", kLimitNamed, "Children"}, LimitCase{"Children", kLimitNamed, "Children"},
             LimitCase{"self", kLimitSelf, ""}, LimitCase{"Self", kLimitNamed, "Self"}}) {
        Json limited = SubControl("child", "C", "s");
        limited["layout"]["xPlacement"]["minSize"]["reference"] = limitCase.reference;
        layout = ChildLayout(limited);
        EXPECT_EQ(layout->xMinSize.reference, limitCase.kind) << limitCase.reference;
        EXPECT_EQ(layout->xMinSize.referenceName, WideString(limitCase.name)) << limitCase.reference;
    }
}

TEST(JsonDescriptorReader, FontsCreateParamsAndStringTables)
{
    Json record = SubControl("child", "C", "s");
    // The flag "inheritsFromParent" is written inside the font record but is read back from the
    // control descriptor, not from its font.
    record["font"] = {{"inheritsFromParent", false}, {"xOverflow", "expand"}, {"family", "DejaVu Sans"}};
    // Of two parameters with the same id the later one wins, giving "False". The entry with an
    // empty id is dropped, so one entry is left of three.
    record["createParams"] = Json::array({{{"id", "IS_RADIO"}, {"type", "bool"}, {"value", "True"}},
        {{"id", "IS_RADIO"}, {"type", "bool"}, {"value", "False"}}, {{"id", ""}, {"type", "real"}, {"value", "1"}}});
    // String tables follow the opposite rule: the first entry wins, both for a repeated locale
    // within an entry and for a repeated id. The later "LABEL" is not merged in either, so its
    // help text is lost.
    record["stringTable"] = Json::array({{{"id", "LABEL"}, {"strings", {{{"lcid", 9}, {"text", "first"}}, {{"lcid", 9}, {"text", "second"}}}}},
        {{"id", "LABEL"}, {"help", "h"}, {"strings", {{{"lcid", 9}, {"text", "later entry"}}}}}});
    const Json document = {{"controls", {ControlRecord("C", "s"), ControlRecord("P", "s", Json::array({record, SubControl("plain", "C", "s")}))}}};
    const RCPtr<LSkinDescriptor> parent = ReadParent(document);
    const RCPtr<LControlDescriptor>& child = *parent->GetSubControls()->GetAt(0);
    EXPECT_FALSE(child->InheritsFromParent());
    EXPECT_EQ(child->GetFont()->xOverflow, 1);
    EXPECT_EQ(child->GetFont()->family, WideString("DejaVu Sans"));
    const CreateParamEntries& params = child->GetCreateParams()->GetEntries();
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params.begin()->second.value, WideString("False"));
    LocalizedStringEntry entry;
    ASSERT_TRUE(child->GetStringTable()->GetEntry(WideString("LABEL"), entry));
    EXPECT_EQ(entry.strings.at(9), WideString("first"));
    EXPECT_TRUE(entry.help.IsEmpty());

    // This child was given none of the three records. It still has a font descriptor, with style
    // -1, and inherits from its parent, while its create parameters and string table are null and
    // have to be checked before use.
    const RCPtr<LControlDescriptor>& plain = *parent->GetSubControls()->GetAt(1);
    EXPECT_TRUE(plain->InheritsFromParent());
    ASSERT_TRUE(plain->GetFont());
    EXPECT_EQ(plain->GetFont()->style, -1);
    EXPECT_FALSE(plain->GetCreateParams());
    EXPECT_FALSE(plain->GetStringTable());
}

// Keeps the order of the array, because that order is what the tests compare.
std::vector<std::string> Names(const IArray<RCPtr<LControlDescriptor>>& controls)
{
    std::vector<std::string> names;
    for (uint32_t index = 0; index < controls.GetCount(); ++index)
        names.push_back((*controls.GetAt(index))->GetControlName().ToNarrow().GetConstBuffer());
    return names;
}

// The layout orders are 3, 1, 1, 0: out of sequence, and with a tie between oneA and oneB that
// shows whether equal orders keep their place.
Json OrderedChildren()
{
    return Json::array({SubControl("three", "C", "s", 3), SubControl("oneA", "C", "s", 1), SubControl("oneB", "C", "s", 1),
        SubControl("zero", "C", "s", 0)});
}

TEST(JsonDescriptorReader, ControlRecordsSortByLayoutOrderApplicationSkinsDoNot)
{
    // The parent names a record that stands after it.
    const Json document = {{"controls", {ControlRecord("P", "s", OrderedChildren()), ControlRecord("C", "s")}},
        {"skins", {{{"name", "Main"}, {"subControls", OrderedChildren()}}}}};
    ControlSkinTable separate;
    ControlSkinsInProgress inProgress;
    JsonDescriptorReader reader(WideString("::"), document, separate, inProgress);
    const RCPtr<LApplicationDescriptor> application = reader.ReadApplication();
    const RCPtr<LSkinDescriptor> parent = reader.FindControlSkin({WideString("P"), WideString("s"), {}});
    // The sort is ascending and stable: oneA stays before oneB as in the document.
    EXPECT_EQ(Names(*parent->GetSubControls()), (std::vector<std::string>{"zero", "oneA", "oneB", "three"}));
    EXPECT_EQ(Names((*application->GetAppSkins().GetAt(0))->GetControls()),
        (std::vector<std::string>{"three", "oneA", "oneB", "zero"}));
    // Two skins, P and C, although C is referred to by eight sub-controls: a control skin is read
    // once per key and then shared.
    EXPECT_EQ(reader.GetControlSkins().size(), 2u);
}

// A control skin is the first record of its class and skin in "controls", wherever the search
// stands; a record's skin name is read only when its class matches, so a record of another class
// without "skin" is passed over by the search (the "controls" section itself fails on it).
TEST(JsonDescriptorReader, ControlRecordsAreFoundByClassAndSkinInDocumentOrder)
{
    const Json skinless = {{"class", "Other"}, {"lookList", Json::array()}};
    // The two records for "K" and "s" differ in their children, so the result tells which of them
    // was taken.
    const Json document = {{"controls", {skinless, ControlRecord("K", "t"),
                                            ControlRecord("K", "s", Json::array({SubControl("a", "C", "s")})),
                                            ControlRecord("K", "s"), ControlRecord("C", "s")}}};
    ControlSkinTable separate;
    ControlSkinsInProgress inProgress;
    JsonDescriptorReader reader(WideString("::"), document, separate, inProgress);
    const RCPtr<LSkinDescriptor> first = reader.FindControlSkin({WideString("K"), WideString("s"), {}});
    ASSERT_TRUE(first && first->GetSubControls());
    EXPECT_EQ(Names(*first->GetSubControls()), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(reader.FindControlSkin({WideString("K"), WideString("t"), {}}));
    // A known class with an unknown skin is answered with null and not with an exception.
    EXPECT_FALSE(reader.FindControlSkin({WideString("K"), WideString("u"), {}}));
    // The three are K/s, K/t and C/s, the last read because the child "a" refers to it. The failed
    // search for K/u left no entry.
    EXPECT_EQ(reader.GetControlSkins().size(), 3u);
    try {
        // Here the class matches, so the missing "skin" key is looked up and throws.
        reader.FindControlSkin({WideString("Other"), WideString("s"), {}});
        // Without this line the test would pass silently if no exception came.
        ADD_FAILURE() << "the skinless record of the class was not read";
    } catch (const Json::exception& error) {
        EXPECT_EQ(error.id, 403);
    }
    EXPECT_EQ(ReadOnContext(document).id, 403);
}

// Reading a control skin reads the skins of its sub-controls, so a circle would never end if it
// were not noticed: A needs B, and B needs A again. The load has to fail instead of running out of
// stack.
TEST(JsonDescriptorReader, ControlRecordThatLeadsBackToItselfFails)
{
    const Json direct = {{"controls", {ControlRecord("P", "s", Json::array({SubControl("me", "P", "s")}))}}};
    const Json throughOther = {{"controls", {ControlRecord("A", "s", Json::array({SubControl("b", "B", "s")})),
                                                ControlRecord("B", "s", Json::array({SubControl("a", "A", "s")}))}}};
    // The same circle as above, with an application skin that also leads into it, at B.
    const Json throughSkin = {{"controls", {ControlRecord("A", "s", Json::array({SubControl("b", "B", "s")})),
                                               ControlRecord("B", "s", Json::array({SubControl("a", "A", "s")}))}},
        {"skins", {{{"name", "Main"}, {"subControls", {SubControl("main", "B", "s")}}}}}};
    for (const Json& document : {direct, throughOther, throughSkin}) {
        RCPtr<LApplicationDescriptor> application;
        ControlSkinTable skins;
        EXPECT_EQ(ReadText(document.dump(), application, skins), E_FAIL) << document.dump();
        EXPECT_FALSE(application);
    }
}

} // namespace
} // namespace KX
