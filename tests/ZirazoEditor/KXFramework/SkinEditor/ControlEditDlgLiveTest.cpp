// The control editor's live side in real windows under Xvfb, on the shipped main window: edits
// that move or change a knob on screen, the commit into the other descriptors of the control and
// the caption's count, other editors loading again once the queue is drained, the skin and
// look-list page, the look editors, and the prompt of the last editor to close. The small dialogs
// the editor opens (rename, look list) run in scripted windows; message boxes answer from a script.

#include "SkinEditorWindowTestSupport.h"

#include "KXFramework/Application/ClassRegistry/FrameworkClasses.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/Descriptors/DescriptorTextFormat.h"
#include "KXFramework/ControlBase/SkinStorage/JsonDescriptorWriter.h"
#include "KXFramework/ControlBase/SkinStorage/JsonSkinStorageBackend.h"
#include "KXFramework/SkinEditor/AppEditDlg.h"
#include "KXFramework/Controls/List/ComboBox.h"
#include "KXFramework/SkinEditor/ControlEditDlg.h"
#include "KXFramework/SkinEditor/EditLookListDlg.h"
#include "KXFramework/Controls/Knob.h"
#include "KXFramework/SkinEditor/LookEditPanel.h"
#include "KXFramework/Controls/NumericUpDown.h"
#include "KXFramework/SkinEditor/RenameSkinDlg.h"
#include "KXFramework/SkinEditor/SkinFileLookup.h"
#include "KXFramework/ControlBase/SkinStorage/SkinUtils.h"
#include "KXFramework/Controls/TabControl.h"
#include "KXFramework/Controls/TextBox.h"
#include "KXFramework/Utilities/Storage/FrameworkConstants.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "tests/support/FakeWindowOSServices.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/ScriptedModalApp.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace KX::Testing {
namespace {

using Strings = LControlEditDlg::Strings;

// The editor windows are real; the small dialogs run in scripted windows whose modal loop calls
// the test's step and returns the result the dialog was ended with.
class LiveEditorApp : public ControlTesting::ScriptedModalApp<SkinEditorWindowApp> {
public:
    // Sends the two small dialogs, recognised by their descriptor names, to a scripted window and
    // passes other names to the base class, which opens a real one. A further dialog that should
    // be scripted has to be added to the name check, or it opens as a real window that no script
    // ends.
    HRESULT CreateRootWindowByName(const WideString& name, const RCPtr<LAppSkin>& skin, uint32_t options,
                                   RCPtr<LRootWindow>& window) override
    {
        if (name != WideString(LRenameSkinDlg::kDescriptorName) && name != WideString(LEditLookListDlg::kDescriptorName))
            return SkinEditorWindowApp::CreateRootWindowByName(name, skin, options, window);
        // A null skin counts as one without the dialog, so both cases end in E_FAIL with the
        // caller's window left as it was.
        const int32_t index = skin ? skin->FindSubControlIndex(name) : -1;
        if (index < 0)
            return E_FAIL;
        window = OpenScripted(ToUtf8(name), ConstRCPtr<LControlDescriptor>(*skin->GetControls().GetAt(uint32_t(index))));
        return S_OK;
    }
    // Records the box before choosing the answer, so a test can check prompts it gave no answer
    // for. Answers are taken from the front, one per box. With the queue empty the box returns
    // kNo, so an unexpected prompt doesn't block the run.
    int32_t ShowMessageBox(const WideString& text, const WideString& caption, uint32_t) override
    {
        messages.push_back({ToUtf8(caption), ToUtf8(text)});
        if (answers.empty())
            return DialogResults::kNo;
        const int32_t answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // Returns fixed values instead of asking the desktop for its settings, so the text in the
    // windows and pictures doesn't follow the machine's font setting.
    HRESULT GetDefaultFont(WideString& family, float& size, int32_t& style) const override
    {
        family = WideString(u"DejaVu Sans");
        size = 10.0f;
        style = 0;
        return S_OK;
    }
    // SetUp points this at the skin that holds the main control. The suffix test changes it for a
    // while to make another skin the active one.
    int32_t GetCurrentSkinIndex() override { return currentSkin; }

    struct Message {
        std::string caption;
        std::string text;
    };
    std::vector<Message> messages;
    // Tests fill this with assign, not push_back, so answers left from an earlier step can't reach
    // a later prompt.
    std::deque<int32_t> answers;
    int32_t currentSkin = 0;

};

// Walks down from the parent one name at a time. The result is null when a step isn't found or
// when the last control isn't a T, so one ASSERT_TRUE at the caller covers both. For
// {u"tabControl", u"layout"} the first step finds the tab control as a child and the second finds
// its page.
template <class T>
RCPtr<T> LiveChild(const RCPtr<LControl>& parent, std::initializer_list<const char16_t*> names)
{
    RCPtr<LControl> control = parent;
    for (const char16_t* name : names) {
        if (!control)
            break;
        auto* tabs = dynamic_cast<LTabControl*>(control.Get());
        // For a tab control the name is tried as a page first. A name that isn't a page falls
        // through to the plain child lookup below.
        const RCPtr<LControl> page = tabs ? tabs->GetPage(LControl::Text(name)) : RCPtr<LControl>();
        control = page ? page : control->GetChildControl(LControl::Text(name));
    }
    return RCPtr<T>(dynamic_cast<T*>(control.Get()));
}

// The page is found by name through the tab control, so the caller need not select its tab first.
RCPtr<LControl> LivePage(const RCPtr<LControlEditDlg>& editor, const char16_t* page)
{
    return LiveChild<LControl>(RCPtr<LControl>(editor), {u"tabControl", page});
}

// A missing page needs no check here: LiveChild stops at once on a null parent and returns null.
template <class T>
RCPtr<T> LookListChild(const RCPtr<LControlEditDlg>& editor, std::initializer_list<const char16_t*> names)
{
    return LiveChild<T>(LivePage(editor, u"looklist"), names);
}

// The box that chooses which entry of the look list is being edited. LookName beside it chooses
// the named base of that entry, so changing this one moves between looks and changing the other
// alters one.
RCPtr<LComboBox> SelectedLook(const RCPtr<LControlEditDlg>& editor)
{
    return LookListChild<LComboBox>(editor, {u"panelAddRemoveSelectLook", u"comboBoxSelectedLook"});
}

RCPtr<LComboBox> LookName(const RCPtr<LControlEditDlg>& editor)
{
    return LookListChild<LComboBox>(editor, {u"panelAddRemoveSelectLook", u"comboBoxLookName"});
}

// A missing combo box, or one without a list box, gives an empty vector. Comparisons against a
// non-empty list therefore fail instead of crashing.
std::vector<std::string> LiveItems(const RCPtr<LComboBox>& combo)
{
    std::vector<std::string> items;
    if (const RCPtr<LListBox> list = combo ? combo->GetListBox() : RCPtr<LListBox>())
        for (int32_t index = 0; index < list->GetItemCount(); ++index)
            items.push_back(ToUtf8(list->GetItemText(index)));
    return items;
}

// Controls hand out their descriptor as const, while FindStoredDescriptor and opening an editor by
// descriptor are used on a mutable one. The object itself is not copied, so pointer comparisons
// with the original still hold.
RCPtr<LControlDescriptor> LiveMutable(const ConstRCPtr<LControlDescriptor>& descriptor)
{
    return RCPtr<LControlDescriptor>(const_cast<LControlDescriptor*>(descriptor.Get()));
}

// An edit the caption counts: the edited descriptor's z order moves on by one.
void MakeAnEdit(const RCPtr<LControlEditDlg>& editor)
{
    // The change is made on a clone and handed over with SetLayout, so the layout object the
    // descriptor held before keeps its z order. RequestUpdate is not called here: the callers want
    // an edit that is still unsaved when the editor closes.
    const RCPtr<LLayoutDescriptor> moved = editor->GetEditedDescriptor()->GetLayout()->Clone();
    moved->zOrder += 1;
    editor->GetEditedDescriptor()->SetLayout(moved);
}

// Points the process-wide skin folder at a fresh temporary folder for its lifetime. The member is
// constructed before the constructor body reads its path, and the destructor body resets the
// setting before the member is destroyed, so the setting doesn't outlive the folder.
struct LiveSkinFolder {
    LiveSkinFolder() { SkinUtils::SetSkinFolder(FromUtf8(folder.Path().string())); }
    ~LiveSkinFolder() { SkinUtils::SetSkinFolder(WideString()); }
    KXTest::TempFolder folder;
};

// Opens the shipped main window on demand and finds live controls in it for the tests. Editors and
// their pending list are reached through static functions of LControlEditDlg and so aren't tied to
// one fixture object. That is why both SetUp and TearDown clear what is left in them.
class ControlEditLiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without DISPLAY the condition ends before OpenMainWindow tries to make a window.
        // GoogleTest still runs TearDown after a skip or a failed assertion in SetUp, so TearDown
        // has to work with a null programSkin and no main window.
        if (std::getenv("DISPLAY") == nullptr || OpenMainWindow(*app, 20, 20) == nullptr)
            GTEST_SKIP() << "no display for windows";
        RCPtr<LControlFactory> factory = app->GetControlFactory();
        // Registered before the shipped descriptor is loaded, so that controls whose descriptors
        // name this class are made as the framework's LKnob.
        factory->RegisterControlClass(WideString(u"ZirazoEditor.EditorKnob"), &LControl::Create<LKnob>);
        const RCPtr<LApplicationDescriptor> shipped = LoadShippedWithStandIns(*factory);
        ASSERT_TRUE(shipped);
        // Looks for the application skin that has the main control. The loop doesn't stop at a
        // match, so with two such skins the last one counts. Skin and index are set together, so
        // the active skin is the one the main window is made from.
        for (uint32_t index = 0; index < shipped->GetAppSkins().GetCount(); ++index)
            if (const RCPtr<LAppSkin>& skin = *shipped->GetAppSkins().GetAt(index);
                skin->FindSubControlIndex(WideString(u"mainControl")) >= 0) {
                programSkin = skin;
                app->currentSkin = int32_t(index);
            }
        ASSERT_TRUE(programSkin);
        // The list of unsaved editors may still hold names from an earlier test, and a leftover
        // name would add a prompt when this test closes its last editor.
        ClearPendingEdits();
    }
    void TearDown() override
    {
        // Replaces whatever answers the test left unused. Otherwise a Cancel left by a test that
        // failed early could keep an editor open, and a Yes could start writing skin files.
        app->answers.assign(8, DialogResults::kNo);
        LControlEditDlg::CloseAllEditors();
        if (const RCPtr<LAppEditDlg> open = LAppEditDlg::GetOpenEditor())
            open->TryClose();
        // Handles the messages and window deletions that closing set off before the pending list
        // is looked at.
        Drain();
        ClearPendingEdits();
        // Comes last because ClearPendingEdits may open the main window and an editor once more.
        OSWindowRegistry::Get().DestroyAll();
    }
    // What editors closed before left behind goes with a written skin.
    void ClearPendingEdits()
    {
        // Returns before touching Knob(), which would open the main window for nothing.
        if (!LControlEditDlg::HasPendingEdits())
            return;
        // The notice that empties the list is handled by an editor, so one is opened just to
        // receive it. Any control would do.
        const RCPtr<LControlEditDlg> any = LControlEditDlg::ShowDialog(Knob());
        // Calls the handler directly with null arguments, in place of the notice that follows a
        // real export, so the list can be emptied without going through the application editor.
        if (any)
            any->OnAppEditsExported(RCPtr<LNotificationDistributor>(), RCPtr<LNotification>());
        LControlEditDlg::CloseAllEditors();
        Drain();
    }
    // Handling one message can post another, and deleting a destroyed window can do the same, so
    // the two steps alternate for four rounds. Tests rely on this to tell what an update does at
    // once from what it leaves for the queue.
    void Drain()
    {
        for (int round = 0; round < 4; ++round) {
            app->ProcessQueuedEvents(false);
            OSWindowRegistry::Get().DeleteDestroyedWindows();
        }
    }
    // Opens the main window on first use and returns its root control. After mainWindow is set to
    // null, the next call opens a new window from the current programSkin, which the reload in the
    // suffix variant test depends on.
    RCPtr<LControl> MainControl()
    {
        // A failed creation shows as a null mainWindow, which the return below turns into a null
        // control.
        if (!mainWindow)
            app->CreateRootWindowByName(WideString(u"mainControl"), programSkin, RootWindowOptions::kTopLevel, mainWindow);
        return mainWindow ? mainWindow->GetRootControl() : RCPtr<LControl>();
    }
    // Unlike LiveChild this makes children that don't exist yet, so a control on a page not shown
    // so far can still be reached. A null at one step carries through to the end.
    RCPtr<LControl> Live(std::initializer_list<const char16_t*> names)
    {
        RCPtr<LControl> control = MainControl();
        for (const char16_t* name : names)
            control = control ? control->GetOrCreateChildControl(LControl::Text(name)) : RCPtr<LControl>();
        return control;
    }
    RCPtr<LControl> Mixer() { return Live({u"viewDevice", u"editorPanel", u"mixerSettings"}); }
    RCPtr<LControl> Knob(const char16_t* name = u"osc1Knob")
    {
        return Live({u"viewDevice", u"editorPanel", u"mixerSettings", name});
    }
    // Painting can itself post messages or invalidate more, so messages and painting take turns
    // for three rounds before a picture is read.
    void Paint()
    {
        for (int round = 0; round < 3; ++round) {
            app->ProcessQueuedEvents(true);
            OSWindowRegistry::Get().PaintInvalidWindows();
        }
    }
    // Runs the message loop until the main control has taken the size of its window (two seconds
    // at most): the window's resize comes as a message, as in the program.
    void RunUntilMainControlIs(int32_t width, int32_t height)
    {
        // The steady clock keeps the limit at two seconds even if the system time is changed
        // during the run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        int32_t quitCode = 0;
        // The function passed in says whether to go on: true while the size is still wrong and
        // time is left. Running out of time is not reported here, so the caller goes on with
        // whatever size the control has.
        Platform::MessageLoop::RunNested({}, [&] {
            const PointT<double> size = MainControl()->GetSize();
            return (size.x != width || size.y != height) && std::chrono::steady_clock::now() < deadline;
        }, quitCode);
    }
    // The window's own pixels of the rectangle (client coordinates), painted afresh.
    void Screenshot(const RCPtr<LRootWindow>& window, RectT<int32_t> rect, const char* name)
    {
        // The window is shown and fully invalidated before painting, so the picture holds the
        // present state and not pixels from before an edit.
        IWindowOSServices* services = window->GetOSServices();
        // A fatal assertion in a helper leaves the helper alone. The calling test is marked as
        // failed but goes on after the call.
        ASSERT_TRUE(services);
        services->Show(1);
        window->InvalidateAll();
        Paint();
        WriteScreenshot(ReadWindowPicture(services->GetNativeHandle(), rect), name, "skined-3");
    }
    // The mixer section of the main window, where the edited knob sits. The shipped page is laid
    // out 1920 wide, wider than the test screen; the window takes that width (the page's scale
    // stays 1) and stands as far left as puts its right end, the mixer's side, on the screen.
    void MixerScreenshot(const char* name)
    {
        constexpr int32_t kPageWidth = 1920, kPageHeight = 800;
        Platform::ScreenRect screen;
        Platform::GetVirtualScreenRect(screen);
        mainWindow->GetOSServices()->Show(1);
        // Puts the window's right edge on the screen's right edge. On a 1280 wide screen starting
        // at 0 the left edge is at 0 + 1280 - 1920 = -640, so the left 640 pixels of the page lie
        // off the screen and the right 1280 are visible.
        mainWindow->SetWindowRect({screen.x + screen.width - kPageWidth, screen.y, kPageWidth, kPageHeight});
        // Must come before the mixer's position is read: until the resize message is handled the
        // page is still laid out for the old size.
        RunUntilMainControlIs(kPageWidth, kPageHeight);
        // The notice over a disconnected instrument's page goes, as once the instrument answers.
        if (const RCPtr<LControl> notice = Live({u"viewDevice", u"editorPanel", u"blockEditorLabel"}))
            notice->SetVisible(false);
        const RCPtr<LControl> mixer = Mixer();
        // The mixer's origin in the main control's coordinates.
        const PointT<double> at = MainControl()->GetPositionRelativeTo(*mixer, {0.0, 0.0});
        // Position and size are doubles and are cut to whole pixels here. The rectangle is
        // relative to the main control, which fills the window's client area.
        const RectT<int32_t> rect{int32_t(at.x), int32_t(at.y), int32_t(mixer->GetSize().x), int32_t(mixer->GetSize().y)};
        const Platform::ShownRect shown = Platform::GetShownRect(mainWindow->GetOSServices()->GetNativeHandle());
        // Compares the rectangle with the part of the window that is on the screen. In the 1280
        // wide example that part runs from about 640 to 1920, so a mixer starting at 600 fails
        // here instead of giving a picture with a missing edge.
        EXPECT_GE(rect.x, shown.x) << "the mixer is on the screen";
        EXPECT_LE(rect.x + rect.width, shown.x + shown.width) << "the mixer is on the screen";
        Screenshot(mainWindow, rect, name);
    }
    // Changes an offset the way a user would, through the number box on the layout page, so the
    // edit runs through the editor's own handling. The box takes normalized values, hence the
    // conversion by the same box.
    void SetAbsoluteOffset(const RCPtr<LControlEditDlg>& editor, const char16_t* panel, double value)
    {
        const RCPtr<LNumericUpDown> box =
            LiveChild<LNumericUpDown>(LivePage(editor, u"layout"), {panel, u"relativeAbsolutePanel", u"numericUpDownAbsSize"});
        // Names the panel in the message, since a misspelt panel, a missing box and a control of
        // another type all arrive here as null.
        ASSERT_TRUE(box) << ToUtf8(WideString(panel));
        box->SetNormalizedValue(box->ValueToNormalized(value));
    }

