// The desktop's DPI as its X resources give it: Xft.dpi alone decides, wherever it stands among
// the other resources, and a value that is no DPI counts as none.

#include "KXFramework/Platform/Windows/X11DisplayDpi.h"

#include <gtest/gtest.h>

TEST(X11DisplayDpi, XftDpiOfTheResourcesTable)
{
    const struct {
        const char* resources;
        bool found;
        int dpi;
    } cases[] = {
        {"Xft.dpi:\t192\n", true, 192},
        {"Xcursor.size:\t24\nXft.dpi:\t144\nXft.antialias:\t1\n", true, 144},
        {"Xft.dpi: 96.4\n", true, 96},
        {"*.dpi:\t120\n", true, 120},
        {"Xft.antialias:\t1\n", false, 0},
        {"Xft.dpi:\tlarge\n", false, 0},
        {"Xft.dpi:\t0\n", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        int32_t dpi = 0;
        EXPECT_EQ(KX::Platform::XftDpiOfResources(c.resources, dpi), c.found) << c.resources;
        if (c.found)
            EXPECT_EQ(dpi, c.dpi) << c.resources;
    }
}
