#pragma once
// KX::LMainControl ("ZirazoEditor.MainControl", the descriptor entry "mainControl"): the root
// control of the main window and the view of the root of the parameter-module tree. It is the
// one place where the views meet the engine:
//   - every edit made on a view reaches the engine through RequestParamValueChange;
//   - every NID_PARAM_MODULE_STATE_CHANGE the engine posts (one value as a pair, several as a
//     set) is handed to the view that owns the id, through the device view "viewDevice";
//   - while it hands a value down it drops the request the moved control sends back for that
//     very parameter, so a value that came from the instrument is not sent back to it.
// It takes the application's engine and services when it is made and is the one holder of them
// the views know: a view reaches them through its window's module root (GetEngine, GetServices),
// as its edits go up.
// Once the tree is bound it gives every view its parameter ids and switches the engine's device
// communication on. When the instrument's connection is lost and the engine cannot list the
// devices, it shows the hardware-configuration error and asks the application to exit.

#include "DeviceControl/GeneratedCode/Engine/Src/ParamTable.h"
#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/Notification/NotificationHandler.h"
#include "KXFramework/Utilities/Storage/ParamValues.h"
#include "Panel/Engine/IRootModule.h"
#include "Panel/UI/ViewWithHandler.h"

class LRootModuleEngine;

namespace KX {

class IApplicationServices;
class IEngineApplication;
class LDeviceView;
class LPanel;

class LMainControl : public LViewWithHandler<LMainControl, LControl>, public IRootModule {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.MainControl";
    static constexpr char kQualifiedClassName[] = "KX::LMainControl";
    // The device properties that travel as parameters and are treated apart.
    static constexpr uint32_t kConnectedFlagParamID = 0xFFFFFFFEu; // -2
    static constexpr uint32_t kDevicePropertyParamID = 0xFFFFFFFCu; // -4
    static constexpr uint32_t kDeviceTextParamID = 0xFFFFFFF8u; // -8
    // The ids the device module answers for: the root's first id and the 801 after it.
    static constexpr uint32_t kDeviceParamCount = kParamIDCount;
    static constexpr char16_t kHardwareErrorTitleId[] = u"HARDWARE_CONFIG_ERROR_TITLE";
    static constexpr char16_t kHardwareErrorMessageId[] = u"HARDWARE_CONFIG_ERROR_MESSAGE";

    LMainControl(LControl* parent, const Text& name);

    // Binds "viewDevice" (and the optional "viewStatus" and "panelDeviceSelector"), subscribes
    // the engine's state changes, gives the tree its ids and switches device communication on.
    HRESULT Initialize() override;
    HRESULT ReleaseInternalReferences() override;
    // Subscribes with the window, then has the device view register its menu commands there.
    HRESULT RegisterNotifications() override;
    // The root window's rectangle hook: switches device communication on (again: the engine
    // ignores a repeat) and leaves the proposed rectangle as it is. 0.
    HRESULT AdjustWindowRect(RectT<int32_t>& proposed) override;

    // ------------------------------------------------------------ the module root
    // A view's edit on its way up: dropped when it is the parameter being applied (whatever its
    // value), otherwise written into the engine, which sends it while the instrument is there.
    void RequestParamValueChange(const ParamKey& param, const VariantFast& value, int32_t flags) override;
    // The device module for the root's ids (the device view's), none for any other id.
    RCPtr<LParameterizedModule> GetParamModule(uint32_t paramId) override;
    void SetFirstParamID(LParameterizedModule* parent, uint32_t firstParamId, uint32_t instanceIndex) override;
    void NotifyParamChanged(const ParamKey& key, const VariantFast& value, int32_t flag) override;
    HRESULT SetParam(const ParamKey& key, const VariantFast& value) override;
    HRESULT GetParam(const ParamKey& key, VariantFast& out) override;
    ConstRCPtr<IDevice> GetConstDevice() override;
    RCPtr<IDevice> GetDevice() override;
    LRootModuleEngine* GetEngine() override { return m_engine; }
    IApplicationServices* GetServices() override { return m_services; }

    // ------------------------------------------------------------ what others ask
    const RCPtr<LDeviceView>& GetDeviceView() const noexcept { return m_deviceView; }
    // Whether the application may exit: the device view's answer; true without a device view.
    bool CanExit();
    // The parameter being handed down; id -1 between changes.
    const ParamDescriptorEx& GetApplyingParam() const noexcept { return m_applying; }

    // One value coming down: -4 and -8 change nothing; -2 empty is the lost connection (the
    // device list is asked and its failure reported); any other id with a value goes to its view.
    void ApplyParamState(const ParamDescriptorEx& descriptor, const VariantFast& value);
    int OnParamModuleStateChange(const RCPtr<LNotificationDistributor>& distributor,
                                 const RCPtr<LNotification>& notification);

protected:
    ~LMainControl() override;
    // The two engine calls: the write of a value (which the engine sends while the instrument is
    // there; refused while it is away, when the model's value goes back to the view) and the list
    // of remote devices (negative on failure, also without an engine).
    virtual void SendParamValue(const ParamKey& param, const VariantFast& value);
    virtual HRESULT QueryRemoteDevices();

private:
    LMainControl(LControl* parent, const Text& name, IEngineApplication* application);
    void EnableDeviceCommunication();
    void ReportHardwareConfigurationError();
    WideString LookupString(const char16_t* id) const;

    // Not counted: the application and its engine outlive its windows.
    IApplicationServices* const m_services;
    LRootModuleEngine* const m_engine;
    ParamDescriptorEx m_applying;
    RCPtr<LDeviceView> m_deviceView;
    RCPtr<LPanel> m_statusView;
    RCPtr<LPanel> m_deviceSelectorPanel;
};

} // namespace KX