    // Declared first, so it is constructed before the app and destroyed after the members below:
    // the skin folder exists for as long as they do.
    LiveSkinFolder source;
    // The raw pointer gives the tests access to the scripting fields of the derived class.
    // Ownership lies with appHolder below, so this pointer must not be deleted.
    LiveEditorApp* app = new LiveEditorApp();
    RCPtr<LFrameworkApp> appHolder{app};
    RCPtr<LAppSkin> programSkin;
    // Declared after appHolder and so released before it.
    RCPtr<LRootWindow> mainWindow;
};

// --- the live knob --------------------------------------------------------------------------------

TEST_F(ControlEditLiveTest, AnXPositionEditMovesTheKnobOnScreenAndTheCommitReachesTheRegisteredDescriptor)
{
    const RCPtr<LControl> knob = Knob();
    ASSERT_TRUE(knob);
    const RCPtr<LControlEditDlg> editor = LControlEditDlg::ShowDialog(knob);
    ASSERT_TRUE(editor);
    // The descriptor the application keeps, as opposed to the editor's working copy. The test
    // changes the copy through the editor and watches this one to see the commit.
    const RCPtr<LControlDescriptor> registered = LiveMutable(knob->GetDescriptor())->FindStoredDescriptor();
    ASSERT_TRUE(registered);
    // Position and offset are noted separately because they use different units: the offset is in
    // layout units, the position in scaled window units.
    const double before = knob->GetPosition().x;
    const double offset = registered->GetLayout()->xPosition.absOffset;
    // The editor's window steps aside for the pictures of the main window.
    if (IWindowOSServices* services = editor->GetRootWindowRef()->GetOSServices())
        services->Show(0);
    MixerScreenshot("skined-live-before");

    SetAbsoluteOffset(editor, u"xPosition", offset + 60.0);
    // Compares pointers: the live control and the editor hold the same descriptor object, not two
    // equal ones.
    EXPECT_EQ(knob->GetDescriptor().Get(), editor->GetEditedDescriptor().Get()) << "the live control wears the edit";
    // The layout offset is multiplied by the window's scale factor on its way to the position. At
    // a factor of 1.5 the 60 units become 90. The tolerance of 1.0 leaves room for rounding to
    // pixels.
    EXPECT_NEAR(knob->GetPosition().x - before, 60.0 * mainWindow->GetScaleFactor(), 1.0) << "moved on screen";
    EXPECT_DOUBLE_EQ(registered->GetLayout()->xPosition.absOffset, offset + 60.0) << "committed";
    const std::string caption = ToUtf8(editor->GetText());
    // rfind with position 0 tests for a prefix. An edited editor's caption starts with "(*", then
    // a number and ") ".
    EXPECT_EQ(caption.rfind("(*", 0), 0u) << caption;
    // A caption starting "(*2) " passes and "(*0) " fails, which together with the check above
    // means the commit reached at least one other descriptor.
    EXPECT_EQ(caption.find("(*0) "), std::string::npos) << "the commit counted the descriptors it updated: " << caption;
    MixerScreenshot("skined-live-after");

    // A flag: the knob hides.
    const RCPtr<LButton> visible = LiveChild<LButton>(LivePage(editor, u"layout"), {u"appearance", u"buttonIsVisible"});
    ASSERT_TRUE(visible);
    // The box has to be checked beforehand, or unchecking it would be no change and the assertions
    // after it would show nothing.
    ASSERT_TRUE(visible->IsChecked());
    visible->SetChecked(false);
    EXPECT_FALSE(knob->IsDisplayed(false));
    EXPECT_FALSE(registered->GetLayout()->visible);
    visible->SetChecked(true);
    EXPECT_TRUE(knob->IsDisplayed(false));
    // Puts the offset back through the same box, so the registered layout ends with the x offset
    // it started with.
    SetAbsoluteOffset(editor, u"xPosition", offset);
}

