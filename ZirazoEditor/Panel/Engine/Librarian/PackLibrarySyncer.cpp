/*
 * Reacts to changes in the preset library by rewriting the packs that name its presets.
 * Notifications pass through ReceiveNotification to the handler table, which calls one of two
 * handlers: a removal sweeps all packs for missing names, a modification passes on the old and new
 * name. Both paths fetch the libraries anew, edit a copy of each pack's names and store it through
 * ModifyPackNames.
 */
#include "Panel/Engine/Librarian/PackLibrarySyncer.h"

#include "KXFramework/Midi/PublicContainedReference.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/Engine/Librarian/PackSlots.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/Engine/Librarian/ZirazoPackLibrary.h"

namespace KX {

namespace {

PublicContainedReference<LPackLibrarySyncer, LPackLibrarySyncer>& InstanceSlot()
{
    static PublicContainedReference<LPackLibrarySyncer, LPackLibrarySyncer> slot;
    return slot;
}

// Rewrites a pack whose names changed; the result of ModifyEntry, or 0 when nothing changed.
int32_t ModifyPackNames(LZirazoPackLibrary& packs, const LLibrarianLibraryEntry<LPackDescriptor>& pack,
                        const WideStringArray& names, bool changed)
{
    if (!changed)
        return 0;
    // The entry keeps its name and author; only the descriptor is replaced, by a new one built
    // from the edited names.
    return packs.ModifyEntry(pack.GetName(), LPackDescriptor::Create(pack.GetDescriptor()->GetAuthor(), names));
}

} // namespace

RCPtr<LPackLibrarySyncer> LPackLibrarySyncer::GetInstance()
{
    RCPtr<LPackLibrarySyncer> syncer;
    // Zero means the slot still held a syncer and has handed out a reference to it.
    if (InstanceSlot().Get(syncer) == 0)
        return syncer;
    syncer = RCPtr<LPackLibrarySyncer>(new LPackLibrarySyncer());
    // Stored before Initialize, so a call to GetInstance made while the handlers are being
    // registered finds this object instead of making a second one.
    InstanceSlot().StoreIfEmpty(syncer);
    syncer->Initialize();
    return syncer;
}

// Empties the slot once the last outside reference goes, so the next GetInstance builds and
// registers a new syncer.
void LPackLibrarySyncer::OnLastExternalRelease() { InstanceSlot().ClearIf(this); }

HRESULT LPackLibrarySyncer::Initialize()
{
    m_handlers = RCPtr<LNotificationHandler<LPackLibrarySyncer>>(new LNotificationHandler<LPackLibrarySyncer>(this));
    RCPtr<LNotificationDistributor> center(GetNamedNotificationCenter(kZirazoLibraryCenterName));
    // The removal handler ignores the notification's content and sweeps everything, so the latest
    // of several posted removals is enough. Modifications are registered without that flag,
    // because each carries its own pair of names and a dropped one would leave packs with the old
    // name.
    m_handlers->RegisterNotification(&LPackLibrarySyncer::OnZirazoEntryRemoved, center,
                                     NID_ZIRAZO_LIBRARY_ENTRY_REMOVED, LNotificationDistributor::kLatestPostedOnly);
    m_handlers->RegisterNotification(&LPackLibrarySyncer::OnZirazoEntryModified, center,
                                     NID_ZIRAZO_LIBRARY_ENTRY_MODIFIED, 0);
    // Set last: until both handlers are registered, ReceiveNotification drops what arrives.
    m_enabled = 1;
    return S_OK;
}

void LPackLibrarySyncer::ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor,
                                             const RCPtr<LNotification>& notification)
{
    if (m_handlers && m_enabled != 0)
        m_handlers->Dispatch(distributor, notification);
}

HRESULT LPackLibrarySyncer::UnregisterNotification(const RCPtr<LNotificationDistributor>& distributor,
                                                   const WideChar* name)
{
    // The handler table is told first, then the base class; the table does not exist before
    // Initialize.
    if (m_handlers)
        m_handlers->UnregisterNotification(distributor.Get(), name);
    return LNotificationClient::UnregisterNotification(distributor, name);
}

int LPackLibrarySyncer::OnZirazoEntryRemoved(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    ValidatePackZirazoNames();
    return 1;
}

int LPackLibrarySyncer::OnZirazoEntryModified(const RCPtr<LNotificationDistributor>&,
                                              const RCPtr<LNotification>& notification)
{
    const auto* data =
        dynamic_cast<const LLibrarianEntryModifiedData<LZirazoDescriptor>*>(notification->GetPayload().Get());
    // The cast gives null for a payload of another type, and such a notification is passed over.
    if (data == nullptr || !data->m_oldEntry || !data->m_newEntry)
        return 1;
    const WideString& oldName = data->m_oldEntry->GetName();
    const WideString& newName = data->m_newEntry->GetName();
    // An entry is also modified when only its descriptor changes; with the name unchanged the
    // packs need no rewrite.
    if (oldName.GetConstBuffer() != newName.GetConstBuffer() && !(oldName == newName))
        RenameZirazoInPacks(oldName, newName);
    return 1;
}

HRESULT LPackLibrarySyncer::ValidatePackZirazoNames()
{
    const RCPtr<LZirazoPackLibrary> packs = LibrarianLibraries::GetPackLibrary();
    const RCPtr<LZirazoLibrary> zirazos = LibrarianLibraries::GetZirazoLibrary();
    if (!packs || !zirazos)
        return S_OK;
    // Slot 0 is the preset that is never removed, but a slot may be empty where the document
    // held an unreadable element; then the first readable preset stands in, and with none there is
    // nothing a slot could take.
    const WideString replacement = PackSlots::ReplacementName(*zirazos);
    if (replacement.IsEmpty())
        return S_OK;
    HRESULT result = S_OK;
    for (uint32_t i = 0; i < packs->GetCount(); ++i) {
        const auto pack = packs->GetAt(i);
        if (!pack || !pack->GetDescriptor())
            continue;
        // Edited as a copy, since the entry's descriptor is read-only here and the change must go
        // through ModifyEntry.
        WideStringArray names(pack->GetDescriptor()->GetZirazoNames());
        const bool changed = PackSlots::ReplaceMissing(names, *zirazos, replacement);
        // A negative result is remembered, not returned at once, so one failing pack does not stop
        // the rest from being repaired.
        if (ModifyPackNames(*packs, *pack, names, changed) < 0)
            result = E_FAIL;
    }
    return result;
}

HRESULT LPackLibrarySyncer::RenameZirazoInPacks(const WideString& oldName, const WideString& newName)
{
    const RCPtr<LZirazoPackLibrary> packs = LibrarianLibraries::GetPackLibrary();
    // Without a pack library there is nothing to rename, which counts as success. The preset
    // library is not needed here, as both names come from the caller.
    if (!packs)
        return S_OK;
    for (uint32_t i = 0; i < packs->GetCount(); ++i) {
        const auto pack = packs->GetAt(i);
        if (!pack || !pack->GetDescriptor())
            continue;
        WideStringArray names(pack->GetDescriptor()->GetZirazoNames());
        const bool changed = PackSlots::RenameZirazo(names, oldName, newName);
        ModifyPackNames(*packs, *pack, names, changed);
    }
    return S_OK;
}

} // namespace KX
