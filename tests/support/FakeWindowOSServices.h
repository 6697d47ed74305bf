/*
 * Answers each query from public fields that a test fills in directly, and logs requests in lists
 * and counters that the test reads afterwards. A few requests also change the answers:
 * SetClientRect, SetFocus and EndModal update the fields that later queries return. Nothing here
 * calls back into the root window, so a resize or focus change has to be delivered to it by the
 * test. Every HRESULT method returns S_OK, so failure paths are not reached through this class.
 */
#pragma once
// A stand-in for the OS window under a root window, for headless tests: it records what the root
// window asks of it (invalidations, cursors, focus, modal calls, titles, placements) and reports
// what a test sets (active, focus, DPI, mouse, client rectangle, handles).

#include "KXFramework/ControlBase/Windowing/WindowOSServices.h"

#include <cstdint>
#include <vector>

namespace KX::ControlTesting {

class FakeWindowOSServices : public IWindowOSServices {
public:
    FakeWindowOSServices() = default;
    virtual ~FakeWindowOSServices() = default;

    // ---------------------------------------------------------------- what a test sets
    bool active = true;
    bool hasFocus = false;
    bool modal = false;
    int32_t dpiX = 96;
    int32_t dpiY = 96;
    PointT<int32_t> mouse{0, 0};
    uint32_t mouseButtons = 0;
    // The client size ({0, 0, width, height}) and the screen position of the client origin.
    RectT<int32_t> client{0, 0, 1024, 768};
    PointT<int32_t> screenOrigin{0, 0};
    NativeWindowHandle nativeHandle = nullptr;
    NativeWindowHandle parentHandle = nullptr;
    int32_t runModalResult = 0;

    // ---------------------------------------------------------------- what the root window did
    std::vector<RectT<int32_t>> invalidatedRects;
    int32_t invalidateAllCount = 0;
    std::vector<void*> cursors;
    // Survives ClearRecords, so setting the same cursor again after a clear still records nothing.
    void* currentCursor = nullptr;
    int32_t setFocusCount = 0;
    std::vector<int32_t> endModalResults;
    int32_t runModalCount = 0;
    std::vector<StringT<char16_t, char>> titles;
    std::vector<RectT<int32_t>> clientRectsSet;
    std::vector<int32_t> showCommands;
    int32_t redrawCount = 0;
    int32_t bringToTopCount = 0;
    std::vector<bool> topMostCalls;
    struct Caret {
        bool visible = false;
        PointT<int32_t> position;
    };
    std::vector<Caret> carets;
    int32_t dpiQueries = 0;

    // Leaves the settable state alone, and also the run-modal, redraw, bring-to-top and DPI counts
    // and the show, client rectangle and topmost lists; compare those with an earlier reading.
    // Show depends on its list being kept.
    void ClearRecords()
    {
        invalidatedRects.clear();
        invalidateAllCount = 0;
        cursors.clear();
        setFocusCount = 0;
        endModalResults.clear();
        titles.clear();
        carets.clear();
    }

    // ---------------------------------------------------------------- IWindowOSServices
    HRESULT SetWindowText(const StringT<char16_t, char>& text) override
    {
        titles.push_back(text);
        return S_OK;
    }
    HRESULT InvalidateAll() override
    {
        ++invalidateAllCount;
        return S_OK;
    }
    HRESULT InvalidateRect(const RectT<int32_t>& rect) override
    {
        invalidatedRects.push_back(rect);
        return S_OK;
    }
    HRESULT GetClientRect(RectT<int32_t>& rect) override
    {
        rect = client;
        return S_OK;
    }
    // With screenOrigin {100, 50}, screen point {130, 70} becomes {30, 20}; ClientToScreen is the
    // exact inverse.
    PointT<int32_t> ScreenToClient(PointT<int32_t> point) override
    {
        return {point.x - screenOrigin.x, point.y - screenOrigin.y};
    }
    PointT<int32_t> ClientToScreen(PointT<int32_t> point) override
    {
        return {point.x + screenOrigin.x, point.y + screenOrigin.y};
    }
    HRESULT SetClientRect(const RectT<int32_t>& rect) override
    {
        clientRectsSet.push_back(rect);
        // The position and size are split: {100, 50, 800, 600} gives origin {100, 50} and client
        // {0, 0, 800, 600}, so the client rectangle keeps starting at zero.
        screenOrigin = {rect.x, rect.y};
        client = {0, 0, rect.width, rect.height};
        return S_OK;
    }
    bool Show(int32_t showCommand) override
    {
        // Read before the push, since the answer is about the previous command. With no earlier
        // command the window counts as hidden.
        const bool wasVisible = !showCommands.empty() && showCommands.back() != ShowCommands::kHide;
        showCommands.push_back(showCommand);
        return wasVisible;
    }
    HRESULT RedrawNow() override
    {
        ++redrawCount;
        return S_OK;
    }
    HRESULT BringToTop() override
    {
        ++bringToTopCount;
        return S_OK;
    }
    HRESULT SetTopMost(bool topMost) override
    {
        topMostCalls.push_back(topMost);
        return S_OK;
    }
    HRESULT EndModal(int32_t result) override
    {
        endModalResults.push_back(result);
        modal = false;
        return S_OK;
    }
    // Returns at once without running a loop or setting modal. The result is the one preset in
    // runModalResult, not what EndModal received.
    int32_t RunModal() override
    {
        ++runModalCount;
        return runModalResult;
    }
    bool IsModal() override { return modal; }
    bool IsActive() override { return active; }
    bool HasFocus() override { return hasFocus; }
    HRESULT SetFocus() override
    {
        ++setFocusCount;
        hasFocus = true;
        return S_OK;
    }
    void* SetCursor(void* cursor) override
    {
        void* previous = currentCursor;
        // Only changes are logged: A, A, B records A, B. A first null cursor records nothing,
        // because currentCursor starts null.
        if (cursor != currentCursor) {
            cursors.push_back(cursor);
            currentCursor = cursor;
        }
        return previous;
    }
    PointT<int32_t> GetMousePosition() override { return mouse; }
    uint32_t GetMouseButtons() override { return mouseButtons; }
    NativeWindowHandle GetNativeHandle() override { return nativeHandle; }
    NativeWindowHandle GetParentHandle() override { return parentHandle; }
    void ShowCaret(bool visible, PointT<int32_t> position) override { carets.push_back({visible, position}); }
    HRESULT GetDpi(int32_t& x, int32_t& y) override
    {
        // Counted so a test can tell a fresh query from a cached DPI.
        ++dpiQueries;
        x = dpiX;
        y = dpiY;
        return S_OK;
    }
};

} // namespace KX::ControlTesting