// The scales flag from the descriptor's layout to the layout page's box, and from the box back
// into the registered descriptor and the document the writer makes of it.
TEST_F(ControlEditLiveTest, TheScaledBoxShowsAndEditsTheLayoutsScalesFlag)
{
    const RCPtr<LControl> knob = Knob();
    ASSERT_TRUE(knob);
    const RCPtr<LControlDescriptor> registered = LiveMutable(knob->GetDescriptor())->FindStoredDescriptor();
    ASSERT_TRUE(registered);
    // Set straight on the registered layout before the editor opens, since the editor reads the
    // flag while loading. False is the value that differs from the default, so an unchecked box
    // shows the flag was really read.
    registered->GetLayout()->scales = false;
    const RCPtr<LControlEditDlg> editor = LControlEditDlg::ShowDialog(knob);
    ASSERT_TRUE(editor);
    const RCPtr<LButton> scaled = LiveChild<LButton>(LivePage(editor, u"layout"), {u"appearance", u"buttonIsScaled"});
    ASSERT_TRUE(scaled);
    EXPECT_FALSE(scaled->IsChecked()) << "the descriptor's flag";

    scaled->SetChecked(true);
    EXPECT_TRUE(registered->GetLayout()->scales);
    EXPECT_TRUE(knob->IsScalable(false)) << "the live control wears the edit";
    JsonDescriptorWriter writer;
    // The writer leaves out a flag that has its default value, so a scaled layout has no "scales"
    // key at all.
    EXPECT_FALSE(writer.WriteLayout(*registered->GetLayout()).contains("scales")) << "the default is not written";

    scaled->SetChecked(false);
    EXPECT_FALSE(registered->GetLayout()->scales);
    EXPECT_FALSE(knob->IsScalable(false));
    // The lookup falls back to true when the key is missing, so a result of false shows the key
    // was written and holds false.
    EXPECT_EQ(writer.WriteLayout(*registered->GetLayout()).value("scales", true), false);
    scaled->SetChecked(true);
}

