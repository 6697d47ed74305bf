/*
 * Keeps settings in a text file of bracketed keys, each followed by lines of the form
 * "name"=value. The object holds just the path: every read parses the file anew through Load, and
 * every change loads it, edits the sections in memory and rewrites the whole through Save. The
 * binary and string accessors are thin layers that convert to and from the raw text which
 * GetRawValue and SetRawValue handle. Since a change is a read followed by a full rewrite, writers
 * must take turns.
 */
#include "KXFramework/Platform/ProfileStore.h"

#include "KXFramework/Platform/XdgFolders.h"

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace KX::Platform {
namespace {

// Folds A to Z only, independent of the locale; all other bytes, such as those of UTF-8 letters,
// must match exactly.
bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// Reads a quoted text starting at the opening quote; end is left after the closing quote.
std::optional<std::string> ReadQuoted(const std::string& line, size_t start, size_t& end)
{
    if (start >= line.size() || line[start] != '"')
        return std::nullopt;
    std::string text;
    for (size_t i = start + 1; i < line.size(); ++i) {
        // After a backslash, n and r stand for line breaks and any other character for itself,
        // which covers the quote and the backslash. A backslash at the very end of the line is
        // plain text, and the missing closing quote then fails the read.
        if (line[i] == '\\' && i + 1 < line.size()) {
            const char escaped = line[++i];
            text += escaped == 'n' ? '\n' : escaped == 'r' ? '\r' : escaped;
        } else if (line[i] == '"') {
            end = i + 1;
            return text;
        } else {
            text += line[i];
        }
    }
    return std::nullopt;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool MakeParentFolders(const std::string& path)
{
    // The search starts at 1 to pass the root slash. For /home/u/.config/x it tries /home, /home/u
    // and /home/u/.config, not x itself. Results of mkdir are ignored because folders that exist
    // already make it fail; the stat below decides.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    const size_t last = path.find_last_of('/');
    struct stat info {};
    // A path without a slash lies in the current folder, so there is nothing to create.
    return last == std::string::npos || (::stat(path.substr(0, last).c_str(), &info) == 0 && S_ISDIR(info.st_mode));
}

bool WriteWhole(const std::string& path, const std::string& bytes)
{
    // Truncating lets a temporary file left by an interrupted save be used again.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    size_t done = 0;
    // write may accept fewer bytes than asked for, so the rest is sent from where it stopped.
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written <= 0) {
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(written);
    }
    // The bytes have to reach the disk before Save renames the file over the old one; otherwise a
    // crash could leave the new name with incomplete content.
    return ::fsync(fd) == 0 && ::close(fd) == 0;
}

} // namespace

ProfileStore::ProfileStore() : m_path(GetDefaultPath()) {}
ProfileStore::ProfileStore(std::string filePath) : m_path(std::move(filePath)) {}

std::string ProfileStore::GetDefaultPath() { return GetConfigHome() + "/KXProfile.reg"; }

std::string ProfileStore::CurrentUserKey(const std::string& company, const std::string& application,
                                         const std::string& section)
{
    std::string key = "HKEY_CURRENT_USER\\Software\\" + company + "\\" + application;
    return section.empty() ? key : key + "\\" + section;
}

// The bytes 0A and FF become "hex:0a,ff". No bytes give "hex:" alone, which ParseBinary reads back
// as an empty vector, not as a failure.
std::string ProfileStore::FormatBinary(const std::vector<uint8_t>& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text = "hex:";
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            text += ',';
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0xF];
    }
    return text;
}

std::optional<std::vector<uint8_t>> ProfileStore::ParseBinary(const std::string& raw)
{
    if (raw.compare(0, 4, "hex:") != 0)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    size_t at = 4;
    while (at < raw.size()) {
        // Each byte needs exactly two digits, so "hex:a" is refused as a whole and no partial
        // result is returned.
        if (at + 2 > raw.size() || HexDigit(raw[at]) < 0 || HexDigit(raw[at + 1]) < 0)
            return std::nullopt;
        bytes.push_back(static_cast<uint8_t>(HexDigit(raw[at]) << 4 | HexDigit(raw[at + 1])));
        at += 2;
        if (at == raw.size())
            break;
        // A comma must be followed by another byte. In "hex:0a,ff" at goes 4, 6, 7, 9 and ends at
        // the size; "hex:0a," ends right after the comma and is refused.
        if (raw[at++] != ',' || at == raw.size())
            return std::nullopt;
    }
    return bytes;
}

