#pragma once
// The library's record of one preset: where its file lies and the author, notes, tags and
// favourite mark kept about it. The entry holds the name.

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/ParamValues.h"
#include "KXFramework/Utilities/Storage/SimpleFixedArray.h"
#include "Panel/Engine/ZirazoInfoIds.h"

#include <string>

namespace KX {

// The library information a preset file holds in front of its parameters is by value id
// (ZirazoInfoIds.h); a tag slot holds 0 for no tag. The favourite mark is the library's own and is
// not in the file.

inline constexpr bool IsZirazoTagId(uint32_t id)
{
    return id >= kZirazoFirstTagId && id < kZirazoFirstTagId + kZirazoTagSlotCount;
}

using ZirazoTags = SimpleFixedArray<uint8_t, kZirazoTagSlotCount>;

// A tag slot's value as a tag number: 1 to 24 name a tag. 0, an empty value and any other number
// (a raw byte an instrument's dump may carry in the slot) are no tag, so that no tag shows without
// its name.
uint8_t ZirazoTagNumberOf(const VariantFast& value);

class LZirazoDescriptor : public virtual LRefCountedObject {
public:
    using ValueList = IArray<ParamValueT<VariantFast>>;

    // The file path is re-rooted into the presets folder: only its file name is kept.
    static void Create(RCPtr<LZirazoDescriptor>& out, const WideString& path, const WideString& author,
                       const WideString& notes, const IArray<uint8_t>& tags, bool favourite);
    static RCPtr<LZirazoDescriptor> Create(const WideString& path, const WideString& author,
                                           const WideString& notes, const IArray<uint8_t>& tags, bool favourite);

    // The descriptor contract of the library template.
    RCPtr<LZirazoDescriptor> Clone() const;
    void ToVariant(VariantFast& out) const;
    static RCPtr<LZirazoDescriptor> FromVariant(const VariantFast& value);
    bool IsEqual(const LZirazoDescriptor& other) const;

    const WideString& GetFilePath() const { return m_filePath; }
    // The same path in UTF-8, made once: the browser looks for every file on each search keystroke.
    const std::string& GetFilePathUtf8() const { return m_filePathUtf8; }
    const WideString& GetAuthor() const { return m_author; }
    const WideString& GetNotes() const { return m_notes; }
    const ZirazoTags& GetTags() const { return m_tags; }
    bool IsFavourite() const { return m_favourite; }
    void SetFavourite(bool favourite) { m_favourite = favourite; }

private:
    LZirazoDescriptor() = default;
    ~LZirazoDescriptor() override = default;

    WideString m_filePath;
    std::string m_filePathUtf8;
    WideString m_author;
    WideString m_notes;
    ZirazoTags m_tags;
    bool m_favourite = false;
};

// Readers of the library information held in a preset's values (the ids above).
// S_OK, or E_INVALIDARG (the output untouched) when the list lacks the ids.
HRESULT ReadZirazoTags(const LZirazoDescriptor::ValueList& values, ZirazoTags& tags);
HRESULT ReadZirazoAuthor(const LZirazoDescriptor::ValueList& values, WideString& author);
HRESULT ReadZirazoNotes(const LZirazoDescriptor::ValueList& values, WideString& notes);

} // namespace KX
