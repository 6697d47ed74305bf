/*
 * Fills a home folder with a preset library of any size without importing presets one by one. A
 * single template preset is written through the preset manager and copied once per entry, and the
 * library document is then written with an entry for each copy. File names and entries both come
 * from EntryName, which is what ties them together. The documents folder must be set in the
 * environment before the application double is asked for any path.
 */
#include "LargeLibrary.h"

#include "KXFramework/Utilities/Storage/KXFile.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/UI/DriverCommon/ZirazoManager.h"
#include "tests/support/TestEngineApplication.h"

#include <cstdlib>
#include <system_error>

namespace KXBench {

using namespace KX;

namespace {

// Used for the files and for the document, so entry 7 is "Preset 7" in both.
WideString EntryName(int i) { return WideString(u"Preset ") + WideString::FromInt(i); }

// One preset file with a value for every parameter, as the editor writes it.
bool WriteTemplatePreset(const WideString& path)
{
    Array<LZirazoManager::ParamValue> values;
    // Ids 0 to 801, each with its own number as the value; the largest, 801, fits in an int16_t.
    for (uint32_t id = 0; id < 802; ++id)
        values.Add({id, VariantFast(), VariantFast(static_cast<int16_t>(id))});
    RCPtr<LZirazoManager> manager;
    LZirazoManager::Create(manager, KXTest::TestEngineApplication::Instance().GetParamEngine());
    return manager->WriteZirazoFile(path, values) == S_OK;
}

void WriteDocument(KXTest::TestEngineApplication& application, int count)
{
    const WideString folder = application.GetFolder(IEngineApplication::kDocumentsProductFolder);
    IIniFileManager& settings = *application.GetSettingsManager().Get();
    IIniFileManager::Handle document = nullptr;
    settings.OpenSettingsFile(folder + u"/" + kZirazoLibraryFileName, kLibraryDocumentVersion, application.GetProductName(), document);
    ZirazoTags tags;
    tags.Add(3);
    for (int i = 0; i < count; ++i) {
        // The entry carries the bare name, while its descriptor carries the file name with the
        // extension, which must match the copied file.
        auto entry = LLibrarianLibraryEntry<LZirazoDescriptor>::CreateCopyNamed(
            EntryName(i), LZirazoDescriptor::Create(EntryName(i) + kZirazoFileExtension, u"Author", u"Notes", tags, false));
        settings.SetArrayString(document, kLibraryEntriesKey, i, LLibrarianLibraryEntry<LZirazoDescriptor>::ToBase64(*entry));
    }
    settings.CloseSettingsFile(document, true);
}

} // namespace

bool WriteLargeLibrary(const std::filesystem::path& home, int count)
{
    setenv("XDG_DOCUMENTS_DIR", (home / "Documents").c_str(), 1);
    auto& application = KXTest::TestEngineApplication::Instance();
    const WideString presets = application.GetFolder(IEngineApplication::kZirazosFolder);
    CreateFolderPath(presets);
    const std::filesystem::path folder(ToUtf8(presets));
    std::error_code ignored, failed;
    // The document sits one level above the presets folder. It is removed so that the new one
    // starts without the earlier entries.
    std::filesystem::remove(folder.parent_path() / ToUtf8(WideString(kZirazoLibraryFileName)), ignored);
    const std::filesystem::path model = folder / ("template" + ToUtf8(WideString(kZirazoFileExtension)));
    if (!WriteTemplatePreset(FromUtf8(model.string())))
        return false;
    // The loop stops at the first failure; a later successful copy would clear the error code and
    // hide it.
    for (int i = 0; i < count && !failed; ++i)
        std::filesystem::copy_file(model, folder / ToUtf8(EntryName(i) + kZirazoFileExtension),
                                   std::filesystem::copy_options::overwrite_existing, failed);
    // The template has no entry in the document, so it must not stay among the presets. The
    // separate error code keeps a copy failure intact for the result.
    std::filesystem::remove(model, ignored);
    WriteDocument(application, count);
    return !failed;
}

} // namespace KXBench
