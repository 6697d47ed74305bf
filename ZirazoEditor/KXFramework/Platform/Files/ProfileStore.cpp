/*
 * Keeps named values in a text file shaped like a registry export, and reads that file afresh for
 * every query and change. Getters go through GetRawValue and Load to Read and Parse, then decode
 * the raw text. Setters encode their value and pass through SetRawValue to Update, which takes the
 * lock, reads, applies the edit and calls Save. Between calls a store holds only its path, so
 * separate stores over one file see each other's finished changes.
 */
#include "KXFramework/Platform/Files/ProfileStore.h"

#include "KXFramework/Platform/Files/XdgFolders.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <fstream>
#include <cerrno>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace KX::Platform {
namespace {

// Reads a quoted text starting at the opening quote; end is left after the closing quote.
std::optional<std::string> ReadQuoted(const std::string& line, size_t start, size_t& end)
{
    if (start >= line.size() || line[start] != '"')
        return std::nullopt;
    std::string text;
    for (size_t i = start + 1; i < line.size(); ++i) {
        // A backslash takes the next character with it, so an escaped quote does not end the text.
        // Only n and r have a special meaning; any other escaped character stands for itself.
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
    // The closing quote never came; end keeps the value the caller gave it.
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

// Parses "xx,xx,..." from at to the end of raw (an empty list is allowed).
std::optional<std::vector<uint8_t>> ParseHexList(const std::string& raw, size_t at)
{
    std::vector<uint8_t> bytes;
    while (at < raw.size()) {
        if (at + 2 > raw.size() || HexDigit(raw[at]) < 0 || HexDigit(raw[at + 1]) < 0)
            return std::nullopt;
        // The first digit is the high half: "2c" gives 2 << 4 | 12, which is 44.
        bytes.push_back(static_cast<uint8_t>(HexDigit(raw[at]) << 4 | HexDigit(raw[at + 1])));
        at += 2;
        if (at == raw.size())
            break;
        // A comma must be followed by another byte, so "2c," is refused.
        if (raw[at++] != ',' || at == raw.size())
            return std::nullopt;
    }
    return bytes;
}

// Checks the characters from from up to, but not including, to. An empty range fails, which is why
// IsValueForm refuses "hex():". The range must lie within text.
bool AllHex(const std::string& text, size_t from, size_t to)
{
    for (size_t i = from; i < to; ++i)
        if (HexDigit(text[i]) < 0)
            return false;
    return to > from;
}

// Holds flock on "<file>.lock" while it lives; the lock file itself is never removed, so two
// programs always lock the same inode.
class LockFile {
public:
    explicit LockFile(const std::string& path)
        : m_fd(::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (m_fd >= 0) {
            // Waits while another holder has the lock; a signal can cut the wait short, so EINTR
            // starts it again.
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {}
        }
    }
    ~LockFile()
    {
        // Closing the descriptor gives up the lock, so the object's scope sets how long it is
        // held.
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd;
};

bool MakeParentFolders(const std::string& path)
{
    // mkdir results are ignored because folders that already exist fail too; the stat below
    // decides whether the parent is there. For "/a/b/f.reg" this tries "/a" and "/a/b".
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    const size_t last = path.find_last_of('/');
    struct stat info {};
    return last == std::string::npos || (::stat(path.substr(0, last).c_str(), &info) == 0 && S_ISDIR(info.st_mode));
}

bool WriteWhole(const std::string& path, const std::string& bytes)
{
    // O_TRUNC clears a temporary file left by an earlier write that did not finish.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written <= 0) {
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(written);
    }
    // The bytes are forced to disk before Save renames the file, so that the final name does not
    // come to stand for contents not yet stored.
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

// The bytes 0x2c and 0x00 become "hex:2c,00". No bytes give "hex:", which ParseBinary reads back
// as an empty list.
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
    return ParseHexList(raw, 4);
}

// Folds only A to Z, whatever the locale; bytes of other UTF-8 characters must match exactly.
bool ProfileStore::SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

bool ProfileStore::IsValueForm(const std::string& raw)
{
    if (raw.compare(0, 6, "dword:") == 0)
        return raw.size() == 14 && AllHex(raw, 6, 14);
    if (raw.compare(0, 4, "hex(") == 0) {
        // In "hex(2):00" the ")" is at 5, so the type has 5 - 4 = 1 digit; up to 8 are allowed.
        // The byte list starts after the two characters of "):".
        const size_t close = raw.find("):", 4);
        return close != std::string::npos && close - 4 <= 8 && AllHex(raw, 4, close) &&
               ParseHexList(raw, close + 2).has_value();
    }
    return ParseBinary(raw).has_value() || ParseString(raw).has_value();
}

std::string ProfileStore::FormatString(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text) {
        // Line breaks are written as escapes because Parse works line by line, and a raw one would
        // split the value. ReadQuoted reverses this.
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
    // Text after the closing quote makes the whole value invalid, so "a"b is refused.
    return text && end == raw.size() ? text : std::nullopt;
}

// Goes line by line, and each value joins the section opened last. The first line that fits no
// form ends the parse with its number in error, so a caller gets the whole document or nothing.
std::optional<ProfileStore::Document> ProfileStore::Parse(const std::string& text, std::string* error)
{
    Document sections;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // getline removes only the "\n", so the "\r" of a Windows line ending is dropped here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto refuse = [&](const char* reason) {
            if (error != nullptr)
                *error = "line " + std::to_string(number) + ": " + reason;
            return std::nullopt;
        };
        // Blank lines and comments have no place in a Document, so they are not written back when
        // Save next replaces the file.
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            // Three characters is the shortest key line, as in "[a]"; an empty key is refused.
            if (line.size() < 3 || line.back() != ']')
                return refuse("a key line without its closing bracket");
            sections.push_back({line.substr(1, line.size() - 2), {}});
            continue;
        }
        size_t end = 0;
        const std::optional<std::string> name = ReadQuoted(line, 0, end);
        // For "WP"=hex:2c the quoted name ends at 4, where the "=" must stand, and the raw text
        // starts at 5.
        if (!name || end >= line.size() || line[end] != '=')
            return refuse("neither a key, a value nor a comment");
        if (sections.empty())
            return refuse("a value before the first key");
        std::string raw = line.substr(end + 1);
        if (!IsValueForm(raw))
            return refuse("a value that does not parse");
        sections.back().values.push_back({*name, std::move(raw)});
    }
    return sections;
}

