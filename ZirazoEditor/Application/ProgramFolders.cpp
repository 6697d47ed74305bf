/*
 * Turns a folder id into a path. Two ids lead to a data or settings folder below the company and
 * product names, created on the way; the others give the platform's own answer or the resource
 * prefix, and an unknown id throws.
 */
#include "Application/ProgramFolders.h"

#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/Platform/Files/XdgFolders.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

namespace KX {
namespace {

// The base folder, then company and product, each level made right after it is appended.
WideString CompanyProductUnder(const std::string& base, const WideString& company, const WideString& product)
{
    // Without this exit an empty base would put the company folder directly under the root "/".
    if (base.empty())
        return WideString();
    WideString folder = FromUtf8(base);
    CreateFolderPath(folder);
    // Only the two names are cleaned; the base must keep its slashes.
    folder = folder + u"/" + MakeValidFileName(company);
    CreateFolderPath(folder);
    folder = folder + u"/" + MakeValidFileName(product);
    CreateFolderPath(folder);
    return folder;
}

} // namespace

WideString GetProgramFolderById(int32_t id, const WideString& company, const WideString& product)
{
    switch (id) {
    case kProgramFolder:
        return FromUtf8(Platform::GetProgramFolder());
    case kResourcesFolder:
        return WideString(u"::");
    case kCommonDataFolder:
        return CompanyProductUnder(Platform::GetDataHome(), company, product);
    case kLocalDataFolder:
        return CompanyProductUnder(Platform::GetConfigHome(), company, product);
    case kDocumentsFolder:
        return FromUtf8(Platform::GetDocumentsFolder());
    default:
        ThrowOutOfRange("Out of Range : Unknown Path ID. : KX::MFCFrameworkApp<LApplication>::GetFolder : "
                        "ApplicationBaseWin : Line 582");
    }
}

} // namespace KX
