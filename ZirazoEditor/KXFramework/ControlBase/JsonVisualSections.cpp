// The visual sections of a JSON skin document and the look lists that name their looks. The
// look contents (colorizers, parts, non-client lists, base looks) are not built here yet: each
// record's "name" enters its table, and a look's entry holds no contents (an empty look).
#include "KXFramework/ControlBase/JsonDescriptorReader.h"

namespace KX {

using namespace JsonValues;

void JsonDescriptorReader::ReadNamedRecords(const char* section)
{
    std::map<WideString, bool>& table = std::string(section) == "colorizers" ? m_colorizers
        : std::string(section) == "parts"                                  ? m_parts
                                                                           : m_nonClientLists;
    const Json* records = Optional(m_document, section);
    if (!records)
        return;
    for (const Json& record : ExpectArray(*records))
        table.emplace(RequiredString(record, "name"), true);
}

void JsonDescriptorReader::ReadLooks()
{
    const Json* records = Optional(m_document, "looks");
    if (!records)
        return;
    for (const Json& record : ExpectArray(*records)) {
        const WideString name = RequiredString(record, "name");
        if (!m_looks.count(name))
            m_looks.emplace(name, RCPtr<LLookDescriptor>(new LLookDescriptor(RCPtr<LLookDescriptorBase>())));
    }
}

RCPtr<LookList> JsonDescriptorReader::ReadLookList(const Json& list)
{
    RCPtr<LookList> looks = LookList::Create(0, static_cast<uint32_t>(ExpectArray(list).size()));
    for (const Json& element : ExpectArray(list)) {
        if (element.is_null()) {
            looks->Add(RCPtr<LLookDescriptor>(new LLookDescriptor(RCPtr<LLookDescriptorBase>())));
            continue;
        }
        const auto found = m_looks.find(ToWide(element));
        if (found == m_looks.end())
            ThrowReaderError("look not found");
        looks->Add(found->second);
    }
    return looks;
}

} // namespace KX
