#pragma once
// The porting base: the result codes, wait values and text unit types that every unit of the
// framework and the application uses in place of the Windows definitions.
//
// - The wide code unit is char16_t (UTF-16): stored formats and positions count UTF-16 units.
// - Narrow text is UTF-8 in char.
// - A 32-bit "long" of the Windows interfaces is int32_t here; a table keyed by an object's
//   address uses uintptr_t so no two objects share a key on a 64-bit system.

#include <cstddef>
#include <cstdint>

namespace KX {

using HRESULT = int32_t;
using WideChar = char16_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

inline constexpr uint32_t INFINITE = 0xFFFFFFFFu;
inline constexpr uint32_t WAIT_OBJECT_0 = 0;
inline constexpr uint32_t WAIT_TIMEOUT = 258;

constexpr bool Succeeded(HRESULT result) noexcept { return result >= 0; }
constexpr bool Failed(HRESULT result) noexcept { return result < 0; }

} // namespace KX
