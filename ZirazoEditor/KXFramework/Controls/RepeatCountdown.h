#pragma once
// The countdown of a held press that repeats (a slider's track, a scroll bar's channel): the
// first step comes after a delay, then one every interval. Time counts only while the pointer is
// where the press repeats; time spent elsewhere is passed over, so coming back does not fire the
// steps it would have made meanwhile all at once.

namespace KX {

class RepeatCountdown {
public:
    // The press began at now; the first step is due firstDelay seconds of counted time later.
    void Start(double now, double firstDelay) noexcept;
    // One idle pass at now. counting: the pointer is where the press repeats. True when a step is
    // due; the next one is then interval seconds of counted time away.
    bool Tick(double now, bool counting, double interval) noexcept;
    // From now on time counts again (the pointer came back), whatever passed before.
    void Resume(double now) noexcept { m_lastTime = now; }

    double GetRemaining() const noexcept { return m_remaining; }

private:
    double m_lastTime = 0.0;
    double m_remaining = 0.0;
};

} // namespace KX
