/*
 * Checks whole numbers against the range in the parameter table and moves those outside to the
 * nearer limit. Check and clamp read the value through the same conversion, so they agree on what
 * lies outside.
 */
#include "Panel/Engine/ParamRange.h"

#include "DeviceControl/GeneratedCode/Engine/Src/ParamTable.h"

#include <algorithm>
#include <optional>

namespace KX {

namespace {

// The value as a number, for the whole-numbered types; none for the others.
std::optional<int64_t> WholeNumber(const VariantFast& value)
{
    switch (value.GetType()) {
    case VariantBool:
    case VariantInt8:
    case VariantUInt8:
    case VariantInt32:
        return value.GetInt32();
    case VariantInt16:
    case VariantUInt16:
        // An unsigned 0xFFFF is read as -1 and so falls below a range that starts at 0.
        return static_cast<int16_t>(value.GetInt16());
    case VariantUInt32:
        return value.GetUInt32();
    default:
        return std::nullopt;
    }
}

const ParamInfo* RangedInfo(uint32_t id)
{
    const ParamInfo* info = FindParamInfo(id);
    return info != nullptr && info->hasRange && info->kind != ParamKind::Text ? info : nullptr;
}

} // namespace

bool IsOutsideParamRange(uint32_t id, const VariantFast& value)
{
    const ParamInfo* info = RangedInfo(id);
    const std::optional<int64_t> number = info != nullptr ? WholeNumber(value) : std::nullopt;
    return number && (*number < info->minValue || *number > info->maxValue);
}

bool ClampToParamRange(uint32_t id, VariantFast& value)
{
    if (!IsOutsideParamRange(id, value))
        return false;
    // The check above passed, so the info is not null and the value has a number; neither needs
    // another test.
    const ParamInfo* info = RangedInfo(id);
    const int32_t held = static_cast<int32_t>(std::clamp<int64_t>(*WholeNumber(value), info->minValue, info->maxValue));
    switch (value.GetType()) {
    case VariantInt16: value.Set(static_cast<int16_t>(held)); break;
    // Goes through the signed word so that a limit of -5 is stored as 0xFFFB, which reads back as
    // -5.
    case VariantUInt16: value.Set(static_cast<uint16_t>(static_cast<int16_t>(held))); break;
    case VariantUInt8: value.Set(static_cast<uint8_t>(held)); break;
    case VariantInt8: value.Set(static_cast<int8_t>(held)); break;
    case VariantBool: value.Set(held != 0); break;
    case VariantUInt32: value.Set(static_cast<uint32_t>(held)); break;
    default: value.Set(held); break;
    }
    return true;
}

} // namespace KX
