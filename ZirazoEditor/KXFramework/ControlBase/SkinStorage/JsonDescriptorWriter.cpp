// The JSON writing context: registration of controls and looks, the closure over the visual
// objects they use, and every record in its key order.
#include "KXFramework/ControlBase/SkinStorage/JsonDescriptorWriter.h"

#include "KXFramework/ControlBase/Descriptors/ControlIdentifier.h"
#include "KXFramework/ControlBase/SkinStorage/JsonSkinStorageSave.h"
#include "KXFramework/ControlBase/Descriptors/SkinIdentifier.h"
#include "KXFramework/ControlBase/Descriptors/SkinWords.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <cstdio>

namespace KX {

namespace {

using Json = JsonDescriptorWriter::Json;

// The JSON library holds its strings as UTF-8, so wide text is converted here before it enters a
// document.
Json Text(const WideString& text)
{
    return Json(ToUtf8(text));
}

// Floats widened: nlohmann-json writes the shortest form that reads back (0.1f as
// 0.10000000149011612, 16 as 16.0).
Json Real(float value)
{
    return Json(static_cast<double>(value));
}

// Moves alpha from the front to the end: an ARGB value of 0x80FF0010 becomes "#FF001080". The text
// takes nine characters and a terminator, which fits the buffer. The last shift needs no mask
// because the value is an unsigned 32-bit one.
Json Color(const ColorF& color)
{
    const uint32_t argb = color.ToARGB();
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", (argb >> 16) & 0xFFu, (argb >> 8) & 0xFFu, argb & 0xFFu,
        argb >> 24);
    return Json(text);
}

// A code outside its table is written as null.
Json WordOrNull(const char* word)
{
    return word ? Json(word) : Json(nullptr);
}

// The two tables run in parallel: the code found for the type name in the first is the index of
// the JSON word in the second, so their entries must stay in the same order.
const char* CreateParamTypeWord(const WideString& typeName)
{
    const int32_t code = SkinWords::CodeOf(SkinWords::kCreateParamTypeNames, typeName);
    // A type of none of the four names reads back only as a string.
    return code < 0 ? "string" : SkinWords::kJsonCreateParamTypes[code];
}

// Lets callers leave out optional keys. Null, [] and {} count as empty; numbers, booleans and
// strings do not, even 0 or "".
bool IsNotEmpty(const Json& value)
{
    return !value.is_null() && !((value.is_array() || value.is_object()) && value.empty());
}

// The two fixed references have words of their own; any other code is written as the name it
// refers to.
Json PositionReference(const PositionPlacement& position)
{
    if (position.reference == kPositionParent)
        return "parent";
    if (position.reference == kPositionClient)
        return "client";
    return Text(position.referenceName);
}

// A named reference needs a prefix when it says which dimension of the named control is meant:
// kSizeNamedWidth with the name "List" becomes "~WID~List", kSizeNamedHeight becomes "~HGT~List".
// Other codes give the bare name.
Json SizeReference(const SizePlacement& size)
{
    switch (size.reference) {
    case kSizeParent:
        return "parent";
    case kSizeClient:
        return "client";
    case kSizeSelf:
        return "self";
    case kSizeNamedWidth:
        return Text(WideString("~WID~") + size.referenceName);
    case kSizeNamedHeight:
        return Text(WideString("~HGT~") + size.referenceName);
    default:
        return Text(size.referenceName);
    }
}

// The self reference is told by its code, the children reference by its stored name "Children",
// which changes to lower case in the document.
Json LimitReference(const LimitPlacement& limit)
{
    if (limit.reference == kLimitSelf)
        return "self";
    if (limit.referenceName == WideString("Children"))
        return "children";
    return Text(limit.referenceName);
}

// The docked flag is passed in because the layout keeps it beside the placement, not inside it.
Json WritePosition(const PositionPlacement& position, bool docked)
{
    Json object = Json::object();
    object["anchor"] = Real(position.anchor);
    object["docked"] = docked;
    object["reference"] = PositionReference(position);
    object["relOffset"] = Real(position.relOffset);
    object["absOffset"] = position.absOffset;
    return object;
}

// A template because size and limit placements are separate types that share the two offsets.
// Their references are worded differently, so the caller renders the reference beforehand.
template <class Placement>
Json WriteExtent(const Placement& placement, Json reference)
{
    Json object = Json::object();
    object["reference"] = std::move(reference);
    object["relOffset"] = Real(placement.relOffset);
    object["absOffset"] = placement.absOffset;
    return object;
}

Json WriteAxis(const PositionPlacement& position, bool docked, const SizePlacement& size,
    const LimitPlacement& minSize, const LimitPlacement& maxSize)
{
    Json object = Json::object();
    object["position"] = WritePosition(position, docked);
    object["size"] = WriteExtent(size, SizeReference(size));
    object["minSize"] = WriteExtent(minSize, LimitReference(minSize));
    object["maxSize"] = WriteExtent(maxSize, LimitReference(maxSize));
    return object;
}

// Adds the three keys straight to the caller's record; the keys are parameters so that image and
// mask can share the code. WritePart relies on the changed record and ignores the returned copy.
// Width and height are left to the caller.
Json WriteImage(Json& record, const char* fileKey, const char* xKey, const char* yKey, const ImageReference& image)
{
    record[fileKey] = Text(JsonSkinStorageSave::GetImageFileName(image.fileName));
    record[xKey] = image.x;
    record[yKey] = image.y;
    return record;
}

} // namespace

