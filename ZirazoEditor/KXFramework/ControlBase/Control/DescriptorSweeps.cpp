// The operations over the whole population of control descriptors: string-table gathering,
// class names, renames, propagation and path resolution.

#include "KXFramework/ControlBase/Descriptors/AppSkin.h"
#include "KXFramework/ControlBase/Descriptors/ApplicationDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/Descriptors/CreateParamTable.h"
#include "KXFramework/ControlBase/Text/FontDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/Utilities/Storage/LiveRegistry.h"
#include "KXFramework/ControlBase/Text/StringTable.h"

#include <set>

namespace KX {

namespace {
// Entries are compared by address, so an equal copy of a listed descriptor does not count as
// excluded. The scan is linear and runs once or more per descriptor in the sweeps below; an empty
// list excludes nothing.
bool IsExcluded(const DescriptorList& excluded, const LControlDescriptor* descriptor)
{
    for (uint32_t index = 0; index < excluded.GetCount(); ++index)
        if (excluded.GetAt(index)->Get() == descriptor)
            return true;
    return false;
}

// What PropagateDescriptor hands every target, made once from the source.
struct PreparedDescriptor {
    RCPtr<LStringTable> stringTable;
    // Null when the source has no parameters; it is assigned all the same, so the target then
    // loses its own.
    ConstRCPtr<LCreateParamTable> createParams;
    // Null when the source has no layout; each target then keeps the one it has.
    RCPtr<LLayoutDescriptor> layout;
    // A master copy: each target gets a clone of it, or a newly created font descriptor when this
    // is null.
    RCPtr<LFontDescriptor> font;
    // Null when the source has no skin; the targets' skins are then left alone.
    RCPtr<LSkinDescriptor> skin;
};

// Layout, font and skin are duplicated and the parameter table is rebuilt from its entries, so the
// targets do not hold the source's own objects for these. What the source lacks stays null, and
// PropagateDescriptor handles each null in its own way.
PreparedDescriptor Prepare(const LControlDescriptor& source)
{
    PreparedDescriptor prepared;
    prepared.stringTable = LStringTable::CreateForControl(source.GetStringTable());
    if (source.GetCreateParams())
        prepared.createParams = new LCreateParamTable(source.GetCreateParams()->GetEntries());
    if (source.GetLayout())
        prepared.layout = source.GetLayout()->Clone();
    if (source.GetFont())
        prepared.font = source.GetFont()->Clone();
    if (source.GetSkinDescriptor())
        prepared.skin = source.GetSkinDescriptor()->Duplicate(WideString(), false);
    return prepared;
}

// A new look list of the source's contents, keeping the previous list's overrides by position.
RCPtr<LookList> MergeLooks(const LookList* source, const LookList* previous)
{
    RCPtr<LookList> looks = LookList::Create();
    // A null source gives an empty list rather than a null one.
    for (uint32_t index = 0; source && index < source->GetCount(); ++index) {
        const RCPtr<LLookDescriptor>& from = *source->GetAt(index);
        RCPtr<LLookDescriptor> entry;
        if (!SubstituteLook() && from && from->GetContent())
            entry = new LLookDescriptor(from->GetContent());
        // Overrides carry over by index alone: with three source looks and two previous ones,
        // looks 0 and 1 take the old overrides and look 2 gets none from here.
        if (entry && previous && index < previous->GetCount() && *previous->GetAt(index)) {
            const LLookDescriptor& old = **previous->GetAt(index);
            entry->SetOverrides(old.GetClientPartOverride(), old.GetNonClientListOverride(), old.GetTextOverride());
        }
        // Null entries are added too; skipping them would shift later looks and pair them with the
        // wrong overrides.
        looks->Add(entry);
    }
    return looks;
}
} // namespace

// Files this descriptor's table, then recurses through the sub-controls of its skin. The first
// table met for an identifier stays in the map. The conflict count is only ever added to, so the
// caller sets its starting value.
void LControlDescriptor::CollectStringTables(StringTableMap& tables, int32_t& conflicts, bool share)
{
    // A table without identifier has no key to be filed under; its sub-controls still count.
    if (m_stringTable && m_identifier) {
        // When the identifier is already present, emplace leaves the map as it was, and position
        // leads to the table filed first.
        const auto [position, added] = tables.emplace(m_identifier, m_stringTable);
        if (!added && position->second != m_stringTable) {
            ++conflicts;
            // With sharing on, a table that compares equal is dropped in favour of the first one.
            // It has been counted as a conflict by then all the same.
            if (share && m_stringTable->Compare(position->second) == 0)
                m_stringTable = position->second;
        }
    }
    if (!m_skinDescriptor)
        return;
    const SubControlList& list = *m_skinDescriptor->GetSubControls();
    for (uint32_t index = 0; index < list.GetCount(); ++index)
        (*list.GetAt(index))->CollectStringTables(tables, conflicts, share);
}

// The set drops duplicates and fixes the order: descriptors of classes B, A and B give A, B and a
// result of 2. Descriptors without a class name are passed over.
uint32_t LControlDescriptor::GetAllClassNames(StringArrayT<char16_t, char>& names)
{
    std::set<WideString> distinct;
    const LiveRegistry<LControlDescriptor>& registry = GlobalControlDescriptors();
    for (uint32_t index = 0; index < registry.GetCount(); ++index)
        if (!registry.Entry(index)->m_className.IsEmpty())
            distinct.insert(registry.Entry(index)->m_className);
    // Whatever the caller's array held is discarded, so the returned count covers class names
    // alone.
    names.RemoveAll();
    for (const WideString& name : distinct)
        names.Add(name);
    return names.GetCount();
}

// The result counts the descriptors whose own class is oldName and which are not excluded;
// re-filing a control for its owner's sake adds nothing to it. With an empty newName the pass
// changes nothing and serves as a pure count.
uint32_t LControlDescriptor::RenameClass(const WideString& oldName, const WideString& newName,
    const DescriptorList& excluded)
{
    uint32_t count = 0;
    const LiveRegistry<LControlDescriptor>& registry = GlobalControlDescriptors();
    for (uint32_t index = 0; index < registry.GetCount(); ++index) {
        LControlDescriptor& descriptor = *registry.Entry(index);
        const bool isExcluded = IsExcluded(excluded, &descriptor);
        if (descriptor.m_className == oldName && !isExcluded) {
            if (!newName.IsEmpty() && newName != descriptor.m_className) {
                descriptor.m_className = newName;
                // A skin is identified by class and skin name together, so its identifier has to
                // follow the class: skin S of class A becomes skin S of class B.
                if (descriptor.m_skinDescriptor)
                    descriptor.m_skinDescriptor->SetSkinIdentifier(
                        LSkinIdentifier::Intern(newName, descriptor.m_skinDescriptor->GetSkinName()));
            }
            // Stands outside the inner test, so matches count even when the new name is empty or
            // the same.
            ++count;
        } else if (!isExcluded && !newName.IsEmpty() && descriptor.m_identifier
            && descriptor.GetOwnerClassName() == oldName) {
            // An empty new name only counts: re-filing owned controls under no class would move
            // them into an application skin.
            descriptor.SetControlIdentifier(LControlIdentifier::Intern(newName, descriptor.GetOwnerSkinName(),
                descriptor.GetControlName()));
        }
    }
    return count;
}

// The skin's identifier is replaced in two places: on descriptors that carry the skin, which are
// counted, and in the identifiers of controls the skin owns, which are not. One descriptor can
// match both ways, hence two independent tests.
uint32_t LControlDescriptor::RenameSkin(const LSkinIdentifier* oldSkin, const WideString& newName,
    const DescriptorList& excluded)
{
    if (!oldSkin)
        return 0;
    // Held here: the old identifier may lose its last holder during the pass.
    const RCPtr<LSkinIdentifier> old(const_cast<LSkinIdentifier*>(oldSkin));
    const RCPtr<LSkinIdentifier> renamed = LSkinIdentifier::Intern(old->GetClassName(), newName);
    uint32_t count = 0;
    const LiveRegistry<LControlDescriptor>& registry = GlobalControlDescriptors();
    for (uint32_t index = 0; index < registry.GetCount(); ++index) {
        LControlDescriptor& descriptor = *registry.Entry(index);
        if (IsExcluded(excluded, &descriptor))
            continue;
        if (descriptor.m_skinDescriptor && descriptor.m_skinDescriptor->GetSkinIdentifier() == old) {
            descriptor.m_skinDescriptor->SetSkinIdentifier(renamed);
            ++count;
        }
        if (descriptor.m_identifier && descriptor.m_identifier->GetOwnerSkin() == old)
            descriptor.SetControlIdentifier(
                LControlIdentifier::Intern(old->GetClassName(), newName, descriptor.GetControlName()));
    }
    return count;
}

// The result is the number of targets, whether or not their contents differed before. The source
// is itself a target if it is registered under this identifier and not excluded, which works
// because its parts were copied beforehand.
uint32_t LControlDescriptor::PropagateDescriptor(const LControlIdentifier* identifier,
    const LControlDescriptor& source, const DescriptorList& excluded)
{
    const PreparedDescriptor prepared = Prepare(source);
    // The targets are gathered first: giving a target its new skin can release descriptors and
    // so shift the registry under an index.
    DescriptorList targets;
    const LiveRegistry<LControlDescriptor>& registry = GlobalControlDescriptors();
    for (uint32_t index = 0; index < registry.GetCount(); ++index) {
        const RCPtr<LControlDescriptor>& candidate = registry.Entry(index);
        if (candidate->m_identifier.Get() == identifier && !IsExcluded(excluded, candidate.Get()))
            targets.Add(candidate);
    }
    for (uint32_t index = 0; index < targets.GetCount(); ++index) {
        LControlDescriptor& target = **targets.GetAt(index);
        target.m_stringTable = prepared.stringTable;
        target.m_createParams = prepared.createParams;
        // An equal layout is left in place, so the target keeps its own layout object.
        if (prepared.layout && !(target.m_layout && target.m_layout->IsEqual(*prepared.layout)))
            target.m_layout = prepared.layout;
        // Cloned per target, so that a later change to one control's font does not reach the
        // others.
        target.m_font = prepared.font ? prepared.font->Clone() : LFontDescriptor::Create();
        target.m_inheritsFromParent = source.m_inheritsFromParent;
        if (prepared.skin) {
            // A skin kept in a file of its own stays there: a duplicate forgets where the skin
            // is stored, and the next save would fold it into the main document.
            const LSkinDescriptor* own = target.m_skinDescriptor.Get();
            // Worked out before SetSkinDescriptor, since own points at the skin being replaced.
            // The mark carries over only if the old and new skins have the same identifier.
            const bool separate = own && own->IsStoredSeparately() && own->GetSkinIdentifier().Get() == prepared.skin->GetSkinIdentifier().Get();
            target.SetSkinDescriptor(prepared.skin);
            if (separate && target.m_skinDescriptor)
                target.m_skinDescriptor->SetStoredSeparately(true);
        }
    }
    return targets.GetCount();
}

// Each matching skin is changed in place: it gets a merged look list and the source's
// sub-controls, and keeps its identifier. The result counts the skins changed.
uint32_t LControlDescriptor::PropagateSkin(const LSkinIdentifier* skinIdentifier, const LSkinDescriptor& source,
    const DescriptorList& excluded)
{
    // Replaced sub-control lists are held to the end, so that the descriptors in them stay
    // registered while the registry is walked by index.
    RCPtrArray<SubControlList> replacedLists;
    uint32_t count = 0;
    const LiveRegistry<LControlDescriptor>& registry = GlobalControlDescriptors();
    // Bounds the walk to the descriptors present at the start: with 40 registered, it ends at
    // index 39 even if more join meanwhile. The second test in the loop covers a registry that
    // shrinks.
    const uint32_t registered = registry.GetCount();
    for (uint32_t index = 0; index < registered && index < registry.GetCount(); ++index) {
        // A counted copy, not a reference into the registry, so the target stays alive while its
        // skin is changed.
        const RCPtr<LControlDescriptor> target = registry.Entry(index);
        LSkinDescriptor* skin = target->m_skinDescriptor.Get();
        if (!skin || skin->GetSkinIdentifier().Get() != skinIdentifier || IsExcluded(excluded, target.Get()))
            continue;
        const RCPtr<LookList> previous = skin->GetLookList();
        skin->SetLookList(MergeLooks(source.GetLookList().Get(), previous.Get()));
        replacedLists.Add(skin->GetSubControls());
        skin->SetSubControlList(source.GetSubControls());
        ++count;
    }
    replacedLists.RemoveAll();
    return count;
}

// The first part names an application skin, the second a control in it, and each later part a
// sub-control of the one before. The result has one descriptor per part after the first, so four
// parts give three. If a later part is not found, the descriptors found up to there remain in the
// result.
HRESULT ResolveDescriptorPath(const StringArrayT<char16_t, char>& path, DescriptorList& result)
{
    result.RemoveAll();
    if (path.GetCount() < 2)
        return E_INVALIDARG;
    const LApplicationDescriptor* application = CurrentApplicationDescriptor();
    if (!application)
        return E_FAIL;
    const RCPtrArray<LAppSkin>& skins = application->GetAppSkins();
    const LAppSkin* appSkin = nullptr;
    // Searches from the last skin to the first, so of two skins with the same full name the later
    // one wins. Three skins are tried as 2, 1, 0.
    for (uint32_t index = skins.GetCount(); index-- > 0 && !appSkin;)
        if ((*skins.GetAt(index))->GetFullName() == *path.GetAt(0))
            appSkin = skins.GetAt(index)->Get();
    if (!appSkin)
        return E_FAIL;
    const int32_t top = appSkin->FindSubControlIndex(*path.GetAt(1));
    if (top < 0)
        return E_FAIL;
    result.Add(*appSkin->GetControls().GetAt(static_cast<uint32_t>(top)));
    for (uint32_t part = 2; part < path.GetCount(); ++part) {
        // The descriptor added last is the parent for the next part; one without a skin has no
        // sub-controls, so the lookup fails.
        const RCPtr<LSkinDescriptor>& skin = (*result.GetAt(result.GetCount() - 1))->GetSkinDescriptor();
        const int32_t found = skin ? skin->FindSubControlIndex(*path.GetAt(part)) : -1;
        if (found < 0)
            return E_FAIL;
        result.Add(*skin->GetSubControls()->GetAt(static_cast<uint32_t>(found)));
    }
    return S_OK;
}

} // namespace KX
