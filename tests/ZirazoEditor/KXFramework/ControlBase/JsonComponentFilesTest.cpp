// The single-component files of the skin folder: parts, non-client lists and looks loaded by
// name through the JSON storage, their caches, their name listings and the factory's forwarders.

#include "DescriptorTestSupport.h"
#include "JsonTestSupport.h"

#include "KXFramework/ControlBase/Control/ControlApplication.h"
#include "KXFramework/ControlBase/Looks/LookDescriptorBase.h"
#include "KXFramework/ControlBase/Looks/NonClientList.h"
#include "KXFramework/ControlBase/Looks/VisualPartDescriptor.h"
#include "KXFramework/ControlBase/SkinStorage/SkinUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace KX {
namespace {
using namespace Testing;

// Each test writes its own files into a scratch folder and reads them back through the storage.
// The skin folder is a global setting, so TearDown clears it; otherwise a later test would look in
// a folder that belonged to this one.
class JsonComponentFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        SkinUtils::SetSkinFolder(folder.Wide());
        storage.SetRootPath(WideString("::"));
    }
    void TearDown() override { SkinUtils::SetSkinFolder(WideString()); }

    // The component's name comes from the file name, not from the record: WritePart("ScImage",
    // ...) makes SharedComponents/Parts/ScImage.vpt, which GetPart("ScImage") then finds. Writing
    // the same name again replaces the file.
    void WritePart(const char* name, const Json& part) const
    {
        folder.Write(std::string("SharedComponents/Parts/") + name + ".vpt", part.dump());
    }
    void WriteList(const char* name, const Json& list) const
    {
        folder.Write(std::string("SharedComponents/NonClientLists/") + name + ".ncl", list.dump());
    }
    void WriteLook(const char* name, const Json& look) const
    {
        folder.Write(std::string("SharedComponents/Looks/") + name + ".lkd", look.dump());
    }

    ScratchFolder folder;
    JsonSkinStorageBackend storage;
};

// The record is taken by value, so the caller's copy stays unchanged and can serve as the base of
// several variants. An existing key is replaced, a missing one added.
Json With(Json record, const char* key, const Json& value)
{
    record[key] = value;
    return record;
}

// A smallest valid colour part. The broken cases below start from it and spoil one thing each, so
// a null answer can be put down to that one change.
Json ColourPartFile(const char* color = "#FF0000FF")
{
    return {{"width", 5}, {"height", 6}, {"resize", "center"}, {"colorizer", {{"type", "solid"}, {"color", color}}}};
}

// The four offsets differ from one another, so a mix-up of edges would show when the placement is
// compared with AllEdges(1, 2, -3, -4).
Json ClientOf(const char* part)
{
    return {{"name", part}, {"offsetLeft", 1}, {"offsetTop", 2}, {"offsetRight", -3}, {"offsetBottom", -4}};
}

TEST_F(JsonComponentFiles, PartFiles)
{
    WritePart("ScImage", {{"width", 16}, {"height", 8}, {"resize", "tile"}, {"imageFile", "Knob.png"}, {"imageLocX", 32},
                             {"imageLocY", 64}, {"colorizerAlphaMod", 0.5}});
    const ConstRCPtr<LVisualPartDescriptor> image = storage.GetPart(WideString("ScImage"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetName(), WideString("ScImage"));
    // The image file name is given relative to the Images folder and comes back with the storage's
    // root path in front, still in its "::" form.
    EXPECT_EQ(image->GetImage().fileName, WideString("::/Images/Knob.png"));
    EXPECT_EQ(image->GetImage().x, 32);
    EXPECT_EQ(image->GetImage().y, 64);
    // The part's own width and height are also the size of the image section, which starts at
    // imageLocX and imageLocY.
    EXPECT_EQ(image->GetImage().width, 16);
    EXPECT_EQ(image->GetImage().height, 8);
    EXPECT_FLOAT_EQ(image->GetAlphaModulation(), 0.5f);
    EXPECT_FALSE(image->GetColorizer());
    EXPECT_TRUE(image->GetMask().fileName.IsEmpty());

    // Only the type is changed, so the gradient's end values are absent from the file. They read
    // as zero: end colour 0 and end x 0.
    Json gradient = ColourPartFile();
    gradient["colorizer"]["type"] = "linearGradient";
    WritePart("ScGradient", gradient);
    const ConstRCPtr<LVisualPartDescriptor> colour = storage.GetPart(WideString("ScGradient"));
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->GetSize().width, 5);
    EXPECT_EQ(colour->GetResizeType(), ResizeType::Center);
    // The file has no colorizerAlphaMod, and the factor is then 1.
    EXPECT_FLOAT_EQ(colour->GetAlphaModulation(), 1.0f);
    ASSERT_TRUE(colour->GetColorizer());
    EXPECT_EQ(colour->GetColorizer()->GetType(), LColorizer::kLinearGradient);
    EXPECT_EQ(colour->GetColorizer()->GetEndColor().ToARGB(), 0u);
    EXPECT_EQ(colour->GetColorizer()->GetEndX(), 0.0f);
    // A colorizer written inside a part file has no name of its own and gets an anonymous one.
    EXPECT_TRUE(colour->GetColorizer()->GetName().StartsWith(u"*"));
}