// The identity under which a control is registered. Controls without a skin get an empty skin name
// and no suffixes, so those of one class share a single key.
ControlSkinKey ControlSkinKeyOf(const LControlDescriptor& control)
{
    const LSkinDescriptor* skin = control.GetSkinDescriptor().Get();
    if (!skin)
        return ControlSkinKey{control.GetClassName(), WideString(), {}};
    return ControlSkinKey{control.GetClassName(), skin->GetSkinName(), skin->GetSuffixes()};
}

// True implies that the control has a skin descriptor; WriteSubControl relies on this when it
// reads the suffixes without a null check.
bool IsExternal(const LControlDescriptor& control)
{
    return control.GetSkinDescriptor() && control.GetSkinDescriptor()->IsStoredSeparately();
}

// Empties the visual tables but not the control table: controls registered before the call stay
// registered, and AddControl will not take them again.
void JsonDescriptorWriter::Clear()
{
    colorizers.clear();
    parts.clear();
    nonClientLists.clear();
    looks.clear();
}

// Registers a control and then, depth first, the sub-controls of its skin. A control whose key is
// already known ends the descent, which keeps shared skins from being walked twice and stops the
// recursion when a skin leads back to itself. An external control is passed over with everything
// below it unless includeExternal is set.
void JsonDescriptorWriter::AddControlTree(const RCPtr<LControlDescriptor>& control)
{
    if (!control || (IsExternal(*control) && !includeExternal) || !AddControl(control))
        return;
    const LSkinDescriptor* skin = control->GetSkinDescriptor().Get();
    if (!skin || !skin->GetSubControls())
        return;
    const SubControlList& subControls = *skin->GetSubControls();
    for (uint32_t index = 0; index < subControls.GetCount(); ++index)
        AddControlTree(*subControls.GetAt(index));
}

bool JsonDescriptorWriter::AddControl(const RCPtr<LControlDescriptor>& control)
{
    // The first control registered under a key stands for all later ones with that key; their
    // looks are not gathered again.
    if (!controls.emplace(ControlSkinKeyOf(*control), control).second)
        return false;
    if (control->GetSkinDescriptor())
        AddLooks(control->GetSkinDescriptor()->GetLookList().Get());
    return true;
}

void JsonDescriptorWriter::AddLooks(const LookList* lookList)
{
    if (!lookList)
        return;
    for (uint32_t index = 0; index < lookList->GetCount(); ++index) {
        const RCPtr<LLookDescriptor>& look = *lookList->GetAt(index);
        // Looks without content are left out here, which matters later: CollectReferences and
        // WriteLook dereference the content without a check. When two looks share a name, the
        // first one stays.
        if (look && look->GetContent())
            looks.emplace(look->GetContent()->GetName(), look);
    }
}

