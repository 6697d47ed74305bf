#include "Panel/Engine/ParamValueConversion.h"

#include "DeviceControl/GeneratedCode/Engine/Src/ParamTable.h"

#include <array>
#include <cmath>

namespace {

constexpr double kScale = 8191.0;
constexpr uint32_t kFirstStepParamID = KX::ModuleIDs::kStep.first;
constexpr uint32_t kLastStepParamID = KX::ModuleIDs::kStep.Last();
constexpr uint32_t kStepParamCount = KX::ModuleIDs::kStep.stride;

// Membership of the two id lists as flags per id, so that every conversion costs one load
// instead of a search; built once, on first use, from the generated lists.
enum : uint8_t { kContinuousFlag = 1, kBipolarFlag = 2 };

struct ParamClassFlags {
    ParamClassFlags()
    {
        for (uint32_t id : KX::kContinuousParamIDs)
            flags[id] |= kContinuousFlag;
        for (uint32_t id : KX::kBipolarParamIDs)
            flags[id] |= kBipolarFlag;
    }
    std::array<uint8_t, KX::kParamIDCount> flags{};
};

bool HasFlag(uint32_t paramId, uint8_t flag)
{
    static const ParamClassFlags classes;
    return paramId < KX::kParamIDCount && (classes.flags[paramId] & flag) != 0;
}

} // namespace

bool IsBipolarParam(const LParameterizedModule::Key& param)
{
    // Every entry of the bipolar table names a whole parameter, with an empty key, and only an
    // empty variant equals an empty variant.
    return param.m_descriptor.IsEmpty() && HasFlag(param.m_id, kBipolarFlag);
}

bool IsContinuousParam(const LParameterizedModule::Key& param)
{
    return param.m_id <= KX::kParamIDCount && HasFlag(param.m_id, kContinuousFlag);
}

bool IsStepRestFlagParam(uint32_t paramId)
{
    return paramId >= kFirstStepParamID && paramId <= kLastStepParamID
        && (paramId - kFirstStepParamID) % kStepParamCount == 0;
}

double ParamValueToControlValue(const LParameterizedModule::Key& param, const LParameterizedModule::Value& value)
{
    if (IsStepRestFlagParam(param.m_id))
        return value.GetUInt16() == 0 ? 1.0 : 0.0;
    if (IsContinuousParam(param)) {
        const double x = value.GetInt16() / kScale;
        return IsBipolarParam(param) ? (x + 1.0) * 0.5 : x;
    }
    return static_cast<double>(value.GetInt16());
}

LParameterizedModule::Value ControlValueToParamValue(const LParameterizedModule::Key& param, double controlValue)
{
    if (IsStepRestFlagParam(param.m_id))
        return LParameterizedModule::Value(static_cast<int16_t>(controlValue == 0.0 ? 1 : 0));
    if (IsContinuousParam(param)) {
        const double y = IsBipolarParam(param) ? 2.0 * controlValue - 1.0 : controlValue;
        return LParameterizedModule::Value(KX::WrapControlValueToInt16(y * kScale));
    }
    return LParameterizedModule::Value(KX::WrapControlValueToInt16(controlValue));
}

int16_t KX::WrapControlValueToInt16(double value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 is exact in a double; the cast below is defined only strictly inside the range.
    constexpr double kTwo63 = 9223372036854775808.0;
    int64_t whole = 0;
    if (value >= kTwo63)
        whole = INT64_MAX;
    else if (value < -kTwo63)
        whole = INT64_MIN;
    else
        whole = static_cast<int64_t>(value); // truncates toward zero
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(whole) & 0xFFFFu));
}
