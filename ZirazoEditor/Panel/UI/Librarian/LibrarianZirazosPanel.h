#pragma once
// KX::LLibrarianZirazosPanel ("ZirazoEditor.LibrarianPanel.ZirazosPanel"): the librarian's presets
// tab, the preset browser beside the entry editor of the browser's selection. Preset files and
// SysEx dumps dropped on it from the desktop are imported into the preset library.

#include "KXFramework/Controls/Panel.h"
#include "Panel/UI/Librarian/LibraryZirazoEntryEditorPanel.h"
#include "Panel/UI/Librarian/ZirazoBrowserPanel.h"
#include "Panel/UI/ViewWithHandler.h"

namespace KX {

class IApplicationServices;

class LLibrarianZirazosPanel : public LViewWithHandler<LLibrarianZirazosPanel, LPanel> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.LibrarianPanel.ZirazosPanel";
    static constexpr char kQualifiedClassName[] = "KX::LLibrarianZirazosPanel";
    using Selection = LZirazoBrowserPanel::Selection;

    LLibrarianZirazosPanel(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    HRESULT Initialize() override;
    // Only while the tab is shown, and only preset files and dumps that lie outside the presets
    // folder; one file of another kind refuses the whole drop.
    bool QueryDropFiles(const WideStringArray& files) override;
    // 1 for an empty list; otherwise ImportFiles.
    HRESULT DropFiles(const WideStringArray& files) override;
    int32_t ImportFiles(const WideStringArray& files);

    Selection GetSelectedZirazos(Selection& entries) const;
    // Each moves the browser's selection; with load set, a row reached (0 or more) goes on to the
    // live editor and the load's result is returned, otherwise the browser's.
    HRESULT SelectFirstZirazo(bool load);
    HRESULT SelectPreviousZirazo(bool load);
    HRESULT SelectNextZirazo(bool load);

    int OnBrowserSelectionChanged(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnBrowserDeleteKey(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

    const RCPtr<LZirazoBrowserPanel>& GetBrowser() const noexcept { return m_browser; }
    const RCPtr<LLibraryZirazoEntryEditorPanel>& GetEntryEditor() const noexcept { return m_editor; }

protected:
    ~LLibrarianZirazosPanel() override = default;

private:
    HRESULT AfterSelecting(int32_t result, bool load);

    RCPtr<LZirazoBrowserPanel> m_browser;
    RCPtr<LLibraryZirazoEntryEditorPanel> m_editor;
    // The application's services the main control hands down; taken first in Initialize.
    IApplicationServices* m_services = nullptr;
};

} // namespace KX
