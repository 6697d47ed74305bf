// The control records of a JSON skin document: control skins with their look lists and
// sub-controls, layouts, fonts, create parameters and string tables.
#include "KXFramework/ControlBase/SkinStorage/JsonDescriptorReader.h"

#include "KXFramework/ControlBase/Descriptors/ControlIdentifier.h"
#include "KXFramework/ControlBase/SkinStorage/JsonSkinStorageBackend.h"
#include "KXFramework/ControlBase/Descriptors/SkinWords.h"

#include <algorithm>
#include <vector>

namespace KX {

using namespace JsonValues;

namespace {

// Marks a control skin as being read for as long as the guard lives.
class InProgressGuard {
public:
    InProgressGuard(ControlSkinsInProgress& set, const ControlSkinKey& key) : m_set(set), m_key(key)
    {
        // The key is already in the set when a skin contains itself, directly or through others.
        // Throwing from the constructor means this guard's destructor does not run, so the outer
        // guard's entry stays until that one ends.
        if (!m_set.insert(m_key).second)
            throw ControlSkinCycle();
    }
    ~InProgressGuard() { m_set.erase(m_key); }
    InProgressGuard(const InProgressGuard&) = delete;
    InProgressGuard& operator=(const InProgressGuard&) = delete;

private:
    ControlSkinsInProgress& m_set;
    // A copy of its own, so the destructor can erase the entry without relying on the caller's
    // key.
    ControlSkinKey m_key;
};

int32_t OverflowWord(const Json& value)
{
    // An unknown word gives a negative code and stops the read with an error; no default takes its
    // place.
    const int32_t code = SkinWords::CodeOf(SkinWords::kTextOverflows, ToWide(value));
    if (code < 0)
        ThrowReaderError("unexpected text overflow type value");
    return code;
}

int32_t CreateParamTypeWord(const WideString& word)
{
    const int32_t code = SkinWords::CodeOf(SkinWords::kJsonCreateParamTypes, word);
    if (code < 0)
        ThrowReaderError("unexpected create param type value");
    return code;
}

// "~WID~name" and "~HGT~name" size by another control's width or height; "~POS~name" is that name.
void ApplySizeWord(SizePlacement& size)
{
    // The prefixes are five characters long, so a shorter name cannot carry one, and the length
    // passed to Mid below stays at zero or more.
    if (size.referenceName.GetLength() < 5)
        return;
    // "~WID~Title" splits into "~WID~" and "Title": the size then follows the width of the control
    // named Title. A name without a known prefix is left whole.
    const WideString head = size.referenceName.Mid(0, 5);
    const WideString rest = size.referenceName.Mid(5, size.referenceName.GetLength() - 5);
    if (head == u"~HGT~") {
        size.reference = kSizeNamedHeight;
        size.referenceName = rest;
    } else if (head == u"~WID~") {
        size.reference = kSizeNamedWidth;
        size.referenceName = rest;
    } else if (head == u"~POS~") {
        // Only the name changes here; the reference stays the kSizeNamed that ReadSize set before
        // the call.
        size.referenceName = rest;
    }
}

void ReadPosition(const Json& object, PositionPlacement& position, bool& docked)
{
    position.anchor = RequiredReal(object, "anchor");
    docked = RequiredBool(object, "docked");
    position.relOffset = RequiredReal(object, "relOffset");
    position.absOffset = RequiredInt(object, "absOffset");
    const WideString reference = RequiredString(object, "reference");
    // Cleared first, so a parent or client reference carries no name from earlier use of the
    // object.
    position.referenceName = WideString();
    if (reference == u"parent") {
        position.reference = kPositionParent;
    } else if (reference == u"client") {
        position.reference = kPositionClient;
    } else {
        // Every word other than "parent" and "client" is taken as a sibling's name, so a misspelt
        // keyword raises no error here.
        position.reference = kPositionSibling;
        position.referenceName = reference;
    }
}

void ReadSize(const Json& object, SizePlacement& size)
{
    size.relOffset = RequiredReal(object, "relOffset");
    size.absOffset = RequiredInt(object, "absOffset");
    const WideString reference = RequiredString(object, "reference");
    size.referenceName = WideString();
    if (reference == u"parent") {
        size.reference = kSizeParent;
    } else if (reference == u"client") {
        size.reference = kSizeClient;
    } else if (reference == u"self") {
        size.reference = kSizeSelf;
    } else {
        size.reference = kSizeNamed;
        size.referenceName = reference;
        // Must follow the two assignments above: it reads the name just stored and may replace
        // both the name and the reference.
        ApplySizeWord(size);
    }
}

void ReadLimit(const Json& object, LimitPlacement& limit)
{
    limit.relOffset = RequiredReal(object, "relOffset");
    limit.absOffset = RequiredInt(object, "absOffset");
    const WideString reference = RequiredString(object, "reference");
    if (reference == u"self") {
        limit.reference = kLimitSelf;
        limit.referenceName = WideString();
    } else {
        limit.reference = kLimitNamed;
        // Limits have no code of their own for "children"; it is stored as the name "Children".
        // "parent" and "client" are not keywords here and would be kept as names.
        limit.referenceName = reference == u"children" ? WideString("Children") : reference;
    }
}

int32_t LayoutOrderOf(const RCPtr<LControlDescriptor>& control)
{
    // A control without a layout sorts as order 0, together with those that state 0.
    return control->GetLayout() ? control->GetLayout()->layoutOrder : 0;
}

} // namespace

RCPtr<LSkinDescriptor> JsonDescriptorReader::ReadControlRecord(const Json& record)
{
    const WideString className = RequiredString(record, "class");
    const WideString skinName = RequiredString(record, "skin");
    // A record must have a "lookList", while "subControls" may be missing, in which case the new
    // skin's sub-controls are not set at all.
    RCPtr<LookList> lookList = ReadLookList(Required(record, "lookList"));
    RCPtr<LSkinDescriptor> skin = MakeSkinDescriptor(skinName, className, WideString(), WideString(), WideString());
    skin->SetLookList(lookList);
    if (const Json* subControls = Optional(record, "subControls")) {
        RCPtrArray<LControlDescriptor> list = ReadSubControls(*subControls, className, skinName);
        std::vector<RCPtr<LControlDescriptor>> ordered;
        for (uint32_t index = 0; index < list.GetCount(); ++index)
            ordered.push_back(*list.GetAt(index));
        // The stable sort keeps document order among equal values: orders 2, 0, 0 come out as
        // second, third, first record.
        std::stable_sort(ordered.begin(), ordered.end(),
            [](const auto& left, const auto& right) { return LayoutOrderOf(left) < LayoutOrderOf(right); });
        RCPtrArray<LControlDescriptor> sorted;
        for (const RCPtr<LControlDescriptor>& control : ordered)
            sorted.Add(control);
        skin->SetSubControls(sorted);
    }
    return skin;
}

RCPtr<LSkinDescriptor> JsonDescriptorReader::ReadControlRecordOnce(const Json& record, const ControlSkinKey& key)
{
    // The guard spans the whole read, because sub-controls lead back here through ReadSubControl
    // and FindControlSkin. If A holds B and B holds A, the second attempt at A throws
    // ControlSkinCycle instead of recursing without end.
    InProgressGuard guard(m_inProgress, key);
    return ReadControlRecord(record);
}

RCPtr<LSkinDescriptor> JsonDescriptorReader::ReadControlSkinBody(const WideString& className, const WideString& skinName)
{
    ReadSections();
    // Class and skin names come from the caller, and the look list from the document's root, since
    // here the document itself is the skin rather than a record under "controls".
    RCPtr<LSkinDescriptor> skin = MakeSkinDescriptor(skinName, className, WideString(), WideString(), WideString());
    skin->SetLookList(ReadLookList(Required(m_document, "lookList")));
    if (const Json* subControls = Optional(m_document, "subControls")) {
        // Unlike ReadControlRecord, this path keeps the sub-controls in document order and does
        // not sort them by layout order.
        RCPtrArray<LControlDescriptor> list = ReadSubControls(*subControls, className, skinName);
        for (uint32_t index = 0; index < list.GetCount(); ++index) {
            const RCPtr<LControlDescriptor>& control = *list.GetAt(index);
            // The identifier is built from the owner's class and skin and the control's name; if
            // Intern gives none, the control keeps what it has.
            if (RCPtr<LControlIdentifier> identifier =
                    LControlIdentifier::Intern(className, skinName, control->GetControlName()))
                control->SetControlIdentifier(identifier);
        }
        skin->SetSubControls(list);
    }
    return skin;
}

RCPtrArray<LControlDescriptor> JsonDescriptorReader::ReadSubControls(
    const Json& list, const WideString& ownerClassName, const WideString& ownerSkinName)
{
    RCPtrArray<LControlDescriptor> controls;
    // An error in one record is thrown through this loop, so the caller gets no partial list.
    for (const Json& record : ExpectArray(list))
        controls.Add(ReadSubControl(record, ownerClassName, ownerSkinName));
    return controls;
}

RCPtr<LSkinDescriptor> JsonDescriptorReader::ExternalControlSkin(const ControlSkinKey& key, const Json& record)
{
    // A record that names the variant of its skin seeks that one; else the current suffixes.
    const Json* own = Optional(record, "suffixes");
    const WideStringArray suffixes = own ? ToStringList(*own) : m_currentSuffixes;
    RCPtr<LSkinDescriptor> skin;
    // The set of skins in progress is handed on to the separate document's reader along with the
    // location and suffixes.
    const HRESULT result = JsonSkinStorageBackend::ReadControlSkinDocument(skin, m_baseLocation, key.className,
        key.skinName, suffixes, m_separateDocuments, m_inProgress);
    // A failed read becomes a null skin rather than an error, which lets ReadSubControl try this
    // document's own records next.
    return Succeeded(result) ? skin : RCPtr<LSkinDescriptor>();
}

RCPtr<LControlDescriptor> JsonDescriptorReader::ReadSubControl(
    const Json& record, const WideString& ownerClassName, const WideString& ownerSkinName)
{
    const WideString name = RequiredString(record, "name");
    // The third part of the key stays empty, so a lookup in this document goes by class and skin
    // alone.
    const ControlSkinKey key{RequiredString(record, "class"), RequiredString(record, "skin"), {}};
    // A record without "storage" counts as internal; a word other than "internal" or "external" is
    // an error.
    bool internal = true;
    if (const Json* storage = Optional(record, "storage")) {
        const WideString word = ToWide(*storage);
        if (word == u"external")
            internal = false;
        else if (!(word == u"internal"))
            ThrowReaderError("unexpected component storage type: " + std::string(word.ToNarrow().GetConstBuffer()));
    }
    RCPtr<LSkinDescriptor> skin = internal ? RCPtr<LSkinDescriptor>() : ExternalControlSkin(key, record);
    // Reached for internal skins and also for external ones that could not be read. The record
    // fails only when neither source yields a skin.
    if (!skin)
        skin = FindControlSkin(key);
    if (!skin)
        ThrowReaderError("failed to load control skin");

    RCPtr<LControlDescriptor> control(new LControlDescriptor(key.className, name, ownerClassName, ownerSkinName));
    control->SetSkinDescriptor(skin);
    // Placing a skin under the control's identifier duplicates it, and a duplicate forgets where
    // the skin is stored: the writer would then fold a separate document into this one.
    control->GetSkinDescriptor()->SetStoredSeparately(skin->IsStoredSeparately());
    const Json* table = Optional(record, "stringTable");
    control->SetStringTable(table ? ReadStringTable(*table) : RCPtr<LStringTable>());
    const Json* params = Optional(record, "createParams");
    control->SetCreateParams(params ? ReadCreateParams(*params) : ConstRCPtr<LCreateParamTable>());
    bool inheritsFromParent = true;
    // The call also fills inheritsFromParent, so the flag must be passed to the control after it,
    // not before.
    control->SetFont(ReadSubControlFont(Optional(record, "font"), inheritsFromParent));
    control->SetInheritsFromParent(inheritsFromParent);
    RCPtr<LLayoutDescriptor> layout = ReadLayout(Required(record, "layout"));
    // An equal layout already on the control is left in place, and SetLayout is called only for a
    // missing or different one.
    if (!control->GetLayout() || !control->GetLayout()->IsEqual(*layout))
        control->SetLayout(layout);
    return control;
}

RCPtr<LFontDescriptor> JsonDescriptorReader::ReadSubControlFont(const Json* font, bool& inheritsFromParent)
{
    RCPtr<LFontDescriptor> descriptor = LFontDescriptor::Create();
    // Set before the early return, so a record without "font" inherits from its parent whatever
    // the caller passed in.
    inheritsFromParent = true;
    if (!font)
        return descriptor;
    // Each key is optional on its own; a missing one leaves the value that LFontDescriptor::Create
    // gave. A record with only "size" thus changes the size and nothing else.
    if (const Json* value = Optional(*font, "inheritsFromParent"))
        inheritsFromParent = ToBool(*value);
    if (const Json* value = Optional(*font, "sizeIsRelative"))
        descriptor->sizeIsRelative = ToBool(*value);
    if (const Json* value = Optional(*font, "family"))
        descriptor->family = ToWide(*value);
    if (const Json* value = Optional(*font, "size"))
        descriptor->size = ToReal(*value);
    if (const Json* value = Optional(*font, "style"))
        descriptor->style = ToInt32(*value);
    if (const Json* value = Optional(*font, "xOverflow"))
        descriptor->xOverflow = OverflowWord(*value);
    if (const Json* value = Optional(*font, "yOverflow"))
        descriptor->yOverflow = OverflowWord(*value);
    return descriptor;
}

RCPtr<LSkinDescriptor> JsonDescriptorReader::FindControlSkin(const ControlSkinKey& key)
{
    const auto known = m_controlSkins.find(key);
    // Sub-controls that name the same class and skin get the same descriptor, read once per
    // reader.
    if (known != m_controlSkins.end())
        return known->second;
    const Json* record = FindControlRecord(key);
    // A miss is not remembered, and the null result leaves it to the caller to decide whether that
    // is an error.
    if (!record)
        return {};
    RCPtr<LSkinDescriptor> skin = ReadControlRecordOnce(*record, key);
    // Stored only after a complete read, so a skin that contains itself is not found here
    // half-built but runs into the guard.
    m_controlSkins.emplace(key, skin);
    return skin;
}

// The first record of "controls" with the key's class and skin. Each record's "class" is read
// once, in document order and only as far as needed; its "skin" only when the class matches.
const JsonValues::Json* JsonDescriptorReader::FindControlRecord(const ControlSkinKey& key)
{
    const Json* controls = Optional(m_document, "controls");
    if (!controls)
        return nullptr;
    const Json& records = ExpectArray(*controls);
    const auto matches = [&](ControlRecordEntry& entry) {
        // Kept in the entry after the first read, so later searches of the same class compare
        // without going back to the JSON.
        if (!entry.skinName)
            entry.skinName = RequiredString(*entry.record, "skin");
        return *entry.skinName == key.skinName;
    };
    // Records passed by earlier searches are tried first. With Button/A, Label/B, Button/C in the
    // document, a search for Button/A indexes one record; a later one for Button/C tries A here,
    // then resumes below at Label/B.
    for (auto [entry, end] = m_controlRecordsByClass.equal_range(key.className); entry != end; ++entry)
        if (matches(entry->second))
            return entry->second.record;
    while (m_controlRecordsSeen < records.size()) {
        const Json& record = records[m_controlRecordsSeen];
        WideString className = RequiredString(record, "class");
        // Advanced only once "class" has been read, so a record without one is not skipped: a
        // later search that gets this far fails on it again.
        ++m_controlRecordsSeen;
        // Compared before the name is moved into the index, since className cannot be relied on
        // afterwards.
        const bool sameClass = className == key.className;
        // The entry holds a pointer into m_document, so the document must stay alive and its
        // records unmoved while the index is in use.
        auto entry = m_controlRecordsByClass.emplace(std::move(className), ControlRecordEntry{&record, {}});
        if (sameClass && matches(entry->second))
            return &record;
    }
    return nullptr;
}

RCPtr<LLayoutDescriptor> JsonDescriptorReader::ReadLayout(const Json& object)
{
    RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor());
    layout->clip = RequiredBool(object, "clip");
    layout->zOrder = RequiredInt(object, "zOrder");
    layout->tabStop = RequiredInt(object, "tabStop");
    layout->visible = RequiredBool(object, "visible");
    layout->layoutOrder = RequiredInt(object, "lOrder");
    // The one optional key of a layout; without it the descriptor keeps its initial value. A
    // missing key among the others is an error.
    if (const Json* scales = Optional(object, "scales"))
        layout->scales = ToBool(*scales);
    const Json& x = Required(object, "xPlacement");
    // The docked flag is stored on the layout itself, beside the position, so it goes in as a
    // separate argument.
    ReadPosition(Required(x, "position"), layout->xPosition, layout->xDocked);
    ReadSize(Required(x, "size"), layout->xSize);
    ReadLimit(Required(x, "minSize"), layout->xMinSize);
    ReadLimit(Required(x, "maxSize"), layout->xMaxSize);
    const Json& y = Required(object, "yPlacement");
    ReadPosition(Required(y, "position"), layout->yPosition, layout->yDocked);
    ReadSize(Required(y, "size"), layout->ySize);
    ReadLimit(Required(y, "minSize"), layout->yMinSize);
    ReadLimit(Required(y, "maxSize"), layout->yMaxSize);
    return layout;
}