// Completes the tables so that a written record finds the objects it names in the same document.
// It starts from the registered looks, so it has to run after the last AddLooks and before
// WriteSharedSections.
void JsonDescriptorWriter::CollectReferences()
{
    const auto addPart = [&](const ConstRCPtr<LVisualPartDescriptor>& part) {
        if (part)
            parts.emplace(part->GetName(), part);
    };
    for (const auto& [name, look] : looks) {
        const LLookDescriptorBase& content = *look->GetContent();
        if (content.GetClientPart())
            addPart(content.GetClientPart()->GetPart());
        if (content.GetNonClientList())
            nonClientLists.emplace(content.GetNonClientList()->GetName(), content.GetNonClientList());
        // The text written is the entry's effective one: its part must be in the document too.
        if (const ConstRCPtr<LLookTextDescriptor> text = look->GetEffectiveText())
            addPart(text->GetTextPart());
        if (content.GetText())
            addPart(content.GetText()->GetTextPart());
    }
    // The order of the three passes counts. Looks supply the lists, the lists add parts that no
    // look names directly, and colorizers come last because those added parts can bring colorizers
    // of their own.
    for (const auto& [name, list] : nonClientLists)
        for (const ConstRCPtr<LDockedPart>& docked : list->GetParts())
            if (docked)
                addPart(docked->GetPart());
    for (const auto& [name, part] : parts)
        if (part && part->GetColorizer())
            colorizers.emplace(part->GetColorizer()->GetName(), part->GetColorizer());
}

// Null entries are skipped, and a section with no records gets no key at all; ReadSections treats
// a missing visual section as an empty array, and ReadControls returns at once without "controls".
void JsonDescriptorWriter::WriteSharedSections(Json& document) const
{
    const auto section = [&](const char* key, const auto& map, auto write) {
        Json records = Json::array();
        for (const auto& entry : map)
            if (entry.second)
                records.push_back(write(*entry.second));
        if (!records.empty())
            document[key] = std::move(records);
    };
    section("colorizers", colorizers, [&](const LColorizer& colorizer) { return WriteColorizer(colorizer); });
    section("parts", parts, [&](const LVisualPartDescriptor& part) { return WritePart(part); });
    section("nonClientLists", nonClientLists, [&](const LNonClientList& list) { return WriteNonClientList(list); });
    section("looks", looks, [&](const LLookDescriptor& look) { return WriteLook(look); });
    section("controls", controls, [&](const LControlDescriptor& control) { return WriteControlRecord(control); });
}

// The end colour and the gradient points are written just for the two gradient types, so a
// colorizer of another type has no gradient keys even if the object holds such values.
Json JsonDescriptorWriter::WriteColorizer(const LColorizer& colorizer) const
{
    Json record = Json::object();
    record["name"] = Text(colorizer.GetName());
    record["color"] = Color(colorizer.GetColor());
    record["type"] = WordOrNull(SkinWords::WordOf(SkinWords::kColorizerTypes, colorizer.GetType()));
    if (colorizer.GetType() == LColorizer::kLinearGradient || colorizer.GetType() == LColorizer::kRadialGradient) {
        record["gradientEndColor"] = Color(colorizer.GetEndColor());
        record["gradientStartX"] = Real(colorizer.GetStartX());
        record["gradientStartY"] = Real(colorizer.GetStartY());
        record["gradientEndX"] = Real(colorizer.GetEndX());
        record["gradientEndY"] = Real(colorizer.GetEndY());
    }
    return record;
}

Json JsonDescriptorWriter::WritePart(const LVisualPartDescriptor& part) const
{
    // A non-empty file name is what marks an image part. With an image rectangle of 16 by 16 and a
    // part size of 0 by 0, the record gets width 16 and height 16.
    const bool hasImage = !part.GetImage().fileName.IsEmpty();
    Json record = Json::object();
    record["name"] = Text(part.GetName());
    // An image part's size is that of its rectangle in the image.
    record["width"] = hasImage ? part.GetImage().width : part.GetSize().width;
    record["height"] = hasImage ? part.GetImage().height : part.GetSize().height;
    record["resize"] = WordOrNull(SkinWords::WordOf(SkinWords::kResizeTypes, int32_t(part.GetResizeType())));
    // The alpha modulation goes with the colorizer: a part without one loses the value in the
    // document.
    if (part.GetColorizer()) {
        record["colorizer"] = Text(part.GetColorizer()->GetName());
        record["colorizerAlphaMod"] = Real(part.GetAlphaModulation());
    }
    if (hasImage)
        WriteImage(record, "imageFile", "imageLocX", "imageLocY", part.GetImage());
    if (!part.GetMask().fileName.IsEmpty())
        WriteImage(record, "maskFile", "maskLocX", "maskLocY", part.GetMask());
    return record;
}

