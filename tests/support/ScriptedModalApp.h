#pragma once
// The test application of dialogs without OS windows: a dialog opened through OpenScripted gets a
// root window whose modal loop records the dialog's name, runs the test's step for it (which
// should end it) and gives the dialog's result. It wraps the test's own application class.

#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/Controls/Dialog.h"
#include "KXFramework/Renderer/Renderer.h"
#include "tests/support/FakeWindowOSServices.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace KX::ControlTesting {

template <class App>
class ScriptedModalApp : public App {
public:
    using ModalStep = std::function<void(const std::string& name, LDialog& dialog)>;

    ~ScriptedModalApp() override { CloseScriptedWindows(); }

    // Releases the scripted windows and takes them out of the application; an application whose
    // own members the dialogs use calls it first in its destructor.
    void CloseScriptedWindows()
    {
        for (const RCPtr<LRootWindow>& window : m_scripted) {
            window->ReleaseInternalReferences();
            this->RemoveRootWindow(window);
        }
        m_scripted.clear();
    }

    ModalStep onModal;
    std::vector<std::string> shown; // the dialogs run, in order

protected:
    // A root window of the application for the dialog of the descriptor.
    RCPtr<LRootWindow> OpenScripted(const std::string& name, const ConstRCPtr<LControlDescriptor>& descriptor)
    {
        m_services.push_back(std::make_unique<ScriptedModal>(*this, name));
        RCPtr<LRootWindow> window(new LRootWindow(RCPtr<LRenderer>(), m_services.back().get()));
        this->AddRootWindow(window);
        m_scripted.push_back(window);
        window->SetRootControl(this->GetControlFactory()->CreateControl(descriptor, RCPtr<LControl>()));
        return window;
    }

private:
    class ScriptedModal : public FakeWindowOSServices {
    public:
        ScriptedModal(ScriptedModalApp& app, std::string name) : m_app(app), m_name(std::move(name)) {}
        int32_t RunModal() override
        {
            ++runModalCount;
            m_app.shown.push_back(m_name);
            LDialog* dialog = nullptr;
            for (const RCPtr<LRootWindow>& window : m_app.m_scripted)
                if (window->GetOSServices() == this)
                    dialog = dynamic_cast<LDialog*>(window->GetRootControl().Get());
            if (dialog == nullptr)
                return E_FAIL;
            if (m_app.onModal)
                m_app.onModal(m_name, *dialog);
            return dialog->GetResult();
        }

    private:
        ScriptedModalApp& m_app;
        std::string m_name;
    };

    std::vector<std::unique_ptr<ScriptedModal>> m_services;
    std::vector<RCPtr<LRootWindow>> m_scripted;
};

} // namespace KX::ControlTesting
