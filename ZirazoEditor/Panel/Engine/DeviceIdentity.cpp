/*
 * Checks an identity reply field by field, copying values out as it goes, and compares firmware
 * versions. A caller may use the identity only after S_OK, since a failed parse can leave it
 * partly overwritten.
 */
#include "Panel/Engine/DeviceIdentity.h"

#include <algorithm>

namespace {
int8_t SignedAt(const KX::MidiMessage& message, uint32_t index)
{
    return static_cast<int8_t>(message.GetData()[index]);
}
} // namespace

KX::HRESULT ParseIdentityReply(const KX::MidiMessage& message, DeviceIdentity& identity)
{
    const uint32_t n = message.GetCount();
    if (n < 6 || message.ByteAt(0) != 0xF0 || message.ByteAt(1) != 0x7E)
        return KX::E_INVALIDARG;
    identity.deviceId = SignedAt(message, 2);
    if (message.ByteAt(3) != 0x06 || message.ByteAt(4) != 0x02)
        return KX::E_INVALIDARG;
    if (n < 7 || message.ByteAt(5) == 0)
        return KX::E_INVALIDARG;
    identity.manufacturerId = SignedAt(message, 5);
    if (n < 8)
        return KX::E_INVALIDARG;
    identity.byte6 = SignedAt(message, 6);
    identity.version.fill(0);
    identity.block14.fill(0);
    identity.block18.fill(0);
    identity.trailing.clear();
    identity.byte13 = 0;
    // The two length bytes must count everything between themselves and the closing byte: a
    // 35-byte reply needs 0 and 25. The 17-byte minimum also covers the version bytes copied
    // below.
    if (n < 17 || SignedAt(message, 7) * 128 + SignedAt(message, 8) != static_cast<int32_t>(n) - 10)
        return KX::E_INVALIDARG;
    const int8_t* data = reinterpret_cast<const int8_t*>(message.GetData());
    std::copy_n(data + 9, 4, identity.version.begin());
    if (n >= 15)
        identity.byte13 = data[13];
    if (n >= 19)
        std::copy_n(data + 14, 4, identity.block14.begin());
    if (n >= 35)
        std::copy_n(data + 18, 16, identity.block18.begin());
    // Starts where block18 ends and leaves out the closing byte: 40 bytes give bytes 34 to 38.
    if (n > 35)
        identity.trailing.assign(data + 34, data + n - 1);
    return KX::S_OK;
}

bool IsAcceptedDeviceVersion(const std::array<int8_t, 4>& version)
{
    for (size_t i = 0; i < version.size(); ++i) {
        if (version[i] != MinimumDeviceVersion[i])
            return version[i] > MinimumDeviceVersion[i];
    }
    return true;
}
