#pragma once
// What the clipboard service needs of the controls: the control that takes edit commands in the
// active root window (a text box, the FIFO text panel), and the two questions it answers.
// Edit command codes: 0 delete, 1 cut, 2 copy, 3 paste.

#include <functional>

namespace KX {

class IEditTarget {
public:
    virtual ~IEditTarget() = default;
    virtual bool CanPerformEdit(int command) = 0;
    virtual int PerformEdit(int command) = 0;
};

// Finds the edit target of the focus control of the active root window; null when there is no
// active root window, no focus control or no edit target. The windowing sets it.
using EditTargetFinder = std::function<IEditTarget*()>;

} // namespace KX
