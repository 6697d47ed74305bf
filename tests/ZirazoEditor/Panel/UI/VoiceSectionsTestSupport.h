#pragma once
// The filter, envelope, LFO and oscillator sections from the shipped descriptor under the shared
// test root, each view with its preset ids (filter 6, LFO 1 14, LFO 2 20, envelopes 24 with
// their two envelopes at 29 and 33, OSC 1 37, OSC 2 41).

#include "EditorPanelsTestSupport.h"
#include "Panel/UI/EditorEnvelopesPanel.h"
#include "Panel/UI/EditorFilterPanel.h"
#include "Panel/UI/EditorLFOPanels.h"
#include "Panel/UI/EditorOSCPanels.h"

namespace KX::Testing {

class VoiceSectionsFixture : public EditorPanelsFixture {
protected:
    // Builds the five sections and gives the views their ids; false when one is missing.
    bool MakeVoiceSections()
    {
        filter = MakeSection<LEditorFilterPanel>(u"filter");
        envelopes = MakeSection<LEditorEnvelopesPanel>(u"envelopes");
        lfo1 = MakeSection<LEditorLFO1Panel>(u"lfo1");
        lfo2 = MakeSection<LEditorLFO2Panel>(u"lfo2");
        oscilators = MakeSection<LControl>(u"oscilators");
        if (!filter || !envelopes || !lfo1 || !lfo2 || !oscilators)
            return false;
        osc1 = RCPtr<LEditorOSC1Panel>(dynamic_cast<LEditorOSC1Panel*>(oscilators->GetChildControl(WideString(u"osc1")).Get()));
        osc2 = RCPtr<LEditorOSC2Panel>(dynamic_cast<LEditorOSC2Panel*>(oscilators->GetChildControl(WideString(u"osc2")).Get()));
        if (!osc1 || !osc2)
            return false;
        root->AddView(*filter, 6);
        root->AddView(*lfo1, 14);
        root->AddView(*lfo2, 20);
        root->AddView(*envelopes, 24);
        root->AddView(*osc1, 37);
        root->AddView(*osc2, 41);
        return true;
    }

    RCPtr<LEditorFilterPanel> filter;
    RCPtr<LEditorEnvelopesPanel> envelopes;
    RCPtr<LEditorLFO1Panel> lfo1;
    RCPtr<LEditorLFO2Panel> lfo2;
    RCPtr<LControl> oscilators;
    RCPtr<LEditorOSC1Panel> osc1;
    RCPtr<LEditorOSC2Panel> osc2;
};

} // namespace KX::Testing