// Null parts are dropped, but the "parts" key is written even when the array is empty.
Json JsonDescriptorWriter::WriteNonClientList(const LNonClientList& list) const
{
    Json record = Json::object();
    record["name"] = Text(list.GetName());
    Json docked = Json::array();
    for (const ConstRCPtr<LDockedPart>& part : list.GetParts())
        if (part)
            docked.push_back(WriteDockedPart(*part));
    record["parts"] = std::move(docked);
    return record;
}

// Here the presence of a key carries meaning: an offset is written when its edge is anchored, even
// if it is 0. Anchors of kLeft and kTop with hasWidth set give offsetLeft, offsetTop and width,
// and nothing for the right and bottom edges or the height.
Json JsonDescriptorWriter::WriteDockedPart(const LDockedPart& docked) const
{
    const DockedPartPlacement& placement = docked.GetPlacement();
    Json record = Json::object();
    record["name"] = Text(docked.GetPart() ? docked.GetPart()->GetName() : WideString());
    if (placement.anchors & DockedPartPlacement::kLeft)
        record["offsetLeft"] = placement.offsetLeft;
    if (placement.anchors & DockedPartPlacement::kTop)
        record["offsetTop"] = placement.offsetTop;
    if (placement.anchors & DockedPartPlacement::kRight)
        record["offsetRight"] = placement.offsetRight;
    if (placement.anchors & DockedPartPlacement::kBottom)
        record["offsetBottom"] = placement.offsetBottom;
    if (placement.hasWidth)
        record["width"] = placement.width;
    if (placement.hasHeight)
        record["height"] = placement.height;
    return record;
}

Json JsonDescriptorWriter::WriteLook(const LLookDescriptor& look) const
{
    const LLookDescriptorBase& content = *look.GetContent();
    Json record = Json::object();
    record["name"] = Text(content.GetName());
    Json client = Json::object();
    const LDockedPart* clientPart = content.GetClientPart().Get();
    // A look without a client part still gets a "clientPart" object, with an empty name and the
    // offsets of a default placement. Unlike in WriteDockedPart, all four offsets are written
    // whatever the anchors are.
    const DockedPartPlacement placement = clientPart ? clientPart->GetPlacement() : DockedPartPlacement();
    client["name"] = Text(clientPart && clientPart->GetPart() ? clientPart->GetPart()->GetName() : WideString());
    client["offsetLeft"] = placement.offsetLeft;
    client["offsetTop"] = placement.offsetTop;
    client["offsetRight"] = placement.offsetRight;
    client["offsetBottom"] = placement.offsetBottom;
    record["clientPart"] = std::move(client);
    if (content.GetNonClientList())
        record["nonClientList"] = Text(content.GetNonClientList()->GetName());
    // The look's own content decides whether there is a "text" key, but the values come from the
    // effective text. An effective text alone, with none in the content, writes nothing.
    if (content.GetText())
        if (const ConstRCPtr<LLookTextDescriptor> text = look.GetEffectiveText())
            record["text"] = WriteLookText(*text);
    return record;
}

// Each offset pair becomes an array with element 0 first, so relative offsets 0 and 1 are written
// as [0.0, 1.0]. A text without a part gets an empty part name.
Json JsonDescriptorWriter::WriteLookText(const LLookTextDescriptor& text) const
{
    const TextPlacement& placement = text.GetPlacement();
    Json record = Json::object();
    record["xAlignment"] = Real(placement.x.alignment);
    record["xRelOffset"] = Json::array({Real(placement.x.relOffset0), Real(placement.x.relOffset1)});
    record["xAbsOffset"] = Json::array({placement.x.absOffset0, placement.x.absOffset1});
    record["yAlignment"] = Real(placement.y.alignment);
    record["yRelOffset"] = Json::array({Real(placement.y.relOffset0), Real(placement.y.relOffset1)});
    record["yAbsOffset"] = Json::array({placement.y.absOffset0, placement.y.absOffset1});
    record["part"] = Text(text.GetTextPart() ? text.GetTextPart()->GetName() : WideString());
    return record;
}

// A missing look is written as null instead of being dropped, so the others keep their positions:
// three entries with the second missing give ["a", null, "c"]. A null list gives an empty array.
Json JsonDescriptorWriter::WriteLookList(const LookList* lookList) const
{
    Json list = Json::array();
    if (!lookList)
        return list;
    for (uint32_t index = 0; index < lookList->GetCount(); ++index) {
        const RCPtr<LLookDescriptor>& look = *lookList->GetAt(index);
        list.push_back(look && look->GetContent() ? Text(look->GetContent()->GetName()) : Json(nullptr));
    }
    return list;
}

