/*
 * Takes preset values from a file into the engine and back out to a second file, using a test
 * engine on a fake link. The fixture waits for the connection, wraps the engine in m_params and
 * registers that object with the test application, from which the test hands it to LZirazoManager.
 * The registration must outlive the test body and end before m_params does.
 */
#include "Panel/Engine/Librarian/RootModuleEngineParams.h"

#include "Panel/UI/DriverCommon/ZirazoManager.h"
#include "tests/ZirazoEditor/Panel/Engine/EngineTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngineApplication.h"

#include <chrono>
#include <thread>

using namespace KX;

namespace {

class RootModuleEngineParamsTest : public EngineTest::CenterFixture {
protected:
    void SetUp() override
    {
        CenterFixture::SetUp();
        m_link = RCPtr<EngineTest::FakeLink>(new EngineTest::FakeLink);
        m_link->m_connected.store(true);
        m_engine = RCPtr<EngineTest::TestEngine>(new EngineTest::TestEngine(m_link));
        ASSERT_EQ(m_engine->Initialize(0), S_OK);
        // The state is polled with Drain run on each turn; 2000 turns of 2 ms bound the wait to
        // about four seconds of sleep, so a link that does not connect fails the assert below
        // instead of hanging.
        for (int i = 0; i < 2000 && m_engine->GetConnectionState() != LRootModuleEngine::Connected; ++i) {
            Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(m_engine->GetConnectionState(), LRootModuleEngine::Connected);
        m_params = std::make_unique<RootModuleEngineParams>(*m_engine.Get());
        KXTest::TestEngineApplication::Instance().SetParamEngine(m_params.get());
    }
    void TearDown() override
    {
        // The application holds a raw pointer, so it is cleared before m_params is destroyed;
        // m_params in turn goes before the engine it was built on.
        KXTest::TestEngineApplication::Instance().SetParamEngine(nullptr);
        m_params.reset();
        m_engine = nullptr;
        m_link = nullptr;
        CenterFixture::TearDown();
    }
    WideString Path(const char* name) const
    {
        WideString path;
        path.AssignNarrow((m_folder / name).c_str(), -1);
        return path;
    }

    KXTest::TempFolder m_folder;
    RCPtr<EngineTest::FakeLink> m_link;
    RCPtr<EngineTest::TestEngine> m_engine;
    std::unique_ptr<RootModuleEngineParams> m_params;
};

} // namespace

TEST_F(RootModuleEngineParamsTest, PresetFilesLoadIntoAndSaveFromTheEngine)
{
    RCPtr<LZirazoManager> manager;
    LZirazoManager::Create(manager, KXTest::TestEngineApplication::Instance().GetParamEngine());
    Array<LZirazoManager::ParamValue> values;
    values.Add({7, VariantFast(), VariantFast(int16_t{1234})});
    values.Add({51, VariantFast(), VariantFast(int16_t{4321})});
    ASSERT_EQ(manager->WriteZirazoFile(Path("in.varnbrevandel"), values), S_OK);
    Array<ParamRange> all;
    all.Add(ParamRange{0, static_cast<int32_t>(KX::kParamIDCount)});
    ASSERT_EQ(manager->LoadCurrentZirazoFile(Path("in.varnbrevandel"), all), 0);

    Array<ParamRange> preset;
    preset.Add(ParamRange{0, static_cast<int32_t>(KX::kPresetParamIDCount)});
    ASSERT_EQ(manager->WriteCurrentZirazoFile(Path("out.varnbrevandel"), preset), S_OK);
    ASSERT_EQ(manager->ReadZirazoFile(Path("out.varnbrevandel"), values), 0);
    // Two values went in and 771 come out, since the save covers the whole preset range. That
    // range starts at 0, so indexes 7 and 51 are read as those ids.
    ASSERT_EQ(values.GetCount(), 771u);
    EXPECT_EQ(values.GetAt(7)->m_value.GetInt32(), 1234);
    EXPECT_EQ(values.GetAt(51)->m_value.GetInt32(), 4321);
}
