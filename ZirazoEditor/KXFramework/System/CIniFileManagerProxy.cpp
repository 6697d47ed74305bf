/*
 * Keeps a table of open settings documents and answers typed reads and writes on them by handle.
 * OpenSettingsFile loads a document, salvages what a damaged one still holds, or starts a default
 * one; the handle it gives out is the address of the table entry. Each access finds the entry by
 * that handle, then the node by the entry's version prefix plus the key. Setters change the tree
 * in memory and mark the entry modified; the disk is written on save, on closing, or right after a
 * salvage. The path of a damaged copy is kept in a small note file until ForgetDamagedCopy removes
 * it.
 */
#include "KXFramework/System/CIniFileManagerProxy.h"

#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

namespace KX {

namespace {

using WString = IIniFileManager::WString;

// Builds a new string character by character, so the ampersand of an inserted entity is not
// escaped a second time. Quotes pass unchanged because the text lands between tags, not in an
// attribute. UTF-8 bytes above the ASCII range pass unchanged too.
std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// Beside a document whose damaged copy the player has not been told of yet: the copy's path. It
// outlives the process that found the damage, so a start after a crash still names the copy.
std::string UnseenCopyNote(const std::string& path) { return path + ".damaged-unseen"; }

// The damaged copy the note names, while the copy is there; a note whose copy went goes too.
std::string ReadUnseenCopy(const std::string& path)
{
    namespace fs = std::filesystem;
    std::ifstream note(UnseenCopyNote(path), std::ios::binary);
    std::string copy;
    if (!note || !std::getline(note, copy))
        return {};
    std::error_code ec;
    // An empty first line or a path that is no longer a regular file makes the note useless. It is
    // removed so that later starts do not look for the copy again.
    if (copy.empty() || !fs::is_regular_file(copy, ec)) {
        fs::remove(UnseenCopyNote(path), ec);
        return {};
    }
    return copy;
}

// The flush pushes the buffered bytes out before the stream state is turned into the result, so a
// failed write shows up here and not unnoticed in the destructor.
bool WriteUnseenCopy(const std::string& path, const std::string& copy)
{
    std::ofstream note(UnseenCopyNote(path), std::ios::binary | std::ios::trunc);
    return static_cast<bool>(note << copy << '\n' << std::flush);
}

// A document that exists but cannot be read is kept under a name no later save touches; the
// path it is kept under, empty when it could not be moved. The note naming the copy is written
// first: whenever the process ends from here on, the next start finds the copy.
std::string KeepDamagedAside(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string aside = path + ".damaged";
    // Looks for a free name so that earlier copies survive: with ".damaged" and ".damaged.1"
    // present, the next copy becomes ".damaged.2".
    for (int n = 1; fs::exists(aside, ec) && n < 1000; ++n)
        aside = path + ".damaged." + std::to_string(n);
    const bool noted = WriteUnseenCopy(path, aside);
    fs::rename(path, aside, ec);
    if (ec) {
        // The note was written before the move; now that no copy exists under that name, it must
        // not stay and name one.
        if (noted)
            fs::remove(UnseenCopyNote(path), ec);
        std::fprintf(stderr, "Settings document %s cannot be read and could not be kept aside (%s)\n", path.c_str(),
                     ec.message().c_str());
        return {};
    }
    std::fprintf(stderr, "Settings document %s cannot be read whole; kept as %s\n", path.c_str(), aside.c_str());
    return aside;
}

// Drops the fraction and holds the result within int32_t: -2.7 gives -2, 3e9 gives 2147483647, NaN
// gives 0. The clamp works in double because a float cannot hold 2147483647 exactly; it would
// round up to 2147483648, and casting that to int32_t is undefined.
int32_t TruncatedReal(float value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int32_t>(std::clamp<double>(std::trunc(value), std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max()));
}

} // namespace

CIniFileManagerProxy::CIniFileManagerProxy() { m_data.owner = this; }

CIniFileManagerProxy::~CIniFileManagerProxy() = default;

int32_t CIniFileManagerProxy::Initialize(const WString&) { return 0; }

// Searches from the most recently opened entry. The handle is only compared with the stored
// addresses and not dereferenced, so null simply matches nothing and callers answer NotOpen.
CIniFileManagerProxy::IniFileInfo* CIniFileManagerProxy::FindSettingsFile(Handle handle) const
{
    for (auto it = m_data.files.rbegin(); it != m_data.files.rend(); ++it)
        if (it->get() == handle)
            return it->get();
    return nullptr;
}

// Puts the version prefix before the key, so settings of different versions live side by side in
// one document. With the prefix "1_5_2." the key "Volume" is looked up as "1_5_2.Volume". Flags of
// 0 only look; the setters pass PathCreate to have a missing path made.
XNode* CIniFileManagerProxy::Find(IniFileInfo& file, const WString& key, uint32_t flags) const
{
    return file.document->FindPath(file.keyPrefix + ToUtf8(key), flags);
}

// Tries in turn the file itself, the readable part of a damaged file or of an earlier copy, and
// last a default document holding just the application name. The default leaves salvaged false, so
// it does not reach the disk until something is set. damagedCopy can be filled even when the load
// succeeds, when a copy from an earlier start is still unreported.
XNodeRoot CIniFileManagerProxy::OpenDocument(const std::string& path, const std::string& application,
                                             std::string& damagedCopy, bool& salvaged)
{
    salvaged = false;
    damagedCopy = ReadUnseenCopy(path);
    if (XNodeRoot document = XNode::Load(path, nullptr)) {
        if (!damagedCopy.empty())
            std::fprintf(stderr, "Settings document %s was damaged earlier; kept as %s\n", path.c_str(), damagedCopy.c_str());
        return document;
    }
    std::error_code ec;
    std::string readFrom;
    if (std::filesystem::exists(path, ec)) {
        damagedCopy = KeepDamagedAside(path);
        // When the file could not be moved aside it is still at its old path, so the salvage reads
        // it there.
        readFrom = damagedCopy.empty() ? path : damagedCopy;
    } else if (!damagedCopy.empty()) {
        // Kept aside, but the process ended before the salvage was written: it is made again.
        readFrom = damagedCopy;
    }
    if (!readFrom.empty())
        if (XNodeRoot readable = XNode::LoadReadablePart(readFrom)) {
            salvaged = true;
            return readable;
        }
    // The name is escaped: a name holding "&" or "<" must not make the default unparsable.
    const std::string text = "<dict><key>Application</key><string>" + Escaped(application) + "</string></dict>";
    return XNode::Parse(text.data(), text.size(), nullptr, nullptr);
}

// Returns 0 for a newly opened document, 1 when the path is already open, and -1 with a null
// handle when no document could be made.
int32_t CIniFileManagerProxy::OpenSettingsFile(const WString& path, const WString& version,
                                               const WString& application, Handle& handle)
{
    handle = nullptr;
    const std::string utf8Path = ToUtf8(path);
    // An already open path gets the existing handle, and the version and application of this call
    // are ignored: the prefix of the first opening stays in force. Openings are not counted, so
    // one CloseSettingsFile ends the handle for everyone holding it.
    for (auto it = m_data.files.rbegin(); it != m_data.files.rend(); ++it)
        if ((*it)->path == utf8Path) {
            handle = it->get();
            return 1;
        }
    auto file = std::make_unique<IniFileInfo>();
    file->path = utf8Path;
    file->keyPrefix = ToUtf8(version);
    // Dots inside the version become underscores so that the only dot in the prefix is the one
    // added at its end: "1.5.2" becomes "1_5_2.".
    std::replace(file->keyPrefix.begin(), file->keyPrefix.end(), '.', '_');
    file->keyPrefix += '.';
    bool salvaged = false;
    file->document = OpenDocument(utf8Path, ToUtf8(application), file->damagedCopy, salvaged);
    if (!file->document)
        return -1;
    // What was read of a damaged file is written at once: a process that ends before its next
    // save must not leave the next start an empty document. Should the write fail, the next save
    // tries again.
    file->modified = salvaged && Write(*file) != 0;
    // The address is taken before the move empties the local pointer. The entry itself lives on
    // the heap, so the handle stays valid when the vector grows.
    handle = file.get();
    m_data.files.push_back(std::move(file));
    return 0;
}

// Turns an exception from saving into -1, so that one failing document does not stop CloseAll from
// reaching the others. The modified flag is left to the caller.
int32_t CIniFileManagerProxy::Write(IniFileInfo& file)
{
    try {
        return file.document->Save(file.path) == 0 ? 0 : -1;
    } catch (...) {
        return -1;
    }
}

int32_t CIniFileManagerProxy::SaveSettingsFile(Handle handle)
{
    IniFileInfo* file = FindSettingsFile(handle);
    if (!file)
        return NotOpen;
    if (!file->modified)
        return 0;
    if (Write(*file) != 0)
        return -1;
    // Cleared only after a successful write, so a failed save is tried again by the next one.
    file->modified = false;
    return 0;
}

// The entry leaves the table whether or not the save succeeded; the result reports the save. With
// save false, unsaved changes are dropped.
int32_t CIniFileManagerProxy::CloseSettingsFile(Handle handle, bool save)
{
    if (!FindSettingsFile(handle))
        return NotOpen;
    const int32_t result = save ? SaveSettingsFile(handle) : 0;
    auto& files = m_data.files;
    files.erase(std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.get() == handle; }));
    return result;
}

