#pragma once
// Writes a checked document as strict JSON in the form the framework's own writer uses: ordered
// keys, tab indentation, UTF-8 without escapes, LF line ends.

#include "DescriptorModel.h"

#include <string>

namespace DscGen {

// The application descriptor (resource KXJSON APPLICATION_DSC).
std::string WriteApplicationDocument(const Document& document);

// The editors' application-skin document (resource KXJSON FRAMEWORK_SKINNING_APPSKIN).
std::string WriteEditorSkinDocument(const Document& document);

} // namespace DscGen
