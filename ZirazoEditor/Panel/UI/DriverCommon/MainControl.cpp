/*
 * Passes parameter values both ways between the views and the engine for the main window. An edit
 * goes up through RequestParamValueChange to SendParamValue; a posted state change comes down
 * through OnParamModuleStateChange to ApplyParamState, which finds the device module with
 * GetParamModule. The two directions share m_applying, which names the parameter on its way down
 * so that its echo is not sent up again. Initialize has to bind the device view before the ids are
 * given out, because GetDevice answers through that view. The engine may be null, so the calls
 * that use it test it first.
 */
#include "Panel/UI/DriverCommon/MainControl.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/Controls/Panel.h"
#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "Panel/Engine/EngineApplication.h"
#include "Panel/Engine/ParamValuesExOps.h"
#include "Panel/Engine/RootModuleEngine.h"
#include "Panel/UI/AppString.h"
#include "Panel/UI/DeviceView.h"

namespace KX {

namespace {

constexpr char16_t kDeviceViewName[] = u"viewDevice";
constexpr char16_t kStatusViewName[] = u"viewStatus";
constexpr char16_t kDeviceSelectorName[] = u"panelDeviceSelector";

// The application makes the engine at start, before any window, and ends it after the last.
LRootModuleEngine* EngineOf(IEngineApplication* application)
{
    // A null application gives a null engine here, and the control still works as a view tree
    // without one.
    return application != nullptr ? application->GetEngine() : nullptr;
}

// What m_applying holds between two values: made once, since every value of a received preset
// goes back to it.
const ParamDescriptorEx& NotApplying()
{
    // Allocated and never deleted, so the reference stays valid even for a control destroyed late
    // during process exit.
    static const ParamDescriptorEx& none = *new ParamDescriptorEx();
    return none;
}

} // namespace

LMainControl::LMainControl(LControl* parent, const Text& name)
    : LMainControl(parent, name, GetEngineApplication())
{
}

LMainControl::LMainControl(LControl* parent, const Text& name, IEngineApplication* application)
    : LClientWithHandler(parent, name), m_services(application), m_engine(EngineOf(application))
{
}

// Defined here because the header only forward-declares LDeviceView and LPanel, while the members
// that hold them are released here, where both types are complete.
LMainControl::~LMainControl() = default;

HRESULT LMainControl::Initialize()
{
    // The base result is the one returned at the end. A failure caught below does not change it.
    HRESULT result = LControl::Initialize();
    if (result >= 0) {
        CreateHandler();
        try {
            // The cast gives null for a child of another type just as for a missing one, so both
            // end in the same error.
            m_deviceView = RCPtr<LDeviceView>(dynamic_cast<LDeviceView*>(GetChildControl(Text(kDeviceViewName)).Get()));
            if (!m_deviceView)
                ThrowRuntimeError("Runtime Error : Null Pointer : LMainControl couldn't find viewDevice"
                    KX_ERROR_TAIL("KX::LMainControl::Initialize", "ZirazoEditor/Panel/UI/DriverCommon/MainControl"));
            // These two are optional: a null from either lookup is kept and raises no error.
            m_statusView = RCPtr<LPanel>(dynamic_cast<LPanel*>(GetChildControl(Text(kStatusViewName)).Get()));
            m_deviceSelectorPanel = RCPtr<LPanel>(dynamic_cast<LPanel*>(GetChildControl(Text(kDeviceSelectorName)).Get()));
            const RCPtr<LNotificationCenter> center = LFrameworkApp::GetApplicationNotificationCenter();
            const HRESULT registered = center
                ? m_handler->RegisterNotification(&LMainControl::OnParamModuleStateChange,
                      RCPtr<LNotificationDistributor>(center.Get()), NID_PARAM_MODULE_STATE_CHANGE, 0)
                : E_INVALIDARG;
            if (registered < 0)
                ThrowFailedResult("Failed Result : " + FormatFailedResult(center ? E_FAIL : E_INVALIDARG)
                    + KX_ERROR_TAIL("KX::LMainControl::Initialize", "ZirazoEditor/Panel/UI/DriverCommon/MainControl"));
        } catch (const std::runtime_error&) {
            // The view tree without its device view: no ids reach any view below.
        }
    }
    // Runs after the device view is bound, since SetFirstParamID passes the ids on through
    // GetDevice. Without a device view only the root itself gets its ids; without an engine they
    // start at 0.
    SetFirstParamID(nullptr, m_engine != nullptr ? uint32_t(m_engine->GetFirstParamID()) : 0u, 0);
    // Comes after the ids, because GetParamModule uses them to route the values that arrive once
    // polling runs.
    EnableDeviceCommunication();
    return result;
}

void LMainControl::EnableDeviceCommunication()
{
    if (m_engine != nullptr)
        m_engine->EnableDevicePolling(true);
}

// The control base subscribes only the top-level control with its window; the device view, which
// registers the menu commands there, is told in turn.
HRESULT LMainControl::RegisterNotifications()
{
    const HRESULT result = LControl::RegisterNotifications();
    if (m_deviceView)
        m_deviceView->RegisterNotifications();
    return result;
}

HRESULT LMainControl::AdjustWindowRect(RectT<int32_t>&)
{
    EnableDeviceCommunication();
    return S_OK;
}

HRESULT LMainControl::ReleaseInternalReferences()
{
    // From here on GetDevice returns null, so GetParamModule finds no module for any id and
    // CanExit answers true.
    m_deviceView = RCPtr<LDeviceView>();
    m_statusView = RCPtr<LPanel>();
    m_deviceSelectorPanel = RCPtr<LPanel>();
    return LControl::ReleaseInternalReferences();
}

// ---------------------------------------------------------------- up: a view's edit

void LMainControl::RequestParamValueChange(const ParamKey& param, const VariantFast& value, int32_t)
{
    // Only the parameter being applied is held back. While id 40 is handed down, a request for 40
    // under the same key ends here, but a control that changes 41 in response still gets its edit
    // through.
    if (ParamDescriptorEx(param) == m_applying)
        return;
    SendParamValue(param, value);
}

void LMainControl::SendParamValue(const ParamKey& param, const VariantFast& value)
{
    // Three cases end here: no engine, a value the engine accepted, and a value refused while the
    // instrument is connected. Only a refusal without a connection goes on to the step below.
    LRootModuleEngine* engine = m_engine;
    if (engine == nullptr || engine->SetParamValue(param, value) >= 0
        || engine->GetConnectionState() == LRootModuleEngine::Connected)
        return;
    // Away, the instrument takes nothing and the model keeps its value: the control that moved
    // (a wheel, the keys of an open list) is handed that value back, posted, so that it arrives
    // after the control's own change has gone round all its listeners.
    engine->PublishParamStates(MakeParamDescriptors({int32_t(param.m_id), 1}));
}

HRESULT LMainControl::QueryRemoteDevices()
{
    // The list itself is thrown away; the caller needs only to know whether the engine could
    // produce it.
    Array<VariantBase> devices;
    return m_engine != nullptr ? m_engine->GetRemoteDevices(devices) : E_FAIL;
}

// ---------------------------------------------------------------- down: the engine's changes

int LMainControl::OnParamModuleStateChange(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    // A missing notification or a payload of another type leaves both casts null, so nothing is
    // applied and the result is still 1.
    const LRefCountedObject* payload = notification ? notification->GetPayload().Get() : nullptr;
    if (const auto* pair = dynamic_cast<const LRootModuleEngine::StateChangePair*>(payload)) {
        ApplyParamState(ParamDescriptorEx(pair->m_first), pair->m_second);
    } else if (const auto* set = dynamic_cast<const LRootModuleEngine::StateChangeSet*>(payload)) {
        const uint32_t count = set->GetElementCount();
        for (uint32_t i = 0; i < count; ++i) {
            const VariantFast entry = set->GetElement(i); // [value, id, descriptor]
            // The set stores the value first, so elements 1 and 2 make the descriptor and element
            // 0 is the value. Each entry sets and clears m_applying by itself.
            ApplyParamState(ParamDescriptorEx(entry.GetElement(1), entry.GetElement(2)), entry.GetElement(0));
        }
    }
    return 1;
}

void LMainControl::ApplyParamState(const ParamDescriptorEx& descriptor, const VariantFast& value)
{
    // Must be set before the value is handed down: the control that takes it may call
    // RequestParamValueChange while SetParamValueLocal is still running.
    m_applying = descriptor;
    const uint32_t id = m_applying.GetElement(0).GetUInt32();
    if (id == kConnectedFlagParamID) {
        // The device list is asked for only when the flag arrives empty. A flag with a value
        // changes nothing here.
        if (value.IsEmpty() && QueryRemoteDevices() < 0)
            ReportHardwareConfigurationError();
    } else if (id != kDevicePropertyParamID && id != kDeviceTextParamID && !value.IsEmpty()) {
        // An id outside the root's range, or a missing device view, gives no module and the value
        // is dropped.
        if (const RCPtr<LParameterizedModule> module = GetParamModule(id))
            module->SetParamValueLocal(ParamKey{id, m_applying.GetElement(1)}, value, true);
    }
    // If the old descriptor stayed here, the user's next edit of that same parameter would be
    // taken for an echo and dropped.
    m_applying = NotApplying();
}

WideString LMainControl::LookupString(const char16_t* id) const
{
    // The control's own table, then the skin's and the application's.
    WideString text;
    if (const ConstRCPtr<LStringTable>& own = GetStringTable(); own && own->GetString(WideString(id), text))
        return text;
    if (const ConstRCPtr<LStringTable> table = GetEffectiveStringTable(); table && table->GetString(WideString(id), text))
        return text;
    return GetAppString(WideString(id));
}

void LMainControl::ReportHardwareConfigurationError()
{
    const WideString title = LookupString(kHardwareErrorTitleId);
    const WideString message = LookupString(kHardwareErrorMessageId);
    // Without an application object there is no box, but the exit request below is still posted.
    if (LFrameworkApp* application = LFrameworkApp::GetFrameworkApp())
        application->ShowMessageBox(message, title, Platform::MessageBoxType::kIconError);
    RCPtr<LNotification> exit;
    LNotification::Create(exit, NID_APP_EXIT_REQ, ConstRCPtr<LRefCountedObject>());
    if (const RCPtr<LNotificationCenter> center = LFrameworkApp::GetApplicationNotificationCenter(); center && exit)
        center->PostNotification(exit);
}

// ---------------------------------------------------------------- the module root

RCPtr<LParameterizedModule> LMainControl::GetParamModule(uint32_t paramId)
{
    // One unsigned comparison checks both ends. With a first id of 10, id 9 wraps round to
    // 0xFFFFFFFF and is refused, 10 gives 0 and passes, and the last id accepted is 10 +
    // kDeviceParamCount - 1.
    if (paramId - GetFirstParamID() >= kDeviceParamCount)
        return {};
    const RCPtr<IDevice> device = GetDevice();
    return device ? device->GetParamModule(paramId) : RCPtr<LParameterizedModule>();
}

void LMainControl::SetFirstParamID(LParameterizedModule* parent, uint32_t firstParamId, uint32_t instanceIndex)
{
    LParameterizedModule::SetFirstParamID(parent, firstParamId, instanceIndex);
    // The device module starts at the same first id as the root, with this control as its parent.
    // It is the root's one module, so its index is 0 whatever index the root was given.
    if (const RCPtr<IDevice> device = GetDevice())
        device->SetFirstParamID(this, firstParamId, 0);
}

void LMainControl::NotifyParamChanged(const ParamKey&, const VariantFast&, int32_t) {}

// The root stores no values, so direct reads and writes are refused; values pass through
// RequestParamValueChange and ApplyParamState instead.
HRESULT LMainControl::SetParam(const ParamKey&, const VariantFast&) { return E_NOTIMPL; }

HRESULT LMainControl::GetParam(const ParamKey&, VariantFast&) { return E_NOTIMPL; }

ConstRCPtr<IDevice> LMainControl::GetConstDevice() { return ConstRCPtr<IDevice>(GetDevice()); }

RCPtr<IDevice> LMainControl::GetDevice()
{
    return m_deviceView ? RCPtr<IDevice>(static_cast<IDevice*>(m_deviceView.Get())) : RCPtr<IDevice>();
}

bool LMainControl::CanExit() { return m_deviceView ? m_deviceView->CanExit() : true; }

} // namespace KX
