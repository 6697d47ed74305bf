/*
 * Maps fonts to the files that hold their faces. A scan lists the font files, reads the names in
 * each and registers every face under its family; GetFileID then finds the family of a font,
 * remembers it, and packs the family index and face style into one number that GetFilePath
 * unpacks. The family list and the font-to-family map are shared statics that belong together: ids
 * and map entries hold for the list they were made from, so both are emptied together.
 */
#include "KXFramework/Renderer/FontRenderer/FontFileInfo.h"

#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/Platform/Drawing/FontCatalog.h"
#include "KXFramework/Renderer/FontRenderer/Font.h"
#include "KXFramework/Renderer/FontRenderer/FontFaceNames.h"
#include "KXFramework/Renderer/RendererHost.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "KXFramework/Utilities/Storage/RCPtrMap.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <climits>

namespace KX {

namespace {

constexpr const char kNoFamily[] =
    "Runtime Error : KX::LFontFileInfo::GetFileID : ZirazoEditor/KXFramework/Renderer/FontRenderer/FontFileInfo : Line 469";

// A family's position here is part of its file ids, so entries must not be reordered or removed
// singly.
RCPtrArray<LFontFileInfo>& Families()
{
    static RCPtrArray<LFontFileInfo> families;
    return families;
}

RCPtrMap<LFont, LFontFileInfo, 8>& FamilyOfFont()
{
    static RCPtrMap<LFont, LFontFileInfo, 8> map;
    return map;
}

WideString& FontsFolder()
{
    static WideString folder;
    return folder;
}

// A font file read through the framework's file, with its size taken once.
class FileBytes : public IFontFileBytes {
public:
    explicit FileBytes(File& file) : m_file(file), m_size(file.GetLength()) {}
    uint64_t GetSize() const override { return m_size; }
    bool ReadAt(uint64_t offset, void* buffer, uint32_t count) override
    {
        // The file reads at 32-bit positions.
        if (offset + count > static_cast<uint64_t>(INT32_MAX))
            return false;
        uint32_t done = 0;
        while (done < count) {
            // A read may deliver fewer bytes than asked for, so the loop continues behind what has
            // arrived; a result of zero or less before count is reached fails the whole read.
            const int32_t read = m_file.Read(static_cast<uint8_t*>(buffer) + done, count - done,
                static_cast<int32_t>(offset + done));
            if (read <= 0)
                return false;
            done += static_cast<uint32_t>(read);
        }
        return true;
    }

private:
    File& m_file;
    uint64_t m_size;
};

// Expects lower-case names, as ReadFontFaceNames delivers them. Any other subfamily, such as
// "light", falls into the regular slot.
int32_t FaceStyleOfSubfamily(const WideString& subfamily)
{
    if (subfamily == FromUtf8("bold"))
        return LFontFileInfo::kBold;
    if (subfamily == FromUtf8("italic"))
        return LFontFileInfo::kItalic;
    if (subfamily == FromUtf8("bold italic"))
        return LFontFileInfo::kBoldItalic;
    return LFontFileInfo::kRegular;
}

bool SameFamily(const WideString& a, const WideString& b)
{
    return a.GetConstBuffer() == b.GetConstBuffer() || a == b;
}

WideString DefaultFaceName()
{
    WideString face;
    float size = 0;
    int32_t style = 0;
    const IRendererHost* host = GetRendererHost();
    // Without a host or a default font the result is empty, which FamilyForFont takes as having no
    // fallback. The default size and style are not used.
    if (!host || Failed(host->GetDefaultFont(face, size, style)))
        return WideString();
    return face;
}

} // namespace

HRESULT LFontFileInfo::ScanFontFiles()
{
    // Cleared before the folder is listed, so a failed listing leaves no families rather than
    // those of the previous scan.
    ClearFamilies();
    std::vector<std::string> files;
    if (!Platform::ListFontFiles(ToUtf8(FontsFolder()), files))
        return E_FAIL;
    for (const std::string& path : files)
        ScanFontFile(FromUtf8(path));
    return S_OK;
}

void LFontFileInfo::SetFontsFolder(const WideString& folder) { FontsFolder() = folder; }

void LFontFileInfo::ClearFamilies()
{
    // The map goes too, since a remembered family would keep its old index and yield ids that name
    // a different family in the new list.
    FamilyOfFont().RemoveAll();
    Families().RemoveAll();
}

// A file that cannot be opened or read adds nothing and does not end the scan.
void LFontFileInfo::ScanFontFile(const WideString& path)
{
    std::vector<FontFaceName> names;
    try {
        File file(path, WideString(), kFileRead);
        if (!file.IsOpen())
            return;
        FileBytes bytes(file);
        names = ReadFontFaceNames(bytes);
    } catch (const ExceptionBase&) {
        return;
    }
    // Registration waits until the whole file has been read, so an exception halfway through
    // leaves none of its faces registered.
    for (const FontFaceName& name : names)
        RegisterFace(name.family, name.subfamily, path);
}

void LFontFileInfo::RegisterFace(const WideString& family, const WideString& subfamily, const WideString& path)
{
    RCPtr<LFontFileInfo> info = FindFamily(family);
    if (!info) {
        RCPtrArray<LFontFileInfo>& families = Families();
        // The count before adding is the position the new family will take in the list.
        info = RCPtr<LFontFileInfo>(new LFontFileInfo(family, static_cast<int32_t>(families.GetCount())));
        families.Add(info);
    }
    // A later file with the same family and face style replaces the earlier one.
    info->m_paths[FaceStyleOfSubfamily(subfamily)] = path;
}

RCPtr<LFontFileInfo> LFontFileInfo::FindFamily(const WideString& family)
{
    const RCPtrArray<LFontFileInfo>& families = Families();
    for (uint32_t index = families.GetCount(); index-- > 0;) {
        const RCPtr<LFontFileInfo>& info = *families.GetAt(index);
        if (SameFamily(info->m_family, family))
            return info;
    }
    return RCPtr<LFontFileInfo>();
}

RCPtr<LFontFileInfo> LFontFileInfo::FamilyForFont(const ConstRCPtr<LFont>& font)
{
    // A remembered answer is used first, so a family registered later does not change the mapping
    // of this font until ClearFamilies runs.
    RCPtr<LFontFileInfo> info = FamilyOfFont().Get(font);
    if (info)
        return info;
    info = FindFamily(font->GetFace());
    if (!info) {
        const WideString fallback = DefaultFaceName();
        if (!fallback.IsEmpty())
            info = FindFamily(fallback);
    }
    if (!info)
        ThrowRuntimeError(kNoFamily);
    // A fallback family is remembered under the requested font as well, so the failed search by
    // face name is not repeated.
    FamilyOfFont().Set(font, info);
    return info;
}

int32_t LFontFileInfo::GetFileID(const ConstRCPtr<LFont>& font)
{
    const RCPtr<LFontFileInfo> info = FamilyForFont(font);
    // Keeps the bold and italic bits and drops underline and strikeout, which need no file of
    // their own: style 5 (bold, underline) becomes 1. In family 2 the id is then 2 * 4 + 1 = 9.
    const int32_t faceStyle = font->GetStyle() & 3;
    if (info->m_paths[faceStyle].IsEmpty())
        info->m_paths[faceStyle] = info->PickPath(faceStyle);
    return info->m_index * 4 + faceStyle;
}

const WideString& LFontFileInfo::PickPath(int32_t faceStyle) const
{
    // Each row starts with the requested style. For bold with just regular and italic files
    // present, bold and bold italic are empty, so regular is chosen.
    static const int32_t kOrders[4][4] = {
        {kRegular, kBold, kItalic, kBoldItalic},
        {kBold, kBoldItalic, kRegular, kItalic},
        {kItalic, kBoldItalic, kRegular, kBold},
        {kBoldItalic, kBold, kItalic, kRegular},
    };
    const int32_t* order = kOrders[faceStyle & 3];
    for (int i = 0; i < 3; ++i)
        if (!m_paths[order[i]].IsEmpty())
            return m_paths[order[i]];
    return m_paths[order[3]];
}

const WideString& LFontFileInfo::GetFilePath(int32_t fileID)
{
    const RCPtrArray<LFontFileInfo>& families = Families();
    // Negative ids need their own test, because -1 / 4 is 0 in C++ and would pass as the first
    // family.
    if (fileID < 0 || static_cast<uint32_t>(fileID / 4) >= families.GetCount())
        return WideString::EmptyString();
    return (*families.GetAt(static_cast<uint32_t>(fileID / 4)))->m_paths[fileID % 4];
}

const RCPtrArray<LFontFileInfo>& LFontFileInfo::GetFamilies() { return Families(); }

} // namespace KX
