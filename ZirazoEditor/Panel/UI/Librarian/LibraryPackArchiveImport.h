#pragma once
// The import of a pack archive chosen on the packs tab: the archive's presets enter the preset
// library, the player answers once what happens to presets whose names are taken, and the pack is
// added to the pack library under a free name. Everything is reported through message boxes; the
// presets entered before an import ends stay.

#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstdint>
#include <functional>

namespace KX {

class IApplicationServices;

inline constexpr WideChar kPackArchiveFilter[] = u"Brevandel Library (*.zip)|*.zip|All Files (*.*)|*.*";
inline constexpr WideChar kPackArchiveExtension[] = u"*.zip";
inline constexpr WideChar kPackArchiveDialogTitle[] = u"Export File Location";
inline constexpr WideChar kImportingLibraryMessage[] = u"Importing Library";

// What came of one import, for the caller and its tests.
enum class PackImportOutcome : int32_t {
    kAdded = 0,     // the pack was added (or its adding failed for another reason than its name)
    kEnded = 1,     // the import ended after a message, or the player cancelled it
};

// Reads the archive at the path and runs the import under the wait cursor "Importing Library"; its
// messages and dialogs are the services'. Once the archive has been read as a pack, mayGoOn (when
// given) is asked whether the import may replace what the packs tab shows; false ends it with
// nothing entered. A pack is added only when every preset it names is in the library at the end;
// otherwise the slots whose presets could not be kept are named and no pack is added.
// The import data, and with it its temporary folder, is released however the import ends.
PackImportOutcome ImportLibraryPackArchive(IApplicationServices& services, const WideString& archivePath,
                                           const std::function<bool()>& mayGoOn = {});

} // namespace KX
