/*
 * Compares a pack's slot names with the preset library. RenameZirazo and ReplaceMissing overwrite
 * names in place and report whether they wrote one, while the others only read. A slot is known by
 * its index in the array, which FindMissing keeps beside the name so that DescribeMissing can show
 * it as a bank and slot.
 */
#include "Panel/Engine/Librarian/PackSlots.h"

#include "Panel/Engine/Librarian/PackDescriptor.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"

namespace KX::PackSlots {

bool RenameZirazo(WideStringArray& names, const WideString& oldName, const WideString& newName)
{
    bool changed = false;
    for (uint32_t k = 0; k < names.GetCount(); ++k) {
        if (!(*names.GetAt(k) == oldName))
            continue;
        *names.GetAt(k) = newName;
        changed = true;
    }
    return changed;
}

bool ReplaceMissing(WideStringArray& names, const LZirazoLibrary& zirazos, const WideString& replacement)
{
    bool changed = false;
    // The replacement is not looked up itself: a name the library lacks is written all the same,
    // and the next call replaces it again and returns true.
    for (uint32_t k = 0; k < names.GetCount(); ++k) {
        if (zirazos.FindEntryByName(*names.GetAt(k)) >= 0)
            continue;
        *names.GetAt(k) = replacement;
        changed = true;
    }
    return changed;
}

WideString ReplacementName(const LZirazoLibrary& zirazos)
{
    for (uint32_t i = 0; i < zirazos.GetCount(); ++i)
        if (const auto entry = zirazos.GetAt(i))
            return entry->GetName();
    return WideString();
}

std::vector<MissingPackSlot> FindMissing(const WideStringArray& names, const LZirazoLibrary& zirazos)
{
    std::vector<MissingPackSlot> missing;
    for (uint32_t k = 0; k < names.GetCount(); ++k)
        if (zirazos.FindEntryByName(*names.GetAt(k)) < 0)
            missing.push_back({k, *names.GetAt(k)});
    return missing;
}

WideString DescribeSlot(uint32_t slot)
{
    // Both numbers count from 1: slot 20 is 20 / 16 + 1 = 2 and 20 % 16 + 1 = 5, "Bank 2 Slot 5".
    return WideString::Format(u"Bank %d Slot %d", int32_t(slot / kPackSlotsPerBank + 1), int32_t(slot % kPackSlotsPerBank + 1));
}

WideString DescribeMissing(const std::vector<MissingPackSlot>& missing, size_t limit)
{
    WideString text;
    // With 15 missing and a limit of 12, twelve lines are followed by "and 3 more".
    const size_t shown = missing.size() < limit ? missing.size() : limit;
    for (size_t at = 0; at < shown; ++at) {
        const WideString name = missing[at].name.IsEmpty() ? WideString(u"(no name)") : missing[at].name;
        text += WideString(u"\n") + DescribeSlot(missing[at].slot) + WideString(u": ") + name;
    }
    if (shown < missing.size())
        text += WideString::Format(u"\nand %d more", int32_t(missing.size() - shown));
    return text;
}

} // namespace KX::PackSlots
