#pragma once
// The program's embedded resources, in place of the module resources of a Windows program.
// The table is generated at build time (cmake/KXResources.cmake) into the library kxresources.

#include <cstddef>
#include <cstdint>

namespace KX::Platform {

struct ResourceEntry {
    const char16_t* type;  // e.g. u"GDIPLUS"
    const char16_t* name;  // upper case, e.g. u"SPLASH_PNG"
    const unsigned char* data;
    size_t size;
};

size_t ResourceCount() noexcept;
ResourceEntry ResourceAt(size_t index) noexcept;

// The entry of (type, name), both compared exactly; false when there is none.
bool FindResource(const char16_t* type, const char16_t* name, ResourceEntry& found) noexcept;

} // namespace KX::Platform
