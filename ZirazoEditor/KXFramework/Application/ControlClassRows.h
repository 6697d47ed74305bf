#pragma once
// The rows of a control-class registration table: a skin class name and the control class it
// creates. A class is named once, with its one create function, and every table that binds a
// name to it points at that entry, so the framework's table and the application's share one
// create function per class.
//
// A class that this build does not hold yet keeps its rows in the tables as pending: the row
// stands with its name, but the class has no create function and the row is not registered.
// Switching a class on is naming its create function in the class's entry.

#include "KXFramework/ControlBase/Descriptors/ControlCreateFunction.h"
#include "KXFramework/ObjectBase/KXTypes.h"

#include <cstdint>
#include <span>

namespace KX {

class LControlFactory;

// The create function of a class that is not built yet.
inline constexpr ControlCreateFunction kPending = nullptr;

struct ControlClass {
    // The C++ class as the skin editor names it ("LPanel").
    const char16_t* name;
    ControlCreateFunction create;

    bool IsPending() const noexcept { return create == nullptr; }
};

struct ControlClassRow {
    const char16_t* skinClassName;
    const ControlClass* controlClass;

    bool IsPending() const noexcept { return controlClass->IsPending(); }
};

// Registers every row whose class is built, in the table's order, and throws the failed-result
// exception when the factory refuses one; the count of rows registered.
uint32_t RegisterControlClassRows(LControlFactory& factory, std::span<const ControlClassRow> rows);

// The rows still waiting for their class.
uint32_t CountPendingRows(std::span<const ControlClassRow> rows);

} // namespace KX
