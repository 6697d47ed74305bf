/*
 * Maintains a JSON document that pairs skin class names with a C++ class and its base class. A
 * write starts by reading the existing document, then takes the class names the descriptors know,
 * puts them in the document's order, drops framework ones and fills a row for each. Classes and
 * order already recorded thus survive a rewrite, and names without a recorded class get derived
 * values. The framework class test at the end stands apart and uses only lists of names.
 */
#include "KXFramework/SkinEditor/ControlClasses.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/SkinStorage/SkinSourceFiles.h"
#include "KXFramework/ControlBase/SkinStorage/SkinUtils.h"
#include "KXFramework/Utilities/Storage/FrameworkConstants.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string_view>

namespace KX::SkinUtils {

namespace {
const WideString kFrameworkPrefix(u"Framework.");

// Used when the application keeps no list of its own.
constexpr std::array<std::string_view, 38> kFrameworkClasses = {"LButton", "LListBox", "LListBoxItem",
    "LCheckedListBox", "LCheckedListBoxItem", "LMultiColumnListBox", "LScrollbar", "LPanel", "LComboBox",
    "LComboView", "LCheckedComboBox", "LComboSlider", "LSlider", "LCenteredSlider", "LKnob", "LTabControl",
    "LLabel", "LTextBox", "LNumericUpDown", "LToolTip", "LPopupMenu", "LMenuListBoxItem", "LComboMenu",
    "LMainMenu", "LFileDropper", "LStatusBar", "LSplitterH", "LSplitterV", "LLevelMeter", "LProgressBar",
    "LTreeView", "LTreeViewItem", "LDropper", "LScrollView", "LDialog", "LRadioButtonPanel", "LGraph",
    "LMultiStateButton"};

// A value as a JSON string: ordinary names stay as they are, a quote or backslash is escaped.
std::string Quoted(const std::string& value)
{
    // The dump brings its own surrounding quotes, so callers add none. Text that is not valid
    // UTF-8 makes it throw.
    return nlohmann::json(value).dump();
}

// The words may stand anywhere in the name and the first test that matches wins, so the order
// matters: "PanelDialog" gives LDialog, and "PanelView" gives LPanel.
std::string DerivedBaseClass(const WideString& name)
{
    if (name.Find(WideString(u"Dialog")) >= 0)
        return "LDialog";
    if (name.Find(WideString(u"Panel")) >= 0)
        return "LPanel";
    if (name.Find(WideString(u"View")) >= 0)
        return "LScrollView";
    if (name.Find(WideString(u"TabControl")) >= 0)
        return "LTabControl";
    return "LControl";
}

// Throws the factory's "Runtime Error" for a class it does not know.
void RequireRegisteredClass(const WideString& name)
{
    // Without an application or factory the check is skipped and the name is accepted. The
    // function found is discarded; only the throw counts.
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    if (!app || !app->GetControlFactory())
        return;
    ControlCreateFunction function = nullptr;
    app->GetControlFactory()->GetControlCreateFunction(name, function);
}
} // namespace

HRESULT ReadControlClasses(ControlClassRegistry& registry)
{
    std::string text;
    if (const HRESULT opened = ReadFileText(GetAppSkinsFolder() + WideString(u"/") + ClassesDocumentFileName, text);
        opened != S_OK)
        return opened;
    // Malformed JSON, or an element lacking one of the three keys, leaves through an exception and
    // not a failure code. A document without "classes" gives S_OK and no rows.
    const nlohmann::json document = nlohmann::json::parse(text);
    if (document.is_object() && document.contains("classes"))
        for (const nlohmann::json& element : document["classes"]) {
            ControlClassInfo row;
            row.skinClassName = element.at("Name").get<std::string>();
            row.implementingClass = element.at("C++ Class").get<std::string>();
            row.baseClass = element.at("C++ Base Class").get<std::string>();
            registry.Add(row);
        }
    return S_OK;
}

std::string FormatControlClasses(const ControlClassRegistry& rows)
{
    // Laying the text out by hand keeps "Name" first; the default nlohmann::json object sorts its
    // keys and would put it last. The keys must stay the same as those ReadControlClasses asks
    // for.
    std::string text = "{\n \"version\": 1,\n \"classes\":\n [\n";
    if (rows.GetCount() == 0)
        text += "\n";
    for (uint32_t index = 0; index < rows.GetCount(); ++index) {
        const ControlClassInfo& row = *rows.GetAt(index);
        text += "  {\n";
        text += "   \"Name\": " + Quoted(row.skinClassName) + ",\n";
        text += "   \"C++ Class\": " + Quoted(row.implementingClass) + ",\n";
        text += "   \"C++ Base Class\": " + Quoted(row.baseClass) + "\n";
        // JSON allows no comma after the last element: with two rows, index 0 gets one and index 1
        // does not.
        text += index + 1 < rows.GetCount() ? "  },\n" : "  }\n";
    }
    return text + " ]\n}";
}

HRESULT WriteControlClasses()
{
    if (!IsSkinFolderSet())
        return E_FAIL;
    ControlClassRegistry registry;
    // The result is ignored on purpose of a first write: with no document to open, the registry
    // stays empty and every row is derived.
    ReadControlClasses(registry);
    StringArrayT<char16_t, char> names;
    LControlDescriptor::GetAllClassNames(names);
    OrderByControlClasses(registry, names);
    ControlClassRegistry rows;
    for (uint32_t index = 0; index < names.GetCount(); ++index) {
        const WideString& name = *names.GetAt(index);
        if (name.StartsWith(kFrameworkPrefix))
            continue;
        ControlClassInfo row;
        GetControlClassInfo(name, registry, row);
        rows.Add(row);
    }
    CreateFolderPath(GetAppSkinsFolder());
    // Reached only when all rows are built, so an exception from parsing or from the class check
    // leaves the old document in place.
    return ReplaceFileText(GetAppSkinsFolder(), ClassesDocumentFileName, FormatControlClasses(rows));
}

// The first registry row with exactly this name supplies both classes. If there is none, or its
// implementing class is empty, both are derived: "My.Color Panel" becomes LMy_Color_Panel with
// base LPanel. The row is already filled when the registration check throws.
void GetControlClassInfo(const WideString& skinClassName, const ControlClassRegistry& registry, ControlClassInfo& row)
{
    row = ControlClassInfo();
    row.skinClassName = ToUtf8(skinClassName);
    for (uint32_t index = 0; index < registry.GetCount(); ++index)
        if (registry.GetAt(index)->skinClassName == row.skinClassName) {
            row.implementingClass = registry.GetAt(index)->implementingClass;
            row.baseClass = registry.GetAt(index)->baseClass;
            break;
        }
    if (!row.implementingClass.empty())
        return;
    row.implementingClass = MakeIdentifier("L" + row.skinClassName);
    row.baseClass = DerivedBaseClass(skinClassName);
    RequireRegisteredClass(skinClassName);
}

// Works byte by byte, so a two-byte UTF-8 character becomes two underscores. "3D.Knob" gives
// "_3D_Knob" and empty text gives "_". Different names can end up equal, as "A.B" and "A_B" do.
std::string MakeIdentifier(const std::string& text)
{
    std::string result = text;
    for (char& character : result) {
        const bool allowed = (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z')
            || (character >= '0' && character <= '9') || character == '_';
        if (!allowed)
            character = '_';
    }
    if (result.empty() || (result[0] >= '0' && result[0] <= '9'))
        result.insert(result.begin(), '_');
    return result;
}

// Names before position are settled, and each registry row found moves its name to that place.
// With registry C, A and names A, B, C, the first row gives C, A, B and the second leaves A where
// it is. Registry names not in the list are passed over, and names the registry lacks end up
// behind the others.
void OrderByControlClasses(const ControlClassRegistry& registry, StringArrayT<char16_t, char>& names)
{
    uint32_t position = 0;
    for (uint32_t row = 0; row < registry.GetCount(); ++row) {
        const WideString name = FromUtf8(registry.GetAt(row)->skinClassName);
        for (uint32_t index = position; index < names.GetCount(); ++index)
            if (*names.GetAt(index) == name) {
                if (index != position) {
                    WideString moved;
                    names.RemoveItem(index, moved);
                    names.InsertAt(position, moved);
                }
                ++position;
                break;
            }
    }
}

// A non-empty application list replaces the built-in one completely: a class found only in the
// built-in list then yields false.
bool IsFrameworkClassName(const std::string& implementingClass)
{
    if (LFrameworkApp* app = LFrameworkApp::GetFrameworkApp(); app && app->FrameworkClassNames.GetCount() > 0) {
        const WideString wide = FromUtf8(implementingClass);
        for (uint32_t index = 0; index < app->FrameworkClassNames.GetCount(); ++index)
            if (*app->FrameworkClassNames.GetAt(index) == wide)
                return true;
        return false;
    }
    for (std::string_view name : kFrameworkClasses)
        if (name == implementingClass)
            return true;
    return false;
}

} // namespace KX::SkinUtils
