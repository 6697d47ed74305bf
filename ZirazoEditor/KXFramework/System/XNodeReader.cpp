// The property-list reader over expat: one node per value, a key and its value element
// completing the same node.
#include <expat.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "KXFramework/System/XNode.h"
#include "KXFramework/Utilities/Storage/KXFile.h"

namespace KX {

namespace {

// Setting bit 0x20 in both characters makes ASCII letters compare without case. The loop ends with
// the shorter string, so the last test passes only when both end together: "dict" matches "DICT"
// but not "dictionary".
bool SameName(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if ((*a | 0x20) != (*b | 0x20))
            return false;
    return *a == *b;
}

} // namespace

// Builds the tree from expat's callbacks. For a key Size followed by an integer 5, the key element
// makes a node without a kind and names it; the integer element then gives that same node its kind
// and value. expat keeps the object's address as user data, so it must not be copied, and an
// instance serves one document, since Parse feeds the text as the final piece.
class XNodeReader {
public:
    XNodeReader() : m_parser(XML_ParserCreate("UTF-8"))
    {
        XML_SetUserData(m_parser, this);
        XML_SetElementHandler(m_parser, &XNodeReader::OnStart, &XNodeReader::OnEnd);
        XML_SetCharacterDataHandler(m_parser, &XNodeReader::OnText);
    }
    ~XNodeReader() { XML_ParserFree(m_parser); }
    XNodeReader(const XNodeReader&) = delete;
    XNodeReader& operator=(const XNodeReader&) = delete;

    XNodeRoot Run(const char* text, size_t length, const char* fileName, XNode* errorNode)
    {
        if (Parse(text, length) && m_root) {
            m_root->SetDirty(false);
            return std::move(m_root);
        }
        Report(fileName, errorNode);
        return nullptr;
    }

    // The values read whole before the parse stopped. The containers still open hold only
    // values that ended; the one value in progress at the deepest level did not, and goes.
    XNodeRoot RunKeepingReadable(const char* text, size_t length)
    {
        if (Parse(text, length) || !m_root || !m_root->IsContainer())
            return m_root && m_root->IsContainer() ? std::move(m_root) : nullptr;
        // A node still set here has not ended, or has a key but no value yet. At depth 2 it is
        // taken out of the container at level 1; at depth 0 there is no container to take it from.
        if (m_depth > 0)
            if (XNode* unfinished = m_levels[m_depth].node)
                m_levels[m_depth - 1].node->RemoveChild(unfinished);
        return std::move(m_root);
    }

private:
    // The value in progress at one depth. At smaller depths than the current one, node is the open
    // container, so a value at depth d has its parent at d - 1.
    struct Level {
        XNode* node { nullptr };
        bool textOpen { false };
    };

    static void XMLCALL OnStart(void* self, const XML_Char* name, const XML_Char** attributes)
    {
        static_cast<XNodeReader*>(self)->Start(name, attributes);
    }
    static void XMLCALL OnEnd(void* self, const XML_Char* name) { static_cast<XNodeReader*>(self)->End(name); }
    static void XMLCALL OnText(void* self, const XML_Char* text, int length)
    {
        static_cast<XNodeReader*>(self)->Text(text, length);
    }

    void Start(const char* name, const char** attributes)
    {
        ApplyText();
        Level& level = m_levels[m_depth];
        // A node left by a key is taken up by its value element, just as the node made for a plist
        // element becomes the root dict or array.
        if (!level.node)
            level.node = NewNode();
        level.textOpen = false;
        ReadAttributes(*level.node, attributes);
        XNode& node = *level.node;
        if (SameName(name, "key")) {
            level.textOpen = true;
        } else if (SameName(name, "dict") || SameName(name, "array")) {
            node.SetKind(SameName(name, "dict") ? XNode::Dict : XNode::Array);
            // m_levels has 64 entries, so the deepest container that may open sits at depth 62 and
            // its children at 63. Without this test the next step would write past the array.
            if (m_depth + 1 >= XNode::MaxDepth)
                return Fail("document nested too deeply");
            m_levels[++m_depth] = Level {};
        } else if (SameName(name, "integer") || SameName(name, "real") || SameName(name, "string") ||
                   SameName(name, "data")) {
            node.SetKind(SameName(name, "integer") ? XNode::Integer
                         : SameName(name, "real")  ? XNode::Real
                         : SameName(name, "string") ? XNode::String
                                                    : XNode::Data);
            level.textOpen = true;
        } else if (SameName(name, "true") || SameName(name, "false")) {
            node.SetBoolean(SameName(name, "true"));
        }
    }

