#pragma once
// What the renderers and fonts ask of the program they draw for: its clock, its string table and
// the system's font. The application lies far above them, so they are handed it through this
// interface: the control layer installs the application as the host while it lives; tests that
// draw without one get the platform's clock, the built-in texts and no default face.

#include "KXFramework/ObjectBase/KXTypes.h"
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstdint>

namespace KX {

class LStringTable;

class IRendererHost {
public:
    virtual uint32_t GetTimeMs() = 0;
    virtual const ConstRCPtr<LStringTable>& GetApplicationStringTable() const noexcept = 0;
    // The system's default font: family, size in points and style bits; E_FAIL when there is none.
    virtual HRESULT GetDefaultFont(WideString& family, float& size, int32_t& style) const = 0;

protected:
    ~IRendererHost() = default;
};

// The installed host; null when none is.
IRendererHost* GetRendererHost() noexcept;
void SetRendererHost(IRendererHost* host) noexcept;

// The host's clock, else the platform's, in milliseconds: what the renderers time their caches by.
uint32_t GetRendererTimeMs();

} // namespace KX
