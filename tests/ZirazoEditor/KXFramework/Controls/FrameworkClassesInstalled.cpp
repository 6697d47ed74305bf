// The test program starts, as the editor does, with the framework's classes behind the
// application shell, so that every framework application a test makes registers them.

#include "KXFramework/Application/ClassRegistry/FrameworkClassRegistry.h"

namespace {

[[maybe_unused]] const bool kFrameworkClassesInstalled = (KX::UseFrameworkClasses(), true);

} // namespace
