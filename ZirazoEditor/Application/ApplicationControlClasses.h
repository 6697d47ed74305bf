#pragma once
// The application's control classes: the 82 "ZirazoEditor." skin class names (one of them,
// "PrestEditor.SequenceEditorPanel.NotePoolPanel", spelt as the descriptor spells it) bound to 55
// classes: the main views, the editor panels, the librarian panels and dialogs, and eight
// framework classes whose create functions the framework's table holds too.

#include "KXFramework/Application/ControlClassRows.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ObjectBase/RCPtr.h"

#include <span>

namespace KX {

// The registration sequence in its order, pending rows included.
std::span<const ControlClassRow> GetApplicationClassRows();

// Registers the built rows with the application's factory; nothing for an empty factory. Runs
// after the framework's classes are registered.
void RegisterApplicationControlClasses(const RCPtr<LControlFactory>& factory);

} // namespace KX