std::string ProfileStore::FormatString(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text) {
        // Load reads line by line, so a line break written as it is would cut the value in two.
        if (c == '\n' || c == '\r') {
            quoted += c == '\n' ? "\\n" : "\\r";
            continue;
        }
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::optional<std::string> ProfileStore::ParseString(const std::string& raw)
{
    size_t end = 0;
    std::optional<std::string> text = ReadQuoted(raw, 0, end);
    // The closing quote must be the last character. A value of another form, such as "hex:0a"
    // without quotes around it, gives nullopt.
    return text && end == raw.size() ? text : std::nullopt;
}

std::vector<ProfileStore::Section> ProfileStore::Load() const
{
    std::vector<Section> sections;
    std::ifstream in(m_path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // Files with CR LF line ends are read too; Save writes LF alone.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            sections.push_back({line.substr(1, line.size() - 2), {}});
            continue;
        }
        size_t end = 0;
        const std::optional<std::string> name = ReadQuoted(line, 0, end);
        // Lines passed over here are not kept in the result, so they are gone from the file after
        // the next change.
        if (!name || sections.empty() || end >= line.size() || line[end] != '=')
            continue; // comments, blank lines and values outside a section
        // The value stays undecoded, so a line in a form that this class cannot parse survives a
        // rewrite unchanged.
        sections.back().values.push_back({*name, line.substr(end + 1)});
    }
    return sections;
}

bool ProfileStore::Save(const std::vector<Section>& sections) const
{
    std::ostringstream out;
    for (const Section& section : sections) {
        // A key whose last value was deleted loses its heading as well.
        if (section.values.empty())
            continue;
        out << '[' << section.key << "]\n";
        for (const Value& value : section.values)
            out << FormatString(value.name) << '=' << value.raw << '\n';
        out << '\n';
    }
    // The temporary file lies in the same folder, because rename replaces a file in one step only
    // within a file system. Readers then see the old content or the new, and a failure before that
    // leaves the old file untouched.
    const std::string temporary = m_path + ".new";
    if (!MakeParentFolders(m_path) || !WriteWhole(temporary, out.str()))
        return false;
    if (std::rename(temporary.c_str(), m_path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

// The search goes on into later sections of the same key when one lacks the name; the first match
// is returned.
std::optional<std::string> ProfileStore::GetRawValue(const std::string& key, const std::string& name) const
{
    for (const Section& section : Load()) {
        if (!SameIgnoringCase(section.key, key))
            continue;
        for (const Value& value : section.values)
            if (SameIgnoringCase(value.name, name))
                return value.raw;
    }
    return std::nullopt;
}

// The raw text must already be in the file's form and on one line, since Save writes it without
// escaping. FormatBinary and FormatString produce such text.
bool ProfileStore::SetRawValue(const std::string& key, const std::string& name, const std::string& raw)
{
    std::vector<Section> sections = Load();
    Section* target = nullptr;
    for (Section& section : sections)
        if (SameIgnoringCase(section.key, key))
            target = &section;
    if (target == nullptr) {
        sections.push_back({key, {}});
        // Taken after push_back, which may move the sections and would leave an earlier pointer
        // dangling.
        target = &sections.back();
    }
    for (Value& value : target->values) {
        if (SameIgnoringCase(value.name, name)) {
            // Only the value changes; the name keeps the spelling it has in the file.
            value.raw = raw;
            return Save(sections);
        }
    }
    target->values.push_back({name, raw});
    return Save(sections);
}

bool ProfileStore::DeleteValue(const std::string& key, const std::string& name)
{
    std::vector<Section> sections = Load();
    for (Section& section : sections) {
        if (!SameIgnoringCase(section.key, key))
            continue;
        for (auto value = section.values.begin(); value != section.values.end(); ++value) {
            if (SameIgnoringCase(value->name, name)) {
                // erase invalidates the loop's iterator, so the function returns at once.
                section.values.erase(value);
                return Save(sections);
            }
        }
    }
    // Nothing was found and the file is not rewritten. False can also come from a failed Save
    // above, so it does not prove that the value was absent.
    return false;
}

std::optional<std::vector<uint8_t>> ProfileStore::GetBinary(const std::string& key, const std::string& name) const
{
    const std::optional<std::string> raw = GetRawValue(key, name);
    // An absent value and one that is not in the "hex:" form both give nullopt; GetRawValue tells
    // them apart.
    return raw ? ParseBinary(*raw) : std::nullopt;
}

bool ProfileStore::SetBinary(const std::string& key, const std::string& name, const std::vector<uint8_t>& bytes)
{
    return SetRawValue(key, name, FormatBinary(bytes));
}

std::optional<std::string> ProfileStore::GetString(const std::string& key, const std::string& name) const
{
    const std::optional<std::string> raw = GetRawValue(key, name);
    return raw ? ParseString(*raw) : std::nullopt;
}

bool ProfileStore::SetString(const std::string& key, const std::string& name, const std::string& text)
{
    // The setter replaces a value of either form: a name that held "hex:0a" holds a quoted text
    // afterwards, and GetBinary then returns nullopt for it.
    return SetRawValue(key, name, FormatString(text));
}

} // namespace KX::Platform
