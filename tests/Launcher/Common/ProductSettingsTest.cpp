/*
 * Checks the launcher's settings below its product key: where the key lies, how a settings tree is
 * saved and loaded, and how a list of options is applied. Settings travel as variant trees built
 * with the fixture's helpers. The launcher writes them to the rig's store, and the tests read them
 * back either as a tree or as the stored text of one value.
 */
#include "RegistryFixture.h"

#include <gtest/gtest.h>

using StelvaneTest::RegistryRig;

namespace {

// The product key as the launcher sees it on a 64-bit system: in the 32-bit view.
std::string ProductSection(CStelvane& launcher, const std::string& below = "")
{
    const std::string path = KX::ToUtf8(launcher.GetProductRegistryKey().path);
    // The text in below is appended as it stands, so it has to bring its own leading backslash.
    return *KX::Platform::Registry::KeyName(2, path + below, false, true);
}

KX::VariantBase OneValueTree(const char* name, uint32_t number)
{
    // The number goes in as uint32_t, the type that the store keeps as a dword.
    KX::VariantBase value;
    value.Set(number);
    return StelvaneTest::Tree({StelvaneTest::ValuePair(name, value)});
}

TEST(ProductKey, IsOneFixedGuidBelowTheCompanysKey)
{
    RegistryRig rig;
    CStelvane launcher("", rig.Environment());
    const KX::Launcher::RegistryKeyPath key = launcher.GetProductRegistryKey();
    EXPECT_EQ(key.root, 2);
    const std::string path = KX::ToUtf8(key.path);
    // The sum is the company path of 29 characters, one backslash, and a GUID of 36 characters
    // within two braces.
    ASSERT_EQ(path.size(), 29u + 1u + 38u);
    EXPECT_EQ(path.substr(0, 29), "Software\\Corvane\\ZirazoEditor");
    EXPECT_EQ(path.substr(29, 2), "\\{");
    EXPECT_EQ(path.back(), '}');
}

TEST(ProductSettings, LoadWithoutTheKeyLeavesTheTree)
{
    RegistryRig rig;
    CStelvane launcher("", rig.Environment());
    EXPECT_FALSE(launcher.IsProductKeyPresent());
    KX::VariantBase tree;
    // The tree holds a number beforehand, so that a failed load that cleared or replaced it would
    // show.
    tree.Set(uint32_t{7});
    EXPECT_EQ(launcher.LoadProductSettings(tree), KX::E_INVALIDARG);
    EXPECT_EQ(tree.GetType(), KX::VariantUInt32);
    EXPECT_EQ(tree.GetUInt32(), 7u);
}

TEST(ProductSettings, SavedTreeLoadsBack)
{
    RegistryRig rig;
    CStelvane launcher("", rig.Environment());
    KX::VariantBase text;
    text.Set("on");
    // The subkey pair stands before the value pair because reading lists subkeys first, and the
    // whole trees are compared below.
    const KX::VariantBase saved = StelvaneTest::Tree(
        {StelvaneTest::Pair("Midi", OneValueTree("Port", 3)), StelvaneTest::ValuePair("Mode", text)});
    KX::VariantBase notArray;
    EXPECT_EQ(launcher.SaveProductSettings(launcher.GetProductRegistryKey(), notArray), KX::E_INVALIDARG);
    // The record's root is not consulted: the tree goes below HKEY_LOCAL_MACHINE.
    EXPECT_EQ(launcher.SaveProductSettings({1, launcher.GetProductRegistryKey().path}, saved), KX::S_OK);
    EXPECT_TRUE(launcher.IsProductKeyPresent());
    // The saved value is checked as stored text too, since a load alone could not tell in which
    // view the tree was written.
    EXPECT_EQ(rig.Raw(ProductSection(launcher, "\\Midi"), "Port"), "dword:00000003");
    KX::VariantBase loaded;
    EXPECT_EQ(launcher.LoadProductSettings(loaded), KX::S_OK);
    EXPECT_TRUE(loaded == saved);
}

TEST(ProductOptions, DriverReplaceIsSkippedOnlyWhenAskedAndSpelledExactly)
{
    // The key starts with 1 and the option brings 2, so a stored 1 means skipped and a stored 2
    // means applied. In the last row the skip does not match the lower-case name, but the write
    // still reaches the existing DriverReplace key.
    const struct {
        bool skip;
        const char* option;
        const char* stored;
    } cases[] = {
        {true, "DriverReplace", "dword:00000001"},
        {false, "DriverReplace", "dword:00000002"},
        {true, "driverreplace", "dword:00000002"}, // names compare like the registry's, without case
    };
    for (const auto& expected : cases) {
        // A new rig for each row keeps the value stored by one row out of the next.
        RegistryRig rig;
        CStelvane launcher("", rig.Environment());
        ASSERT_EQ(launcher.SaveProductSettings(launcher.GetProductRegistryKey(),
                      StelvaneTest::Tree({StelvaneTest::Pair("DriverReplace", OneValueTree("Value", 1))})),
            KX::S_OK);
        // The second option shows that skipping the first one does not end the list.
        const KX::VariantBase options = StelvaneTest::Tree({StelvaneTest::Pair(expected.option, OneValueTree("Value", 2)),
                                                            StelvaneTest::Pair("Other", OneValueTree("Value", 9))});
        EXPECT_EQ(launcher.ApplyProductOptions(options, expected.skip), KX::S_OK);
        EXPECT_EQ(rig.Raw(ProductSection(launcher, "\\DriverReplace"), "Value"), expected.stored) << expected.option;
        EXPECT_EQ(rig.Raw(ProductSection(launcher, "\\Other"), "Value"), "dword:00000009");
    }
}

TEST(ProductOptions, ListThatIsNoArrayOrHoldsNoPair)
{
    RegistryRig rig;
    CStelvane launcher("", rig.Environment());
    KX::VariantBase notArray;
    notArray.Set("x");
    EXPECT_EQ(launcher.ApplyProductOptions(notArray, true), KX::E_INVALIDARG);
    KX::VariantBase single;
    // A bare number inside a proper array gives a different error from a list that is no array:
    // E_FAIL instead of E_INVALIDARG.
    single.Set(uint32_t{1});
    EXPECT_EQ(launcher.ApplyProductOptions(StelvaneTest::Tree({single}), true), KX::E_FAIL);
}

} // namespace
