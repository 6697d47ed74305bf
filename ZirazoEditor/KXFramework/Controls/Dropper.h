#pragma once
// KX::LDropper ("Framework.Dropper"): a drag token. Its creator shows it when the user starts
// dragging something and gives it the dragged things as its payload; the token follows the
// pointer from the press on, is handed to the control under the pointer at the release, and then
// leaves its parent. The librarian's preset browser drags presets with one.

#include "KXFramework/ControlBase/Control/Control.h"

namespace KX {

inline constexpr WideChar kDropperClassName[] = u"Framework.Dropper";

// The behaviour every drag token shares.
namespace DragToken {
// Visible and never focused.
void Prepare(LControl& token);
// A press starts a drag-and-drop move of the token at once, without waiting for movement.
void StartOnPress(LControl& token, const RCPtr<LConditionsParam>& conditions);
// After the drop (taken or not) the token leaves its parent.
void Leave(LControl& token);
} // namespace DragToken

class LDropper : public LControl {
public:
    LDropper(LControl* parent, const Text& name) : LControl(parent, name) {}

    void PostInitialize() override;
    void OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    HRESULT EndDrag() override;

    const RCPtr<LRefCountedObject>& GetPayload() const noexcept { return m_payload; }
    void SetPayload(const RCPtr<LRefCountedObject>& payload) { m_payload = payload; }

protected:
    ~LDropper() override = default;

private:
    RCPtr<LRefCountedObject> m_payload;
};

} // namespace KX
