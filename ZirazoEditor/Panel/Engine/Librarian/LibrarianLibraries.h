#pragma once
// The two libraries as the root module engine holds them, for the code that reaches them from
// outside the engine (pack archives, the pack syncer). The engine stores them at its
// initialisation, the preset library first, and clears them at its destruction.

#include "KXFramework/ObjectBase/RCPtr.h"

namespace KX {

class LZirazoLibrary;
class LZirazoPackLibrary;

namespace LibrarianLibraries {

void SetZirazoLibrary(const RCPtr<LZirazoLibrary>& library);
// Empty until stored.
RCPtr<LZirazoLibrary> GetZirazoLibrary();
void SetPackLibrary(const RCPtr<LZirazoPackLibrary>& library);
RCPtr<LZirazoPackLibrary> GetPackLibrary();

} // namespace LibrarianLibraries
} // namespace KX
