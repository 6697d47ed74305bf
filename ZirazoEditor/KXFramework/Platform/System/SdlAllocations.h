#pragma once
// SDL's heap blocks, each followed by a few zero bytes of its own.
//
// SDL 2.26 converts the text of every key event it reads without an input method (key releases
// among them) from Latin-1 to UTF-8 into a block of max(length, 4) bytes, then measures it with
// strlen. In a UTF-8 locale Xlib already hands it UTF-8: "ö" (2 bytes) becomes 4 bytes with no
// terminator in the block, and strlen reads past it (AddressSanitizer stops the editor there).
// The zero bytes after every block SDL asks for end such a text inside memory SDL owns.

namespace KX::Platform {

// Hands SDL allocation functions that pad each block; called before SDL starts, once or more.
// Blocks SDL took before stay as they are: the padded ones are freed and grown the same way.
void PadSdlAllocations();

} // namespace KX::Platform
