/*
 * Runs the whole generation: style colorizers from the manifest, then the fragments, then the
 * repeats, and finally a check and a write for each document. All input is gathered in one
 * Generation before anything is checked, so records may refer to others that were read later. The
 * file version only loads the texts and hands them to the text version.
 */
#include "Generator.h"

#include "DescriptorChecker.h"
#include "DescriptorWriter.h"
#include "FragmentReader.h"
#include "RepeatTable.h"

#include <algorithm>
#include <filesystem>

namespace DscGen {

namespace {

constexpr const char* kManifestOrigin = "Art.manifest";

// "Style.Panel", "Accent.Filter": the style's colours as solid colorizers.
void AddStyleColorizers(Document& document, const ArtGen::Manifest& manifest)
{
    for (const ArtGen::ManifestValue& value : manifest.values) {
        // Values of other kinds give no colorizer. A COLOR named "Panel" becomes "Style.Panel", an
        // ACCENT named "Filter" becomes "Accent.Filter".
        if (value.kind != "COLOR" && value.kind != "ACCENT")
            continue;
        const std::string prefix = value.kind == "COLOR" ? "Style." : "Accent.";
        document.colorizers.push_back(
            {kManifestOrigin, Json{{"name", prefix + value.name}, {"color", value.value}, {"type", "solid"}}});
    }
}

std::vector<std::string> FragmentFiles(const std::vector<std::string>& paths)
{
    std::vector<std::string> files;
    for (const std::string& path : paths) {
        // A path that is not a directory is taken whatever its extension; a directory gives only
        // its own ".json" files, without descending into subdirectories.
        if (!std::filesystem::is_directory(path)) {
            files.push_back(path);
            continue;
        }
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(path))
            if (entry.path().extension() == ".json")
                found.push_back(entry.path().string());
        // Directory iteration has no specified order, and records are merged in reading order, so
        // sorting keeps the output the same from run to run. Only files within one directory are
        // sorted; the order of the given paths stands.
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    }
    return files;
}

} // namespace

GeneratedDocuments Generate(const ArtGen::Manifest& manifest, const std::vector<FragmentText>& fragments,
                            const std::string& repeatsName, const std::string& repeatsText)
{
    Generation generation;
    // Asking for the application document here creates it, so it exists even without fragments,
    // and the style colorizers come first in it.
    AddStyleColorizers(generation.DocumentNamed(kApplicationDocument), manifest);
    for (const auto& [origin, text] : fragments)
        ReadFragmentText(generation, origin, text);
    // Has to follow the last fragment, since any of them may supply a template.
    ExpandRepeats(generation, ParseRepeatLines(repeatsName, ToolText::ParseTable(repeatsText)), manifest);
    GeneratedDocuments out;
    for (const auto& [name, document] : generation.documents) {
        // Fragments with only templates can leave this document empty; it is then neither checked
        // nor written.
        if (name == kEditorSkinDocument && document.Empty())
            continue;
        const auto application = generation.documents.find(kApplicationDocument);
        // Borrowing goes one way: the application document is checked with no other document to
        // lean on.
        const bool borrows = name == kEditorSkinDocument && application != generation.documents.end();
        CheckDocument(document, manifest, borrows ? &application->second : nullptr);
        (name == kApplicationDocument ? out.application : out.editorSkin) =
            name == kApplicationDocument ? WriteApplicationDocument(document) : WriteEditorSkinDocument(document);
    }
    return out;
}

GeneratedDocuments GenerateFromFiles(const std::string& manifestPath, const std::string& repeatsPath,
                                     const std::vector<std::string>& fragmentPaths)
{
    std::vector<FragmentText> fragments;
    for (const std::string& file : FragmentFiles(fragmentPaths))
        fragments.emplace_back(ToolText::FileName(file), ToolText::ReadFileText(file));
    return Generate(ArtGen::Manifest::Read(manifestPath), fragments, ToolText::FileName(repeatsPath),
                    ToolText::ReadFileText(repeatsPath));
}

} // namespace DscGen
