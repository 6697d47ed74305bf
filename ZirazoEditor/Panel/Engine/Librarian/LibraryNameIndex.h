#pragma once
// The slots of a library by name, ignoring letter case as the library's name comparison does:
// each name, folded unit by unit up to its end or a first NUL, leads to the first slot of that
// name. Appending keeps it up to date; any other change to names or slots only marks it out of
// date, and the next look-up builds it again.

#include "KXFramework/Utilities/Storage/CaseMapping.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace KX {

class LibraryNameIndex {
public:
    void Invalidate() noexcept
    {
        m_current = false;
        m_slots.clear();
    }
    // A new last slot of this name; a name already held keeps its earlier slot.
    void Append(const WideString& name, uint32_t slot)
    {
        if (m_current)
            m_slots.emplace(Key(name), slot);
    }
    // slotName(i) gives slot i's name, or nullptr for an empty slot. The first slot of the name, or -1.
    template <class SlotName>
    int32_t Find(const WideString& name, uint32_t slotCount, SlotName slotName)
    {
        if (!m_current) {
            m_slots.clear();
            for (uint32_t i = 0; i < slotCount; ++i)
                if (const WideString* held = slotName(i))
                    m_slots.emplace(Key(*held), i);
            m_current = true;
        }
        const auto found = m_slots.find(Key(name));
        return found == m_slots.end() ? -1 : static_cast<int32_t>(found->second);
    }

private:
    static std::u16string Key(const WideString& name)
    {
        std::u16string key;
        key.reserve(name.GetLength());
        const char16_t* units = name.GetConstBuffer();
        for (uint32_t i = 0; i < name.GetLength() && units[i] != 0; ++i)
            key.push_back(ToLowerUnit(units[i]));
        return key;
    }

    std::unordered_map<std::u16string, uint32_t> m_slots;
    bool m_current = false;
};

} // namespace KX
