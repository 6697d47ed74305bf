#include "PresetMenuHands.h"

#include "PlayerTest.h"

namespace KXAcceptance {
namespace {

const char* const kMenuButton = "mainControl/viewDevice/topPanel/comboMenu";
// The menu's rows, 20 pixels high: the first one's middle under the button; each submenu opens
// beside the row it belongs to, its first row level with it.
constexpr int kRowHeight = 20;
constexpr int kFirstRowY = 74;
constexpr int kLevelX[] = {300, 520, 720};

} // namespace

void ChoosePresetMenuRows(std::initializer_list<int> rows)
{
    using T = PlayerTest;
    ASSERT_TRUE(T::WaitForStillScreen());
    const WindowRect button = ControlRect(kMenuButton);
    T::Click(button.CentreX(), button.CentreY());
    ASSERT_TRUE(T::WaitForStillScreen());
    int y = kFirstRowY;
    size_t level = 0;
    for (const int row : rows) {
        y += row * kRowHeight;
        const bool last = level + 1 == rows.size();
        const KXTest::RgbImage before = T::Capture();
        T::MoveTo(kLevelX[level], y);
        if (!last) {
            // The row lit, the pointer goes on to the right, where its submenu opens.
            ASSERT_TRUE(T::WaitForStillScreen());
            const WindowRect beside{kLevelX[level + 1] - 40, y - kRowHeight / 2, 160, kRowHeight};
            int polls = 0;
            ASSERT_TRUE(T::WaitUntil([&] {
                // Now and then back onto the row and out to the right again, as a hand tries.
                if (polls++ % 20 == 0) {
                    T::MoveTo(kLevelX[level], y);
                    T::MoveTo(kLevelX[level] + 100, y);
                    T::MoveTo(kLevelX[level + 1], y);
                }
                return T::ChangedPixels(before, T::Capture(), beside) > 400;
            })) << "no submenu beside row " << row << " of level " << level;
        }
        ASSERT_TRUE(T::WaitForStillScreen());
        ++level;
    }
    T::Click(kLevelX[level - 1] + 40, y);
}

} // namespace KXAcceptance
