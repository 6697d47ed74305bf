#pragma once
// The look editor's panels under the control editor panels' host, with a millisecond clock that
// the tests move on so that the panels' sections finish opening and closing.

#include "ControlEditorPanelsTestSupport.h"

namespace KX::Testing {

class LookPanelsApp : public EditorPanelsApp {
public:
    uint32_t GetTimeMs() override { return ms; }
    uint32_t ms = 1000;
};

class LookPanelsFixture : public ControlEditorPanelsFixtureT<LookPanelsApp> {
protected:
    // A left click as the button completes it.
    static void Click(const RCPtr<LButton>& button)
    {
        button->OnLeftClick(LMouseButtonParam::Create(MouseButtons::kLeft, {0, 0}, 0, 0, 0, 0));
    }
    // Runs the idle steps of every control under the host until the sections are still.
    void Settle()
    {
        for (int round = 0; round < 30; ++round) {
            app->ms += 100;
            RCPtrArray<LControl> controls;
            host->GetAllDescendants(controls);
            for (uint32_t index = 0; index < controls.GetCount(); ++index)
                (*controls.GetAt(index))->RunIdleStep();
        }
    }
};

} // namespace KX::Testing
