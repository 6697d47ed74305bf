/*
 * Builds [id, descriptor] pairs as array variants and writes descriptors and whole value sets as
 * text. The text is put together in narrow form by ToTextForm, and ToString widens the finished
 * result.
 */
#include "KXFramework/Utilities/Storage/ParamValues.h"

namespace KX {

StringT<char16_t, char> ParamDescriptorToString(const ParamDescriptorT<VariantFast>& record)
{
    return StringT<char16_t, char>::FromUInt(record.m_id);
}

ParamDescriptorEx::ParamDescriptorEx(const VariantFast& id, const VariantFast& descriptor)
{
    const VariantFast pair[] = {id, descriptor};
    SetArray(pair, 2);
}

std::string ParamDescriptorEx::ToTextForm() const
{
    std::string text = "ParamID = ";
    text.append(std::to_string(GetElement(0).GetInt32())).append(", Descriptor = ").append(GetElement(1).ToText());
    return text;
}

StringT<char16_t, char> ParamDescriptorEx::ToString() const
{
    return StringT<char, char16_t>(ToTextForm().c_str()).ToWide();
}

std::string ParamValuesEx::ToTextForm() const
{
    std::string text;
    // The test comes before the decrement, so three entries are visited as 2, 1, 0 and an empty
    // set gives an empty text.
    for (uint32_t n = GetElementCount(); n-- > 0;) {
        const VariantFast entry = GetElement(n);
        // An entry is [value, id, descriptor], so its value is element 0 but is printed last.
        const ParamDescriptorEx descriptor(entry.GetElement(1), entry.GetElement(2));
        text.append("\n").append(std::to_string(n)).append(":").append(descriptor.ToTextForm());
        text.append(", Value = ").append(entry.GetElement(0).ToText());
    }
    return text;
}

StringT<char16_t, char> ParamValuesEx::ToString() const
{
    return StringT<char, char16_t>(ToTextForm().c_str()).ToWide();
}

} // namespace KX