TEST_F(ControlEditLiveTest, ASecondEditorLoadsAgainOnlyOnceTheQueueIsDrained)
{
    const RCPtr<LControlEditDlg> first = LControlEditDlg::ShowDialog(Knob());
    const RCPtr<LControlEditDlg> second = LControlEditDlg::ShowDialog(Knob(u"noiseKnob"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    // Gets the notices from opening the two editors out of the queue, so a reload seen later comes
    // from the update under test.
    Drain();
    // The pointers serve as identities and are not followed. Loading again gives an editor a new
    // descriptor object, so a changed pointer means a reload.
    const LControlDescriptor* loaded = second->GetEditedDescriptor().Get();
    const LControlDescriptor* ownBefore = first->GetEditedDescriptor().Get();
    // Without the reload flag the update returns 0 and leaves a notice in the queue. The second
    // editor must stay unchanged until that notice is delivered, so one editor's data isn't
    // replaced in the middle of another's update.
    EXPECT_EQ(first->RequestUpdate(false), 0);
    EXPECT_EQ(second->GetEditedDescriptor().Get(), loaded) << "not inside the update";
    EXPECT_EQ(first->GetEditedDescriptor().Get(), ownBefore) << "an update without reload keeps the dialog's copy";
    Drain();
    EXPECT_NE(second->GetEditedDescriptor().Get(), loaded) << "loaded again from the registered descriptor";
    // The notice also reaches the editor that sent it. Acting on it would replace the copy the
    // user is still working on.
    EXPECT_EQ(first->GetEditedDescriptor().Get(), ownBefore) << "its own notification is ignored";

    // A reload request loads the requesting dialog at once.
    EXPECT_EQ(first->RequestUpdate(true), 0);
    // No Drain comes before this check, so the reload must have happened inside the call itself.
    EXPECT_NE(first->GetEditedDescriptor().Get(), ownBefore);
}

TEST_F(ControlEditLiveTest, AControlTakenOutOfItsWindowLeavesTheEditorOnTheDescriptorAlone)
{
    const RCPtr<LControl> knob = Knob();
    const RCPtr<LControlEditDlg> editor = LControlEditDlg::ShowDialog(knob);
    ASSERT_TRUE(editor);
    const RCPtr<LStringTable> working = editor->GetEditedStringTable();
    ASSERT_TRUE(working);
    // Takes a copy of the entries, because the loop removes them from the table and must not walk
    // the container it is changing.
    const StringTableEntries entries = working->GetEntries();
    for (const auto& [id, entry] : entries) {
        LocalizedStringEntry removed;
        working->RemoveEntry(id, removed);
    }
    // Taking the knob out of its parent's children cuts its link to the root window. The editor
    // still holds the knob at this point and finds out at the next update.
    Mixer()->GetChildren().Remove(knob);
    ASSERT_FALSE(knob->GetRootWindowRef()) << "the knob left the main window";
    // During this update the editor notices that the control has no window, drops it and goes on
    // with the descriptor. The same update commits the string table emptied above.
    editor->RequestUpdate(false);
    EXPECT_FALSE(editor->GetEditedControl());
    const RCPtr<LControl>& label = editor->GetChildControl(LControl::Text(u"controlInfoLabel"));
    ASSERT_TRUE(label);
    EXPECT_NE(ToUtf8(label->GetText()).find("<No Runtime Control Being Edited>"), std::string::npos);
    EXPECT_TRUE(editor->GetEditedStringTable()->GetEntries().empty());
    EXPECT_FALSE(editor->GetEditedDescriptor()->GetStringTable()) << "an empty working table stores none";
    // Looks get their names from the live control. Once it is gone the editor falls back to
    // numbered names, so this text shows the look box was refilled as well.
    EXPECT_EQ(ToUtf8(SelectedLook(editor)->GetText()), "Look Index 00:") << "the editor goes on by descriptor";
}

// --- the skin and look-list page ------------------------------------------------------------------

TEST_F(ControlEditLiveTest, TheSkinPageListsTheClassSkinsTheLooksAndNoSuffixes)
{
    const RCPtr<LControl> knob = Knob();
    const RCPtr<LControlEditDlg> editor = LControlEditDlg::ShowDialog(knob);
    ASSERT_TRUE(editor);
    const RCPtr<LControlDescriptor> edited = editor->GetEditedDescriptor();
    // Asks SkinUtils for the class's skin names, giving the expected content of the skin box from
    // the source and not from the dialog.
    const auto skinNames = [](const WideString& className) {
        Strings names;
        SkinUtils::GetSkinNamesForClass(className, names);
        std::vector<std::string> texts;
        for (uint32_t index = 0; index < names.GetCount(); ++index)
            texts.push_back(ToUtf8(*names.GetAt(index)));
        return texts;
    };
    const RCPtr<LComboBox> skins = LookListChild<LComboBox>(editor, {u"comboTextBoxSkin"});
    ASSERT_TRUE(skins);
    EXPECT_EQ(LiveItems(skins), skinNames(edited->GetClassName()));
    EXPECT_EQ(ToUtf8(skins->GetText()), ToUtf8(edited->GetSkinDescriptor()->GetSkinName()));
    // A class with one skin lists that one.
    bool single = false;
    // Tries several controls because which class has a single skin depends on the shipped
    // descriptor. The loop stops at the first that fits, and the editors opened on the way stay
    // open until CloseAllEditors below.
    for (const RCPtr<LControl>& control : {Mixer(), Live({u"viewDevice", u"topPanel"}), Live({u"viewDevice", u"editorPanel"})}) {
        const RCPtr<LControlEditDlg> one = control ? LControlEditDlg::ShowDialog(control) : RCPtr<LControlEditDlg>();
        if (!one || skinNames(one->GetEditedDescriptor()->GetClassName()).size() != 1)
            continue;
        single = true;
        EXPECT_EQ(LiveItems(LookListChild<LComboBox>(one, {u"comboTextBoxSkin"})),
            std::vector<std::string>{ToUtf8(one->GetEditedDescriptor()->GetSkinDescriptor()->GetSkinName())});
        break;
    }
    // Without this the loop could pass without having compared anything.
    EXPECT_TRUE(single) << "a class of the main window with one skin";

    const RCPtr<LComboBox> suffixes = LookListChild<LComboBox>(editor, {u"comboBoxShowActiveSuffixes"});
    ASSERT_TRUE(suffixes);
    EXPECT_EQ(ToUtf8(suffixes->GetText()), "No Active Suffixes");
    EXPECT_FALSE(suffixes->IsEnabled(false));

    const uint32_t count = edited->GetSkinDescriptor()->GetLookList()->GetCount();
    const RCPtr<LControl> numLooks = LookListChild<LControl>(editor, {u"panelAddRemoveSelectLook", u"labelNumLooks"});
    ASSERT_TRUE(numLooks);
    const WideString format = numLooks->GetStringProperty(LControl::Text(u"LABEL"));
    // The label's format comes from the skin, and Format below passes it one unsigned count.
    // Another conversion, or a second one, would make it read an argument that isn't there.
    EXPECT_TRUE(HasExactConversions(format, WideString(u"%u"))) << "the skin's text takes the count";
    // A format such as "%u looks" with a count of 4 would have to show as "4 looks".
    EXPECT_EQ(ToUtf8(numLooks->GetText()), ToUtf8(WideString::Format(format.GetConstBuffer(), count)));
    std::vector<std::string> lookNames;
    for (uint32_t index = 0; index < count; ++index)
        lookNames.push_back(ToUtf8(knob->GetLookName(index)));
    EXPECT_EQ(LiveItems(SelectedLook(editor)), lookNames) << "the live control names its looks";
    EXPECT_EQ(SelectedLook(editor)->GetSelectedIndex(), 0);

    // By descriptor, the looks are numbered.
    Strings path;
    // Taken while the knob is live, since an editor opened by descriptor has no control to work
    // the path out from.
    LControlEditDlg::GetControlPath(knob, path);
    LControlEditDlg::CloseAllEditors();
    Drain();
    // Opened without a live control, so there is nothing to ask for look names and the box numbers
    // them from 00, with two digits.
    const RCPtr<LControlEditDlg> byDescriptor = LControlEditDlg::ShowDialog(LiveMutable(knob->GetDescriptor()), path);
    ASSERT_TRUE(byDescriptor);
    const std::vector<std::string> items = LiveItems(SelectedLook(byDescriptor));
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0], "Look Index 00:");
    // The knob's skin may have a single look, so the second entry is checked when there is one.
    if (items.size() > 1) {
        EXPECT_EQ(items[1], "Look Index 01:");
    }

    // Choosing the skin already in use changes nothing.
    const LControlDescriptor* loaded = byDescriptor->GetEditedDescriptor().Get();
    const RCPtr<LComboBox> skinBox = LookListChild<LComboBox>(byDescriptor, {u"comboTextBoxSkin"});
    const int32_t inUse = skinBox->GetListBox()->FindItem(loaded->GetSkinDescriptor()->GetSkinName(), true);
    ASSERT_GE(inUse, 0);
    // Clears the selection first, so the next line is a real change of selection and reaches the
    // editor.
    skinBox->SetSelectedIndex(-1);
    skinBox->SetSelectedIndex(inUse);
    // The same descriptor object and a caption without "(*" show that neither a reload nor an edit
    // took place.
    EXPECT_EQ(byDescriptor->GetEditedDescriptor().Get(), loaded);
    EXPECT_EQ(ToUtf8(byDescriptor->GetText()).rfind("(*", 0), std::string::npos);
}

