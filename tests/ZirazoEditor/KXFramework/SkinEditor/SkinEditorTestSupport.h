#pragma once
// A skin source folder of its own for each test (unset again at the end), with a framework
// application whose factory knows the classes a test registers.

#include "../ControlBase/DescriptorTestSupport.h"
#include "KXFramework/SkinEditor/ControlClasses.h"
#include "KXFramework/ControlBase/SkinStorage/SkinUtils.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace KX::Testing {

class SkinFolderTest : public ::testing::Test {
protected:
    SkinFolderTest() { SkinUtils::SetSkinFolder(FromUtf8(folder.Path().string())); }
    ~SkinFolderTest() override { SkinUtils::SetSkinFolder(WideString()); }

    void Register(std::initializer_list<const char16_t*> classNames)
    {
        for (const char16_t* name : classNames)
            app->GetControlFactory()->RegisterControlClass(WideString(name), &LControl::Create<TestControl>);
    }
    std::string Read(const std::string& relative) const { return KXTest::TempFolder::ReadFile(folder / relative); }

    KXTest::TempFolder folder;
    RCPtr<TestApp> app{new TestApp()};
};

inline SkinUtils::ControlClassInfo Row(const char* name, const char* implementing, const char* base)
{
    return SkinUtils::ControlClassInfo{name, implementing, base};
}

} // namespace KX::Testing