TEST_F(JsonComponentFiles, BrokenPartFilesGiveNullAndAreReadAgain)
{
    Json named = ColourPartFile();
    named["colorizer"] = "Black";
    // In order: an image file name beside a colorizer, neither of the two, a colorizer given as a
    // string instead of an object, a resize value in the wrong case ("tile" is the accepted
    // spelling), a mask beside a colorizer, and a colour with an odd number of digits.
    const Json broken[] = {With(ColourPartFile(), "imageFile", ""), Json{{"width", 5}, {"height", 6}, {"resize", "center"}},
        named, With(ColourPartFile(), "resize", "Tile"), With(ColourPartFile(), "maskFile", "m.png"),
        With(ColourPartFile(), "colorizer", {{"type", "solid"}, {"color", "#12345"}})};
    for (const Json& part : broken) {
        // The same name is used for each case on purpose, since the mended file at the end can
        // load only if none of the failures was kept.
        WritePart("ScBroken", part);
        EXPECT_FALSE(storage.GetPart(WideString("ScBroken"))) << part.dump();
    }
    // Nothing was cached: the mended file loads.
    WritePart("ScBroken", ColourPartFile());
    EXPECT_TRUE(storage.GetPart(WideString("ScBroken")));
    // The trailing comma makes this invalid JSON, so the text fails to parse; that too gives null
    // instead of an exception.
    folder.Write("SharedComponents/Parts/ScText.vpt", "{\"width\": 1,}");
    EXPECT_FALSE(storage.GetPart(WideString("ScText")));
}

TEST_F(JsonComponentFiles, AnswersAreKeptNullsToo)
{
    // Asked for before the file exists, to show that this null does not stand in the way of the
    // file written next.
    EXPECT_FALSE(storage.GetLook(WideString("ScLater")));
    WritePart("ScClient", ColourPartFile());
    WriteLook("ScLater", {{"clientPart", ClientOf("ScClient")}});
    const ConstRCPtr<LLookDescriptorBase> later = storage.GetLook(WideString("ScLater"));
    ASSERT_TRUE(later); // no file was no answer: the new file loads

    // Once built, the file is not read again.
    WriteLook("ScLater", {{"clientPart", ClientOf("Other")}});
    // The rewritten file names another client part, so the same pointer shows that the kept answer
    // was used.
    EXPECT_EQ(storage.GetLook(WideString("ScLater")).Get(), later.Get());
    // A file that has gone gives null, although its answer is kept.
    std::filesystem::remove(folder.Path() / "SharedComponents/Looks/ScLater.lkd");
    // Presence of the file is thus checked on each request, before the kept answer counts.
    EXPECT_FALSE(storage.GetLook(WideString("ScLater")));

    // A look whose list has no file is null, and stays null when the list file appears.
    WriteLook("ScNoList", {{"clientPart", ClientOf("ScClient")}, {"nonClientList", "ScMissingList"}});
    // Unlike a missing look file, a look file that was read and came to nothing is remembered as
    // null. Mending what it refers to does not help this storage object afterwards, whereas a
    // broken part file is read again.
    EXPECT_FALSE(storage.GetLook(WideString("ScNoList")));
    WriteList("ScMissingList", {{"parts", Json::array()}});
    EXPECT_FALSE(storage.GetLook(WideString("ScNoList")));

    // Knob and knob are two names.
    WritePart("ScKnob", ColourPartFile());
    EXPECT_TRUE(storage.GetPart(WideString("ScKnob")));
    // The names are compared by case even where the file system would open the file under either
    // spelling.
    EXPECT_FALSE(storage.GetPart(WideString("scknob")));
}

