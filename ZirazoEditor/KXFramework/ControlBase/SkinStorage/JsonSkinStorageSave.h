#pragma once
// The saving half of the JSON skin storage: the application document, the skin editor's
// application-skin file and one file per separately stored control skin, written below the
// storage's root folder in the format its reader reads, then the string-table header. Every file
// is written beside itself and renamed over the old one, so a failed write leaves the old file.

#include "KXFramework/ControlBase/SkinStorage/JsonDescriptorWriter.h"
#include "KXFramework/ControlBase/SkinStorage/JsonSkinStorageBackend.h"
#include "KXFramework/ControlBase/SkinStorage/SkinUtils.h"

#include <cstddef>

namespace KX::JsonSkinStorageSave {

using Json = JsonDescriptorWriter::Json;

// WriteFiles, then the string-table header: its result (S_OK, or S_FALSE when it was up to
// date) on success; the first failure otherwise, and then no header is written.
HRESULT Save(const JsonSkinStorageBackend& storage, const RCPtr<LApplicationDescriptor>& application,
    const WideString& mainFileName);
// The separate files, then root/AppSkins/<main file name>. E_FAIL for any failure.
HRESULT WriteFiles(const RCPtr<LApplicationDescriptor>& application, const JsonSkinStorageBackend& storage,
    const WideString& mainFileName, bool includeExternal);

Json WriteApplicationDescriptor(JsonDescriptorWriter& context, const LApplicationDescriptor* application);
// The "skins" array; the skin editor's skin goes to its own file instead.
Json WriteAppSkins(JsonDescriptorWriter& context, const RCPtrArray<LAppSkin>& appSkins);
Json AppSkinToJson(JsonDescriptorWriter& context, const LAppSkin* appSkin);
Json AppSkinDocumentToJson(JsonDescriptorWriter& context, const LAppSkin* appSkin);
// root/SharedComponents/Skins/<name>.appskin; S_OK or E_FAIL.
HRESULT WriteAppSkinFile(const LAppSkin* appSkin, const WideString& root);
// The skin as the separate document of a class, a skin name and the suffixes it is sought under:
// root/AppSkins/<class>/<skin>--<suffixes>.skn (GetControlSkinFileName), the class made safe;
// S_OK or E_FAIL.
HRESULT WriteControlSkinFile(const LSkinDescriptor* skin, const ControlSkinKey& file, const WideString& root,
    ControlSkinKeySet& written);
// Replaces the file; std::runtime_error "failed to write file" on failure.
void WriteFile(const WideString& path, const void* data, size_t length);
// The document's text: tab-indented, UTF-8 (strict), no final line feed.
std::string FormatDocument(const Json& document);

// The names of the separate files: SkinUtils makes them, so the reader seeks the names written.
using SkinUtils::MakeSafeFolderName;
using SkinUtils::MakeSkinFileName;
// The part after "::", else the text after the last "\" or "/" (or after a drive name).
WideString GetImageFileName(const WideString& path);

} // namespace KX::JsonSkinStorageSave
