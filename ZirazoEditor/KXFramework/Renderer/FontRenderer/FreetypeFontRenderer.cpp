/*
 * Measures and rasterises text with FreeType on behalf of a glyph processor. RenderText finds the
 * font's size object through the shared cache manager, asks the processor about each character,
 * loads what the processor lacks, and hands the completed record back with the pen position. The
 * library and manager live in one static state with a user count: the first constructor starts
 * them and the last destructor stops them, so no face or size may outlive the last renderer. When
 * FreeType fails to start, LookupSize gives null, GetFontMetrics returns E_FAIL and RenderText
 * processes nothing.
 */
#include "KXFramework/Renderer/FontRenderer/FreetypeFontRenderer.h"

#include "KXFramework/Renderer/FontRenderer/Font.h"
#include "KXFramework/Renderer/FontRenderer/FontFileInfo.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H
#include FT_GLYPH_H

#include <algorithm>
#include <cstring>
#include <vector>

namespace KX {

namespace {

constexpr FT_UInt kMaxFaces = 8;
constexpr FT_UInt kMaxSizes = 16;
constexpr FT_ULong kMaxBytes = 0x400000;
constexpr FT_UInt kDpi = 96;
constexpr float kSmallestSmoothSize = 8.0f;

// The process's FreeType state, shared by every font renderer alive.
struct FreetypeState {
    FT_Library library = nullptr;
    FTC_Manager manager = nullptr;
    FTC_CMapCache charMaps = nullptr;
    FTC_ImageCache images = nullptr;
    int32_t users = 0;
};

FreetypeState& State()
{
    static FreetypeState state;
    return state;
}

// The cache manager calls this when it needs a face it does not hold. The face id is a number
// carried in a pointer, not an address: file 3 travels as 4 and is turned back here. The manager
// owns the opened face and closes it.
FT_Error RequestFace(FTC_FaceID faceID, FT_Library library, FT_Pointer, FT_Face* face)
{
    const int32_t fileID = LFreetypeFontRenderer::FileOfFaceId(reinterpret_cast<uintptr_t>(faceID));
    const std::string path = ToUtf8(LFontFileInfo::GetFilePath(fileID));
    // A collection is opened at its first face, like every other file.
    return FT_New_Face(library, path.c_str(), 0, face);
}

// Each stage needs the one before it, so a failure leaves the later pointers null. A failed start
// is not tried again while a renderer is alive, because only a user count rising from 0 leads
// here.
void StartFreetype(FreetypeState& state)
{
    if (FT_Init_FreeType(&state.library) != 0) {
        state.library = nullptr;
        return;
    }
    if (FTC_Manager_New(state.library, kMaxFaces, kMaxSizes, kMaxBytes, &RequestFace, nullptr, &state.manager) != 0) {
        state.manager = nullptr;
        return;
    }
    if (FTC_CMapCache_New(state.manager, &state.charMaps) == 0)
        FTC_ImageCache_New(state.manager, &state.images);
}

void StopFreetype(FreetypeState& state)
{
    // The manager goes first: it holds faces and sizes that belong to the library, and it takes
    // its caches with it. The reset state lets a later renderer start again from nothing.
    if (state.manager != nullptr)
        FTC_Manager_Done(state.manager);
    if (state.library != nullptr)
        FT_Done_FreeType(state.library);
    state = FreetypeState{};
}

// The font's size object at 96 dpi, its face active; null when the font file cannot be had.
FT_Size LookupSize(const ConstRCPtr<LFont>& font)
{
    FreetypeState& state = State();
    if (state.manager == nullptr || !font)
        return nullptr;
    FTC_ScalerRec scaler{};
    scaler.face_id = reinterpret_cast<FTC_FaceID>(LFreetypeFontRenderer::FaceIdOfFile(LFontFileInfo::GetFileID(font)));
    // The height is in 1/64 points because pixel is 0, and a width of 0 means the same as the
    // height. At 12 points the height is 768, an em of 16 pixels. The manager owns the size it
    // returns, so callers must not free it.
    scaler.width = 0;
    scaler.height = static_cast<FT_UInt>(font->GetSize() * 64.0f);
    scaler.pixel = 0;
    scaler.x_res = kDpi;
    scaler.y_res = kDpi;
    FT_Size size = nullptr;
    if (FTC_Manager_LookupSize(state.manager, &scaler, &size) != 0)
        return nullptr;
    return size;
}

bool FitsSignedByte(FT_Pos value) { return value >= -128 && value <= 127; }

// The glyph's pixel box, y down; false (box left at 0) when it does not fit signed bytes.
bool ReadBox(FT_Glyph glyph, SGlyphBox& box)
{
    // FreeType's y runs up, so top and bottom come from the negated values: yMax 12 and yMin -3
    // become top -12 and bottom 3. The negated values are the ones checked because -128 fits a
    // signed byte and 128 does not.
    FT_BBox cbox;
    FT_Glyph_Get_CBox(glyph, FT_GLYPH_BBOX_PIXELS, &cbox);
    if (!FitsSignedByte(cbox.xMin) || !FitsSignedByte(-cbox.yMax) || !FitsSignedByte(cbox.xMax) ||
        !FitsSignedByte(-cbox.yMin)) {
        box = {};
        return false;
    }
    box = {int8_t(cbox.xMin), int8_t(-cbox.yMax), int8_t(cbox.xMax), int8_t(-cbox.yMin)};
    return true;
}

// The rendered slot as bytes, each row padded to whole 32-bit words.
RCPtr<LPixelBuffer<unsigned char>> CopyBitmap(const FT_Bitmap& bitmap)
{
    const int32_t width = int32_t(bitmap.width), rows = int32_t(bitmap.rows);
    const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    const int32_t pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
    const int32_t rowBytes = mono ? width : std::max(pitch, width);
    // Rows take at least 4 bytes and round up to a multiple of 4: 5 bytes become 8. A glyph
    // without ink has 0 rows and yields an empty buffer.
    const int32_t stride = (std::max(rowBytes, 4) + 3) & ~3;
    std::vector<uint8_t> pixels(static_cast<size_t>(stride) * static_cast<size_t>(rows), 0);
    for (int32_t y = 0; y < rows; ++y) {
        const uint8_t* source = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        uint8_t* target = &pixels[static_cast<size_t>(y) * stride];
        if (!mono) {
            std::memcpy(target, source, static_cast<size_t>(width));
            continue;
        }
        // One bit per pixel, highest bit first, is widened to full or no coverage: pixel 10 is bit
        // 5 of byte 1.
        for (int32_t x = 0; x < width; ++x)
            target[x] = (source[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0;
    }
    return RCPtr<LPixelBuffer<unsigned char>>(new LPixelBuffer<unsigned char>(width, rows, stride, pixels.data()));
}

// Rasterises the slot in the first mode for the size, else the other; null when both fail.
RCPtr<LPixelBuffer<unsigned char>> Rasterise(FT_GlyphSlot slot, float pointSize)
{
    const FT_Render_Mode first = pointSize >= kSmallestSmoothSize ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO;
    const FT_Render_Mode second = first == FT_RENDER_MODE_NORMAL ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL;
    if (FT_Render_Glyph(slot, first) != 0 && FT_Render_Glyph(slot, second) != 0)
        return nullptr;
    return CopyBitmap(slot->bitmap);
}

// Loads a glyph the processor lacks and fills in what it asked for; false when that fails, and
// then no glyph is left to free.
bool LoadMissingFreetypeGlyph(FT_Face face, FT_UInt index, int32_t missing, float pointSize,
                              LGlyphProcessor::SGlyphRecord& record, FT_Glyph& glyph)
{
    // FT_Get_Glyph copies the slot, and the copy is the caller's to free once this returns true.
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 || FT_Get_Glyph(face->glyph, &glyph) != 0)
        return false;
    record.glyphIndex = index;
    record.advance = PackGlyphAdvance(int32_t(face->glyph->advance.x), int32_t(face->glyph->advance.y));
    bool fits = true;
    // The box is read even when only the bitmap was asked for, since a glyph too large for the box
    // gets no bitmap. Such a glyph still succeeds, so the pen moves on by its advance.
    if ((missing & (LGlyphProcessor::kNeedBox | LGlyphProcessor::kNeedBitmap)) != 0)
        fits = ReadBox(glyph, record.box);
    if ((missing & LGlyphProcessor::kNeedBitmap) != 0 && fits) {
        record.bitmap = Rasterise(face->glyph, pointSize);
        if (!record.bitmap) {
            FT_Done_Glyph(glyph);
            glyph = nullptr;
            return false;
        }
    }
    return true;
}

// Moves the pen by the pair's kerning; the first glyph of a kerned line starts at its ink.
void KernFreetypeGlyph(FT_Face face, FT_UInt previous, FT_UInt index, LGlyphProcessor::SGlyphRecord& record)
{
    // Kerning comes in 1/64 pixels: a delta of -64 moves the pen one pixel left. A failed lookup
    // counts as no kerning.
    if (previous != 0) {
        FT_Vector delta{0, 0};
        if (FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &delta) != 0)
            delta = {0, 0};
        record.penX += float(delta.x) / 64.0f;
    } else if (record.box.left < 0) {
        // With a left edge of -2 the pen moves 2 pixels right.
        record.penX -= record.box.left;
    }
}

} // namespace

LFreetypeFontRenderer::LFreetypeFontRenderer(const ConstRCPtr<LGlyphProcessor>& processor) : LFontRenderer(processor)
{
    LFontFileInfo::ScanFontFiles();
    FreetypeState& state = State();
    if (state.users++ == 0)
        StartFreetype(state);
}

LFreetypeFontRenderer::~LFreetypeFontRenderer()
{
    FreetypeState& state = State();
    if (--state.users > 0)
        return;
    StopFreetype(state);
    LFontFileInfo::ClearFamilies();
}

HRESULT LFreetypeFontRenderer::GetFontMetrics(const ConstRCPtr<LFont>& font, int32_t& lineHeight, int32_t& top, int32_t& descent)
{
    const FT_Size size = LookupSize(font);
    if (size == nullptr)
        return E_FAIL;
    const FT_Size_Metrics& metrics = size->metrics;
    // The shift turns 1/64 pixels into whole ones, rounding down: a descender of -250 gives -4 and
    // so a descent of 4.
    top = -static_cast<int32_t>(metrics.ascender >> 6);
    descent = -static_cast<int32_t>(metrics.descender >> 6);
    // The largest of three wins: with a height of 18, a 12 point font (16 pixels), top -15 and
    // descent 4, the line height is 19.
    const int32_t nominal = static_cast<int32_t>(96.0f * font->GetSize() / 72.0f);
    lineHeight = std::max({static_cast<int32_t>(metrics.height >> 6), nominal, descent - top});
    return S_OK;
}

int32_t LFreetypeFontRenderer::RenderText(const WideString& text, const ConstRCPtr<LFont>& font,
    const ConstRCPtr<LGlyphProcessor>& constProcessor, int32_t callerValue, float widthLimit, int32_t flags)
{
    const FT_Size size = LookupSize(font);
    if (size == nullptr || !constProcessor)
        return 0;
    LGlyphProcessor& processor = const_cast<LGlyphProcessor&>(*constProcessor);
    const FT_Face face = size->face;
    const bool kerning = (face->face_flags & FT_FACE_FLAG_KERNING) != 0;
    LGlyphProcessor::SGlyphRecord record;
    record.callerValue = callerValue;
    // SelectFont and DeselectFont must pair up, which is why the width limit below breaks out of
    // the loop instead of returning.
    processor.SelectFont(font, flags);
    const uint32_t length = text.GetLength();
    const char16_t* units = text.GetConstBuffer();
    FT_UInt previous = 0;
    int32_t processed = static_cast<int32_t>(length);
    for (uint32_t i = 0; i < length; ++i) {
        const int32_t countSoFar = static_cast<int32_t>(i + 1);
        // One record serves the whole run: the glyph fields are cleared for each character, while
        // the pen carries over.
        record.character = units[i];
        record.glyphIndex = 0;
        record.bitmap = nullptr;
        record.box = {};
        record.advance = 0;
        const int32_t missing = processor.LookupGlyph(record);
        // The font is asked for an index only on a miss. Index 0 means no glyph: the character is
        // skipped without an advance, and the next glyph is kerned against the last one drawn.
        const FT_UInt index = missing != 0 ? FT_Get_Char_Index(face, record.character) : record.glyphIndex;
        if (index == 0)
            continue;
        FT_Glyph glyph = nullptr;
        if (missing != 0 && !LoadMissingFreetypeGlyph(face, index, missing, font->GetSize(), record, glyph)) {
            record.callerValue = countSoFar;
            continue;
        }
        if (kerning)
            KernFreetypeGlyph(face, previous, index, record);
        // This follows the kerning because kerning moves the pen. With a limit of 50, a pen at 45
        // and a right edge of 7, the run stops, as 52 passes the limit.
        if (widthLimit > 0 && record.penX + record.box.right > widthLimit) {
            if (glyph != nullptr)
                FT_Done_Glyph(glyph);
            processed = countSoFar;
            break;
        }
        processor.RenderGlyphs(record);
        if (glyph != nullptr)
            FT_Done_Glyph(glyph);
        // Advances are in 1/64 pixels, so 640 moves the pen by 10.
        record.penX += float(GlyphAdvanceX(record.advance)) / 64.0f;
        record.penY += float(GlyphAdvanceY(record.advance)) / 64.0f;
        record.bitmap = nullptr;
        previous = index;
        record.callerValue = countSoFar;
    }
    processor.DeselectFont();
    return processed;
}

} // namespace KX
