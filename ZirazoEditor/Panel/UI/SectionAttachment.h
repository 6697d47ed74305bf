#pragma once
// One attachment per control of a section panel. A row of the panel's table names a parameter
// (the local index in the panel's module) and how its control shows it; the parameter table
// gives the child's name. The attachment binds that child, tells whether a notification came
// from it, reads the control value it sends up and moves it to a value coming down. How it does
// each is the strategy of the row's kind, so a panel whose control shows a value its own way
// names that kind in its row instead of overriding its panel's dispatch.

#include "KXFramework/ControlBase/Control/ChildBinding.h"
#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/Notification/NotificationDistributor.h"
#include "Panel/Engine/RootModuleInterface.h"

#include <cstdint>
#include <span>

namespace KX {

enum class SectionControl : uint8_t {
    Knob,     // an editor knob: its normalized value
    Button,   // a toggle button: its normalized value
    Selector, // positions stepped by two buttons: the selected index
    ComboBox, // a drop-down list: the selected index
    UpDown,   // a numeric up-down: its value in its own units, sent up unconverted
    // Octave positions stepped by two buttons that run opposite to the value: the first
    // position is the highest octave, and a value past the positions lights none.
    ReversedOctave,
    // Positions stepped by two buttons that take the value as the instrument sends it, whole,
    // as their position.
    RawPosition,
};

// The octave runs opposite to its positions: the first position is the highest octave value.
inline constexpr int32_t kHighestOctaveValue = 3;
// The octave value a position sends (3 - index), and the position a value shows (3 - value); a
// value outside 0 to 3 has no position (-1), so no position lights for it rather than the
// position of another octave.
int32_t OctaveValueOfPosition(int32_t index);
int32_t OctavePositionOfValue(const LParameterizedModule::Key& key, const LParameterizedModule::Value& value);

struct SectionRow {
    uint32_t offset; // the parameter: the module's local index
    SectionControl control;
    int32_t errorLine; // the line of the row's "Child Control Not Found" error
};

// A panel's whole table: the first id of its module's instance 0, the rows in binding order and
// the panel's error site.
struct SectionTable {
    uint32_t moduleFirstId;
    std::span<const SectionRow> rows;
    const char* initializeName;
    const char* sourcePath;
};

// The name of the child that shows the row's parameter; null when the parameter table names no
// control for it.
const char* SectionRowChildName(const SectionTable& table, const SectionRow& row);
// The notification the row's control sends when it is moved.
const WideChar* SectionRowNotification(SectionControl control);

class LSectionAttachment {
public:
    // Binds the row's child of the panel; a missing child, one of another class than the row's or
    // a row without a control throws the table's "Child Control Not Found" error of the row.
    LSectionAttachment(const LControl& panel, const SectionTable& table, const SectionRow& row);

    const SectionRow& Row() const noexcept { return m_row; }
    const RCPtr<LControl>& Control() const noexcept { return m_control; }
    bool IsSource(const RCPtr<LNotificationDistributor>& distributor) const noexcept
    {
        return static_cast<const LNotificationDistributor*>(m_control.Get()) == distributor.Get();
    }
    // The control value the child sends up with the notification; false for none (a value
    // notification without a value, a list or selector without a selection). An up-down's is its
    // value in its own units, which goes up as the parameter's value as it stands.
    bool ReadSentValue(const RCPtr<LNotification>& notification, double& controlValue) const;
    bool SendsOwnUnits() const noexcept { return m_row.control == SectionControl::UpDown; }
    // Moves the child to the parameter's value coming down.
    void Show(const LParameterizedModule::Key& key, const LParameterizedModule::Value& value) const;

private:
    SectionRow m_row;
    RCPtr<LControl> m_control;
};

} // namespace KX
