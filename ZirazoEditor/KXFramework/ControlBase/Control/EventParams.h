#pragma once
// The payloads of the notifications a control sends: where the mouse was, which button and
// modifiers, how the conditions or the value changed. Mouse records come many times a second,
// so the frequent kinds take their storage from per-class pools and give it back when their last
// reference goes.

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/RectT.h"
#include "KXFramework/Utilities/Storage/ReuseAllocator.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstddef>

namespace KX {

// Storage of a pooled record class: the class's own pool, made on first use, never locked
// (records are made and released on the UI thread only).
#define KX_POOLED_RECORD(Class, Step)                                                    \
public:                                                                                  \
    using Pool = ReuseAllocator<Class, Step>;                                            \
    static Pool& GetPool()                                                               \
    {                                                                                    \
        static Pool pool(false);                                                         \
        return pool;                                                                     \
    }                                                                                    \
    static void* operator new(std::size_t size) { return GetPool().Alloc(size); }        \
    static void operator delete(void* block) { GetPool().Free(block); }

// Mouse buttons of the button records.
namespace MouseButtons {
inline constexpr int32_t kLeft = 1;
inline constexpr int32_t kMiddle = 2;
inline constexpr int32_t kRight = 4;
} // namespace MouseButtons

// Wheel directions: vertical toward and away from the user, horizontal left and right.
namespace WheelDirections {
inline constexpr int32_t kTowardUser = 0;
inline constexpr int32_t kAwayFromUser = 1;
inline constexpr int32_t kLeft = 2;
inline constexpr int32_t kRight = 3;
} // namespace WheelDirections

class LPointParam : public virtual LRefCountedObject {
public:
    explicit LPointParam(PointT<int32_t> point) : m_x(point.x), m_y(point.y) {}

    PointT<int32_t> GetPoint() const noexcept { return {m_x, m_y}; }
    // "point(x, y)", for logging.
    StringT<char16_t, char> ToString() const override;

    // In the receiving control's coordinates.
    int32_t m_x = 0;
    int32_t m_y = 0;

protected:
    ~LPointParam() override = default;
};

class LPointWithModifiersParam : public LPointParam {
    KX_POOLED_RECORD(LPointWithModifiersParam, 32)

public:
    LPointWithModifiersParam(PointT<int32_t> point, int32_t modifiers, int32_t sourceIndex)
        : LPointParam(point), m_modifiers(modifiers), m_sourceIndex(sourceIndex)
    {
    }
    static RCPtr<LPointWithModifiersParam> Create(PointT<int32_t> point, int32_t modifiers, int32_t sourceIndex);
    // The point's text and the modifier bits.
    StringT<char16_t, char> ToString() const override;

    int32_t m_modifiers = 0;
    // The input source the event came from; 0 for the mouse.
    int32_t m_sourceIndex = 0;

protected:
    ~LPointWithModifiersParam() override = default;
};

class LMouseButtonParam : public LPointWithModifiersParam {
    KX_POOLED_RECORD(LMouseButtonParam, 32)

public:
    struct Press {
        int32_t button = 0;
        PointT<int32_t> point;
        int32_t modifiers = 0;
        int32_t doubleClick = 0;
        int32_t buttonsDown = 0;
        int32_t sourceIndex = 0;
    };
    explicit LMouseButtonParam(const Press& press);
    static RCPtr<LMouseButtonParam> Create(int32_t button, PointT<int32_t> point, int32_t modifiers,
                                           int32_t doubleClick, int32_t buttonsDown, int32_t sourceIndex);

    // One of MouseButtons; buttons down is a mask of them.
    int32_t m_button = 0;
    int32_t m_doubleClick = 0;
    int32_t m_buttonsDown = 0;

protected:
    ~LMouseButtonParam() override = default;
};

class LMouseWheelParam : public LPointWithModifiersParam {
    KX_POOLED_RECORD(LMouseWheelParam, 4)

public:
    LMouseWheelParam(PointT<int32_t> point, int32_t modifiers, int32_t direction)
        : LPointWithModifiersParam(point, modifiers, 0), m_direction(direction)
    {
    }
    static RCPtr<LMouseWheelParam> Create(PointT<int32_t> point, int32_t modifiers, int32_t direction);
    // The point's and the modifiers' text, then "  direction: " and "down" (toward the user) or "up".
    StringT<char16_t, char> ToString() const override;

    // One of WheelDirections.
    int32_t m_direction = 0;

protected:
    ~LMouseWheelParam() override = default;
};

class LConditionsParam : public virtual LRefCountedObject {
    KX_POOLED_RECORD(LConditionsParam, 4)

public:
    LConditionsParam() = default;
    // "(x, y)" of the press position, for logging.
    StringT<char16_t, char> ToString() const override;

    int32_t m_previousConditions = 0;
    int32_t m_currentConditions = 0;
    PointT<double> m_pressPosition;

protected:
    ~LConditionsParam() override = default;
};

class LValueParam : public virtual LRefCountedObject {
    KX_POOLED_RECORD(LValueParam, 4)

public:
    LValueParam(double normalizedValue, double rangeValue) : m_normalizedValue(normalizedValue), m_rangeValue(rangeValue) {}
    StringT<char16_t, char> ToString() const override;

    double m_normalizedValue = 0.0;
    // The value in the control's range units.
    double m_rangeValue = 0.0;

protected:
    ~LValueParam() override = default;
};

} // namespace KX
