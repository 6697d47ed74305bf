/*
 * Decodes embedded PNG resources into plain ARGB pixels and builds the program's icon and drop
 * cursors from them. The icon is decoded once, while cursors are cached for as long as the SDL
 * video that made them runs. A cursor lookup first matches the name, then takes the cursor from
 * the cache or has it made.
 */
#include "Application/ProgramImages.h"
#include "KXFramework/ControlBase/Windowing/CursorNameConstants.h"
#include "KXFramework/Platform/Windows/NativeWindow.h"
#include "KXFramework/Platform/Drawing/GLContext.h"
#include "KXFramework/Platform/Drawing/PixelImage.h"
#include "KXFramework/Platform/Files/ResourceTable.h"

#include <map>
#include <memory>

namespace KX {
namespace {

// The drop cursors' hot spot, as the style table draws them.
constexpr int32_t kDropCursorHotX = 1;
constexpr int32_t kDropCursorHotY = 1;

void* DropCursor(const char16_t* resourceName)
{
    // The key is the pointer, not the text, so a resource must be asked for through the same
    // literal each time to hit the cache.
    static std::map<const char16_t*, void*> made;
    static uint64_t madeOnStart = 0;
    // SDL freed the cursors of an earlier start of its video when that video stopped.
    if (madeOnStart != Platform::SdlVideoStarts()) {
        // The old pointers are dropped without a release, since they no longer point to living
        // cursors.
        made.clear();
        madeOnStart = Platform::SdlVideoStarts();
    }
    // A stored null does not count as found, so a cursor that could not be made is tried again at
    // the next call.
    if (auto found = made.find(resourceName); found != made.end() && found->second != nullptr)
        return found->second;
    const ProgramImage image = LoadProgramImage(resourceName);
    void* cursor = Platform::CreateNativeColorCursor(image.argb, image.width, image.height, kDropCursorHotX, kDropCursorHotY);
    made[resourceName] = cursor;
    return cursor;
}

} // namespace

ProgramImage LoadProgramImage(const char16_t* resourceName)
{
    ProgramImage image;
    Platform::ResourceEntry entry{};
    if (!Platform::FindResource(u"GDIPLUS", resourceName, entry))
        return image;
    const std::unique_ptr<Platform::PixelImage> decoded = Platform::PixelImage::DecodePng(entry.data, entry.size);
    if (!decoded)
        return image;
    image.width = decoded->GetWidth();
    image.height = decoded->GetHeight();
    image.argb.resize(size_t(image.width) * size_t(image.height));
    // Pixels go in row by row: with a width of 128, pixel (3, 2) lands at 2 * 128 + 3 = 259.
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x)
            decoded->GetPixel(x, y, image.argb[size_t(y) * size_t(image.width) + size_t(x)]);
    return image;
}

const ProgramImage& GetProgramIcon()
{
    // An empty result is kept as well; a failed load is not repeated.
    static const ProgramImage icon = LoadProgramImage(u"ICON128_PNG");
    return icon;
}

bool FindProgramCursor(const WideString& name, void*& cursor)
{
    using CursorNames::IsSameText;
    // Cleared first, so the six names without a cursor return true with null.
    cursor = nullptr;
    if (IsSameText(name, CursorNames::DropMove())) {
        cursor = DropCursor(u"CURSORDROPMOVE_PNG");
        return true;
    }
    if (IsSameText(name, CursorNames::DropCopy())) {
        cursor = DropCursor(u"CURSORDROPCOPY_PNG");
        return true;
    }
    for (const WideString* none : {&CursorNames::SplitV(), &CursorNames::SplitH(), &CursorNames::Rotate(),
                                   &CursorNames::Mag(), &CursorNames::MagPlus(), &CursorNames::MagMinus()})
        if (IsSameText(name, *none))
            return true;
    return false;
}

} // namespace KX
