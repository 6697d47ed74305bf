/*
 * Builds look parts, compares them and files them in one table that the whole process shares. The
 * factories refuse input with neither image nor colour, build a candidate and pass it to the named
 * or anonymous interning, together with the order and equality defined here. Lookup, listing and
 * renaming go through the same table, and the first two can also draw on the current look storage.
 * A part makes its drawable only on demand, and ReleaseInternalReferences takes the part out of
 * the table again.
 */
#include "KXFramework/ControlBase/Looks/VisualPartDescriptor.h"

#include "KXFramework/ControlBase/Looks/LookStorage.h"
#include "KXFramework/Utilities/Storage/LiveRegistry.h"
#include "KXFramework/ControlBase/Looks/VisualPart.h"
#include "KXFramework/Utilities/Graphics/ValueTable.h"
#include "KXFramework/Utilities/Storage/KXFile.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <vector>

namespace KX {
namespace {

// A local static is built on the first call, so a part made during the start-up of another source
// file still finds a table.
ValueTable<LVisualPartDescriptor>& PartTable()
{
    static ValueTable<LVisualPartDescriptor> table;
    return table;
}

constexpr float kAlphaTolerance = 1.1920929e-6f;

// -1, 0 or 1: equal sizes are not ordered; a smaller area, then width, then height comes first.
int CompareSizes(int32_t widthA, int32_t heightA, int32_t widthB, int32_t heightB)
{
    // Areas are multiplied in 64 bits, since 65536 by 65536 no longer fits in 32. A 10 by 10
    // rectangle comes before 5 by 30, and 4 by 6 before 6 by 4.
    const int64_t areaA = int64_t{widthA} * heightA, areaB = int64_t{widthB} * heightB;
    if (areaA != areaB)
        return areaA < areaB ? -1 : 1;
    if (widthA != widthB)
        return widthA < widthB ? -1 : 1;
    // Reached with equal areas and widths, so the heights can differ only when the width is zero.
    if (heightA != heightB)
        return heightA < heightB ? -1 : 1;
    return 0;
}

// Equality is asked first, so two references without a file name count as equal whatever their
// rectangles hold. A 2 stands for a pair neither equal nor ordered, which the part's operator<
// turns into false.
int CompareReferences(const ImageReference& a, const ImageReference& b)
{
    if (a == b)
        return 0;
    return a < b ? -1 : (b < a ? 1 : 2);
}

// -1, 0, 1, or 2 for a pair neither ordered nor equal.
int CompareColorizers(const ConstRCPtr<LColorizer>& a, const ConstRCPtr<LColorizer>& b)
{
    if (!a || !b)
        return a ? 1 : (b ? -1 : 0);
    if (*a == b.Get())
        return 0;
    if (*a < b.Get())
        return -1;
    return *b < a.Get() ? 1 : 2;
}

auto PartAtMost = [](const LVisualPartDescriptor& entry, const LVisualPartDescriptor& key) { return entry.IsAtMost(key); };
auto PartEqual = [](const LVisualPartDescriptor& entry, const LVisualPartDescriptor& key) { return entry.IsEqual(&key); };

} // namespace

// The whole numbers first: the parts filed at a start are cut from a few images, and most
// comparisons end there without comparing the names letter by letter.
bool ImageReference::operator==(const ImageReference& other) const
{
    if (!fileName.IsEmpty() && (x != other.x || y != other.y || width != other.width || height != other.height))
        return false;
    return fileName.Compare(other.fileName, false) == 0;
}

bool ImageReference::operator<(const ImageReference& other) const
{
    const int32_t byName = fileName.Compare(other.fileName, false);
    if (byName != 0 || fileName.IsEmpty())
        return byName < 0;
    // Cuts of one size from one file go by x, then y: 16 by 16 at x 0 comes before the same size
    // at x 16. Different sizes go by area first.
    if (width == other.width && height == other.height)
        return x != other.x ? x < other.x : y < other.y;
    return CompareSizes(width, height, other.width, other.height) < 0;
}

WideString ImageReference::ToString() const
{
    return GetFileName(fileName) + WideString::Format(u":%d:%d:%d:%d", y, x, y + height, x + width);
}

LVisualPartDescriptor::LVisualPartDescriptor(const WideString& name, const ImageReference& image, ResizeType resize,
    const ConstRCPtr<LColorizer>& colorizer, BitmapSize size, float alphaModulation, const ImageReference& mask)
    : m_name(name), m_image(image), m_size(size), m_resize(resize), m_colorizer(colorizer),
      m_alphaModulation(alphaModulation), m_mask(mask)
{
    // With an image the size is that of the cut, whatever the caller passed; only a colour part
    // keeps its given size.
    if (!image.fileName.IsEmpty())
        m_size = {image.width, image.height};
}

bool LVisualPartDescriptor::IsEqual(const LVisualPartDescriptor* other) const
{
    if (!other || !(m_image == other->m_image) || m_size.width != other->m_size.width
        || m_size.height != other->m_size.height || m_resize != other->m_resize || !(m_mask == other->m_mask))
        return false;
    if (static_cast<bool>(m_colorizer) != static_cast<bool>(other->m_colorizer)
        || (m_colorizer && !m_colorizer->IsEqual(other->m_colorizer.Get())))
        return false;
    if (std::fabs(m_alphaModulation - other->m_alphaModulation) >= kAlphaTolerance)
        return false;
    // Bitmap identity counts only for parts made straight from an unnamed bitmap. For an image
    // part m_bitmap is a cache that LVisualPart::Create may fill later, and filling it leaves this
    // equality as it was.
    return m_bitmapFlag == other->m_bitmapFlag && (!m_bitmapFlag || m_bitmap.Get() == other->m_bitmap.Get());
}

bool LVisualPartDescriptor::operator==(const LVisualPartDescriptor* other) const
{
    return IsEqual(other) && m_name.Compare(other->m_name, false) == 0;
}

bool LVisualPartDescriptor::operator<(const LVisualPartDescriptor* other) const
{
    if (!other)
        return false;
    // Each later step runs only while the earlier ones found no difference, so the first differing
    // field decides.
    int order = CompareReferences(m_image, other->m_image);
    if (order == 0)
        order = CompareSizes(m_size.width, m_size.height, other->m_size.width, other->m_size.height);
    if (order == 0 && m_resize != other->m_resize)
        order = m_resize < other->m_resize ? -1 : 1;
    if (order == 0)
        order = CompareColorizers(m_colorizer, other->m_colorizer);
    if (order == 0 && m_alphaModulation != other->m_alphaModulation)
        order = m_alphaModulation < other->m_alphaModulation ? -1 : 1;
    if (order == 0)
        order = CompareReferences(m_mask, other->m_mask);
    if (order == 0 && m_bitmapFlag != other->m_bitmapFlag)
        order = m_bitmapFlag ? 1 : -1;
    if (order == 0 && m_bitmap.Get() != other->m_bitmap.Get())
        order = reinterpret_cast<uintptr_t>(m_bitmap.Get()) < reinterpret_cast<uintptr_t>(other->m_bitmap.Get()) ? -1 : 1;
    if (order != 0)
        return order == -1;
    return m_name.Compare(other->m_name, true) < 0;
}

bool LVisualPartDescriptor::IsAtMost(const LVisualPartDescriptor& other) const
{
    // Filing walks the table by this test: the order alone settles half its steps.
    return *this < &other || (IsEqual(&other) && m_name.Compare(other.m_name, false) == 0);
}

WideString LVisualPartDescriptor::ToString() const
{
    WideString first = m_image.ToString();
    // A part made from an unnamed bitmap has no file to name, so the bitmap's address in hex takes
    // the place of the image text.
    if (m_bitmapFlag)
        first = WideString(StringT<char, char16_t>::Format("%" PRIX64, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(m_bitmap.Get()))));
    const WideString colorizer = m_colorizer ? m_colorizer->GetName() : WideString();
    // Twenty significant digits keep nearby alphas apart in the text: 0.5 prints as 0.5, but the
    // float nearest 0.1 as 0.10000000149011611938.
    return first + WideString::Format(u":%d:%d:%d:", m_size.width, m_size.height, static_cast<int32_t>(m_resize))
        + colorizer + WideString(StringT<char, char16_t>::Format(":%.20g:", static_cast<double>(m_alphaModulation)))
        + m_mask.ToString();
}

