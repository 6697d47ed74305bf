/*
 * Passes parameter reads and writes from a module up its parent chain, keeping no value on the
 * way. A set, get or store climbs from parent to parent until an override answers it; if the chain
 * ends first, a set gives -1, a store E_FAIL and a read a default Value. SetFirstParamID has to
 * come first, because forwarding, ownership and placement all rest on the parent and first id it
 * records. Pass-through ids take a shortcut in SetOwnParamValue: they go straight to the top
 * module when it implements ModuleTreeRoot.
 */
#include "Panel/Engine/RootModuleInterface.h"

#include "KXFramework/ObjectBase/Exception.h"

#define KX_MODULE_SOURCE "ZirazoEditor/Panel/Engine/RootModuleInterface"

void LParameterizedModule::SetFirstParamID(LParameterizedModule* parent, uint32_t firstParamId,
                                           uint32_t instanceIndex)
{
    m_parent = parent;
    m_firstParamId = firstParamId;
    m_instanceIndex = instanceIndex;
}

KX::ConstRCPtr<LParameterizedModule> LParameterizedModule::GetConstParamModule(uint32_t paramId)
{
    // Goes through the virtual lookup, so a subclass that overrides GetParamModule changes this
    // form too.
    return GetParamModule(paramId);
}

KX::RCPtr<LParameterizedModule> LParameterizedModule::GetParamModule(uint32_t)
{
    return KX::RCPtr<LParameterizedModule>(this);
}

int32_t LParameterizedModule::SetParamValueLocal(const Key& key, const Value& value, bool fromDevice)
{
    // Only a module with no ids of its own is checked here. One that has some forwards even an id
    // outside its range, and the parent decides.
    if (m_ownParamCount == 0 && !IsPassThroughParamID(GetKeyParamID(key)))
        KX::ThrowLogicErrorText(
            "Logic Error" KX_ERROR_TAIL("LParameterizedModule::SetParamValueLocal", KX_MODULE_SOURCE));
    return m_parent ? m_parent->SetParamValue(key, value, fromDevice) : -1;
}

LParameterizedModule::Value LParameterizedModule::GetParamValueLocal(const Key& key)
{
    if (m_ownParamCount == 0 && !IsPassThroughParamID(GetKeyParamID(key)))
        KX::ThrowLogicErrorText(
            "Logic Error" KX_ERROR_TAIL("LParameterizedModule::GetParamValueLocal", KX_MODULE_SOURCE));
    return m_parent ? m_parent->GetParamValue(key) : Value();
}

// The parent is held counted for the call, so that a parent released meanwhile by another holder
// stays alive until its answer is back.
int32_t LParameterizedModule::SetParamValue(const Key& key, const Value& value, bool fromDevice)
{
    const KX::RCPtr<LParameterizedModule> parent(m_parent);
    return parent ? parent->SetParamValue(key, value, fromDevice) : -1;
}

LParameterizedModule::Value LParameterizedModule::GetParamValue(const Key& key)
{
    const KX::RCPtr<LParameterizedModule> parent(m_parent);
    return parent ? parent->GetParamValue(key) : Value();
}

LParameterizedModule::Value LParameterizedModule::GetParamValueDefault(uint32_t)
{
    return Value();
}

void LParameterizedModule::RefreshParamValues() {}

void LParameterizedModule::ResetParamValues() {}

int32_t LParameterizedModule::CheckParam(int32_t)
{
    return 1;
}

void LParameterizedModule::RelayToParent(int32_t a, int32_t b, int32_t c, int32_t d)
{
    // Enters the relay one level up, so this module's own RelayToRoot override is not run.
    if (m_parent)
        m_parent->RelayToRoot(a, b, c, d);
}

void LParameterizedModule::RelayToRoot(int32_t a, int32_t b, int32_t c, int32_t d)
{
    if (m_parent)
        m_parent->RelayToRoot(a, b, c, d);
}

KX::HRESULT LParameterizedModule::StoreParamValue(const Key& key, const Value& value)
{
    return m_parent ? m_parent->StoreParamValue(key, value) : KX::E_FAIL;
}

LParameterizedModule::Value LParameterizedModule::GetStoredParamValue(const Key& key)
{
    return m_parent ? m_parent->GetStoredParamValue(key) : Value();
}

KX::RCPtr<LParameterizedModule> LParameterizedModule::GetRootModule()
{
    LParameterizedModule* top = this;
    while (top->m_parent)
        top = top->m_parent;
    return KX::RCPtr<LParameterizedModule>(top);
}

bool LParameterizedModule::IsPlacedAt(uint32_t firstOffset, uint32_t instances, uint32_t stride)
{
    LParameterizedModule* top = this;
    while (top->m_parent)
        top = top->m_parent;
    // Offsets count from the top module's first id. With firstOffset 10, stride 8 and 4 instances,
    // offset 26 gives step 16, instance 2, and matches; offset 42 gives instance 4 and does not.
    const uint32_t offset = m_firstParamId - top->m_firstParamId;
    if (offset < firstOffset)
        return false;
    const uint32_t step = offset - firstOffset;
    // A zero stride leaves one possible place, and handling it here keeps the division below from
    // dividing by zero.
    if (stride == 0)
        return step == 0;
    return step % stride == 0 && step / stride < instances;
}

ModuleTreeRoot* LParameterizedModule::FindTreeRoot()
{
    LParameterizedModule* top = this;
    while (top->m_parent)
        top = top->m_parent;
    // Null when the top does not implement ModuleTreeRoot, so callers must test the result.
    return dynamic_cast<ModuleTreeRoot*>(top);
}

int32_t LParameterizedModule::SetOwnParamValue(const Key& key, const Value& value, bool fromDevice)
{
    const uint32_t paramId = GetKeyParamID(key);
    // Ids with the top bit set belong to no module: they are either pass-through or refused.
    if (static_cast<int32_t>(paramId) < 0) {
        if (!IsPassThroughParamID(paramId))
            return -1;
        // A value that came from the instrument is never echoed back to it.
        if (!fromDevice)
            if (ModuleTreeRoot* root = FindTreeRoot())
                root->SendPassThroughParamValue(key, value);
        // Reports success even if nothing was sent; the link's own result is dropped.
        return 1;
    }
    if (!OwnsParam(paramId))
        return -1;
    const KX::RCPtr<LParameterizedModule> parent(m_parent);
    return parent ? parent->SetParamValue(Key(key), Value(value), fromDevice) : -1;
}

void LParameterizedModule::RefreshOwnParamValues()
{
    ModuleTreeRoot* root = FindTreeRoot();
    for (uint32_t i = 0; i < m_ownParamCount; ++i) {
        const uint32_t paramId = m_firstParamId + i;
        // The value is discarded; the read is made for its effect further up. Without a tree root
        // no id is skipped.
        if (!root || !root->IsDeviceReadParam(paramId))
            (void)GetParamValueLocal(MakeKey(paramId));
    }
}

void LParameterizedModule::ResetOwnParamValues()
{
    for (uint32_t i = 0; i < m_ownParamCount; ++i)
        (void)MakeKey(m_firstParamId + i);
}
