/*
 * Edits one visual part, either a picture or a colour fill, through child controls.
 * SetPartDescriptor spreads a part over the controls and GetPartDescriptor builds one from them;
 * between the two, OnPartControlChanged handles the user's changes, keeps size and offset within
 * the picture and sends the change notification. While m_updating is set, that handler at most
 * adjusts the sections. SizeSuspension goes further and takes the four number boxes' registrations
 * out while their ranges and values move together. Initialize must have succeeded first, since
 * most methods use the bound children without testing them.
 */
#include "KXFramework/SkinEditor/PartEditPanel.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/Controls/List/CheckedListBox.h"
#include "KXFramework/SkinEditor/ComboItems.h"
#include "KXFramework/SkinEditor/ControlEditorChildren.h"
#include "KXFramework/ControlBase/Descriptors/MenuDescriptor.h"
#include "KXFramework/Controls/Menu/PopupMenu.h"
#include "KXFramework/SkinEditor/RenameSkinDlg.h"
#include "KXFramework/SkinEditor/SectionSteps.h"
#include "KXFramework/Notification/AutoNotificationDisabler.h"
#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/Utilities/Graphics/Bitmap.h"
#include "KXFramework/Utilities/Storage/KXFile.h"

#include <cmath>
#include <exception>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace KX {

namespace {

constexpr char kInitialize[] = "KX::LPartEditPanel::Initialize";
constexpr char kSource[] = "PartEditPanel";

// The binding methods dereference the result at once as the parent of the next lookup, so they
// count on Bind never handing back null.
template <class T>
RCPtr<T> Child(const LControl& parent, const char16_t* name, int line)
{
    return ControlEditorChildren::Bind<T>(parent, name, kInitialize, kSource, line);
}

bool IsSender(const RCPtr<LNotificationDistributor>& distributor, const LControl* control)
{
    return control != nullptr && distributor.Get() == static_cast<const LNotificationDistributor*>(control);
}

// Rounds to the nearest whole number with halves away from zero, so 2.5 becomes 3; a missing
// control gives 0.
int32_t Rounded(const LNumericUpDown* upDown)
{
    return upDown != nullptr ? static_cast<int32_t>(std::lround(upDown->GetCurrentValue())) : 0;
}

void Expand(LControl* control)
{
    SectionSteps::Expand(RCPtr<LControl>(control), true);
}

void Collapse(LControl* control)
{
    SectionSteps::Expand(RCPtr<LControl>(control), false);
}

bool IsOn(const LButton* button)
{
    return button != nullptr && button->IsChecked();
}

// Null without a running application object; callers test for it and then do without image names
// and paths.
LControlFactory* Factory()
{
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    return app != nullptr ? app->GetControlFactory().Get() : nullptr;
}

std::vector<WideString> ToVector(const StringArrayT<char16_t, char>& names)
{
    std::vector<WideString> texts;
    texts.reserve(names.GetCount());
    for (uint32_t i = 0; i < names.GetCount(); ++i)
        texts.push_back(*names.GetAt(i));
    return texts;
}

// Decoded picture sizes by resolved path; failures are not kept, so a picture written later is seen.
std::map<WideString, BitmapSize>& ImageSizes()
{
    static std::map<WideString, BitmapSize> sizes;
    return sizes;
}

// The four size and offset up-downs' NID_VALUE_CHANGE registrations, out for the guard's life.
class SizeSuspension {
public:
    // Takes a registration out for each control given, skipping null ones, with room for four. The
    // optional slots let each guard be built in place and put its registration back when this
    // object is destroyed. The notification name must be the one used in ListenToPartControls.
    SizeSuspension(const RCPtr<LNotificationHandler<LPartEditPanel>>& handler,
                   std::initializer_list<LNumericUpDown*> upDowns)
    {
        size_t slot = 0;
        for (LNumericUpDown* upDown : upDowns)
            if (upDown != nullptr && slot < 4)
                m_guards[slot++].emplace(handler, RCPtr<LNotificationDistributor>(upDown), NID_VALUE_CHANGE);
    }

private:
    std::optional<CAutoNotificationDisabler<LPartEditPanel>> m_guards[4];
};

} // namespace

