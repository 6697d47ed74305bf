#pragma once
// The top of a parameter-module tree: where values are stored, announced and handed to the link.

#include "Panel/Engine/DeviceCommunicationBase.h"
#include "Panel/Engine/RootModuleInterface.h"

class IDevice;
class LRootModuleEngine;
namespace KX {
class IApplicationServices;
}

class IRootModule : public LParameterizedModule {
public:
    virtual void NotifyParamChanged(const KX::ParamKey& key, const KX::VariantFast& value, int32_t flag) = 0;
    virtual KX::RCPtr<LDeviceCommunicationBase> GetDeviceCommunication() { return {}; }
    virtual KX::ConstRCPtr<LParameterizedModule> GetConstPassThroughModule(uint32_t paramId)
    {
        return GetPassThroughModule(paramId);
    }
    virtual KX::RCPtr<LParameterizedModule> GetPassThroughModule(uint32_t) { return {}; }
    virtual KX::HRESULT SetParam(const KX::ParamKey& key, const KX::VariantFast& value) = 0;
    virtual KX::HRESULT GetParam(const KX::ParamKey& key, KX::VariantFast& out) = 0;
    virtual KX::ConstRCPtr<IDevice> GetConstDevice() = 0;
    virtual KX::RCPtr<IDevice> GetDevice() = 0;
    // A view's edit on its way to the engine: the views find the root of their window as this
    // interface and hand it every converted control value. The model's own root has no views
    // above it and does nothing; the main control sends the value on, except the echo of the
    // parameter it is applying itself.
    virtual void RequestParamValueChange(const KX::ParamKey& param, const KX::VariantFast& value, int32_t flags)
    {
        (void)param;
        (void)value;
        (void)flags;
    }

    // The engine the views under this root work with, not counted: the main control's, which
    // the application hands it when it makes it and which lives longer than any view. The
    // model's own root has no views and none. UI thread.
    virtual LRootModuleEngine* GetEngine() { return nullptr; }
    // The application's services for the views under this root, not counted: the main
    // control's, handed it with the engine, and the application outlives its windows. The
    // model's own root has none. UI thread.
    virtual KX::IApplicationServices* GetServices() { return nullptr; }

protected:
    IRootModule() : LParameterizedModule(0) {}
    ~IRootModule() override = default;
};
