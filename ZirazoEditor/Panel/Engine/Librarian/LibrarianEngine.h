#pragma once
// The library template behind the preset and pack libraries: an ordered list of named entries,
// mirrored element for element in the "Entries" array of a library document, every change
// announced by a notification posted on the library's center.

#include "KXFramework/Notification/Notification.h"
#include "KXFramework/Notification/NotificationCenterManager.h"
#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/System/LIniFileManager.h"
#include "Panel/Engine/EngineApplication.h"
#include "Panel/Engine/Librarian/LibrarianLibraryEntry.h"
#include "Panel/Engine/Librarian/LibraryNameIndex.h"

#include <utility>
#include <vector>

namespace KX {

inline constexpr WideChar NID_ZIRAZO_LIBRARY_ENTRY_ADDED[] = u"NID_ZIRAZO_LIBRARY_ENTRY_ADDED";
inline constexpr WideChar NID_ZIRAZO_LIBRARY_ENTRY_MODIFIED[] = u"NID_ZIRAZO_LIBRARY_ENTRY_MODIFIED";
inline constexpr WideChar NID_ZIRAZO_LIBRARY_ENTRY_REMOVED[] = u"NID_ZIRAZO_LIBRARY_ENTRY_REMOVED";
inline constexpr WideChar kLibraryEntriesKey[] = u"Entries";
inline constexpr WideChar kLibraryDocumentVersion[] = u"1_0_0";
// The library document could not be written (a read-only folder, a full disk): the change was
// taken back, so the list still shows what the document holds.
inline constexpr HRESULT kLibraryDocumentNotSaved = static_cast<HRESULT>(0x8007001Du);

template <class T>
class LLibrarianEngine : public virtual LRefCountedObject {
public:
    using Entry = LLibrarianLibraryEntry<T>;
    using ModifiedData = LLibrarianEntryModifiedData<T>;

    // The number of slots; a slot is empty where a stored element could not be read.
    uint32_t GetCount() const { return static_cast<uint32_t>(m_entries.size()); }
    RCPtr<Entry> GetAt(uint32_t index) const { return index < m_entries.size() ? m_entries[index] : RCPtr<Entry>(); }
    // Changes only the list, never the document.
    HRESULT Swap(uint32_t a, uint32_t b)
    {
        if (a >= GetCount() || b >= GetCount())
            return E_INVALIDARG;
        std::swap(m_entries[a], m_entries[b]);
        m_nameIndex.Invalidate();
        return S_OK;
    }

    // The first slot whose name matches ignoring letter case, or -1. Names change only through
    // the library's own operations, which keep the index right.
    int32_t FindEntryByName(const WideString& name) const
    {
        return m_nameIndex.Find(name, GetCount(), [this](uint32_t i) -> const WideString* {
            return m_entries[i] ? &m_entries[i]->GetName() : nullptr;
        });
    }

    // The new index, or that of an equal entry of the name; E_FAIL for a different entry of the
    // name or an element the document refused; E_INVALIDARG when no entry can be made.
    int32_t AddEntry(const WideString& name, const ConstRCPtr<T>& descriptor)
    {
        RCPtr<Entry> entry = Entry::CreateCopyNamed(name, descriptor);
        if (!entry || Failed(CheckEntryName(name)))
            return E_INVALIDARG;
        if (const int32_t existing = FindEntryByName(name); existing >= 0)
            return IsSameEntry(*m_entries[existing], *entry) ? existing : E_FAIL;
        const int32_t index = static_cast<int32_t>(m_entries.size());
        // Nothing is appended for an element that was not written, so list and document stay aligned.
        if (SetElement(index, *entry) < 0)
            return E_FAIL;
        if (SaveDocument() < 0) {
            Settings().SetArrayCount(m_document, kLibraryEntriesKey, index);
            return kLibraryDocumentNotSaved;
        }
        RCPtr<Entry> stored;
        LoadEntryAt(index, stored);
        m_entries.push_back(stored);
        if (stored)
            m_nameIndex.Append(stored->GetName(), static_cast<uint32_t>(index));
        // The document was saved right after the write; nothing has changed in it since.
        if (stored)
            Post(NID_ZIRAZO_LIBRARY_ENTRY_ADDED, ConstRCPtr<LRefCountedObject>(stored));
        return index;
    }

