/*
 * Translates between the protocol's message types and command bytes, and between parameter ids and
 * their keys. Lookups in the command table or in a table the caller passes are linear scans in
 * which the first match wins; lookups over the device model go to the generated parameter table. A
 * miss is reported by a thrown logic error, a false or failed result, or a sentinel value,
 * depending on the function, so a caller must handle the form its function uses.
 */
#include "Panel/Engine/VX21MidiUtils.h"

#include "DeviceControl/GeneratedCode/Engine/Src/ParamTable.h"
#include "KXFramework/ObjectBase/Exception.h"

namespace {

using VX21::SysexKeyRow;
using VX21::SysexKeyTable;

constexpr VX21::SysexCommandRow kCommandTable[] = {
    {kSysexParameterChange, 0x11}, {kSysexParameterValue, 0x12}, {kSysexTemplate, 0x10},
    {kSysexCurrentPatch, 0x04},    {kSysexStorePatch, 0x05},     {kSysexUnused, 0x03},
    {kSysexPatchDump, 0x02},       {kSysexDataRequest, 0x06},    {kSysexGlobalSettings, 0x07},
    {kSysexLoadZirazo, 0x13},
};

KX::MidiMessage MakeTemplateMessage()
{
    KX::MidiMessage message;
    const uint8_t header[] = {VX21::kSysexStart, VX21::kManufacturerId, VX21::kDeviceId, 0x10};
    for (uint8_t byte : header)
        message.AddByte(byte);
    // The zeros keep the message at its fixed length: 4 header bytes, 12 zeros and the end byte
    // make 17.
    for (int i = 0; i < 12; ++i)
        message.AddByte(0);
    message.AddByte(VX21::kSysexEnd);
    return message;
}

} // namespace

const KX::MidiMessage SysexTemplateMessage = MakeTemplateMessage();

std::span<const VX21::SysexCommandRow> VX21::GetSysexCommandTable() { return kCommandTable; }

signed char GetSysexCMDValue(EditorFirmwareSysexMessageTypes type)
{
    for (const auto& row : kCommandTable)
        if (row.m_first == type)
            return row.m_second;
    KX::ThrowLogicErrorText("Logic Error : Unknown SysEx Message Type : GetSysexCMDValue : "
                            "ZirazoEditor/Panel/Engine/VX21MidiUtils : Line 69");
}

bool FindSysexMessageType(signed char command, EditorFirmwareSysexMessageTypes& type)
{
    for (const auto& row : kCommandTable)
        if (row.m_second == command) {
            type = row.m_first;
            return true;
        }
    return false;
}

uint16_t GetSysexParamKey(uint32_t index, VX21::SysexKeyTable table)
{
    for (const SysexKeyRow& row : table)
        if (row.m_first == index)
            return row.m_second;
    KX::ThrowLogicErrorText("Logic Error : SysEx Parameter Key Not Found : GetSysexParamKey : "
                            "ZirazoEditor/Panel/Engine/VX21MidiUtils : Line 272");
}

KX::HRESULT FindParamForSysexKey(uint16_t key, VX21::SysexKeyTable table,
                                 KX::ParamDescriptorT<KX::VariantFast>& output, int32_t offset)
{
    for (const SysexKeyRow& row : table)
        if (row.m_second == key) {
            // The offset is added in unsigned arithmetic, so a negative one wraps round to a
            // subtraction: row id 10 with offset -3 gives 7.
            output.m_id = row.m_first + static_cast<uint32_t>(offset);
            output.m_descriptor.Clear();
            return KX::S_OK;
        }
    return KX::E_INVALIDARG;
}

// GetSysexParamKeyForParameter hands the table's key on unchanged, so both marks for "no key" must
// be the same value.
static_assert(KX::kNoParamSysexKey == VX21::kNoSysexKey, "the table marks an id without a key as the protocol does");

uint16_t GetSysexParamKeyForParameter(uint32_t paramId)
{
    const KX::ParamInfo* info = KX::FindParamInfo(paramId);
    return info ? info->sysexKey : VX21::kNoSysexKey;
}

int32_t GetParameterIdForSysexKey(uint16_t key)
{
    const int32_t id = KX::FindParamIDForSysexKey(key);
    return id >= 0 ? id : VX21::kNoParameter;
}

KX::ParamDescriptorT<KX::VariantFast> GetParameterForSysexKey(uint16_t key)
{
    KX::ParamDescriptorT<KX::VariantFast> result;
    // The id is unsigned here, so a key without a parameter leaves 0xFFFFFFFF, which equals -1
    // only after a cast.
    result.m_id = static_cast<uint32_t>(GetParameterIdForSysexKey(key));
    return result;
}
