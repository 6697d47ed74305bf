// The three tables of virtual keys agree: the named codes the controls compare against
// (KeyCode.h), the key names the skins bind hot keys with (KeyNames), and the SDL keys the platform
// turns into virtual keys. A code that drifts in one of them makes a hot key that never fires.
#include "KXFramework/ControlBase/Windowing/KeyCode.h"
#include "KXFramework/ControlBase/Windowing/KeyNames.h"
#include "KXFramework/Platform/Windows/VirtualKeys.h"
#include "KXFramework/Platform/Windows/WindowMessages.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

namespace VK = KX::VirtualKeys;

struct NamedKeyCase {
    uint32_t virtualKey;
    const char* identifier;
    SDL_Keycode sdlKey;
};

// Every keyboard key KeyCode.h names; the side-neutral modifiers come back from SDL as the left one.
const NamedKeyCase kNamedKeyCases[] = {
    {VK::kBack, "VKEY_BACK", SDLK_BACKSPACE},
    {VK::kTab, "VKEY_TAB", SDLK_TAB},
    {VK::kReturn, "VKEY_RETURN", SDLK_RETURN},
    {VK::kShift, "VKEY_SHIFT", SDLK_LSHIFT},
    {VK::kControl, "VKEY_CONTROL", SDLK_LCTRL},
    {VK::kMenu, "VKEY_MENU", SDLK_LALT},
    {VK::kEscape, "VKEY_ESCAPE", SDLK_ESCAPE},
    {VK::kSpace, "VKEY_SPACE", SDLK_SPACE},
    {VK::kPageUp, "VKEY_PAGEUP", SDLK_PAGEUP},
    {VK::kPageDown, "VKEY_PAGEDN", SDLK_PAGEDOWN},
    {VK::kEnd, "VKEY_END", SDLK_END},
    {VK::kHome, "VKEY_HOME", SDLK_HOME},
    {VK::kLeft, "VKEY_LEFT", SDLK_LEFT},
    {VK::kUp, "VKEY_UP", SDLK_UP},
    {VK::kRight, "VKEY_RIGHT", SDLK_RIGHT},
    {VK::kDown, "VKEY_DOWN", SDLK_DOWN},
    {VK::kDelete, "VKEY_DELETE", SDLK_DELETE},
    {VK::kA, "VKEY_A", SDLK_a},
};

class NamedVirtualKeyTest : public ::testing::TestWithParam<NamedKeyCase> {};

TEST_P(NamedVirtualKeyTest, NameTableAndPlatformGiveTheNamedCode)
{
    const NamedKeyCase& c = GetParam();
    EXPECT_EQ(KX::ParseKeyCombination(KX::FromUtf8(c.identifier)).GetVirtualKey(), c.virtualKey);
    EXPECT_EQ(KX::ToUtf8(KX::FindKeyIdentifier(c.virtualKey)), c.identifier);
    EXPECT_EQ(KX::Platform::SdlKeyFromVirtualKey(c.virtualKey), c.sdlKey);
}

INSTANTIATE_TEST_SUITE_P(KeyCodeNames, NamedVirtualKeyTest, ::testing::ValuesIn(kNamedKeyCases),
    [](const ::testing::TestParamInfo<NamedKeyCase>& info) { return std::string(info.param.identifier); });

TEST(NamedVirtualKeyTest, MouseButtonsAreTheStateCodes)
{
    bool down = true, toggled = true;
    for (const uint32_t button : {VK::kLeftButton, VK::kRightButton, VK::kMiddleButton}) {
        EXPECT_EQ(KX::Platform::SdlKeyFromVirtualKey(button), SDLK_UNKNOWN) << button;
        KX::Platform::GetVirtualKeyState(button, down, toggled);
        EXPECT_FALSE(down) << "no button is down without a window: " << button;
    }
}

bool IsSideNeutralModifier(uint32_t virtualKey)
{
    return virtualKey == VK::kShift || virtualKey == VK::kControl || virtualKey == VK::kMenu;
}

// The punctuation keys the platform reports but no skin name binds (the name table stops at the
// launch keys); a key that leaves or joins this set changes what a skin can bind.
const std::set<uint32_t> kReportedButUnnamed = {0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xC0, 0xDB, 0xDC, 0xDD, 0xDE};

TEST(VirtualKeyTablesTest, EveryKeyThePlatformReportsRoundTripsAndHasAName)
{
    KX::ParseKeyCombination(u"VKEY_A"); // builds the name tables
    std::set<uint32_t> unnamed;
    int reported = 0;
    for (uint32_t virtualKey = 1; virtualKey < 256; ++virtualKey) {
        const int32_t sdlKey = KX::Platform::SdlKeyFromVirtualKey(virtualKey);
        if (sdlKey == SDLK_UNKNOWN)
            continue;
        ++reported;
        const uint32_t back = KX::Platform::VirtualKeyFromSdlKey(sdlKey);
        if (IsSideNeutralModifier(virtualKey))
            EXPECT_EQ(KX::Platform::SdlKeyFromVirtualKey(back), sdlKey) << std::hex << virtualKey;
        else
            EXPECT_EQ(back, virtualKey) << std::hex << virtualKey;
        if (KX::FindKeyIdentifier(virtualKey).IsEmpty())
            unnamed.insert(virtualKey);
        else
            EXPECT_EQ(KX::ParseKeyCombination(KX::FindKeyIdentifier(virtualKey)).GetVirtualKey(), virtualKey)
                << std::hex << virtualKey;
    }
    EXPECT_GT(reported, 100) << "letters, digits, F keys and the listed keys";
    EXPECT_EQ(unnamed, kReportedButUnnamed);
}

// The modifier words the platform builds are the ones the controls read: a key's, and a mouse
// event's, whose Ctrl, Shift and Alt bits are the key word's (the editor knob's Ctrl reset).
TEST(VirtualKeyTablesTest, PlatformModifierWordsAreTheFrameworksModifiers)
{
    namespace Key = KX::KeyModifiers;
    namespace PlatformKey = KX::Platform::KeyModifierBits;
    namespace PlatformMouse = KX::Platform::MouseModifierBits;
    EXPECT_EQ(PlatformKey::kCtrl, Key::kCtrl);
    EXPECT_EQ(PlatformKey::kLeftCtrl, Key::kLeftCtrl);
    EXPECT_EQ(PlatformKey::kRightCtrl, Key::kRightCtrl);
    EXPECT_EQ(PlatformKey::kShift, Key::kShift);
    EXPECT_EQ(PlatformKey::kLeftShift, Key::kLeftShift);
    EXPECT_EQ(PlatformKey::kRightShift, Key::kRightShift);
    EXPECT_EQ(PlatformKey::kAlt, Key::kAlt);
    EXPECT_EQ(PlatformKey::kLeftAlt, Key::kLeftAlt);
    EXPECT_EQ(PlatformKey::kRightAlt, Key::kRightAlt);
    EXPECT_EQ(PlatformKey::kLeftWindows, Key::kWindows | Key::kLeftWindows) << "a side bit comes with its general bit";
    EXPECT_EQ(PlatformKey::kRightWindows, Key::kWindows | Key::kRightWindows);
    EXPECT_EQ(PlatformMouse::kCtrl, Key::kCtrl);
    EXPECT_EQ(PlatformMouse::kShift, Key::kShift);
    EXPECT_EQ(PlatformMouse::kAlt, Key::kAlt);
}

} // namespace
