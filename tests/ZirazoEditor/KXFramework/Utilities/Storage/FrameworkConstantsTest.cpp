#include "KXFramework/Utilities/Storage/FrameworkConstants.h"

#include <gtest/gtest.h>

TEST(FrameworkConstants, DerivedNamesFollowTheirBases)
{
    EXPECT_TRUE(KX::ApplicationDescriptorFileName == u"Application.dsc");
    EXPECT_TRUE(KX::AppSkinFileSuffix == u".appskin");
    EXPECT_TRUE(KX::SkinFileSuffix == u".skn");
    EXPECT_TRUE(KX::VisualPartFileSuffix == u".vpt");
    EXPECT_TRUE(KX::SharedLooksFolder == u"SharedComponents/Looks");
    EXPECT_TRUE(KX::SharedImagesFolder.StartsWith(KX::SharedComponentsFolderName + KX::WideString(u"/")));
    EXPECT_EQ(KX::AppSkinNameSeparatorLength, 2);
    EXPECT_EQ(KX::AppSkinSuffixSeparatorLength, 1);
    EXPECT_EQ(KX::StyleBold.GetConstBuffer()[0], 0x1B);
}
