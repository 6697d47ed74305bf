// A control's looks: which look shows, the look weights, the regions looks draw in, the pixel
// test of transparent hit testing, and the text descriptor the showing look lays its text out with.

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Text/FontDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/ControlBase/Looks/LookDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/SkinDescriptor.h"
#include "KXFramework/ControlBase/Regions/ExtentLimits.h"

#include <algorithm>
#include <vector>

namespace KX {

namespace {

constexpr uint32_t kTransparentWhite = 0x00FFFFFFu;

double ClampLarge(double value)
{
    return std::clamp(value, -kLargestExtent, kLargestExtent);
}

const RCPtr<LLook>& NoLook()
{
    static const RCPtr<LLook> none;
    return none;
}

} // namespace

// ---------------------------------------------------------------- which look shows

const RCPtr<LLook>& LControl::GetLook(int32_t index) const
{
    if (index >= 0 && uint32_t(index) < m_looks.GetCount())
        return *m_looks.GetAt(uint32_t(index));
    const int32_t active = GetActiveLookIndex();
    if (active >= 0)
        return *m_looks.GetAt(uint32_t(active));
    for (uint32_t look = 0; look < m_looks.GetCount(); ++look)
        if (*m_looks.GetAt(look))
            return *m_looks.GetAt(look);
    return NoLook();
}

// Asked for every child's position and every look clip of a paint, of knobs that hold a look for
// each frame: the plain slots and weights are walked.
int32_t LControl::GetActiveLookIndex() const
{
    const RCPtr<LLook>* looks = m_looks.GetData();
    const float* weights = m_lookWeights.GetData();
    const uint32_t weighted = looks && weights ? std::min(m_looks.GetCount(), m_lookWeights.GetCount()) : 0;
    for (uint32_t look = 0; look < weighted; ++look)
        if (weights[look] > 0.0f && looks[look])
            return int32_t(look);
    return -1;
}

RectT<double> LControl::GetVisualPartRect(int32_t lookIndex) const
{
    const RCPtr<LLook>& look = GetLook(lookIndex);
    if (!look)
        return {0.0, 0.0, ClampLarge(m_size.x), ClampLarge(m_size.y)};
    const RectT<int32_t>& client = look->GetClientRect();
    return {double(client.x), double(client.y), double(client.width), double(client.height)};
}

RectT<double> LControl::GetActiveLookRect() const
{
    return GetVisualPartRect(-1);
}

RectT<int32_t> LControl::GetPixelBoundsRect() const
{
    const PointT<int32_t> origin = m_scrollOffset.Round();
    const RCPtr<LLook>& look = GetLook(-1);
    const PointT<int32_t> size = look ? PointT<int32_t>{look->GetClientRect().width, look->GetClientRect().height} : m_size.Round();
    return {origin.x, origin.y, size.x, size.y};
}

std::vector<RectT<int32_t>> LControl::ShowingClientRects() const
{
    std::vector<RectT<int32_t>> rects;
    for (uint32_t look = 0; look < m_looks.GetCount(); ++look)
        if (*m_looks.GetAt(look) && GetLookWeight(look) > 0.0f)
            rects.push_back((*m_looks.GetAt(look))->GetClientRect());
    // A control that shows no look still holds its children in its whole area.
    if (rects.empty())
        rects.push_back(GetVisualPartRect(-1).Round());
    return rects;
}

PointT<int32_t> LControl::GetShowingLookFarMargins() const
{
    const RCPtr<LLook>& look = GetLook(-1);
    if (!look)
        return {0, 0};
    const RectT<int32_t>& client = look->GetClientRect();
    const PointT<int32_t> size = look->GetSize();
    return {size.x - client.x - client.width, size.y - client.y - client.height};
}

// ---------------------------------------------------------------- adding and weighting looks

HRESULT LControl::AddLook(const RCPtr<LLook>& look)
{
    const HRESULT result = m_looks.Add(look);
    while (m_lookWeights.GetCount() < m_looks.GetCount())
        m_lookWeights.Add(0.0f);
    return result;
}

HRESULT LControl::ShowLook(int32_t index)
{
    if (index < 0)
        return E_INVALIDARG;
    return SetLookOpacity(uint32_t(index), 1.0f, true);
}

HRESULT LControl::SetLookOpacity(uint32_t index, float weight, bool exclusive)
{
    if (index >= m_looks.GetCount())
        return E_INVALIDARG;
    bool changed = false;
    if (weight >= 0.0f && weight <= 1.0f && *m_lookWeights.GetAt(index) != weight) {
        *m_lookWeights.GetAt(index) = weight;
        changed = true;
    }
    // A knob shows one look of one per frame: the others are cleared over the plain weights.
    float* weights = m_lookWeights.GetData();
    const uint32_t weightCount = m_lookWeights.GetCount();
    for (uint32_t other = 0; exclusive && other < weightCount; ++other)
        if (other != index && weights[other] != 0.0f) {
            weights[other] = 0.0f;
            changed = true;
        }
    if (changed)
        Invalidate({0.0, 0.0, m_size.x, m_size.y}, ClipsToParent());
    return S_OK;
}

// ---------------------------------------------------------------- run-time parts

HRESULT LControl::SetLookVisualPart(const ConstRCPtr<LVisualPart>& part, uint32_t index)
{
    if (index >= m_looks.GetCount() || !*m_looks.GetAt(index))
        return E_FAIL;
    if (!part)
        return E_INVALIDARG;
    return LookPartChanged(index, (*m_looks.GetAt(index))->SetClientVisualPart(part) == 0);
}

HRESULT LControl::SetLookBitmap(const ConstRCPtr<LBitmap>& bitmap, uint32_t index, bool tile)
{
    if (index >= m_looks.GetCount() || !*m_looks.GetAt(index))
        return E_FAIL;
    if (!bitmap)
        return E_INVALIDARG;
    return LookPartChanged(index, (*m_looks.GetAt(index))->SetBitmap(bitmap, tile) == 0);
}

HRESULT LControl::SetLookTextPart(int32_t index, const ConstRCPtr<LVisualPart>& part)
{
    const RCPtr<LLook>& look = GetLook(index);
    if (!look || (index >= 0 && uint32_t(index) >= m_looks.GetCount()))
        return E_FAIL;
    if (!part)
        return E_INVALIDARG;
    uint32_t at = 0;
    while (m_looks.GetAt(at)->Get() != look.Get())
        ++at;
    return LookPartChanged(at, look->SetTextPart(part) == 0);
}

HRESULT LControl::UpdateLook(const ConstRCPtr<LBitmap>& image, int32_t partCode, int32_t lookIndex, bool flag)
{
    if (lookIndex < 0 || uint32_t(lookIndex) >= m_looks.GetCount() || !*m_looks.GetAt(uint32_t(lookIndex)))
        return E_FAIL;
    LLook& look = **m_looks.GetAt(uint32_t(lookIndex));
    ConstRCPtr<LVisualPart> part;
    if (image) {
        const ResizeType resize = partCode == 3 ? ResizeType::Center : ResizeType::Stretch;
        const ConstRCPtr<LVisualPartDescriptor> descriptor =
            LVisualPartDescriptor::GetAnonymousBitmapPart(image, resize, 1.0f, ImageReference());
        part = descriptor ? descriptor->GetVisualPart() : ConstRCPtr<LVisualPart>();
    }
    const bool changed = look.GetOverlayPart().Get() != part.Get() || look.GetOverlayReplacesClient() == flag;
    look.SetOverlayPart(part);
    look.SetOverlayReplacesClient(!flag);
    return LookPartChanged(uint32_t(lookIndex), changed);
}

HRESULT LControl::SetAllLooksBitmap(const ConstRCPtr<LBitmap>& bitmap, bool tile)
{
    if (!bitmap)
        return E_INVALIDARG;
    HRESULT result = S_FALSE;
    for (uint32_t look = m_looks.GetCount(); look-- > 0;)
        if (*m_looks.GetAt(look) && SetLookBitmap(bitmap, look, tile) == S_OK)
            result = S_OK;
    return result;
}

// Every look of weight above 0 is on screen (a cross-fade draws several), so each one's change is redrawn.
HRESULT LControl::LookPartChanged(uint32_t index, bool changed)
{
    if (!changed)
        return S_FALSE;
    if (GetLookWeight(index) > 0.0f)
        Invalidate({0.0, 0.0, m_size.x, m_size.y}, ClipsToParent());
    return S_OK;
}

LControl::Text LControl::GetLookName(uint32_t index) const
{
    if (index >= m_looks.GetCount())
        return Text::Format(u"Undefined Look Index %02u:", index);
    return Text::Format(u"Look Index %02u:", index);
}

// ---------------------------------------------------------------- regions

HRESULT LControl::SetLookRegion(int32_t index, const RectList& region)
{
    const RCPtr<LLook>& look = GetLook(index);
    if (!look)
        return E_INVALIDARG;
    look->GetRegion().Clear();
    look->GetRegion().AppendCopy(region);
    return S_OK;
}

void LControl::ClearLookRegions()
{
    for (uint32_t look = m_looks.GetCount(); look-- > 0;)
        if (*m_looks.GetAt(look))
            (*m_looks.GetAt(look))->GetRegion().Clear();
}

void LControl::ClearLookRegion(int32_t index)
{
    if (const RCPtr<LLook>& look = GetLook(index))
        look->GetRegion().Clear();
}

HRESULT LControl::SetLookRegionExcluding(uint32_t a, uint32_t b)
{
    if (a >= m_looks.GetCount() || b >= m_looks.GetCount() || !*m_looks.GetAt(a) || !*m_looks.GetAt(b))
        return E_INVALIDARG;
    RectList& region = (*m_looks.GetAt(a))->GetRegion();
    region.Clear();
    region.AddRect(PixelRect{0, 0, int32_t(m_size.x + 0.5), int32_t(m_size.y + 0.5)});
    region.SubtractList((*m_looks.GetAt(b))->GetRegion());
    Invalidate({0.0, 0.0, m_size.x, m_size.y}, ClipsToParent());
    return S_OK;
}

// ---------------------------------------------------------------- pixels

uint32_t LControl::GetLookPixel(PointT<double> point, int32_t lookIndex)
{
    if (lookIndex < 0 || uint32_t(lookIndex) >= m_looks.GetCount() || !*m_looks.GetAt(uint32_t(lookIndex)))
        return kTransparentWhite;
    return (*m_looks.GetAt(uint32_t(lookIndex)))->GetColorAtPoint(point.Round());
}

// True when no showing look has a pixel there.
bool LControl::IsTransparentAt(PointT<double> point)
{
    for (uint32_t look = 0; look < m_looks.GetCount(); ++look)
        if (GetLookWeight(look) > 0.0f && (GetLookPixel(point, int32_t(look)) >> 24) != 0)
            return false;
    return true;
}

// ---------------------------------------------------------------- the looks of a descriptor

void LControl::CreateLooks()
{
    // The weights stay: a control re-skinned in place keeps showing the look it showed. Looks the
    // new descriptor adds start hidden; weights of looks it no longer has go. A look whose entry
    // draws the same parts as the one it was made from is kept with its laid-out text, taking the
    // state a new look would start with; the others are made anew.
    const LSkinDescriptor* skin = m_descriptor ? m_descriptor->GetSkinDescriptor().Get() : nullptr;
    const LookList* looks = skin ? skin->GetLookList().Get() : nullptr;
    const uint32_t count = looks ? looks->GetCount() : 0;
    const bool wrap = m_textOverflow.x == LFontDescriptor::kOverflowWrap;
    m_looks.SetCount(count);
    for (uint32_t index = 0; index < count; ++index) {
        const RCPtr<LLookDescriptor>& descriptor = *looks->GetAt(index);
        RCPtr<LLook>& look = *m_looks.GetAt(index);
        if (!descriptor)
            look = RCPtr<LLook>();
        else if (look && look->DrawsAsEntry(descriptor.Get()))
            look->TakeEquivalentEntry(descriptor, wrap);
        else
            look = LLook::Create(descriptor, wrap);
    }
    while (m_lookWeights.GetCount() < count)
        m_lookWeights.Add(0.0f);
    if (m_lookWeights.GetCount() > count)
        m_lookWeights.Remove(count, m_lookWeights.GetCount() - count);
    ResizeLooks();
}

void LControl::ResizeLooks()
{
    const float scale = float(GetScaleFactor());
    const PointT<int32_t> size = m_size.Round();
    for (uint32_t look = 0; look < m_looks.GetCount(); ++look)
        if (const RCPtr<LLook>& entry = *m_looks.GetAt(look))
            entry->SetScaleAndSize(scale, size.x, size.y);
}

void LControl::GiveLooksText()
{
    // The looks of one font and colour lay the text out alike: the first to take the text parses
    // and measures it, the others take over its line.
    const LFontText* laidOut = nullptr;
    for (uint32_t look = m_looks.GetCount(); look-- > 0;) {
        const RCPtr<LLook>& entry = *m_looks.GetAt(look);
        if (!entry)
            continue;
        const RCPtr<LFontText>& text = entry->GetText();
        if (!text) {
            entry->SetText(m_text);
            continue;
        }
        if (laidOut ? text->SetTextFrom(m_text, *laidOut) : text->SetText(m_text))
            laidOut = text.Get();
    }
}

void LControl::GiveLooksFont(const ConstRCPtr<LFont>& font)
{
    // As with the text: of the looks with one text and colour, the first to take the font lays the
    // text out again, the others take over its line.
    std::vector<const LFontText*> laidOut;
    for (uint32_t look = m_looks.GetCount(); look-- > 0;) {
        const RCPtr<LLook>& entry = *m_looks.GetAt(look);
        if (!entry)
            continue;
        const RCPtr<LFontText>& text = entry->GetText();
        if (!text) {
            entry->SetFont(font);
            continue;
        }
        const auto alike = std::find_if(laidOut.begin(), laidOut.end(), [&](const LFontText* other) {
            return other->GetDefaultColor() == text->GetDefaultColor() && other->GetRawText() == text->GetRawText();
        });
        if (alike != laidOut.end())
            text->SetFontFrom(font, **alike);
        else if (text->SetFont(font))
            laidOut.push_back(text.Get());
    }
}

// ---------------------------------------------------------------- the text descriptor

ConstRCPtr<LLookTextDescriptor> LControl::GetEffectiveTextDescriptor() const
{
    RCPtr<LFontDescriptor> font = LFontDescriptor::Create();
    if (m_font) {
        font->family = m_font->GetFace();
        font->size = m_font->GetSize();
        font->style = m_font->GetStyle();
    }
    font->xOverflow = m_textOverflow.x;
    font->yOverflow = m_textOverflow.y;
    for (uint32_t look = m_looks.GetCount(); look-- > 0;) {
        const RCPtr<LLook>& entry = *m_looks.GetAt(look);
        if (!entry || GetLookWeight(look) == 0.0f || !entry->GetDescriptor())
            continue;
        const ConstRCPtr<LLookTextDescriptor> text = entry->GetDescriptor()->GetEffectiveText();
        if (!text)
            continue;
        if (const LFontDescriptor* own = text->GetFont().Get()) {
            if (!own->family.IsEmpty())
                font->family = own->family;
            if (own->style != -1)
                font->style = own->style;
            if (own->size != 0.0f)
                font->size = own->sizeIsRelative ? own->size * font->size : own->size;
            if (own->xOverflow != -1)
                font->xOverflow = own->xOverflow;
            if (own->yOverflow != -1)
                font->yOverflow = own->yOverflow;
        }
        return ConstRCPtr<LLookTextDescriptor>(
            new LLookTextDescriptor(text->GetPlacement(), text->GetTextPart(), ConstRCPtr<LFontDescriptor>(font)));
    }
    return ConstRCPtr<LLookTextDescriptor>();
}

} // namespace KX
