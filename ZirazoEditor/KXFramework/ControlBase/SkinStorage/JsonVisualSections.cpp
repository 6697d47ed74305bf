// The visual sections of a JSON skin document and the look lists that name their looks. Each
// record becomes the shared object of its values: the named object first, the anonymous one
// when the name gives none (a "*" name, or a name the process already holds for other values).
// Either way the document knows the object by the record's name.
#include "KXFramework/ControlBase/SkinStorage/JsonDescriptorReader.h"
#include "KXFramework/Utilities/Graphics/ValueTable.h"

namespace KX {

using namespace JsonValues;

namespace {

// Takes two callables so that the anonymous object is made only when it is needed. A null result
// from named() is no error here: it falls through to anonymous(), as a "*" name does without
// calling named() at all.
template <class Named, class Anonymous>
auto NamedOrAnonymous(const WideString& name, Named named, Anonymous anonymous) -> decltype(anonymous())
{
    if (!IsAnonymousEntryName(name))
        if (auto object = named())
            return object;
    return anonymous();
}

// The first record of a name defines it; later ones are read and dropped.
template <class Table, class Object>
void Enter(Table& table, const WideString& name, Object&& object)
{
    // emplace leaves an existing entry alone, so a repeated name costs a built object but never
    // changes what earlier records already refer to.
    table.emplace(name, std::forward<Object>(object));
}

} // namespace

// MakePart fetches colorizers with at(), which would throw std::out_of_range for an unknown name.
// This check reports the same condition as a reader error with a fixed message.
void JsonDescriptorReader::CheckColorizer(const WideString& name) const
{
    if (!m_colorizers.count(name))
        ThrowReaderError("colorizer not found");
}

// The message comes from the caller, so that different kinds of reference to a part can each
// report their own text.
void JsonDescriptorReader::CheckPart(const WideString& name, const char* message) const
{
    if (!m_parts.count(name))
        ThrowReaderError(message);
}

void JsonDescriptorReader::CheckNonClientList(const WideString& name) const
{
    if (!m_nonClientLists.count(name))
        ThrowReaderError("non-client list not found");
}

// Thousands of parts share a few images (a filmstrip's frames): each name is looked for once.
WideString JsonDescriptorReader::ResolveImage(const WideString& file, bool isMask) const
{
    // An empty path is cached too, so a missing file is searched for once yet still throws on each
    // use. The message is picked after the lookup, which lets images and masks share one cache.
    auto resolved = m_resolvedImages.find(file);
    if (resolved == m_resolvedImages.end())
        resolved = m_resolvedImages.emplace(file, ResolveFile(file, JsonFolderSet::kImage)).first;
    if (resolved->second.IsEmpty())
        ThrowReaderError(isMask ? "mask file could not be found" : "image file could not be found");
    return resolved->second;
}

ConstRCPtr<LColorizer> JsonDescriptorReader::MakeColorizer(const JsonColorizerRecord& record)
{
    return NamedOrAnonymous(
        record.name,
        [&] {
            return LColorizer::GetColorizer(record.name, record.color, ColorizerFillType(record), record.endColor,
                record.startX, record.startY, record.endX, record.endY);
        },
        [&] { return MakeAnonymousColorizer(record); });
}

// Passes the same values as the named call, only without the name, so falling back does not change
// how the colorizer is described.
ConstRCPtr<LColorizer> JsonDescriptorReader::MakeAnonymousColorizer(const JsonColorizerRecord& record)
{
    return LColorizer::GetAnonymousColorizer(record.color, ColorizerFillType(record), record.endColor, record.startX,
        record.startY, record.endX, record.endY);
}

// The presence of an image decides the kind of part. With one, the record's width and height are
// not used; without one, they give the size of a color part. Colorizer and mask are handed on in
// both cases.
ConstRCPtr<LVisualPartDescriptor> JsonDescriptorReader::MakePart(const JsonPartRecord& record) const
{
    ConstRCPtr<LColorizer> colorizer;
    // std::get expects the colorizer in its name form, and at() expects that name in the table
    // already. With no colorizer in the record the pointer stays null.
    if (record.colorizer)
        colorizer = m_colorizers.at(std::get<WideString>(*record.colorizer));
    const ImageReference image = ToImageReference(record.image);
    const ImageReference mask = ToImageReference(record.mask);
    const ResizeType resize = static_cast<ResizeType>(record.resize);
    // A record without alpha modulation gets the factor 1.0; a given value, 0 included, is passed
    // on as it is.
    const float alpha = record.alphaModulation.value_or(1.0f);
    if (record.image)
        return NamedOrAnonymous(
            record.name,
            [&] { return LVisualPartDescriptor::CreateImagePart(record.name, image, resize, colorizer, alpha, mask); },
            [&] { return LVisualPartDescriptor::GetAnonymousImagePart(image, resize, colorizer, alpha, mask); });
    const BitmapSize size{record.width, record.height};
    return NamedOrAnonymous(
        record.name,
        [&] { return LVisualPartDescriptor::CreateColorPart(record.name, colorizer, size, resize, alpha, mask); },
        [&] { return LVisualPartDescriptor::GetAnonymousColorPart(colorizer, size, resize, alpha, mask); });
}

// The sections build on each other: parts look up colorizers, non-client lists and looks look up
// parts, looks also look up non-client lists, and look lists look up looks. Each table must
// therefore be filled before the section that names its entries is read.
void JsonDescriptorReader::ReadColorizers(const Json& records)
{
    for (const Json& record : ExpectArray(records)) {
        const JsonColorizerRecord colorizer = ReadColorizerRecord(record, true);
        Enter(m_colorizers, colorizer.name, MakeColorizer(colorizer));
    }
}

void JsonDescriptorReader::ReadParts(const Json& records)
{
    for (const Json& record : ExpectArray(records)) {
        const JsonPartRecord part = ReadPartRecord(record, this);
        Enter(m_parts, part.name, MakePart(part));
    }
}

// Docked parts keep the order of the record, and the same part may appear several times, each time
// with its own placement. The parts are built once, before the choice between named and anonymous,
// so both calls get the same list.
ConstRCPtr<LNonClientList> JsonDescriptorReader::MakeNonClientList(const JsonNonClientListRecord& record) const
{
    DockedPartList parts;
    parts.reserve(record.parts.size());
    for (const JsonDockedPartRecord& docked : record.parts)
        parts.push_back(LDockedPart::Create(m_parts.at(docked.partName), PlacementOf(docked)));
    return NamedOrAnonymous(
        record.name, [&] { return LNonClientList::Create(record.name, parts); },
        [&] { return LNonClientList::GetAnonymousList(parts); });
}

// Only the client part is required. A look without a non-client list or text passes null for it,
// to the named and the anonymous factory alike.
ConstRCPtr<LLookDescriptorBase> JsonDescriptorReader::MakeLook(const JsonLookRecord& record) const
{
    const JsonClientPartRecord& client = record.clientPart;
    const ConstRCPtr<LDockedPart> clientPart = LDockedPart::Create(m_parts.at(client.partName),
        DockedPartPlacement::AllEdges(client.left, client.top, client.right, client.bottom));
    ConstRCPtr<LNonClientList> list;
    if (record.nonClientListName)
        list = m_nonClientLists.at(*record.nonClientListName);
    ConstRCPtr<LLookTextDescriptor> text;
    // The text is placed by its own record and refers to a part from the table; its font
    // descriptor is created null.
    if (record.text)
        text = ConstRCPtr<LLookTextDescriptor>(new LLookTextDescriptor(
            PlacementOf(*record.text), m_parts.at(record.text->partName), ConstRCPtr<LFontDescriptor>()));
    return NamedOrAnonymous(
        record.name, [&] { return LLookDescriptorBase::Create(record.name, clientPart, list, text); },
        [&] { return LLookDescriptorBase::GetAnonymousLook(clientPart, list, text); });
}

void JsonDescriptorReader::ReadNonClientLists(const Json& records)
{
    for (const Json& record : ExpectArray(records)) {
        const JsonNonClientListRecord list = ReadNonClientListRecord(record, this);
        Enter(m_nonClientLists, list.name, MakeNonClientList(list));
    }
}

// Each look of the document is a look-list entry over its base look.
void JsonDescriptorReader::ReadLooks(const Json& records)
{
    // The table holds a new LLookDescriptor per name, while the base look inside it may be an
    // object shared across the process.
    for (const Json& record : ExpectArray(records)) {
        const JsonLookRecord look = ReadLookRecord(record, this);
        Enter(m_looks, look.name, RCPtr<LLookDescriptor>(new LLookDescriptor(MakeLook(look))));
    }
}

// Positions matter: entry i of the result belongs to element i of the array. For ["A", null, "A"]
// entries 0 and 2 are the same descriptor object, and entry 1 is a new descriptor over a null base
// look.
RCPtr<LookList> JsonDescriptorReader::ReadLookList(const Json& list)
{
    // Made at its full length: its buffer grows by one slot at a time.
    RCPtr<LookList> looks = LookList::Create(static_cast<uint32_t>(ExpectArray(list).size()));
    uint32_t index = 0;
    for (const Json& element : ExpectArray(list)) {
        // A reference to the slot itself, so the assignments below fill the list in place. The
        // index stays in range because the list was created with the array's size.
        RCPtr<LLookDescriptor>& entry = *looks->GetAt(index++);
        if (element.is_null()) {
            // A JSON null still gets a descriptor, so the slot's own pointer is not null; only the
            // base look inside it is.
            entry = RCPtr<LLookDescriptor>(new LLookDescriptor(ConstRCPtr<LLookDescriptorBase>()));
            continue;
        }
        // An element that is neither null nor a string throws 303 in ToWide before the lookup.
        const auto found = m_looks.find(ToWide(element));
        if (found == m_looks.end())
            ThrowReaderError("look not found");
        entry = found->second;
    }
    return looks;
}

} // namespace KX
