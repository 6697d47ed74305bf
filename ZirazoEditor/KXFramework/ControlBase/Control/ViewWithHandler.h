#pragma once
// KX::LViewWithHandler<T, Base>: a control of class T built on the control class Base that binds
// its children's notifications to its own members, as every view of the editor does. The map and
// its dispatch are LClientWithHandler's (a view names it so in its constructor); a view answers
// once the control factory has initialised it.
//
// An alias rather than a class of its own: every class between a control and its counted base
// costs each control built on it a construction table, and the controls are many and deep.

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/Notification/ClientWithHandler.h"

namespace KX {

template <class T, class Base, HandlerDispatch When = HandlerDispatch::OnceInitialized>
using LViewWithHandler = LClientWithHandler<T, Base, When>;

} // namespace KX
