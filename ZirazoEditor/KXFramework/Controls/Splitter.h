#pragma once
// KX::LSplitterH ("Framework.SplitterH", dragged up and down) and KX::LSplitterV
// ("Framework.SplitterV", dragged left and right): a thin bar that shares space between its
// siblings. Siblings placed against the splitter follow it through the layout; a sibling the
// splitter itself is placed against (its partner) changes its size instead. The drag keeps every
// affected sibling between its natural and its maximum size, and a re-layout that would squeeze
// a follower below its natural size moves a partnered splitter back.

#include "KXFramework/ControlBase/Control/Control.h"

#include <vector>

namespace KX {

inline constexpr WideChar kSplitterHClassName[] = u"Framework.SplitterH";
inline constexpr WideChar kSplitterVClassName[] = u"Framework.SplitterV";

class LSplitterBase : public LControl {
public:
    static constexpr uint32_t kHorizontal = 0;
    static constexpr uint32_t kVertical = 1;
    // The seven looks: normal, hover, pressed, focused, focused hover, focused pressed, disabled.
    static int32_t ChooseLook(uint32_t conditions);

    HRESULT Initialize() override;
    void OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    HRESULT BeginDragOperation() override;
    void OnDragMoved(PointT<double> move) override;
    HRESULT EndDrag() override;
    // The bounds of the splitter's rectangle that keep its coordinate within the limits.
    void GetDragBounds(RectT<double>& bounds) override;
    HRESULT SyncWindowRect(int32_t width, int32_t height) override;

    uint32_t GetOrientation() const noexcept { return m_orientation; }
    // The drag axis: 1 (y) for a horizontal splitter, 0 (x) for a vertical one.
    int32_t DragAxis() const noexcept { return m_orientation == kVertical ? 0 : 1; }
    // The running drag's limits of the pointer's coordinate (the splitter's shifted by where it
    // was grabbed).
    double GetDragMinimum() const noexcept { return m_dragMin; }
    double GetDragMaximum() const noexcept { return m_dragMax; }
    const RCPtr<LControl>& GetPartner() const noexcept { return m_partner; }

protected:
    LSplitterBase(LControl* parent, const Text& name, uint32_t orientation);
    ~LSplitterBase() override;

private:
    struct Limits {
        double low;
        double high;
    };
    // A sibling after the splitter in layout order that is placed against it, with the relative
    // offset of the placement that names the splitter.
    struct Follower {
        RCPtr<LControl> control;
        double relative = 0.0;
    };

    void FindFollowers(std::vector<Follower>& followers) const;
    // The named sibling the splitter's position on the drag axis refers to; empty when none.
    RCPtr<LControl> FindPartner() const;
    void LimitByPartner(double coordinate, Limits& limits);
    void LimitByFollowers(double coordinate, Limits& limits) const;
    void KeepFollowersWhole(double coordinate, Limits& limits) const;
    void ConstrainByPartner(double coordinate, double sizeOffset, LControl& partner, Limits& limits) const;
    void ConstrainByFollower(double coordinate, double extent, LControl& follower, double relative, Limits& limits) const;
    double Coordinate() const;

    uint32_t m_orientation;
    double m_dragMin = 0.0;
    double m_dragMax = 0.0;
    double m_grabOffset = 0.0;
    double m_savedPositionOffset = 0.0;
    float m_savedPositionRelative = 0.0f;
    RCPtr<LControl> m_partner;
    double m_partnerSizeOffset = 0.0;
};

class LSplitterH : public LSplitterBase {
public:
    LSplitterH(LControl* parent, const Text& name) : LSplitterBase(parent, name, kHorizontal) {}

protected:
    ~LSplitterH() override = default;
};

class LSplitterV : public LSplitterBase {
public:
    LSplitterV(LControl* parent, const Text& name) : LSplitterBase(parent, name, kVertical) {}

protected:
    ~LSplitterV() override = default;
};

} // namespace KX