LPartEditPanel::~LPartEditPanel() = default;

// Answers from the cache when it can and otherwise decodes the picture. On failure both sizes are
// 0 and the result is false, which callers take as having no limits to apply.
bool LPartEditPanel::GetImageSize(const WideString& path, int32_t& width, int32_t& height)
{
    width = height = 0;
    if (path.IsEmpty())
        return false;
    std::map<WideString, BitmapSize>& sizes = ImageSizes();
    const auto found = sizes.find(path);
    if (found != sizes.end()) {
        width = found->second.width;
        height = found->second.height;
        return true;
    }
    ConstRCPtr<LBitmap> bitmap;
    try {
        // A picture that cannot be read is an ordinary case here, for example a name just typed or
        // a file not yet written, so the exception ends as false.
        bitmap = LBitmap::Load(path);
    } catch (const std::exception&) {
        return false;
    }
    if (!bitmap)
        return false;
    const BitmapSize size = bitmap->GetSize();
    // An empty picture is refused, because limits worked out from it would leave no valid offset
    // or size.
    if (size.width <= 0 || size.height <= 0)
        return false;
    sizes.emplace(path, size);
    width = size.width;
    height = size.height;
    return true;
}

// Needed after a picture has been replaced under the same path: its old size would otherwise be
// used until the program ends.
void LPartEditPanel::ClearImageSizeCache()
{
    ImageSizes().clear();
}

void LPartEditPanel::ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor,
                                         const RCPtr<LNotification>& notification)
{
    // The name box hands its menu command to the panel without a distributor.
    if (IsInitialized() && m_handler && notification && !distributor &&
        m_handler->FindHandler(nullptr, notification->GetName().GetConstBuffer()) != nullptr) {
        // The result is not looked at: once a handler for the command is found, the base class
        // does not see it.
        m_handler->Dispatch(RCPtr<LNotificationDistributor>(), notification);
        return;
    }
    LClientWithHandler::ReceiveNotification(distributor, notification);
}

// Section panels are found before the controls inside them, and most listeners are added last, so
// the ranges and the first image selection set during binding do not arrive as user changes.
HRESULT LPartEditPanel::Initialize()
{
    const HRESULT result = LPanel::Initialize();
    if (Failed(result))
        return result;
    CreateHandler();
    try {
        FindSectionChildren();
        FindValueChildren();
        ListenToPartControls();
        GiveNameBoxItsMenu();
    } catch (const std::runtime_error&) {
        return E_FAIL;
    }
    // Stands after the try block, so a failure to bind the rename command leaves as an exception
    // and not as E_FAIL.
    if (Failed(m_handler->AddDirectHandler(&LPartEditPanel::OnRenameComponent, 0, kRenameNotification)))
        ThrowFailedResult(kRenameBindingError);
    return S_OK;
}

