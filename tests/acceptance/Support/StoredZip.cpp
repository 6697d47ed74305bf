/*
 * Builds the archive in one forward pass: an entry's local header, name and bytes go straight to
 * the stream, while its central directory record gathers in a string that is written after the
 * last entry and closed by the end record. The running offset ties the two halves together, since
 * a directory record has to name the byte where its local header starts. Numbers are split into
 * bytes by shifting, so the output is little-endian on every machine.
 */
#include "StoredZip.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace KXAcceptance {

namespace {

uint32_t Crc32(const std::string& bytes)
{
    // Built once, on the first call: a slot holds what eight shifts of that byte value do to the
    // checksum, so the loop below can take a byte at a time.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> made{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            made[n] = c;
        }
        return made;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void Put16(std::string& out, uint32_t value)
{
    out += static_cast<char>(value & 0xFFu);
    out += static_cast<char>((value >> 8) & 0xFFu);
}

void Put32(std::string& out, uint32_t value)
{
    Put16(out, value & 0xFFFFu);
    Put16(out, value >> 16);
}

// The fields a local header and a central directory record share, from "version needed" to the
// name's length (the extra field's length follows).
void PutCommon(std::string& out, uint32_t crc, uint32_t size, const std::string& name)
{
    Put16(out, 20); // version needed: 2.0
    Put16(out, 0);  // no flags
    Put16(out, 0);  // stored
    Put16(out, 0);  // time
    Put16(out, 0x21); // date: 1 January 1980
    Put32(out, crc);
    // Stored bytes are not compressed, so the compressed and the uncompressed size are the same
    // number.
    Put32(out, size);
    Put32(out, size);
    Put16(out, static_cast<uint32_t>(name.size()));
    Put16(out, 0);
}

} // namespace

bool WriteStoredZip(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string directory;
    uint32_t offset = 0;
    for (const auto& [name, bytes] : entries) {
        const uint32_t crc = Crc32(bytes);
        const uint32_t size = static_cast<uint32_t>(bytes.size());
        std::string local;
        Put32(local, 0x04034B50u);
        PutCommon(local, crc, size, name);
        local += name;
        out.write(local.data(), std::streamsize(local.size()));
        out.write(bytes.data(), std::streamsize(bytes.size()));
        Put32(directory, 0x02014B50u);
        Put16(directory, 20); // made by: 2.0
        PutCommon(directory, crc, size, name);
        Put16(directory, 0); // comment
        Put16(directory, 0); // disk
        Put16(directory, 0); // internal attributes
        Put32(directory, 0); // external attributes
        // Written before offset moves on. A local header is 30 bytes plus the name, so after a
        // first entry with a 5-byte name and 10 bytes of data, the second record says 45.
        Put32(directory, offset);
        directory += name;
        offset += static_cast<uint32_t>(local.size()) + size;
    }
    std::string end;
    Put32(end, 0x06054B50u);
    Put16(end, 0);
    Put16(end, 0);
    Put16(end, static_cast<uint32_t>(entries.size()));
    Put16(end, static_cast<uint32_t>(entries.size()));
    Put32(end, static_cast<uint32_t>(directory.size()));
    // By now offset has passed every entry, which makes it the place where the directory begins.
    Put32(end, offset);
    Put16(end, 0);
    out.write(directory.data(), std::streamsize(directory.size()));
    out.write(end.data(), std::streamsize(end.size()));
    // A stream keeps its failed state, so a file that did not open or an earlier write that failed
    // also gives false here.
    return static_cast<bool>(out.flush());
}

} // namespace KXAcceptance
