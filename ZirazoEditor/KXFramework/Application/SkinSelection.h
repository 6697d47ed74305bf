#pragma once
// The skin choice of the framework application (LFrameworkApp::GetCurrentSkinIndex and SetSkin):
// the user's choice lives in UserSettings.ini, the active skin in the control factory, and a
// switch re-skins every open window in place except the two skin editors' own windows.

#include "KXFramework/ObjectBase/KXTypes.h"

#include <cstdint>

namespace KX {

class LControl;

inline constexpr char16_t kCurrentSkinIndexKey[] = u"CurrentSkinIndex";
inline constexpr char16_t kLoadingSkinMessage[] = u"Loading Skin...";
// The settings file of the user's choices (GetSettingsFiles).
inline constexpr int32_t kUserSettingsFileKind = 1;

// Whether a window whose root control is this one keeps its looks through a skin switch: the
// control editor and the application descriptor editor show the skin being edited, not the
// active one.
bool KeepsLooksOnSkinSwitch(const LControl& rootControl);

} // namespace KX
