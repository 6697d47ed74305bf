#pragma once
// The control factory's fallback load: the application descriptor made of the XML storage's
// three documents at a location ("::" for the program's resources, else a folder).

#include "KXFramework/ControlBase/Descriptors/ApplicationDescriptor.h"
#include "KXFramework/ControlBase/SkinStorage/XmlSkinStorageBackend.h"

namespace KX {

// The string tables, then the skins; the first failing document's code is the result and the
// descriptor is left as it was. Each top-level Skin becomes an application skin, its tables
// private copies in the given current language with English second.
HRESULT LoadXmlApplication(XmlSkinStorageBackend& storage, const WideString& location,
    const WideString& factoryName, uint32_t currentLanguage, RCPtr<LApplicationDescriptor>& descriptor);

} // namespace KX
