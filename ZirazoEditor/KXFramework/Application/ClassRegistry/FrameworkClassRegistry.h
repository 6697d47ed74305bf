#pragma once
// The framework's classes behind the application shell: their registration with the control
// factory at start-up, the status bar's text and the application descriptor editor. The editor's
// application object puts them there first; so does every program that starts a framework
// application of its own (the test programs, the benchmarks).

namespace KX {

void UseFrameworkClasses() noexcept;

} // namespace KX
