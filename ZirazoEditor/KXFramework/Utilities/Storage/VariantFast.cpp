/*
 * Holds a variant as a tree of counted nodes instead of one flat block. No node means empty, a
 * node with a value holds a scalar, text or buffer, and a node without one is an array of further
 * nodes. Setters build a new node and put it in place through Exchange, so copies can share a
 * tree; SetElement detaches its tree before changing it. Blobs are read into nodes by BuildBlob
 * and BuildArray, which call each other, and written by WriteTree with the sizes from
 * SerializedSize. Render turns a tree into a flat VariantEx for CopyTo and SerializeInto.
 */
#include "KXFramework/Utilities/Storage/VariantFast.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "KXFramework/Utilities/Storage/UtfConversion.h"
#include "KXFramework/Utilities/Storage/VariantBlob.h"

namespace KX {

namespace {

using ContentsPtr = ConstRCPtr<LVariantContents>;

// One lasting object, so that Value can return a reference even when there is no node.
const VariantEx& EmptyValue()
{
    static const VariantEx empty;
    return empty;
}

ContentsPtr NewValueContents(ConstRCPtr<LVariantEx> value)
{
    return ContentsPtr(new LVariantContents(std::move(value)));
}

// Renders contents as nested blobs; values are shared, not copied, on the way.
void Render(const LVariantContents* contents, VariantEx& out)
{
    out.Clear();
    if (!contents)
        return;
    if (const auto& value = contents->GetValue()) {
        // Reference kinds are left out and come out empty, just as SerializedSize and WriteTree
        // treat them.
        if (value->GetType() != VariantReference12 && value->GetType() != VariantReference13)
            out = *value;
        return;
    }
    const auto& elements = contents->GetElements();
    // Sized once before the loop: the pointers lead into this vector, and growing it would leave
    // them dangling.
    std::vector<VariantEx> items(elements.size());
    std::vector<const VariantEx*> pointers(elements.size());
    for (size_t i = 0; i < elements.size(); ++i) {
        Render(elements[i].Get(), items[i]);
        pointers[i] = &items[i];
    }
    // Here the children's blobs are joined into one block, so the bytes of a nested array are
    // copied again at each level above it.
    out.SetArray(pointers.data(), static_cast<uint32_t>(pointers.size()));
}

uint32_t SerializedSize(const LVariantContents* contents)
{
    if (!contents)
        return VariantBlob::HeaderSize;
    if (const auto& value = contents->GetValue()) {
        const VariantType type = value->GetType();
        // WriteTree writes a bare header for these kinds, so both must agree on 12 bytes.
        return type == VariantReference12 || type == VariantReference13 ? VariantBlob::HeaderSize
                                                                         : value->GetSerializedSize();
    }
    uint64_t total = VariantBlob::HeaderSize;
    // An array is its header plus its elements' full blobs: an int32 and an empty element give 12
    // + 16 + 12 = 40 bytes.
    for (const auto& element : contents->GetElements())
        total += SerializedSize(element.Get());
    return static_cast<uint32_t>(total);
}

VariantType TypeOf(const LVariantContents* contents)
{
    if (!contents)
        return VariantEmpty;
    // A node without a value counts as an array, even with no elements.
    return contents->GetValue() ? contents->GetValue()->GetType() : VariantArray;
}

bool ContentsEqual(const LVariantContents* a, const LVariantContents* b)
{
    // Shared trees are equal without a walk. This also makes a node holding a NaN equal to itself.
    if (a == b)
        return true;
    // The kinds must match exactly, so an int32 5 and an int64 5 are not equal here.
    if (!a || !b || TypeOf(a) != TypeOf(b))
        return false;
    if (a->GetValue())
        return a->GetValue().Get() == b->GetValue().Get() || *a->GetValue() == *b->GetValue();
    const auto& x = a->GetElements();
    const auto& y = b->GetElements();
    if (x.size() != y.size())
        return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (!ContentsEqual(x[i].Get(), y[i].Get()))
            return false;
    return true;
}

// Empty comes before plain values and plain values before arrays. Arrays order by their count
// first, so [9] precedes [1, 2]; with equal counts the first differing element decides.
int32_t ContentsCompare(const LVariantContents* a, const LVariantContents* b)
{
    if (!a || !b)
        return !a && !b ? 0 : (!a ? -1 : 1);
    if (a->GetValue() && b->GetValue())
        return a->GetValue()->Compare(*b->GetValue());
    if (a->GetValue() || b->GetValue())
        return a->GetValue() ? -1 : 1;
    const auto& x = a->GetElements();
    const auto& y = b->GetElements();
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    for (size_t i = 0; i < x.size(); ++i)
        if (const int32_t order = ContentsCompare(x[i].Get(), y[i].Get()))
            return order;
    return 0;
}


// True when the bytes hold a readable array header (either version).
bool IsArrayBlob(const uint8_t* bytes, uint32_t available)
{
    if (!bytes || available < VariantBlob::HeaderSize)
        return false;
    const uint32_t total = VariantBlob::ReadWord(bytes);
    const uint32_t version = VariantBlob::ReadWord(bytes + 4);
    const uint32_t tag = VariantBlob::ReadWord(bytes + 8);
    if (total > available || total < VariantBlob::HeaderSize)
        return false;
    // The 10 is the place of VariantArray in the table of TagFromVersion0; the two must stay in
    // step.
    return (version == VariantBlob::CurrentVersion && tag == VariantArray) || (version == 0 && tag == 10);
}

// Declared ahead because BuildArray and BuildBlob call each other, one round for each level of
// nesting.
bool BuildBlob(const uint8_t* bytes, uint32_t available, uint32_t depth, ContentsPtr& out);

// The tree of an array's element data, read straight from the bytes (no copy of nested payloads).
// The walk stops where an element is damaged, as GetElementCount does. False when too deep.
bool BuildArray(const uint8_t* data, uint32_t size, uint32_t depth, ContentsPtr& out)
{
    // The outermost array has depth 0, so 64 nested arrays are read and the 65th is refused.
    if (depth >= VariantBase::MaxNesting)
        return false;
    std::vector<uint32_t> offsets;
    // The offset has 64 bits so that neither sum can wrap. Sizes 16 and 12 in 28 bytes of data
    // give the offsets 0 and 16, and the walk ends at 28.
    for (uint64_t offset = 0; offset + 4 < size;) {
        const uint32_t stated = VariantBlob::ReadWord(data + offset);
        // The lower bound also keeps the loop moving, since a stated size of 0 would never advance
        // it. The upper bound keeps the element within the data.
        if (stated < VariantBlob::HeaderSize || stated > size - offset)
            break;
        offsets.push_back(static_cast<uint32_t>(offset));
        offset += stated;
    }
    RCPtr<LVariantContents> array(new LVariantContents(static_cast<uint32_t>(offsets.size())));
    // Too much depth is what makes this fail. An element whose size is sound but whose content
    // cannot be read becomes an empty element, or a buffer for a reference tag, and keeps its
    // place, so the later indices do not shift.
    for (size_t i = 0; i < offsets.size(); ++i)
        if (!BuildBlob(data + offsets[i], size - offsets[i], depth + 1, array->EditElements()[i]))
            return false;
    // Handed over only when complete, so a refusal leaves no partial tree in the receiver.
    out = std::move(array);
    return true;
}

bool BuildBlob(const uint8_t* bytes, uint32_t available, uint32_t depth, ContentsPtr& out)
{
    out = nullptr;
    // The depth is passed on unchanged, because BuildArray adds the level when it descends into
    // its elements.
    if (IsArrayBlob(bytes, available))
        return BuildArray(bytes + VariantBlob::HeaderSize, VariantBlob::ReadWord(bytes) - VariantBlob::HeaderSize,
                          depth, out);
    // A fresh value reads the blob as a VariantBase would: a failed reading leaves it empty (or a
    // buffer for the reserved tags), and an empty value is an empty element.
    RCPtr<LVariantEx> value(new LVariantEx());
    value->Deserialize(bytes, available);
    if (value->GetType() != VariantEmpty)
        out = NewValueContents(std::move(value));
    return true;
}

// Writes the blob of a tree straight into the output, which has room for SerializedSize bytes.
uint8_t* WriteTree(const LVariantContents* contents, uint8_t* out, uint32_t size)
{
    const VariantType type = TypeOf(contents);
    if (type != VariantArray && type != VariantReference12 && type != VariantReference13 && type != VariantEmpty) {
        const int32_t written = contents->GetValue()->Serialize(out, size);
        return out + written;
    }
    VariantBlob::WriteWord(out, size);
    VariantBlob::WriteWord(out + 4, VariantBlob::CurrentVersion);
    VariantBlob::WriteWord(out + 8, type == VariantArray ? VariantArray : VariantEmpty);
    uint8_t* at = out + VariantBlob::HeaderSize;
    // Elements follow directly behind the header without padding. Their sizes are worked out anew
    // at each level, so deep trees are measured several times.
    if (type == VariantArray)
        for (const auto& element : contents->GetElements())
            at = WriteTree(element.Get(), at, SerializedSize(element.Get()));
    return at;
}

} // namespace

VariantFast::VariantFast(const VariantFast& other) : IVariant(), IVariantT<VariantFast>(), m_contents(other.m_contents) {}

VariantFast& VariantFast::operator=(const VariantFast& other)
{
    m_contents = other.m_contents;
    return *this;
}

VariantFast::VariantFast(VariantFast&& other) noexcept
    : IVariant(), IVariantT<VariantFast>(), m_contents(std::move(other.m_contents))
{
}

VariantFast& VariantFast::operator=(VariantFast&& other) noexcept
{
    m_contents = std::move(other.m_contents);
    return *this;
}

VariantFast::VariantFast(const char16_t* text)
{
    std::u16string_view wide(text ? text : u"");
    // One UTF-16 unit needs at most three UTF-8 bytes; a surrogate pair needs four for its two
    // units. The converter moves target forward, and the surplus is cut off below.
    std::string narrow(wide.size() * 3, '\0');
    const char16_t* source = wide.data();
    char* target = narrow.data();
    Utf16ToUtf8(source, wide.data() + wide.size(), target, narrow.data() + narrow.size());
    narrow.resize(static_cast<size_t>(target - narrow.data()));
    Set(narrow.c_str());
}

void VariantFast::Exchange(const ConstRCPtr<LVariantContents>& contents) { m_contents = contents.Get(); }

// An array gives the empty value here as well, so callers that care must ask IsArray first. The
// reference is good only as long as the node stays in place.
const VariantEx& VariantFast::Value() const
{
    const LVariantContents* contents = Contents();
    return contents && contents->GetValue() ? *contents->GetValue() : EmptyValue();
}

void VariantFast::Clear() { m_contents = nullptr; }

VariantType VariantFast::GetType() const
{
    const VariantType type = TypeOf(Contents());
    // A node that holds an empty value is dropped, so that empty has the single form of no node.
    // Even this const call may therefore change m_contents.
    if (type == VariantEmpty && Contents())
        m_contents = nullptr;
    return type;
}

bool VariantFast::IsArray() const
{
    const LVariantContents* contents = Contents();
    return contents && contents->IsArray();
}

template <class T>
VariantType VariantFast::SetValue(T value)
{
    // A new value is made instead of changing the old one, which other variants may share. The
    // node takes a reference to it, so fresh can still be asked for its type afterwards.
    RCPtr<LVariantEx> fresh(new LVariantEx());
    fresh->Set(value);
    Exchange(NewValueContents(fresh));
    return fresh->GetType();
}

VariantType VariantFast::Set(const char* text) { return SetValue(text); }
VariantType VariantFast::Set(double value) { return SetValue(value); }
VariantType VariantFast::Set(float value) { return SetValue(value); }
VariantType VariantFast::Set(uint64_t value) { return SetValue(value); }
VariantType VariantFast::Set(uint32_t value) { return SetValue(value); }
VariantType VariantFast::Set(uint16_t value) { return SetValue(value); }
VariantType VariantFast::Set(uint8_t value) { return SetValue(value); }
VariantType VariantFast::Set(int64_t value) { return SetValue(value); }
VariantType VariantFast::Set(int32_t value) { return SetValue(value); }
VariantType VariantFast::Set(int16_t value) { return SetValue(value); }
VariantType VariantFast::Set(int8_t value) { return SetValue(value); }
VariantType VariantFast::Set(bool value) { return SetValue(value); }

VariantType VariantFast::SetBuffer(const void* bytes, uint32_t count)
{
    RCPtr<LVariantEx> fresh(new LVariantEx());
    fresh->SetBuffer(bytes, count);
    Exchange(NewValueContents(fresh));
    return VariantBuffer;
}

bool VariantFast::Build(const VariantBase& source, uint32_t depth)
{
    if (source.GetType() == VariantEmpty) {
        Clear();
        return true;
    }
    // A plain value is taken over into one node; an array must be split into nodes, which is what
    // the rest does from its raw bytes.
    if (source.GetType() != VariantArray) {
        Exchange(NewValueContents(ConstRCPtr<LVariantEx>(new LVariantEx(source))));
        return true;
    }
    uint32_t size = 0;
    const auto* data = static_cast<const uint8_t*>(source.GetData(size));
    ContentsPtr array;
    // On failure this value is not touched; the caller decides what becomes of it.
    if (!BuildArray(data, size, depth, array))
        return false;
    Exchange(array);
    return true;
}

// The result is the kind of the source, also where too deep an array has left this value empty;
// GetType tells what is really held.
VariantType VariantFast::Set(const VariantBase& source)
{
    if (!Build(source, 0))
        Clear();
    return source.GetType();
}

VariantType VariantFast::Set(const VariantEx& source)
{
    // These two need Build: empty has to become no node, and an array a tree of nodes. All other
    // kinds go into a node directly.
    if (source.GetType() == VariantEmpty || source.GetType() == VariantArray)
        return Set(static_cast<const VariantBase&>(source));
    Exchange(NewValueContents(ConstRCPtr<LVariantEx>(new LVariantEx(source))));
    return source.GetType();
}

VariantType VariantFast::Set(const IVariant& source)
{
    // The order of the casts matters: a VariantFast can share its whole tree, and a VariantEx is
    // also a VariantBase, so it must be tested before that. Any other variant is first rendered
    // into a VariantBase.
    if (auto fast = dynamic_cast<const VariantFast*>(&source)) {
        m_contents = fast->m_contents;
        return GetType();
    }
    if (auto ex = dynamic_cast<const VariantEx*>(&source))
        Set(*ex);
    else if (auto base = dynamic_cast<const VariantBase*>(&source))
        Set(*base);
    else {
        VariantBase rendered;
        source.CopyTo(rendered);
        Set(rendered);
    }
    return GetType();
}

void VariantFast::MakeArray(uint32_t count) { Exchange(ContentsPtr(new LVariantContents(count))); }

VariantFast& VariantFast::SetArray(const VariantFast* const* items, uint32_t count)
{
    // The new array is complete before Exchange drops the old contents, so this value may itself
    // be among the items. Elements share the nodes of the items; null pointers become empty
    // elements.
    RCPtr<LVariantContents> array(new LVariantContents(count));
    for (uint32_t i = 0; i < count; ++i)
        array->EditElements()[i] = items[i] ? items[i]->Contents() : nullptr;
    Exchange(array);
    return *this;
}

VariantFast& VariantFast::SetArray(const VariantFast* items, uint32_t count)
{
    RCPtr<LVariantContents> array(new LVariantContents(count));
    for (uint32_t i = 0; i < count; ++i)
        array->EditElements()[i] = items[i].Contents();
    Exchange(array);
    return *this;
}

VariantType VariantFast::SetArray(const IVariant* const* items, uint32_t count)
{
    RCPtr<LVariantContents> array(new LVariantContents(count));
    VariantFast item;
    for (uint32_t i = 0; i < count; ++i) {
        // The item serves all rounds; without clearing it, a null entry would repeat the element
        // before it.
        item.Clear();
        if (items[i])
            item.Set(*items[i]);
        array->EditElements()[i] = item.Contents();
    }
    Exchange(array);
    return GetType();
}

uint32_t VariantFast::GetElementCount() const
{
    const LVariantContents* contents = Contents();
    return contents && contents->IsArray() ? static_cast<uint32_t>(contents->GetElements().size()) : 0;
}

int32_t VariantFast::GetElement(uint32_t index, VariantFast& receiver) const
{
    // Holds its own reference before the receiver changes: the receiver may be this very value,
    // and the array would then go away with the exchange.
    ContentsPtr entry;
    if (const LVariantContents* contents = Contents())
        if (contents->IsArray() && index < contents->GetElements().size())
            entry = contents->GetElements()[index];
    receiver.Exchange(entry);
    // E_INVALIDARG covers a value that is no array and an index past the end, but also an element
    // that is present and empty.
    return entry ? 0 : E_INVALIDARG;
}

VariantFast VariantFast::GetElement(uint32_t index) const
{
    VariantFast element;
    GetElement(index, element);
    return element;
}

void VariantFast::DetachContents()
{
    // Copies without asking whether the tree is shared at all, so each call costs a full copy.
    if (const LVariantContents* contents = Contents())
        Exchange(contents->DeepCopy());
}

int32_t VariantFast::SetElement(uint32_t index, const VariantFast& element)
{
    // Taken first because the element may be this value itself, whose contents the next step
    // replaces.
    const ContentsPtr taken(element.Contents());
    if (IsArray())
        DetachContents();
    else
        MakeArray(0);
    auto& elements = m_contents.GetPointee()->EditElements();
    // Gaps are filled with empty elements: setting index 4 in an array of 2 gives 5 elements, with
    // 2 and 3 empty. The sum is made in size_t so that the largest index does not wrap to 0.
    if (elements.size() <= index)
        elements.resize(size_t(index) + 1);
    elements[index] = taken;
    return 0;
}

// Appends in place without detaching, unlike SetElement. The value must already be an array, and
// variants that share its node see the new element too. Returns the index of the added element.
int32_t VariantFast::AddElement(const ConstRCPtr<LVariantContents>& element)
{
    auto& elements = m_contents.GetPointee()->EditElements();
    elements.push_back(element);
    return static_cast<int32_t>(elements.size() - 1);
}

bool VariantFast::IsNegative() const
{
    const VariantType type = GetType();
    if (type > VariantUInt64 || type == VariantUInt64)
        return false;
    return GetInt64() < 0;
}

uint32_t VariantFast::GetSerializedSize() const { return SerializedSize(Contents()); }

int32_t VariantFast::Serialize(void* output, uint32_t capacity) const
{
    const uint64_t size = SerializedSize(Contents());
    // The upper limit follows from the return type, where negative numbers are errors. All tests
    // come before the first write, so a failure leaves the output unchanged.
    if (!output || capacity < size || size > uint64_t(INT32_MAX))
        return E_FAIL;
    WriteTree(Contents(), static_cast<uint8_t*>(output), static_cast<uint32_t>(size));
    return static_cast<int32_t>(size);
}

HRESULT VariantFast::Deserialize(const void* input, uint32_t available)
{
    const auto* bytes = static_cast<const uint8_t*>(input);
    // Arrays go from the bytes straight to nodes, without a flat copy in between.
    if (IsArrayBlob(bytes, available)) {
        ContentsPtr tree;
        if (!BuildBlob(bytes, available, 0, tree)) {
            Clear();
            return E_FAIL; // nested deeper than any stored value may be: damaged
        }
        Exchange(tree);
        return S_OK;
    }
    VariantBase read;
    const HRESULT result = read.Deserialize(input, available);
    // Set runs after a failed reading as well, so a refused header leaves this value empty,
    // whereas VariantBase keeps its old value in that case.
    Set(read);
    return result;
}

VariantBase& VariantFast::CopyTo(VariantBase& receiver) const
{
    VariantEx rendered;
    Render(Contents(), rendered);
    // The cast selects the receiver's Set for a VariantBase, which takes the flat form.
    receiver.Set(static_cast<const VariantBase&>(rendered));
    return receiver;
}

bool VariantFast::operator==(const VariantFast& other) const { return ContentsEqual(Contents(), other.Contents()); }

int32_t VariantFast::Compare(const VariantFast& other) const { return ContentsCompare(Contents(), other.Contents()); }

StringT<char16_t, char> VariantFast::ToString() const
{
    StringT<char, char16_t> narrow(ToText().c_str());
    return narrow.ToWide();
}

void VariantFast::ToStringA(StringT<char, char16_t>& receiver) const { receiver = ToText().c_str(); }

void VariantFast::ToStringIndented(StringT<char16_t, char>& receiver, uint32_t depth) const
{
    std::string text;
    ToTextIndented(text, depth);
    receiver = StringT<char, char16_t>(text.c_str()).ToWide();
}

VariantType VariantFast::Set(const StringT<char, char16_t>& text)
{
    RCPtr<LVariantEx> fresh(new LVariantEx());
    fresh->Set(text);
    Exchange(NewValueContents(fresh));
    return VariantString;
}

int32_t VariantFast::SerializeInto(ConstRCPtr<LIBuffer>& buffer, uint32_t offset) const
{
    VariantEx rendered;
    Render(Contents(), rendered);
    // Rendering shares the block, and the caller may have passed that same buffer, for instance
    // one got from a VariantEx. Growing or writing it would disturb the bytes while they are being
    // read.
    if (rendered.GetType() == VariantBuffer) {
        // The value's own block must not be the one written into.
        VariantEx copy;
        copy.SetBuffer(rendered.GetBuffer());
        return copy.SerializeInto(buffer, offset);
    }
    return rendered.SerializeInto(buffer, offset);
}

int32_t VariantFast::GetElements(IArray<VariantFast>& receiver, uint32_t first, int32_t count) const
{
    const uint32_t total = GetElementCount();
    // Also taken for an empty array and for a value that is no array, since both count 0 elements.
    // The receiver is emptied and 1 tells that nothing was found.
    if (first >= total) {
        receiver.RemoveAll();
        return 1;
    }
    const uint32_t rest = total - first;
    // A negative count asks for all the rest, and one too large is cut: with 5 elements, first 3
    // and count 10, two are taken.
    const uint32_t taken = count < 0 || uint32_t(count) >= rest ? rest : uint32_t(count);
    receiver.SetCount(taken);
    // The result of GetElement is not needed: the index is within range, and an error here just
    // means an empty element.
    for (uint32_t i = 0; i < taken; ++i)
        GetElement(first + i, *receiver.At(i));
    return 0;
}

std::string VariantFast::ToText() const
{
    if (!IsArray())
        return Value().ToText();
    std::string text;
    ToTextIndented(text, 0);
    return text;
}

void VariantFast::ToTextIndented(std::string& receiver, uint32_t depth) const
{
    if (!IsArray()) {
        receiver = Value().ToText();
        return;
    }
    // IsArray has answered true, so there is a node to read from.
    const auto& elements = Contents()->GetElements();
    if (elements.empty()) {
        receiver = "<empty array>";
        return;
    }
    // The layout is the one VariantEx::ToTextIndented writes, so a change here belongs there too.
    // An array holding only the int32 7 gives "array(1):" and, on the next line after two blanks,
    // "[0] 7 (0x00000007)".
    receiver = "array(" + std::to_string(elements.size()) + "):";
    const std::string indentation((size_t(depth) + 1) * 2, ' ');
    VariantFast element;
    std::string text;
    for (size_t i = 0; i < elements.size(); ++i) {
        GetElement(static_cast<uint32_t>(i), element);
        element.ToTextIndented(text, depth + 1);
        receiver += "\n" + indentation + "[" + std::to_string(i) + "] " + text;
    }
}

} // namespace KX
