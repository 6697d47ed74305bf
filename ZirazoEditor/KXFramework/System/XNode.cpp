/*
 * Holds a tree of typed values whose nodes are scalars, text, arrays or name-keyed containers,
 * reachable by paths such as "a.b[2]". A node may sit in several containers: each adds a hold and
 * a back pointer, and letting go means Forget, then Release. Changes set a dirty mark that climbs
 * the back pointers, while volatile nodes keep it from reaching their containers. Kind and marks
 * share m_flags, so the kind is changed through KindMask.
 */
#include "KXFramework/System/XNode.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace KX {

namespace {

// GetText returns a reference, so its empty answer needs an object that outlives the call.
const std::string kEmptyText;
constexpr uint64_t kMaxCreatedIndex = 1u << 24;

// A length of 0 means the text is zero-terminated and gets measured; null text counts as empty.
size_t TextLength(const char* text, size_t length)
{
    if (!text)
        return 0;
    return length ? length : std::strlen(text);
}

// Only the first four characters count, in either case: "True" and "TRUEST" are true, "1" and
// "yes" are false.
bool StartsWithTrue(std::string_view text)
{
    static constexpr char word[] = "true";
    if (text.size() < 4)
        return false;
    for (size_t i = 0; i < 4; ++i)
        if ((text[i] | 0x20) != word[i])
            return false;
    return true;
}

// Base 0 follows the C prefixes, so "0x10" gives 16 and "010" gives 8. Values outside 32 bits are
// clamped: "3000000000" becomes 2147483647. Text without a number gives 0.
int32_t ParseInteger(const std::string& text)
{
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 0);
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

} // namespace

void XNodeReleaser::operator()(XNode* node) const
{
    if (node)
        node->Release();
}

XNode* XNode::Create(XNode* container, Kind kind)
{
    auto* node = new XNode();
    node->m_flags = kind;
    if (container)
        container->AddChild(node);
    return node;
}

XNodeRoot XNode::CreateRoot(Kind kind) { return XNodeRoot(Create(nullptr, kind)); }

// With two holds the first call only counts down to one and the second deletes the node, so the
// caller must not use its pointer afterwards unless it knows of another hold.
void XNode::Release()
{
    if (m_holders <= 1)
        delete this;
    else
        --m_holders;
}

XNode::~XNode()
{
    for (XNode* child : m_children)
        if (child) {
            // A child that survives in another container must lose its pointer to this node, or a
            // later MarkDirty would climb into freed memory.
            child->Forget(this);
            child->Release();
        }
}

void XNode::Hold(XNode* container)
{
    m_containers.push_back(container);
    ++m_holders;
}

// Removes one entry only, since a child added twice to the same container is listed twice. The
// hold count is left to Release.
void XNode::Forget(XNode* container)
{
    auto it = std::find(m_containers.begin(), m_containers.end(), container);
    if (it != m_containers.end())
        m_containers.erase(it);
}

// Setting the present kind keeps the content and returns false; any other kind empties the node
// first. The volatile mark survives.
bool XNode::SetKind(Kind kind)
{
    if (GetKind() == kind)
        return false;
    Clear();
    m_flags = (m_flags & ~KindMask) | kind;
    MarkDirty();
    return true;
}

void XNode::Clear()
{
    m_text.clear();
    std::vector<XNode*> children;
    // The list is emptied before any child is released, so this node no longer refers to children
    // that may be deleted.
    children.swap(m_children);
    for (XNode* child : children) {
        if (!child)
            continue;
        // Read before Release, which may delete the child.
        const bool wasVolatile = child->m_flags & Volatile;
        child->Forget(this);
        child->Release();
        if (!wasVolatile)
            MarkDirty();
    }
    m_integer = 0;
    m_real = 0.0f;
    m_boolean = false;
    m_flags &= ~KindMask;
}

void XNode::SetName(const char* text, size_t length)
{
    m_name.assign(text ? text : "", TextLength(text, length));
    // NameMatches compares this hash first, so it must change together with the name.
    m_nameHash = NameHash(m_name);
}

// The text is read according to the present kind. String appends, so a long text can arrive in
// pieces; the other kinds replace their value.
void XNode::SetText(const char* text, size_t length)
{
    const std::string_view piece(text ? text : "", TextLength(text, length));
    switch (GetKind()) {
    case String: m_text.append(piece); break;
    case Boolean: m_boolean = StartsWithTrue(piece); break;
    case Integer: m_integer = ParseInteger(std::string(piece)); break;
    case Real: m_real = std::strtof(std::string(piece).c_str(), nullptr); break;
    case Data: m_text.assign(piece); break;
    default: break;
    }
    MarkDirty();
}

