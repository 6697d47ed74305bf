// A refused load names the file and the reason: the reader gives one result for a file it cannot
// read, a file of nothing and a file of another format alike, so the file itself is looked at.
#include "Panel/UI/DriverCommon/ZirazoFileLoadMessage.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "Panel/Engine/ApplicationServices.h"

#include <vector>

namespace KX {

namespace {

// The shipped English texts: every result reads the same.
constexpr WideChar kShippedText[] = u"Settings file is not compatible with this vesion of the Control Panel.";
constexpr WideChar kShippedCaption[] = u"Zirazo File Load";
constexpr uint8_t kSysexStart = 0xF0;

WideString TableText(const WideChar* id, const WideChar* fallback, ZirazoTextSource textOf)
{
    const WideString text = textOf != nullptr ? textOf(WideString(id)) : WideString();
    return text.IsEmpty() ? WideString(fallback) : text;
}

bool IsSysexDump(const WideString& path, const std::vector<uint8_t>& bytes)
{
    return HasFileExtension(path, u"syx") || (!bytes.empty() && bytes.front() == kSysexStart);
}

WideString DumpText(const WideString& quoted)
{
    return quoted + WideString(u" is a SysEx patch dump, not a Zirazo file. To import it, drop it on the librarian's Zirazos list.");
}

// Why a file the reader called damaged was refused.
WideString DamageText(const WideString& path, const WideString& quoted)
{
    std::vector<uint8_t> bytes;
    if (!FileExists(path))
        return WideString(u"The Zirazo file ") + quoted + WideString(u" could not be found. It may have been moved or deleted.");
    if (!ReadWholeFile(path, bytes))
        return WideString(u"The Zirazo file ") + quoted + WideString(u" could not be read.");
    if (bytes.empty())
        return WideString(u"The file ") + quoted + WideString(u" is empty: it holds no Zirazo.");
    if (IsSysexDump(path, bytes))
        return DumpText(quoted);
    return WideString(u"The Zirazo file ") + quoted + WideString(u" is damaged and could not be loaded.");
}

} // namespace

WideString ZirazoFileLoadMessageText(int32_t result, const WideString& path, ZirazoTextSource textOf)
{
    const WideChar* id = GetZirazoFileLoadMessageId(result);
    if (id == nullptr)
        return WideString();
    const WideString quoted = WideString(u"\"") + GetFileName(path) + WideString(u"\"");
    // A dump's first bytes can read as any header: it is told as a dump whatever the reader said.
    std::vector<uint8_t> bytes;
    if (ReadWholeFile(path, bytes) && IsSysexDump(path, bytes))
        return DumpText(quoted);
    if (result == kZirazoLoadCorrupt)
        return DamageText(path, quoted);
    return quoted + WideString(u": ") + TableText(id, kShippedText, textOf);
}

void ShowZirazoFileLoadMessage(IApplicationServices& services, int32_t result, const WideString& path,
                               ZirazoTextSource textOf)
{
    const WideString text = ZirazoFileLoadMessageText(result, path, textOf);
    if (text.IsEmpty())
        return;
    services.ShowMessageBox(text, TableText(kZirazoFileLoadCaptionId, kShippedCaption, textOf), Platform::MessageBoxType::kIconError);
}

} // namespace KX
