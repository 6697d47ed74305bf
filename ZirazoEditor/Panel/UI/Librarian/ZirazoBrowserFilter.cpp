#include "Panel/UI/Librarian/ZirazoBrowserFilter.h"

#include "KXFramework/Utilities/Storage/KXFile.h"

#include <algorithm>

namespace KX {

bool ZirazoBrowserFilter::HasTags() const
{
    return std::any_of(tags.begin(), tags.end(), [](bool checked) { return checked; });
}

WideString ZirazoTagText(const ZirazoTags& tags)
{
    WideString text;
    bool ended = false;
    for (uint32_t i = 0; i < tags.GetCount(); ++i) {
        if (i > 0)
            text += u',';
        const uint32_t number = *tags.GetAt(i);
        ended = ended || number > kBankNameCount;
        if (!ended && number != 0)
            text += WideString(BankNames[number - 1]);
    }
    return text;
}

bool PassesZirazoBrowserFilter(const LZirazoLibrary::Entry& entry, const ZirazoBrowserFilter& filter,
                               const WideString& upperSearch)
{
    const ConstRCPtr<LZirazoDescriptor>& descriptor = entry.GetDescriptor();
    if (!descriptor)
        return false;
    if (!upperSearch.IsEmpty() && entry.GetName().ToUpper().Find(upperSearch, 0) < 0)
        return false;
    if (filter.favouritesOnly && !descriptor->IsFavourite())
        return false;
    if (filter.HasTags()) {
        const ZirazoTags& tags = descriptor->GetTags();
        bool tagged = false;
        for (uint32_t i = 0; i < tags.GetCount() && !tagged; ++i) {
            const uint32_t number = *tags.GetAt(i);
            tagged = number != 0 && number <= kBankNameCount && filter.tags[number - 1];
        }
        if (!tagged)
            return false;
    }
    return FileExists(descriptor->GetFilePath());
}

std::vector<RCPtr<LZirazoLibrary::Entry>> FilterZirazoEntries(const LZirazoLibrary& library,
                                                              const ZirazoBrowserFilter& filter)
{
    const WideString upperSearch = filter.search.ToUpper();
    std::vector<RCPtr<LZirazoLibrary::Entry>> shown;
    for (uint32_t i = 0; i < library.GetCount(); ++i) {
        const RCPtr<LZirazoLibrary::Entry> entry = library.GetAt(i);
        if (entry && PassesZirazoBrowserFilter(*entry, filter, upperSearch))
            shown.push_back(entry);
    }
    return shown;
}

} // namespace KX
