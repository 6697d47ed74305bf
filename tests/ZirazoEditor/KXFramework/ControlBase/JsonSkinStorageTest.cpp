// The JSON skin storage: the application load from the program's resources and from folders,
// the control-skin table, the image listings and paths, and the factory's Load over it.

#include "DescriptorTestSupport.h"
#include "JsonTestSupport.h"

#include "KXFramework/ControlBase/SkinStorage/SkinUtils.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace KX {
namespace {
using namespace Testing;

// File-wide because the creators are registered as plain function pointers, which can't carry a
// counter of their own.
int g_created = 0;

// Counts before it creates, so the number is that of calls and includes one whose creation fails.
RCPtr<LControl>& CreateCounted(RCPtr<LControl>& result, RCPtr<LControl>& parent,
    const ConstRCPtr<LControlDescriptor>& descriptor, RCPtr<LRootWindow>& rootWindow)
{
    ++g_created;
    return LControl::Create<TestControl>(result, parent, descriptor, rootWindow);
}

// Leaves g_created alone, so the sub-controls made through it don't blur the count of main
// controls.
RCPtr<LControl>& CreatePlain(RCPtr<LControl>& result, RCPtr<LControl>& parent,
    const ConstRCPtr<LControlDescriptor>& descriptor, RCPtr<LRootWindow>& rootWindow)
{
    return LControl::Create<TestControl>(result, parent, descriptor, rootWindow);
}

// Every class below the descriptor made as a plain test control, so that the main control's
// tree can be built by a factory that knows none of the program's classes.
void RegisterPlainClassesBelow(LControlFactory& factory, const LControlDescriptor& descriptor, int depth = 0)
{
    // The depth limit ends the walk when skins lead back to a class above them. Counting from 0,
    // levels 0 to 32 are walked and level 33 returns. A descriptor without a skin or without
    // sub-controls is a leaf.
    const RCPtr<LSkinDescriptor>& skin = descriptor.GetSkinDescriptor();
    if (depth > 32 || !skin || !skin->GetSubControls())
        return;
    for (uint32_t i = 0; i < skin->GetSubControls()->GetCount(); ++i) {
        const RCPtr<LControlDescriptor>& child = *skin->GetSubControls()->GetAt(i);
        // A class that occurs at several places in the tree is registered again each time, with
        // the same creator.
        factory.RegisterControlClass(child->GetClassName(), &CreatePlain);
        RegisterPlainClassesBelow(factory, *child, depth + 1);
    }
}

TEST(JsonSkinStorage, EmbeddedApplicationDescriptorLoads)
{
    RCPtr<TestApp> app(new TestApp());
    ControlFactoryRCPtr factory = app->GetControlFactory();
    ASSERT_EQ(factory->Load(WideString("::"), 9), S_OK);
    EXPECT_EQ(factory->GetStorageKind(), LControlFactory::kJsonStorage);
    EXPECT_EQ(factory->GetCurrentSkin(), 0);
    const RCPtr<LApplicationDescriptor>& application = factory->GetApplicationDescriptor();
    ASSERT_TRUE(application);
    ASSERT_GE(application->GetAppSkins().GetCount(), 1u);
    EXPECT_EQ((*application->GetAppSkins().GetAt(0))->GetFullName(), WideString("ZirazoEditor"));
    EXPECT_EQ((*application->GetAppSkins().GetAt(0))->GetFont()->family, WideString("DejaVu Sans"));

    const LControlDescriptor* main = factory->FindControlDescriptor(WideString("mainControl"), nullptr).Get();
    ASSERT_TRUE(main);
    EXPECT_EQ(main->GetClassName(), WideString("ZirazoEditor.MainControl"));
    ASSERT_TRUE(main->GetSkinDescriptor());
    EXPECT_GT(main->GetSkinDescriptor()->GetLookList()->GetCount(), 0u);

    // The counter outlives a single run of the test, so it starts from zero here. All classes must
    // be registered before the control is created, since creating it also builds the tree below
    // it.
    g_created = 0;
    RegisterPlainClassesBelow(*factory, *main);
    factory->RegisterControlClass(WideString("ZirazoEditor.MainControl"), &CreateCounted);
    RCPtr<LRootWindow> root(new TestRootWindow(1.0));
    EXPECT_TRUE(factory->CreateControlByName(WideString("mainControl"), root, nullptr));
    // Exactly one call: the main control goes through CreateCounted, the classes below it through
    // CreatePlain.
    EXPECT_EQ(g_created, 1);
}

TEST(JsonSkinStorage, FailedLoadEmptiesTheControlSkinTable)
{
    ScratchFolder folder;
    // Both records use the skin name "s" but differ in class. The table is keyed by class, skin
    // name and suffixes, so they make two entries.
    folder.Write("Application.dsc", Json{{"controls", {ControlRecord("C", "s"), ControlRecord("D", "s")}}}.dump());
    JsonSkinStorageBackend backend;
    backend.SetRootPath(folder.Wide());
    RCPtr<LApplicationDescriptor> application;
    ASSERT_EQ(backend.LoadApplication(application, WideString("Application.dsc")), S_OK);
    EXPECT_EQ(backend.GetControlSkins().size(), 2u);

    // This is well-formed JSON with a number where the list of records belongs, so the load fails
    // on the content and not on the syntax.
    folder.Write("Application.dsc", "{\"controls\": 1}");
    // The second pointer keeps the old descriptor alive, so its address can't be reused by a new
    // one and the comparison below is meaningful.
    const RCPtr<LApplicationDescriptor> before = application;
    EXPECT_EQ(backend.LoadApplication(application, WideString("Application.dsc")), E_FAIL);
    EXPECT_TRUE(backend.GetControlSkins().empty());
    // A failed load empties the table but leaves the caller's descriptor as it was, so afterwards
    // the two no longer match.
    EXPECT_EQ(application.Get(), before.Get());

    // The document is also found in the AppSkins folder.
    std::filesystem::remove(folder.Path() / "Application.dsc");
    // With the broken document removed, only this copy is left, and its name proves which file was
    // read. It also shows that the same backend loads again after a failure.
    folder.Write("AppSkins/Application.dsc", R"({"name": "Found"})");
    ASSERT_EQ(backend.LoadApplication(application, WideString("Application.dsc")), S_OK);
    EXPECT_EQ(application->GetName(), WideString("Found"));
}

// The skin folder is a setting shared by the whole process. TearDown resets it while the scratch
// folder member still exists, so no later test is left pointing at this one's folder.
class JsonSkinFolderTest : public ::testing::Test {
protected:
    void SetUp() override { SkinUtils::SetSkinFolder(folder.Wide()); }
    void TearDown() override { SkinUtils::SetSkinFolder(WideString()); }
    ScratchFolder folder;
};

// Turns the names into standard strings in their given order, so that whole lists can be compared
// and printed on failure.
std::vector<std::string> Texts(const WideStringArray& names)
{
    std::vector<std::string> texts;
    for (uint32_t index = 0; index < names.GetCount(); ++index)
        texts.push_back(names.GetAt(index)->ToNarrow().GetConstBuffer());
    return texts;
}

TEST_F(JsonSkinFolderTest, ImageNamesAndPaths)
{
    folder.Write("Images/a.png", "x");
    folder.Write("Images/B.png", "x");
    folder.Write("Images/Knob.PNG", "x");
    folder.Write("Images/notes.txt", "x");
    std::filesystem::create_directories(folder.Path() / "Images" / "folder.png");
    folder.Write("SharedComponents/Images/a.png", "x");
    folder.Write("SharedComponents/Images/shared.png", "x");
    std::filesystem::create_symlink(folder.Path() / "Images" / "a.png", folder.Path() / "Images" / "link.png");
    JsonSkinStorageBackend backend;
    // a.png lies in both image folders but is listed once. Knob.PNG is left out because the
    // extension is matched by case, and so are the text file, the directory folder.png and the
    // symbolic link. B.png comes before a.png because capitals sort first.
    EXPECT_EQ(Texts(backend.GetImageNames()), (std::vector<std::string>{"B.png", "a.png", "shared.png"}));
    // The images folder on its own gives only B.png and a.png; shared.png comes from the shared
    // folder.
    EXPECT_EQ(Texts(ListFilesWithExtension(SkinUtils::GetImagesFolder(), WideString(".png"), false)).size(), 2u);
    EXPECT_EQ(backend.ResolveImagePath(WideString("shared.png")),
        SkinUtils::GetSharedImagesFolder() + WideString("/shared.png"));
    // Resolving is less strict than listing: the directory folder.png gets a path here although
    // the listing above leaves it out.
    EXPECT_EQ(backend.ResolveImagePath(WideString("folder.png")), SkinUtils::GetImagesFolder() + WideString("/folder.png"));
    EXPECT_TRUE(backend.ResolveImagePath(WideString("none.png")).IsEmpty());
    // A folder that doesn't exist gives an empty list, whereas reading a missing file, checked at
    // the end, throws.
    EXPECT_TRUE(ListFilesWithExtension(WideString("/nonexistent/velmora"), WideString(".png"), true).GetCount() == 0);

    backend.SetRootPath(WideString("::"));
    // The path is the root, the Images folder and the file name joined, here with the resource
    // root "::". An image without a file name gives an empty path, not the path of the folder.
    EXPECT_EQ(backend.MakeImagePath({WideString("Knob.png"), 1, 2, 3, 4}).file, WideString("::/Images/Knob.png"));
    EXPECT_TRUE(backend.MakeImagePath({}).file.IsEmpty());
    EXPECT_THROW(ReadFileBytes(WideString("/nonexistent/velmora")), std::runtime_error);
}

// A sub-control of class C with skin "ext" whose storage entry sends the reader to the separate
// document AppSkins/C/ext.skn.
Json ExternalChild(const char* name)
{
    Json child = SubControl(name, "C", "ext");
    child["storage"] = "external";
    return child;
}

// A separate control-skin document: its own visual sections and control records, the look list
// and the sub-controls.
Json SeparateDocument()
{
    Json subControls = Json::array();
    // The orders fall from 3 to 0, so sorting them upwards would visibly change the list. The
    // value 1 occurs twice to cover equal orders.
    for (int lOrder : {3, 1, 1, 0})
        subControls.push_back(SubControl(("order" + std::to_string(lOrder)).c_str(), "Leaf", "s", lOrder));
    // The sections build on each other by name: the look uses the part, and the part uses the
    // colorizer. The null in the look list stands for an empty look.
    return {{"colorizers", {{{"name", "ExtColour"}, {"color", "#336699FF"}, {"type", "solid"}}}},
        {"parts", {{{"name", "ExtPart"}, {"width", 2}, {"height", 2}, {"resize", "stretch"}, {"colorizer", "ExtColour"}}}},
        {"looks", {{{"name", "ExtLook"}, {"clientPart", {{"name", "ExtPart"}, {"offsetLeft", 0}, {"offsetTop", 0}, {"offsetRight", 0}, {"offsetBottom", 0}}}}}},
        {"controls", {ControlRecord("Leaf", "s")}}, {"lookList", {"ExtLook", nullptr}}, {"subControls", subControls}};
}

TEST_F(JsonSkinFolderTest, ExternalControlSkinsComeFromTheirSeparateDocument)
{
    // Two sub-controls name the same external skin, so the test can also check what they share.
    // The application document has its own record for C and "ext" as well, which serves when the
    // separate file is gone.
    folder.Write("Application.dsc",
        Json{{"controls", {ControlRecord("C", "ext"),
                              ControlRecord("P", "s", Json::array({ExternalChild("first"), ExternalChild("second")}))}}}
            .dump());
    folder.Write("AppSkins/C/ext.skn", SeparateDocument().dump());
    JsonSkinStorageBackend backend;
    backend.SetRootPath(folder.Wide());
    RCPtr<LApplicationDescriptor> application;
    ASSERT_EQ(backend.LoadApplication(application, WideString("Application.dsc")), S_OK);
    const RCPtr<LSkinDescriptor>& parent = backend.GetControlSkins().at({WideString("P"), WideString("s"), {}});
    const RCPtr<LSkinDescriptor>& first = (*parent->GetSubControls()->GetAt(0))->GetSkinDescriptor();
    const RCPtr<LSkinDescriptor>& second = (*parent->GetSubControls()->GetAt(1))->GetSkinDescriptor();
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_TRUE(first->IsStoredSeparately());
    EXPECT_TRUE(second->IsStoredSeparately());
    // The table entry for C and "ext" comes from the application document, so the skin read from
    // the separate file must be another object.
    EXPECT_NE(first.Get(), backend.GetControlSkins().at({WideString("C"), WideString("ext"), {}}).Get());

    // The look list names the separate document's own looks.
    ASSERT_EQ(first->GetLookList()->GetCount(), 2u);
    const ConstRCPtr<LLookDescriptorBase>& look = (*first->GetLookList()->GetAt(0))->GetContent();
    ASSERT_TRUE(look);
    EXPECT_EQ(look->GetName(), WideString("ExtLook"));
    // The document writes the colour as red, green, blue, alpha: #336699FF. With alpha moved to
    // the front it is 0xFF336699.
    EXPECT_EQ(look->GetClientPart()->GetPart()->GetColorizer()->GetColor().ToARGB(), 0xFF336699u);
    // A duplicated skin holds no entry where the document put an empty look.
    const RCPtr<LLookDescriptor>& empty = *first->GetLookList()->GetAt(1);
    // Either a null entry or an entry without content counts as empty; the null test comes first
    // so that nothing is read through a null pointer.
    EXPECT_TRUE(!empty || !empty->GetContent());
    // Both sub-controls hold the same look object, not two equal copies.
    EXPECT_EQ((*second->GetLookList()->GetAt(0))->GetContent().Get(), look.Get());

    // A separate document keeps its sub-controls in their written order.
    std::vector<std::string> names;
    for (uint32_t index = 0; index < first->GetSubControls()->GetCount(); ++index)
        names.push_back((*first->GetSubControls()->GetAt(index))->GetControlName().ToNarrow().GetConstBuffer());
    EXPECT_EQ(names, (std::vector<std::string>{"order3", "order1", "order1", "order0"}));

    // Without its document the record of the application document serves.
    std::filesystem::remove(folder.Path() / "AppSkins/C/ext.skn");
    ASSERT_EQ(backend.LoadApplication(application, WideString("Application.dsc")), S_OK);
    // Looked up again because the references taken above point into the table that the second load
    // has filled anew.
    const RCPtr<LSkinDescriptor>& reread = backend.GetControlSkins().at({WideString("P"), WideString("s"), {}});
    EXPECT_FALSE((*reread->GetSubControls()->GetAt(0))->GetSkinDescriptor()->IsStoredSeparately());
}

// A look that the application document and a separate control-skin document both define, with
// the same values, is one named look: the control skin of the separate document keeps its name.
TEST_F(JsonSkinFolderTest, ALookNamedInBothDocumentsKeepsItsName)
{
    // Both documents take their sections from this one value, so the look and all it is built from
    // are equal in both.
    const Json separate = SeparateDocument();
    Json main = {{"colorizers", separate["colorizers"]}, {"parts", separate["parts"]}, {"looks", separate["looks"]},
        {"controls", {ControlRecord("C", "ext"), ControlRecord("P", "s", Json::array({ExternalChild("first")}))}}};
    // Gives the application document's own record the shared look, so that both skins have one to
    // compare. The braces make an array with one name.
    main["controls"][0]["lookList"] = {"ExtLook"};
    folder.Write("Application.dsc", main.dump());
    folder.Write("AppSkins/C/ext.skn", separate.dump());
    JsonSkinStorageBackend backend;
    backend.SetRootPath(folder.Wide());
    RCPtr<LApplicationDescriptor> application;
    ASSERT_EQ(backend.LoadApplication(application, WideString("Application.dsc")), S_OK);
    const RCPtr<LSkinDescriptor>& internal = backend.GetControlSkins().at({WideString("C"), WideString("ext"), {}});
    const RCPtr<LSkinDescriptor>& parent = backend.GetControlSkins().at({WideString("P"), WideString("s"), {}});
    const RCPtr<LSkinDescriptor>& external = (*parent->GetSubControls()->GetAt(0))->GetSkinDescriptor();
    ASSERT_TRUE(external && external->IsStoredSeparately());
    const ConstRCPtr<LLookDescriptorBase>& mainLook = (*internal->GetLookList()->GetAt(0))->GetContent();
    const ConstRCPtr<LLookDescriptorBase>& separateLook = (*external->GetLookList()->GetAt(0))->GetContent();
    ASSERT_TRUE(mainLook);
    ASSERT_TRUE(separateLook);
    EXPECT_EQ(mainLook->GetName(), WideString("ExtLook"));
    EXPECT_EQ(separateLook->GetName(), WideString("ExtLook"));
    // Equal names could still belong to two copies; the same address shows that both skins share
    // one look.
    EXPECT_EQ(separateLook.Get(), mainLook.Get());
}

// A sub-control that names the variant of its control skin finds it only in the file of exactly
// that variant; the plain file belongs to the skin without suffixes.
TEST_F(JsonSkinFolderTest, AVariantIsReadOnlyFromItsOwnFile)
{
    Json child = ExternalChild("first");
    child["suffixes"] = {"HighDef"};
    folder.Write("Application.dsc",
        Json{{"controls", {ControlRecord("C", "ext"), ControlRecord("P", "s", Json::array({child}))}}}.dump());
    folder.Write("AppSkins/C/ext.skn", SeparateDocument().dump());
    // Each call uses a new backend, so nothing from an earlier load can answer for a file. The
    // skin is returned as a counted pointer of its own and so outlives the backend and its table.
    // A failed load returns null, which the callers assert against.
    const auto firstSkin = [&]() -> RCPtr<LSkinDescriptor> {
        JsonSkinStorageBackend backend;
        backend.SetRootPath(folder.Wide());
        RCPtr<LApplicationDescriptor> application;
        if (backend.LoadApplication(application, WideString("Application.dsc")) != S_OK)
            return {};
        const RCPtr<LSkinDescriptor>& parent = backend.GetControlSkins().at({WideString("P"), WideString("s"), {}});
        return (*parent->GetSubControls()->GetAt(0))->GetSkinDescriptor();
    };
    const RCPtr<LSkinDescriptor> fromRecords = firstSkin();
    ASSERT_TRUE(fromRecords);
    EXPECT_FALSE(fromRecords->IsStoredSeparately()) << "read from the file of the skin without suffixes";
    // The skin comes from the application document's record for C and "ext", which has no
    // suffixes, although the sub-control asked for HighDef.
    EXPECT_EQ(fromRecords->GetSuffixes().GetCount(), 0u);

    // The file of a variant is named by the skin, two hyphens and the suffix: "ext" with HighDef
    // becomes ext--HighDef.skn.
    folder.Write("AppSkins/C/ext--HighDef.skn", SeparateDocument().dump());
    const RCPtr<LSkinDescriptor> fromItsFile = firstSkin();
    ASSERT_TRUE(fromItsFile);
    EXPECT_TRUE(fromItsFile->IsStoredSeparately());
    EXPECT_EQ(Texts(fromItsFile->GetSuffixes()), std::vector<std::string>{"HighDef"});
}

TEST(JsonSkinStorage, ResourceNamesNeverTouchTheFileSystem)
{
    ControlSkinTable separate;
    ControlSkinsInProgress inProgress;
    const Json document = Json::object();
    // Under the resource root the answer is just the root and the name joined. Under a folder
    // root, as with the second reader, a file that isn't there gives an empty path.
    JsonDescriptorReader resources(WideString("::"), document, separate, inProgress);
    EXPECT_EQ(resources.ResolveFile(WideString("Application.dsc"), JsonFolderSet::kApplication),
        WideString("::Application.dsc"));
    JsonDescriptorReader missing(WideString("/nonexistent/velmora"), document, separate, inProgress);
    EXPECT_TRUE(missing.ResolveFile(WideString("Application.dsc"), JsonFolderSet::kApplication).IsEmpty());
}

} // namespace
} // namespace KX
