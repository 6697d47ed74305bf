#pragma once
// Where the build put what the test programs read, write and start. Each program's build defines
// the ones it needs (kx_test_paths in cmake/KXBuild.cmake); a program that uses one its build does
// not define fails to link.

namespace KXTest::BuildPaths {

// Every test program.
extern const char* const sourceFolder;   // the checkout's root
extern const char* const testDataFolder; // tests/data
// Where pictures of what the tests drew land (build/screenshots).
extern const char* const screenshotFolder;
// The shipped art as the build wrote it, and its manifest.
extern const char* const artFolder;
extern const char* const artManifest;
// Programs the tests start.
extern const char* const velmoraProgram;
extern const char* const simulatorProgram;
extern const char* const midiPeerProgram;
extern const char* const launcherProgram;
extern const char* const stubbedLauncherProgram;
extern const char* const stubPayloadProgram;
extern const char* const dscgenProgram;
extern const char* const guidegenProgram;
// The player's suite.
extern const char* const acceptanceScreenshotFolder;
extern const char* const acceptanceLogFolder;
// The generators' inputs and outputs.
extern const char* const applicationDescriptor; // the descriptor the build embeds in the editor
extern const char* const builtEditorSkin;
extern const char* const repeatsTable;
extern const char* const fragmentsFolder;
extern const char* const descriptorNamesTable;
extern const char* const styleTable;
extern const char* const guideText;
extern const char* const builtGuide;

} // namespace KXTest::BuildPaths
