#include "KXFramework/Midi/MidiCommBase.h"

namespace KX {

LMidiCommBase::LMidiCommBase()
    : m_capturePool(std::make_unique<MidiCapturePool>(kCapturePoolName, kCapturePriority))
{
}

LMidiCommBase::~LMidiCommBase()
{
    m_capturePool.reset();
}

HRESULT LMidiCommBase::GetTimeStamp(double& seconds)
{
    seconds = 0.0;
    return E_NOTIMPL;
}

RCPtr<LMidiNotificationCenter> LMidiCommBase::SetCaptureNotificationCenter(const RCPtr<LMidiNotificationCenter>& center)
{
    MutexGuard guard(&m_captureCenterLock);
    RCPtr<LMidiNotificationCenter> previous = m_captureCenter;
    m_captureCenter = center;
    return previous;
}

RCPtr<LMidiNotificationCenter> LMidiCommBase::GetCaptureNotificationCenter()
{
    MutexGuard guard(&m_captureCenterLock);
    return m_captureCenter;
}

RCPtr<LMidiNotificationCenter> LMidiCommBase::SetStatusNotificationCenter(const RCPtr<LMidiNotificationCenter>& center)
{
    MutexGuard guard(&m_statusCenterLock);
    RCPtr<LMidiNotificationCenter> previous = m_statusCenter;
    m_statusCenter = center;
    return previous;
}

RCPtr<LMidiNotificationCenter> LMidiCommBase::GetStatusNotificationCenter()
{
    MutexGuard guard(&m_statusCenterLock);
    return m_statusCenter;
}

ConstRCPtr<LIMidiFilter> LMidiCommBase::CopyOf(const ConstRCPtr<LIMidiFilter>& filter)
{
    return ConstRCPtr<LIMidiFilter>(filter->CreateCopy());
}

ConstRCPtr<LIMidiFilter> LMidiCommBase::GetMidiFilter(uintptr_t key)
{
    MutexGuard guard(&m_filterLock);
    const int index = FindFilterIndex(key);
    return index < 0 ? nullptr : CopyOf(m_filters[static_cast<size_t>(index)].filter);
}

HRESULT LMidiCommBase::SetMidiFilter(uintptr_t key, const ConstRCPtr<LIMidiFilter>& filter)
{
    MutexGuard guard(&m_filterLock);
    const int index = FindFilterIndex(key);
    if (index < 0) {
        if (filter)
            m_filters.push_back({key, CopyOf(filter)});
    } else if (filter) {
        m_filters[static_cast<size_t>(index)].filter = CopyOf(filter);
    } else {
        m_filters.erase(m_filters.begin() + index);
    }
    return S_OK;
}

int LMidiCommBase::FindFilterIndex(uintptr_t key) const
{
    for (size_t i = 0; i < m_filters.size(); ++i) {
        if (m_filters[i].key == key)
            return static_cast<int>(i);
    }
    return -1;
}

void LMidiCommBase::QueueCapture(const RCPtr<LMidiCaptureNotificationData>& capture)
{
    m_capturePool->QueueWork(this, RCPtr<LRefCountedObject>(capture), kCapturePriority);
}

int32_t LMidiCommBase::Run(const RCPtr<LRefCountedObject>& parameter)
{
    RCPtr<LMidiCaptureNotificationData> capture(parameter);
    if (!capture)
        return 0;
    if (RCPtr<LMidiNotificationCenter> center = GetCaptureNotificationCenter())
        center->PostNotification(LMidiNotification::Create(NID_MIDI_DATA_CAPTURED, parameter));
    DistributeCapture(*capture);
    return 0;
}

bool LMidiCommBase::Passes(uintptr_t key, const LMidiCaptureNotificationData& capture)
{
    MutexGuard guard(&m_filterLock);
    const int index = FindFilterIndex(key);
    return index < 0 ||
           m_filters[static_cast<size_t>(index)].filter->Filter(capture.GetData(), static_cast<uint32_t>(capture.GetCount()));
}

void LMidiCommBase::DistributeCapture(LMidiCaptureNotificationData& capture)
{
    MidiClientPool* pool = FindClientPool(InternMidiNotificationName(NID_MIDI_DATA_CAPTURED));
    if (!pool)
        return;
    RCPtr<LMidiNotification> notification;
    size_t count;
    {
        MutexGuard guard(&pool->GetLock());
        count = pool->GetCount();
    }
    for (ptrdiff_t index = static_cast<ptrdiff_t>(count) - 1; index >= 0; --index) {
        IMidiNotificationReceiver* client;
        {
            MutexGuard guard(&pool->GetLock());
            if (static_cast<size_t>(index) >= pool->GetCount()) {
                index = static_cast<ptrdiff_t>(pool->GetCount());
                continue;
            }
            client = pool->GetAt(static_cast<size_t>(index));
        }
        if (!Passes(reinterpret_cast<uintptr_t>(client), capture))
            continue;
        if (!notification)
            notification = LMidiNotification::Create(NID_MIDI_DATA_CAPTURED, RCPtr<LRefCountedObject>(&capture));
        index = static_cast<ptrdiff_t>(pool->DispatchToClientAt(static_cast<size_t>(index), *notification));
    }
}

} // namespace KX
