#pragma once
// The application object as the engine, the MIDI link and the librarian see it, for their tests
// and benchmarks: folders 5 to 7 under the XDG documents folder, one settings manager, a user
// settings document the test chooses, recorded message boxes, and the engine or parameter view
// the test puts there. Instance() installs it.

#include "KXFramework/Application/Version.h"
#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/Platform/Files/XdgFolders.h"
#include "KXFramework/System/LIniFileManager.h"
#include "Panel/Engine/EngineApplication.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace KXTest {

class TestEngineApplication : public KX::IEngineApplication {
public:
    static constexpr int32_t kUserGuideFolder = 7;
    struct Box {
        KX::WideString text, caption;
        uint32_t type;
    };

    static TestEngineApplication& Instance()
    {
        static TestEngineApplication* application = [] {
            auto* made = new TestEngineApplication(); // lives as long as the process
            KX::SetEngineApplication(made);
            return made;
        }();
        return *application;
    }

    KX::WideString GetProductName() override { return KX::Version().GetProductName(); }
    KX::WideString GetFolder(int32_t id) override
    {
        KX::WideString documents;
        documents.AssignNarrow(KX::Platform::GetDocumentsFolder().c_str(), -1);
        const KX::WideString product = documents + u"/" + KX::Version().GetStringFileInfo("CompanyName") + u"/" + GetProductName();
        if (id == kDocumentsProductFolder)
            return product;
        if (id == kZirazosFolder)
            return product + u"/Zirazos";
        if (id == kUserGuideFolder)
            return product + u"/User Guide";
        KX::ThrowOutOfRange("Unknown Path ID.");
    }
    KX::RCPtr<KX::LIniFileManager> GetSettingsManager() override { return m_settings; }
    KX::IIniFileManager::Handle GetSettingsFiles(int32_t which) override
    {
        return which == kUserSettings ? m_userSettings.load() : nullptr;
    }
    int32_t ShowMessageBox(const KX::WideString& text, const KX::WideString& caption, uint32_t type) override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_boxes.push_back({text, caption, type});
        if (m_answerer)
            return m_answerer(m_boxes.back());
        if (m_answers.empty())
            return 0;
        const int32_t answer = m_answers.front();
        m_answers.erase(m_answers.begin());
        return answer;
    }
    LRootModuleEngine* GetEngine() override { return m_engine.load(); }
    KX::IZirazoParamEngine* GetParamEngine() override
    {
        KX::IZirazoParamEngine* chosen = m_paramEngine.load();
        return chosen != nullptr ? chosen : IEngineApplication::GetParamEngine();
    }

    // Not counted; the test keeps them alive while they are set.
    void SetEngine(LRootModuleEngine* engine) { m_engine.store(engine); }
    void SetParamEngine(KX::IZirazoParamEngine* engine) { m_paramEngine.store(engine); }
    void SetUserSettingsFile(KX::IIniFileManager::Handle handle) { m_userSettings.store(handle); }

    std::vector<Box> TakeBoxes()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return std::move(m_boxes);
    }
    // The answers of the next message boxes, in order (6 Yes, 7 No); 0 once they are used up.
    void SetAnswers(std::vector<int32_t> answers)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_answers = std::move(answers);
    }

    // Answers every box from now on, before the listed answers; empty to stop.
    void SetAnswerer(std::function<int32_t(const Box&)> answerer)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_answerer = std::move(answerer);
    }

private:
    TestEngineApplication() : m_settings(new KX::LIniFileManager()) {}

    KX::RCPtr<KX::LIniFileManager> m_settings;
    std::atomic<KX::IIniFileManager::Handle> m_userSettings{nullptr};
    std::atomic<LRootModuleEngine*> m_engine{nullptr};
    std::atomic<KX::IZirazoParamEngine*> m_paramEngine{nullptr};
    std::mutex m_lock;
    std::vector<Box> m_boxes;
    std::vector<int32_t> m_answers;
    std::function<int32_t(const Box&)> m_answerer;
};

// Sets the engine for one scope and clears it again.
class ScopedTestEngine {
public:
    explicit ScopedTestEngine(LRootModuleEngine* engine) { TestEngineApplication::Instance().SetEngine(engine); }
    ~ScopedTestEngine() { TestEngineApplication::Instance().SetEngine(nullptr); }
    ScopedTestEngine(const ScopedTestEngine&) = delete;
    ScopedTestEngine& operator=(const ScopedTestEngine&) = delete;
};

} // namespace KXTest
