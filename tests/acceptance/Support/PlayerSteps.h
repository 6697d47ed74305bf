#pragma once
// Steps many scenarios take the same way: answering a box, opening the librarian, choosing one of
// its tabs.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace KXAcceptance {

struct ShownWindow;
struct WindowRect;

// The box with the title, answered with a key once it shows; its rectangle.
std::optional<ShownWindow> AnswerWindow(const std::string& title, const char* key);
// The librarian in view, opened by its button once per started editor.
void ShowLibrarian();
// A scenario left the librarian's page: the next ShowLibrarian opens it again.
void LeftLibrarian();
// One of the librarian's tabs, by its place on the tab bar of the shipped layout at 1280 x 800.
inline constexpr int kLibrarianTabsY = 91;
inline constexpr int kPresetsTabX = 70;
inline constexpr int kPacksTabX = 192;
void ShowLibrarianTab(int x);
// The presets tab's search box emptied and the text typed in (an empty text shows every preset
// again), once the list shows the search.
void SearchPresets(const std::string& text);
// Every file of the presets folder, its bytes by its name.
std::map<std::string, std::string> PresetFileBytes();
// The wheel turned up over the area until it moves no more, however long its list.
void ScrollToTop(const WindowRect& area);
// The file chooser of a shortcut ("ctrl+o", "ctrl+s") answered with a whole path typed, as a
// player does; the chooser's window once it closed, none when no chooser came.
std::optional<ShownWindow> ChooseFile(const char* shortcut, const std::filesystem::path& path, const std::string& shot);
// The same for the chooser a click has just opened; kind is the shortcut of its kind of chooser
// ("ctrl+o" for one that opens a file, "ctrl+s" for one that saves).
std::optional<ShownWindow> AnswerFileChooser(const char* kind, const std::filesystem::path& path, const std::string& shot);

} // namespace KXAcceptance