std::optional<ProfileStore::Document> ProfileStore::Read(std::string* error) const
{
    std::ifstream in(m_path, std::ios::binary);
    if (!in) {
        // A file not made yet counts as an empty store, which lets the first Update create it.
        // Other open failures must stay errors, or a change would replace a file that merely could
        // not be read.
        if (errno == ENOENT)
            return Document{};
        if (error != nullptr)
            *error = m_path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream whole;
    whole << in.rdbuf();
    std::string reason;
    std::optional<Document> document = Parse(whole.str(), &reason);
    if (!document && error != nullptr)
        *error = m_path + ": " + reason;
    return document;
}

// Turns a failed read into an empty document, which suits look-ups only. Update calls Read itself,
// because saving such an empty document would wipe the file.
ProfileStore::Document ProfileStore::Load() const
{
    std::optional<Document> document = Read();
    return document ? std::move(*document) : Document{};
}

bool ProfileStore::Update(const std::function<bool(Document&)>& change, std::string* error)
{
    // The parent folder comes first, since the lock file is created in it.
    if (!MakeParentFolders(m_path)) {
        if (error != nullptr)
            *error = m_path + ": the folder cannot be made";
        return false;
    }
    // Taken before the read and held until the return, after Save. Locking later would let another
    // program's change fall between the read and the rename and be lost.
    const LockFile lock(m_path);
    if (!lock.Held()) {
        if (error != nullptr)
            *error = m_path + ".lock: " + std::strerror(errno);
        return false;
    }
    std::optional<Document> document = Read(error);
    if (!document)
        return false;
    // A change that declines ends here without a write, and error is left as it was.
    if (!change(*document))
        return false;
    return Save(*document, error);
}

bool ProfileStore::Save(const Document& sections, std::string* error) const
{
    std::ostringstream out;
    for (const Section& section : sections) {
        out << '[' << section.key << "]\n";
        for (const Value& value : section.values)
            out << FormatString(value.name) << '=' << value.raw << '\n';
        out << '\n';
    }
    // The temporary name is the same for every writer, so Save relies on the lock its caller
    // holds. Being in the same folder keeps the rename within one file system, where it replaces
    // the old file in one step.
    const std::string temporary = m_path + ".new";
    if (!WriteWhole(temporary, out.str()) || std::rename(temporary.c_str(), m_path.c_str()) != 0) {
        // The reason is taken from errno before unlink can set a new one.
        if (error != nullptr)
            *error = temporary + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::optional<std::string> ProfileStore::GetRawValue(const std::string& key, const std::string& name) const
{
    // The loop keeps the temporary document from Load alive until it ends, and the value is
    // returned as a copy. The first match in file order is the answer.
    for (const Section& section : Load()) {
        if (!ProfileStore::SameName(section.key, key))
            continue;
        for (const Value& value : section.values)
            if (ProfileStore::SameName(value.name, name))
                return value.raw;
    }
    return std::nullopt;
}

bool ProfileStore::SetRawValue(const std::string& key, const std::string& name, const std::string& raw)
{
    // A malformed value must not reach the file, because Parse would then refuse the whole
    // document and block every later change.
    if (!IsValueForm(raw))
        return false;
    return Update([&](Document& sections) {
        Section* target = nullptr;
        for (Section& section : sections)
            if (SameName(section.key, key))
                target = &section;
        if (target == nullptr) {
            sections.push_back({key, {}});
            // The pointer is taken after push_back, which may move the sections to new storage.
            target = &sections.back();
        }
        for (Value& value : target->values) {
            if (SameName(value.name, name)) {
                // Only the raw text is replaced, so the name keeps the spelling already in the
                // file.
                value.raw = raw;
                return true;
            }
        }
        target->values.push_back({name, raw});
        return true;
    });
}

// Removes the first matching value and leaves its section in place, even when that is now empty.
// The result is false both when nothing matched and when the file could not be read or written.
bool ProfileStore::DeleteValue(const std::string& key, const std::string& name)
{
    return Update([&](Document& sections) {
        for (Section& section : sections) {
            if (!SameName(section.key, key))
                continue;
            for (auto value = section.values.begin(); value != section.values.end(); ++value) {
                if (SameName(value->name, name)) {
                    // erase makes the loop's iterator invalid, so the search has to stop here.
                    section.values.erase(value);
                    return true;
                }
            }
        }
        // Returning false makes Update skip the write when there is nothing to remove.
        return false;
    });
}

std::optional<std::vector<uint8_t>> ProfileStore::GetBinary(const std::string& key, const std::string& name) const
{
    const std::optional<std::string> raw = GetRawValue(key, name);
    // A value of another kind, such as quoted text, fails in ParseBinary and looks the same to the
    // caller as a missing one.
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
    // FormatString escapes quotes, backslashes and line breaks, so its result passes the form
    // check in SetRawValue and GetString returns the same text.
    return SetRawValue(key, name, FormatString(text));
}

} // namespace KX::Platform
