#pragma once
// KX::LLayoutDescriptor: where a control sits and how large it is, relative to its parent, the
// parent's client area, itself or a named sibling, with its layout order, tab stop, z-order and
// flags. Absolute offsets are pixels at scale 1; relative offsets are fractions of a reference
// extent. Layouts are shared: change a Clone wherever another holder may see the object.

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

enum PositionReference : int32_t { kPositionParent = 0, kPositionClient = 1, kPositionSibling = 2 };
enum SizeReference : int32_t {
    kSizeParent = 0,
    kSizeClient = 1,
    kSizeSelf = 2,
    kSizeNamed = 3,
    kSizeNamedWidth = 4,
    kSizeNamedHeight = 5,
};
enum LimitReference : int8_t { kLimitSelf = 0, kLimitNamed = 1 };

struct PositionPlacement {
    // The point of the control, as a fraction of its own extent, that the position designates.
    float anchor{0.0f};
    int32_t reference{kPositionClient};
    StringT<char16_t, char> referenceName;
    float relOffset{0.0f};
    double absOffset{0.0};

    bool operator==(const PositionPlacement& other) const;
};

struct SizePlacement {
    int32_t reference{kSizeSelf};
    StringT<char16_t, char> referenceName;
    float relOffset{0.0f};
    double absOffset{0.0};

    bool operator==(const SizePlacement& other) const;
};

struct LimitPlacement {
    int8_t reference{kLimitSelf};
    StringT<char16_t, char> referenceName;
    float relOffset{0.0f};
    double absOffset{0.0};

    bool operator==(const LimitPlacement& other) const;
};

class LLayoutDescriptor : public virtual LRefCountedObject {
public:
    LLayoutDescriptor();

    RCPtr<LLayoutDescriptor> Clone() const;
    // Every field, exactly; floating values as numbers.
    bool IsEqual(const LLayoutDescriptor& other) const;
    // Copies the minimum and maximum size of the axis (0 x, 1 y); E_INVALIDARG, both untouched,
    // for another axis.
    HRESULT GetSizeLimits(int32_t axis, LimitPlacement& minimum, LimitPlacement& maximum) const;

    int32_t layoutOrder{0};
    // Negative: not a tab stop.
    int32_t tabStop{0};
    int32_t zOrder{0};
    bool clip{true};
    bool visible{true};
    bool enabled{true};
    // The control follows the display scale factor; documents name only the controls that do not.
    bool scales{true};
    bool xDocked{false};
    bool yDocked{false};
    PositionPlacement xPosition;
    PositionPlacement yPosition;
    SizePlacement xSize;
    SizePlacement ySize;
    LimitPlacement xMinSize;
    LimitPlacement yMinSize;
    LimitPlacement xMaxSize;
    LimitPlacement yMaxSize;

protected:
    LLayoutDescriptor(const LLayoutDescriptor& other) = default;
    ~LLayoutDescriptor() override = default;
};

} // namespace KX
