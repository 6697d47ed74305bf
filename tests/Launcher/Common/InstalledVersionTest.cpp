/*
 * Checks how the launcher finds the version of an installed product and how it orders and parses
 * version strings. The lookup goes in two steps: the product key yields a ProductCode, and the
 * uninstall key named after that code yields the DisplayVersion. The tests of it write both keys
 * into a registry store by hand and call GetInstalledVersion, while the table tests leave the
 * store alone.
 */
#include "RegistryFixture.h"

#include <gtest/gtest.h>

using StelvaneTest::RegistryRig;

namespace {

const char* const kUninstall = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{CODE}";
const char* const kUninstall32 =
    "HKEY_LOCAL_MACHINE\\Software\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{CODE}";

std::string ProductKey(CStelvane& launcher, bool view32)
{
    // With the third argument false, the last one decides alone whether WOW6432Node goes into the
    // name. The dereference relies on KeyName accepting root 2 and the launcher's path.
    return *KX::Platform::Registry::KeyName(2, KX::ToUtf8(launcher.GetProductRegistryKey().path), false, view32);
}

TEST(InstalledVersion, ProductCodeFromThe32BitViewVersionFromThe64BitOne)
{
    // On a 64-bit system each of the two keys counts only in its own view: the second row swaps
    // both, the third moves just the uninstall key, and both fail. In the Is32 and Absent rows
    // both keys sit at the plain path.
    const struct {
        KX::Launcher::WindowsBitness::Kind bitness;
        bool codeIn32BitView;
        const char* uninstall;
        KX::HRESULT result;
        const char* version;
    } cases[] = {
        {KX::Launcher::WindowsBitness::Is64, true, kUninstall, KX::S_OK, "2.1.7"},
        {KX::Launcher::WindowsBitness::Is64, false, kUninstall32, KX::E_FAIL, "before"}, // swapped
        {KX::Launcher::WindowsBitness::Is64, true, kUninstall32, KX::E_FAIL, "before"},
        {KX::Launcher::WindowsBitness::Is32, false, kUninstall, KX::S_OK, "2.1.7"}, // one view
        {KX::Launcher::WindowsBitness::Absent, false, kUninstall, KX::S_OK, "2.1.7"},
    };
    for (const auto& expected : cases) {
        RegistryRig rig;
        rig.m_bitness = {expected.bitness, 0};
        CStelvane launcher("", rig.Environment());
        // The store can be written only after the launcher is built, because the section name
        // comes from the launcher's own key path.
        rig.WriteStore("[" + ProductKey(launcher, expected.codeIn32BitView) + "]\n\"ProductCode\"=\"{CODE}\"\n[" +
                       expected.uninstall + "]\n\"DisplayVersion\"=\"2.1.7\"\n");
        // A lookup that fails must leave the caller's string as it was, so it starts with a text
        // that no store holds.
        KX::WideString version(u"before");
        EXPECT_EQ(launcher.GetInstalledVersion(version), expected.result) << expected.uninstall;
        EXPECT_EQ(KX::ToUtf8(version), expected.version);
    }
}

TEST(InstalledVersion, MissingProductKeyFails)
{
    RegistryRig rig;
    CStelvane launcher("", rig.Environment());
    KX::WideString version(u"kept");
    EXPECT_EQ(launcher.GetInstalledVersion(version), KX::E_FAIL);
    EXPECT_EQ(KX::ToUtf8(version), "kept");
}

TEST(VersionCompare, CompareInstallTable)
{
    // The rows give 0 for two empty texts, 1 when only the old one is empty, 5 when only the new
    // one is, 3 for the same text, 2 when the new version is higher and 4 otherwise. Parts compare
    // as numbers, so 1.9 to 1.10 is 2. Texts that differ but parse alike, such as 1..2 and 1.0.2,
    // give 4 and not 3.
    const struct {
        const char16_t* oldVersion;
        const char16_t* newVersion;
        int32_t result;
    } cases[] = {
        {u"", u"", 0},        {u"", u"1", 1},         {u"1", u"", 5},         {u"1.2.3", u"1.2.3", 3},
        {u"1.9", u"1.10", 2}, {u"1.0", u"1.0.1", 2},  {u"1.0", u"1.0.0", 4},  {u"1.9.9", u"2", 2},
        {u"2", u"1.9.9", 4},  {u"1.10", u"1.9", 4},   {u"3beta", u"3", 4},    {u"1..2", u"1.0.2", 4},
    };
    RegistryRig rig;
    CStelvane launcher("", rig.Environment());
    for (const auto& expected : cases)
        EXPECT_EQ(launcher.CompareInstall(expected.oldVersion, expected.newVersion), expected.result)
            << KX::ToUtf8(expected.oldVersion) << " -> " << KX::ToUtf8(expected.newVersion);
}

TEST(VersionCompare, ParseVersionTable)
{
    // Each dot starts a new part, so a lone dot makes two, and a part without leading digits
    // counts as 0. Leading blanks and a sign are accepted, and numbers too big for 32 bits stop at
    // the nearest limit.
    const struct {
        const char16_t* text;
        std::vector<int32_t> parsed;
    } cases[] = {
        {u"1.0.3", {1, 0, 3}},
        {u"3beta", {3}},
        {u"99999999999", {2147483647}},
        {u"-99999999999.1", {-2147483647 - 1, 1}},
        {u" 7. +8.x", {7, 8, 0}},
        {u"", {0}},
        {u".", {0, 0}},
        {u"1..2", {1, 0, 2}},
    };
    for (const auto& expected : cases)
        EXPECT_EQ(CStelvane::ParseVersion(expected.text), expected.parsed) << KX::ToUtf8(expected.text);
}

} // namespace