TEST_F(JsonComponentFiles, NonClientListFiles)
{
    WritePart("ScEdge", ColourPartFile("#00FF00FF"));
    // Four entries for four rules: a right offset of 0, a width of 0, a width of 12, and a name
    // without a part file. The unknown part does not fail the list; its entry stays, without a
    // part.
    WriteList("ScFrame", {{"parts", {{{"name", "ScEdge"}, {"offsetRight", 0}}, {{"name", "ScEdge"}, {"width", 0}, {"offsetTop", 1}},
                                        {{"name", "ScEdge"}, {"width", 12}, {"offsetTop", 2}}, {{"name", "ScNoSuchPart"}}}}});
    const ConstRCPtr<LNonClientList> list = storage.GetNonClientList(WideString("ScFrame"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetName(), WideString("ScFrame"));
    ASSERT_EQ(list->GetCount(), 4u);
    int withoutPart = 0;
    // The entries are told apart by their contents, so the test does not depend on the order in
    // which the list keeps them.
    for (uint32_t index = 0; index < list->GetCount(); ++index) {
        const ConstRCPtr<LDockedPart>& docked = list->GetPart(index);
        const DockedPartPlacement& placement = docked->GetPlacement();
        if (!docked->GetPart()) {
            ++withoutPart;
            // That record has no offsets at all, so no edge is anchored.
            EXPECT_EQ(placement.anchors, 0);
            continue;
        }
        EXPECT_EQ(docked->GetPart().Get(), storage.GetPart(WideString("ScEdge")).Get());
        // The anchor comes from the key being present, not from its value: offsetRight is 0 here
        // and still anchors the right edge.
        if (placement.anchors == DockedPartPlacement::kRight)
            EXPECT_FALSE(placement.hasWidth);
        else if (placement.offsetTop == 1)
            EXPECT_FALSE(placement.hasWidth);
        else
            EXPECT_TRUE(placement.hasWidth && placement.width == 12);
    }
    EXPECT_EQ(withoutPart, 1);

    // A "parts" value of the wrong JSON type fails the whole list, in contrast to a single unknown
    // part.
    WriteList("ScNotArray", {{"parts", Json::object()}});
    EXPECT_FALSE(storage.GetNonClientList(WideString("ScNotArray")));
}

TEST_F(JsonComponentFiles, LookFiles)
{
    WritePart("ScLookClient", ColourPartFile("#0000FFFF"));
    WritePart("ScLookText", ColourPartFile("#FFFFFFFF"));
    WriteList("ScLookFrame", {{"parts", {{{"name", "ScLookClient"}, {"offsetBottom", 0}}}}});
    // Offsets come in pairs, one number for each end of the axis. The second number of yAbsOffset,
    // -2, is the one read back as y.absOffset1.
    const Json text = {{"xAlignment", 0.5}, {"xRelOffset", {0.0, 1.0}}, {"xAbsOffset", {4, -4}}, {"yAlignment", 0},
        {"yRelOffset", {0.0, 1.0}}, {"yAbsOffset", {2, -2}}, {"part", "ScLookText"}};
    WriteLook("ScLook", {{"clientPart", ClientOf("ScLookClient")}, {"nonClientList", "ScLookFrame"}, {"text", text}});
    const ConstRCPtr<LLookDescriptorBase> look = storage.GetLook(WideString("ScLook"));
    ASSERT_TRUE(look);
    EXPECT_EQ(look->GetName(), WideString("ScLook"));
    EXPECT_TRUE(look->GetClientPart()->GetPlacement().IsEqual(DockedPartPlacement::AllEdges(1, 2, -3, -4)));
    // Pointer equality holds because the look and the direct request get the same kept part.
    EXPECT_EQ(look->GetClientPart()->GetPart().Get(), storage.GetPart(WideString("ScLookClient")).Get());
    EXPECT_EQ(look->GetNonClientList().Get(), storage.GetNonClientList(WideString("ScLookFrame")).Get());
    ASSERT_TRUE(look->GetText());
    EXPECT_EQ(look->GetText()->GetPlacement().y.absOffset1, -2);
    EXPECT_EQ(look->GetText()->GetTextPart().Get(), storage.GetPart(WideString("ScLookText")).Get());

    // A client part that cannot be had leaves a part-less client part; a text part, a null look.
    WriteLook("ScNoClient", {{"clientPart", ClientOf("ScNone")}});
    const ConstRCPtr<LLookDescriptorBase> noClient = storage.GetLook(WideString("ScNoClient"));
    ASSERT_TRUE(noClient);
    EXPECT_FALSE(noClient->GetClientPart()->GetPart());
    WriteLook("ScNoText", {{"clientPart", ClientOf("ScLookClient")}, {"text", With(text, "part", "ScNone")}});
    EXPECT_FALSE(storage.GetLook(WideString("ScNoText")));
}

// Sorting makes the comparison independent of the order in which the folder is listed.
std::vector<std::string> Sorted(const WideStringArray& names)
{
    std::vector<std::string> texts;
    for (uint32_t index = 0; index < names.GetCount(); ++index)
        texts.push_back(names.GetAt(index)->ToNarrow().GetConstBuffer());
    std::sort(texts.begin(), texts.end());
    return texts;
}

TEST_F(JsonComponentFiles, NameListingsAndTheFactorysForwarders)
{
    WritePart("ScListedA", ColourPartFile());
    WritePart("ScListedB", ColourPartFile());
    // A file with a foreign extension in the parts folder must not turn up in the listing.
    folder.Write("SharedComponents/Parts/notes.txt", "x");
    WriteList("ScListedFrame", {{"parts", Json::array()}});
    WriteLook("ScListedLook", {{"clientPart", ClientOf("ScListedA")}});
    folder.Write("Images/face.png", "x");
    EXPECT_EQ(Sorted(storage.GetPartNames()), (std::vector<std::string>{"ScListedA", "ScListedB"}));
    EXPECT_EQ(Sorted(storage.GetNonClientListNames()), std::vector<std::string>{"ScListedFrame"});
    EXPECT_EQ(Sorted(storage.GetLookNames()), std::vector<std::string>{"ScListedLook"});

    // The components come from the files whatever the storage; the images only from the JSON one.
    RCPtr<TestApp> app(new TestApp());
    // The factory has not loaded anything yet. Parts, lists and looks are available all the same,
    // while the image calls answer with an empty list and an empty path until Load below.
    ControlFactoryRCPtr factory = app->GetControlFactory();
    EXPECT_EQ(Sorted(factory->GetPartNames()), (std::vector<std::string>{"ScListedA", "ScListedB"}));
    EXPECT_TRUE(factory->GetLook(WideString("ScListedLook")));
    EXPECT_TRUE(factory->GetNonClientList(WideString("ScListedFrame")));
    EXPECT_EQ(factory->GetPart(WideString("ScListedB")).Get(), storage.GetPart(WideString("ScListedB")).Get());
    EXPECT_EQ(factory->GetImageNames().GetCount(), 0u);
    EXPECT_TRUE(factory->ResolveImagePath(WideString("face.png")).IsEmpty());
    // An empty object is a sufficient application document; the load is needed here just to give
    // the factory its JSON storage.
    folder.Write("Application.dsc", "{}");
    ASSERT_EQ(factory->Load(WideString("::"), 9), S_OK);
    EXPECT_EQ(Sorted(factory->GetImageNames()), std::vector<std::string>{"face.png"});
    EXPECT_EQ(factory->ResolveImagePath(WideString("face.png")), SkinUtils::GetImagesFolder() + WideString("/face.png"));
}

// The looks' own finders and listings reach the skin folder's files through the installed
// application's control factory, and know only their tables while no application is installed.
TEST_F(JsonComponentFiles, TheLooksAskTheApplicationsFactoryForWhatTheirTablesLack)
{
    WritePart("ScAskedPart", ColourPartFile());
    WriteList("ScAskedFrame", {{"parts", Json::array()}});
    WriteLook("ScAskedLook", {{"clientPart", ClientOf("ScAskedPart")}});
    // Wraps the finder and listing of each of the three types in one shape, so that the same
    // checks run on all. The second argument of find says whether the application's factory may be
    // asked when the table lacks the name.
    struct Kind {
        const char* name;
        std::function<bool(const WideString&, bool)> find;
        std::function<void(WideStringArray&)> list;
    };
    const Kind kinds[] = {
        {"ScAskedPart", [](const WideString& name, bool ask) { return bool(LVisualPartDescriptor::FindPart(name, ask)); },
            [](WideStringArray& names) { LVisualPartDescriptor::GetPartNames(names, false); }},
        {"ScAskedFrame", [](const WideString& name, bool ask) { return bool(LNonClientList::FindList(name, ask)); },
            [](WideStringArray& names) { LNonClientList::GetListNames(names, false); }},
        {"ScAskedLook", [](const WideString& name, bool ask) { return bool(LLookDescriptorBase::GetNamedLook(name, ask)); },
            [](WideStringArray& names) { LLookDescriptorBase::GetLookNames(names, false); }},
    };
    const auto listed = [](const Kind& kind) {
        WideStringArray names;
        kind.list(names);
        const std::vector<std::string> texts = Sorted(names);
        return std::find(texts.begin(), texts.end(), kind.name) != texts.end();
    };
    // The first loop is meaningful only without an application; one left installed by an earlier
    // test would answer for the tables.
    ASSERT_EQ(GetControlApplication(), nullptr);
    for (const Kind& kind : kinds) {
        EXPECT_FALSE(kind.find(WideString(kind.name), true)) << kind.name << ": asked without an application";
        EXPECT_FALSE(listed(kind)) << kind.name;
    }
    // Creating the application is enough to install it. The pointer must be held through the loop
    // below, which depends on it.
    RCPtr<TestApp> app(new TestApp());
    for (const Kind& kind : kinds) {
        // The order of these three checks matters. The last one loads the component, so the lookup
        // in the table alone has to come first; the listing between them shows the name although
        // the component is not loaded yet.
        EXPECT_FALSE(kind.find(WideString(kind.name), false)) << kind.name << ": not in the table before it is asked for";
        EXPECT_TRUE(listed(kind)) << kind.name;
        EXPECT_TRUE(kind.find(WideString(kind.name), true)) << kind.name;
    }
}

} // namespace
} // namespace KX
