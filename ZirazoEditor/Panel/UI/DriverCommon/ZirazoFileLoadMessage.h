#pragma once
// The message a refused preset-file load shows: it names the file and says what is wrong with it,
// so that a missing, an empty, a damaged file and a SysEx dump chosen by mistake read apart.

#include "Panel/UI/DriverCommon/ZirazoManager.h"

#include <cstdint>

namespace KX {

class IApplicationServices;

// The text for a load result -1 to -5 of the file at path; empty for any other result. The
// version and device refusals keep the string table's text (through textOf, else the shipped
// English one) after the file's name.
WideString ZirazoFileLoadMessageText(int32_t result, const WideString& path, ZirazoTextSource textOf = nullptr);
// That text in a message box of the services, with the error icon and the load caption; nothing
// when it is empty.
void ShowZirazoFileLoadMessage(IApplicationServices& services, int32_t result, const WideString& path,
                               ZirazoTextSource textOf = nullptr);

} // namespace KX