// Writes the shared body of a control skin, found by class and skin name. The values that belong
// to one use of it, such as layout and font, are in the record from WriteSubControl.
Json JsonDescriptorWriter::WriteControlRecord(const LControlDescriptor& control) const
{
    const LSkinDescriptor* skin = control.GetSkinDescriptor().Get();
    Json record = Json::object();
    record["class"] = Text(control.GetClassName());
    record["skin"] = Text(skin ? skin->GetSkinName() : WideString());
    // Always written: the reader requires the key in every control record.
    record["lookList"] = WriteLookList(skin ? skin->GetLookList().Get() : nullptr);
    if (skin && skin->GetSubControls() && skin->GetSubControls()->GetCount() > 0) {
        // The sub-controls are registered already; writing them again must not register.
        JsonDescriptorWriter scratch;
        scratch.includeExternal = includeExternal;
        record["subControls"] = scratch.WriteSubControls(*skin->GetSubControls());
    }
    return record;
}

// Besides building the array it registers each control written, through WriteSubControl, so it
// must run before CollectReferences if their looks are to reach the document. Null entries are
// skipped.
Json JsonDescriptorWriter::WriteSubControls(const IArray<RCPtr<LControlDescriptor>>& subControls)
{
    Json list = Json::array();
    // The JSON value has no reserve of its own, so the space is reserved in the array it holds.
    list.get_ref<Json::array_t&>().reserve(subControls.GetCount());
    for (uint32_t index = 0; index < subControls.GetCount(); ++index)
        if (const RCPtr<LControlDescriptor>& control = *subControls.GetAt(index))
            list.push_back(WriteSubControl(control));
    return list;
}

// Writes one use of a control: which skin it names and what is particular to this place. The
// skin's looks and sub-controls are not written inline; AddControlTree at the end registers them
// for the "controls" section.
Json JsonDescriptorWriter::WriteSubControl(const RCPtr<LControlDescriptor>& control)
{
    const LSkinDescriptor* skin = control->GetSkinDescriptor().Get();
    Json record = Json::object();
    record["name"] = Text(control->GetControlName());
    record["class"] = Text(control->GetClassName());
    record["skin"] = Text(skin ? skin->GetSkinName() : WideString());
    if (IsExternal(*control)) {
        record["storage"] = "external";
        // The variant of the skin's own file: the reader seeks "<skin>--<suffixes>.skn" by them.
        if (skin->GetSuffixes().GetCount() > 0) {
            Json suffixes = Json::array();
            for (uint32_t index = 0; index < skin->GetSuffixes().GetCount(); ++index)
                suffixes.push_back(Text(*skin->GetSuffixes().GetAt(index)));
            record["suffixes"] = std::move(suffixes);
        }
    }
    // An empty table is treated like a missing one, so the key is left out in both cases.
    if (control->GetCreateParams()) {
        Json params = WriteCreateParams(*control->GetCreateParams());
        if (IsNotEmpty(params))
            record["createParams"] = std::move(params);
    }
    if (control->GetStringTable()) {
        Json table = WriteStringTable(control->GetStringTable().Get());
        if (IsNotEmpty(table))
            record["stringTable"] = std::move(table);
    }
    // The layout is written in every record, with default values when the control has none. The
    // temporary descriptor lives until the end of the statement, so the reference handed to
    // WriteLayout stays valid during the call.
    record["layout"] = control->GetLayout() ? WriteLayout(*control->GetLayout())
                                            : WriteLayout(*RCPtr<LLayoutDescriptor>(new LLayoutDescriptor()));
    Json font = WriteControlFont(*control);
    if (IsNotEmpty(font))
        record["font"] = std::move(font);
    // For an external control this does nothing unless includeExternal is set; the "storage" and
    // "suffixes" keys then have to lead the reader to the skin's own file.
    AddControlTree(control);
    return record;
}

Json JsonDescriptorWriter::WriteLayout(const LLayoutDescriptor& layout) const
{
    Json object = Json::object();
    object["clip"] = layout.clip;
    object["zOrder"] = layout.zOrder;
    object["lOrder"] = layout.layoutOrder;
    object["tabStop"] = layout.tabStop;
    object["visible"] = layout.visible;
    // Written only where it differs from the default, so that documents of scaling controls stay
    // as they were.
    if (!layout.scales)
        object["scales"] = false;
    object["xPlacement"] = WriteAxis(layout.xPosition, layout.xDocked, layout.xSize, layout.xMinSize, layout.xMaxSize);
    object["yPlacement"] = WriteAxis(layout.yPosition, layout.yDocked, layout.ySize, layout.yMinSize, layout.yMaxSize);
    return object;
}

