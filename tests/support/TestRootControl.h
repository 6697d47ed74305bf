#pragma once
// KXTest::TestRootControl: the root of a test window as the editor's views see the main control.
// It is a panel and the module root of its window, so a section panel under it finds it through
// GetRootControl and hands it every edit:
//   - RequestParamValueChange records the request and, unless it is the echo of the parameter
//     being applied, sends it to the engine it was given (none: it only records);
//   - the engine's NID_PARAM_MODULE_STATE_CHANGE on the application center (a pair or a set) is
//     handed to the view that owns each id, with the echo check armed, as the main control does.
//
// Use:
//   factory->RegisterControlClass(WideString(KXTest::TestRootControl::kSkinClassName),
//                                 &KX::CreateControlInstance<KXTest::TestRootControl>);
//   RCPtr<TestRootControl> root = KXTest::TestRootControl::Create(*factory);
//   panel = factory->CreateControl(panelDescriptor, root);        // the panel under the root
//   root->AddView(*panel, 47);                                     // its first parameter id
//   root->SetEngine(engine);                                       // optional: the real engine
//                                  (the views' engine is then this one, else the test application's)
//   (the views' services are the test application's; SetServices(nullptr) before making a view
//   makes one that was handed none)
//   ...edit a control, or DrainApplicationCenter() after the instrument moved something...
//   root->TakeRequests();                                          // what reached the root
// Call ReleaseViews() before the engine goes, so nothing is delivered to a root that is going.

#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/Controls/Panel.h"
#include "KXFramework/Notification/NotificationCenterManager.h"
#include "KXFramework/Utilities/Storage/ParamValues.h"
#include "DeviceControl/GeneratedCode/Engine/Src/Device.h"
#include "Panel/Engine/IRootModule.h"
#include "Panel/Engine/RootModuleEngine.h"
#include "tests/support/TestEngineApplication.h"

#include <ostream>
#include <utility>
#include <vector>

namespace KXTest {

class TestRootControl : public KX::LPanel, public IRootModule {
public:
    static constexpr char16_t kSkinClassName[] = u"Test.RootModuleControl";

    // One request as it reached the root.
    struct Request {
        uint32_t id;
        int16_t value;
        bool dropped; // the echo of the parameter being applied: not sent
        KX::HRESULT engineResult; // the engine's (negative: refused); S_FALSE without engine or dropped

        // The engine's result aside: what the views asked for.
        bool operator==(const Request& other) const
        {
            return id == other.id && value == other.value && dropped == other.dropped;
        }
    };

    TestRootControl(KX::LControl* parent, const Text& name) : KX::LPanel(parent, name) {}

    // A root made by the factory from a bare descriptor of kSkinClassName.
    static KX::RCPtr<TestRootControl> Create(KX::LControlFactory& factory)
    {
        KX::RCPtr<KX::LControlDescriptor> descriptor(new KX::LControlDescriptor(
            KX::WideString(kSkinClassName), KX::WideString(u"testRoot"), KX::WideString(u"Test.Owner"), KX::WideString(u"Plain")));
        descriptor->SetSkinDescriptor(KX::MakeSkinDescriptor(KX::WideString(u"Plain"), KX::WideString(kSkinClassName),
            KX::WideString(), KX::WideString(), KX::WideString()));
        descriptor->SetLayout(KX::RCPtr<KX::LLayoutDescriptor>(new KX::LLayoutDescriptor()));
        const KX::RCPtr<KX::LControl> made =
            factory.CreateControl(KX::ConstRCPtr<KX::LControlDescriptor>(descriptor), KX::RCPtr<KX::LControl>());
        return KX::RCPtr<TestRootControl>(dynamic_cast<TestRootControl*>(made.Get()));
    }

    // Subscribes the engine's state changes; the engine is not counted (the test owns it).
    KX::HRESULT Initialize() override
    {
        const KX::HRESULT result = KX::LPanel::Initialize();
        m_handler = KX::RCPtr<KX::LNotificationHandler<TestRootControl>>(new KX::LNotificationHandler<TestRootControl>(this));
        const KX::RCPtr<KX::LNotificationCenter> center = ApplicationCenter();
        if (center)
            m_handler->RegisterNotification(&TestRootControl::OnParamModuleStateChange,
                KX::RCPtr<KX::LNotificationDistributor>(center.Get()), NID_PARAM_MODULE_STATE_CHANGE, 0);
        return result;
    }
    void ReceiveNotification(const KX::RCPtr<KX::LNotificationDistributor>& distributor,
                             const KX::RCPtr<KX::LNotification>& notification) override
    {
        if (IsInitialized() && m_handler && m_handler->Dispatch(distributor, notification) != 0)
            return;
        KX::LPanel::ReceiveNotification(distributor, notification);
    }
    KX::HRESULT UnregisterNotification(const KX::RCPtr<KX::LNotificationDistributor>& distributor,
                                       const KX::WideChar* name) override
    {
        if (m_handler)
            m_handler->UnregisterNotification(distributor.Get(), name);
        return KX::LPanel::UnregisterNotification(distributor, name);
    }

