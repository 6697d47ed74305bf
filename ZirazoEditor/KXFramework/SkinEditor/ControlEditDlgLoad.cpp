// The control editor's loading: the live control and its information label, a descriptor into
// every page, the snapshot, the class rename, the fonts the control shows and inherits, and the
// go-to-child menu.

#include "KXFramework/SkinEditor/ControlEditDlg.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Descriptors/AppSkin.h"
#include "KXFramework/ControlBase/Descriptors/ApplicationDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/Descriptors/DescriptorTextFormat.h"
#include "KXFramework/SkinEditor/AppEditDlg.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/SkinEditor/ControlEditStringPropertyPanel.h"
#include "KXFramework/SkinEditor/ControlEditorChildren.h"
#include "KXFramework/SkinEditor/FontSelectionPanel.h"
#include "KXFramework/Controls/Label.h"
#include "KXFramework/Controls/Menu/MainMenu.h"
#include "KXFramework/SkinEditor/RenameSkinDlg.h"
#include "KXFramework/SkinEditor/SizeOrPositionPanel.h"
#include "KXFramework/Controls/TextBox.h"
#include "KXFramework/Platform/System/TypeNames.h"
#include "KXFramework/Renderer/FontRenderer/Font.h"

#include <typeinfo>
#include <utility>

