#pragma once
// What the control editor's window tests share: the shipped descriptor with the knob class and
// stand-ins, its program skin (the application skin that holds "mainControl"), and a skin source
// folder of the test's own.

#include "SkinEditorWindowTestSupport.h"

#include "KXFramework/ControlBase/Windowing/OSWindowRegistry.h"
#include "KXFramework/Controls/Knob.h"
#include "KXFramework/ControlBase/SkinStorage/SkinUtils.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "tests/support/TempFolder.h"

namespace KX::Testing {

// The editors' application with the test font and the skin index the test sets.
class ControlEditorWindowApp : public SkinEditorWindowApp {
public:
    HRESULT GetDefaultFont(WideString& family, float& size, int32_t& style) const override
    {
        family = WideString(u"DejaVu Sans");
        size = 10.0f;
        style = 0;
        return S_OK;
    }
    int32_t GetCurrentSkinIndex() override { return currentSkin; }
    int32_t currentSkin = 0;
};

// Lets the queued notifications reach the editors and the closed windows go, a few rounds.
inline void DrainEditorQueues(LFrameworkApp& app)
{
    for (int round = 0; round < 4; ++round) {
        app.ProcessQueuedEvents(false);
        OSWindowRegistry::Get().DeleteDestroyedWindows();
    }
}

// Loads the shipped descriptor into the factory (LoadShippedWithStandIns) with the program's
// knobs as real knobs; the program skin and its index among the application skins, empty and -1
// when the descriptor does not load or holds no main control.
inline RCPtr<LAppSkin> LoadProgramSkin(LControlFactory& factory, int32_t& skinIndex)
{
    skinIndex = -1;
    factory.RegisterControlClass(WideString(u"ZirazoEditor.EditorKnob"), &LControl::Create<LKnob>);
    const RCPtr<LApplicationDescriptor> shipped = LoadShippedWithStandIns(factory);
    RCPtr<LAppSkin> programSkin;
    for (uint32_t index = 0; shipped && index < shipped->GetAppSkins().GetCount(); ++index)
        if (const RCPtr<LAppSkin>& skin = *shipped->GetAppSkins().GetAt(index);
            skin->FindSubControlIndex(WideString(u"mainControl")) >= 0) {
            programSkin = skin;
            skinIndex = int32_t(index);
        }
    return programSkin;
}

// Skin files the editors write go to a temporary folder for the test's life.
struct SkinSourceFolder {
    SkinSourceFolder() { SkinUtils::SetSkinFolder(FromUtf8(folder.Path().string())); }
    ~SkinSourceFolder() { SkinUtils::SetSkinFolder(WideString()); }
    KXTest::TempFolder folder;
};

} // namespace KX::Testing
