#pragma once
// Opening a document or an address with the desktop's opener, and the text cast of clipboard
// objects.

#include "KXFramework/ObjectBase/Pair.h"
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

// S_OK when the opener was started; E_FAIL for a local path that does not exist or when the
// opener cannot be started. Never waits for the opener.
HRESULT ShellOpen(const WideString& pathOrAddress);

using WrappedString = LWrapperStringable<WideString, &StringToString>;

// The object as counted text, or empty when it is not text.
ConstRCPtr<WrappedString> AsWrapperStringable(const ConstRCPtr<LRefCountedObject>& object);

} // namespace KX
