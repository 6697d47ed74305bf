#pragma once
// A manual-reset gate: once green it releases every waiter until it is set red again.

#include "KXFramework/System/Event.h"

namespace KX {

class TrafficLight : public Event {
public:
    TrafficLight() : Event(false) {}

    int SetGreen() { return Set() ? 1 : 0; }
    int SetRed() { return Reset() ? 1 : 0; }
};

} // namespace KX
