/*
 * Ties the framework's name constants to one another, so that a base name and the names built on
 * it cannot drift apart. Most tests rebuild a derived value from its base and compare, which holds
 * whatever the base text is. The last test pins several literal texts and lengths, so changing a
 * base and its derived name together still shows up there. The tests only read the constants and
 * share no state, so their order is free.
 */
#include "KXFramework/Utilities/Storage/FrameworkConstants.h"

#include "tests/support/StringPrinter.h"

#include <gtest/gtest.h>

using KX::WideString;

namespace {

// The two texts are references, so the table compares the constants themselves; the name only
// labels a failure.
struct NamedPair {
    const char* name;
    const WideString& base;
    const WideString& derived;
};

} // namespace

// Every dotted suffix is its extension behind a dot: a suffix written out by hand, or built before
// its extension, breaks the match between the files written and the files looked for.
TEST(FrameworkConstants, EverySuffixIsItsExtensionDotted)
{
    const NamedPair pairs[] = {
        {"AppSkin", KX::AppSkinFileExtension, KX::AppSkinFileSuffix},
        {"Descriptor", KX::DescriptorFileExtension, KX::DescriptorFileSuffix},
        {"LookDescriptor", KX::LookDescriptorFileExtension, KX::LookDescriptorFileSuffix},
        {"NonClientList", KX::NonClientListFileExtension, KX::NonClientListFileSuffix},
        {"VisualPart", KX::VisualPartFileExtension, KX::VisualPartFileSuffix},
        {"Skin", KX::SkinFileExtension, KX::SkinFileSuffix},
    };
    for (const NamedPair& pair : pairs) {
        SCOPED_TRACE(pair.name);
        // An empty extension would still match a suffix of a bare dot, so the next check proves
        // nothing without this one.
        EXPECT_FALSE(pair.base.IsEmpty());
        EXPECT_EQ(pair.derived, WideString(u".") + pair.base);
    }
}

TEST(FrameworkConstants, EverySharedFolderLiesInTheSharedComponents)
{
    // Parent and slash come first, so the leaf Looks is expected as SharedComponents/Looks.
    const WideString parent = KX::SharedComponentsFolderName + WideString(u"/");
    const struct {
        const char16_t* leaf;
        const WideString& folder;
    } folders[] = {
        {u"Images", KX::SharedImagesFolder},   {u"Looks", KX::SharedLooksFolder},
        {u"NonClientLists", KX::SharedNonClientListsFolder}, {u"Skins", KX::SharedSkinsFolder},
        {u"Parts", KX::SharedPartsFolder},
    };
    EXPECT_FALSE(KX::SharedComponentsFolderName.IsEmpty());
    for (const auto& shared : folders)
        EXPECT_EQ(shared.folder, parent + WideString(shared.leaf));
    // The table spells the leaf out by hand; this also binds the folder to the constant for the
    // images folder name.
    EXPECT_EQ(KX::SharedImagesFolder, parent + KX::ImagesFolderName);
}

TEST(FrameworkConstants, ApplicationDescriptorCarriesTheDescriptorSuffix)
{
    EXPECT_EQ(KX::ApplicationDescriptorFileName, WideString(u"Application") + KX::DescriptorFileSuffix);
}

TEST(FrameworkConstants, SeparatorLengthsAreTheSeparators)
{
    EXPECT_EQ(KX::AppSkinNameSeparatorLength, static_cast<int32_t>(KX::AppSkinNameSeparator.GetLength()));
    EXPECT_EQ(KX::AppSkinSuffixSeparatorLength, static_cast<int32_t>(KX::AppSkinSuffixSeparator.GetLength()));
    // An empty separator with a length of 0 would pass the two comparisons above.
    EXPECT_GT(KX::AppSkinNameSeparatorLength, 0);
    EXPECT_GT(KX::AppSkinSuffixSeparatorLength, 0);
}

// The style markers are what styled text carries: each opens with the marker prefix and closes a
// select-graphic-rendition sequence.
TEST(FrameworkConstants, StyleMarkersAreCompleteSequences)
{
    const WideString* markers[] = {&KX::StyleBold, &KX::StyleBoldItalic, &KX::StyleItalic, &KX::StyleCrossedOut,
                                   &KX::StyleUnderline};
    for (const WideString* marker : markers) {
        SCOPED_TRACE(testing::PrintToString(*marker));
        EXPECT_TRUE(marker->StartsWith(KX::StyleMarkerPrefix));
        // A bare prefix is no marker. Being longer than the prefix also means at least one
        // character, which the index on the next line needs.
        EXPECT_GT(marker->GetLength(), KX::StyleMarkerPrefix.GetLength());
        EXPECT_EQ(marker->GetConstBuffer()[marker->GetLength() - 1], u'm');
    }
}

// The names as they stand in the skin files and folders that ship.
TEST(FrameworkConstants, DerivedNamesFollowTheirBases)
{
    EXPECT_EQ(KX::ApplicationDescriptorFileName, u"Application.dsc");
    EXPECT_EQ(KX::AppSkinFileSuffix, u".appskin");
    EXPECT_EQ(KX::SkinFileSuffix, u".skn");
    EXPECT_EQ(KX::VisualPartFileSuffix, u".vpt");
    EXPECT_EQ(KX::SharedLooksFolder, u"SharedComponents/Looks");
    EXPECT_TRUE(KX::SharedImagesFolder.StartsWith(KX::SharedComponentsFolderName + KX::WideString(u"/")));
    EXPECT_EQ(KX::AppSkinNameSeparatorLength, 2);
    EXPECT_EQ(KX::AppSkinSuffixSeparatorLength, 1);
    // 0x1B is the escape character that opens a terminal control sequence.
    EXPECT_EQ(KX::StyleBold.GetConstBuffer()[0], 0x1B);
}
