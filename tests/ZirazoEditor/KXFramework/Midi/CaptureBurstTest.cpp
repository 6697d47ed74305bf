// A burst far beyond what a USB MIDI port delivers in a second, through the loopback and the real
// capture road: every message must arrive once and in order.
#include "KXFramework/Midi/MidiCaptureNotificationData.h"
#include "KXFramework/Midi/WinmmMidiComm.h"
#include "KXFramework/Notification/Notification.h"
#include "KXFramework/Notification/NotificationClient.h"
#include "KXFramework/Platform/Midi/MidiLoopback.h"
#include "KXFramework/Platform/Midi/MidiPlatform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace KX;
using KX::Platform::MidiLoopbackPeer;

namespace {

constexpr uint32_t kBurst = 100000;

// Message i is a note-on whose channel, key and velocity spell i; the client checks each against
// the next it expects, so a lost, repeated or reordered message shows.
std::vector<uint8_t> NumberedNotes(uint32_t count)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(3 * count);
    for (uint32_t i = 0; i < count; ++i)
        bytes.insert(bytes.end(), {static_cast<uint8_t>(0x90 | (i >> 14 & 0x0F)), static_cast<uint8_t>(i & 0x7F),
                                   static_cast<uint8_t>(i >> 7 & 0x7F)});
    return bytes;
}

class SequenceClient : public LNotificationClient {
public:
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification) override
    {
        const ConstRCPtr<LMidiCaptureNotificationData> capture(notification->GetPayload());
        const auto* data = reinterpret_cast<const uint8_t*>(capture->GetData());
        const uint32_t number = capture->GetCount() == 3
                                    ? (static_cast<uint32_t>(data[0] & 0x0F) << 14 | data[2] << 7 | data[1])
                                    : ~0u;
        if (number != m_next.load())
            m_outOfOrder.fetch_add(1);
        m_next.store(number + 1);
        m_received.fetch_add(1);
    }
    bool WaitFor(uint32_t count, std::chrono::seconds limit) const
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (m_received.load() < count && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return m_received.load() >= count;
    }

    std::atomic<uint32_t> m_next{0};
    std::atomic<uint32_t> m_received{0};
    std::atomic<uint32_t> m_outOfOrder{0};
};

} // namespace

TEST(MidiCaptureBurst, EveryMessageOfAHundredThousandArrivesOnceInOrder)
{
    Platform::MidiUseSystemDevices(false);
    {
        auto peer = MidiLoopbackPeer::Attach("Varn Brevandel");
        RCPtr<LWinmmMidiComm> service = LWinmmMidiComm::Create();
        RCPtr<SequenceClient> client(new SequenceClient);
        client->RegisterNotification(RCPtr<LNotificationDistributor>(service.Get()), NID_MIDI_DATA_CAPTURED);
        MidiPortRef port;
        ASSERT_EQ(service->OpenCapturePort(u"Varn Brevandel", port, false), S_OK);
        peer->Send(NumberedNotes(kBurst));
        EXPECT_TRUE(client->WaitFor(kBurst, std::chrono::seconds(60)));
        // Nothing more may come after the last one.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(client->m_received.load(), kBurst);
        EXPECT_EQ(client->m_outOfOrder.load(), 0u);
        EXPECT_EQ(client->m_next.load(), kBurst);
        client->UnregisterAll();
    }
    Platform::MidiUseSystemDevices(true);
}