// Unlike SetText, this replaces the whole content, whatever the kind was.
void XNode::SetString(std::string_view text)
{
    Clear();
    m_flags = (m_flags & ~KindMask) | String;
    m_text.assign(text);
    MarkDirty();
}

void XNode::SetInteger(int32_t value)
{
    // An equal value leaves the node unmarked, so rewriting the same number does not make the tree
    // dirty.
    if (GetKind() == Integer && m_integer == value)
        return;
    // Must come before the assignment, because a change of kind resets the stored values.
    SetKind(Integer);
    m_integer = value;
    MarkDirty();
}

void XNode::SetReal(float value)
{
    SetKind(Real);
    m_real = value;
    MarkDirty();
}

void XNode::SetBoolean(bool value)
{
    SetKind(Boolean);
    m_boolean = value;
    MarkDirty();
}

const std::string& XNode::GetText() const
{
    return GetKind() == String || GetKind() == Data ? m_text : kEmptyText;
}

// The child gains a hold for this container and may stay in others. A null child, or a node that
// is no container, makes this do nothing.
void XNode::AddChild(XNode* child)
{
    if (!child || !IsContainer())
        return;
    m_children.push_back(child);
    child->Hold(this);
    if (!(child->m_flags & Volatile))
        MarkDirty();
}

void XNode::RemoveChild(XNode* child)
{
    if (!child || !IsContainer())
        return;
    // Only the first occurrence goes; a child listed twice stays once, with one hold fewer.
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end())
        return;
    m_children.erase(it);
    const bool wasVolatile = child->m_flags & Volatile;
    child->Forget(this);
    child->Release();
    if (!wasVolatile)
        MarkDirty();
}

void XNode::SetAt(uint32_t index, XNode* node)
{
    if (GetKind() != Array)
        return;
    // The gap is filled with null: index 5 in an array of 2 makes 6 entries, with 2 to 4 empty.
    // Code walking the children must therefore expect null.
    if (m_children.size() <= index)
        m_children.resize(size_t(index) + 1, nullptr);
    if (XNode* old = m_children[index]) {
        old->Forget(this);
        old->Release();
    }
    m_children[index] = node;
    if (node) {
        node->Hold(this);
        if (!(node->m_flags & Volatile))
            MarkDirty();
    }
}

void XNode::SetCount(uint32_t count)
{
    if (GetKind() != Array)
        return;
    if (m_children.size() < count) {
        m_children.resize(count, nullptr);
        return;
    }
    // Shrinking lets go of entries from the end, and null entries have nothing to release.
    while (m_children.size() > count) {
        XNode* last = m_children.back();
        if (!last) {
            m_children.pop_back();
            continue;
        }
        m_children.pop_back();
        const bool wasVolatile = last->m_flags & Volatile;
        last->Forget(this);
        last->Release();
        if (!wasVolatile)
            MarkDirty();
    }
}

uint32_t XNode::GetCount(bool includeVolatile) const
{
    if (!IsContainer())
        return 0;
    if (includeVolatile)
        return static_cast<uint32_t>(m_children.size());
    // Empty slots count as entries; only volatile children are left out.
    return static_cast<uint32_t>(std::count_if(m_children.begin(), m_children.end(),
                                               [](const XNode* c) { return !c || !(c->m_flags & Volatile); }));
}

XNode* XNode::GetAt(uint32_t index) const
{
    return IsContainer() && index < m_children.size() ? m_children[index] : nullptr;
}

void XNode::SetFlag(Bits bit, bool on)
{
    if (on)
        m_flags |= bit;
    else
        m_flags &= ~static_cast<uint32_t>(bit);
}

// Climbs with a work list instead of recursion. A node already dirty ends its branch, so
// containers reached by several ways are handled once. A volatile node is marked itself but passes
// nothing on.
void XNode::MarkDirty()
{
    std::vector<XNode*> pending { this };
    while (!pending.empty()) {
        XNode* node = pending.back();
        pending.pop_back();
        if (node->m_flags & Dirty)
            continue;
        node->m_flags |= Dirty;
        if (!(node->m_flags & Volatile))
            pending.insert(pending.end(), node->m_containers.begin(), node->m_containers.end());
    }
}

void XNode::SetDirty(bool mark)
{
    if (mark) {
        MarkDirty();
        return;
    }
    // Clearing goes down instead of up: the whole subtree is cleared, also below nodes that were
    // already clean, and the containers above keep their marks.
    std::vector<XNode*> pending { this };
    while (!pending.empty()) {
        XNode* node = pending.back();
        pending.pop_back();
        node->m_flags &= ~static_cast<uint32_t>(Dirty);
        for (XNode* child : node->m_children)
            if (child)
                pending.push_back(child);
    }
}

