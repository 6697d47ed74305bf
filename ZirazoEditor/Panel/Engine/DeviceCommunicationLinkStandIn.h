#pragma once
// Until the application object exists, the MIDI link reaches the root module engine through this
// small seam: the engine's three calls the link makes. The engine binds itself when it creates
// the link; tests bind a recorder.

#include "KXFramework/Utilities/Storage/VariantBase.h"
#include "KXFramework/Utilities/Storage/VariantFast.h"

#include <cstdint>

namespace DeviceLinkStandIn {

class Engine {
public:
    virtual ~Engine() = default;
    virtual int32_t ConnectToDevice(const KX::VariantBase& deviceId, bool retry) = 0;
    virtual int32_t Disconnect() = 0;
    virtual int32_t GetParamValue(int32_t paramId, KX::VariantFast& value) = 0;
};

} // namespace DeviceLinkStandIn