    int32_t ModifyEntry(const WideString& name, const ConstRCPtr<T>& descriptor)
    {
        const int32_t index = FindEntryByName(name);
        if (index < 0)
            return E_FAIL;
        RCPtr<Entry> entry = m_entries[index];
        if (name.IsEmpty() || !descriptor)
            return E_INVALIDARG;
        RCPtr<Entry> old = Entry::CreateCopyNamed(entry->GetName(), entry->GetDescriptor());
        const ConstRCPtr<T> previousDescriptor = entry->GetDescriptor();
        // The new name matches the old ignoring case, so the name index stays right.
        entry->SetName(name);
        entry->SetDescriptor(descriptor->Clone());
        if (const int32_t hook = OnModifyEntry(name, descriptor); hook < 0) {
            // The file did not follow, so neither does the entry.
            entry->SetName(old->GetName());
            entry->SetDescriptor(previousDescriptor);
            return hook;
        }
        if (SaveEntry(index, *entry) < 0) {
            // The file goes back to what the stored entry says, and so does the entry.
            entry->SetName(old->GetName());
            entry->SetDescriptor(previousDescriptor);
            OnModifyEntry(old->GetName(), previousDescriptor);
            SetElement(index, *entry);
            return kLibraryDocumentNotSaved;
        }
        Post(NID_ZIRAZO_LIBRARY_ENTRY_MODIFIED, ConstRCPtr<LRefCountedObject>(new ModifiedData(old, entry)));
        return index;
    }

    int32_t RenameEntry(const WideString& oldName, const WideString& newName)
    {
        if (Failed(CheckEntryName(newName)) || FindEntryByName(newName) >= 0)
            return E_INVALIDARG;
        const int32_t index = FindEntryByName(oldName);
        if (index < 0)
            return E_FAIL;
        RCPtr<Entry> entry = m_entries[index];
        RCPtr<Entry> snapshot = Entry::CreateCopyNamed(entry->GetName(), entry->GetDescriptor());
        entry->SetName(newName);
        m_nameIndex.Invalidate();
        if (const int32_t hook = OnRenameEntry(oldName, newName); hook < 0) {
            entry->SetName(snapshot->GetName());  // only the name changed
            m_nameIndex.Invalidate();
            return hook;
        }
        if (SaveEntry(index, *entry) < 0) {
            // The file moves back under the stored name before the entry takes that name again.
            const ConstRCPtr<T> renamed = entry->GetDescriptor();
            entry->SetName(oldName);
            m_nameIndex.Invalidate();
            if (OnRenameEntry(newName, oldName) < 0)
                entry->SetDescriptor(renamed);
            SetElement(index, *entry);
            return kLibraryDocumentNotSaved;
        }
        Post(NID_ZIRAZO_LIBRARY_ENTRY_MODIFIED, ConstRCPtr<LRefCountedObject>(new ModifiedData(snapshot, entry)));
        return index;
    }

    // The new number of slots; E_INVALIDARG for an unknown name, 1 when the entry may not go.
    int32_t RemoveEntry(const WideString& name, RCPtr<T>& descriptor)
    {
        const int32_t index = FindEntryByName(name);
        if (index < 0)
            return E_INVALIDARG;
        if (!CanRemoveEntry(static_cast<uint32_t>(index)))
            return 1;
        if (Settings().RemoveArrayElement(m_document, kLibraryEntriesKey, index) < 0)
            return E_FAIL;
        // The document goes first: an entry it still holds keeps its file.
        if (SaveDocument() < 0) {
            RestoreElementsFrom(static_cast<uint32_t>(index));
            return kLibraryDocumentNotSaved;
        }
        OnRemoveEntry(name, descriptor);
        RCPtr<Entry> removed = m_entries[index];
        m_entries.erase(m_entries.begin() + index);
        m_nameIndex.Invalidate();
        descriptor = removed->GetDescriptor()->Clone();
        Post(NID_ZIRAZO_LIBRARY_ENTRY_REMOVED, ConstRCPtr<LRefCountedObject>(removed));
        return static_cast<int32_t>(m_entries.size());
    }

    int32_t SaveEntry(uint32_t index, const Entry& entry)
    {
        const int32_t written = SetElement(static_cast<int32_t>(index), entry);
        return written < 0 ? written : SaveDocument();
    }

    // Bulk work (a first start, a pack import, many files at once): until the matching end, the
    // operations change the document only in memory; the outermost end saves it once. Pairs nest.
    void BeginBulkUpdate() noexcept { ++m_bulkDepth; }
    // The save's result at the outermost end, else S_OK.
    int32_t EndBulkUpdate()
    {
        if (m_bulkDepth == 0 || --m_bulkDepth > 0)
            return S_OK;
        return Settings().SaveSettingsFile(m_document);
    }
    bool IsInBulkUpdate() const noexcept { return m_bulkDepth > 0; }
    // Bulk work whose document could not be saved: the entries appended from count on leave the
    // list and the document again, so that neither shows what the disk does not hold.
    void DropEntriesFrom(uint32_t count)
    {
        if (count >= m_entries.size())
            return;
        m_entries.resize(count);
        m_nameIndex.Invalidate();
        Settings().SetArrayCount(m_document, kLibraryEntriesKey, static_cast<int32_t>(count));
    }

