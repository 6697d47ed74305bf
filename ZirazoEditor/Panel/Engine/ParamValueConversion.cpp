#include "Panel/Engine/ParamValueConversion.h"

#include "DeviceControl/GeneratedCode/Engine/Src/ParamTable.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr double kScale = 8191.0;
constexpr uint32_t kFirstStepParamID = 163;
constexpr uint32_t kLastStepParamID = 738;
constexpr uint32_t kStepParamCount = 9;
// Ids above this bound skip the search; it is one above the last id on purpose.
constexpr uint32_t kContinuousSearchBound = 802;

template <size_t N>
bool Contains(const uint32_t (&ids)[N], uint32_t paramId)
{
    return std::find(std::begin(ids), std::end(ids), paramId) != std::end(ids);
}

} // namespace

bool IsBipolarParam(const LParameterizedModule::Key& param)
{
    // Every entry of the bipolar table names a whole parameter, with an empty key.
    return param.m_descriptor == LParameterizedModule::Value() && Contains(KX::kBipolarParamIDs, param.m_id);
}

bool IsContinuousParam(const LParameterizedModule::Key& param)
{
    return param.m_id <= kContinuousSearchBound && Contains(KX::kContinuousParamIDs, param.m_id);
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
