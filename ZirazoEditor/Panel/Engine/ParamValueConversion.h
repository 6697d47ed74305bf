#pragma once
// Classification of parameter ids and the conversions between a parameter's device form (a
// signed 16-bit value) and the control form a user-interface control shows (a position from 0.0
// to 1.0, 0.0/1.0 for a button, an index for a selection).

#include "Panel/Engine/RootModuleInterface.h"

#include <cstdint>

// Centre-zero parameters (device -8191 .. 8191). Only a whole parameter (empty key) is bipolar.
bool IsBipolarParam(const LParameterizedModule::Key& param);
// Parameters scaled by 8191 between the two forms; the bipolar ones are among them.
bool IsContinuousParam(const LParameterizedModule::Key& param);
// The first parameter of a sequencer step, which its rest button shows inverted.
bool IsStepRestFlagParam(uint32_t paramId);

double ParamValueToControlValue(const LParameterizedModule::Key& param, const LParameterizedModule::Value& value);
// Always a signed 16-bit value.
LParameterizedModule::Value ControlValueToParamValue(const LParameterizedModule::Key& param, double controlValue);

namespace KX {
// The low 16 bits of value truncated toward zero, with NaN giving 0 and anything beyond the
// 64-bit range clamped to it first, so that no input is undefined.
int16_t WrapControlValueToInt16(double value);
} // namespace KX
