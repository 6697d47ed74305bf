// The engine's tests run with the test double of the application object installed.

#include "tests/support/TestEngineApplication.h"

namespace {

[[maybe_unused]] KXTest::TestEngineApplication& g_application = KXTest::TestEngineApplication::Instance();

} // namespace