int32_t CIniFileManagerProxy::CloseAll()
{
    while (!m_data.files.empty()) {
        // The entry is taken out of the table before it is written, so the loop ends even if
        // writing fails. Write failures are not reported here.
        std::unique_ptr<IniFileInfo> file = std::move(m_data.files.back());
        m_data.files.pop_back();
        if (file->modified)
            Write(*file);
    }
    return 0;
}

bool CIniFileManagerProxy::HasKey(Handle handle, const WString& key)
{
    IniFileInfo* file = FindSettingsFile(handle);
    return file && Find(*file, key, 0);
}

// A missing key yields the default and still returns 0. A key that exists but holds neither a
// boolean nor a number yields 0, not the default: the string "12" reads as 0.
int32_t CIniFileManagerProxy::GetInt(Handle handle, const WString& key, int32_t defaultValue, int32_t& value)
{
    value = defaultValue;
    IniFileInfo* file = FindSettingsFile(handle);
    if (!file)
        return NotOpen;
    if (const XNode* node = Find(*file, key, 0)) {
        switch (node->GetKind()) {
        case XNode::Boolean: value = node->GetBoolean() ? 1 : 0; break;
        case XNode::Integer: value = node->GetInteger(); break;
        case XNode::Real: value = TruncatedReal(node->GetReal()); break;
        default: value = 0; break;
        }
    }
    return 0;
}

