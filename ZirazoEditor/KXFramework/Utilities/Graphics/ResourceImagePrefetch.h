#pragma once
// KX::ResourceImagePrefetch: decodes the program's embedded PNG images (resources of type GDIPLUS)
// on worker threads while the start-up reads its descriptors, so that the looks made afterwards
// find their pixels ready instead of decoding one image after another on the UI thread. An image
// is handed out once; one not yet decoded when asked for is decoded by the asking thread itself
// (or waited for, when a worker has it in hand). Stop joins the workers and drops what nobody took.
#include "KXFramework/Platform/Drawing/PixelImage.h"

#include <memory>
#include <string>

namespace KX {

class ResourceImagePrefetch {
public:
    // Starts the workers over every GDIPLUS resource; nothing happens while a prefetch runs.
    static void Start();
    // Waits for the workers and forgets every image not taken; harmless without a Start.
    static void Stop();
    // The decoded image of a resource name (e.g. u"KNOBMEDIUM_PNG"), moved out of the prefetch:
    // true when the prefetch held the name (image null for bytes that do not decode), false when
    // it did not (no prefetch running, a name not among the resources, or one already taken).
    static bool Take(const std::u16string& resourceName, std::unique_ptr<Platform::PixelImage>& image);
};

} // namespace KX
