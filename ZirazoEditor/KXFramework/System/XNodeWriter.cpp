// The property-list writer: depth-first with an explicit stack, one line per value.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "KXFramework/Platform/Files/FileSync.h"
#include "KXFramework/System/XNode.h"

namespace KX {

namespace {

constexpr const char* kFrameHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";
constexpr const char* kFrameTail = "</plist>\n";

void AppendEscaped(std::string& out, const std::string& text)
{
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c; break;
        }
    }
}

// The leading space lets the result follow an element name directly. The reader takes back visible
// and locked but ignores the two marks written under WriteVolatileAttributes.
std::string Attributes(uint32_t flags, uint16_t writeFlags)
{
    std::string text;
    if (flags & XNode::Visible)
        text += " visible=\"true\"";
    if (flags & XNode::Locked)
        text += " locked=\"true\"";
    if (writeFlags & XNode::WriteVolatileAttributes) {
        if (flags & XNode::Volatile)
            text += " volatile=\"true\"";
        if (flags & XNode::Dirty)
            text += " dirty=\"true\"";
    }
    return text;
}

// Once an error is set nothing more is sent, so callers need not test after each line.
void Emit(XNode::Output& out, const std::string& text)
{
    if (!out.error && !text.empty())
        out.Write(text.data(), text.size());
}

const char* ContainerName(XNode::Kind kind) { return kind == XNode::Dict ? "dict" : "array"; }

} // namespace

// Walks the tree depth-first: Open writes a plain value whole, or a container's opening tag and
// pushes it, and Run closes the container when its children run out. An integer 5 named Size in
// the root dict becomes one line: a tab, the key element, the integer element. The stack points
// into the tree, which must not change meanwhile.
class XNodeWriter {
public:
    XNodeWriter(XNode::Output& out, uint16_t flags) : m_out(out), m_flags(flags) {}

    void Run(const XNode& root)
    {
        // Inside the frame the root is the bare value of the plist element, so its own name is
        // left out.
        Open(root, 0, !(m_flags & XNode::WriteFrame));
        while (!m_stack.empty() && !m_out.error) {
            Frame& frame = m_stack.back();
            const auto& children = frame.node->m_children;
            if (frame.next < children.size()) {
                // next moves on before Open is called, because Open may push onto m_stack and move
                // its frames; frame must not be used after that call.
                const XNode* child = children[frame.next++];
                if (child)
                    Open(*child, frame.depth + 1, frame.node->GetKind() == XNode::Dict);
                continue;
            }
            std::string line(frame.depth, '\t');
            line += "</";
            line += ContainerName(frame.node->GetKind());
            line += ">\n";
            m_stack.pop_back();
            Emit(m_out, line);
        }
    }

private:
    struct Frame {
        const XNode* node;
        size_t next;
        uint32_t depth;
    };

    void Open(const XNode& node, uint32_t depth, bool withKey)
    {
        // Returning here drops the whole subtree, since a container that is not pushed never has
        // its children visited.
        if ((node.m_flags & XNode::Volatile) && !(m_flags & XNode::WriteVolatileNodes))
            return;
        const XNode::Kind kind = node.GetKind();
        if (kind == XNode::None)
            return;
        std::string line(depth, '\t');
        if (withKey && !node.m_name.empty()) {
            line += "<key>";
            AppendEscaped(line, node.m_name);
            line += "</key>";
        }
        const std::string attributes = Attributes(node.m_flags, m_flags);
        switch (kind) {
        case XNode::String: case XNode::Data: {
            const char* element = kind == XNode::String ? "string" : "data";
            line += std::string("<") + element + attributes + ">";
            AppendEscaped(line, node.m_text);
            line += std::string("</") + element + ">\n";
            break;
        }
        case XNode::Boolean: line += std::string("<") + (node.m_boolean ? "true" : "false") + attributes + "/>\n"; break;
        case XNode::Integer:
            line += "<integer" + attributes + ">" + std::to_string(node.m_integer) + "</integer>\n";
            break;
        case XNode::Real: {
            // A float has at most 39 digits before the point and %f adds six after it, so the
            // buffer is ample. 1.5 is written as 1.500000.
            char number[400];
            std::snprintf(number, sizeof number, "%f", static_cast<double>(node.m_real));
            line += "<real" + attributes + ">" + number + "</real>\n";
            break;
        }
        case XNode::Dict: case XNode::Array: OpenContainer(node, depth, line, attributes); return;
        default: return;
        }
        Emit(m_out, line);
    }

