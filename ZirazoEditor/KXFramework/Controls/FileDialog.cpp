#include "KXFramework/Controls/FileDialog.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/Controls/FileDialogChooser.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <algorithm>

namespace KX {

namespace {

// A chooser's line names a file the program can open only when it is UTF-8 text: any other line
// would give an empty wide path, or one that names another file.
bool PathOfChosenLine(const std::string& line, WideString& path)
{
    return Succeeded(path.AssignNarrow(line.c_str(), static_cast<int32_t>(line.size()))) && !path.IsEmpty();
}

std::vector<WideString> PathsOfChosenLines(const std::vector<std::string>& lines)
{
    std::vector<WideString> paths;
    for (const std::string& line : lines) {
        WideString path;
        if (PathOfChosenLine(line, path))
            paths.push_back(path);
    }
    return paths;
}

// The message box's owner: the active root window's OS window, else the first one's; none
// without a window.
void* MessageBoxOwner()
{
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    if (app == nullptr)
        return nullptr;
    RCPtr<LRootWindow> window = app->GetActiveRootWindow();
    if (!window && app->GetRootWindowCount() > 0)
        window = app->GetRootWindowAt(0);
    IWindowOSServices* services = window ? window->GetOSServices() : nullptr;
    return services != nullptr ? reinterpret_cast<void*>(services->GetNativeHandle()) : nullptr;
}

void ShowNameTooLong(int32_t maxNameLength)
{
    Platform::MessageBoxRequest request;
    request.text = ToUtf8(WideString::Format(LFileDialog::kNameTooLongText, maxNameLength));
    request.caption = ToUtf8(WideString(LFileDialog::kNameTooLongCaption));
    request.type = Platform::MessageBoxType::kOk | Platform::MessageBoxType::kIconError;
    request.owner = MessageBoxOwner();
    Platform::ShowMessageBox(request);
}

bool HasExtension(const WideString& path)
{
    const WideString name = GetFileName(path);
    const char16_t* text = name.GetConstBuffer();
    for (uint32_t index = name.GetLength(); index-- > 1;)
        if (text[index] == u'.')
            return true;
    return false;
}

// A name typed without an extension gets the default one, as the system's save dialog does.
WideString WithDefaultExtension(const WideString& path, const WideString& extension)
{
    if (extension.IsEmpty() || HasExtension(path))
        return path;
    return path + WideString(u".") + extension;
}

bool IsAbsolute(const WideString& path) { return path.GetConstBuffer()[0] == u'/'; }

} // namespace

LFileDialog::LFileDialog(const WideString& initialFolder) : m_folder(initialFolder) {}

std::vector<Platform::FileChooserFilter> LFileDialog::ParseFilter(const WideString& filter)
{
    std::vector<Platform::FileChooserFilter> filters;
    const std::string text = ToUtf8(filter);
    size_t start = 0;
    std::vector<std::string> parts;
    while (start <= text.size() && !text.empty()) {
        const size_t end = std::min(text.find('|', start), text.size());
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    for (size_t index = 0; index + 1 < parts.size(); index += 2)
        filters.push_back({parts[index], parts[index + 1]});
    return filters;
}

// Folders are remembered without their last "/"; the chooser is given one, so that it opens
// the folder itself rather than proposing a file of that name.
std::string LFileDialog::InitialPath(const WideString& name) const
{
    if (IsAbsolute(name))
        return ToUtf8(name);
    if (m_folder.IsEmpty())
        return ToUtf8(name);
    return ToUtf8(m_folder) + "/" + ToUtf8(name);
}

HRESULT LFileDialog::ShowOpenDialog(const WideString& filter, const WideString&, const WideString& title, bool multiSelect)
{
    m_multipleAllowed = m_multipleAllowed || multiSelect;
    m_path = WideString();
    Platform::FileChooserRequest request;
    request.title = ToUtf8(title);
    request.filters = ParseFilter(filter);
    request.multiple = m_multipleAllowed;
    request.initialPath = InitialPath(WideString());
    const Platform::FileChooserResult result = RunModalFileChooser(request);
    if (result.outcome != Platform::FileChooserOutcome::Chosen)
        return E_FAIL;
    const std::vector<WideString> chosen = PathsOfChosenLines(result.paths);
    if (chosen.empty())
        return E_FAIL;
    TakeOpenedPaths(chosen, multiSelect);
    return S_OK;
}

// Several files share one folder: it becomes the path, as the system's dialog gives it, and
// every file is collected. One file is the path, and is collected when the caller asked for a
// multiple selection.
void LFileDialog::TakeOpenedPaths(const std::vector<WideString>& chosen, bool multiSelect)
{
    const WideString& first = chosen.front();
    m_folder = GetFolderPath(first);
    m_path = chosen.size() > 1 ? m_folder : first;
    if (!multiSelect && chosen.size() == 1)
        return;
    for (const WideString& path : chosen)
        m_paths.Add(path);
}

HRESULT LFileDialog::ShowSaveDialog(const WideString& filter, const WideString& defaultExtension, const WideString& title,
                                    const WideString& defaultFileName, int32_t maxNameLength)
{
    if (maxNameLength == 0)
        return E_INVALIDARG;
    m_path = defaultFileName.IsEmpty() ? WideString(kUntitled) : defaultFileName;
    Platform::FileChooserRequest request;
    request.save = true;
    request.title = ToUtf8(title);
    request.filters = ParseFilter(filter);
    request.confirmOverwrite = true;
    request.initialPath = InitialPath(m_path);
    const Platform::FileChooserResult result = RunModalFileChooser(request);
    if (result.outcome != Platform::FileChooserOutcome::Chosen)
        return E_FAIL;
    const std::vector<WideString> chosen = PathsOfChosenLines(result.paths);
    if (chosen.empty())
        return E_FAIL;
    m_path = WithDefaultExtension(chosen.front(), defaultExtension);
    if (!AcceptsNameLength(maxNameLength)) {
        ShowNameTooLong(maxNameLength);
        return E_FAIL;
    }
    m_folder = GetFolderPath(m_path);
    return S_OK;
}

HRESULT LFileDialog::ShowSaveDialog(const WideString& filter, const WideString& defaultExtension, const WideString& title,
                                    int32_t maxNameLength)
{
    return ShowSaveDialog(filter, defaultExtension, title, WideString(), maxNameLength);
}

bool LFileDialog::AcceptsNameLength(int32_t maxNameLength) const
{
    return maxNameLength < 0 || GetFileName(m_path).GetLength() <= static_cast<uint32_t>(maxNameLength);
}

} // namespace KX
