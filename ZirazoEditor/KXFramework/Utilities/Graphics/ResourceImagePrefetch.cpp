/*
 * Decodes embedded images ahead of use and hands each one out once. Start collects the resources
 * into a map and queues pointers to its entries; workers claim them in queue order, while Take may
 * claim a pending one first and decode it on the calling thread. One mutex guards the states, and
 * decoding runs outside it so that threads can work in parallel. Stop must come before another
 * Start can load anything again.
 */
#include "KXFramework/Utilities/Graphics/ResourceImagePrefetch.h"

#include "KXFramework/Platform/Files/ResourceTable.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace KX {
namespace {

constexpr char16_t kImageType[] = u"GDIPLUS";
// The UI thread keeps on with the descriptors meanwhile; a few workers share the images.
constexpr unsigned kMostWorkers = 4;

std::unique_ptr<Platform::PixelImage> Decode(const unsigned char* data, size_t size)
{
    // Running out of memory counts as an undecodable image. An exception escaping here would end
    // the process from a worker, or leave the entry in kDecoding with its waiters blocked.
    try {
        return Platform::PixelImage::DecodePng(data, size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

class Prefetch {
public:
    ~Prefetch() { Stop(); }

    void Start()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Finished workers and taken entries still count as a running prefetch until Stop clears
        // them.
        if (!m_workers.empty() || !m_entries.empty())
            return;
        for (size_t index = 0; index < Platform::ResourceCount(); ++index) {
            const Platform::ResourceEntry resource = Platform::ResourceAt(index);
            if (resource.size > 0 && std::u16string_view(resource.type) == kImageType)
                m_entries.emplace(resource.name, Entry{resource.data, resource.size, State::kPending, nullptr});
        }
        // The queue is filled only after the map is complete; map nodes do not move, so the
        // pointers hold until the entries are cleared.
        for (auto& [name, entry] : m_entries)
            m_queue.push_back(&entry);
        // The largest first: they take longest, and the small ones fill the gaps at the end.
        std::stable_sort(m_queue.begin(), m_queue.end(), [](const Entry* a, const Entry* b) { return a->size > b->size; });
        // hardware_concurrency may report 0, and the floor of 2 still leaves one worker. With 8
        // cores and 3 images, min(4, 7, 3) starts 3 workers; with no images, none.
        const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
        const unsigned workers = std::min({kMostWorkers, cores - 1, unsigned(m_queue.size())});
        for (unsigned count = 0; count < workers; ++count) {
            try {
                m_workers.emplace_back([this] { Work(); });
            } catch (const std::system_error&) {
                break; // fewer workers; whatever is left is decoded when asked for
            }
        }
    }

    void Stop()
    {
        std::vector<std::thread> workers;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
            workers.swap(m_workers);
        }
        // Joining happens without the mutex, because a worker needs it to store its last image and
        // see m_stopping. Holding it here would deadlock.
        for (std::thread& worker : workers)
            worker.join();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.clear();
        m_next = 0;
        m_entries.clear();
        m_stopping = false;
    }

    bool Take(const std::u16string& name, std::unique_ptr<Platform::PixelImage>& image)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const auto found = m_entries.find(name);
        if (found == m_entries.end() || found->second.state == State::kTaken)
            return false;
        Entry& entry = found->second;
        if (entry.state == State::kPending) {
            // Claiming the entry before unlocking makes workers skip it and other callers wait.
            // The reference is used again after relocking, so Stop must not run during a Take.
            entry.state = State::kDecoding;
            lock.unlock();
            image = Decode(entry.data, entry.size);
            lock.lock();
            entry.state = State::kTaken;
            m_decoded.notify_all();
            return true;
        }
        // Passes at once for a finished image. Otherwise a worker ends the wait with kDone, or
        // another caller's own decode ends it with kTaken.
        m_decoded.wait(lock, [&] { return entry.state != State::kDecoding; });
        if (entry.state != State::kDone)
            return false; // another thread took it meanwhile
        image = std::move(entry.image);
        entry.state = State::kTaken;
        return true;
    }

private:
    // A worker moves an entry through all four states in turn with a final Take; an entry decoded
    // by its asker goes from kDecoding straight to kTaken.
    enum class State { kPending, kDecoding, kDone, kTaken };
    struct Entry {
        const unsigned char* data;
        size_t size;
        State state = State::kPending;
        std::unique_ptr<Platform::PixelImage> image;
    };

    void Work()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stopping && m_next < m_queue.size()) {
            // The index advances under the mutex, so no two workers get the same entry; those
            // already claimed by Take are passed over.
            Entry& entry = *m_queue[m_next++];
            if (entry.state != State::kPending)
                continue;
            entry.state = State::kDecoding;
            lock.unlock();
            std::unique_ptr<Platform::PixelImage> image = Decode(entry.data, entry.size);
            lock.lock();
            entry.image = std::move(image);
            entry.state = State::kDone;
            m_decoded.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_decoded;
    std::map<std::u16string, Entry> m_entries;
    std::vector<Entry*> m_queue;
    size_t m_next = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
};

Prefetch& ThePrefetch()
{
    static Prefetch prefetch;
    return prefetch;
}

} // namespace

void ResourceImagePrefetch::Start() { ThePrefetch().Start(); }

void ResourceImagePrefetch::Stop() { ThePrefetch().Stop(); }

bool ResourceImagePrefetch::Take(const std::u16string& resourceName, std::unique_ptr<Platform::PixelImage>& image)
{
    return ThePrefetch().Take(resourceName, image);
}

} // namespace KX
