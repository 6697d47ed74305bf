#pragma once
// KX::LFileDropper ("Framework.FileDropper"): the drag token of LDropper carrying a text (a file
// path) instead of an object.

#include "KXFramework/ControlBase/Control/Control.h"

namespace KX {

inline constexpr WideChar kFileDropperClassName[] = u"Framework.FileDropper";

class LFileDropper : public LControl {
public:
    LFileDropper(LControl* parent, const Text& name) : LControl(parent, name) {}

    void PostInitialize() override;
    void OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    HRESULT EndDrag() override;

    const Text& GetFilePath() const noexcept { return m_filePath; }
    void SetFilePath(const Text& path) { m_filePath = path; }

protected:
    ~LFileDropper() override = default;

private:
    Text m_filePath;
};

} // namespace KX
