#include "KXFramework/Utilities/Storage/LVariantContents.h"

namespace KX {

RCPtr<LVariantContents> LVariantContents::DeepCopy() const
{
    if (m_value)
        return RCPtr<LVariantContents>(
            new LVariantContents(ConstRCPtr<LVariantEx>(new LVariantEx(static_cast<const VariantBase&>(*m_value)))));
    RCPtr<LVariantContents> copy(new LVariantContents(static_cast<uint32_t>(m_elements.size())));
    for (size_t i = 0; i < m_elements.size(); ++i)
        if (m_elements[i])
            copy->m_elements[i] = m_elements[i]->DeepCopy();
    return copy;
}

} // namespace KX