// Each parent is bound before its children, because the lookups dereference it: the part editor
// before its image and mask headers, and those before their switches.
void LPartEditPanel::FindSectionChildren()
{
    m_header = Child<LControl>(*this, u"panelHeader", __LINE__);
    m_nameAndButton = Child<LControl>(*this, u"panelNameCollapseButton", __LINE__);
    m_partEditor = Child<LControl>(*this, u"panelPartEditor", __LINE__);
    m_imageHeader = Child<LControl>(*m_partEditor, u"paneImageSettingsHeader", __LINE__);
    m_usesImage = Child<LButton>(*m_imageHeader, u"buttonUsesImageFile", __LINE__);
    m_imageEditor = Child<LControl>(*m_partEditor, u"panelImageSettingsEditor", __LINE__);
    m_sizePanel = Child<LControl>(*m_partEditor, u"panelPartSize", __LINE__);
    m_resizePanel = Child<LControl>(*m_partEditor, u"panelResizeType", __LINE__);
    m_alphaMaskHeader = Child<LControl>(*m_partEditor, u"panelAlphaMaskSettingsHeader", __LINE__);
    m_alphaMaskEditor = Child<LControl>(*m_partEditor, u"panelAlphaMaskSetingsEditor", __LINE__);
    m_usesAlphaMask = Child<LButton>(*m_alphaMaskHeader, u"buttonUsesAlphaMask", __LINE__);
    m_nameBox = Child<LComboBox>(*m_nameAndButton, u"comboTextBoxPartName", __LINE__);
    m_expand = Child<LButton>(*m_nameAndButton, u"buttonExpandCollapse", __LINE__);

    m_expand->SetAutoValueSet(true);
    Listen(RCPtr<LControl>(m_expand.Get()), NID_VALUE_CHANGE, &LPartEditPanel::OnExpandCollapse);
}

void LPartEditPanel::FindValueChildren()
{
    m_width = Child<LNumericUpDown>(*m_sizePanel, u"numericUpDownWidth", __LINE__);
    m_height = Child<LNumericUpDown>(*m_sizePanel, u"numericUpDownHeight", __LINE__);
    // A provisional range with no picture known. ApplySizeLimits later raises the lower limit to 1
    // and, for a known picture, brings the upper one down to its edges.
    m_width->SetRange(0.0, kNoImageLimit, 0);
    m_height->SetRange(0.0, kNoImageLimit, 0);

    m_imageBox = Child<LComboBox>(*m_imageEditor, u"comboBoxImageFile", __LINE__);
    // Both offset boxes sit in a panel of their own, which is needed only for this lookup and is
    // not kept.
    const RCPtr<LControl> offset = Child<LControl>(*m_imageEditor, u"xyValuesPanelOffset", __LINE__);
    m_offsetX = Child<LNumericUpDown>(*offset, u"numericUpDownX", __LINE__);
    m_offsetY = Child<LNumericUpDown>(*offset, u"numericUpDownY", __LINE__);
    m_offsetX->SetRange(0.0, kNoImageLimit, 0);
    m_offsetY->SetRange(0.0, kNoImageLimit, 0);
    m_resizeType = Child<LComboBox>(*m_resizePanel, u"comboBoxResizeType", __LINE__);
    m_colorizer = Child<LColorizerEditPanel>(*m_partEditor, u"colorizorPanel", __LINE__);

    // Without a control factory the box stays without items, and picking a picture is not
    // possible.
    if (LControlFactory* factory = Factory())
        m_imageBox->SetItems(ToVector(factory->GetImageNames()));
    m_imageBox->SetSelectedIndex(0);
}

// Registers one handler for all value controls; it finds out by sender what has to follow. The
// expand button is not among them, as it changes the view and not the part.
void LPartEditPanel::ListenToPartControls()
{
    const auto add = [this](LControl* child, const WideChar* name) {
        m_handler->AddHandler(&LPartEditPanel::OnPartControlChanged, 0, RCPtr<LNotificationDistributor>(child), name);
    };
    add(m_nameBox.Get(), NID_SELECTION_CHANGE);
    for (LControl* upDown : {static_cast<LControl*>(m_offsetX.Get()), static_cast<LControl*>(m_offsetY.Get()),
                             static_cast<LControl*>(m_width.Get()), static_cast<LControl*>(m_height.Get())})
        add(upDown, NID_VALUE_CHANGE);
    add(m_resizeType.Get(), NID_SELECTION_CHANGE);
    add(m_imageBox.Get(), NID_SELECTION_CHANGE);
    add(m_colorizer.Get(), NID_VALUE_CHANGE);
    add(m_usesImage.Get(), NID_VALUE_CHANGE);
    add(m_usesAlphaMask.Get(), NID_VALUE_CHANGE);
}

