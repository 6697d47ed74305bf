/*
 * Holds the process's single hook table, made on first use with null entries; installing hooks
 * overwrites the whole table, not single entries.
 */
#include "KXFramework/Application/FrameworkClassHooks.h"

namespace KX {

namespace {

FrameworkClassHooks& InstalledHooks() noexcept
{
    static FrameworkClassHooks hooks;
    return hooks;
}

} // namespace

const FrameworkClassHooks& GetFrameworkClassHooks() noexcept
{
    return InstalledHooks();
}

void SetFrameworkClassHooks(const FrameworkClassHooks& hooks) noexcept
{
    InstalledHooks() = hooks;
}

} // namespace KX
