/*
 * Divides a UTF-8 string into consecutive byte runs that each use one cairo font face, where a
 * null face stands for the one already selected in the context. SplitByFace decodes the string,
 * asks the selected face which characters it has, and sends the missing ones to a process-wide
 * cache backed by fontconfig. The cache remembers results by style and character, and shares face
 * objects by font file. Runs only borrow the face pointers, as the cache keeps the reference it
 * got on creation.
 */
#include "KXFramework/Platform/Drawing/FallbackFaces.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>
#include <utility>

namespace KX::Platform {

namespace {

// Joiners and variation selectors shape the character before them: they stay in its run even
// where the face of that run lacks them, so an emoji and its selector are never drawn apart.
bool JoinsThePrevious(char32_t codePoint)
{
    return codePoint == 0x200D || (codePoint >= 0xFE00 && codePoint <= 0xFE0F) || (codePoint >= 0xE0100 && codePoint <= 0xE01EF);
}

// The faces found for characters, by style and code point, kept for the process: a name with
// such a character is drawn again at every repaint. Null where no installed face has it.
class FallbackCache {
public:
    static FallbackCache& Get()
    {
        static FallbackCache cache;
        return cache;
    }
    cairo_font_face_t* FaceFor(char32_t codePoint, int32_t style)
    {
        // Held through the search as well as the lookup, because FindFace also reads and fills
        // m_byFile; a second thread waits instead of searching for the same character.
        std::lock_guard<std::mutex> lock(m_mutex);
        // The whole style value is part of the key, so styles 0 and 4 get separate entries
        // although MakePattern looks only at bits 1 and 2.
        const auto key = std::make_pair(style, codePoint);
        if (const auto found = m_byCharacter.find(key); found != m_byCharacter.end())
            return found->second;
        cairo_font_face_t* face = FindFace(codePoint, style);
        // A null result is stored too, so a character that no font has costs only one search.
        m_byCharacter.emplace(key, face);
        return face;
    }

private:
    // The first face of fontconfig's ranking for the character in that style that has it; one
    // face object for each file, however many characters it serves.
    cairo_font_face_t* FindFace(char32_t codePoint, int32_t style)
    {
        FcPattern* pattern = MakePattern(codePoint, style);
        if (pattern == nullptr)
            return nullptr;
        FcResult result = FcResultNoMatch;
        // FcTrue trims fonts that add no characters beyond those ranked before them, which keeps
        // the list short without losing the first font that has the character.
        FcFontSet* ranked = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
        cairo_font_face_t* face = nullptr;
        // A font that lacks the character or fails to load gives null, and the loop goes on to the
        // next in rank.
        for (int i = 0; ranked != nullptr && i < ranked->nfont && face == nullptr; ++i)
            face = FaceOfFont(pattern, ranked->fonts[i], codePoint);
        if (ranked != nullptr)
            FcFontSetDestroy(ranked);
        FcPatternDestroy(pattern);
        return face;
    }
    static FcPattern* MakePattern(char32_t codePoint, int32_t style)
    {
        FcPattern* pattern = FcPatternCreate();
        FcCharSet* characters = FcCharSetCreate();
        if (pattern == nullptr || characters == nullptr) {
            if (pattern != nullptr)
                FcPatternDestroy(pattern);
            if (characters != nullptr)
                FcCharSetDestroy(characters);
            return nullptr;
        }
        FcCharSetAddChar(characters, FcChar32(codePoint));
        FcPatternAddCharSet(pattern, FC_CHARSET, characters);
        // The pattern holds its own reference to the set, so ours is released here.
        FcCharSetDestroy(characters);
        FcPatternAddInteger(pattern, FC_WEIGHT, (style & 1) != 0 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, (style & 2) != 0 ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        // Both substitutions must run before the sort and FcFontRenderPrepare, which expect a
        // pattern with configuration rules and defaults filled in.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        return pattern;
    }
    cairo_font_face_t* FaceOfFont(FcPattern* pattern, FcPattern* font, char32_t codePoint)
    {
        // The set and the file name read below still belong to the font pattern and must not be
        // freed here.
        FcCharSet* characters = nullptr;
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) != FcResultMatch
            || !FcCharSetHasChar(characters, FcChar32(codePoint))
            || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
            return nullptr;
        // A font collection holds several faces in one file, so the index goes into the key; it
        // stays 0 when the font names none.
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        const std::string key = std::string(reinterpret_cast<const char*>(file)) + "#" + std::to_string(index);
        if (const auto found = m_byFile.find(key); found != m_byFile.end())
            return found->second;
        FcPattern* prepared = FcFontRenderPrepare(nullptr, pattern, font);
        if (prepared == nullptr)
            return nullptr;
        cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(prepared);
        FcPatternDestroy(prepared);
        // On failure cairo returns a face object in an error state, not null, so the status has to
        // be checked before caching.
        if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(face);
            return nullptr;
        }
        m_byFile.emplace(key, face);
        return face;
    }

