// Pictures of the librarian's dialogs and the tags editor, their push buttons dressed by the
// shipped descriptor: build/screenshots/libui-1/rename-dialog.png, save-dialog.png,
// pack-conflicts-dialog.png and tags-narrow.png.
#include "Panel/UI/Librarian/ImportLibraryPacksZirazosExistDialog.h"
#include "Panel/UI/Librarian/SaveToLibraryDialog.h"

#include "KXFramework/Renderer/ApplicationRenderer.h"
#include "tests/ZirazoEditor/KXFramework/Controls/ListBoxTestSupport.h"
#include "tests/ZirazoEditor/Panel/UI/LibrarianPanelsTestSupport.h"
#include "tests/support/Screenshot.h"

namespace KX::Testing {
namespace {

// Paints three librarian dialogs and the tags panel, each at a fixed pixel size, through a GDI
// renderer into an image, after checking some of the states a picture should show. The constructor
// installs that same renderer as the application's source and, if they load, the shipped button
// skins, so both are in place before a test builds its control. A test then creates its control
// from a descriptor, fills it in and hands it to Shoot. Both hooks lead outside the fixture and
// outlive it unless its destructor clears them.
class LibrarianScreenshot : public LibrarianPanelsTest {
protected:
    // Texts are laid out by the renderer that paints them.
    LibrarianScreenshot()
    {
        SetApplicationRendererSource([r = gdi] { return RCPtr<LRenderer>(r.Get()); });
        // A failed load leaves the pointer as it was and does not fail the test.
        if (skins.Load())
            LibrarianButtonSkins() = &skins;
    }
    ~LibrarianScreenshot() override
    {
        // The pointer aims at a member of this fixture, so it is cleared before that member is
        // destroyed; otherwise a later test would reach freed skins.
        LibrarianButtonSkins() = nullptr;
        SetApplicationRendererSource(nullptr);
    }

    void Shoot(LControl& control, const std::string& name, int32_t width, int32_t height)
    {
        // Just the parent of this path is used, so "x" is never written; the folder has to exist
        // before the picture is saved.
        std::filesystem::create_directories(std::filesystem::path(ScreenshotPath("libui-1/x")).parent_path());
        control.SetRect({0, 0, double(width), double(height)});
        SizeLooks(control);
        RenderScreenshot("libui-1/" + name, width, height, [&](LGDIRenderer& renderer) {
            // One dirty rectangle covers the whole picture, so no part of the control is skipped
            // as unchanged.
            RectList dirty;
            dirty.AddRect(PixelRect{0, 0, width, height});
            RCPtrArray<LControl> unclipped;
            control.Paint(renderer, dirty, &unclipped, false);
        });
    }

    RCPtr<LGDIRenderer> gdi{new LGDIRenderer()};
    ShippedSkins skins;
};

TEST_F(LibrarianScreenshot, RenameDialogOfATakenName)
{
    const RCPtr<LRenameImportFileDialog> dialog = MakeRenameDialog();
    ASSERT_TRUE(dialog);
    dialog->SetImportFile(Wide(WritePresetFile("in/Bass.varnbrevandel")));
    // OK off with Overwrite on is the state of a taken name; a failure here means the picture
    // shows another one.
    EXPECT_FALSE(dialog->GetOKButton()->IsEnabled(false));
    EXPECT_TRUE(dialog->GetOverwriteButton()->IsEnabled(false));
    Shoot(*dialog, "rename-dialog", 560, 170);
}

TEST_F(LibrarianScreenshot, SaveDialogReadyToSave)
{
    const RCPtr<LSaveToLibraryDialog> dialog = Make<LSaveToLibraryDialog>(DialogOf(LSaveToLibraryDialog::kSkinClassName,
        kSaveToLibraryDialogName,
        {Label(u"zirazoNameLabel", u"Zirazo Name:", 16, 16), Box(u"zirazoNameTextBox", 140, 24),
         Label(u"authorNameLabel", u"Zirazo Author:", 16, 56), Box(u"authorNameTextBox", 140, 64),
         Button(u"buttonCancel", u"Cancel", 180, 124), Button(u"buttonSave", u"Save", 286, 124)}));
    ASSERT_TRUE(dialog);
    dialog->GetNameTextBox()->SetText(WideString(u"Warm Pad"));
    dialog->GetAuthorTextBox()->SetText(WideString(u"Ann"));
    EXPECT_TRUE(dialog->GetSaveButton()->IsEnabled(false));
    Shoot(*dialog, "save-dialog", 400, 170);
}

TEST_F(LibrarianScreenshot, PackConflictsDialogWithItsList)
{
    // The buttons keep gaps of 8 and margins of 12: the first ends at 12 + 116 = 128 and the next
    // starts at 136, while the last ends at 512 + 116 = 628, 12 short of the width of 640.
    const RCPtr<LImportLibraryPacksZirazosExistDialog> dialog = Make<LImportLibraryPacksZirazosExistDialog>(
        PanelOf(LImportLibraryPacksZirazosExistDialog::kSkinClassName, kImportLibraryPacksZirazosExistDialogName,
            FixedLayout(0, 0, 640, 260),
            {Described(LLabel::kSkinClassName, u"label", FixedLayout(12, 8, 616, 54), TextLooks(0xFFE8E2D0, 0xFF202020),
                       Strings({{u"LABEL", u"The Following Zirazo Files already exist. Would you like to:"}})),
             Described(LLabel::kSkinClassName, u"seperatorLabel", FixedLayout(12, 64, 616, 1), TextLooks(0xFF909090, 0)),
             ListDescriptor(u"listBox", {12, 72, 616, 130}),
             Button(u"buttonAutoRename", u"Auto Rename", 12, 220, 116), Button(u"buttonOverwriteAll", u"Overwrite All", 136, 220, 116),
             Button(u"buttonAskAll", u"Ask For Each Entry", 260, 220, 120),
             Button(u"buttonOverwriteNone", u"Overwrite None", 388, 220, 116),
             Button(u"buttonCancel", u"Cancel Import", 512, 220, 116)}));
    ASSERT_TRUE(dialog);
    dialog->SetZirazoNames({WideString(u"Bass"), WideString(u"Keys"), WideString(u"Low Flow")});
    Shoot(*dialog, "pack-conflicts-dialog", 640, 260);
}

TEST_F(LibrarianScreenshot, TagsEditorNarrowWithThreeTags)
{
    const RCPtr<LControl> made = factory->CreateControl(ConstRCPtr<LControlDescriptor>(TagsPanel(280)), RCPtr<LControl>());
    const RCPtr<LZirazoTagsEditorPanel> tags(dynamic_cast<LZirazoTagsEditorPanel*>(made.Get()));
    ASSERT_TRUE(tags);
    tags->SetRect({0, 0, 280, 460});
    // The flow depends on the width, so it follows SetRect. At 280, two buttons of 120 fit in a
    // row, which gives 12 rows.
    tags->LayoutTagButtons();
    ZirazoTags three;
    // Tag numbers count from 1, so these check the buttons at indexes 1, 8 and 9.
    for (uint8_t number : {2, 9, 10})
        three.Add(number);
    tags->SetTags(three);
    Shoot(*tags, "tags-narrow", 280, 460);
}

} // namespace
} // namespace KX::Testing
