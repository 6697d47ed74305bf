#pragma once
// Whole blobs of data by name: a resource of the program ("::" followed by its name) or a file.

#include "KXFramework/Utilities/Storage/StringT.h"

#include <memory>
#include <vector>

namespace KX {

// A movable block of memory and its size, standing for a global memory handle.
struct GlobalMemory {
    std::unique_ptr<uint8_t[]> handle;
    size_t size = 0;
};

// The resource's bytes inside the program (read-only, valid while the program runs).
// E_FAIL when the resource is missing or empty.
HRESULT LoadResourceBytes(const WideString& name, const WideString& type, const uint8_t*& data, uint32_t& size);
// A data name beginning with "::" names a resource (the rest upper-cased, points and blanks
// turned to underscores); any other name is a file path. S_OK or E_FAIL.
HRESULT LoadResourceOrFileBytes(const WideString& dataName, const WideString& type, std::vector<uint8_t>& bytes);
HRESULT LoadResourceOrFileToGlobal(const WideString& dataName, const WideString& type, GlobalMemory& memory);
// The resource name a "::" data name stands for ("::arrow back.png" -> ARROW_BACK_PNG).
WideString ResourceNameOfDataName(const WideString& dataName);

} // namespace KX
