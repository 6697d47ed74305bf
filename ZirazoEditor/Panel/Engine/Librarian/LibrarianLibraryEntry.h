#pragma once
// One entry of a library (a name and a descriptor of type T) and its stored form: the Base64 text
// of the variant blob of [name as UTF-8 text, T's variant form].

#include "KXFramework/ObjectBase/TaggableObject.h"
#include "KXFramework/Utilities/Storage/ByteText.h"
#include "Panel/Engine/Librarian/ZirazoText.h"

#include <string>
#include <vector>

namespace KX {

template <class T>
class LLibrarianLibraryEntry : public virtual LTaggableObject {
public:
    // Null for an empty name or descriptor; otherwise an entry holding T's private copy.
    static RCPtr<LLibrarianLibraryEntry> CreateCopyNamed(const WideString& name, const ConstRCPtr<T>& descriptor)
    {
        if (!descriptor || name.IsEmpty())
            return RCPtr<LLibrarianLibraryEntry>();
        RCPtr<LLibrarianLibraryEntry> entry(new LLibrarianLibraryEntry());
        entry->m_name = name;
        entry->m_descriptor = descriptor->Clone();
        return entry;
    }

    StringT<char16_t, char> ToString() const override { return m_name; }

    const WideString& GetName() const { return m_name; }
    void SetName(const WideString& name) { m_name = name; }
    const ConstRCPtr<T>& GetDescriptor() const { return m_descriptor; }
    void SetDescriptor(const ConstRCPtr<T>& descriptor) { m_descriptor = descriptor; }

    void ToVariant(VariantFast& out) const
    {
        VariantFast elements[2];
        elements[0] = MakeZirazoText(m_name);
        if (m_descriptor)
            m_descriptor->ToVariant(elements[1]);
        out.SetArray(elements, 2);
    }

    static HRESULT FromVariant(const VariantFast& value, WideString& name, RCPtr<T>& descriptor)
    {
        if (!value.IsArray() || value.GetElementCount() != 2)
            return E_FAIL;
        name = ZirazoTextOf(value.GetElement(0));
        descriptor = T::FromVariant(value.GetElement(1));
        return descriptor ? S_OK : E_FAIL;
    }

    static WideString ToBase64(const LLibrarianLibraryEntry& entry)
    {
        VariantFast value;
        entry.ToVariant(value);
        std::vector<uint8_t> blob(value.GetSerializedSize());
        WideString text;
        if (value.Serialize(blob.data(), static_cast<uint32_t>(blob.size())) < 0)
            return text;
        std::string encoded(Base64EncodedLength(static_cast<uint32_t>(blob.size())), '\0');
        Base64EncodeBytes(blob.data(), static_cast<uint32_t>(blob.size()), encoded.data());
        text.AssignNarrow(encoded.data(), static_cast<int32_t>(encoded.size()));
        return text;
    }

    // Null for any text that is not a stored entry.
    static RCPtr<LLibrarianLibraryEntry> FromBase64(const WideString& text)
    {
        // Base64 is ASCII: the units are taken as they are, without a conversion of the whole text
        // (a library reads thousands of these at start).
        const uint32_t length = text.GetLength();
        if (length == 0 || length % 4 != 0)
            return RCPtr<LLibrarianLibraryEntry>();
        std::string narrow(length, '\0');
        const char16_t* units = text.GetConstBuffer();
        for (uint32_t i = 0; i < length; ++i) {
            if (units[i] >= 0x80)
                return RCPtr<LLibrarianLibraryEntry>();
            narrow[i] = static_cast<char>(units[i]);
        }
        std::vector<uint8_t> blob(length / 4 * 3);
        const uint32_t size = Base64DecodeBytes(narrow.data(), length, blob.data());
        VariantFast value;
        WideString name;
        RCPtr<T> descriptor;
        if (Failed(value.Deserialize(blob.data(), size)) || Failed(FromVariant(value, name, descriptor)))
            return RCPtr<LLibrarianLibraryEntry>();
        return CreateCopyNamed(name, descriptor);
    }

protected:
    LLibrarianLibraryEntry() = default;
    ~LLibrarianLibraryEntry() override = default;

private:
    WideString m_name;
    ConstRCPtr<T> m_descriptor;
};

// The payload of NID_ZIRAZO_LIBRARY_ENTRY_MODIFIED: a separate copy of the entry before the change,
// and the list's entry after it.
template <class T>
class LLibrarianEntryModifiedData : public virtual LRefCountedObject {
public:
    LLibrarianEntryModifiedData(const ConstRCPtr<LLibrarianLibraryEntry<T>>& oldEntry,
                                const ConstRCPtr<LLibrarianLibraryEntry<T>>& newEntry)
        : m_oldEntry(oldEntry), m_newEntry(newEntry)
    {
    }

    ConstRCPtr<LLibrarianLibraryEntry<T>> m_oldEntry;
    ConstRCPtr<LLibrarianLibraryEntry<T>> m_newEntry;
};

} // namespace KX