// The name box's rename item, and the name box's menu commands sent to this panel, which holds an
// internal reference for as long as it is the box's event target.
void LPartEditPanel::GiveNameBoxItsMenu()
{
    const RCPtr<LMenuDescriptor> menu(new LMenuDescriptor());
    const RCPtr<LMenuItemDescriptor> item(
        new LMenuItemDescriptor(WideString(kRenameItemLabel), WideString(kRenameNotification), true, false, false));
    menu->InsertMenuItem(0, item);
    m_nameBox->SetContextMenu(menu);
    m_nameBox->SetEventTarget(RCPtr<LNotificationReceiver>(static_cast<LNotificationClient*>(this)));
    IncrementInternalReferences();
    m_eventTargetHeld = true;
}

// The count goes down before the box lets go of the panel, so that dropping the link is not
// mistaken for the last release. If the box has been given another target, neither is touched.
HRESULT LPartEditPanel::ReleaseInternalReferences()
{
    if (m_eventTargetHeld && m_nameBox &&
        m_nameBox->GetEventTarget().Get() == static_cast<LNotificationReceiver*>(static_cast<LNotificationClient*>(this))) {
        m_eventTargetHeld = false;
        DecrementInternalReferences();
        m_nameBox->SetEventTarget(RCPtr<LNotificationReceiver>());
    }
    return LClientWithHandler::ReleaseInternalReferences();
}

// An empty result stands for no usable picture: the switch is off, there is no factory, or the
// name could not be resolved. GetImageSize turns the empty path into false, so callers need no
// test of their own.
WideString LPartEditPanel::ResolvedImagePath() const
{
    if (!IsOn(m_usesImage.Get()) || !m_imageBox)
        return WideString();
    LControlFactory* factory = Factory();
    return factory != nullptr ? factory->ResolveImagePath(WideString(m_imageBox->GetText())) : WideString();
}

// Carries no payload; the receiver fetches the new part with GetPartDescriptor.
void LPartEditPanel::SendValueChange()
{
    SendControlNotification(NID_VALUE_CHANGE, ConstRCPtr<LRefCountedObject>());
}

// Without a match the old selection stays as it is, so a caller that needs the box cleared must do
// that itself.
void LPartEditPanel::SelectFirstMatch(LComboBox& box, const WideString& text)
{
    const RCPtr<LListBox> list = box.GetListBox();
    if (!list)
        return;
    for (int32_t i = 0; i < list->GetItemCount(); ++i)
        if (list->GetItemText(i) == text) {
            box.SetSelectedIndex(i);
            return;
        }
}

void LPartEditPanel::RefillNameBox()
{
    StringArrayT<char16_t, char> names;
    LVisualPartDescriptor::GetPartNames(names, false);
    ComboItems::SetItems(*m_nameBox, ToVector(names));
}