TEST_F(ControlEditLiveTest, AnActiveSkinWithSuffixesListsThemInTheSuffixBox)
{
    Array<WideString> tags;
    tags.Add(WideString(u"LARGE"));
    tags.Add(WideString(u"HC"));
    // This skin has a name and suffixes but no controls. That is enough, because the main window
    // is still made from programSkin; the new one is just reported as the active skin.
    const RCPtr<LAppSkin> suffixed =
        LAppSkin::Create(AppSkinName(WideString(u"Dark"), tags), nullptr, RCPtr<LStringTable>(), RCPtrArray<LControlDescriptor>());
    LApplicationDescriptor& descriptor = *app->GetControlFactory()->GetApplicationDescriptor();
    descriptor.GetAppSkins().Add(suffixed);
    const int32_t previous = app->currentSkin;
    // The skin was added at the end, so its index is the count less one: with three skins before,
    // it is number 3 of four.
    app->currentSkin = int32_t(descriptor.GetAppSkins().GetCount() - 1);
    const RCPtr<LControlEditDlg> editor = LControlEditDlg::ShowDialog(Knob());
    ASSERT_TRUE(editor);
    const RCPtr<LComboBox> suffixes = LookListChild<LComboBox>(editor, {u"comboBoxShowActiveSuffixes"});
    EXPECT_TRUE(suffixes->IsEnabled(false));
    EXPECT_EQ(LiveItems(suffixes), (std::vector<std::string>{"LARGE", "HC"}));
    // With suffixes present the box shows the LABEL text from its own skin and not the "No Active
    // Suffixes" message.
    EXPECT_EQ(ToUtf8(suffixes->GetText()), ToUtf8(suffixes->GetStringProperty(LControl::Text(u"LABEL"))));
    // Restored before the skin is removed, so the active index doesn't point past the end of the
    // list.
    app->currentSkin = previous;
    RCPtr<LAppSkin> removed;
    descriptor.GetAppSkins().RemoveItem(descriptor.GetAppSkins().GetCount() - 1, removed);
}

TEST_F(ControlEditLiveTest, ALookListShrunkByItsDialogSelectsTheLastLookAndTheTitleNamesSkinAndControl)
{
    const RCPtr<LControl> button = Live({u"viewDevice", u"topPanel", u"settingsButton"});
    ASSERT_TRUE(button);
    const RCPtr<LControlEditDlg> editor = LControlEditDlg::ShowDialog(button);
    ASSERT_TRUE(editor);
    const RCPtr<LSkinDescriptor> skin = editor->GetEditedDescriptor()->GetSkinDescriptor();
    const uint32_t count = skin->GetLookList()->GetCount();
    // The dialog below removes two looks and one must remain to be selected, hence at least three.
    ASSERT_GE(count, 3u) << "a button has a look per state";
    // Selects the last look, so that removing looks from the end takes the selected one away.
    SelectedLook(editor)->SetSelectedIndex(int32_t(count - 1));
    const RCPtr<LTabControl> pages = LiveChild<LTabControl>(RCPtr<LControl>(editor), {u"tabControl"});
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->SelectTab(LControl::Text(u"looklist")), S_OK);
    // SelectTab changes the page; the tab's button is checked as well so that the picture shows
    // the matching tab.
    if (auto* tab = dynamic_cast<LButton*>(pages->GetTabButton(LControl::Text(u"looklist")).Get()))
        tab->SetChecked(true);
    // The window's size comes from its outer rectangle, while the picture starts at 0, 0 in the
    // window's own coordinates.
    const RectT<int32_t> whole = editor->GetRootWindowRef()->GetWindowRect();
    Screenshot(editor->GetRootWindowRef(), {0, 0, whole.width, whole.height}, "skined-looklist-page");

    std::string title;
    // Runs in place of the dialog's modal loop. The title is copied out here because the dialog is
    // gone once the command returns.
    app->onModal = [&](const std::string& name, LDialog& dialog) {
        ASSERT_EQ(name, "dialogEditLookList");
        title = ToUtf8(dialog.GetText());
        auto& looks = dynamic_cast<LEditLookListDlg&>(dialog);
        for (int round = 0; round < 2; ++round) {
            // The item count is read again in each round: with five looks it selects index 4, then
            // 3.
            looks.GetLookTable()->SetSelectedIndex(looks.GetLookTable()->GetItemCount() - 1, -1, true);
            EXPECT_EQ(looks.RemoveLook(), S_OK);
        }
        dialog.EndDialog(DialogResults::kOk);
    };
    const RCPtr<LButton> edit = LookListChild<LButton>(editor, {u"panelAddRemoveSelectLook", u"buttonEditLookList"});
    ASSERT_TRUE(edit);
    // Calls the command handler with the button as the sender, which is how the editor tells which
    // command is meant. The call returns after the scripted dialog has ended.
    editor->OnCommandEvent(RCPtr<LNotificationDistributor>(edit.Get()), RCPtr<LNotification>());
    EXPECT_EQ(app->shown, (std::vector<std::string>{"dialogEditLookList"}));
    EXPECT_NE(title.find(ToUtf8(skin->GetSkinName())), std::string::npos) << title;
    EXPECT_NE(title.find("settingsButton"), std::string::npos) << title;
    // A percent sign left in the title would mean that a conversion in the format was not filled
    // in.
    EXPECT_EQ(title.find('%'), std::string::npos) << title;
    EXPECT_EQ(editor->GetEditedDescriptor()->GetSkinDescriptor()->GetLookList()->GetCount(), count - 2);
    // From five looks three remain, so the selection moves from index 4 to 2, which is count - 3.
    EXPECT_EQ(SelectedLook(editor)->GetSelectedIndex(), int32_t(count - 3)) << "the last look";
    EXPECT_EQ(LiveItems(SelectedLook(editor)).size(), size_t(count - 2));

    // Refilling after the list lost the selected look selects look 0.
    const RCPtr<LookList> shorter = LookList::Create();
    shorter->Add(*editor->GetEditedDescriptor()->GetSkinDescriptor()->GetLookList()->GetAt(0));
    shorter->Add(*editor->GetEditedDescriptor()->GetSkinDescriptor()->GetLookList()->GetAt(1));
    editor->GetEditedDescriptor()->GetSkinDescriptor()->SetLookList(shorter);
    // Setting the list on the descriptor doesn't refill the boxes, so the test asks for it.
    editor->UpdateSkinAndLookControls();
    EXPECT_EQ(SelectedLook(editor)->GetSelectedIndex(), 0);
    EXPECT_EQ(LiveItems(SelectedLook(editor)).size(), 2u);

    // Cancel leaves the list alone.
    app->onModal = [](const std::string&, LDialog& dialog) { dialog.EndDialog(DialogResults::kCancel); };
    const RCPtr<LookList> kept = editor->GetEditedDescriptor()->GetSkinDescriptor()->GetLookList();
    editor->OnCommandEvent(RCPtr<LNotificationDistributor>(edit.Get()), RCPtr<LNotification>());
    // Compares pointers: after Cancel the descriptor still holds the same list object, not an
    // equal copy.
    EXPECT_EQ(editor->GetEditedDescriptor()->GetSkinDescriptor()->GetLookList(), kept);
}

TEST_F(ControlEditLiveTest, TheSkinRenameModesRenameOrBranch)
{
    const RCPtr<LControlEditDlg> editor = LControlEditDlg::ShowDialog(Knob());
    ASSERT_TRUE(editor);
    const RCPtr<LControlDescriptor> edited = editor->GetEditedDescriptor();
    const WideString className = edited->GetClassName();
    const WideString oldName = edited->GetSkinDescriptor()->GetSkinName();
    const RCPtr<LButton> rename = LookListChild<LButton>(editor, {u"buttonRenameSkin"});
    ASSERT_TRUE(rename);
    // Installs a script that fills in the rename dialog, then sends the command. The script refers
    // to this function's arguments, so it may run only during the call; the next run replaces it.
    const auto run = [&](const char16_t* newName, const char16_t* modeButton) {
        app->onModal = [&](const std::string& name, LDialog& dialog) {
            ASSERT_EQ(name, "dialogRenameSkin");
            auto& renamer = dynamic_cast<LRenameSkinDlg&>(dialog);
            renamer.GetNewNameBox()->SetText(LControl::Text(newName));
            // "branch" and "revert" choose their own buttons, and other text, such as "all",
            // chooses renaming all instances. A new mode needs its own test here or it is taken as
            // "all".
            const RCPtr<LButton> mode = WideString(modeButton) == WideString(u"branch") ? renamer.GetBranchButton()
                                        : WideString(modeButton) == WideString(u"revert") ? renamer.GetBranchRevertButton()
                                                                                            : renamer.GetRenameAllButton();
            if (mode)
                mode->SetChecked(true);
            dialog.EndDialog(DialogResults::kOk);
        };
        editor->OnCommandEvent(RCPtr<LNotificationDistributor>(rename.Get()), RCPtr<LNotification>());
    };
    const RCPtr<LComboBox> skins = LookListChild<LComboBox>(editor, {u"comboTextBoxSkin"});

    // Branch: a new skin of the class; the edited control keeps its own.
    run(u"KnobBranch", u"branch");
    // The branch is no longer found by class and name after the command, since no descriptor uses
    // it. The box still shows the new name, while the edited descriptor keeps the old one.
    EXPECT_TRUE(SkinUtils::CloneSkinDescriptor(className, WideString(u"KnobBranch")) == nullptr)
        << "the branch lives only as long as the command";
    EXPECT_EQ(ToUtf8(skins->GetText()), "KnobBranch");
    EXPECT_EQ(ToUtf8(editor->GetEditedDescriptor()->GetSkinDescriptor()->GetSkinName()), ToUtf8(oldName));

    // Rename all instances: every other descriptor of the skin takes the new name, the editor's
    // own keeps the old one.
    const RCPtr<LControlDescriptor> registered = editor->GetEditedDescriptor()->FindStoredDescriptor();
    ASSERT_TRUE(registered);
    run(u"KnobRenamed", u"all");
    // Registered descriptor and working copy now differ in skin name on purpose, so both are
    // checked along with the box.
    EXPECT_EQ(ToUtf8(registered->GetSkinDescriptor()->GetSkinName()), "KnobRenamed");
    EXPECT_EQ(ToUtf8(editor->GetEditedDescriptor()->GetSkinDescriptor()->GetSkinName()), ToUtf8(oldName));
    EXPECT_EQ(ToUtf8(skins->GetText()), "KnobRenamed");
    // Gives the skin its old name back through its identifier, so it isn't left under the test's
    // name.
    DescriptorList none;
    LControlDescriptor::RenameSkin(registered->GetSkinDescriptor()->GetSkinIdentifier().Get(), oldName, none);
}

