// The skins document of the XML storage: skins and their sub-controls with layouts, fonts and
// create parameters, look lists, colorizers and parts. Definitions come before their uses, as
// names are looked up when an element is read.
#include "KXFramework/ControlBase/SkinStorage/XmlSkinStorageBackend.h"

#include "KXFramework/ControlBase/SkinStorage/XmlSkinValues.h"
#include "KXFramework/ControlBase/SkinStorage/SkinUtils.h"
#include "KXFramework/ControlBase/Descriptors/SkinWords.h"
#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/Utilities/Storage/ArrayUtils.h"

namespace KX {

using namespace XmlSkinValues;

namespace {

// A look list longer than this is no skin's: such a NumLooks is refused, not allocated.
constexpr int32_t kMaxLooks = 0xFFFF;

bool Is(const WideString& name, const char* expected)
{
    return name == WideString(expected);
}

// Two keywords stand for the parent and two for the client area; every other text is taken as the
// name of a sibling. So "Client" leaves the name empty, while "OkButton" gives kPositionSibling
// with that name. Clearing the name first keeps an earlier one from staying beside a keyword.
void ReadPositionReference(const WideString& text, PositionPlacement& position)
{
    position.referenceName = WideString();
    if (Is(text, "Parent") || Is(text, "Screen")) {
        position.reference = kPositionParent;
    } else if (Is(text, "Client") || Is(text, "Active Window")) {
        position.reference = kPositionClient;
    } else {
        position.reference = kPositionSibling;
        position.referenceName = text;
    }
}

// Works like the position reference with one more keyword, "Self". That word is special for sizes
// and limits, whereas a position would read it as the name of a sibling.
void ReadSizeReference(const WideString& text, SizePlacement& size)
{
    size.referenceName = WideString();
    if (Is(text, "Parent") || Is(text, "Screen")) {
        size.reference = kSizeParent;
    } else if (Is(text, "Client") || Is(text, "Active Window")) {
        size.reference = kSizeClient;
    } else if (Is(text, "Self")) {
        size.reference = kSizeSelf;
    } else {
        size.reference = kSizeNamed;
        size.referenceName = text;
    }
}

// "Self" is the one keyword here. "Parent" or "Client" is kept as a plain name under kLimitNamed.
void ReadLimitReference(const WideString& text, LimitPlacement& limit)
{
    if (Is(text, "Self")) {
        limit.reference = kLimitSelf;
        limit.referenceName = WideString();
    } else {
        limit.reference = kLimitNamed;
        limit.referenceName = text;
    }
}

// The attributes of one axis ("X" or "Y") of a SubControl.
void ReadAxis(const XmlAttributes& attributes, const std::string& axis, PositionPlacement& position, bool& docked,
    SizePlacement& size, LimitPlacement& minSize, LimitPlacement& maxSize)
{
    using Reader = XmlSkinStorageBackend;
    // Puts the axis before the rest of the name, so "X" and "SizeRel" ask for "XSizeRel". The
    // temporary string lives until the call that uses its c_str has returned.
    const auto name = [&](const char* rest) { return axis + rest; };
    WideString text;
    Reader::GetFloatAttribute(attributes, name("PlacementAnchor").c_str(), position.anchor);
    Reader::GetBoolAttribute(attributes, name("IsDocked").c_str(), docked);
    if (Reader::GetAttribute(attributes, name("PositionToControl").c_str(), text))
        ReadPositionReference(text, position);
    Reader::GetFloatAttribute(attributes, name("PositionRel").c_str(), position.relOffset);
    // The text variable is shared by several attributes, so it is used only after a successful
    // read; otherwise the value of the attribute before it would be taken.
    if (Reader::GetAttribute(attributes, name("PositionAbs").c_str(), text))
        position.absOffset = ReadWholeNumber(text);
    if (Reader::GetAttribute(attributes, name("SizeToControl").c_str(), text))
        ReadSizeReference(text, size);
    Reader::GetFloatAttribute(attributes, name("SizeRel").c_str(), size.relOffset);
    if (Reader::GetAttribute(attributes, name("SizeAbs").c_str(), text))
        size.absOffset = ReadWholeNumber(text);
    // Both limits have the same three attributes. For "X" and "MinSize" they are
    // XMinSizeToControl, XMinSizeRel and XMinSizeAbs.
    for (auto [limitName, limit] : {std::pair{"MinSize", &minSize}, std::pair{"MaxSize", &maxSize}}) {
        const std::string stem = axis + limitName;
        if (Reader::GetAttribute(attributes, (stem + "ToControl").c_str(), text))
            ReadLimitReference(text, *limit);
        Reader::GetFloatAttribute(attributes, (stem + "Rel").c_str(), limit->relOffset);
        if (Reader::GetAttribute(attributes, (stem + "Abs").c_str(), text))
            limit->absOffset = ReadWholeNumber(text);
    }
}

// An absent attribute or an unknown word leaves the font's overflow as it was. "Wrap" is accepted
// for the horizontal direction only.
void ReadTextOverflow(const XmlAttributes& attributes, LFontDescriptor& font)
{
    WideString text;
    if (XmlSkinStorageBackend::GetAttribute(attributes, "TextOverflowXType", text)) {
        if (Is(text, "Clip"))
            font.xOverflow = LFontDescriptor::kOverflowClip;
        else if (Is(text, "Expand"))
            font.xOverflow = LFontDescriptor::kOverflowExpand;
        else if (Is(text, "Wrap"))
            font.xOverflow = LFontDescriptor::kOverflowWrap;
    }
    if (XmlSkinStorageBackend::GetAttribute(attributes, "TextOverflowYType", text)) {
        if (Is(text, "Clip"))
            font.yOverflow = LFontDescriptor::kOverflowClip;
        else if (Is(text, "Expand"))
            font.yOverflow = LFontDescriptor::kOverflowExpand;
    }
}

// Any word other than "Tile" and "Center" means stretching, so a misspelt word is not reported.
ResizeType ResizeWord(const WideString& text)
{
    if (Is(text, "Tile"))
        return ResizeType::Tile;
    if (Is(text, "Center"))
        return ResizeType::Center;
    return ResizeType::Stretch;
}

int32_t CreateParamTypeCode(const WideString& type)
{
    return SkinWords::CodeOf(SkinWords::kCreateParamTypeNames, type);
}

} // namespace

// Routes an opening element to its reader. Much of the meaning lies in member state left by
// earlier elements, such as the current descriptor, the open look list and the section flags, so
// the order in the document matters. Names not listed here are ignored.
void XmlSkinStorageBackend::StartSkinElement(const WideString& name, const XmlAttributes& attributes)
{
    if (Is(name, "Skin")) {
        StartSkin(attributes);
    } else if (Is(name, "FontLocale")) {
        // The FontXLat elements that follow are judged by this locale.
        if (GetIntAttribute(attributes, "LCID", m_fontLocale))
            m_hasFontLocale = true;
    } else if (Is(name, "FontXLat")) {
        StartFontTranslation(attributes);
    } else if (Is(name, "SubControl")) {
        StartSubControl(attributes);
    } else if (Is(name, "CreateParamList")) {
        // Each list gets a fresh table, so the parameters of one control do not run into those of
        // the next. The control receives it when the list ends.
        m_currentParamTable = RCPtr<LCreateParamTable>(new LCreateParamTable(CreateParamEntries()));
    } else if (Is(name, "CreateParam")) {
        StartCreateParam(attributes);
    } else if (Is(name, "LookLists")) {
        // With no current control, the lists that follow are stored by name and attached to no
        // skin.
        m_currentDescriptor = nullptr;
    } else if (Is(name, "LookList")) {
        StartLookList(attributes);
    } else if (Is(name, "Looks")) {
        m_inLooksSection = true;
    } else if (Is(name, "Look")) {
        // The same element name has two uses: inside Looks it defines a look, elsewhere it puts a
        // defined look into a slot of the current look list.
        if (m_inLooksSection)
            StartLookDefinition(attributes);
        else
            StartLookReference(attributes);
    } else if (Is(name, "ClientPart")) {
        StartClientPart(attributes);
    } else if (Is(name, "TextProperties")) {
        StartTextProperties(attributes);
    } else if (Is(name, "NonClientParts")) {
        // Starts collecting: the NonClientPart children fill m_dockedParts, and the end of this
        // element turns them into the look's list.
        if (m_inLookDefinition) {
            GetAttribute(attributes, "Name", m_nonClientListName);
            m_dockedParts.clear();
        }
    } else if (Is(name, "NonClientPart")) {
        StartNonClientPart(attributes);
    } else if (Is(name, "Part")) {
        StartPart(attributes);
    } else if (Is(name, "Colorizer")) {
        StartColorizer(attributes);
    }
}

void XmlSkinStorageBackend::EndSkinElement(const WideString& name)
{
    if (Is(name, "SubControl")) {
        EndSubControl();
    } else if (Is(name, "Skin")) {
        // Ends the top-level Skin only, recognised by being the descriptor at m_currentSkinIndex.
        // The Skin of a sub-control leaves its control current, as EndSubControl still needs it.
        // If the top-level one stayed current, the next top-level Skin would be read as belonging
        // to it.
        if (m_currentDescriptor && m_currentSkinIndex >= 0
            && static_cast<uint32_t>(m_currentSkinIndex) < m_skins.GetCount()
            && m_skins.GetAt(static_cast<uint32_t>(m_currentSkinIndex))->Get() == m_currentDescriptor.Get())
            m_currentDescriptor = nullptr;
    } else if (Is(name, "Looks")) {
        m_inLooksSection = false;
    } else if (Is(name, "CreateParamList")) {
        if (m_currentDescriptor)
            m_currentDescriptor->SetCreateParams(m_currentParamTable);
    } else if (Is(name, "CreateParam")) {
        m_inCreateParam = false;
    } else if (Is(name, "Look")) {
        // Also reached at the end of a look reference, where no definition is open and the call
        // does nothing.
        FinishNamedLook();
    } else if (Is(name, "NonClientParts")) {
        if (m_inLookDefinition) {
            // When no list comes back for the name, the same parts go into an anonymous list, so
            // the look still gets them.
            m_lookNonClientList = LNonClientList::Create(m_nonClientListName, m_dockedParts);
            if (!m_lookNonClientList)
                m_lookNonClientList = LNonClientList::GetAnonymousList(m_dockedParts);
        }
    }
}

void XmlSkinStorageBackend::StartLookDefinition(const XmlAttributes& attributes)
{
    WideString name;
    if (!GetAttribute(attributes, "Name", name))
        return;
    // Cleared before the name is checked, so that the children of a refused look are not added to
    // another one.
    m_inLookDefinition = false;
    // An empty name, or one the look table knows already, makes nothing; its children are ignored.
    if (name.IsEmpty() || LLookDescriptorBase::GetNamedLook(name, false)) {
        // emplace does not replace an existing entry, so a second look of the same name leaves the
        // first one in place.
        m_looks.emplace(name, RCPtr<LLookDescriptor>());
        return;
    }
    m_inLookDefinition = true;
    m_lookName = name;
    // Starts the look empty; a part, list or text left from the look before would otherwise end up
    // in this one.
    m_lookClientPart = nullptr;
    m_lookNonClientList = nullptr;
    m_lookText = nullptr;
}

// Builds the look from what its children left in the members. The client part may be missing. When
// nothing can be built, the name is stored with a null look, so a later reference finds the name
// and puts null in its slot.
void XmlSkinStorageBackend::FinishNamedLook()
{
    if (!m_inLookDefinition)
        return;
    m_inLookDefinition = false;
    const ConstRCPtr<LLookDescriptorBase> content =
        LLookDescriptorBase::CreateAllowingNoClientPart(m_lookName, m_lookClientPart, m_lookNonClientList, m_lookText);
    m_looks.emplace(m_lookName, content ? RCPtr<LLookDescriptor>(new LLookDescriptor(content)) : RCPtr<LLookDescriptor>());
}

// All four offsets are required here, unlike for a non-client part. If one is missing or the part
// is unknown, the look keeps the client part it had, if any; a second valid element replaces the
// first.
void XmlSkinStorageBackend::StartClientPart(const XmlAttributes& attributes)
{
    WideString name;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    if (!m_inLookDefinition || !GetAttribute(attributes, "Name", name) || !GetIntAttribute(attributes, "OffsetLeft", left)
        || !GetIntAttribute(attributes, "OffsetTop", top) || !GetIntAttribute(attributes, "OffsetRight", right)
        || !GetIntAttribute(attributes, "OffsetBottom", bottom))
        return;
    const auto part = m_parts.find(name);
    if (part == m_parts.end() || !part->second)
        return;
    m_lookClientPart = LDockedPart::Create(part->second, DockedPartPlacement::AllEdges(left, top, right, bottom));
}

void XmlSkinStorageBackend::StartTextProperties(const XmlAttributes& attributes)
{
    TextPlacement placement;
    WideString partName;
    // Reads the five values of one axis and stops at the first that is missing. As the && chain
    // below joins both axes and the part name, a single missing attribute drops the whole text
    // description, and the half-filled local placement goes with it.
    const auto axis = [&](const char* left, const char* leftAbs, const char* right, const char* rightAbs,
                          const char* align, TextPlacementAxis& into) {
        return GetFloatAttribute(attributes, left, into.relOffset0) && GetIntAttribute(attributes, leftAbs, into.absOffset0)
            && GetFloatAttribute(attributes, right, into.relOffset1)
            && GetIntAttribute(attributes, rightAbs, into.absOffset1) && GetFloatAttribute(attributes, align, into.alignment);
    };
    if (!m_inLookDefinition
        || !axis("TextLeftRel", "TextLeftAbs", "TextRightRel", "TextRightAbs", "TextHAlign", placement.x)
        || !axis("TextTopRel", "TextTopAbs", "TextBottomRel", "TextBottomAbs", "TextVAlign", placement.y)
        || !GetAttribute(attributes, "TextForegroundPart", partName))
        return;
    const auto part = m_parts.find(partName);
    if (part == m_parts.end() || !part->second)
        return;
    // The null last argument means that the look text brings no font.
    m_lookText = ConstRCPtr<LLookTextDescriptor>(new LLookTextDescriptor(placement, part->second, ConstRCPtr<LFontDescriptor>()));
}

// Adds one part to the list being collected, in document order. An unknown part is skipped without
// ending the list.
void XmlSkinStorageBackend::StartNonClientPart(const XmlAttributes& attributes)
{
    WideString name;
    if (!m_inLookDefinition || !GetAttribute(attributes, "Name", name))
        return;
    const auto part = m_parts.find(name);
    if (part == m_parts.end() || !part->second)
        return;
    DockedPartPlacement placement;
    const std::pair<const char*, int32_t*> offsets[] = {{"OffsetLeft", &placement.offsetLeft},
        {"OffsetTop", &placement.offsetTop}, {"OffsetRight", &placement.offsetRight},
        {"OffsetBottom", &placement.offsetBottom}};
    // Each offset that is present sets its own bit: left 1, top 2, right 4, bottom 8. Left, top
    // and right together add 7. Presence counts and not the value, so an offset of 0 anchors too.
    // The order of the array decides the bits and must not change.
    for (int index = 0; index < 4; ++index)
        if (GetIntAttribute(attributes, offsets[index].first, *offsets[index].second))
            placement.anchors |= 1 << index;
    GetIntAttribute(attributes, "Width", placement.width);
    GetIntAttribute(attributes, "Height", placement.height);
    // A size counts from 1 upwards; zero or a negative number means that the part has no size of
    // its own in that direction.
    placement.hasWidth = placement.width >= 1;
    placement.hasHeight = placement.height >= 1;
    m_dockedParts.push_back(LDockedPart::Create(part->second, placement));
}

// The owner names come from the enclosing control, and both are empty without one. A top-level
// Skin has an empty class name, so its direct children get an empty owner class, by which
// ReadLayoutAttributes recognises them.
RCPtr<LControlDescriptor> XmlSkinStorageBackend::NewControlDescriptor(
    const WideString& className, const WideString& name, const LControlDescriptor* enclosing) const
{
    WideString ownerClass;
    WideString ownerSkin;
    if (enclosing) {
        ownerClass = enclosing->GetClassName();
        if (enclosing->GetSkinDescriptor())
            ownerSkin = enclosing->GetSkinDescriptor()->GetSkinName();
    }
    return RCPtr<LControlDescriptor>(new LControlDescriptor(className, name, ownerClass, ownerSkin));
}

// Has two cases. Without a current descriptor the Skin is top-level: a nameless descriptor is made
// for it and added to m_skins. Otherwise it belongs to the open SubControl, whose font attributes
// were set aside in m_pendingFont and are applied now.
void XmlSkinStorageBackend::StartSkin(const XmlAttributes& attributes)
{
    WideString skinName;
    if (!GetAttribute(attributes, "Name", skinName))
        return; // a Skin without a name names nothing
    const WideString className = m_currentDescriptor ? m_currentDescriptor->GetClassName() : WideString();
    RCPtr<LSkinDescriptor> skin(new LSkinDescriptor(skinName, className, RCPtr<LControlIdentifier>()));
    if (!m_currentDescriptor) {
        m_currentDescriptor = NewControlDescriptor(WideString(), WideString(), nullptr);
        m_skins.Add(m_currentDescriptor);
        // EndSkinElement compares with this entry to tell the end of the top-level Skin from that
        // of a nested one.
        m_currentSkinIndex = static_cast<int32_t>(m_skins.GetCount()) - 1;
        LFontDescriptor& font = *m_currentDescriptor->GetFont();
        GetAttribute(attributes, "FontName", font.family);
        GetFloatAttribute(attributes, "FontSize", font.size);
        GetIntAttribute(attributes, "FontStyle", font.style);
        // Translations hold for one top-level Skin; those of the Skin before must not change the
        // fonts of this one.
        m_fontTranslations.clear();
    } else {
        LFontDescriptor& font = *m_currentDescriptor->GetFont();
        // With a translation from "A" to "B", a control asking for "A" gets "B"; a name without a
        // translation is used as it stands.
        const auto translated = m_fontTranslations.find(m_pendingFont.name);
        font.family = translated != m_fontTranslations.end() ? translated->second : m_pendingFont.name;
        font.size = m_pendingFont.size;
        font.style = m_pendingFont.style;
        font.sizeIsRelative = m_pendingFont.sizeIsRelative;
        m_currentDescriptor->SetInheritsFromParent(m_pendingFont.inherits);
        WideString lookList;
        if (GetAttribute(attributes, "LookList", lookList)) {
            // The list must have been read already, as an unknown name is passed over. A LookList
            // element inside this Skin can still set one later.
            const auto found = m_lookLists.find(lookList);
            if (found != m_lookLists.end())
                skin->SetLookList(found->second);
        }
    }
    // Needed before any child is read: StartSubControl ignores children while the current
    // descriptor has no skin.
    m_currentDescriptor->SetSkinDescriptor(skin);
}

// Takes a translation only when a locale has been read and it equals the reader's language.
void XmlSkinStorageBackend::StartFontTranslation(const XmlAttributes& attributes)
{
    if (!m_currentDescriptor || !m_hasFontLocale || m_fontLocale != m_readerLanguage)
        return;
    WideString name;
    WideString translation;
    GetAttribute(attributes, "Name", name);
    GetAttribute(attributes, "XLat", translation);
    // The first translation of a name wins for the controls that follow.
    m_fontTranslations.emplace(name, translation);
    LFontDescriptor& font = *m_currentDescriptor->GetFont();
    // This descriptor's font was read before its translations came, so it is corrected here; later
    // controls look their font up in StartSkin.
    if (font.family == name)
        font.family = translation;
}

// Opens a control below the current one and makes it current. A missing Class or Name throws and
// so ends the read, whereas most other incomplete elements are skipped.
void XmlSkinStorageBackend::StartSubControl(const XmlAttributes& attributes)
{
    WideString className;
    WideString controlName;
    if (!GetAttribute(attributes, "Class", className) || !GetAttribute(attributes, "Name", controlName))
        ThrowRuntimeError("Runtime Error : Bad Subcontrol Element" KX_ERROR_TAIL(
            "KX::XmlSkinStorageBackend::XMLStartElement", "ZirazoEditor/KXFramework/ControlBase/XMLSkinStorageBackend"));
    // Outside every Skin, or under a SubControl that has no Skin yet, there is no list to join.
    if (!m_currentDescriptor || !m_currentDescriptor->GetSkinDescriptor()) {
        // The end element arrives for an ignored control as well. The false entry tells
        // EndSubControl not to close the control around it.
        m_openSubControls.push_back(false);
        return;
    }
    RCPtr<LControlDescriptor> descriptor = NewControlDescriptor(className, controlName, m_currentDescriptor.Get());
    m_currentDescriptor->InsertSubControl(descriptor);
    // The enclosing control is saved before it is replaced, and the true entry makes EndSubControl
    // bring it back.
    m_enclosing.Add(m_currentDescriptor);
    m_currentDescriptor = descriptor;
    m_openSubControls.push_back(true);
    // The layout has to exist first, because ReadLayoutAttributes writes into it without a check.
    descriptor->SetLayout(RCPtr<LLayoutDescriptor>(new LLayoutDescriptor()));
    ReadLayoutAttributes(attributes, *descriptor);

    // These attributes stand on the SubControl but are applied when its Skin starts, since
    // translations are looked up there. The reset keeps the values of the previous control out.
    m_pendingFont = PendingFont();
    GetBoolAttribute(attributes, "FontInheritsFromParent", m_pendingFont.inherits);
    GetBoolAttribute(attributes, "FontSizeIsRelative", m_pendingFont.sizeIsRelative);
    GetAttribute(attributes, "FontName", m_pendingFont.name);
    // A relative size makes no sense without a size, so the flag is dropped.
    if (!GetFloatAttribute(attributes, "FontSize", m_pendingFont.size))
        m_pendingFont.sizeIsRelative = false;
    GetIntAttribute(attributes, "FontStyle", m_pendingFont.style);
}

void XmlSkinStorageBackend::ReadLayoutAttributes(const XmlAttributes& attributes, LControlDescriptor& descriptor)
{
    LLayoutDescriptor& layout = *descriptor.GetLayout();
    WideString text;
    GetBoolAttribute(attributes, "ClipToParent", layout.clip);
    if (GetAttribute(attributes, "Z_Order", text))
        layout.zOrder = ReadWholeNumber(text);
    // The direct children of a top-level Skin keep their default tab stop and visibility.
    if (!descriptor.GetOwnerClassName().IsEmpty()) {
        if (GetAttribute(attributes, "TabStop", text))
            layout.tabStop = ReadWholeNumber(text);
        GetBoolAttribute(attributes, "IsVisible", layout.visible);
    }
    GetIntAttribute(attributes, "LayoutOrder", layout.layoutOrder);
    ReadAxis(attributes, "X", layout.xPosition, layout.xDocked, layout.xSize, layout.xMinSize, layout.xMaxSize);
    ReadAxis(attributes, "Y", layout.yPosition, layout.yDocked, layout.ySize, layout.yMinSize, layout.yMaxSize);
    // These font values are written at once. StartSkin later sets family, size, style and the
    // relative flag, and so leaves them untouched.
    LFontDescriptor& font = *descriptor.GetFont();
    GetAttribute(attributes, "TextDecoration", font.textDecoration);
    ReadTextOverflow(attributes, font);
}

// Closes the innermost SubControl. The stack holds one entry per open element, made or ignored, so
// start and end stay paired at any depth.
void XmlSkinStorageBackend::EndSubControl()
{
    if (m_openSubControls.empty())
        return;
    const bool made = m_openSubControls.back();
    m_openSubControls.pop_back();
    if (!made)
        return;
    const RCPtr<LSkinDescriptor>& skin = m_currentDescriptor->GetSkinDescriptor();
    // Sorting waits until the control ends, when all its children and their layouts have been
    // read.
    if (skin && skin->GetSubControls()->GetCount() >= 2) {
        IArray<RCPtr<LControlDescriptor>>& list = *skin->GetSubControls();
        ArrayUtils::Sort(list, list.GetCount(), SubControlOrderLess);
    }
    if (m_enclosing.GetCount() == 0) {
        m_currentDescriptor = nullptr;
        return;
    }
    RCPtr<LControlDescriptor> enclosing;
    // Pairs with the Add in StartSubControl: the last saved control is the direct parent.
    m_enclosing.TakeLast(enclosing);
    m_currentDescriptor = enclosing;
}

// Keeps the ID and type for the text that follows. Without an ID the element is not opened.
void XmlSkinStorageBackend::StartCreateParam(const XmlAttributes& attributes)
{
    if (!GetAttribute(attributes, "ID", m_currentId))
        return;
    // Cleared so that a parameter without a Type does not take over that of the one before.
    m_currentParamType = WideString();
    GetAttribute(attributes, "Type", m_currentParamType);
    m_inCreateParam = true;
}

// Relies on the ID and type kept by StartCreateParam and on the table made at the start of the
// CreateParamList, so both must have come first.
void XmlSkinStorageBackend::AddCreateParamText(const WideString& text)
{
    // A type of none of the four words keeps an empty type name in the table.
    m_currentParamTable->SetParam(m_currentId, text, CreateParamTypeCode(m_currentParamType));
}

// Makes a list of NumLooks slots, stores it by name and gives it to the skin of the current
// control, if there is one.
void XmlSkinStorageBackend::StartLookList(const XmlAttributes& attributes)
{
    WideString name;
    int32_t count = 0;
    if (!GetAttribute(attributes, "Name", name) || !GetIntAttribute(attributes, "NumLooks", count))
        return;
    const auto known = m_lookLists.find(name);
    // A known name reuses the first list, which is then shared. With no current list, the Look
    // children of this repeat are ignored and cannot change it.
    if (known != m_lookLists.end()) {
        if (m_currentDescriptor && m_currentDescriptor->GetSkinDescriptor())
            m_currentDescriptor->GetSkinDescriptor()->SetLookList(known->second);
        m_currentLookList = nullptr;
        return;
    }
    if (count < 0 || count > kMaxLooks)
        return;
    // Looks are placed by index and not appended, so the list needs its full count from the start.
    m_currentLookList = LookList::Create(static_cast<uint32_t>(count), static_cast<uint32_t>(count));
    m_lookLists.emplace(name, m_currentLookList);
    // The skin is given the list before the list is filled; the Look elements that follow write
    // into that same list.
    if (m_currentDescriptor && m_currentDescriptor->GetSkinDescriptor())
        m_currentDescriptor->GetSkinDescriptor()->SetLookList(m_currentLookList);
}

// Puts a look defined earlier into its slot. With four looks the indexes 0 to 3 are accepted; 4, a
// negative number or an unknown name changes nothing. A later reference to the same index replaces
// the earlier one.
void XmlSkinStorageBackend::StartLookReference(const XmlAttributes& attributes)
{
    WideString name;
    WideString indexText;
    if (!m_currentLookList || !GetAttribute(attributes, "Name", name) || !GetAttribute(attributes, "Index", indexText))
        return;
    const int32_t index = ReadWholeNumber(indexText);
    const auto found = m_looks.find(name);
    if (found == m_looks.end() || index < 0 || static_cast<uint32_t>(index) >= m_currentLookList->GetCount())
        return;
    *m_currentLookList->GetAt(static_cast<uint32_t>(index)) = found->second;
}

void XmlSkinStorageBackend::StartColorizer(const XmlAttributes& attributes)
{
    WideString name;
    WideString typeWord;
    WideString colorText;
    if (!GetAttribute(attributes, "Name", name) || !GetAttribute(attributes, "ColorType", typeWord)
        || !GetAttribute(attributes, "Color", colorText))
        return;
    const ColorF color = ReadColor(colorText);
    // Any word other than the two gradient names means a solid colour.
    int32_t type = Is(typeWord, "LinearGradient") ? LColorizer::kLinearGradient
        : Is(typeWord, "RadialGradient")          ? LColorizer::kRadialGradient
                                                  : LColorizer::kSolid;
    ColorF endColor;
    float startX = 0, startY = 0, endX = 0, endY = 0;
    if (type != LColorizer::kSolid) {
        WideString endText;
        // A gradient needs its end colour and all four coordinates; the reading stops at the first
        // one missing.
        const bool complete = GetAttribute(attributes, "GradientEndColor", endText)
            && GetFloatAttribute(attributes, "GradientStartX", startX)
            && GetFloatAttribute(attributes, "GradientStartY", startY)
            && GetFloatAttribute(attributes, "GradientEndX", endX) && GetFloatAttribute(attributes, "GradientEndY", endY);
        if (complete) {
            endColor = ReadColor(endText);
        } else {
            // Falls back to a solid in the start colour. Some coordinates may have been read
            // already: with GradientStartX 0.5 and no GradientStartY, the 0.5 has to go back to 0.
            type = LColorizer::kSolid;
            startX = startY = endX = endY = 0;
        }
    }
    // The first colorizer of a name stays. The check comes before GetColorizer, so a repeat does
    // not even ask for one.
    if (m_colorizers.count(name))
        return;
    m_colorizers.emplace(name, LColorizer::GetColorizer(name, color, type, endColor, startX, startY, endX, endY));
}

// Makes a part out of an image, a colorizer or both. Name, size and resize type are required.
// Colorizers are looked up by name, so they must come earlier in the document, as parts must come
// before the looks that use them.
void XmlSkinStorageBackend::StartPart(const XmlAttributes& attributes)
{
    WideString name;
    WideString resizeWord;
    int32_t width = 0;
    int32_t height = 0;
    if (!GetAttribute(attributes, "Name", name) || !GetIntAttribute(attributes, "Width", width)
        || !GetIntAttribute(attributes, "Height", height) || !GetAttribute(attributes, "ResizeType", resizeWord))
        return;
    ImageReference image;
    WideString imageFile;
    int32_t x = 0;
    int32_t y = 0;
    // An image counts only with a file name and both coordinates; otherwise the part is treated as
    // having none.
    const bool hasImage = GetAttribute(attributes, "ImageFile", imageFile) && !imageFile.IsEmpty()
        && GetIntAttribute(attributes, "ImageLocX", x) && GetIntAttribute(attributes, "ImageLocY", y);
    if (hasImage) {
        // The part's own width and height also give the size of the image area, and likewise of
        // the mask below. The resolved name goes into the reference, the name as written into
        // m_imageNames.
        image = ImageReference{ResolveImageFile(imageFile), x, y, width, height};
        m_imageNames.insert(imageFile);
    }
    ConstRCPtr<LColorizer> colorizer;
    WideString colorizerName;
    if (GetAttribute(attributes, "ColorizerName", colorizerName)) {
        const auto found = m_colorizers.find(colorizerName);
        if (found != m_colorizers.end())
            colorizer = found->second;
    }
    // With neither an image nor a known colorizer there is nothing to show, so the name stays
    // undefined and later uses of it are skipped.
    if (!hasImage && !colorizer)
        return;
    float alphaModulation = 1.0f;
    GetFloatAttribute(attributes, "ColorizerAlphaMod", alphaModulation);
    ImageReference mask;
    WideString maskFile;
    // x and y can be reused because the image reference already holds its own copies. The mask is
    // optional and is taken only with both of its coordinates.
    if (GetAttribute(attributes, "ColorizerMaskFile", maskFile) && GetIntAttribute(attributes, "MaskLocX", x)
        && GetIntAttribute(attributes, "MaskLocY", y)) {
        mask = ImageReference{ResolveImageFile(maskFile), x, y, width, height};
        m_imageNames.insert(maskFile);
    }
    const ResizeType resize = ResizeWord(resizeWord);
    // An image part may carry a colorizer too. A colour part has no image to take a size from, so
    // it is given the width and height directly.
    ConstRCPtr<LVisualPartDescriptor> part = hasImage
        ? LVisualPartDescriptor::CreateImagePart(name, image, resize, colorizer, alphaModulation, mask)
        : LVisualPartDescriptor::CreateColorPart(
              name, colorizer, BitmapSize{width, height}, resize, alphaModulation, mask);
    // The first part of a name stays. The entry can be null, which is why the readers of m_parts
    // test the pointer as well as the name.
    m_parts.emplace(name, part);
}

} // namespace KX
