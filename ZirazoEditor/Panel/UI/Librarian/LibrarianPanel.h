#pragma once
// KX::LLibrarianPanel ("ZirazoEditor.LibrarianPanel"): the librarian view of the device view. A
// tab control holds the presets tab ("presets") and the packs tab ("libraries"); the device view
// reaches the presets tab only through the four operations here, which read the browser's
// selection and step through the presets, loading each into the live editor.

#include "KXFramework/Controls/Panel.h"
#include "KXFramework/Controls/TabControl.h"
#include "Panel/UI/Librarian/LibrarianZirazosPanel.h"
#include "Panel/UI/ViewWithHandler.h"

namespace KX {

class LLibrarianPanel : public LViewWithHandler<LLibrarianPanel, LPanel> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.LibrarianPanel";
    static constexpr char kQualifiedClassName[] = "KX::LLibrarianPanel";
    static constexpr char16_t kPresetsPageName[] = u"presets";
    static constexpr char16_t kPacksPageName[] = u"libraries";
    using Selection = LLibrarianZirazosPanel::Selection;

    LLibrarianPanel(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // Binds the tab control; the panel listens to nothing.
    HRESULT Initialize() override;

    // The presets tab's operations of the same name. Without a presets tab: no entries, E_FAIL.
    Selection GetSelectedZirazos(Selection& entries) const;
    HRESULT SelectFirstZirazo(bool load);
    HRESULT SelectPreviousZirazo(bool load);
    HRESULT SelectNextZirazo(bool load);

    // Before the window closes: the packs tab's unsaved pack edits saved or let go, as the player
    // answers; false when they stay. True without a packs tab.
    bool MayClose() const;

    const RCPtr<LTabControl>& GetTabControl() const noexcept { return m_tabControl; }
    // The tab control's page "presets" as the presets tab; empty when it is none.
    RCPtr<LLibrarianZirazosPanel> GetPresetsTab() const;

protected:
    ~LLibrarianPanel() override = default;

private:
    RCPtr<LTabControl> m_tabControl;
};

} // namespace KX
