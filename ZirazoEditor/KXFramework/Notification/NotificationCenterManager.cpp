/*
 * Keeps the centers in one list searched linearly by name; GetCenter appends a new center when the
 * search finds none. Lookups return references, either into the list or to a shared null pointer.
 * ProcessAllQueues drains from the newest center to the oldest and then looks at every queue
 * again.
 */
#include "KXFramework/Notification/NotificationCenterManager.h"

namespace KX {

namespace {

RCPtr<LNotificationCenter>& NullCenter()
{
    static RCPtr<LNotificationCenter> null;
    // Callers get a writable reference, so the shared null is reset on each call in case one
    // assigned to it.
    null = RCPtr<LNotificationCenter>();
    return null;
}

bool IsEmptyName(const NotificationNameString& name)
{
    return GetNameText(name)[0] == 0;
}

bool SameName(const NotificationNameString& a, const NotificationNameString& b)
{
    if (GetNameText(a) == GetNameText(b))
        return true;
    if (IsEmptyName(a) || IsEmptyName(b))
        return IsEmptyName(a) && IsEmptyName(b);
    return a == b;
}

} // namespace

RCPtr<LNotificationCenterManager>& LNotificationCenterManager::GetInstance()
{
    static RCPtr<LNotificationCenterManager> instance;
    if (!instance)
        instance = RCPtr<LNotificationCenterManager>(new LNotificationCenterManager());
    return instance;
}

LNotificationCenterManager::~LNotificationCenterManager()
{
    // Popping from the back releases the newest center first.
    while (!m_centers.empty())
        m_centers.pop_back();
}

RCPtr<LNotificationCenter>& LNotificationCenterManager::FindCenter(const NotificationNameString& name)
{
    for (RCPtr<LNotificationCenter>& center : m_centers) {
        if (SameName(center->GetName(), name))
            return center;
    }
    return NullCenter();
}

RCPtr<LNotificationCenter>& LNotificationCenterManager::GetCenter(const NotificationNameString& name)
{
    if (IsEmptyName(name))
        return NullCenter();
    RCPtr<LNotificationCenter>& found = FindCenter(name);
    if (found)
        return found;
    m_centers.push_back(LNotificationCenter::Create(name));
    return m_centers.back();
}

bool LNotificationCenterManager::ProcessAllQueues(bool sendIdle)
{
    // A center created by a receiver during the drain is appended behind the index and not drained
    // in this pass, but the second loop still sees its queue.
    for (size_t i = m_centers.size(); i-- > 0;) {
        RCPtr<LNotificationCenter> center = m_centers[i];
        center->ProcessQueue(sendIdle);
    }
    for (const RCPtr<LNotificationCenter>& center : m_centers) {
        if (center->GetQueuedCount() > 0)
            return true;
    }
    return false;
}

} // namespace KX
