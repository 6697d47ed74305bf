#pragma once
// Profile values in place of the registry: one small text file of the user's, by default
// $XDG_CONFIG_HOME/KXProfile.reg, in the shape of a registry export:
//
//   [HKEY_CURRENT_USER\Software\Varn\Velmora\KXFrameworkVarnBrevandelEditorMainWindowClass]
//   "WP"=hex:2c,00,00,00,...
//   "Name"="text"
//
// Keys and value names compare without regard to ASCII case, as the registry's do. Values of a
// kind this code does not read are kept as they stand. Every change reads the file again, applies
// itself and writes the whole file beside it before renaming it into place, so a program that
// changes another value in between keeps its change and a failed write leaves the old file.
// Changes hold an advisory lock (flock on "<file>.lock") from the read to the rename, because
// the editor and the launcher share the file. A file that does not parse is never rewritten:
// changes to it fail with the reason, and reads find nothing in it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace KX::Platform {

class ProfileStore {
public:
    struct Value {
        std::string name;
        std::string raw; // the text after "="
    };
    // One "[key]" section; a section without values still makes its key exist.
    struct Section {
        std::string key;
        std::vector<Value> values;
    };
    using Document = std::vector<Section>;

    // The store over the default file.
    ProfileStore();
    explicit ProfileStore(std::string filePath);

    static std::string GetDefaultPath();
    // "HKEY_CURRENT_USER\Software\<company>\<application>\<section>"; an empty section is left out.
    static std::string CurrentUserKey(const std::string& company, const std::string& application,
                                      const std::string& section);

    const std::string& GetPath() const { return m_path; }

    // Binary values ("hex:" bytes), byte for byte. Nothing when the value is missing or of
    // another kind.
    std::optional<std::vector<uint8_t>> GetBinary(const std::string& key, const std::string& name) const;
    bool SetBinary(const std::string& key, const std::string& name, const std::vector<uint8_t>& bytes);

    // Text values (quoted UTF-8).
    std::optional<std::string> GetString(const std::string& key, const std::string& name) const;
    bool SetString(const std::string& key, const std::string& name, const std::string& text);

    // True when the value was there and the file was written without it.
    bool DeleteValue(const std::string& key, const std::string& name);

    // The stored form of one value (the text after "="), for kinds added later.
    std::optional<std::string> GetRawValue(const std::string& key, const std::string& name) const;
    bool SetRawValue(const std::string& key, const std::string& name, const std::string& raw);

    // Text forms of the two value kinds, shared with the readers of other kinds.
    static std::string FormatBinary(const std::vector<uint8_t>& bytes);
    static std::optional<std::vector<uint8_t>> ParseBinary(const std::string& raw);
    static std::string FormatString(const std::string& text);
    static std::optional<std::string> ParseString(const std::string& raw);

    // The whole file parsed. A missing file is an empty document; a file that does not parse
    // gives nothing and its reason in error ("<file>:<line>: ...").
    std::optional<Document> Read(std::string* error = nullptr) const;
    // Reads the file under the lock, lets change edit it and writes it back when change returns
    // true. False (with the reason in error) when the file does not parse, change declines or
    // the write fails; the file is then as it was.
    bool Update(const std::function<bool(Document&)>& change, std::string* error = nullptr);

    // Parses the text of a whole file, as Read does.
    static std::optional<Document> Parse(const std::string& text, std::string* error = nullptr);
    // Key and value names compare like this (ASCII letters without regard to case).
    static bool SameName(const std::string& a, const std::string& b);
    // True when raw is one of the stored value forms: "text", hex:, hex(<type>):, dword:.
    static bool IsValueForm(const std::string& raw);

private:
    Document Load() const;
    bool Save(const Document& sections, std::string* error) const;

    std::string m_path;
};

} // namespace KX::Platform
