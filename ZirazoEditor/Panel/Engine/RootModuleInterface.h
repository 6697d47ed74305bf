#pragma once
// The base of every parameter module of the device model and of every view that stands for one.
//
// A module stores no value. It owns the contiguous ids first id .. first id + own count - 1, finds
// the module that owns an id below it, and hands every read and write up the parent chain to the
// top of the tree (the root module), which keeps the values and talks to the instrument.

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/ParamValues.h"
#include "KXFramework/Utilities/Storage/RCPtrArray.h"

#include <cstdint>

class LParameterizedModule;

// What the modules need of the top of a model tree. The root module implements it; a tree whose
// top does not (a tree of views) sends no pass-through value and reads every id on refresh.
class ModuleTreeRoot {
public:
    using Key = KX::ParamDescriptorT<KX::VariantFast>;
    using Value = KX::VariantFast;

    // Hands a pass-through value to the device link; the result is the link's.
    virtual KX::HRESULT SendPassThroughParamValue(const Key& key, const Value& value) = 0;
    // True when the instrument serves the id directly, so refreshing must not read it.
    virtual bool IsDeviceReadParam(uint32_t paramId) = 0;

protected:
    ~ModuleTreeRoot() = default;
};

// The children of one kind that a module holds, in index order.
template <class T>
using ModuleChildArray = KX::RCPtrArray<T, 1, 0>;

class LParameterizedModule : public virtual KX::LRefCountedObject {
public:
    using Key = KX::ParamDescriptorT<KX::VariantFast>; // the parameter: id and sub-value key
    using Value = KX::VariantFast;                      // a parameter value in device form

    // Pass-through ids (-256 .. -129) belong to no module; every module hands them on.
    static constexpr uint32_t kFirstPassThroughParamID = 0xFFFFFF00u;
    static constexpr uint32_t kPassThroughParamIDCount = 128;
    static bool IsPassThroughParamID(uint32_t paramId)
    {
        return paramId - kFirstPassThroughParamID < kPassThroughParamIDCount;
    }

    // The fifteen operations every module and view answers, in this order.
    virtual void SetFirstParamID(LParameterizedModule* parent, uint32_t firstParamId, uint32_t instanceIndex);
    virtual KX::ConstRCPtr<LParameterizedModule> GetConstParamModule(uint32_t paramId);
    virtual KX::RCPtr<LParameterizedModule> GetParamModule(uint32_t paramId);
    virtual int32_t SetParamValueLocal(const Key& key, const Value& value, bool fromDevice);
    virtual Value GetParamValueLocal(const Key& key);
    virtual int32_t SetParamValue(const Key& key, const Value& value, bool fromDevice);
    virtual Value GetParamValue(const Key& key);
    virtual Value GetParamValueDefault(uint32_t paramId);
    virtual void RefreshParamValues();
    virtual void ResetParamValues();
    virtual int32_t CheckParam(int32_t value);
    virtual void RelayToParent(int32_t a, int32_t b, int32_t c, int32_t d);
    virtual void RelayToRoot(int32_t a, int32_t b, int32_t c, int32_t d);
    virtual KX::HRESULT StoreParamValue(const Key& key, const Value& value);
    virtual Value GetStoredParamValue(const Key& key);

    // The top-most module above this one; the module itself when it has no parent.
    KX::RCPtr<LParameterizedModule> GetRootModule();

    LParameterizedModule* GetParent() const { return m_parent; }
    uint32_t GetOwnParamCount() const { return m_ownParamCount; }
    uint32_t GetFirstParamID() const { return m_firstParamId; }
    uint32_t GetInstanceIndex() const { return m_instanceIndex; }

    static uint32_t GetKeyParamID(const Key& key) { return key.m_id; }
    static Key MakeKey(uint32_t paramId) { return Key{paramId, Value()}; }

protected:
    explicit LParameterizedModule(uint32_t ownParamCount) : m_ownParamCount(ownParamCount) {}
    ~LParameterizedModule() override = default;

    bool OwnsParam(uint32_t paramId) const { return paramId - m_firstParamId < m_ownParamCount; }
    // True when this module's offset from the top module's first id is one of the instance
    // offsets firstOffset + k * stride, k < instances.
    bool IsPlacedAt(uint32_t firstOffset, uint32_t instances, uint32_t stride);
    // The set of a generated module: pass-through ids, own ids handed to the parent, -1 else.
    int32_t SetOwnParamValue(const Key& key, const Value& value, bool fromDevice);
    // The own-id loops of the two walks; neither changes a value.
    void RefreshOwnParamValues();
    void ResetOwnParamValues();

    template <class T>
    static KX::RCPtr<LParameterizedModule> AskParamModule(const KX::RCPtr<T>& child, uint32_t paramId)
    {
        return child ? child->GetParamModule(paramId) : KX::RCPtr<LParameterizedModule>();
    }
    template <class T>
    static KX::RCPtr<T> ChildAt(const ModuleChildArray<T>& children, uint32_t index)
    {
        return index < children.GetCount() ? *children.GetAt(index) : KX::RCPtr<T>();
    }
    template <class T>
    static void FillChildren(ModuleChildArray<T>& children, uint32_t count, KX::RCPtr<T> (*create)())
    {
        children.SetCount(count);
        for (uint32_t i = 0; i < count; ++i)
            *children.GetAt(i) = create();
    }

private:
    ModuleTreeRoot* FindTreeRoot();

    LParameterizedModule* m_parent = nullptr; // not counted: the parent owns this module
    uint32_t m_ownParamCount;
    uint32_t m_firstParamId = 0;
    uint32_t m_instanceIndex = 0;
};
