#pragma once
// The program's folders by id, in place of the Windows known folders: 0 the program's own folder,
// 1 "::" (the program's resources), 2 $XDG_DATA_HOME/company/product, 3 $XDG_CONFIG_HOME/company/
// product (both with the characters a file name cannot hold replaced by "_", each level created
// when missing), 4 the user's documents. Paths are joined with "/". Another id raises
// "Out of Range" with "Unknown Path ID.".

#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

inline constexpr int32_t kProgramFolder = 0;
inline constexpr int32_t kResourcesFolder = 1;
inline constexpr int32_t kCommonDataFolder = 2;
inline constexpr int32_t kLocalDataFolder = 3;
inline constexpr int32_t kDocumentsFolder = 4;

WideString GetProgramFolderById(int32_t id, const WideString& company, const WideString& product);

} // namespace KX