    // ------------------------------------------------------------ what the test sets up
    void SetEngine(LRootModuleEngine* engine) noexcept { m_engine = engine; }
    // Gives the view its ids (this root as its parent) and lets state changes of them reach it.
    template <class View>
    void AddView(View& view, uint32_t firstParamId, uint32_t instanceIndex = 0)
    {
        LParameterizedModule& module = view;
        module.SetFirstParamID(this, firstParamId, instanceIndex);
        m_views.push_back(&module);
    }
    // Stops the deliveries and forgets the views and the engine.
    void ReleaseViews()
    {
        if (const KX::RCPtr<KX::LNotificationCenter> center = ApplicationCenter())
            UnregisterNotification(KX::RCPtr<KX::LNotificationDistributor>(center.Get()), NID_PARAM_MODULE_STATE_CHANGE);
        m_views.clear();
        m_engine = nullptr;
        ReleaseInternalReferences();
    }

    // ------------------------------------------------------------ the road up
    void RequestParamValueChange(const KX::ParamKey& param, const KX::VariantFast& value, int32_t) override
    {
        const bool echo = KX::ParamDescriptorEx(param) == m_applying;
        KX::HRESULT result = KX::S_FALSE;
        if (!echo && m_engine)
            result = m_engine->SetParamValue(param, value);
        m_requests.push_back({param.m_id, value.GetInt16(), echo, result});
    }
    std::vector<Request> TakeRequests() { return std::exchange(m_requests, {}); }

    // ------------------------------------------------------------ the road down
    // Hands one value to the view that owns the id, as the main control applies a state change.
    int32_t ApplyParamState(const KX::ParamKey& key, const KX::VariantFast& value)
    {
        m_applying = KX::ParamDescriptorEx(key);
        int32_t result = -1;
        if (!value.IsEmpty())
            if (const KX::RCPtr<LParameterizedModule> view = GetParamModule(key.m_id))
                result = view->SetParamValueLocal(key, value, true);
        m_applying = KX::ParamDescriptorEx();
        return result;
    }
    int32_t ApplyParamValue(uint32_t id, int16_t value) { return ApplyParamState(KX::ParamKey{id, KX::VariantFast()}, KX::VariantFast(value)); }
    // Delivers what the engine posted so far; whether anything was delivered.
    static bool DrainApplicationCenter()
    {
        const KX::RCPtr<KX::LNotificationCenter> center = ApplicationCenter();
        return center && center->ProcessQueue(false);
    }
    static KX::RCPtr<KX::LNotificationCenter> ApplicationCenter()
    {
        return KX::LNotificationCenterManager::GetInstance()->GetCenter(KX::ApplicationCenterName);
    }

    // ------------------------------------------------------------ the module root
    KX::RCPtr<LParameterizedModule> GetParamModule(uint32_t paramId) override
    {
        for (LParameterizedModule* view : m_views) {
            if (paramId - view->GetFirstParamID() < view->GetOwnParamCount())
                return KX::RCPtr<LParameterizedModule>(view);
            // A view with child modules (the envelopes' two envelopes) names the child that owns it.
            const KX::RCPtr<LParameterizedModule> child = view->GetParamModule(paramId);
            if (child && child.Get() != view)
                return child;
        }
        return {};
    }
    void NotifyParamChanged(const KX::ParamKey&, const KX::VariantFast&, int32_t) override {}
    KX::HRESULT SetParam(const KX::ParamKey&, const KX::VariantFast&) override { return KX::E_NOTIMPL; }
    KX::HRESULT GetParam(const KX::ParamKey&, KX::VariantFast&) override { return KX::E_NOTIMPL; }
    KX::ConstRCPtr<IDevice> GetConstDevice() override { return {}; }
    KX::RCPtr<IDevice> GetDevice() override { return {}; }
    // The views' engine: the one the test set, else the test application's, which the main
    // control would have taken.
    LRootModuleEngine* GetEngine() override
    {
        return m_engine != nullptr ? m_engine : TestEngineApplication::Instance().GetEngine();
    }
    // The views' services: the test application's, as the main control hands the application's,
    // unless the test took them away (SetServices(nullptr)) before it made its views.
    KX::IApplicationServices* GetServices() override { return m_services; }
    void SetServices(KX::IApplicationServices* services) noexcept { m_services = services; }

protected:
    ~TestRootControl() override = default;

private:
    int OnParamModuleStateChange(const KX::RCPtr<KX::LNotificationDistributor>&,
                                 const KX::RCPtr<KX::LNotification>& notification)
    {
        const KX::LRefCountedObject* payload = notification ? notification->GetPayload().Get() : nullptr;
        if (const auto* pair = dynamic_cast<const LRootModuleEngine::StateChangePair*>(payload)) {
            ApplyParamState(pair->m_first, pair->m_second);
        } else if (const auto* set = dynamic_cast<const LRootModuleEngine::StateChangeSet*>(payload)) {
            for (uint32_t i = 0; i < set->GetElementCount(); ++i) {
                const KX::VariantFast entry = set->GetElement(i); // [value, id, descriptor]
                ApplyParamState(KX::ParamKey{static_cast<uint32_t>(entry.GetElement(1).GetInt32()), entry.GetElement(2)},
                                entry.GetElement(0));
            }
        }
        return 1;
    }

    KX::RCPtr<KX::LNotificationHandler<TestRootControl>> m_handler;
    LRootModuleEngine* m_engine = nullptr;
    KX::IApplicationServices* m_services = &TestEngineApplication::Instance();
    std::vector<LParameterizedModule*> m_views; // the views are the root's descendants
    KX::ParamDescriptorEx m_applying;
    std::vector<Request> m_requests;
};

inline void PrintTo(const TestRootControl::Request& request, std::ostream* out)
{
    *out << "{id " << request.id << ", " << request.value << (request.dropped ? ", dropped}" : "}");
}

} // namespace KXTest
