// The application's texts by identifier without a descriptor: the framework's own table answers
// what no skin holds, and without an application every text is empty.

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "Panel/UI/AppString.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

class AppWithOwnTexts : public LFrameworkApp {
public:
    explicit AppWithOwnTexts(const ConstRCPtr<LStringTable>& strings)
        : LFrameworkApp(LControlFactory::Create(WideString(u"Velmora")), strings)
    {
    }
};

std::string AppNarrow(const WideString& text)
{
    return text.ToNarrow().GetConstBuffer();
}

TEST(AppString, TheFrameworksOwnTableAnswersWhatNoSkinHolds)
{
    StringTableEntries entries;
    entries[WideString(u"STARTUP_ERROR")].strings[kLanguageEnglish] = WideString(u"It could not start.");
    const RCPtr<AppWithOwnTexts> app(new AppWithOwnTexts(ConstRCPtr<LStringTable>(LStringTable::Create(entries))));
    EXPECT_EQ(AppNarrow(GetAppString(WideString(u"STARTUP_ERROR"))), "It could not start.");
    EXPECT_EQ(AppNarrow(GetAppString(WideString(u"URL_SUPPORT"))), "") << "no skin is loaded";
}

TEST(AppString, WithoutAnApplicationEveryTextIsEmpty)
{
    ASSERT_EQ(LFrameworkApp::GetFrameworkApp(), nullptr);
    EXPECT_EQ(AppNarrow(GetAppString(WideString(u"STARTUP_ERROR"))), "");
}

} // namespace
} // namespace KX::Testing
