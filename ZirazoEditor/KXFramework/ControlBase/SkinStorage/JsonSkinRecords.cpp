/*
 * Turns the JSON objects of a skin (colorizers, parts, non-client lists and looks) into plain
 * record structs, and converts some of those records into the placement and image types used for
 * layout. The readers for parts, lists and looks take a pointer to the document's names: when it
 * is set, records carry their own name and their references are checked or resolved through it;
 * when it is null, no name is read and references stay as written. Fields are read in a fixed
 * order, so the first one that fails decides which error is reported.
 */
#include "KXFramework/ControlBase/SkinStorage/JsonSkinRecords.h"

#include "KXFramework/ControlBase/Descriptors/SkinWords.h"

#include <string>

namespace KX {

using namespace JsonValues;

namespace {

// The position of the word in its table (case-sensitive).
template <size_t N>
int32_t WordCode(const std::string& word, const char* const (&words)[N], const char* unexpected)
{
    // A negative code means the word is not in the table; the message then ends with the word as
    // it was read.
    const int32_t code = SkinWords::CodeOf(words, word);
    if (code < 0)
        ThrowReaderError(unexpected + word);
    return code;
}

// The keys of an image or of a mask.
struct ImageKeys {
    const char* file;
    const char* x;
    const char* y;
    // Reported when the file key is present but its text is empty, which is different from leaving
    // the key out.
    const char* emptyMessage;
    // Passed on to ResolveImage, so that one reader serves both images and masks.
    bool isMask;
};

const ImageKeys kImageKeys{"imageFile", "imageLocX", "imageLocY", "'imageFile' is defined but empty", false};
const ImageKeys kMaskKeys{"maskFile", "maskLocX", "maskLocY", "'maskFile' is defined but empty", true};

// Without a file key the result is empty and the location keys are not looked at. With one, both
// locations are required. The size comes from the part, so the part's width and height must be
// read before this is called.
std::optional<JsonImageReference> ReadImageArea(
    const Json& record, const ImageKeys& keys, const JsonPartRecord& part, const JsonRecordNames* document)
{
    const Json* file = Optional(record, keys.file);
    if (!file)
        return std::nullopt;
    JsonImageReference area;
    area.file = ToWide(*file);
    if (area.file.IsEmpty())
        ThrowReaderError(keys.emptyMessage);
    if (document)
        area.file = document->ResolveImage(area.file, keys.isMask);
    area.x = RequiredInt(record, keys.x);
    area.y = RequiredInt(record, keys.y);
    area.width = part.width;
    area.height = part.height;
    return area;
}

// Keeps an absent key apart from a zero, which PlacementOf relies on to decide whether a side is
// anchored.
std::optional<int32_t> OptionalInt(const Json& record, const char* key)
{
    if (const Json* value = Optional(record, key))
        return ToInt32(*value);
    return std::nullopt;
}

// Two elements of an array: 302 when it is none, 401 when it has fewer.
template <class T, class Convert>
std::array<T, 2> ReadPair(const Json& object, const char* key, Convert convert)
{
    const Json& pair = ExpectArrayType(Required(object, key));
    // Elements after the second are ignored.
    return {convert(pair.at(0)), convert(pair.at(1))};
}

JsonLookTextRecord ReadLookText(const Json& text, const JsonRecordNames* document)
{
    JsonLookTextRecord record;
    record.xAlignment = RequiredReal(text, "xAlignment");
    record.xRelOffset = ReadPair<float>(text, "xRelOffset", ToReal);
    record.xAbsOffset = ReadPair<int32_t>(text, "xAbsOffset", ToInt32);
    record.yAlignment = RequiredReal(text, "yAlignment");
    record.yRelOffset = ReadPair<float>(text, "yRelOffset", ToReal);
    record.yAbsOffset = ReadPair<int32_t>(text, "yAbsOffset", ToInt32);
    record.partName = RequiredString(text, "part");
    if (document)
        document->CheckPart(record.partName, "text foreground client part not found");
    return record;
}

JsonDockedPartRecord ReadDockedPart(const Json& record, const JsonRecordNames* document)
{
    JsonDockedPartRecord docked;
    docked.partName = RequiredString(record, "name");
    if (document)
        document->CheckPart(docked.partName, "part not found");
    // Each side and size may be missing here, unlike the client part, whose four offsets are
    // required.
    docked.left = OptionalInt(record, "offsetLeft");
    docked.top = OptionalInt(record, "offsetTop");
    docked.right = OptionalInt(record, "offsetRight");
    docked.bottom = OptionalInt(record, "offsetBottom");
    docked.width = OptionalInt(record, "width");
    docked.height = OptionalInt(record, "height");
    return docked;
}

JsonClientPartRecord ReadClientPart(const Json& record, const JsonRecordNames* document)
{
    JsonClientPartRecord client;
    client.partName = RequiredString(record, "name");
    if (document)
        document->CheckPart(client.partName, "part not found");
    client.left = RequiredInt(record, "offsetLeft");
    client.top = RequiredInt(record, "offsetTop");
    client.right = RequiredInt(record, "offsetRight");
    client.bottom = RequiredInt(record, "offsetBottom");
    return client;
}

} // namespace

// Only type 1 gives 1; every other value falls back to 0.
int32_t ColorizerFillType(const JsonColorizerRecord& record)
{
    return record.type == 1 ? 1 : 0;
}

DockedPartPlacement PlacementOf(const JsonDockedPartRecord& record)
{
    DockedPartPlacement placement;
    // The order of both arrays sets the anchor bits: left 1, top 2, right 4, bottom 8. Reordering
    // one of them would store offsets under the wrong side.
    const std::optional<int32_t>* const offsets[] = {&record.left, &record.top, &record.right, &record.bottom};
    int32_t* const values[] = {&placement.offsetLeft, &placement.offsetTop, &placement.offsetRight, &placement.offsetBottom};
    for (int side = 0; side < 4; ++side) {
        // Tests presence, not value: a left of 0 and a bottom of 5 give anchors 1 | 8 = 9, while
        // the sides left out set no bit.
        if (*offsets[side]) {
            placement.anchors |= 1 << side;
            *values[side] = **offsets[side];
        }
    }
    placement.width = record.width.value_or(0);
    // A size that is missing, zero or negative counts as not given.
    placement.hasWidth = placement.width > 0;
    placement.height = record.height.value_or(0);
    placement.hasHeight = placement.height > 0;
    return placement;
}

TextPlacement PlacementOf(const JsonLookTextRecord& record)
{
    TextPlacement placement;
    // Interleaves the two pairs, so that each relative offset stands beside its absolute one:
    // xRelOffset [0, 1] and xAbsOffset [4, -4] become 0, 4, 1, -4, followed by the alignment.
    placement.x = {record.xRelOffset[0], record.xAbsOffset[0], record.xRelOffset[1], record.xAbsOffset[1], record.xAlignment};
    placement.y = {record.yRelOffset[0], record.yAbsOffset[0], record.yRelOffset[1], record.yAbsOffset[1], record.yAlignment};
    return placement;
}

ImageReference ToImageReference(const std::optional<JsonImageReference>& reference)
{
    if (!reference)
        return {};
    return {reference->file, reference->x, reference->y, reference->width, reference->height};
}

JsonColorizerRecord ReadColorizerRecord(const Json& record, bool named)
{
    JsonColorizerRecord colorizer;
    if (named)
        colorizer.name = RequiredString(record, "name");
    colorizer.type = WordCode(RequiredText(record, "type"), SkinWords::kColorizerTypes, "unexpected color type: ");
    colorizer.color = ColorFromJson(Required(record, "color"));
    // Type 0 needs only its color, so gradient keys in such a record are neither read nor checked.
    if (colorizer.type == 0)
        return colorizer;
    if (const Json* endColor = Optional(record, "gradientEndColor"))
        colorizer.endColor = ColorFromJson(*endColor);
    float* const points[] = {&colorizer.startX, &colorizer.startY, &colorizer.endX, &colorizer.endY};
    const char* const keys[] = {"gradientStartX", "gradientStartY", "gradientEndX", "gradientEndY"};
    // Each missing coordinate keeps the record's initial value; the two arrays must stay in the
    // same order.
    for (int index = 0; index < 4; ++index)
        if (const Json* point = Optional(record, keys[index]))
            *points[index] = ToReal(*point);
    return colorizer;
}

JsonPartRecord ReadPartRecord(const Json& record, const JsonRecordNames* document)
{
    JsonPartRecord part;
    if (document)
        part.name = RequiredString(record, "name");
    part.width = RequiredInt(record, "width");
    part.height = RequiredInt(record, "height");
    part.resize = WordCode(RequiredText(record, "resize"), SkinWords::kResizeTypes, "unexpected resize type: ");
    // Must follow the reading of width and height, which ReadImageArea copies from the part.
    part.image = ReadImageArea(record, kImageKeys, part, document);
    if (const Json* colorizer = Optional(record, "colorizer")) {
        if (document) {
            const WideString name = ToWide(*colorizer);
            document->CheckColorizer(name);
            part.colorizer = name;
        } else {
            // Without a document there is no name to refer to, so the colorizer is read in place
            // as a nameless object.
            part.colorizer = ReadColorizerRecord(*colorizer, false);
        }
    }
    // A mask alone does not make a part; it is read only after this check has passed.
    if (!part.image && !part.colorizer)
        ThrowReaderError(document ? "neither 'colorizer' nor 'imageFile' is defined"
                                  : "neither colorizer nor imageFile is defined");
    if (const Json* alpha = Optional(record, "colorizerAlphaMod"))
        part.alphaModulation = ToReal(*alpha);
    part.mask = ReadImageArea(record, kMaskKeys, part, document);
    return part;
}

JsonNonClientListRecord ReadNonClientListRecord(const Json& record, const JsonRecordNames* document)
{
    JsonNonClientListRecord list;
    if (document)
        list.name = RequiredString(record, "name");
    const Json& parts = Required(record, "parts");
    // The parts keep the order of the JSON array, and an empty array gives an empty list.
    for (const Json& docked : document ? ExpectArray(parts) : ExpectArrayType(parts))
        list.parts.push_back(ReadDockedPart(docked, document));
    return list;
}

JsonLookRecord ReadLookRecord(const Json& record, const JsonRecordNames* document)
{
    JsonLookRecord look;
    if (document)
        look.name = RequiredString(record, "name");
    look.clientPart = ReadClientPart(Required(record, "clientPart"), document);
    // The list and the text are optional and stay unset when absent, while the client part is
    // required.
    if (const Json* list = Optional(record, "nonClientList")) {
        look.nonClientListName = ToWide(*list);
        if (document)
            document->CheckNonClientList(*look.nonClientListName);
    }
    if (const Json* text = Optional(record, "text"))
        look.text = ReadLookText(*text, document);
    return look;
}

} // namespace KX
