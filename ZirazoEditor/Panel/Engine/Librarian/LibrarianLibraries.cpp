/*
 * Holds the two libraries in function-local statics, each made empty on first use. The setters
 * replace the counted reference, so storing an empty pointer releases the old one, and the getters
 * return a copy that keeps its library alive after the slot is cleared.
 */
#include "Panel/Engine/Librarian/LibrarianLibraries.h"

#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/Engine/Librarian/ZirazoPackLibrary.h"

namespace KX::LibrarianLibraries {

namespace {

// Used on the UI thread only, like the libraries themselves.
RCPtr<LZirazoLibrary>& ZirazoLibrarySlot()
{
    static RCPtr<LZirazoLibrary> library;
    return library;
}

RCPtr<LZirazoPackLibrary>& PackLibrarySlot()
{
    static RCPtr<LZirazoPackLibrary> library;
    return library;
}

} // namespace

void SetZirazoLibrary(const RCPtr<LZirazoLibrary>& library) { ZirazoLibrarySlot() = library; }
RCPtr<LZirazoLibrary> GetZirazoLibrary() { return ZirazoLibrarySlot(); }
void SetPackLibrary(const RCPtr<LZirazoPackLibrary>& library) { PackLibrarySlot() = library; }
RCPtr<LZirazoPackLibrary> GetPackLibrary() { return PackLibrarySlot(); }

} // namespace KX::LibrarianLibraries
