/*
 * Builds, copies, compares and stores the record the library keeps for a preset, and reads that
 * record's texts and tags out of a preset's value list. The static makers put the file name under
 * the presets folder and fill the UTF-8 path along with the wide one, while Clone copies both as
 * they stand. ToVariant and FromVariant are a pair and must agree on the order and number of
 * elements. The readers at the end work on id and value pairs and write their output only on
 * success.
 */
#include "Panel/Engine/Librarian/ZirazoDescriptor.h"

#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "Panel/Engine/EngineApplication.h"
#include "Panel/Engine/Librarian/BankNames.h"
#include "Panel/Engine/Librarian/ZirazoText.h"

namespace KX {

namespace {

constexpr uint32_t kVariantElements = 6;

// Strings that share one buffer are equal without looking at their characters; the others are
// compared in full.
bool SameText(const WideString& a, const WideString& b)
{
    return a.GetConstBuffer() == b.GetConstBuffer() || a.Compare(b, false) == 0;
}

void TagsFromVariant(const VariantFast& value, ZirazoTags& tags)
{
    if (!value.IsArray())
        return;
    // A stored array longer than the slot count is cut, so the tag array never gets more than it
    // has slots for.
    const uint32_t count = value.GetElementCount() < kZirazoTagSlotCount ? value.GetElementCount() : kZirazoTagSlotCount;
    for (uint32_t i = 0; i < count; ++i)
        tags.Add(value.GetElement(i).GetUInt8());
}

// The text after the last slash or backslash: stored paths may come from another system.
WideString FileNamePart(const WideString& path)
{
    const WideChar* units = path.GetConstBuffer();
    // The index is signed so that an empty path starts at -1 and skips the loop. For "a/b\c" the
    // scan from the end stops at the backslash and gives "c".
    for (int32_t i = static_cast<int32_t>(path.GetLength()) - 1; i >= 0; --i)
        if (units[i] == u'/' || units[i] == u'\\')
            return path.Mid(i + 1);
    return path;
}

HRESULT ReadText(const LZirazoDescriptor::ValueList& values, uint32_t id, WideString& text)
{
    // The first element with the id wins; text is written only on a match.
    for (uint32_t i = 0; i < values.GetCount(); ++i)
        if (values.GetAt(i)->m_id == id) {
            text = ZirazoTextOf(values.GetAt(i)->m_value);
            return S_OK;
        }
    return E_INVALIDARG;
}

} // namespace

void LZirazoDescriptor::Create(RCPtr<LZirazoDescriptor>& out, const WideString& path, const WideString& author,
                               const WideString& notes, const IArray<uint8_t>& tags, bool favourite)
{
    out = RCPtr<LZirazoDescriptor>(new LZirazoDescriptor());
    out->m_filePath = GetApplicationFolder(IEngineApplication::kZirazosFolder) + u"/" + FileNamePart(path);
    // Derived from the finished path, so the two forms must be set together.
    out->m_filePathUtf8 = ToUtf8(out->m_filePath);
    out->m_author = author;
    out->m_notes = notes;
    for (uint32_t i = 0; i < tags.GetCount() && i < kZirazoTagSlotCount; ++i)
        out->m_tags.Add(*tags.GetAt(i));
    out->m_favourite = favourite;
}

RCPtr<LZirazoDescriptor> LZirazoDescriptor::Create(const WideString& path, const WideString& author,
                                                   const WideString& notes, const IArray<uint8_t>& tags,
                                                   bool favourite)
{
    RCPtr<LZirazoDescriptor> out;
    Create(out, path, author, notes, tags, favourite);
    return out;
}

// The path is the one this descriptor was made with, already in the presets folder: a library's
// entries are each copied as they are read, and looking the folder up again for every copy was a
// good part of a large library's start.
RCPtr<LZirazoDescriptor> LZirazoDescriptor::Clone() const
{
    RCPtr<LZirazoDescriptor> copy(new LZirazoDescriptor());
    copy->m_filePath = m_filePath;
    copy->m_filePathUtf8 = m_filePathUtf8;
    copy->m_author = m_author;
    copy->m_notes = m_notes;
    for (uint32_t i = 0; i < m_tags.GetCount(); ++i)
        copy->m_tags.Add(*m_tags.GetAt(i));
    copy->m_favourite = m_favourite;
    return copy;
}

void LZirazoDescriptor::ToVariant(VariantFast& out) const
{
    std::vector<VariantFast> tags(m_tags.GetCount());
    for (uint32_t i = 0; i < m_tags.GetCount(); ++i)
        tags[i].Set(*m_tags.GetAt(i));
    VariantFast elements[kVariantElements];
    // Element 0 is written as 0 and not read back; FromVariant starts at element 1.
    elements[0].Set(uint32_t{0});
    elements[1] = MakeZirazoText(m_filePath);
    elements[2] = MakeZirazoText(m_author);
    elements[3] = MakeZirazoText(m_notes);
    elements[4].SetArray(tags.data(), static_cast<uint32_t>(tags.size()));
    elements[5].Set(m_favourite);
    out.SetArray(elements, kVariantElements);
}

RCPtr<LZirazoDescriptor> LZirazoDescriptor::FromVariant(const VariantFast& value)
{
    // A value of another shape gives a null pointer, which callers must check for.
    if (!value.IsArray() || value.GetElementCount() != kVariantElements)
        return RCPtr<LZirazoDescriptor>();
    ZirazoTags tags;
    TagsFromVariant(value.GetElement(4), tags);
    // Going through Create moves the stored path into the current presets folder, whatever folder
    // it was saved with.
    return Create(ZirazoTextOf(value.GetElement(1)), ZirazoTextOf(value.GetElement(2)),
                  ZirazoTextOf(value.GetElement(3)), tags, value.GetElement(5).GetBool());
}

// Tags are compared in order, so 3, 7 differs from 7, 3. The favourite mark takes no part: two
// records that differ only in it are equal.
bool LZirazoDescriptor::IsEqual(const LZirazoDescriptor& other) const
{
    if (!SameText(m_filePath, other.m_filePath) || !SameText(m_author, other.m_author)
        || !SameText(m_notes, other.m_notes) || m_tags.GetCount() != other.m_tags.GetCount())
        return false;
    for (uint32_t i = 0; i < m_tags.GetCount(); ++i)
        if (*m_tags.GetAt(i) != *other.m_tags.GetAt(i))
            return false;
    return true;
}

uint8_t ZirazoTagNumberOf(const VariantFast& value)
{
    if (value.IsEmpty())
        return 0;
    const int32_t number = value.GetInt32();
    // The range is checked on the 32-bit number before it is narrowed; 257 would otherwise become
    // tag 1.
    return number >= 1 && number <= static_cast<int32_t>(kBankNameCount) ? static_cast<uint8_t>(number) : 0;
}

HRESULT ReadZirazoTags(const LZirazoDescriptor::ValueList& values, ZirazoTags& tags)
{
    // Collected apart, so that a list with too few tag slots leaves the caller's tags as they
    // were.
    ZirazoTags found;
    uint32_t slotsSeen = 0;
    for (uint32_t i = 0; i < values.GetCount() && slotsSeen < kZirazoTagSlotCount; ++i) {
        const auto& element = *values.GetAt(i);
        if (!IsZirazoTagId(element.m_id))
            continue;
        // Counted before the value is judged: a slot holding 0 is present but adds no tag, so
        // slots 3, 0, 7 give the tags 3, 7.
        ++slotsSeen;
        if (const uint8_t number = ZirazoTagNumberOf(element.m_value); number != 0)
            found.Add(number);
    }
    if (slotsSeen < kZirazoTagSlotCount)
        return E_INVALIDARG;
    tags = found;
    return S_OK;
}

HRESULT ReadZirazoAuthor(const LZirazoDescriptor::ValueList& values, WideString& author)
{
    return ReadText(values, kZirazoAuthorId, author);
}

HRESULT ReadZirazoNotes(const LZirazoDescriptor::ValueList& values, WideString& notes)
{
    return ReadText(values, kZirazoNotesId, notes);
}

} // namespace KX
