#pragma once
// The instrument's answer to the Universal Identity Request, as the link reads and keeps it.

#include "KXFramework/ObjectBase/KXTypes.h"
#include "Panel/Engine/MidiMessage.h"

#include <array>
#include <cstdint>
#include <vector>

struct DeviceIdentity {
    static constexpr uint32_t kReplyBytes = 35;

    int8_t deviceId{0};
    int8_t manufacturerId{0};
    int8_t byte6{0};
    int8_t byte13{0};
    std::array<int8_t, 4> version{};
    std::array<int8_t, 4> block14{};
    std::array<int8_t, 16> block18{};
    std::vector<int8_t> trailing;
};

// The lowest firmware the editor works with.
inline constexpr std::array<int8_t, 4> MinimumDeviceVersion{1, 0, 0, 12};

// S_OK, or E_INVALIDARG at the first check the bytes fail; fields read before a failure stay.
KX::HRESULT ParseIdentityReply(const KX::MidiMessage& message, DeviceIdentity& identity);
// Byte by byte from the first, as signed numbers: at least MinimumDeviceVersion.
bool IsAcceptedDeviceVersion(const std::array<int8_t, 4>& version);