// --- the looks ------------------------------------------------------------------------------------

TEST_F(ControlEditLiveTest, ABaseChosenByNameLoadsAFreshLookAndTheOverrideTabLocksTheNameAndList)
{
    const RCPtr<LControl> button = Live({u"viewDevice", u"topPanel", u"settingsButton"});
    const RCPtr<LControlEditDlg> editor = LControlEditDlg::ShowDialog(button);
    ASSERT_TRUE(editor);
    // The first panel edits the look's base, the second the overrides laid over it. Choosing a
    // look or a base has to refresh both.
    LLookEditPanel* original = editor->GetOriginalLookPanel();
    LLookEditPanel* overrides = editor->GetOverrideLookPanel();
    ASSERT_NE(original, nullptr);
    ASSERT_NE(overrides, nullptr);
    const RCPtr<LComboBox> names = LookName(editor);
    ASSERT_TRUE(names);
    const std::vector<std::string> lookNames = LiveItems(names);
    ASSERT_GE(lookNames.size(), 2u);
    // Names starting with an asterisk belong to anonymous looks, which are named after their parts
    // and can't be chosen here.
    for (const std::string& name : lookNames)
        EXPECT_NE(name[0], '*') << "named looks only";

    // Give look 1 an override, then choose another base for it by name.
    const RCPtr<LookList> looks = editor->GetEditedDescriptor()->GetSkinDescriptor()->GetLookList();
    ASSERT_GE(looks->GetCount(), 2u);
    (*looks->GetAt(1))->SetOverrides(nullptr, nullptr, NoLookTextDescriptor());
    // Selected after the override was set, so the editor loads look 1 with the override in place.
    SelectedLook(editor)->SetSelectedIndex(1);
    const std::string current = ToUtf8(names->GetText());
    // Finds the first name that differs from the current one. If there is none, the index ends at
    // the size and the assertion below stops the test.
    int32_t other = 0;
    while (other < int32_t(lookNames.size()) && lookNames[size_t(other)] == current)
        ++other;
    ASSERT_LT(other, int32_t(lookNames.size()));
    names->SetSelectedIndex(other);
    // Fetched again from the descriptor because choosing a base puts a new look object into the
    // list; one taken earlier would show the old state.
    const RCPtr<LLookDescriptor> chosen = *editor->GetEditedDescriptor()->GetSkinDescriptor()->GetLookList()->GetAt(1);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(ToUtf8(chosen->GetContent()->GetName()), lookNames[size_t(other)]) << "the look list is updated at once";
    EXPECT_FALSE(chosen->GetTextOverride()) << "a fresh look has no overrides";
    // Besides the descriptor, the override panel must have been refreshed too, or its button would
    // still show the override that is gone.
    EXPECT_FALSE(overrides->GetTextOverrideButton() && overrides->GetTextOverrideButton()->IsChecked());

    // An anonymous base shows as text with nothing selected.
    const ConstRCPtr<LLookDescriptorBase> anonymous = LLookDescriptorBase::GetAnonymousLook(
        chosen->GetContent()->GetClientPart(), ConstRCPtr<LNonClientList>(), ConstRCPtr<LLookTextDescriptor>());
    ASSERT_TRUE(anonymous);
    *editor->GetEditedDescriptor()->GetSkinDescriptor()->GetLookList()->GetAt(0) =
        RCPtr<LLookDescriptor>(new LLookDescriptor(anonymous));
    // Look 1 was selected until now, so this is a change of selection and makes the editor read
    // look 0, which was just replaced in the list directly.
    SelectedLook(editor)->SetSelectedIndex(0);
    EXPECT_EQ(names->GetSelectedIndex(), -1);
    EXPECT_EQ(ToUtf8(names->GetText()), ToUtf8(anonymous->GetName()));

    // The override tab.
    const RCPtr<LTabControl> tabs = LookListChild<LTabControl>(editor, {u"tabControl"});
    ASSERT_TRUE(tabs);
    const RCPtr<LControl> header =
        LookListChild<LControl>(editor, {u"panelAddRemoveSelectLook", u"labelEditLookListHeader"});
    const RCPtr<LButton> edit = LookListChild<LButton>(editor, {u"panelAddRemoveSelectLook", u"buttonEditLookList"});
    ASSERT_TRUE(header);
    // The base's name and the look list belong to the original look, so both controls are locked
    // while overrides are edited and freed again on the way back.
    ASSERT_EQ(tabs->SelectTab(LControl::Text(u"overrideLook")), S_OK);
    EXPECT_FALSE(names->IsEnabled(false));
    EXPECT_FALSE(edit->IsEnabled(false));
    EXPECT_EQ(ToUtf8(header->GetText()), ToUtf8(header->GetStringProperty(LControl::Text(u"LABEL_OVERRIDES"))));
    // Makes the comparison above mean something: if the property were missing, two empty texts
    // would be equal.
    EXPECT_FALSE(header->GetStringProperty(LControl::Text(u"LABEL_OVERRIDES")).IsEmpty());
    ASSERT_EQ(tabs->SelectTab(LControl::Text(u"originalLook")), S_OK);
    EXPECT_TRUE(names->IsEnabled(false));
    EXPECT_TRUE(edit->IsEnabled(false));
    EXPECT_EQ(ToUtf8(header->GetText()), ToUtf8(header->GetStringProperty(LControl::Text(u"LABEL"))));
}

TEST_F(ControlEditLiveTest, CopyingATextDescriptorKeepsEachLooksOverrides)
{
    const RCPtr<LControl> button = Live({u"viewDevice", u"topPanel", u"settingsButton"});
    const RCPtr<LControlEditDlg> editor = LControlEditDlg::ShowDialog(button);
    ASSERT_TRUE(editor);
    LLookEditPanel* original = editor->GetOriginalLookPanel();
    LLookEditPanel* overrides = editor->GetOverrideLookPanel();
    ASSERT_NE(original, nullptr);
    const RCPtr<LookList> looks = editor->GetEditedDescriptor()->GetSkinDescriptor()->GetLookList();
    ASSERT_GE(looks->GetCount(), 2u);
    // Look 1 keeps a non-client list override of its own.
    const ConstRCPtr<LNonClientList> ownList = EmptyNonClientList();
    (*looks->GetAt(1))->SetOverrides(nullptr, ownList, nullptr);
    // Notes what each look draws before the copy. Copying the text swaps the base of the looks,
    // and the client parts must come through unchanged. A null look is stored as null to keep the
    // indexes in step.
    std::vector<ConstRCPtr<LDockedPart>> clientParts;
    for (uint32_t index = 0; index < looks->GetCount(); ++index)
        clientParts.push_back(*looks->GetAt(index) ? (*looks->GetAt(index))->GetEffectiveClientPart() : nullptr);

    RCPtr<LLookDescriptor> shown;
    ASSERT_EQ(original->GetLookDescriptor(shown), S_OK);
    // The text being copied is the one in effect: the override if the look has one, else the text
    // of its base.
    const ConstRCPtr<LLookTextDescriptor> text = shown->GetTextOverride() ? shown->GetTextOverride() : shown->GetContent()->GetText();
    // The sender tells the editor which panel the text is taken from: the original panel changes
    // the looks' bases, the override panel their overrides.
    editor->OnCopyTextDescriptor(RCPtr<LNotificationDistributor>(original), RCPtr<LNotification>());
    for (uint32_t index = 0; index < looks->GetCount(); ++index) {
        // Read through the list taken before the copy, so the copy has to replace entries in this
        // list and not give the descriptor a new one.
        const RCPtr<LLookDescriptor>& look = *looks->GetAt(index);
        if (!look)
            continue;
        // The shared look of these parts: anonymous unless a named look has the same ones.
        EXPECT_NE(look->GetContent(), ConstRCPtr<LLookDescriptorBase>()) << index;
        EXPECT_EQ(look->GetContent()->GetText(), text) << index;
        EXPECT_EQ(look->GetEffectiveClientPart(), clientParts[index]) << index;
    }
    EXPECT_EQ((*looks->GetAt(1))->GetNonClientListOverride(), ownList) << "the look's own override stays";

    // From the override editor: the text it shows becomes every look's text override.
    editor->OnCopyTextDescriptor(RCPtr<LNotificationDistributor>(overrides), RCPtr<LNotification>());
    // NoLookTextDescriptor is a marker object for "no text", not a real text. When the panel shows
    // it, the looks must end up with no text override, so it is turned into null for the
    // comparison.
    const ConstRCPtr<LLookTextDescriptor> shownOverride =
        overrides->GetText() == NoLookTextDescriptor() ? ConstRCPtr<LLookTextDescriptor>() : overrides->GetText();
    for (uint32_t index = 0; index < looks->GetCount(); ++index)
        if (const RCPtr<LLookDescriptor>& look = *looks->GetAt(index)) {
            EXPECT_EQ(look->GetTextOverride(), shownOverride) << index;
        }
    // Checked again because this second copy writes to the overrides themselves, where the
    // non-client list sits beside the text.
    EXPECT_EQ((*looks->GetAt(1))->GetNonClientListOverride(), ownList);
}

