#pragma once
// The player is told, once at start, of a library document that could not be read whole: how
// much of it was read, what was taken back in, and where the damaged file is kept; and of factory
// presets a full disk kept out.

#include "KXFramework/Utilities/Storage/StringT.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"

#include <cstdint>
#include <vector>

namespace KX {

class IApplicationServices;

inline constexpr WideChar kDamagedLibraryCaption[] = u"Damaged Library File";
inline constexpr WideChar kFactoryNotInstalledCaption[] = u"Factory Zirazos Not Installed";

// The texts of the two libraries' reports.
// The preset library's: how many entries were read (with their stars and places), how many files
// were taken back in without them, and the files left out as never in the list.
WideString DamagedZirazoLibraryText(uint32_t read, uint32_t takenBack, const std::vector<WideString>& leftOut,
                                    const WideString& damagedCopy);
WideString DamagedPackLibraryText(uint32_t read, const WideString& damagedCopy);
// What a factory install that could not write all it wanted did; empty when it lacked nothing.
WideString FactoryInstallText(const LZirazoLibrary::FactoryInstall& install, const WideString& folder);
// The factory pack that a first start could not install, for the documents folder.
WideString FactoryPackText(const WideString& folder);

// Whether a library's document was damaged, or factory presets or the factory pack were kept out,
// at this start and it is not told yet.
bool IsALibraryDamaged();

// One box of the services for each library whose document was damaged, one for factory presets
// kept out and one for the factory pack kept out, then the libraries forget it; nothing when all was read and written whole.
void TellDamagedLibraries(IApplicationServices& services);

} // namespace KX
