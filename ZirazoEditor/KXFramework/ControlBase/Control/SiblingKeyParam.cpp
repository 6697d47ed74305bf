/*
 * Copies a key's code, sides and repeat into a counted record, whose reference to the sender keeps
 * that control alive as long as the record.
 */
#include "KXFramework/ControlBase/Control/SiblingKeyParam.h"

namespace KX {

LSiblingKeyParam::LSiblingKeyParam(const LKeyParam& key, const RCPtr<LControl>& sender)
    : m_code(key.m_key.code), m_sides(key.m_key.sides), m_repeat(key.m_key.repeat), m_sender(sender)
{
}

LSiblingKeyParam::~LSiblingKeyParam() = default;

RCPtr<LSiblingKeyParam> LSiblingKeyParam::Create(const LKeyParam& key, const RCPtr<LControl>& sender)
{
    return RCPtr<LSiblingKeyParam>(new LSiblingKeyParam(key, sender));
}

} // namespace KX