// --- closing ------------------------------------------------------------------------------------

TEST_F(ControlEditLiveTest, OnlyTheLastEditorAsksAndItsPromptListsEveryUnsavedEditor)
{
    // One way of closing an editor, with what should come of it. Closing with another editor open
    // records unsaved edits silently; closing the last one asks if there are edits of its own or
    // from editors closed before.
    struct Case {
        const char* what;
        bool secondOpen;      // another editor stays open
        bool edited;          // the closing editor has unsaved edits
        bool pendingBefore;   // an editor closed before with unsaved edits
        int32_t answer;       // the scripted answer; 0 when no prompt is expected
        bool closes;
        bool recorded;        // the closing editor's name joins the pending list
    };
    const Case cases[] = {
        {"one of two closes without a prompt and records its name", true, true, false, 0, true, true},
        {"the last editor with nothing pending closes without a prompt", false, false, false, 0, true, false},
        {"Cancel keeps the editor and records nothing", false, true, false, DialogResults::kCancel, false, false},
        {"No closes and records the editor", false, true, false, DialogResults::kNo, true, true},
        {"No with only an earlier editor pending", false, false, true, DialogResults::kNo, true, false},
        {"Yes writes the skin files and closes", false, true, true, DialogResults::kYes, true, true},
    };
    ASSERT_TRUE(LAppEditDlg::ShowDialog()) << "the skin files are written through the application editor";
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        // The pending list carries over from the case before, and a name left in it would change
        // whether a prompt appears and what it says.
        ClearPendingEdits();
        app->messages.clear();
        std::string earlier;
        if (one.pendingBefore) {
            const RCPtr<LControlEditDlg> before = LControlEditDlg::ShowDialog(Knob(u"noiseKnob"));
            // A second editor keeps the first from being the last, so the first closes without a
            // prompt and its name is recorded.
            const RCPtr<LControlEditDlg> keeper = LControlEditDlg::ShowDialog(Mixer());
            MakeAnEdit(before);
            earlier = ToUtf8(before->GetName());
            ASSERT_TRUE(before->EndDialog(DialogResults::kNone));
            // Now the last editor, the keeper brings up a prompt because of the recorded name. It
            // is answered No, which closes it and leaves the name pending.
            ASSERT_TRUE(keeper->EndDialog(DialogResults::kNone)) << "nothing of its own, one pending";
            Drain();
            // Drops the prompt from this preparation, so the count below covers the closing under
            // test alone.
            app->messages.clear();
            ASSERT_TRUE(LControlEditDlg::HasPendingEdits());
        }
        const RCPtr<LControlEditDlg> editor = LControlEditDlg::ShowDialog(Knob());
        ASSERT_TRUE(editor);
        const RCPtr<LControlEditDlg> other = one.secondOpen ? LControlEditDlg::ShowDialog(Mixer()) : RCPtr<LControlEditDlg>();
        if (one.edited)
            MakeAnEdit(editor);
        const std::string name = ToUtf8(editor->GetName());
        // Replaces the No answers left by the case before. They would otherwise be used ahead of
        // this case's answer.
        if (one.answer != 0)
            app->answers.assign(1, one.answer);
        const bool closed = editor->EndDialog(DialogResults::kNone);
        EXPECT_EQ(closed, one.closes);
        if (one.answer == 0) {
            EXPECT_TRUE(app->messages.empty());
        } else {
            ASSERT_EQ(app->messages.size(), 1u);
            EXPECT_EQ(app->messages[0].caption, "Save Changes ");
            // The text is compared character by character with what the editor shows, wording
            // included. The closing editor's name comes first, then the earlier one, each after a
            // line break, and the question follows the last name directly.
            std::string expected = "There are have been edits to this controls: ";
            if (one.edited)
                expected += "\n" + name;
            if (!earlier.empty())
                expected += "\n" + earlier;
            expected += "Would you like to save the Skin file ? ";
            EXPECT_EQ(app->messages[0].text, expected);
        }
        const Strings& pending = LControlEditDlg::GetPendingEditors();
        bool listed = false;
        for (uint32_t index = 0; index < pending.GetCount(); ++index)
            listed = listed || ToUtf8(*pending.GetAt(index)) == name;
        // Checked before the queue is drained. After Yes the name is still listed at this point
        // and goes when the written notice is delivered.
        EXPECT_EQ(listed, one.recorded);
        if (one.answer == DialogResults::kYes) {
            // One regular file anywhere under the skin folder is enough here; the test for the
            // suffix variant checks which file is written and what it holds.
            bool written = false;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(source.folder.Path()))
                written = written || entry.is_regular_file();
            EXPECT_TRUE(written);
            Drain();
            EXPECT_FALSE(LControlEditDlg::HasPendingEdits()) << "cleared once the written notice arrives";
        }
        // Closes the second editor and the one kept open by Cancel. With No as the answer their
        // edits are recorded, and the next case clears the list.
        app->answers.assign(8, DialogResults::kNo);
        LControlEditDlg::CloseAllEditors();
        Drain();
    }
}

// --- a separately stored skin with suffixes ---------------------------------------------------