HRESULT LVisualPartDescriptor::ReleaseInternalReferences()
{
    PartTable().Remove(this);
    return ReportInternalRelease(*this);
}

ConstRCPtr<LVisualPartDescriptor> LVisualPartDescriptor::InternNamedPart(const RCPtr<LVisualPartDescriptor>& candidate)
{
    return InternNamed(PartTable(), candidate, PartAtMost, PartEqual);
}

ConstRCPtr<LVisualPartDescriptor> LVisualPartDescriptor::InternAnonymousPart(const RCPtr<LVisualPartDescriptor>& candidate)
{
    return InternAnonymous(PartTable(), candidate, PartAtMost, PartEqual);
}

ConstRCPtr<LVisualPartDescriptor> LVisualPartDescriptor::CreateImagePart(const WideString& name,
    const ImageReference& image, ResizeType resize, const ConstRCPtr<LColorizer>& colorizer, float alphaModulation,
    const ImageReference& mask)
{
    // A name of the anonymous form is refused, because those names are made from a part's values.
    if (name.IsEmpty() || IsAnonymousEntryName(name) || image.fileName.IsEmpty())
        return {};
    return InternNamedPart(RCPtr<LVisualPartDescriptor>(
        new LVisualPartDescriptor(name, image, resize, colorizer, {}, alphaModulation, mask)));
}

