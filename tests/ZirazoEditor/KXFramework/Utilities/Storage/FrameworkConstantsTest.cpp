#include "KXFramework/Utilities/Storage/FrameworkConstants.h"

#include "tests/support/StringPrinter.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(KX::StyleBold.GetConstBuffer()[0], 0x1B);
}
