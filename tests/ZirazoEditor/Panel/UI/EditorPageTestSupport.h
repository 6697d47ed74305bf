#pragma once
// The preset editor page from the shipped descriptor under the shared test root, as the Zirazo
// view of ids 0 to 770, and a recorder of the requests it posts to the application center.

#include "EditorPanelsTestSupport.h"
#include "Panel/Engine/DeviceProtocolNotifications.h"
#include "Panel/UI/EditorArpPanel.h"
#include "Panel/UI/EditorKBOctavePanel.h"
#include "Panel/UI/EditorOSCPanels.h"
#include "Panel/UI/EditorOutputPanel.h"
#include "Panel/UI/EditorPanel.h"
#include "Panel/UI/EditorZirazoSettings.h"

#include <vector>

namespace KX::Testing {

// What the page posted of one request name, in order.
class PostedRequests : public LNotificationClient {
public:
    static RCPtr<PostedRequests> Create(const WideChar* name)
    {
        RCPtr<PostedRequests> recorder(new PostedRequests());
        recorder->RegisterNotification(
            RCPtr<LNotificationDistributor>(KXTest::TestRootControl::ApplicationCenter().Get()), name);
        return recorder;
    }
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification) override
    {
        payloads.push_back(notification->GetPayload());
    }
    template <class Payload>
    std::vector<Payload> Take()
    {
        // Twice: what a delivered notification makes the page post is delivered on the next pass.
        KXTest::TestRootControl::DrainApplicationCenter();
        KXTest::TestRootControl::DrainApplicationCenter();
        std::vector<Payload> taken;
        for (const auto& payload : payloads)
            if (const auto* record = dynamic_cast<const VX21Payload<Payload>*>(payload.Get()))
                taken.push_back(*record);
        payloads.clear();
        return taken;
    }
    void Stop()
    {
        UnregisterNotification(RCPtr<LNotificationDistributor>(KXTest::TestRootControl::ApplicationCenter().Get()), nullptr);
    }
    std::vector<ConstRCPtr<LRefCountedObject>> payloads;
};

class EditorPageFixture : public EditorPanelsFixture {
protected:
    static constexpr RectT<double> kPageRect{0, 0, 1920, 1300};

    // The page's skin, with a plain hidden sequencer page when the shipped one has none yet.
    static void EnsureSequencerPageRecord()
    {
        const RCPtr<LSkinDescriptor> page =
            LSkinDescriptor::Find(LSkinIdentifier::Intern(WideString(LEditorPanel::kSkinClassName), WideString(u"default")).Get());
        if (!page || page->FindSubControlIndex(WideString(u"sequencerEditorPanel")) >= 0)
            return;
        RCPtrArray<LControlDescriptor> list;
        for (uint32_t i = 0; i < page->GetSubControls()->GetCount(); ++i)
            list.Add(*page->GetSubControls()->GetAt(i));
        RCPtr<LControlDescriptor> sequencer = Described(u"Framework.Panel", u"sequencerEditorPanel", FixedLayout(0, 0, 1920, 1300));
        sequencer->GetLayout()->visible = false;
        list.Add(sequencer);
        page->SetSubControls(list);
    }
    RCPtr<LEditorPanel> MakePage()
    {
        EnsureSequencerPageRecord();
        page = MakeSkinnedAs<LEditorPanel>(LEditorPanel::kSkinClassName, u"default", WideString(u"editorPanel"), kPageRect);
        if (page)
            root->AddView(*page, 0);
        return page;
    }
    template <class T>
    RCPtr<T> Section(const char16_t* name)
    {
        return RCPtr<T>(dynamic_cast<T*>(page->GetChildControl(WideString(name)).Get()));
    }
    RCPtr<LEditorOSC2Panel> Osc2()
    {
        return RCPtr<LEditorOSC2Panel>(dynamic_cast<LEditorOSC2Panel*>(page->GetOSC2().Get()));
    }
    RCPtr<LEditorButton> HoldButton()
    {
        const RCPtr<LEditorKBOctavePanel> octave = Section<LEditorKBOctavePanel>(u"kbOctave");
        return octave ? octave->GetHoldButton() : RCPtr<LEditorButton>();
    }

    RCPtr<LEditorPanel> page;
};

} // namespace KX::Testing