int32_t CIniFileManagerProxy::SetInt(Handle handle, const WString& key, int32_t value)
{
    IniFileInfo* file = FindSettingsFile(handle);
    if (!file)
        return NotOpen;
    XNode* node = Find(*file, key, XNode::PathCreate);
    if (!node)
        return -1;
    // The node may be new or hold another kind, so its kind is set before the value.
    node->SetKind(XNode::Integer);
    node->SetInteger(value);
    file->modified = true;
    return 0;
}

int32_t CIniFileManagerProxy::GetString(Handle handle, const WString& key, const WString& defaultValue, WString& value)
{
    value = defaultValue;
    IniFileInfo* file = FindSettingsFile(handle);
    if (!file)
        return NotOpen;
    if (const XNode* node = Find(*file, key, 0))
        value = FromUtf8(node->GetText());
    return 0;
}

int32_t CIniFileManagerProxy::SetString(Handle handle, const WString& key, const WString& value)
{
    IniFileInfo* file = FindSettingsFile(handle);
    if (!file)
        return NotOpen;
    XNode* node = Find(*file, key, XNode::PathCreate);
    if (!node)
        return -1;
    node->SetString(ToUtf8(value));
    file->modified = true;
    return 0;
}

// Unlike the value getters, a missing key is an error here: -1 with a count of 0.
int32_t CIniFileManagerProxy::GetChildCount(Handle handle, const WString& key, int32_t& count)
{
    count = 0;
    IniFileInfo* file = FindSettingsFile(handle);
    if (!file)
        return NotOpen;
    const XNode* node = Find(*file, key, 0);
    if (!node)
        return -1;
    count = static_cast<int32_t>(node->GetCount());
    return 0;
}

int32_t CIniFileManagerProxy::GetKeyAt(Handle handle, const WString& key, int32_t index, WString& name)
{
    name = WString();
    IniFileInfo* file = FindSettingsFile(handle);
    if (!file)
        return NotOpen;
    const XNode* node = Find(*file, key, 0);
    // A negative index is refused before the cast, which would turn -1 into 4294967295.
    if (!node || index < 0 || (node->GetKind() != XNode::Dict && node->GetKind() != XNode::Array))
        return -1;
    const XNode* entry = node->GetAt(static_cast<uint32_t>(index));
    if (!entry)
        return -1;
    name = FromUtf8(entry->GetName());
    return 0;
}

