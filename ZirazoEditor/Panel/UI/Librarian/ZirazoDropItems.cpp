/*
 * Sorts dropped paths into items to import and refusals, without touching the library. A path with
 * the preset extension is read as a trial and kept as a file, while any other path is searched
 * whole for instrument dumps. One counter numbers both lists, so a caller can put either back into
 * drop order.
 */
#include "Panel/UI/Librarian/ZirazoDropItems.h"

#include "KXFramework/Utilities/Storage/KXFile.h"
#include "Panel/Engine/Librarian/SysexFileDumps.h"
#include "Panel/Engine/Librarian/ZirazoFileValues.h"

namespace KX {

namespace {

constexpr WideChar kDroppedPresetExtension[] = u"varnbrevandel";

bool ReadsAsPresetFile(const WideString& path)
{
    ZirazoFileValues::ValueArray values;
    // Only the verdict counts: the values read here are dropped and the item carries just the
    // path.
    return ZirazoFileValues::Read(path, values) >= 0;
}

WideString PieceShown(const WideString& path, uint32_t place)
{
    return WideString::Format(u"%s, dump %d", path.GetConstBuffer(), int32_t(place));
}

// A dump file: one message is the file itself; several are a bank, each dump named by its place.
void ReadDumpFile(const WideString& path, uint32_t& order, ZirazoDropItems& read)
{
    std::vector<uint8_t> bytes;
    // A file that cannot be read gives empty contents and so ends up refused below.
    const SysexFileContents contents = ReadWholeFile(path, bytes) ? FindInstrumentPatchDumps(bytes) : SysexFileContents{};
    const WideString stem = RemoveFileExtension(GetFileName(path));
    // A file with no dump of the instrument is no preset as a whole, however many messages it has.
    if (contents.dumps.empty()) {
        read.refused.push_back({path, order++});
        return;
    }
    // Messages are counted, not dumps: a single dump beside a refused message is still named by
    // its place.
    if (contents.messages == 1) {
        read.items.push_back({path, path, stem, contents.dumps.front().message, order++});
        return;
    }
    // Merges two lists that must each ascend by place. Dumps at 1 and 3 with a refusal at 2 are
    // numbered dump 1, refusal 2, dump 3.
    size_t nextDump = 0, nextRefused = 0;
    while (nextDump < contents.dumps.size() || nextRefused < contents.refused.size()) {
        const bool dumpFirst = nextRefused == contents.refused.size()
                               || (nextDump < contents.dumps.size() && contents.dumps[nextDump].place < contents.refused[nextRefused]);
        if (dumpFirst) {
            const SysexFileDump& dump = contents.dumps[nextDump++];
            read.items.push_back({path, PieceShown(path, dump.place), stem + u" " + WideString::FromInt(int32_t(dump.place)),
                                  dump.message, order++});
        } else {
            read.refused.push_back({PieceShown(path, contents.refused[nextRefused++]), order++});
        }
    }
}

} // namespace

ZirazoDropItems ReadDroppedZirazoFiles(const std::vector<WideString>& paths)
{
    ZirazoDropItems read;
    uint32_t order = 0;
    for (const WideString& path : paths) {
        if (!HasFileExtension(path, kDroppedPresetExtension)) {
            ReadDumpFile(path, order, read);
            continue;
        }
        if (ReadsAsPresetFile(path))
            read.items.push_back({path, path, RemoveFileExtension(GetFileName(path)), {}, order++});
        else
            read.refused.push_back({path, order++});
    }
    return read;
}

} // namespace KX