// An empty family, a size of 0 and a style of -1 mean "not set" and are left out: size 12 with
// style -1 and no family gives {"size": 12.0}. A null font gives JSON null, while a font with
// nothing set gives an empty object.
Json JsonDescriptorWriter::WriteSkinFont(const LFontDescriptor* font) const
{
    if (!font)
        return nullptr;
    Json object = Json::object();
    if (!font->family.IsEmpty())
        object["family"] = Text(font->family);
    if (font->size != 0.0f)
        object["size"] = Real(font->size);
    if (font->style != -1)
        object["style"] = font->style;
    return object;
}

// Writes just what departs from the defaults, so a control that inherits from its parent and has
// no font of its own yields an empty object, and WriteSubControl then omits the "font" key.
Json JsonDescriptorWriter::WriteControlFont(const LControlDescriptor& control) const
{
    Json object = Json::object();
    // Written before the font is looked at, since a control may refuse inheritance without having
    // a font descriptor.
    if (!control.InheritsFromParent())
        object["inheritsFromParent"] = false;
    const LFontDescriptor* font = control.GetFont().Get();
    if (!font)
        return object;
    if (font->sizeIsRelative)
        object["sizeIsRelative"] = true;
    if (!font->family.IsEmpty())
        object["family"] = Text(font->family);
    if (font->size != 0.0f)
        object["size"] = Real(font->size);
    if (font->style != -1)
        object["style"] = font->style;
    // An overflow code without a word in the table leaves the key out, unlike WordOrNull, which
    // would write null.
    if (const char* word = SkinWords::WordOf(SkinWords::kTextOverflows, font->xOverflow))
        object["xOverflow"] = word;
    if (const char* word = SkinWords::WordOf(SkinWords::kTextOverflows, font->yOverflow))
        object["yOverflow"] = word;
    return object;
}

// One record per id, holding the help text and an array with one element per language. An entry
// without strings is still written, with an empty array, so its id and help are kept.
Json JsonDescriptorWriter::WriteStringTable(const LStringTable* table) const
{
    Json list = Json::array();
    if (!table)
        return list;
    for (const auto& [id, entry] : table->GetEntries()) {
        Json record = Json::object();
        record["id"] = Text(id);
        record["help"] = Text(entry.help);
        Json strings = Json::array();
        for (const auto& [language, text] : entry.strings) {
            Json element = Json::object();
            element["lcid"] = static_cast<uint32_t>(language);
            element["text"] = Text(text);
            strings.push_back(std::move(element));
        }
        record["strings"] = std::move(strings);
        list.push_back(std::move(record));
    }
    return list;
}

// The value is written as text whatever the type; the "type" word beside it says how it is to be
// understood.
Json JsonDescriptorWriter::WriteCreateParams(const LCreateParamTable& table) const
{
    Json list = Json::array();
    for (const auto& [id, entry] : table.GetEntries()) {
        Json record = Json::object();
        record["id"] = Text(id);
        record["type"] = CreateParamTypeWord(entry.typeName);
        record["value"] = Text(entry.value);
        list.push_back(std::move(record));
    }
    return list;
}

// The skin itself is not registered as a control: its look list and sub-controls stand at the top
// level of the document. A null skin throws before any table is touched.
Json JsonDescriptorWriter::WriteControlSkinDocument(const LSkinDescriptor* skin)
{
    if (!skin)
        throw std::runtime_error("skin descriptor is nullptr");
    Clear();
    // Built first although it is stored last, because writing the sub-controls is what registers
    // them and their looks. The skin's own looks follow, as no registered control brings them in,
    // and then the references of both are collected for the shared sections.
    Json subControls = skin->GetSubControls() ? WriteSubControls(*skin->GetSubControls()) : Json::array();
    AddLooks(skin->GetLookList().Get());
    CollectReferences();
    Json document = Json::object();
    document["version"] = 1;
    WriteSharedSections(document);
    document["lookList"] = WriteLookList(skin->GetLookList().Get());
    document["subControls"] = std::move(subControls);
    return document;
}

} // namespace KX