    // Where the document's file was kept when it could not be read whole (the entries read from
    // it are the library); named at every start until the player has seen it, empty once told
    // at this start or when it was read whole.
    const WideString& GetDamagedCopy() const noexcept { return m_damagedCopy; }
    // Told at this start: not again while the editor runs.
    void ForgetDamagedCopy() { m_damagedCopy = WideString(); }
    // Seen by the player: no later start names the copy.
    void MarkDamagedCopySeen() { Settings().ForgetDamagedCopy(m_document); }

    int32_t LoadEntryAt(uint32_t index, RCPtr<Entry>& entry)
    {
        WideString text;
        const int32_t read = Settings().GetArrayString(m_document, kLibraryEntriesKey, static_cast<int32_t>(index), text);
        entry = read < 0 ? RCPtr<Entry>() : Entry::FromBase64(text);
        return read;
    }

    uint32_t GetStoredEntryCount()
    {
        int32_t count = 0;
        if (Settings().GetArrayCount(m_document, kLibraryEntriesKey, count) < 0 || count < 0)
            return 0;
        return static_cast<uint32_t>(count);
    }

protected:
    // The application, handed by whoever makes the library, keeps the settings manager the library
    // document lives in and outlives the library.
    LLibrarianEngine(IEngineApplication& application, const WideString& path, const WideString& version)
        : m_application(application)
    {
        m_settings = application.GetSettingsManager();
        Settings().OpenSettingsFile(path, version, application.GetProductName(), m_document);
        m_damagedCopy = Settings().GetDamagedCopy(m_document);
        m_entries.resize(GetStoredEntryCount());
        for (uint32_t i = 0; i < m_entries.size(); ++i)
            LoadEntryAt(i, m_entries[i]);
    }
    ~LLibrarianEngine() override
    {
        if (m_document != nullptr)
            Settings().CloseSettingsFile(m_document, true);
    }

    virtual int32_t OnRemoveEntry(const WideString& name, RCPtr<T>& descriptor) = 0;
    virtual int32_t OnRenameEntry(const WideString& oldName, const WideString& newName) = 0;
    virtual int32_t OnModifyEntry(const WideString& name, const ConstRCPtr<T>& descriptor) = 0;
    virtual bool CanRemoveEntry(uint32_t) { return true; }
    virtual RCPtr<LNotificationCenter> GetNotificationCenter() { return GetNamedNotificationCenter(ApplicationCenterName); }
    // Names that a library cannot hold (E_INVALIDARG); every name by default.
    virtual HRESULT CheckEntryName(const WideString&) const { return S_OK; }

    RCPtr<Entry> GetMutableAt(uint32_t index) { return GetAt(index); }
    IEngineApplication& Application() const noexcept { return m_application; }

private:
    // The library's own reference: its document is closed through it when the library goes.
    IIniFileManager& Settings() const { return *m_settings.Get(); }

    static bool NamesMatch(const WideString& a, const WideString& b)
    {
        return a.GetConstBuffer() == b.GetConstBuffer() || a.Compare(b, false) == 0;
    }

    static bool IsSameEntry(const Entry& stored, const Entry& candidate)
    {
        return NamesMatch(stored.GetName(), candidate.GetName()) && stored.GetDescriptor() && candidate.GetDescriptor()
               && candidate.GetDescriptor()->IsEqual(*stored.GetDescriptor());
    }

    // Outside bulk work every change is on the disk before the operation returns.
    int32_t SaveDocument() { return m_bulkDepth > 0 ? S_OK : Settings().SaveSettingsFile(m_document); }

    // The document's elements from index on written again from the list, which still holds them.
    void RestoreElementsFrom(uint32_t index)
    {
        for (uint32_t i = index; i < m_entries.size(); ++i)
            if (m_entries[i])
                SetElement(static_cast<int32_t>(i), *m_entries[i]);
    }

    int32_t SetElement(int32_t index, const Entry& entry)
    {
        return Settings().SetArrayString(m_document, kLibraryEntriesKey, index, Entry::ToBase64(entry));
    }

    void Post(const WideChar* name, const ConstRCPtr<LRefCountedObject>& payload)
    {
        RCPtr<LNotificationCenter> center = GetNotificationCenter();
        RCPtr<LNotification> notification;
        LNotification::Create(notification, name, payload);
        if (center && notification)
            center->PostNotification(notification);
    }

    std::vector<RCPtr<Entry>> m_entries;
    // Built on the first look-up; the library is used from one thread, as its document is.
    mutable LibraryNameIndex m_nameIndex;
    IEngineApplication& m_application;
    RCPtr<LIniFileManager> m_settings;
    IIniFileManager::Handle m_document = nullptr;
    uint32_t m_bulkDepth = 0;
    WideString m_damagedCopy;
};

} // namespace KX
