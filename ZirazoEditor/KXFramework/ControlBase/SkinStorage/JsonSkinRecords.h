#pragma once
// The visual records of the JSON skin documents as plain values: colorizers, parts, non-client
// lists and looks, read from the records of an application document (with their names) and from
// the single-component files of the skin folder (named by their file). Reading checks the form of
// each record; the objects are built from the values afterwards.

#include "KXFramework/ControlBase/Looks/DockedPart.h"
#include "KXFramework/ControlBase/SkinStorage/JsonValues.h"
#include "KXFramework/ControlBase/Looks/LookTextDescriptor.h"
#include "KXFramework/ControlBase/Looks/VisualPartDescriptor.h"
#include "KXFramework/Utilities/Storage/ColorF.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <array>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace KX {

// The image area of a part: a file and the rectangle it uses.
struct JsonImageReference {
    WideString file;
    int32_t x{0}, y{0}, width{0}, height{0};
};

struct JsonColorizerRecord {
    WideString name; // empty when embedded in a part file
    int32_t type{0}; // 0 solid, 1 linear gradient, 2 radial gradient
    ColorF color;
    ColorF endColor;
    float startX{0}, startY{0}, endX{0}, endY{0};
};

struct JsonPartRecord {
    WideString name;
    int32_t width{0}, height{0};
    int32_t resize{0}; // 0 stretch, 1 tile, 2 center
    std::optional<JsonImageReference> image;
    // A colorizer of the document by name, or the record a part file embeds.
    std::optional<std::variant<WideString, JsonColorizerRecord>> colorizer;
    std::optional<float> alphaModulation;
    std::optional<JsonImageReference> mask;
};

struct JsonClientPartRecord {
    WideString partName;
    int32_t left{0}, top{0}, right{0}, bottom{0};
};

struct JsonLookTextRecord {
    float xAlignment{0};
    std::array<float, 2> xRelOffset{};
    std::array<int32_t, 2> xAbsOffset{};
    float yAlignment{0};
    std::array<float, 2> yRelOffset{};
    std::array<int32_t, 2> yAbsOffset{};
    WideString partName;
};

struct JsonLookRecord {
    WideString name;
    JsonClientPartRecord clientPart;
    std::optional<WideString> nonClientListName;
    std::optional<JsonLookTextRecord> text;
};

struct JsonDockedPartRecord {
    WideString partName;
    std::optional<int32_t> left, top, right, bottom, width, height;
};

struct JsonNonClientListRecord {
    WideString name;
    std::vector<JsonDockedPartRecord> parts;
};

// What the records of an application document may name, checked while a record is read so that
// its errors come in reading order. A single-component file has none: the names it gives are
// components of the skin folder, loaded when the object is built.
class JsonRecordNames {
public:
    virtual void CheckColorizer(const WideString& name) const = 0;
    // The message when the document has no part of that name.
    virtual void CheckPart(const WideString& name, const char* message) const = 0;
    virtual void CheckNonClientList(const WideString& name) const = 0;
    // The location of an image or mask file of the document; throws when there is none.
    virtual WideString ResolveImage(const WideString& file, bool isMask) const = 0;

protected:
    ~JsonRecordNames() = default;
};

// Each reader takes the names of a document, or null for a single-component file (no "name" key,
// an embedded colorizer, image files kept as written).
JsonColorizerRecord ReadColorizerRecord(const JsonValues::Json& record, bool named);
JsonPartRecord ReadPartRecord(const JsonValues::Json& record, const JsonRecordNames* document);
JsonNonClientListRecord ReadNonClientListRecord(const JsonValues::Json& record, const JsonRecordNames* document);
JsonLookRecord ReadLookRecord(const JsonValues::Json& record, const JsonRecordNames* document);

// The fill type a colorizer is made with: a radial gradient is drawn as a solid fill that keeps
// its end colour and points.
int32_t ColorizerFillType(const JsonColorizerRecord& record);
// A side is anchored exactly when its offset is given; a width or height counts from 1 up (a
// smaller one is kept but not used).
DockedPartPlacement PlacementOf(const JsonDockedPartRecord& record);
TextPlacement PlacementOf(const JsonLookTextRecord& record);
// The part's image or mask area; an empty reference when there is none.
ImageReference ToImageReference(const std::optional<JsonImageReference>& reference);

} // namespace KX