int32_t CIniFileManagerProxy::GetArrayCount(Handle handle, const WString& key, int32_t& count)
{
    count = 0;
    IniFileInfo* file = FindSettingsFile(handle);
    if (!file)
        return NotOpen;
    const XNode* node = Find(*file, key, 0);
    if (!node || node->GetKind() != XNode::Array)
        return -1;
    count = static_cast<int32_t>(node->GetCount(true));
    return 0;
}

int32_t CIniFileManagerProxy::SetArrayCount(Handle handle, const WString& key, int32_t count)
{
    IniFileInfo* file = FindSettingsFile(handle);
    if (!file)
        return NotOpen;
    // A negative count skips the lookup, so a refused call does not leave a newly created path
    // behind.
    XNode* node = count >= 0 ? Find(*file, key, XNode::PathCreate) : nullptr;
    if (!node)
        return -1;
    node->SetKind(XNode::Array);
    node->SetCount(static_cast<uint32_t>(count));
    // Slots without an element get an empty string node, so every index below the count can be
    // read and set. Growing from 2 to 5 fills the empty ones among 2, 3 and 4.
    for (uint32_t i = 0; i < static_cast<uint32_t>(count); ++i)
        if (!node->GetAt(i)) {
            XNodeRoot empty = XNode::CreateRoot(XNode::String);
            node->SetAt(i, empty.release()); // the array now holds it
        }
    file->modified = true;
    return 0;
}

int32_t CIniFileManagerProxy::GetArrayString(Handle handle, const WString& key, int32_t index, WString& value)
{
    value = WString();
    IniFileInfo* file = FindSettingsFile(handle);
    if (!file)
        return NotOpen;
    const XNode* node = Find(*file, key, 0);
    if (!node || node->GetKind() != XNode::Array || index < 0)
        return -1;
    const XNode* element = node->GetAt(static_cast<uint32_t>(index));
    if (!element)
        return -1;
    value = FromUtf8(element->GetText());
    return 0;
}

int32_t CIniFileManagerProxy::SetArrayString(Handle handle, const WString& key, int32_t index, const WString& value)
{
    IniFileInfo* file = FindSettingsFile(handle);
    if (!file)
        return NotOpen;
    XNode* node = index >= 0 ? Find(*file, key, XNode::PathCreate) : nullptr;
    if (!node)
        return -1;
    node->SetKind(XNode::Array);
    // Writing past the end grows the array first: index 4 in an array of 2 sets the count to 5,
    // and the skipped elements 2 and 3 read as empty strings.
    if (static_cast<uint32_t>(index) >= node->GetCount(true) && SetArrayCount(handle, key, index + 1) != 0)
        return -1;
    XNode* element = node->GetAt(static_cast<uint32_t>(index));
    if (!element)
        return -1;
    element->SetString(ToUtf8(value));
    file->modified = true;
    return 0;
}

int32_t CIniFileManagerProxy::RemoveArrayElement(Handle handle, const WString& key, int32_t index)
{
    IniFileInfo* file = FindSettingsFile(handle);
    if (!file)
        return NotOpen;
    // Looks without PathCreate, since removing from an absent array must not create it.
    XNode* node = Find(*file, key, 0);
    if (!node || node->GetKind() != XNode::Array || index < 0 || static_cast<uint32_t>(index) >= node->GetCount(true))
        return -1;
    XNode* element = node->GetAt(static_cast<uint32_t>(index));
    if (!element)
        return -1;
    node->RemoveChild(element);
    file->modified = true;
    return 0;
}

IIniFileManager::WString CIniFileManagerProxy::GetDamagedCopy(Handle handle)
{
    const IniFileInfo* file = FindSettingsFile(handle);
    return file ? FromUtf8(file->damagedCopy) : WString();
}

// Deletes the note, not the damaged copy, which stays on disk. Without this call the next start
// would report the same copy again.
void CIniFileManagerProxy::ForgetDamagedCopy(Handle handle)
{
    IniFileInfo* file = FindSettingsFile(handle);
    if (!file || file->damagedCopy.empty())
        return;
    std::error_code ec;
    std::filesystem::remove(UnseenCopyNote(file->path), ec);
    file->damagedCopy.clear();
}

} // namespace KX