// Works in stages: sections first, then limits, then the part itself, and one notification at the
// end. A change that comes from the panel's own updates stops after the sections.
int LPartEditPanel::OnPartControlChanged(const RCPtr<LNotificationDistributor>& distributor,
                                         const RCPtr<LNotification>&)
{
    try {
        // Only a picture can do without a colorizer; a plain fill needs one to have a colour, so
        // it may be disabled only while the image switch is on.
        m_colorizer->AllowDisable(IsOn(m_usesImage.Get()));
        if (IsSender(distributor, m_usesImage.Get()) || IsSender(distributor, m_usesAlphaMask.Get())) {
            // Done before the test of m_updating on purpose: SetPartDescriptor flips the image
            // switch while the flag is set, and the sections must follow it then too.
            ShowSections(IsOn(m_expand.Get()));
            if (m_updating)
                return 1;
            if (IsOn(m_usesImage.Get())) {
                UpdateSizeLimits();
                // Clears the colorizer's enable button if it is usable, so that a picture comes up
                // without a colorizer at first.
                const RCPtr<LButton>& enable = m_colorizer->GetEnableButton();
                if (enable && enable->IsEnabled(true))
                    enable->SetChecked(false);
            }
        }
        if (m_updating)
            return 1;
        if (IsSender(distributor, m_imageBox.Get())) {
            {
                // Without this, each SetRange and SetValue below would enter this handler again
                // and build parts from half-changed numbers.
                SizeSuspension suspended(m_handler, {m_width.Get(), m_height.Get(), m_offsetX.Get(), m_offsetY.Get()});
                // The offsets go back to zero first, because the full picture size fits only from
                // the top left corner.
                m_offsetX->SetValue(0.0);
                m_offsetY->SetValue(0.0);
                int32_t width = 0, height = 0;
                // A newly chosen picture is used whole: one of 64 by 32 gives a width range of 1
                // to 64 with the value 64, and a height of 32. If its size is unknown, the old
                // numbers remain.
                if (GetImageSize(ResolvedImagePath(), width, height)) {
                    m_width->SetRange(1.0, width, 0);
                    m_width->SetValue(width);
                    m_height->SetRange(1.0, height, 0);
                    m_height->SetValue(height);
                }
                // Calls the inner method and not UpdateSizeLimits, since the four registrations
                // are already out and must not be taken out twice.
                ApplySizeLimits();
            }
        }
        // Moving the offset changes how much of the picture is left. In a picture 64 wide, going
        // from x = 0 to x = 16 lowers the largest width from 64 to 48.
        if (IsSender(distributor, m_width.Get()) || IsSender(distributor, m_height.Get()) ||
            IsSender(distributor, m_offsetX.Get()) || IsSender(distributor, m_offsetY.Get()))
            UpdateSizeLimits();
        if (IsSender(distributor, m_nameBox.Get())) {
            // Choosing a name replaces all the other controls. If the lookup gives null,
            // SetPartDescriptor shows its black default part.
            SetPartDescriptor(LVisualPartDescriptor::FindPart(WideString(m_nameBox->GetText()), true));
        } else {
            ConstRCPtr<LVisualPartDescriptor> built;
            // Called for its side effect: it writes the name of the part now described by the
            // controls into the name box. The part itself is dropped, as the receiver asks for it
            // again.
            GetPartDescriptor(built);
        }
        SendValueChange();
    } catch (const std::exception&) {
        // A change that could not be applied leaves the panel as it is; nothing leaves the handler.
    }
    return 1;
}

void LPartEditPanel::UpdateSizeLimits()
{
    SizeSuspension suspended(m_handler, {m_width.Get(), m_height.Get(), m_offsetX.Get(), m_offsetY.Get()});
    ApplySizeLimits();
}

// Expects the caller to have suspended the four registrations. It reads all numbers, sets the new
// ranges and then writes the numbers back, so what is out of range is judged against the final
// limits.
void LPartEditPanel::ApplySizeLimits()
{
    if (!m_width || !m_height || !m_offsetX || !m_offsetY)
        return;
    const WideString path = ResolvedImagePath();
    // Read before any range moves, because a narrower range could cut a value that the later steps
    // still need.
    const int32_t x = Rounded(m_offsetX.Get());
    const int32_t y = Rounded(m_offsetY.Get());
    const int32_t w = Rounded(m_width.Get());
    const int32_t h = Rounded(m_height.Get());
    int32_t imageWidth = 0, imageHeight = 0;
    if (GetImageSize(path, imageWidth, imageHeight)) {
        // The last offset is one pixel short of the edge, so at least one pixel of the picture is
        // always left.
        m_offsetX->SetRange(0.0, imageWidth - 1, 0);
        m_offsetY->SetRange(0.0, imageHeight - 1, 0);
        // The lower bound of 1 guards against an offset outside a smaller picture: x = 70 in a
        // picture 64 wide would give -6, which is no valid upper limit.
        m_width->SetRange(1.0, std::max(1, imageWidth - x), 0);
        m_height->SetRange(1.0, std::max(1, imageHeight - y), 0);
    } else {
        m_width->SetRange(1.0, kNoImageLimit, 0);
        m_height->SetRange(1.0, kNoImageLimit, 0);
        m_offsetX->SetRange(0.0, kNoImageLimit, 0);
        m_offsetY->SetRange(0.0, kNoImageLimit, 0);
    }
    m_width->SetValue(w);
    m_height->SetValue(h);
    m_offsetX->SetValue(x);
    m_offsetY->SetValue(y);
}