    std::mutex m_mutex;
    std::map<std::pair<int32_t, char32_t>, cairo_font_face_t*> m_byCharacter;
    std::map<std::string, cairo_font_face_t*> m_byFile;
};

bool IsAscii(const std::string& utf8)
{
    for (const char byte : utf8)
        if ((static_cast<unsigned char>(byte) & 0x80) != 0)
            return false;
    return true;
}

// Whether the context's selected face maps each code point to a glyph; all true when the face
// is not one FreeType holds (nothing to fall back from then).
std::vector<bool> SelectedFaceHas(cairo_t* cr, const std::vector<CodePointAt>& characters)
{
    std::vector<bool> has(characters.size(), true);
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
    if (cairo_scaled_font_get_type(font) != CAIRO_FONT_TYPE_FT)
        return has;
    // Each successful lock needs the unlock below, with no return in between.
    FT_Face face = cairo_ft_scaled_font_lock_face(font);
    if (face == nullptr)
        return has;
    // FreeType gives glyph index 0 for a character the face does not map.
    for (size_t i = 0; i < characters.size(); ++i)
        has[i] = FT_Get_Char_Index(face, FT_ULong(characters[i].codePoint)) != 0;
    cairo_ft_scaled_font_unlock_face(font);
    return has;
}

void AddToRuns(std::vector<FaceRun>& runs, size_t start, cairo_font_face_t* face)
{
    if (runs.empty() || runs.back().face != face)
        runs.push_back({start, 0, face});
}

} // namespace

std::vector<CodePointAt> DecodeUtf8(const std::string& utf8)
{
    std::vector<CodePointAt> characters;
    for (size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
        // Bytes E2 82 AC give 0x2, then 0x82, then 0x20AC.
        char32_t codePoint = length == 1 ? lead : lead & (0x3F >> (length - 1));
        size_t taken = 1;
        for (; taken < length && at + taken < utf8.size(); ++taken) {
            const auto next = static_cast<unsigned char>(utf8[at + taken]);
            if ((next & 0xC0) != 0x80)
                break;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // A sequence cut short becomes one U+FFFD covering the bytes taken; the byte that broke it
        // is decoded afresh as the next lead.
        if (taken != length)
            codePoint = 0xFFFD;
        characters.push_back({codePoint, at});
        at += taken;
    }
    return characters;
}

std::vector<FaceRun> SplitByFace(cairo_t* cr, const std::string& utf8, int32_t style)
{
    // ASCII text skips all font queries; an empty string also returns here, as one run of length
    // 0.
    if (IsAscii(utf8))
        return {{0, utf8.size(), nullptr}};
    const std::vector<CodePointAt> characters = DecodeUtf8(utf8);
    const std::vector<bool> has = SelectedFaceHas(cr, characters);
    std::vector<FaceRun> runs;
    for (size_t i = 0; i < characters.size(); ++i) {
        cairo_font_face_t* face = nullptr;
        // With U+2764 and U+FE0F both missing from the selected face, the selector takes the
        // heart's face without a search of its own.
        if (!has[i] && !runs.empty() && JoinsThePrevious(characters[i].codePoint))
            face = runs.back().face;
        else if (!has[i])
            face = FallbackCache::Get().FaceFor(characters[i].codePoint, style);
        // Characters without any fallback arrive with a null face and so join the selected face's
        // runs.
        AddToRuns(runs, characters[i].start, face);
    }
    // Lengths are known only once the next run's start is: starts 0 and 3 in a 7-byte string give
    // 3 and 4, leaving no gaps.
    for (size_t i = 0; i < runs.size(); ++i)
        runs[i].length = (i + 1 < runs.size() ? runs[i + 1].start : utf8.size()) - runs[i].start;
    return runs;
}

} // namespace KX::Platform
