#pragma once
// The condition bits of a control, as GetConditions reports them and condition notifications
// carry them.

#include <cstdint>

namespace KX::ControlConditions {

inline constexpr uint32_t kHasFocus = 0x1;
inline constexpr uint32_t kContainsFocus = 0x2;
inline constexpr uint32_t kHover = 0x4;
inline constexpr uint32_t kCapture = 0x8;
inline constexpr uint32_t kLeftPressed = 0x10;
inline constexpr uint32_t kMiddlePressed = 0x20;
inline constexpr uint32_t kRightPressed = 0x40;
inline constexpr uint32_t kLeftDrag = 0x80;
inline constexpr uint32_t kMiddleDrag = 0x100;
inline constexpr uint32_t kRightDrag = 0x200;
// Enabled with all its ancestors.
inline constexpr uint32_t kEnabled = 0x400;
// Displayed with all its ancestors.
inline constexpr uint32_t kDisplayed = 0x800;
inline constexpr uint32_t kHoverOrHot = 0x1000;

} // namespace KX::ControlConditions