// Builds a part from what the controls show and also writes its name into the name box, so it is
// more than a plain read. Before the children are bound it returns null.
void LPartEditPanel::GetPartDescriptor(ConstRCPtr<LVisualPartDescriptor>& part)
{
    part = ConstRCPtr<LVisualPartDescriptor>();
    if (!m_width || !m_colorizer)
        return;
    WideString path = ResolvedImagePath();
    // An image name that the storage cannot resolve stays the part's image as it was chosen:
    // the part keeps naming its picture instead of turning into a fill without colorizer.
    if (path.IsEmpty() && IsOn(m_usesImage.Get()) && m_imageBox)
        path = WideString(m_imageBox->GetText());
    const int32_t w = Rounded(m_width.Get());
    const int32_t h = Rounded(m_height.Get());
    // The position in the box is the value of the enumeration. A box with no selection gives -1,
    // which falls back to Stretch, as does an index above 2.
    const int32_t resize = m_resizeType ? m_resizeType->GetSelectedIndex() : 0;
    const ResizeType resizeType = resize >= 0 && resize <= 2 ? static_cast<ResizeType>(resize) : ResizeType::Stretch;
    ConstRCPtr<LColorizer> colorizer;
    float alphaModulation = 1.0f;
    m_colorizer->GetColorizer(colorizer, alphaModulation);
    const ImageReference mask;
    // The path decides the kind of part. A picture carries its offset and size in the image
    // reference, a fill takes only a size.
    if (!path.IsEmpty()) {
        ImageReference image;
        image.fileName = path;
        image.x = Rounded(m_offsetX.Get());
        image.y = Rounded(m_offsetY.Get());
        image.width = w;
        image.height = h;
        part = LVisualPartDescriptor::GetAnonymousImagePart(image, resizeType, colorizer, alphaModulation, mask);
    } else {
        part = LVisualPartDescriptor::GetAnonymousColorPart(colorizer, BitmapSize{w, h}, resizeType, alphaModulation,
                                                            mask);
    }
    if (part && m_nameBox) {
        // Changing the text could otherwise come back as the choice of another part and reload the
        // panel in the middle of reading it.
        m_updating = true;
        m_nameBox->SetText(Text(part->GetName()));
        // The flag is cleared, not put back to its earlier value, so calling this method during an
        // update would end that update's protection early.
        m_updating = false;
    }
}

