#pragma once
// The editor's views as pictures: the fixture of EditorPanelsTestSupport.h with the root in a
// window of the GDI renderer, controls made in any of the descriptor's skins (MakeSkinned), and
// Shoot, which paints the root and writes build/screenshots/<folder>/<name>.png.

#include "EditorPanelsTestSupport.h"
#include "PanelsScreenshotSupport.h"

namespace KX::Testing {

using PanelScreenshotFixture = PanelsScreenshot<EditorPanelsFixture>;

} // namespace KX::Testing
