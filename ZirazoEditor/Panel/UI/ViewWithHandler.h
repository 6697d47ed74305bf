#pragma once
// The views of the editor take their handler plumbing from the control base.
#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
