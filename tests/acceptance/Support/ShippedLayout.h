#pragma once
// Where the shipped layout puts a control: the application descriptor (the file the build embeds)
// read as a test fixture. A control is named by its path of child names from the window's top
// control, "mainControl/viewDevice/topPanel/showLibraryButton"; its rectangle follows from each
// step's placement inside its parent, measured from the parent or from a named sibling, sized by
// itself or to an edge. The parents' client insets are taken as none (true of the panels the
// scenarios use); a scenario confirms what it relies on by the pixels it sees.

#include "WindowRect.h"

#include <memory>
#include <optional>
#include <string>

namespace KXAcceptance {

class ShippedLayout
{
public:
    // The descriptor this build embeds.
    static const ShippedLayout& Get();

    explicit ShippedLayout(const std::string& descriptorPath);
    bool IsLoaded() const noexcept { return m_document != nullptr; }

    // The control's rectangle in the window; nullopt for a name the descriptor does not hold or a
    // placement this reader does not follow.
    std::optional<WindowRect> Rect(const std::string& path) const;

private:
    struct Document;
    std::shared_ptr<const Document> m_document;
};

// The rectangle of a control the shipped layout holds; fails the calling scenario when it has none.
WindowRect ControlRect(const std::string& path);

} // namespace KXAcceptance
