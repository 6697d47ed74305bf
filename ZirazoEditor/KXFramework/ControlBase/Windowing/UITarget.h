/*
 * Declares input callbacks as pure virtuals, so a class must define them all before it can be
 * created. Mouse, wheel and key data come in reference-counted parameter objects, while capture
 * start, window size and dropped file names come as plain arguments. Most callbacks report an
 * HRESULT; CanLoseFocus and QueryDropFiles are yes-or-no questions and return bool.
 */
#pragma once
// The input interface through which the root window hands mouse, key, focus and file-drop events
// to a control.

#include "KXFramework/ObjectBase/KXTypes.h"
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"

namespace KX {

class LKeyParam;
class LMouseButtonParam;
class LMouseWheelParam;
class LPointWithModifiersParam;

class UITarget {
public:
    virtual HRESULT OnMouseEnter(const RCPtr<LPointWithModifiersParam>& move) = 0;
    virtual HRESULT OnMouseMove(const RCPtr<LPointWithModifiersParam>& move) = 0;
    virtual HRESULT OnMouseDown(const RCPtr<LMouseButtonParam>& press) = 0;
    virtual HRESULT OnMouseUp(const RCPtr<LMouseButtonParam>& release) = 0;
    virtual HRESULT OnMouseLeave() = 0;
    virtual HRESULT BeginCapture(int32_t button, int32_t x, int32_t y) = 0;
    virtual HRESULT OnCaptureLost() = 0;
    virtual HRESULT OnKey(const RCPtr<LKeyParam>& key) = 0;
    virtual HRESULT OnMouseWheel(const RCPtr<LMouseWheelParam>& wheel) = 0;
    virtual HRESULT OnMouseHWheel(const RCPtr<LMouseWheelParam>& wheel) = 0;
    virtual HRESULT SyncWindowRect(int32_t width, int32_t height) = 0;
    virtual bool CanLoseFocus() = 0;
    virtual HRESULT OnKillFocus() = 0;
    virtual bool QueryDropFiles(const WideStringArray& files) = 0;
    virtual HRESULT DropFiles(const WideStringArray& files) = 0;

protected:
    // Protected and non-virtual: code holding only a UITarget pointer cannot delete the control
    // through it, so lifetime stays with the implementing class.
    ~UITarget() = default;
};

} // namespace KX
