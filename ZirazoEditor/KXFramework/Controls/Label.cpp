#include "KXFramework/Controls/Label.h"

#include "KXFramework/ControlBase/Text/StringTable.h"

#include <cstdlib>
#include <string>

namespace KX {

namespace {

constexpr char16_t kLookTextPrefix[] = u"LABEL.LOOK.";

// The decimal number after the prefix as the C library reads it: leading blanks and a sign
// allowed, anything that is not a number reads as 0.
int32_t LookIndexOf(const LControl::Text& id)
{
    const uint32_t prefixLength = std::char_traits<char16_t>::length(kLookTextPrefix);
    const LControl::Text rest = id.Mid(prefixLength, id.GetLength() - prefixLength);
    return static_cast<int32_t>(std::strtol(rest.ToNarrow().GetConstBuffer(), nullptr, 10));
}

} // namespace

HRESULT LLabel::ShowLook(int32_t index)
{
    const HRESULT result = LControl::ShowLook(index);
    if (Succeeded(result) && GetStringTable())
        ApplyLookText(index);
    return result;
}

// Every entry of this index is applied in id order, so the last one is what stays.
void LLabel::ApplyLookText(int32_t index)
{
    StringPairArray entries;
    if (Failed(GetStringTable()->GetStringsWithPrefix(Text(kLookTextPrefix), entries)))
        return;
    for (uint32_t entry = 0; entry < entries.GetCount(); ++entry) {
        const auto& pair = *entries.GetAt(entry);
        if (LookIndexOf(pair.m_first) == index)
            SetText(pair.m_second);
    }
}

void LLabel::PostInitialize()
{
    SetNotFocusable(true);
}

LControl::Text LLabel::GetToolTipText() const
{
    return IsTextClipped() ? GetText() : LControl::GetToolTipText();
}

bool LLabel::IsTextClipped() const
{
    const RCPtr<LLook>& look = GetLook(-1);
    if (!look || !look->GetText())
        return false;
    const PointT<int32_t> size = look->GetSize();
    const RectT<float> box = look->GetTextRect(static_cast<float>(size.x), static_cast<float>(size.y));
    const PointT<int32_t> text = look->GetText()->GetTextSize();
    return text.x > box.width + 0.5f || text.y > box.height + 0.5f;
}

} // namespace KX