// Sums the products of neighbouring characters, each folded with 0x20 and raised by one, so order
// matters but case does not: "ab" and "AB" give 98 * 1 + 99 * 98 = 9800, "ba" gives 9801. The sum
// wraps at 32 bits.
uint32_t XNode::NameHash(std::string_view name)
{
    uint32_t hash = 0;
    int32_t previous = 0;
    for (char c : name) {
        const int32_t p = static_cast<int32_t>(static_cast<signed char>(c)) | 0x20;
        hash += static_cast<uint32_t>(p + 1) * static_cast<uint32_t>(previous + 1);
        previous = p;
    }
    return hash;
}

bool XNode::NameMatches(std::string_view name, uint32_t hash) const
{
    if (m_nameHash != hash || m_name.size() != name.size())
        return false;
    // Equal hashes can still be different names, so the characters decide. The fold must stay the
    // same as in NameHash; it also makes "[" equal to "{".
    for (size_t i = 0; i < name.size(); ++i)
        if ((m_name[i] | 0x20) != (name[i] | 0x20))
            return false;
    return true;
}

XNode* XNode::FindName(std::string_view name, uint32_t flags, bool last)
{
    const uint32_t hash = NameHash(name);
    if (IsContainer())
        for (XNode* child : m_children)
            if (child && child->NameMatches(name, hash))
                return child;
    if (!(flags & (PathCreate | PathCreateVolatile)))
        return nullptr;
    // Creating a name turns any other kind into Dict, which drops the value or the array entries
    // held so far.
    if (GetKind() != Dict)
        SetKind(Dict);
    XNode* node = new XNode();
    node->SetName(name.data(), name.size());
    // Only the last step of a path becomes volatile; containers created on the way to it are
    // ordinary nodes.
    if ((flags & PathCreateVolatile) && last)
        node->m_flags |= Volatile;
    AddChild(node);
    return node;
}

XNode* XNode::FindIndex(uint32_t index, uint32_t flags)
{
    const bool create = flags & (PathCreate | PathCreateVolatile);
    if (!create)
        return GetAt(index);
    // An empty Dict may still become an Array, which lets nodes created below take either form at
    // the next step. A Dict with children keeps its kind and is indexed by position.
    if (!IsContainer() || (GetKind() == Dict && m_children.empty()))
        SetKind(Array);
    if (index < m_children.size())
        return m_children[index];
    XNode* node = nullptr;
    // Every entry up to the index is created: "[2]" on an empty array adds nodes 0, 1 and 2 and
    // returns the last. With PathCreateVolatile all of them are volatile.
    while (m_children.size() <= index) {
        node = new XNode();
        node->m_flags = Dict | ((flags & PathCreateVolatile) ? uint32_t(Volatile) : 0u);
        AddChild(node);
    }
    return node;
}

// Walks one step per name or index, so "a.b[2]" goes through FindName twice and FindIndex once. An
// empty path gives this node. The walk ends with null at the first step that is neither found nor
// created.
XNode* XNode::FindPath(std::string_view path, uint32_t flags)
{
    XNode* current = this;
    XNode* parent = nullptr;
    size_t at = 0;
    while (current && at < path.size()) {
        XNode* next = current;
        if (path[at] == '.') {
            ++at;
            continue;
        }
        if (path[at] == '[') {
            ++at;
            uint64_t index = 0;
            // Stopping above UINT32_MAX keeps the 64-bit sum from overflowing however many digits
            // follow. Without digits the index is 0, so "[]" means "[0]".
            while (at < path.size() && path[at] >= '0' && path[at] <= '9' && index <= UINT32_MAX)
                index = index * 10 + static_cast<uint32_t>(path[at++] - '0');
            if (index > UINT32_MAX)
                return nullptr;
            if (index >= kMaxCreatedIndex && (flags & (PathCreate | PathCreateVolatile)))
                return nullptr; // no document holds that many entries; refuse rather than allocate them
            if (at < path.size() && path[at] == ']')
                ++at;
            if (at < path.size() && path[at] == '.')
                ++at;
            next = current->FindIndex(static_cast<uint32_t>(index), flags);
        } else {
            // npos is the largest value, so min picks the nearer separator, or npos when neither
            // follows.
            const size_t end = std::min(path.find('.', at), path.find('[', at));
            const std::string_view name = path.substr(at, end == std::string_view::npos ? path.npos : end - at);
            at = end == std::string_view::npos ? path.size() : end;
            if (!current->IsContainer() && !(flags & (PathCreate | PathCreateVolatile)))
                return nullptr;
            next = current->FindName(name, flags, at >= path.size());
        }
        parent = current;
        current = next;
    }
    // The start node itself is never removed. Removal always answers null, since the child may
    // have been deleted.
    if (current && (flags & PathRemove) && parent && current != this) {
        parent->RemoveChild(current);
        return nullptr;
    }
    return current;
}

} // namespace KX
