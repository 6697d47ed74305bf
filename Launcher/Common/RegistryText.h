#pragma once
// REG_SZ text between UTF-16LE bytes and the launcher's 8-bit text, which is UTF-8 (the
// framework's conversion, never the process locale).

#include "KXFramework/Platform/Files/Registry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace KX::Launcher {

// Reads by byte count: an odd last byte is dropped and the text ends at the first zero unit, so
// a value without its terminator never reads past its data. Nothing for invalid UTF-16.
std::optional<std::string> TextOfUtf16Le(const uint8_t* data, size_t size);
// The text's UTF-16LE bytes and the terminator; ill-formed UTF-8 stops where it goes bad.
std::vector<uint8_t> Utf16LeOfText(const std::string& text);
Platform::Registry::TextCodec RegistryTextCodec();

} // namespace KX::Launcher
