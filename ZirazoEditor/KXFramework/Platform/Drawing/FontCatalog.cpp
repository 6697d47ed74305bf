/*
 * Asks fontconfig for its faces and turns them into two sorted lists: one display name per font
 * family, and the paths of TrueType files. Both lists go through ListFaces, which requests just
 * the properties the caller reads, and results gather in an ordered map or set, so duplicates
 * collapse and the order does not depend on fontconfig's. A named folder is read from disk
 * instead, without fontconfig. Nothing is cached between calls, so each call lists again.
 */
#include "KXFramework/Platform/Drawing/FontCatalog.h"

#include "KXFramework/Platform/Files/PosixFiles.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>

namespace KX::Platform {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

// Every face fontconfig knows, with the given properties.
std::unique_ptr<FcFontSet, FontSetDeleter> ListFaces(std::initializer_list<const char*> properties)
{
    if (!FcInit())
        return nullptr;
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetCreate());
    if (!pattern || !objects)
        return nullptr;
    for (const char* property : properties)
        FcObjectSetAdd(objects.get(), property);
    // The empty pattern matches every face, and the null configuration means the current one. The
    // returned set owns its patterns and their strings, so callers keep it alive while they read
    // faces.
    return std::unique_ptr<FcFontSet, FontSetDeleter>(FcFontList(nullptr, pattern.get(), objects.get()));
}

// Copies the string out, because fontconfig's pointer belongs to the face. A missing value and an
// index past the last one both give an empty string, which LastEnglish uses as its end mark.
std::string StringAt(FcPattern* face, const char* property, int index)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(face, property, index, &value) != FcResultMatch || !value)
        return std::string();
    return reinterpret_cast<const char*>(value);
}

int IntegerOf(FcPattern* face, const char* property, int fallback)
{
    int value = fallback;
    // The result needs no check: a property that is absent or not a single number leaves value at
    // the fallback.
    FcPatternGetInteger(face, property, 0, &value);
    return value;
}

// The last English value of a localised property (the last value at all when none is English).
std::string LastEnglish(FcPattern* face, const char* property, const char* languageProperty)
{
    std::string found;
    std::string any;
    for (int index = 0;; ++index) {
        const std::string value = StringAt(face, property, index);
        if (value.empty())
            break;
        any = value;
        const std::string language = StringAt(face, languageProperty, index);
        // A value without a language counts as English. With values A (en), B (ja), C (en), the
        // result is C; with only B, it is B.
        if (language.empty() || language == "en")
            found = value;
    }
    return found.empty() ? any : found;
}

// How far a face is from the regular one of its family: upright first, then weight, then width.
int DistanceFromRegular(FcPattern* face)
{
    const int slant = IntegerOf(face, FC_SLANT, FC_SLANT_ROMAN);
    const int weight = IntegerOf(face, FC_WEIGHT, FC_WEIGHT_REGULAR);
    const int width = IntegerOf(face, FC_WIDTH, FC_WIDTH_NORMAL);
    // The factors keep slant above weight. Bold (200) against regular (80) costs 12000 and
    // condensed (75) against normal (100) costs 25, so an upright bold face still beats a regular
    // italic one at 100000.
    return (slant == FC_SLANT_ROMAN ? 0 : 100000) + std::abs(weight - FC_WEIGHT_REGULAR) * 100 + std::abs(width - FC_WIDTH_NORMAL);
}

struct RegularFace {
    int distance = 0;
    std::string fullName;
};

// Only the path's ASCII capitals are lowered, so the extension passed in must be lower case.
bool HasExtension(const std::string& path, const char* extension)
{
    const size_t length = std::char_traits<char>::length(extension);
    if (path.size() < length)
        return false;
    for (size_t i = 0; i < length; ++i) {
        const char c = path[path.size() - length + i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c) != extension[i])
            return false;
    }
    return true;
}

std::vector<std::string> InTrueTypeOrder(const std::set<std::string>& paths)
{
    std::vector<std::string> ordered;
    // One pass per extension puts all .ttf paths before the .ttc ones; paths with neither ending
    // drop out here.
    for (const char* extension : {".ttf", ".ttc"})
        for (const std::string& path : paths)
            if (HasExtension(path, extension))
                ordered.push_back(path);
    return ordered;
}

bool ListKnownFiles(std::set<std::string>& paths)
{
    const auto faces = ListFaces({FC_FILE});
    if (!faces)
        return false;
    for (int i = 0; i < faces->nfont; ++i) {
        const std::string path = StringAt(faces->fonts[i], FC_FILE, 0);
        if (!path.empty())
            paths.insert(path);
    }
    return true;
}

bool ListFolderFiles(const std::string& folder, std::set<std::string>& paths)
{
    if (GetPathKind(folder) != PathKind::Folder)
        return false;
    std::vector<FolderEntry> entries;
    ListFolder(folder, entries);
    // Calling back() needs a non-empty folder, which ListFontFiles ensures by sending the empty
    // one to ListKnownFiles.
    const std::string prefix = folder.back() == '/' ? folder : folder + "/";
    for (const FolderEntry& entry : entries)
        if (!entry.isFolder)
            paths.insert(prefix + entry.name);
    return true;
}

} // namespace

std::vector<std::string> ListInstalledFontFamilies()
{
    std::map<std::string, RegularFace> families;
    const auto faces = ListFaces({FC_FAMILY, FC_FAMILYLANG, FC_FULLNAME, FC_FULLNAMELANG, FC_SLANT, FC_WEIGHT, FC_WIDTH});
    if (!faces)
        return {};
    for (int i = 0; i < faces->nfont; ++i) {
        FcPattern* face = faces->fonts[i];
        const std::string family = LastEnglish(face, FC_FAMILY, FC_FAMILYLANG);
        if (family.empty())
            continue;
        std::string fullName = LastEnglish(face, FC_FULLNAME, FC_FULLNAMELANG);
        const RegularFace candidate{DistanceFromRegular(face), fullName.empty() ? family : fullName};
        const auto known = families.find(family);
        // The strict comparison keeps the first face listed when two are equally near to regular.
        if (known == families.end() || candidate.distance < known->second.distance)
            families[family] = candidate;
    }
    std::vector<std::string> names;
    // Names follow the byte order of the family keys, even where a full name differs from its
    // family.
    for (const auto& [family, regular] : families)
        names.push_back(regular.fullName);
    return names;
}

bool ListFontFiles(const std::string& folder, std::vector<std::string>& files)
{
    files.clear();
    std::set<std::string> paths;
    if (!(folder.empty() ? ListKnownFiles(paths) : ListFolderFiles(folder, paths)))
        return false;
    files = InTrueTypeOrder(paths);
    return true;
}

} // namespace KX::Platform