ConstRCPtr<LCreateParamTable> JsonDescriptorReader::ReadCreateParams(const Json& list)
{
    RCPtr<LCreateParamTable> table(new LCreateParamTable(CreateParamEntries()));
    for (const Json& element : ExpectArray(list)) {
        const WideString id = RequiredString(element, "id");
        // The type word is turned into its code before SetParam runs, so an unknown type adds no
        // parameter. The value stays text whatever its type.
        const int32_t type = CreateParamTypeWord(RequiredString(element, "type"));
        const WideString value = RequiredString(element, "value");
        table->SetParam(id, value, type);
    }
    return table;
}

RCPtr<LStringTable> JsonDescriptorReader::ReadStringTable(const Json& list)
{
    StringTableEntries entries;
    for (const Json& element : ExpectArray(list)) {
        const WideString id = RequiredString(element, "id");
        LocalizedStringEntry entry;
        // The help text belongs to the whole entry, not to a language; without the key it stays as
        // constructed.
        if (const Json* help = Optional(element, "help"))
            entry.help = ToWide(*help);
        for (const Json& text : Required(element, "strings")) {
            const int32_t lcid = RequiredInt(text, "lcid");
            const WideString value = RequiredString(text, "text");
            entry.strings.emplace(lcid, value);
        }
        // Added after the inner loop because the table takes a copy: texts put into entry later
        // would not reach it.
        entries.emplace(id, entry);
    }
    return LStringTable::Create(entries);
}

} // namespace KX