    XNode* NewNode()
    {
        if (m_depth == 0) {
            if (m_root)
                return m_root.get(); // only the first top-level element forms the document
            m_root = XNode::CreateRoot(XNode::None);
            return m_root.get();
        }
        return XNode::Create(m_levels[m_depth - 1].node, XNode::None);
    }

    static void ReadAttributes(XNode& node, const char** attributes)
    {
        // expat alternates names and values and ends the list with null. Any value other than true
        // clears the flag; an absent attribute leaves it alone.
        for (; attributes && attributes[0] && attributes[1]; attributes += 2) {
            const bool on = SameName(attributes[1], "true");
            if (SameName(attributes[0], "visible"))
                node.SetFlag(XNode::Visible, on);
            else if (SameName(attributes[0], "locked"))
                node.SetFlag(XNode::Locked, on);
        }
    }

    void End(const char* name)
    {
        ApplyText();
        // Going up returns to the level that holds the container's own node, which is then cleared
        // below. The outer plist closes at depth 0, where a decrement would wrap the counter.
        if ((SameName(name, "plist") || SameName(name, "dict") || SameName(name, "array")) && m_depth > 0)
            --m_depth;
        Level& level = m_levels[m_depth];
        level.textOpen = false;
        // A node without a kind stays for the value element still to come; one with a kind is
        // complete.
        if (level.node && level.node->GetKind() != XNode::None)
            level.node = nullptr;
    }

    void Text(const char* text, int length)
    {
        const Level& level = m_levels[m_depth];
        if (level.node && level.textOpen)
            m_pending.append(text, static_cast<size_t>(length));
    }

    // The element's whole text at once: expat hands it over in pieces (around entities, at
    // buffer edges), and names, integers and reals need it whole.
    void ApplyText()
    {
        const Level& level = m_levels[m_depth];
        if (level.node && level.textOpen && !m_pending.empty()) {
            // Names are read while the node has no kind, since a value element sets the kind
            // before its text arrives.
            if (level.node->GetKind() == XNode::None)
                level.node->SetName(m_pending.data(), m_pending.size());
            else
                level.node->SetText(m_pending.data(), m_pending.size());
        }
        m_pending.clear();
    }

    bool Parse(const char* text, size_t length)
    {
        // XML_Parse takes an int, hence the limit. XML_TRUE marks the text as complete, so a
        // document cut short ends in an error.
        return length <= size_t(INT32_MAX) &&
               XML_Parse(m_parser, text, static_cast<int>(length), XML_TRUE) == XML_STATUS_OK && m_failure.empty();
    }

    void Fail(const char* message)
    {
        m_failure = message;
        XML_StopParser(m_parser, XML_FALSE);
    }

    void Report(const char* fileName, XNode* errorNode)
    {
        // After XML_StopParser expat reports only that parsing was aborted, so the message kept by
        // Fail goes first.
        const std::string message =
            m_failure.empty() ? XML_ErrorString(XML_GetErrorCode(m_parser)) : m_failure;
        const int line = static_cast<int>(XML_GetCurrentLineNumber(m_parser));
        if (errorNode)
            errorNode->SetString("XML Load Error \"" + message + "\" line " + std::to_string(line));
        std::fprintf(stderr, "%s:%d: %s\n", fileName ? fileName : "XML Load Error", line, message.c_str());
    }

    XML_Parser m_parser;
    XNodeRoot m_root;
    Level m_levels[XNode::MaxDepth];
    uint32_t m_depth { 0 };
    std::string m_pending;
    std::string m_failure;
};

XNodeRoot XNode::Parse(const char* text, size_t length, const char* fileName, XNode* errorNode)
{
    if (!text)
        return nullptr;
    if (length == 0)
        length = std::strlen(text);
    return XNodeReader().Run(text, length, fileName, errorNode);
}

XNodeRoot XNode::Load(const std::string& path, XNode* errorNode)
{
    std::vector<uint8_t> text;
    // An empty buffer must not reach Parse, which takes length 0 to mean null-terminated text and
    // would run strlen over it.
    if (!ReadWholeFile(path, text) || text.empty())
        return nullptr;
    return Parse(reinterpret_cast<const char*>(text.data()), text.size(), path.c_str(), errorNode);
}

XNodeRoot XNode::LoadReadablePart(const std::string& path)
{
    std::vector<uint8_t> text;
    if (!ReadWholeFile(path, text) || text.empty())
        return nullptr;
    return XNodeReader().RunKeepingReadable(reinterpret_cast<const char*>(text.data()), text.size());
}

} // namespace KX
