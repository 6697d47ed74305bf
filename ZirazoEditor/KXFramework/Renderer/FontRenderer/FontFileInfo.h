#pragma once
// KX::LFontFileInfo: one font family found in the fonts folder, with the file of each of its
// faces. The scan reads the family and subfamily names of every TrueType file and collection;
// each font is then mapped to one family, and a file id (family index x 4 + face style) names
// the file that FreeType opens for it.

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/RCPtrArray.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

class LFont;

class LFontFileInfo : public LRefCountedObject {
public:
    // Face styles: the bold and italic bits of a font's style.
    static constexpr int32_t kRegular = 0;
    static constexpr int32_t kBold = 1;
    static constexpr int32_t kItalic = 2;
    static constexpr int32_t kBoldItalic = 3;

    // Rebuilds the family list from the fonts folder ("*.ttf" first, then "*.ttc"); E_FAIL when
    // there is no fonts folder. Unreadable files and malformed fonts add nothing.
    static HRESULT ScanFontFiles();
    // Where ScanFontFiles looks: empty (the default) for the system's fonts, else that folder.
    static void SetFontsFolder(const StringT<char16_t, char>& folder);
    // Empties the family list and the font-to-family map.
    static void ClearFamilies();

    // The font's file id: its family (by face name, else the system's default face) and the first
    // file of that family that fits its style. Throws a Runtime Error when neither face is there.
    static int32_t GetFileID(const ConstRCPtr<LFont>& font);
    // The file of a file id, or the shared empty string for an id that names no family.
    static const StringT<char16_t, char>& GetFilePath(int32_t fileID);

    static const RCPtrArray<LFontFileInfo>& GetFamilies();
    // Reads the names of one file and registers every face it holds under that path.
    static void ScanFontFile(const StringT<char16_t, char>& path);
    // Files the path as the family's file of that subfamily ("bold", "italic", "bold italic",
    // any other: regular); makes the family when it is new.
    static void RegisterFace(const StringT<char16_t, char>& family, const StringT<char16_t, char>& subfamily,
        const StringT<char16_t, char>& path);

    const StringT<char16_t, char>& GetFamilyName() const noexcept { return m_family; }
    const StringT<char16_t, char>& GetPath(int32_t faceStyle) const { return m_paths[faceStyle & 3]; }
    int32_t GetIndex() const noexcept { return m_index; }

protected:
    LFontFileInfo(const StringT<char16_t, char>& family, int32_t index) : m_family(family), m_index(index) {}
    ~LFontFileInfo() override = default;

private:
    static RCPtr<LFontFileInfo> FindFamily(const StringT<char16_t, char>& family);
    static RCPtr<LFontFileInfo> FamilyForFont(const ConstRCPtr<LFont>& font);
    // The first path that is not empty in the fallback order of the face style; the last one
    // of the order is taken as it is.
    const StringT<char16_t, char>& PickPath(int32_t faceStyle) const;

    StringT<char16_t, char> m_family;
    // Indexed by face style: regular, bold, italic, bold italic.
    StringT<char16_t, char> m_paths[4];
    int32_t m_index{0};
};

} // namespace KX