// Loads a part in an order that matters: open the ranges, set the size, name and colorizer, then
// the image controls, and only then narrow the ranges to the picture. It ends with the sections
// closed, whatever they were before, and sends no notification of its own.
void LPartEditPanel::SetPartDescriptor(const ConstRCPtr<LVisualPartDescriptor>& given)
{
    if (!m_width || !m_colorizer)
        return;
    m_updating = true;
    ConstRCPtr<LVisualPartDescriptor> part = given;
    // Null is shown as a tiled fill of 16 by 16 in opaque black: the top byte FF is full alpha,
    // the other three are zero colour.
    if (!part) {
        ColorF black;
        black.SetARGB(0xFF000000);
        part = LVisualPartDescriptor::GetAnonymousColorPart(LColorizer::GetAnonymousColorizer(black, LColorizer::kSolid),
                                                            BitmapSize{16, 16}, ResizeType::Tile, 1.0f, ImageReference());
    }
    {
        // A size beyond the ranges of the previous part's picture must not be cut before the
        // ranges follow this part.
        SizeSuspension suspended(m_handler, {m_width.Get(), m_height.Get(), m_offsetX.Get(), m_offsetY.Get()});
        m_width->SetRange(1.0, kNoImageLimit, 0);
        m_height->SetRange(1.0, kNoImageLimit, 0);
        m_offsetX->SetRange(0.0, kNoImageLimit, 0);
        m_offsetY->SetRange(0.0, kNoImageLimit, 0);
    }
    // A file name is what makes a part a picture, the same rule by which GetPartDescriptor chooses
    // between the two kinds.
    const bool isImage = !part->GetImage().fileName.IsEmpty();
    const int32_t width = isImage ? part->GetImage().width : part->GetSize().width;
    const int32_t height = isImage ? part->GetImage().height : part->GetSize().height;
    m_width->SetValue(width);
    m_height->SetValue(height);
    // The names may have changed since the last load, and the selection below needs the current
    // items.
    RefillNameBox();
    const WideString& name = part->GetName();
    // The length is tested before the first character is read. An asterisk there marks an
    // anonymous part, whose name is shown as text with no item selected.
    if (name.GetLength() > 0 && name.GetConstBuffer()[0] == u'*') {
        m_nameBox->SetSelectedIndex(-1);
        m_nameBox->SetText(Text(name));
    } else {
        SelectFirstMatch(*m_nameBox, name);
    }
    // The reverse of the cast in GetPartDescriptor, so the items of the box must stand in the
    // order of the enumeration.
    if (m_resizeType)
        m_resizeType->SetSelectedIndex(static_cast<int32_t>(part->GetResizeType()));
    m_colorizer->SetColorizer(part->GetColorizer(), part->GetAlphaModulation());
    if (!isImage) {
        m_usesImage->SetChecked(false);
    } else {
        m_usesImage->SetChecked(true);
        m_offsetX->SetValue(part->GetImage().x);
        m_offsetY->SetValue(part->GetImage().y);
        // The part holds a path, while the box is searched by file name alone.
        if (m_imageBox)
            SelectFirstMatch(*m_imageBox, GetFileName(part->GetImage().fileName));
        // Comes last because the path is worked out from the image switch and the image box, and
        // both must already describe this part. A fill skips it and keeps the open ranges set
        // above.
        UpdateSizeLimits();
    }
    m_colorizer->AllowDisable(IsOn(m_usesImage.Get()));
    // Unchecking the button closes the sections through OnExpandCollapse, which does not look at
    // m_updating. A button that is already off raises no change, so the sections are closed
    // directly.
    if (!IsOn(m_expand.Get()))
        ShowSections(false);
    else
        m_expand->SetChecked(false);
    m_updating = false;
}

// Opens or closes everything below the name row. It does not touch the expand button, so callers
// pass the button's state or change it themselves.
void LPartEditPanel::ShowSections(bool show)
{
    LControl* sections[] = {m_imageHeader.Get(), m_imageEditor.Get(), m_resizePanel.Get(), m_sizePanel.Get(),
                            m_alphaMaskHeader.Get(), m_alphaMaskEditor.Get()};
    if (show) {
        for (LControl* section : sections)
            Expand(section);
        // All sections were opened just above; the two editors are closed again when their switch
        // is off, which leaves their headers visible to turn them on.
        if (!IsOn(m_usesAlphaMask.Get()))
            Collapse(m_alphaMaskEditor.Get());
        if (!IsOn(m_usesImage.Get()))
            Collapse(m_imageEditor.Get());
    } else {
        for (LControl* section : sections)
            Collapse(section);
    }
    // The colorizer's own alpha row stays when it closes; the section that holds it closes with
    // the others, and so does the editor that holds them all, so that closed sections leave
    // neither that row nor their gaps behind.
    if (show) {
        Expand(m_partEditor.Get());
        Expand(m_colorizer.Get());
    }
    if (m_colorizer)
        m_colorizer->SetCollapsed(!show);
    // Closing runs in the opposite order to opening: the colorizer folds its own content first,
    // then the section around it, and the editor that holds them goes last.
    if (!show) {
        Collapse(m_colorizer.Get());
        Collapse(m_partEditor.Get());
    }
}