std::string ReadWholeFile(const std::filesystem::path& path)
{
    // Read in binary so that comparisons see the exact bytes. A file that can't be opened gives an
    // empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The settings button's skin stored in a file of its own as its HighDef variant: the writer
// names the file after the skin's suffixes and the factory finds it by them; the control
// editor's save writes its edit to that variant, and the plain file beside it, another
// variant, stays as it was; the factory, loading what was written, makes the button in the
// saved look. Pictures in build/screenshots/fid-1/: skin-variant-loaded.png and
// skin-variant-saved-and-found.png.
TEST_F(ControlEditLiveTest, ASkinWithSuffixesSavedByTheEditorIsFoundAgainByTheFactory)
{
    namespace fs = std::filesystem;
    const RCPtr<LControlFactory> factory = app->GetControlFactory();
    const std::initializer_list<const char16_t*> buttonPath{u"viewDevice", u"topPanel", u"settingsButton"};
    const WideString programName = programSkin->GetName().name;
    const RCPtr<LSkinDescriptor> shipped = LiveMutable(Live(buttonPath)->GetDescriptor())->FindStoredDescriptor()->GetSkinDescriptor();
    const WideString skinName = shipped->GetSkinName();
    // Flag and suffix are set on the registered descriptor's skin itself, since Save below writes
    // the registered application descriptor.
    shipped->SetStoredSeparately(true);
    shipped->GetSuffixes().Add(WideString(u"HighDef"));
    // The art the descriptor names, where a skin folder keeps its images.
    fs::create_directories(source.folder.Path() / "Images");
    for (const auto& entry : fs::directory_iterator(KXTest::BuildPaths::artFolder))
        if (entry.path().extension() == ".png")
            fs::copy_file(entry.path(), source.folder.Path() / "Images" / entry.path().filename());
    ASSERT_GE(factory->Save(factory->GetApplicationDescriptor()), 0);
    const fs::path folder = source.folder.Path() / "AppSkins" / "Framework.Button";
    // The suffix follows the skin name after two dashes: a skin called Sample would be stored in
    // Sample--HighDef.skn, with Sample.skn as the plain file.
    const fs::path variant = folder / (ToUtf8(skinName) + "--HighDef.skn");
    const fs::path plain = folder / (ToUtf8(skinName) + ".skn");
    ASSERT_TRUE(fs::exists(variant)) << "the variant's own file";
    EXPECT_FALSE(fs::exists(plain));
    // A copy under the plain name gives the factory two files to choose from, and gives the save a
    // neighbour it must leave alone.
    fs::copy_file(variant, plain);
    const std::string plainBefore = ReadWholeFile(plain);

    // Loads what the skin folder holds and opens the main window of the program's skin again.
    const auto reload = [&] {
        // Editors hold descriptors from the load before, so they are closed and the queue drained
        // before the factory replaces them.
        LControlEditDlg::CloseAllEditors();
        Drain();
        // The window of the descriptor loaded before steps aside; the teardown destroys it.
        if (mainWindow && mainWindow->GetOSServices())
            mainWindow->GetOSServices()->Show(0);
        // Both are cleared, so MainControl opens a new window from the skin found below and not
        // from the old one.
        mainWindow = RCPtr<LRootWindow>();
        programSkin = RCPtr<LAppSkin>();
        ASSERT_EQ(factory->Load(WideString(u"/nowhere"), 9), S_OK);
        const RCPtr<LApplicationDescriptor> loaded = factory->GetApplicationDescriptor();
        // The load makes new skin objects, so the program's skin is looked up again by its name.
        for (uint32_t index = 0; index < loaded->GetAppSkins().GetCount(); ++index)
            if ((*loaded->GetAppSkins().GetAt(index))->GetName().name == programName)
                programSkin = *loaded->GetAppSkins().GetAt(index);
        ASSERT_TRUE(programSkin);
        ASSERT_TRUE(Live(buttonPath));
    };
    const auto buttonSkin = [&] { return Live(buttonPath)->GetDescriptor()->GetSkinDescriptor(); };
    // Resizes the main window, waits for the layout to follow, and then takes the picture of the
    // top bar alone, at the place it has after the resize.
    const auto shootTopBar = [&](const char* name) {
        const RCPtr<LControl> bar = Live({u"viewDevice", u"topPanel"});
        mainWindow->GetOSServices()->Show(1);
        mainWindow->SetWindowRect({0, 0, 1280, 800});
        RunUntilMainControlIs(1280, 800);
        const PointT<double> at = MainControl()->GetPositionRelativeTo(*bar, {0.0, 0.0});
        mainWindow->InvalidateAll();
        Paint();
        WriteScreenshot(ReadWindowPicture(mainWindow->GetOSServices()->GetNativeHandle(),
                            {int32_t(at.x), int32_t(at.y), int32_t(bar->GetSize().x), int32_t(bar->GetSize().y)}),
            name, "fid-1");
    };

    // A fatal assertion inside the lambda returns from the lambda alone; this macro stops the test
    // too, so the lines below don't run on a null programSkin.
    ASSERT_NO_FATAL_FAILURE(reload());
    {
        const ConstRCPtr<LSkinDescriptor> found = buttonSkin();
        ASSERT_TRUE(found);
        EXPECT_TRUE(found->IsStoredSeparately()) << "read from a file of its own";
        ASSERT_EQ(found->GetSuffixes().GetCount(), 1u) << "the HighDef variant, not the plain file";
        EXPECT_EQ(ToUtf8(*found->GetSuffixes().GetAt(0)), "HighDef");
    }
    shootTopBar("skin-variant-loaded");

    // The control editor gives the button's first look another base, and its save writes it.
    const RCPtr<LControlEditDlg> editor = LControlEditDlg::ShowDialog(Live(buttonPath));
    ASSERT_TRUE(editor);
    // Yes in the closing prompt writes through this editor, so it has to be open before the
    // control editor is closed.
    ASSERT_TRUE(LAppEditDlg::ShowDialog()) << "the skin files are written through the application editor";
    const RCPtr<LButton> external = LookListChild<LButton>(editor, {u"buttonIsExternalFile"});
    ASSERT_TRUE(external);
    EXPECT_TRUE(external->IsChecked()) << "the skin page shows the skin stored in a file of its own";
    const RCPtr<LComboBox> names = LookName(editor);
    ASSERT_TRUE(names);
    SelectedLook(editor)->SetSelectedIndex(0);
    const std::vector<std::string> lookNames = LiveItems(names);
    const std::string before = ToUtf8(names->GetText());
    // The help button's face: the settings button shows a question mark instead of its wheel.
    size_t chosen = 0;
    // Takes the first look name starting with "TopButton.Help."; if there is none, the index
    // reaches the size and the assertion below fails.
    while (chosen < lookNames.size() && lookNames[chosen].rfind("TopButton.Help.", 0) != 0)
        ++chosen;
    ASSERT_LT(chosen, lookNames.size());
    const std::string helpLook = lookNames[chosen];
    // Choosing the look already in use would be no edit, and the editor would then close without
    // asking or writing.
    ASSERT_NE(before, helpLook);
    names->SetSelectedIndex(int32_t(chosen));
    app->answers.assign(1, DialogResults::kYes);
    ASSERT_TRUE(editor->EndDialog(DialogResults::kNone)) << "written and closed";
    Drain();
    // The name is searched with its quotes, so a longer name that merely contains it doesn't
    // count.
    EXPECT_NE(ReadWholeFile(variant).find("\"" + helpLook + "\""), std::string::npos) << "the variant holds the edit";
    EXPECT_EQ(ReadWholeFile(plain), plainBefore) << "the plain file is another variant's and stays";
    // The application editor is closed before the reload, which goes on to replace the application
    // descriptor.
    if (const RCPtr<LAppEditDlg> open = LAppEditDlg::GetOpenEditor())
        open->TryClose();
    Drain();

    // The factory makes the button from what was written, in the saved look.
    ASSERT_NO_FATAL_FAILURE(reload());
    const ConstRCPtr<LSkinDescriptor> found = buttonSkin();
    ASSERT_TRUE(found && found->GetLookList() && found->GetLookList()->GetCount() > 0);
    EXPECT_TRUE(found->IsStoredSeparately());
    ASSERT_EQ(found->GetSuffixes().GetCount(), 1u);
    const RCPtr<LLookDescriptor>& first = *found->GetLookList()->GetAt(0);
    ASSERT_TRUE(first && first->GetContent());
    // The look comes back by its name, or, where the separate document's copy of the look is
    // filed apart from the main document's, as the anonymous look of the same parts, whose
    // name spells them: the help button's image.
    const auto drawsTheHelpFace = [&](const std::string& name) {
        return name == helpLook || name.find("*topButtonHelp.png:") != std::string::npos;
    };
    EXPECT_PRED1(drawsTheHelpFace, ToUtf8(first->GetContent()->GetName()));
    // Goes one step past the descriptor to the look the new button really has, so the saved choice
    // is followed all the way to the live control.
    const RCPtr<LLook>& shown = Live(buttonPath)->GetLook(0);
    ASSERT_TRUE(shown);
    EXPECT_PRED1(drawsTheHelpFace, ToUtf8(shown->GetDescriptor()->GetContent()->GetName())) << "the control wears it";
    shootTopBar("skin-variant-saved-and-found");
}

TEST_F(ControlEditLiveTest, YesWithoutTheApplicationEditorKeepsTheEditorOpen)
{
    // The point of the test is that no application editor is open, so a leftover from elsewhere
    // has to fail here and not further down.
    ASSERT_FALSE(LAppEditDlg::GetOpenEditor());
    const RCPtr<LControlEditDlg> editor = LControlEditDlg::ShowDialog(Knob());
    ASSERT_TRUE(editor);
    MakeAnEdit(editor);
    app->answers.assign(1, DialogResults::kYes);
    EXPECT_FALSE(editor->EndDialog(DialogResults::kNone)) << "nothing was written: the edits stay";
    // Yes answers the question. The second box, which explains the failure, finds the script empty
    // and gets No.
    ASSERT_EQ(app->messages.size(), 2u) << "the question, then why nothing was written";
    EXPECT_NE(app->messages[1].text.find("not open"), std::string::npos);
    // The failed save must not count as a close: the name isn't recorded as pending and the editor
    // remains open with its edit.
    EXPECT_FALSE(LControlEditDlg::HasPendingEdits());
    EXPECT_EQ(LControlEditDlg::GetEditorCount(), 1u);
}

} // namespace
} // namespace KX::Testing
