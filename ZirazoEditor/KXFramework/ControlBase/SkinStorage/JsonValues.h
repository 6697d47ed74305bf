#pragma once
// The value conventions of the JSON skin documents: strings, whole numbers, reals and booleans
// with nlohmann-json's own type errors, required and optional keys, the lists that must be
// arrays, and the reader's own errors (JSON type errors with fixed ids and messages).

#include "KXFramework/Utilities/Storage/ColorF.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace KX::JsonValues {

using Json = nlohmann::json;

inline constexpr int kReaderError = 1000;
inline constexpr int kColorLengthError = 399;

[[noreturn]] void ThrowReaderError(const std::string& message, int id = kReaderError);

// A key the record must have: 403 when missing, 304 when the record is no object.
const Json& Required(const Json& record, const char* key);
// Null when the key is absent (or the record is no object).
const Json* Optional(const Json& record, const char* key);

WideString ToWide(const Json& value);                // 303 unless a string
int32_t ToInt32(const Json& value);                  // numbers and booleans; 302 otherwise
float ToReal(const Json& value);                     // numbers and booleans; 302 otherwise
bool ToBool(const Json& value);                      // 302 unless a boolean
uint32_t ToUInt32(const Json& value);
// "array expected" unless an array.
const Json& ExpectArray(const Json& value);
// nlohmann-json's own 302 "type must be array, but is ..." unless an array.
const Json& ExpectArrayType(const Json& value);
WideStringArray ToStringList(const Json& value);

WideString RequiredString(const Json& record, const char* key);
// The UTF-8 text of a required string key (303 unless a string).
const std::string& RequiredText(const Json& record, const char* key);
int32_t RequiredInt(const Json& record, const char* key);
float RequiredReal(const Json& record, const char* key);
bool RequiredBool(const Json& record, const char* key);

// "#AA", "#RRGGBB" (alpha 0) or "#RRGGBBAA", each byte scaled by 1/255.
ColorF ColorFromJson(const Json& value);

} // namespace KX::JsonValues