int LPartEditPanel::OnExpandCollapse(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    ShowSections(IsOn(m_expand.Get()));
    return 1;
}

// Lets the owner fold the whole panel, header and name row included, where ShowSections(false)
// would leave those two open. The expand button keeps its state in the meantime.
void LPartEditPanel::SetCollapsed(bool collapsed)
{
    if (collapsed) {
        for (LControl* control : {m_header.Get(), m_nameAndButton.Get(), m_imageHeader.Get(), m_imageEditor.Get(),
                                  m_resizePanel.Get(), m_sizePanel.Get(), m_alphaMaskHeader.Get(),
                                  m_alphaMaskEditor.Get()})
            Collapse(control);
        if (m_colorizer)
            m_colorizer->SetCollapsed(true);
        Collapse(m_colorizer.Get());
        Collapse(m_partEditor.Get());
        Collapse(this);
        return;
    }
    Expand(this);
    Expand(m_header.Get());
    Expand(m_nameAndButton.Get());
    // Brings back the state from before: with the expand button still checked the sections open
    // again, otherwise only the header and name row return.
    ShowSections(IsOn(m_expand.Get()));
}

// Answers 0 on every path and lets no standard exception out. The part on show is not reloaded and
// no change is announced, as only its name differs.
int LPartEditPanel::OnRenameComponent(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    try {
        if (!GetDescriptor() || !notification)
            return 0;
        const auto* activation = dynamic_cast<const LMenuActivationParam*>(notification->GetPayload().Get());
        // The sign is tested before the conversion to unsigned, which would turn -1 into a very
        // large index.
        if (activation == nullptr || !activation->m_menu || activation->m_index < 0 ||
            uint32_t(activation->m_index) >= activation->m_menu->GetItemCount())
            return 0;
        const RCPtr<LMenuItemDescriptor> item = activation->m_menu->GetItem(uint32_t(activation->m_index));
        if (!item || item->GetNotificationName() != WideString(kRenameNotification))
            return 0;
        const RCPtr<LDialog> dialog = ControlEditorChildren::CreateEditorDialog(kRenameDialogName);
        RCPtr<LRenameSkinDlg> rename(dynamic_cast<LRenameSkinDlg*>(dialog.Get()));
        if (!rename)
            return 0;
        StringArrayT<char16_t, char> names;
        LVisualPartDescriptor::GetPartNames(names, true);
        const WideString current(m_nameBox->GetText());
        rename->PrepareComponentRename(WideString(kRenameKind), current, names);
        if (rename->ShowModal() != 1)
            return 0;
        WideString newName;
        rename->GetNewName(newName);
        // The test for an empty name comes first so that there is a first character to read. An
        // asterisk is refused because it marks anonymous parts.
        if (newName.IsEmpty() || newName.GetConstBuffer()[0] == u'*')
            return 0;
        LVisualPartDescriptor::RenamePart(current, newName);
        // Refilling the box and selecting the new name must not count as choosing a part, which
        // would reload the panel and close its sections.
        m_updating = true;
        RefillNameBox();
        SelectFirstMatch(*m_nameBox, newName);
        m_updating = false;
    } catch (const std::exception&) {
        // If the rename or the refill throws, the flag must still be cleared, or the panel would
        // ignore later edits.
        m_updating = false;
    }
    return 0;
}

} // namespace KX