ConstRCPtr<LVisualPartDescriptor> LVisualPartDescriptor::CreateColorPart(const WideString& name,
    const ConstRCPtr<LColorizer>& colorizer, BitmapSize size, ResizeType resize, float alphaModulation,
    const ImageReference& mask)
{
    // Without an image a part has only its colorizer to paint with; LVisualPart::Draw throws when
    // it has neither bitmap nor colorizer.
    if (name.IsEmpty() || IsAnonymousEntryName(name) || !colorizer)
        return {};
    return InternNamedPart(RCPtr<LVisualPartDescriptor>(
        new LVisualPartDescriptor(name, {}, resize, colorizer, size, alphaModulation, mask)));
}

ConstRCPtr<LVisualPartDescriptor> LVisualPartDescriptor::GetAnonymousImagePart(const ImageReference& image,
    ResizeType resize, const ConstRCPtr<LColorizer>& colorizer, float alphaModulation, const ImageReference& mask)
{
    if (image.fileName.IsEmpty())
        return {};
    return InternAnonymousPart(RCPtr<LVisualPartDescriptor>(
        new LVisualPartDescriptor({}, image, resize, colorizer, {}, alphaModulation, mask)));
}

ConstRCPtr<LVisualPartDescriptor> LVisualPartDescriptor::GetAnonymousColorPart(const ConstRCPtr<LColorizer>& colorizer,
    BitmapSize size, ResizeType resize, float alphaModulation, const ImageReference& mask)
{
    if (!colorizer)
        return {};
    return InternAnonymousPart(RCPtr<LVisualPartDescriptor>(
        new LVisualPartDescriptor({}, {}, resize, colorizer, size, alphaModulation, mask)));
}

ConstRCPtr<LVisualPartDescriptor> LVisualPartDescriptor::GetAnonymousBitmapPart(const ConstRCPtr<LBitmap>& bitmap,
    ResizeType resize, float alphaModulation, const ImageReference& mask)
{
    if (!bitmap)
        return {};
    const ConstRCPtr<LBitmap> root = bitmap->GetSource() ? bitmap->GetSource() : bitmap;
    if (!root->GetName().IsEmpty()) {
        // A 16 by 16 cut at x 32 of a named image is described just like that file and rectangle
        // given directly, so both routes lead to the same anonymous part.
        const ImageReference image{root->GetName(), bitmap->GetX(), bitmap->GetY(), bitmap->GetSize().width,
            bitmap->GetSize().height};
        ConstRCPtr<LVisualPartDescriptor> part =
            GetAnonymousImagePart(image, resize, bitmap->GetColorizer(), alphaModulation, mask);
        // With the bitmap set, LVisualPart::Create loads no image file. The flag is not set here,
        // so equality still goes by file and rectangle.
        const_cast<LVisualPartDescriptor&>(*part).m_bitmap = bitmap;
        return part;
    }
    RCPtr<LVisualPartDescriptor> candidate(new LVisualPartDescriptor(
        {}, {}, resize, bitmap->GetColorizer(), bitmap->GetSize(), alphaModulation, mask));
    candidate->m_bitmap = bitmap;
    // Set before interning, because equality, order and the text form all read the flag and the
    // bitmap.
    candidate->m_bitmapFlag = true;
    return InternAnonymousPart(candidate);
}

ConstRCPtr<LVisualPartDescriptor> LVisualPartDescriptor::FindPart(const WideString& name, bool loadFromStorage)
{
    // The table answers first; the storage is asked only on a miss, with the caller's permission
    // and when there is one.
    if (ConstRCPtr<LVisualPartDescriptor> found = PartTable().FindByName(name))
        return found;
    const ILookStorage* storage = loadFromStorage ? CurrentLookStorage() : nullptr;
    return storage ? ConstRCPtr<LVisualPartDescriptor>(storage->GetPart(name)) : ConstRCPtr<LVisualPartDescriptor>();
}

uint32_t LVisualPartDescriptor::GetPartNames(StringArrayT<char16_t, char>& names, bool includeAnonymous)
{
    const ILookStorage* storage = CurrentLookStorage();
    return GatherNames(PartTable(), names, includeAnonymous,
        storage ? storage->GetPartNames() : StringArrayT<char16_t, char>());
}

HRESULT LVisualPartDescriptor::RenamePart(const WideString& oldName, const WideString& newName)
{
    StringArrayT<char16_t, char> names;
    GetPartNames(names, false);
    return RenameEntry<LVisualPartDescriptor>(PartTable(), names, oldName, newName,
        [](const WideString& name) { return FindPart(name, false); });
}

ConstRCPtr<LVisualPart> LVisualPartDescriptor::GetVisualPart() const
{
    if (!m_visualPart) {
        // The new part keeps a counted pointer to this descriptor, and this cache holds one to the
        // part. Counting the cached one as internal lets LVisualPart::ReleaseInternalReferences
        // undo the cycle; with a count of zero that method does nothing.
        m_visualPart = LVisualPart::Create(ConstRCPtr<LVisualPartDescriptor>(this));
        if (m_visualPart)
            m_visualPart.GetPointee()->IncrementInternalReferences();
    }
    return m_visualPart;
}

// Defined here because the header only declares LVisualPart, while destroying the cached pointer
// can need the full class.
LVisualPartDescriptor::~LVisualPartDescriptor() = default;

} // namespace KX
