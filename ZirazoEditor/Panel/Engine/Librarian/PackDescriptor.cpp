/*
 * Builds pack descriptors and converts them to and from their variant form. Create is the one
 * place that makes a descriptor, and both Clone and FromVariant end in it, so its count check
 * holds for each of them.
 */
#include "Panel/Engine/Librarian/PackDescriptor.h"

#include "Panel/Engine/Librarian/ZirazoText.h"

#include <vector>

namespace KX {

namespace {

bool SameText(const WideString& a, const WideString& b, bool exact)
{
    // Two strings sharing one buffer are equal without comparing their units.
    return a.GetConstBuffer() == b.GetConstBuffer() || a.Compare(b, exact) == 0;
}

} // namespace

RCPtr<LPackDescriptor> LPackDescriptor::Create(const WideString& author, const IArray<WideString>& names)
{
    // GetZirazoName relies on this count: bank 15, slot 15 reads index 15 * 16 + 15 = 255, the
    // last name.
    if (names.GetCount() != kPackZirazoCount)
        return RCPtr<LPackDescriptor>();
    RCPtr<LPackDescriptor> descriptor(new LPackDescriptor());
    descriptor->m_author = author;
    descriptor->m_names.Append(names);
    return descriptor;
}

RCPtr<LPackDescriptor> LPackDescriptor::Clone() const { return Create(m_author, m_names); }

HRESULT LPackDescriptor::ToVariant(VariantFast& out) const
{
    std::vector<VariantFast> names(m_names.GetCount());
    for (uint32_t k = 0; k < m_names.GetCount(); ++k)
        names[k] = MakeZirazoText(*m_names.GetAt(k));
    VariantFast elements[3];
    elements[0].Set(uint32_t{0});
    elements[1] = MakeZirazoText(m_author);
    elements[2].SetArray(names.data(), static_cast<uint32_t>(names.size()));
    out.SetArray(elements, 3);
    return S_OK;
}

RCPtr<LPackDescriptor> LPackDescriptor::FromVariant(const VariantFast& value)
{
    if (!value.IsArray() || value.GetElementCount() != 3)
        return RCPtr<LPackDescriptor>();
    // Element 0, written as 0 by ToVariant, is not examined here.
    const WideString author = ZirazoTextOf(value.GetElement(1));
    const VariantFast list = value.GetElement(2);
    // The count is checked before the loop, which reads 256 elements unconditionally.
    if (!list.IsArray() || list.GetElementCount() != kPackZirazoCount)
        return RCPtr<LPackDescriptor>();
    WideStringArray names;
    for (uint32_t k = 0; k < kPackZirazoCount; ++k)
        names.Add(ZirazoTextOf(list.GetElement(k)));
    return Create(author, names);
}

bool LPackDescriptor::IsEqual(const LPackDescriptor& other) const
{
    // Equal counts let the loop below index both lists with one k.
    if (!SameText(m_author, other.m_author, false) || m_names.GetCount() != other.m_names.GetCount())
        return false;
    for (uint32_t k = 0; k < m_names.GetCount(); ++k)
        if (!SameText(*m_names.GetAt(k), *other.m_names.GetAt(k), true))
            return false;
    return true;
}

} // namespace KX
