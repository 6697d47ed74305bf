/*
 * Connects the rows of a section panel's table to live child controls and carries values both ways
 * between control and parameter. StrategyOf maps a row's kind to four functions or names: a class
 * check, a notification, a reader and a shower. The constructor looks up the child and runs the
 * class check once; ReadSentValue and Show later cast the control without checking again, so they
 * depend on that binding. Values going up are control values taken from the notification or the
 * control's selection, while those coming down are mostly converted from the parameter value
 * first.
 */
#include "Panel/UI/SectionAttachment.h"

#include "DeviceControl/GeneratedCode/Engine/Src/ParamTable.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/List/ComboBox.h"
#include "KXFramework/Controls/NumericUpDown.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "Panel/Engine/ParamValueConversion.h"
#include "Panel/UI/EditorKnob.h"
#include "Panel/UI/IncDecButtonsSelectionControl.h"
#include "Panel/UI/ShownChoice.h"

#include <cmath>

namespace KX {

// Index 0 gives 3 and index 3 gives 0. The index is not checked here; ReadOctave filters out
// negative ones before calling.
int32_t OctaveValueOfPosition(int32_t index)
{
    return kHighestOctaveValue - index;
}

int32_t OctavePositionOfValue(const LParameterizedModule::Key& key, const LParameterizedModule::Value& value)
{
    // The cast drops the fraction before the range test, so 2.7 counts as octave 2 and gives
    // position 1. A value of 4 gives -1.
    const int32_t octave = static_cast<int32_t>(ParamValueToControlValue(key, value));
    return octave >= 0 && octave <= kHighestOctaveValue ? kHighestOctaveValue - octave : -1;
}

namespace {

using Key = LParameterizedModule::Key;
using Value = LParameterizedModule::Value;

// What one kind of row does with its control: the class the child must be, the notification it
// follows, what it sends up for one (false for nothing) and how it shows a value coming down.
struct AttachmentStrategy {
    // Must accept only classes that read and show can static_cast to, as those two do no check of
    // their own.
    bool (*binds)(LControl& child);
    const WideChar* notification;
    bool (*read)(LControl& control, const RCPtr<LNotification>& notification, double& controlValue);
    void (*show)(LControl& control, const Key& key, const Value& value);
};

// Classes derived from C pass as well.
template <class C>
bool IsA(LControl& child)
{
    return dynamic_cast<C*>(&child) != nullptr;
}

bool ReadNormalized(LControl&, const RCPtr<LNotification>& notification, double& controlValue)
{
    // A missing notification, an empty payload and a payload of another type all end as a null
    // param; controlValue is then left untouched and false is returned.
    const auto* param = notification ? dynamic_cast<const LValueParam*>(notification->GetPayload().Get()) : nullptr;
    if (param)
        controlValue = param->m_normalizedValue;
    return param != nullptr;
}

bool ReadOwnUnits(LControl&, const RCPtr<LNotification>& notification, double& controlValue)
{
    const auto* param = notification ? dynamic_cast<const LValueParam*>(notification->GetPayload().Get()) : nullptr;
    // Takes the value in the control's range where ReadNormalized takes the normalized one;
    // ShowOwnUnits is its counterpart on the way down.
    if (param)
        controlValue = param->m_rangeValue;
    return param != nullptr;
}

template <class C>
bool ReadIndex(LControl& control, const RCPtr<LNotification>&, double& controlValue)
{
    // The index is read from the control itself, not from the notification, so it is the selection
    // at the time of the call. A negative index means nothing is selected and nothing is sent.
    const int32_t index = static_cast<C&>(control).GetSelectedIndex();
    if (index >= 0)
        controlValue = static_cast<double>(index);
    return index >= 0;
}

bool ReadOctave(LControl& control, const RCPtr<LNotification>&, double& controlValue)
{
    const int32_t index = static_cast<LIncDecButtonsSelectionControl&>(control).GetSelectedIndex();
    if (index >= 0)
        controlValue = OctaveValueOfPosition(index);
    return index >= 0;
}

void ShowNormalized(LControl& control, const Key& key, const Value& value)
{
    control.SetNormalizedValue(ParamValueToControlValue(key, value));
}

void ShowOwnUnits(LControl& control, const Key& key, const Value& value)
{
    // Two conversions: the parameter value becomes a value in the control's units, then the
    // control maps that onto its own normalized range.
    control.SetNormalizedValue(control.ValueToNormalized(ParamValueToControlValue(key, value)));
}

template <class C>
void ShowIndex(LControl& control, const Key& key, const Value& value)
{
    // Truncation goes toward zero, so 2.9 shows position 2 and not 3.
    ShowChoice(static_cast<C&>(control), static_cast<int64_t>(std::trunc(ParamValueToControlValue(key, value))));
}

void ShowOctave(LControl& control, const Key& key, const Value& value)
{
    // An octave outside the positions arrives here as -1 and is passed on as such, so that no
    // position lights.
    ShowChoice(static_cast<LIncDecButtonsSelectionControl&>(control), OctavePositionOfValue(key, value));
}

void ShowRawPosition(LControl& control, const Key&, const Value& value)
{
    // Skips ParamValueToControlValue, which the other show functions go through: the stored
    // integer is already the position.
    ShowChoice(static_cast<LIncDecButtonsSelectionControl&>(control), value.GetInt32());
}

const AttachmentStrategy& StrategyOf(SectionControl control)
{
    using Selector = LIncDecButtonsSelectionControl;
    constexpr const WideChar* kValue = NID_VALUE_CHANGE;
    constexpr const WideChar* kSelection = NID_SELECTION_CHANGE;
    // The strategies are static because the function returns references to them.
    static constexpr AttachmentStrategy kKnob{&IsA<LEditorKnob>, kValue, &ReadNormalized, &ShowNormalized};
    static constexpr AttachmentStrategy kButton{&IsA<LButton>, kValue, &ReadNormalized, &ShowNormalized};
    static constexpr AttachmentStrategy kSelector{&IsA<Selector>, kSelection, &ReadIndex<Selector>, &ShowIndex<Selector>};
    static constexpr AttachmentStrategy kComboBox{&IsA<LComboBox>, kSelection, &ReadIndex<LComboBox>,
                                                  &ShowIndex<LComboBox>};
    static constexpr AttachmentStrategy kUpDown{&IsA<LNumericUpDown>, kValue, &ReadOwnUnits, &ShowOwnUnits};
    static constexpr AttachmentStrategy kReversedOctave{&IsA<Selector>, kSelection, &ReadOctave, &ShowOctave};
    // Reads like kSelector and differs only in how a value coming down is shown.
    static constexpr AttachmentStrategy kRawPosition{&IsA<Selector>, kSelection, &ReadIndex<Selector>, &ShowRawPosition};
    switch (control) {
    case SectionControl::Knob: return kKnob;
    case SectionControl::Button: return kButton;
    case SectionControl::Selector: return kSelector;
    case SectionControl::ComboBox: return kComboBox;
    case SectionControl::UpDown: return kUpDown;
    case SectionControl::ReversedOctave: return kReversedOctave;
    case SectionControl::RawPosition: return kRawPosition;
    }
    // Reached only by a number outside the enum. The knob strategy then applies, so binding fails
    // unless the child is an LEditorKnob.
    return kKnob;
}

RCPtr<LControl> BindAttachedChild(const LControl& panel, const SectionTable& table, const SectionRow& row)
{
    const ChildBindingSite site{table.initializeName, table.sourcePath, row.errorLine};
    const char* name = SectionRowChildName(table, row);
    // A row without a name, a missing child and a child of the wrong class all throw with the same
    // site, which carries the row's errorLine to tell the rows apart.
    if (!name)
        ThrowChildControlNotFound(site);
    const RCPtr<LControl> child = panel.GetChildControl(FromUtf8(name));
    if (!child || !StrategyOf(row.control).binds(*child))
        ThrowChildControlNotFound(site);
    return child;
}

} // namespace

const char* SectionRowChildName(const SectionTable& table, const SectionRow& row)
{
    // The id is the module's first id plus the row's local index: first id 100 and offset 5 look
    // up parameter 105. An unknown id and an empty control name both give null.
    const ParamInfo* info = FindParamInfo(table.moduleFirstId + row.offset);
    return info && info->control[0] ? info->control : nullptr;
}

const WideChar* SectionRowNotification(SectionControl control)
{
    return StrategyOf(control).notification;
}

// The row is copied, so the attachment does not need the table afterwards. Binding throws on
// failure, so a constructed attachment has a control, and the methods below use it without a null
// test.
LSectionAttachment::LSectionAttachment(const LControl& panel, const SectionTable& table, const SectionRow& row)
    : m_row(row), m_control(BindAttachedChild(panel, table, row))
{
}

// Does not check who sent the notification; IsSource answers that and has to be asked first.
bool LSectionAttachment::ReadSentValue(const RCPtr<LNotification>& notification, double& controlValue) const
{
    return StrategyOf(m_row.control).read(*m_control, notification, controlValue);
}

void LSectionAttachment::Show(const LParameterizedModule::Key& key, const LParameterizedModule::Value& value) const
{
    StrategyOf(m_row.control).show(*m_control, key, value);
}

} // namespace KX