namespace KX {

namespace {

// A null panel or a missing child is skipped, so the callers can pass panels that were never
// bound.
void SetChildText(const RCPtr<LControl>& parent, const char16_t* child, const WideString& text)
{
    if (parent)
        if (const RCPtr<LControl>& label = parent->GetChildControl(LControl::Text(child)))
            label->SetText(LControl::Text(text));
}

// The child's own string property as its text.
// The caption comes from the label's own string table; the dialog's descriptor can only reach the
// panel that holds the label (the label is made from the panel's class), so the panel's table
// answers when the label's has no such text.
void SetChildTextFromProperty(const RCPtr<LControl>& parent, const char16_t* child, const char16_t* property)
{
    if (!parent)
        return;
    if (const RCPtr<LControl>& label = parent->GetChildControl(LControl::Text(child))) {
        WideString text = label->GetStringProperty(LControl::Text(property));
        if (text.IsEmpty())
            text = parent->GetStringProperty(LControl::Text(property));
        // When both lookups come back empty, the label is emptied too.
        label->SetText(text);
    }
}

void SetButton(const RCPtr<LButton>& button, bool checked)
{
    if (button)
        button->SetChecked(checked);
}

} // namespace

// --- the live control --------------------------------------------------------------------------

HRESULT LControlEditDlg::SetRuntimeControl(const RCPtr<LControl>& control)
{
    // A null control is refused before anything is stored, so the editor keeps the live control it
    // had.
    if (!control)
        return E_FAIL;
    // Stored before the label is written, because SetInformationLabel reads the type from it. From
    // here on GetEffectiveFont and GetInheritedFonts use the live control instead of the
    // descriptor path.
    m_editedControl = control;
    const ConstRCPtr<LControlDescriptor>& descriptor = control->GetDescriptor();
    SetInformationLabel(descriptor ? descriptor->GetControlName() : WideString(control->GetName()),
        descriptor ? descriptor->GetClassName() : WideString());
    return S_OK;
}

// Fills the label's format with the control name, then the class name and the C++ type of the live
// control in braces. With no live control the braces hold kNoRuntimeControl.
void LControlEditDlg::SetInformationLabel(const WideString& controlName, const WideString& className)
{
    const RCPtr<LControl>& label = GetChildControl(Text(u"controlInfoLabel"));
    if (!label)
        return;
    WideString type(kNoRuntimeControl);
    if (m_editedControl) {
        // Applied to this reference, typeid gives the dynamic class of the control; applied to the
        // smart pointer it would give the pointer's own type.
        const LControl& control = *m_editedControl;
        WideString demangled(Platform::DemangleTypeName(typeid(control).name()).c_str());
        // A prefix of 6 characters is cut, so "class KX::LButton" is shown as "KX::LButton".
        if (demangled.StartsWith(WideString(u"class ")))
            demangled = demangled.Mid(6);
        type = demangled;
    }
    // Just two texts go into the format, so class and type are joined into the second: "Button"
    // and "KX::LButton" give "Button  {KX::LButton}".
    const WideString classText = className + WideString(u"  {") + type + WideString(u"}");
    label->SetText(Text(FormatDescriptorText(label->GetStringProperty(Text(u"LABEL")), WideString(u"%s%s"),
        controlName.GetConstBuffer(), classText.GetConstBuffer())));
}

// --- loading a descriptor ----------------------------------------------------------------------

HRESULT LControlEditDlg::SetDescriptor(const RCPtr<LControlDescriptor>& descriptor)
{
    if (!descriptor)
        return E_FAIL;
    // The pages are loaded from the stored descriptor, not from the one passed in, so a caller may
    // hand in the editor's own copy, as RenameClass does. Without a stored match the call fails
    // and the pages keep what they show.
    const RCPtr<LControlDescriptor> registered = descriptor->FindStoredDescriptor();
    if (!registered)
        return E_FAIL;
    // The flag covers all the filling below. Both early returns come before it, so neither can
    // leave it set; a new page has to be loaded before it is cleared.
    m_updating = true;
    // An empty owner class name marks a top-level control, which gets no siblings, no docking and
    // no font inheritance in the steps below.
    const bool top = descriptor->GetOwnerClassName().IsEmpty();
    // The copy comes first: the label, siblings, child names, menu, font and class page are all
    // read from m_editedDescriptor.
    const RCPtr<LLayoutDescriptor> layout = CopyEditedDescriptor(*registered, top);
    SetInformationLabel(m_editedDescriptor->GetControlName(), m_editedDescriptor->GetClassName());
    const Strings siblings = top ? Strings() : SiblingsBefore();
    // Collected ahead of ShowPlacement, which offers these names to the size limit panels.
    CollectChildNames();
    RebuildChildrenMenu();
    ShowAppearance(*layout);
    ShowPlacement(LayoutAxis{0, m_xPosition, m_xSizeToControl, m_xMinSizeToControl, m_xMaxSizeToControl}, *layout,
        siblings, top);
    SetChildText(RCPtr<LControl>(m_xMaxSizeToControl.Get()), u"labelSizeToControl", WideString(u"X Max Size To Control"));
    ShowPlacement(LayoutAxis{1, m_yPosition, m_ySizeToControl, m_yMinSizeToControl, m_yMaxSizeToControl}, *layout,
        siblings, top);
    LabelYPlacement();
    ShowFont(top);
    ShowClassPage();
    UpdateSkinAndLookControls();
    m_updating = false;
    return S_OK;
}

// The dialog edits a private copy: its own string table, create parameters, layout and font, so
// that nothing reaches the registered descriptor before an update. The copy's layout.
RCPtr<LLayoutDescriptor> LControlEditDlg::CopyEditedDescriptor(const LControlDescriptor& registered, bool top)
{
    m_editedDescriptor = registered.Duplicate(WideString());
    // The copy's skin is the registered one's: the skin page shows where it is stored.
    if (m_editedDescriptor->GetSkinDescriptor() && registered.GetSkinDescriptor())
        m_editedDescriptor->GetSkinDescriptor()->SetStoredSeparately(registered.GetSkinDescriptor()->IsStoredSeparately());
    // A missing string or create parameter table stays missing in the copy; ShowClassPage supplies
    // an empty one for the page.
    if (m_editedDescriptor->GetStringTable())
        m_editedDescriptor->SetStringTable(m_editedDescriptor->GetStringTable()->Clone());
    if (m_editedDescriptor->GetCreateParams())
        m_editedDescriptor->SetCreateParams(ConstRCPtr<LCreateParamTable>(m_editedDescriptor->GetCreateParams()->Clone()));
    RCPtr<LLayoutDescriptor> layout =
        m_editedDescriptor->GetLayout() ? m_editedDescriptor->GetLayout()->Clone() : RCPtr<LLayoutDescriptor>(new LLayoutDescriptor());
    // A top-level control is placed by its window, never docked. (An equal layout stays shared:
    // the dialog reads this copy and never changes the descriptor's in place.)
    if (top) {
        layout->xDocked = false;
        layout->yDocked = false;
    }
    // Set after the docking flags are cleared, so that the copy and the returned layout agree.
    m_editedDescriptor->SetLayout(layout);
    // The copy gets a font descriptor even when the registered one has none, so the font panel has
    // one to show.
    m_editedDescriptor->SetFont(m_editedDescriptor->GetFont() ? m_editedDescriptor->GetFont()->Clone()
                                                              : LFontDescriptor::Create());
    return layout;
}

// The sub-controls of the owner's skin declared before the edited one: the controls it may be
// placed against.
LControlEditDlg::Strings LControlEditDlg::SiblingsBefore() const
{
    Strings siblings;
    const RCPtr<LControlDescriptor> owner = m_editedDescriptor->FindOwnerDescriptor();
    const RCPtr<LSkinDescriptor> skin = owner ? owner->GetSkinDescriptor() : RCPtr<LSkinDescriptor>();
    if (!skin)
        return siblings;
    const SubControlList& list = *skin->GetSubControls();
    for (uint32_t index = 0; index < list.GetCount(); ++index) {
        const WideString name = (*list.GetAt(index))->GetControlName();
        // The walk stops at the edited control: with A, B, C, D declared and C edited, the result
        // is A, B. If the name is not in the list, every sub-control is returned.
        if (name == m_editedDescriptor->GetControlName())
            break;
        siblings.Add(name);
    }
    return siblings;
}

// Gathers the edited control's own sub-control names in declaration order. ShowPlacement offers
// them for the size limits and IsCommandEnabled tests their count, so they have to be collected
// again whenever the copy is replaced.
void LControlEditDlg::CollectChildNames()
{
    // Cleared before the skin is tested, so a descriptor without a skin does not keep the names of
    // the one shown before.
    m_childNames.RemoveAll();
    if (const RCPtr<LSkinDescriptor>& skin = m_editedDescriptor->GetSkinDescriptor()) {
        const SubControlList& list = *skin->GetSubControls();
        for (uint32_t index = 0; index < list.GetCount(); ++index)
            m_childNames.Add((*list.GetAt(index))->GetControlName());
    }
}

// The layout is passed in rather than read from the copy, and a button that was not bound is
// skipped by SetButton.
void LControlEditDlg::ShowAppearance(const LLayoutDescriptor& layout)
{
    SetButton(m_buttonClipToParent, layout.clip);
    SetButton(m_buttonIsVisible, layout.visible);
    SetButton(m_buttonIsEnabled, layout.enabled);
    SetButton(m_buttonIsScaled, layout.scales);
}

// An axis's position and size are placed against the siblings, its limits against the children.
void LControlEditDlg::ShowPlacement(const LayoutAxis& axis, const LLayoutDescriptor& layout, const Strings& siblings,
    bool top)
{
    // Axis 0 is horizontal and 1 vertical. The index chooses the x or y fields here and is passed
    // on to GetSizeLimits.
    const bool horizontal = axis.index == 0;
    if (axis.position)
        axis.position->SetPositionPlacement(horizontal ? layout.xPosition : layout.yPosition,
            horizontal ? layout.xDocked : layout.yDocked, siblings, top);
    if (axis.size)
        axis.size->SetSizePlacement(horizontal ? layout.xSize : layout.ySize, siblings, top);
    LimitPlacement minimum, maximum;
    layout.GetSizeLimits(axis.index, minimum, maximum);
    if (axis.minimum)
        axis.minimum->SetSizeLimitPlacement(minimum, m_childNames);
    if (axis.maximum)
        axis.maximum->SetSizeLimitPlacement(maximum, m_childNames);
}

// The three size panels share the child name labelSizeToControl, so each caption is set through
// its own panel. Position and size take theirs from string properties, the two limits from fixed
// texts.
void LControlEditDlg::LabelYPlacement()
{
    SetChildTextFromProperty(RCPtr<LControl>(m_yPosition.Get()), u"labelPositionToControl", u"LABEL_Y_POSITION");
    SetChildTextFromProperty(RCPtr<LControl>(m_ySizeToControl.Get()), u"labelSizeToControl", u"LABEL_Y_SIZE_TO_CONTROL");
    SetChildText(RCPtr<LControl>(m_yMinSizeToControl.Get()), u"labelSizeToControl", WideString(u"Y Min Size To Control"));
    SetChildText(RCPtr<LControl>(m_yMaxSizeToControl.Get()), u"labelSizeToControl", WideString(u"Y Max Size To Control"));
}

// A top-level control has no parent to inherit its font from.
void LControlEditDlg::ShowFont(bool top)
{
    if (!m_fontPanel)
        return;
    // Without a live control, both stay null when the path names no application skin, and the
    // panel is given them so.
    RCPtr<LFontDescriptor> inherited, application;
    GetInheritedFonts(inherited, application);
    m_fontPanel->SetFontSelection(m_editedDescriptor->GetFont(), application, inherited,
        top ? false : m_editedDescriptor->InheritsFromParent());
}

// The class name, and the create parameters and string table the pages edit in place (empty
// tables of their own when the descriptor has none).
void LControlEditDlg::ShowClassPage()
{
    // RenameClass later reads this text as the old class name.
    if (m_textBoxClassName)
        m_textBoxClassName->SetText(Text(m_editedDescriptor->GetClassName()));
    // The const is cast away so that the panel can edit the table in place; it is the clone made
    // by CopyEditedDescriptor. A new empty table is kept in m_editedCreateParams and not set on
    // the descriptor here.
    m_editedCreateParams = m_editedDescriptor->GetCreateParams()
                               ? RCPtr<LCreateParamTable>(const_cast<LCreateParamTable*>(m_editedDescriptor->GetCreateParams().Get()))
                               : RCPtr<LCreateParamTable>(new LCreateParamTable(CreateParamEntries()));
    if (m_createParamsEditPanel)
        m_createParamsEditPanel->SetCreateParamTable(m_editedCreateParams);
    m_editedStringTable = m_editedDescriptor->GetStringTable() ? m_editedDescriptor->GetStringTable()
                                                               : RCPtr<LStringTable>(new LStringTable(StringTableEntries()));
    if (m_stringsPanel)
        m_stringsPanel->SetStringTable(m_editedStringTable);
    if (m_panelViewChildren)
        m_panelViewChildren->SetControlDescriptor(m_editedDescriptor);
}

// Makes the current edits the saved state that HasUnsavedEdits and GetCaption compare against,
// then refreshes the caption so that its edit marker follows.
void LControlEditDlg::TakeSnapshot()
{
    if (m_editedDescriptor) {
        m_savedDescriptor = m_editedDescriptor->Duplicate(WideString());
        // The pages edit these tables in place. If the snapshot shared them, it would change along
        // with the edits and the comparison would find no difference.
        if (m_editedDescriptor->GetStringTable())
            m_savedDescriptor->SetStringTable(m_editedDescriptor->GetStringTable()->Clone());
        if (m_editedDescriptor->GetCreateParams())
            m_savedDescriptor->SetCreateParams(ConstRCPtr<LCreateParamTable>(m_editedDescriptor->GetCreateParams()->Clone()));
    }
    UpdateCaption(0);
}

// The menu is a clone of entry 1's menu with the children in its item 1. When entry 1 still shows
// the menu made last time and the children are named as they were then, making it again would
// give the same menu: it is kept.
void LControlEditDlg::RebuildChildrenMenu()
{
    if (!m_mainMenu || !m_editedDescriptor)
        return;
    const RCPtr<LMenuDescriptor> entry = m_mainMenu->GetSubMenu(1);
    if (!entry)
        return;
    ChildrenMenuShape shape;
    CollectChildrenMenuShape(m_editedDescriptor, 0, shape);
    // Both tests are needed: the pointer shows that entry 1 was not replaced by another menu, the
    // shape that no child was added, removed, renamed or moved.
    if (entry.Get() == m_childrenMenu.Get() && shape == m_childrenMenuShape)
        return;
    const RCPtr<LMenuDescriptor> clone = entry->Clone();
    const RCPtr<LMenuDescriptor> children =
        clone->GetItemCount() >= 2 ? RCPtr<LMenuDescriptor>(clone->GetItem(1).Get()) : RCPtr<LMenuDescriptor>(new LMenuDescriptor());
    // The cloned item may still hold the children of the last build, which would otherwise be
    // listed beside the new ones.
    children->RemoveAllItems();
    FillChildrenMenu(children, m_editedDescriptor);
    m_mainMenu->SetSubMenu(1, clone);
    // Read back from the main menu, so that the pointer test above compares like with like. The
    // shape is stored with it, as the two have to describe the same menu.
    m_childrenMenu = m_mainMenu->GetSubMenu(1);
    m_childrenMenuShape = std::move(shape);
}

// What FillChildrenMenu puts in: each sub-control's name and depth, depth first.
void LControlEditDlg::CollectChildrenMenuShape(const RCPtr<LControlDescriptor>& descriptor, uint32_t depth,
    ChildrenMenuShape& shape)
{
    if (!descriptor || !descriptor->GetSkinDescriptor())
        return;
    const SubControlList& list = *descriptor->GetSkinDescriptor()->GetSubControls();
    for (uint32_t index = 0; index < list.GetCount(); ++index) {
        const RCPtr<LControlDescriptor>& child = *list.GetAt(index);
        // The depth tells trees apart: A holding B gives (0, A), (1, B), while A and B side by
        // side give (0, A), (0, B). An empty child still takes an entry, with an empty name.
        shape.emplace_back(depth, child ? child->GetControlName() : WideString());
        if (child && child->GetSkinDescriptor() && child->GetSkinDescriptor()->GetSubControls()->GetCount() > 0)
            CollectChildrenMenuShape(child, depth + 1, shape);
    }
}

// --- the class rename --------------------------------------------------------------------------

void LControlEditDlg::RunClassRenameDialog()
{
    const RCPtr<LDialog> window = ControlEditorChildren::CreateEditorDialog(LRenameSkinDlg::kDescriptorName);
    const RCPtr<LRenameSkinDlg> dialog(dynamic_cast<LRenameSkinDlg*>(window.Get()));
    // The class name box is needed as well as the dialog, because it supplies the old name.
    if (!dialog || !m_textBoxClassName)
        return;
    Strings classNames;
    LControlDescriptor::GetAllClassNames(classNames);
    dialog->PrepareComponentRename(WideString(LRenameSkinDlg::kKindControlClass), m_textBoxClassName->GetText(),
        classNames);
    if (dialog->ShowModal() != DialogResults::kOk)
        return;
    WideString newName;
    dialog->GetNewName(newName);
    RenameClass(newName);
}

// Returns S_FALSE when the name is turned down, otherwise the result of writing the skin files. A
// failed write does not undo the rename here.
HRESULT LControlEditDlg::RenameClass(const WideString& newName)
{
    // The empty test has to come before the first character is read. A name starting with an
    // asterisk is refused as well.
    if (newName.IsEmpty() || newName.GetConstBuffer()[0] == u'*' || !m_textBoxClassName)
        return S_FALSE;
    // Keeps the editor alive to the end, should the rename, the reload or the write release the
    // last other reference.
    const RCPtr<LControlEditDlg> self(this);
    LControlDescriptor::RenameClass(m_textBoxClassName->GetText(), newName, DescriptorList());
    m_textBoxClassName->SetText(Text(newName));
    // Replaces the private copy with a new one of the stored descriptor, so that every page shows
    // the state after the rename.
    SetDescriptor(m_editedDescriptor);
    return WriteSkinFiles();
}

// --- fonts -------------------------------------------------------------------------------------

RCPtr<LFontDescriptor> LControlEditDlg::GetControlFont(const RCPtr<LControl>& control)
{
    // Created before the checks, so a null control or one without a font still gives the caller a
    // descriptor.
    RCPtr<LFontDescriptor> font = LFontDescriptor::Create();
    if (!control)
        return font;
    if (const ConstRCPtr<LFont>& current = control->GetFont()) {
        font->family = current->GetFace();
        font->style = current->GetStyle();
        font->size = current->GetSize();
    }
    return font;
}

// Without an application the descriptor keeps the values it was created with. This font starts the
// chain in ComputeInheritedFonts and is the application font for a live control.
RCPtr<LFontDescriptor> LControlEditDlg::GetSystemFontDescriptor()
{
    RCPtr<LFontDescriptor> font = LFontDescriptor::Create();
    if (const LFrameworkApp* app = LFrameworkApp::GetFrameworkApp())
        app->GetDefaultFont(font->family, font->size, font->style);
    return font;
}

// Builds the fonts from the path alone: the system font, then the application skin's font, then
// each ancestor's, each applied over the result so far. The application font is the state before
// the ancestors, the inherited font the state after them. Neither output is touched when no
// application skin matches the first path entry.
void LControlEditDlg::ComputeInheritedFonts(const Strings& path, RCPtr<LFontDescriptor>& inherited,
    RCPtr<LFontDescriptor>& application)
{
    const LApplicationDescriptor* descriptor = CurrentApplicationDescriptor();
    if (descriptor == nullptr || path.GetCount() == 0)
        return;
    const RCPtrArray<LAppSkin>& skins = descriptor->GetAppSkins();
    RCPtr<LAppSkin> skin;
    // Searches from the back, so of two skins with the same full name the later one is taken. The
    // test comes before the decrement: with 3 skins the body sees 2, 1, 0 and the unsigned index
    // never wraps inside it.
    for (uint32_t index = skins.GetCount(); index-- > 0 && !skin;)
        if ((*skins.GetAt(index))->GetFullName() == *path.GetAt(0))
            skin = *skins.GetAt(index);
    if (!skin)
        return;
    RCPtr<LFontDescriptor> running = GetSystemFontDescriptor();
    if (skin->GetFont())
        running = skin->GetFont()->ApplyTo(*running);
    // Cloned so that the two outputs are separate objects even when no ancestor has a font.
    application = running->Clone();
    DescriptorList ancestors;
    ResolveDescriptorPath(path, ancestors);
    for (uint32_t index = 0; index < ancestors.GetCount(); ++index)
        if (const RCPtr<LFontDescriptor>& font = (*ancestors.GetAt(index))->GetFont())
            running = font->ApplyTo(*running);
    inherited = running;
}

// ChooseLookBase hands this font to both look editors. A live control answers with the font it has
// now; otherwise the edited descriptor's own font is applied last, over what the path gives.
RCPtr<LFontDescriptor> LControlEditDlg::GetEffectiveFont() const
{
    if (m_editedControl)
        return GetControlFont(m_editedControl);
    RCPtr<LFontDescriptor> inherited, application;
    ComputeInheritedFonts(m_descriptorPath, inherited, application);
    // A path that names no registered skin has nothing to inherit: the default descriptor.
    if (!inherited)
        return LFontDescriptor::Create();
    const RCPtr<LFontDescriptor> own = m_editedDescriptor ? m_editedDescriptor->GetFont() : RCPtr<LFontDescriptor>();
    return own ? own->ApplyTo(*inherited) : inherited;
}

// A live control inherits its parent's font, and the application font is then the system font.
// Without one, both are worked out from the descriptor path.
void LControlEditDlg::GetInheritedFonts(RCPtr<LFontDescriptor>& inherited, RCPtr<LFontDescriptor>& application) const
{
    if (!m_editedControl) {
        ComputeInheritedFonts(m_descriptorPath, inherited, application);
        return;
    }
    application = GetSystemFontDescriptor();
    LControl* parent = m_editedControl->GetParent();
    // With no parent the two outputs are the same object.
    inherited = parent != nullptr ? GetControlFont(RCPtr<LControl>(parent)) : application;
}

// --- the go-to-child menu ----------------------------------------------------------------------

void LControlEditDlg::FillChildrenMenu(const RCPtr<LMenuDescriptor>& menu, const RCPtr<LControlDescriptor>& descriptor)
{
    if (!menu || !descriptor || !descriptor->GetSkinDescriptor())
        return;
    // CollectChildrenMenuShape has to walk the children in this same order. If only one of the two
    // changes, RebuildChildrenMenu may keep an outdated menu.
    const SubControlList& list = *descriptor->GetSkinDescriptor()->GetSubControls();
    for (uint32_t index = 0; index < list.GetCount(); ++index) {
        const RCPtr<LControlDescriptor>& child = *list.GetAt(index);
        // Taken before the insert, this is where the new item goes; the recursion fetches the item
        // by it to put the grandchildren underneath.
        const uint32_t position = menu->GetItemCount();
        // A failed insert skips the child with its whole branch, since there is no new item to
        // hold them.
        if (Failed(menu->InsertItem(position, child ? child->GetControlName() : WideString(),
                WideString(NID_MENU_GOTO_CHILD_APP), 1, 0)))
            continue;
        const RCPtr<LControlDescriptor> grandChild = child;
        if (grandChild && grandChild->GetSkinDescriptor() && grandChild->GetSkinDescriptor()->GetSubControls()->GetCount() > 0)
            FillChildrenMenu(RCPtr<LMenuDescriptor>(menu->GetItem(position).Get()), grandChild);
    }
}

} // namespace KX
