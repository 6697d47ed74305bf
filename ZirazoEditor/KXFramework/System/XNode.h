#pragma once
// A node of a settings or library document and the reader and writer of its file form, the XML
// property list. A node may sit in several containers; it lives until its last holder lets go.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace KX {

class XNode;

struct XNodeReleaser {
    void operator()(XNode* node) const;
};
// The owner of a document root (or of any node not held by a container).
using XNodeRoot = std::unique_ptr<XNode, XNodeReleaser>;

class XNode {
public:
    enum Kind : uint32_t { None = 0, String = 1, Boolean = 2, Integer = 3, Real = 4, Dict = 5, Array = 6, Data = 7 };
    enum Bits : uint32_t { KindMask = 0x0F, Dirty = 0x10, Volatile = 0x20, Visible = 0x40, Locked = 0x80 };
    enum PathFlags : uint32_t { PathCreate = 1, PathCreateVolatile = 2, PathRemove = 4 };
    enum WriteFlags : uint16_t { WriteFrame = 1, WriteVolatileAttributes = 2, WriteVolatileNodes = 4 };

    // Where the writer sends its text. `error` stays 0 while all is well.
    struct Output {
        virtual ~Output() = default;
        virtual void Write(const char* bytes, size_t length) = 0;
        uint16_t flags { 0 };
        const XNode* node { nullptr };
        int error { 0 };
    };
    // Stores every line feed as CR LF, as the documents are kept on disk.
    struct OutputFile final : Output {
        explicit OutputFile(std::FILE* file) : m_file(file) {}
        void Write(const char* bytes, size_t length) override;
    private:
        std::FILE* m_file;
    };
    struct OutputString final : Output {
        void Write(const char* bytes, size_t length) override { text.append(bytes, length); }
        std::string text;
    };

    // Readers and writers keep to this many levels (depths 0 to 63).
    static constexpr uint32_t MaxDepth = 64;

    // A node appended to `container` belongs to it; without a container use CreateRoot.
    static XNode* Create(XNode* container, Kind kind);
    static XNodeRoot CreateRoot(Kind kind);

    void Release();

    Kind GetKind() const { return static_cast<Kind>(m_flags & KindMask); }
    bool SetKind(Kind kind);
    void Clear();

    const std::string& GetName() const { return m_name; }
    void SetName(const char* text, size_t length = 0);
    void SetText(const char* text, size_t length = 0);
    void SetString(std::string_view text);
    void SetInteger(int32_t value);
    void SetReal(float value);
    void SetBoolean(bool value);
    const std::string& GetText() const;
    int32_t GetInteger() const { return GetKind() == Integer ? m_integer : 0; }
    float GetReal() const { return GetKind() == Real ? m_real : 0.0f; }
    bool GetBoolean() const { return GetKind() == Boolean && m_boolean; }

    void AddChild(XNode* child);
    void RemoveChild(XNode* child);
    void SetAt(uint32_t index, XNode* node);
    void SetCount(uint32_t count);
    uint32_t GetCount(bool includeVolatile = false) const;
    XNode* GetAt(uint32_t index) const;

    uint32_t GetFlags() const { return m_flags; }
    void SetFlag(Bits bit, bool on);
    void SetDirty(bool mark);

    XNode* FindPath(std::string_view path, uint32_t flags = 0);

    int Write(Output& output, uint16_t flags) const;
    // Writes a temporary file beside `path` and renames it over the old one, so an interrupted
    // save never loses the previous document. 0 on success, -1 on any failure (the previous
    // document then stays).
    [[nodiscard]] int Save(const std::string& path, uint16_t flags = 0) const;

    static XNodeRoot Parse(const char* text, size_t length, const char* fileName, XNode* errorNode);
    static XNodeRoot Load(const std::string& path, XNode* errorNode);
    // What a damaged document still holds: every value read whole up to the damage (a file cut
    // short, a broken tag), the value it damaged left out. None when nothing before it forms a
    // document.
    static XNodeRoot LoadReadablePart(const std::string& path);

    static uint32_t NameHash(std::string_view name);
    bool NameMatches(std::string_view name, uint32_t hash) const;

private:
    XNode() = default;
    ~XNode();
    XNode(const XNode&) = delete;
    XNode& operator=(const XNode&) = delete;

    bool IsContainer() const { return GetKind() == Dict || GetKind() == Array; }
    void Hold(XNode* container);
    void Forget(XNode* container);
    void MarkDirty();
    XNode* FindName(std::string_view name, uint32_t flags, bool last);
    XNode* FindIndex(uint32_t index, uint32_t flags);
    void WriteOpen(Output& out, std::string& line, uint32_t depth, bool withKey) const;

    int32_t m_holders { 0 };
    std::vector<XNode*> m_containers;
    uint32_t m_flags { None };
    std::string m_name;
    uint32_t m_nameHash { 0 };
    std::vector<XNode*> m_children;
    std::string m_text;
    int32_t m_integer { 0 };
    float m_real { 0.0f };
    bool m_boolean { false };

    friend struct XNodeReleaser;
    friend class XNodeWriter;
    friend class XNodeReader;
};

} // namespace KX
