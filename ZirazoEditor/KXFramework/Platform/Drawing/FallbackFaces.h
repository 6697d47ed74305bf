#pragma once
// Characters the skin's face lacks (Japanese in an author's name, an emoji in a note) are drawn
// and measured in another installed face that has them, as fontconfig ranks the faces for that
// character; the skin's face keeps every character it has. Fontconfig is asked only when a text
// holds a character the selected face lacks, once per character and style.

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace KX::Platform {

// A stretch of a UTF-8 text and the face that draws it: null for the face selected in the context.
struct FaceRun {
    size_t start = 0;
    size_t length = 0;
    cairo_font_face_t* face = nullptr;
};

// The text in runs of one face each, for the context's selected face and the style bits of a
// TextFace (1 bold, 2 italic). One run of the selected face when it has every character (always
// for ASCII) or no installed face has the missing ones.
std::vector<FaceRun> SplitByFace(cairo_t* cr, const std::string& utf8, int32_t style);

// The code points of a UTF-8 text with the byte where each starts; a malformed byte counts as
// one character of its own, as cairo's conversion would refuse it.
struct CodePointAt {
    char32_t codePoint;
    size_t start;
};
std::vector<CodePointAt> DecodeUtf8(const std::string& utf8);

} // namespace KX::Platform