    // Empty slots and nodes without a kind write nothing, so they do not make a container
    // non-empty: otherwise a load and save would not give the same text twice.
    bool HasWritableChild(const XNode& node) const
    {
        // These tests repeat the ones at the top of Open and must stay in step with them;
        // otherwise a container could get an opening and closing tag with nothing between.
        for (const XNode* child : node.m_children)
            if (child && child->GetKind() != XNode::None &&
                (!(child->m_flags & XNode::Volatile) || (m_flags & XNode::WriteVolatileNodes)))
                return true;
        return false;
    }

    void OpenContainer(const XNode& node, uint32_t depth, std::string& line, const std::string& attributes)
    {
        // The reader refuses deeper documents, so writing one would lose it at the next load.
        if (depth + 1 >= XNode::MaxDepth) {
            // Tested before the empty case, so even an empty container at depth 63 is refused. The
            // error ends Run's loop, and Save then discards its temporary file.
            m_out.error = -1;
            return;
        }
        line += std::string("<") + ContainerName(node.GetKind()) + attributes;
        if (!HasWritableChild(node)) {
            line += "/>\n";
            Emit(m_out, line);
            return;
        }
        line += ">\n";
        Emit(m_out, line);
        m_stack.push_back({&node, 0, depth});
    }

    XNode::Output& m_out;
    uint16_t m_flags;
    std::vector<Frame> m_stack;
};

void XNode::OutputFile::Write(const char* bytes, size_t length)
{
    size_t start = 0;
    // i runs one past the end to send the last piece: a, line feed, b goes out as a, CR LF, b.
    // Line feeds inside values change too, but an XML parser reads CR LF back as one line feed.
    for (size_t i = 0; i <= length && !error; ++i) {
        if (i < length && bytes[i] != '\n')
            continue;
        const size_t run = i - start;
        if (run && std::fwrite(bytes + start, 1, run, m_file) != run)
            error = -1;
        if (i < length && !error && std::fwrite("\r\n", 1, 2, m_file) != 2)
            error = -1;
        start = i + 1;
    }
}

int XNode::Write(Output& output, uint16_t flags) const
{
    output.flags = flags;
    output.node = this;
    if (flags & WriteFrame)
        Emit(output, kFrameHead);
    XNodeWriter(output, flags).Run(*this);
    if (flags & WriteFrame)
        Emit(output, kFrameTail);
    return output.error;
}

int XNode::Save(const std::string& linkedPath, uint16_t flags) const
{
    namespace fs = std::filesystem;
    // A document the user keeps elsewhere behind a link is written where the link leads: the
    // link stays, and the new file replaces the one it names.
    std::error_code linkError;
    std::string path = linkedPath;
    // rename replaces the directory entry it is given, so without this step the link itself would
    // be overwritten. If resolving fails, path stays as given.
    if (fs::is_symlink(linkedPath, linkError))
        if (const fs::path target = fs::weakly_canonical(linkedPath, linkError); !linkError)
            path = target.string();
    const std::string temporary = path + ".saving";
    // Binary mode keeps the C library from translating line ends that OutputFile has already
    // written as CR LF.
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return -1;
    OutputFile output(file);
    int result = Write(output, static_cast<uint16_t>(flags | WriteFrame));
    // The data is flushed before the rename, so that the new file does not take the old one's
    // place while its contents are still in memory. Flush and close both run even after a failed
    // write, and result keeps the first failure.
    if (!Platform::FlushFileToDisk(file) && result == 0)
        result = -1;
    if (std::fclose(file) != 0 && result == 0)
        result = -1;
    std::error_code ec;
    if (result == 0)
        fs::rename(temporary, path, ec);
    if (result != 0 || ec) {
        fs::remove(temporary, ec);
        return -1;
    }
    // The rename changes the folder, so the folder is synced as well. The new document is already
    // in place by now.
    Platform::SyncFolder(fs::path(path).parent_path().string());
    return 0;
}

} // namespace KX
