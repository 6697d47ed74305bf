/*
 * Shows one font override in a set of child controls and turns the state of those controls back
 * into a font descriptor. Initialize binds the children, fills the lists and registers one
 * handler, and it has to succeed before the panel can show a font. SetFontSelection then stores
 * the fallback values and sets every control, OnControlChanged keeps the controls consistent as
 * the user edits, and GetFontSelection builds a new descriptor from what is checked. These paths
 * share m_loading, which silences the handler while code rather than the user changes the
 * controls, and the two Defaults members, which supply what a property shows when it is not
 * overridden.
 */
#include "KXFramework/SkinEditor/FontSelectionPanel.h"

#include "KXFramework/SkinEditor/ControlEditorChildren.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/Renderer/FontRenderer/Font.h"

#include <stdexcept>

namespace KX {

namespace {

constexpr char kInitialize[] = "KX::LFontSelectionPanel::Initialize";
constexpr char kSource[] = "FontSelectionPanel";

// The array takes its length from kFamilyCount, so both must change together. Too many names for
// the count fail to compile, but too few compile and leave null pointers at the end, which
// FillFontFamilyList would hand to WideString. The order here is the order of the family box.
constexpr const char16_t* kBuiltInFamilies[LFontSelectionPanel::kFamilyCount] = {
    u"Avenir Medium", u"Abadi MT Condensed Light", u"Aharoni", u"Aharoni Bold", u"Aldhabi", u"AlternateGothic2 BT",
    u"Andale Mono", u"Andalus", u"Angsana New", u"AngsanaUPC", u"Aparajita", u"Apple Chancery",
    u"Arabic Typesetting", u"Arial", u"Arial Black", u"Arial narrow", u"Arial Nova", u"Arial Rounded MT Bold",
    u"Arnoldboecklin", u"Avanta Garde", u"Bahnschrift", u"Bahnschrift Light", u"Bahnschrift SemiBold",
    u"Bahnschrift SemiLight", u"Baskerville", u"Batang", u"BatangChe", u"Big Caslon", u"BIZ UDGothic",
    u"BIZ UDMincho Medium", u"Blippo", u"Bodoni MT", u"Book Antiqua", u"Bookman", u"Bradley Hand",
    u"Browallia New", u"BrowalliaUPC", u"Brush Script MT", u"Brush Script Std", u"Brushstroke", u"Calibri",
    u"Calibri Light", u"Calisto MT", u"Cambodian", u"Cambria", u"Cambria Math", u"Candara", u"Century Gothic",
    u"Chalkduster", u"Cherokee", u"Comic Sans", u"Comic Sans MS", u"Consolas", u"Constantia", u"Copperplate",
    u"Copperplate Gothic Light", u"Copperplate Gothic Bold", u"Corbel", u"Cordia New", u"CordiaUPC",
    u"Coronetscript", u"Courier", u"Courier New", u"DaunPenh", u"David", u"DengXian", u"DFKai-SB", u"Didot",
    u"DilleniaUPC", u"DokChampa", u"Dotum", u"DotumChe", u"Ebrima", u"Estrangelo Edessa", u"EucrosiaUPC",
    u"Euphemia", u"FangSong", u"Florence", u"Franklin Gothic Medium", u"FrankRuehl", u"FreesiaUPC", u"Futara",
    u"Gabriola", u"Gadugi", u"Garamond", u"Gautami", u"Geneva", u"Georgia", u"Georgia Pro", u"Gill Sans",
    u"Gill Sans Nova", u"Gisha", u"Goudy Old Style", u"Gulim", u"GulimChe", u"Gungsuh", u"GungsuhChe", u"Hebrew",
    u"Hoefler Text", u"HoloLens MDL2 Assets", u"Impact", u"Ink Free", u"IrisUPC", u"Iskoola Pota",
    u"Instrument Sans", u"Instrument Sans SemiBold", u"Japanese", u"JasmineUPC", u"Javanese Text", u"Jazz LET",
    u"KaiTi", u"Kalinga", u"Kartika", u"Khmer UI", u"KodchiangUPC", u"Kokila", u"Korean", u"Lao", u"Lao UI",
    u"Latha", u"Leelawadee", u"Leelawadee UI", u"Leelawadee UI Semilight", u"Levenim MT", u"LilyUPC",
    u"Lucida Bright", u"Lucida Console", u"Lucida Handwriting", u"Lucida Sans", u"Lucida Sans Typewriter",
    u"Lucida Sans Unicode", u"Lucidatypewriter", u"Luminari", u"Malgun Gothic", u"Malgun Gothic Semilight",
    u"Mangal", u"Marker Felt", u"Marlett", u"Meiryo", u"Meiryo UI", u"Microsoft Himalaya", u"Microsoft JhengHei",
    u"Microsoft JhengHei UI", u"Microsoft New Tai Lue", u"Microsoft PhagsPa", u"Microsoft Sans Serif",
    u"Microsoft Tai Le", u"Microsoft Uighur", u"Microsoft YaHei", u"Microsoft YaHei UI", u"Microsoft Yi Baiti",
    u"MingLiU", u"MingLiU_HKSCS", u"MingLiU_HKSCS-ExtB", u"MingLiU-ExtB", u"Miriam", u"Monaco", u"Mongolian Baiti",
    u"Montserrat", u"Montserrat Medium", u"MoolBoran", u"MS Gothic", u"MS Mincho", u"MS PGothic", u"MS PMincho",
    u"MS UI Gothic", u"MV Boli", u"Myanmar Text", u"Narkisim", u"Neue Haas Grotesk Text Pro",
    u"New Century Schoolbook", u"News Gothic MT", u"Nirmala UI", u"No automatic language associations", u"Noto",
    u"NSimSun", u"Nyala", u"Nunito", u"Oldtown", u"Optima", u"Palatino", u"Palatino Linotype", u"papyrus",
    u"Parkavenue", u"Perpetua", u"Plantagenet Cherokee", u"PMingLiU", u"Raavi", u"Rockwell",
    u"Rockwell Extra Bold", u"Rockwell Nova", u"Rockwell Nova Cond", u"Rockwell Nova Extra Bold", u"Rod",
    u"Sakkal Majalla", u"Sanskrit Text", u"Segoe MDL2 Assets", u"Segoe Print", u"Segoe Script", u"Segoe UI",
    u"Segoe UI Emoji", u"Segoe UI Historic", u"Segoe UI Symbol", u"Shonar Bangla", u"Shruti", u"SimHei", u"SimKai",
    u"Simplified Arabic", u"Simplified Chinese", u"SimSun", u"SimSun-ExtB", u"Sitka", u"Snell Roundhan",
    u"Stencil Std", u"Sylfaen", u"Symbol", u"Tahoma", u"Thai", u"Times New Roman", u"Traditional Arabic",
    u"Traditional Chinese", u"Trattatello", u"Trebuchet MS", u"Tunga", u"UD Digi Kyokasho",
    u"UD Digi KyoKasho NK-R", u"UD Digi KyoKasho NP-R", u"UD Digi KyoKasho N-R", u"Urdu Typesetting",
    u"URW Chancery", u"Utsaah", u"Vani", u"Verdana", u"Verdana Pro", u"Vijaya", u"Vrinda", u"Webdings",
    u"Westminster", u"Wingdings", u"Yu Gothic", u"Yu Gothic UI", u"Yu Mincho", u"Zapf Chancery",
};

// The index of an item is the style value: bits 1 bold, 2 italic, 4 underline, 8 strikeout.
constexpr const char16_t* kStyleNames[LFontSelectionPanel::kStyleCount] = {u"REGULAR", u"BOLD", u"ITALIC",
    u"BOLD_ITALIC", u"UNDERLINE", u"UNDERLINE_BOLD", u"UNDERLINE_ITALIC", u"UNDERLINE_BOLD_ITALIC", u"STRIKEOUT",
    u"STRIKEOUT_BOLD", u"STRIKEOUT_ITALIC", u"STRIKEOUT_BOLD_ITALIC", u"STRIKEOUT_UNDERLINE",
    u"STRIKEOUT_UNDERLINE_BOLD", u"STRIKEOUT_UNDERLINE_ITALIC", u"STRIKEOUT_UNDERLINE_BOLD_ITALIC"};

// The line comes in as a parameter because __LINE__ written here would give this line for every
// child, while each caller passes its own and so tells the bindings apart.
template <class T>
RCPtr<T> Child(const LControl& parent, const char16_t* name, int line)
{
    return ControlEditorChildren::Bind<T>(parent, name, kInitialize, kSource, line);
}

// A button's checked state is set through its normalized value, 1.0 for checked and 0.0 for
// unchecked. This can raise the same value notification as a click, so callers in this class set
// m_loading first.
void SetChecked(LButton& button, bool checked)
{
    button.SetNormalizedValue(checked ? 1.0 : 0.0);
}

} // namespace

const char16_t* const* LFontSelectionPanel::GetBuiltInFamilies() noexcept
{
    return kBuiltInFamilies;
}

// Yields null for a style outside 0 to 15, which includes the -1 that stands for an unset style.
// Style 3 is bold 1 plus italic 2 and gives BOLD_ITALIC; style 12 is underline 4 plus strikeout 8
// and gives STRIKEOUT_UNDERLINE.
const char16_t* LFontSelectionPanel::GetStyleName(int32_t style) noexcept
{
    return style >= 0 && style < kStyleCount ? kStyleNames[style] : nullptr;
}

HRESULT LFontSelectionPanel::Initialize()
{
    const HRESULT result = LPanel::Initialize();
    if (Failed(result))
        return result;
    // RegisterChildren goes through m_handler, so the handler is created before any of the wiring
    // below.
    CreateHandler();
    // Set before the children are touched, since filling lists and setting ranges on registered
    // controls must not be taken for user edits. It is cleared only once everything below has
    // succeeded.
    m_loading = true;
    try {
        BindChildren();
        RegisterChildren();
        StringArrayT<char16_t, char> families;
        FillFontFamilyList(families);
        FillCombo(*m_fontBox, families);
        StringArrayT<char16_t, char> styles;
        // Items are added in array order without gaps, which makes the selected index of the style
        // box equal to the style value that LoadStyle and GetFontSelection exchange with it.
        for (const char16_t* style : kStyleNames)
            styles.Add(WideString(style));
        FillCombo(*m_styleBox, styles);
        ApplyAppEditorLabels();
    } catch (const std::runtime_error&) {
        // The loading flag stays set: a panel that is not whole reports nothing.
        return E_FAIL;
    }
    m_loading = false;
    return S_OK;
}

// The order matters at the end: m_sizeBox is bound last, so a non-null m_sizeBox tells
// SetFontSelection and GetFontSelection that every other child was bound as well. A child added
// after it would not be covered by that test.
void LFontSelectionPanel::BindChildren()
{
    m_overrideName = Child<LButton>(*this, u"buttonOverrideFontName", __LINE__);
    m_overrideStyle = Child<LButton>(*this, u"buttonOverrideFontStyle", __LINE__);
    m_overrideSize = Child<LButton>(*this, u"buttonOverrideFontSize", __LINE__);
    // The two source buttons sit inside this container and are looked up in it rather than in the
    // panel. The container itself is needed only for that lookup and is not kept as a member.
    const RCPtr<LControl> inherits = Child<LControl>(*this, u"inheritsFromPanel", __LINE__);
    m_fromParent = Child<LButton>(*inherits, u"buttonFromParent", __LINE__);
    m_fromApp = Child<LButton>(*inherits, u"buttonFromApp", __LINE__);
    m_isRelative = Child<LButton>(*this, u"buttonIsRelative", __LINE__);
    m_fontBox = Child<LComboBox>(*this, u"comboBoxFont", __LINE__);
    m_styleBox = Child<LComboBox>(*this, u"comboBoxStyle", __LINE__);
    m_xOverflowBox = Child<LComboBox>(*this, u"comboBoxXTextOverflow", __LINE__);
    m_yOverflowBox = Child<LComboBox>(*this, u"comboBoxYTextOverflow", __LINE__);
    m_overrideXOverflow = Child<LButton>(*this, u"buttonOverrideXTextOverflow", __LINE__);
    m_overrideYOverflow = Child<LButton>(*this, u"buttonOverrideYTextOverflow", __LINE__);
    StringArrayT<char16_t, char> horizontal, vertical;
    // Axis 0 is horizontal and axis 1 vertical. Only the horizontal list has a third item, so
    // index 2 exists in the X box alone.
    FillTextOverflowList(0, horizontal);
    FillTextOverflowList(1, vertical);
    FillCombo(*m_xOverflowBox, horizontal);
    FillCombo(*m_yOverflowBox, vertical);
    m_sizeBox = Child<LNumericUpDown>(*this, u"numericUpDownFontSize", __LINE__);
    m_sizeBox->SetRange(kMinimumSize, kMaximumSize, 0);
    m_sizeBox->SetDecimalPlaces(2);
    m_sizeBox->increment = 0.5;
}

// Sends every listed child to the same method, which then tells them apart by the distributor.
// Buttons and the size box announce a changed value, combo boxes a changed selection. m_fromApp is
// left out, so a change of that button alone does not reach OnControlChanged.
void LFontSelectionPanel::RegisterChildren()
{
    const auto listen = [this](const RCPtr<LControl>& child, const WideChar* name) {
        m_handler->RegisterNotification(&LFontSelectionPanel::OnControlChanged,
                                        RCPtr<LNotificationDistributor>(child.Get()), name, 0);
    };
    for (const RCPtr<LButton>* button : {&m_fromParent, &m_isRelative})
        listen(RCPtr<LControl>(button->Get()), NID_VALUE_CHANGE);
    listen(RCPtr<LControl>(m_sizeBox.Get()), NID_VALUE_CHANGE);
    for (const RCPtr<LButton>* button : {&m_overrideName, &m_overrideStyle, &m_overrideSize, &m_overrideXOverflow,
                                         &m_overrideYOverflow})
        listen(RCPtr<LControl>(button->Get()), NID_VALUE_CHANGE);
    for (const RCPtr<LComboBox>* combo : {&m_fontBox, &m_styleBox, &m_xOverflowBox, &m_yOverflowBox})
        listen(RCPtr<LControl>(combo->Get()), NID_SELECTION_CHANGE);
}

// Sets the item count first, then writes each text to its slot, so that item i of the box is
// element i of the array. An empty array leaves the box with no items.
void LFontSelectionPanel::FillCombo(LComboBox& combo, const StringArrayT<char16_t, char>& texts)
{
    combo.SetItemCount(int32_t(texts.GetCount()));
    for (uint32_t index = 0; index < texts.GetCount(); ++index)
        combo.SetItemString(int32_t(index), *texts.GetAt(index));
}

// The application editor's dialog holds the panel inside its own section panels, so the dialog is
// sought among all the panel's ancestors, not only its direct parent.
bool LFontSelectionPanel::IsInAppEditorDialog() const
{
    // Starts at the parent, so the panel's own name is not compared, and ends at the control that
    // has no parent.
    for (LControl* ancestor = GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
        if (ancestor->GetName() == WideString(kAppEditorDialogName))
            return true;
    return false;
}

// Each button carries its alternative label as a string property of its own, so the text comes
// from the skin and not from this code. Needs the three buttons bound, hence its place after
// BindChildren.
void LFontSelectionPanel::ApplyAppEditorLabels()
{
    if (!IsInAppEditorDialog())
        return;
    m_overrideName->SetText(m_overrideName->GetStringProperty(WideString(u"LABEL_APP_FONT_NAME")));
    m_overrideStyle->SetText(m_overrideStyle->GetStringProperty(WideString(u"LABEL_APP_FONT_STYLE")));
    m_overrideSize->SetText(m_overrideSize->GetStringProperty(WideString(u"LABEL_APP_FONT_SIZE")));
}

HRESULT LFontSelectionPanel::FillFontFamilyList(StringArrayT<char16_t, char>& families)
{
    families.RemoveAll();
    for (const char16_t* family : kBuiltInFamilies)
        families.Add(WideString(family));
    // Walks from the end so that a removal shifts only items already checked. With three families
    // the indexes are 2, 1, 0; going upwards would skip the item that moves into a freed slot. The
    // test before the decrement also ends the loop correctly for an unsigned index and an empty
    // list.
    for (uint32_t index = families.GetCount(); index-- > 0;)
        if (!IsFontFamilyInstalled(*families.GetAt(index)))
            families.Remove(index, 1);
    return families.GetCount() > 0 ? S_OK : E_FAIL;
}

HRESULT LFontSelectionPanel::FillTextOverflowList(int32_t axis, StringArrayT<char16_t, char>& names)
{
    if (axis != 0 && axis != 1)
        return E_FAIL;
    // The position in the list is the stored overflow value: Clip is 0, Expand 1 and Wrap 2,
    // because GetFontSelection writes the selected index straight into the descriptor. New names
    // therefore belong at the end.
    names.Add(WideString(u"Clip"));
    names.Add(WideString(u"Expand"));
    if (axis == 0)
        names.Add(WideString(u"Wrap"));
    return S_OK;
}

// Follows the button as it stands now, not the flag last given to SetFontSelection, so a user's
// switch between the sources counts at the next change. Before the buttons are bound it falls back
// to the application's values. The reference points to a member and changes with it.
const LFontSelectionPanel::Defaults& LFontSelectionPanel::CurrentDefaults() const
{
    return m_fromParent && m_fromParent->IsChecked() ? m_parentDefaults : m_appDefaults;
}

// The first item from the top with exactly that text. A family the box does not offer (one that
// is not in the built-in list, or not installed here) leaves the box without a selection but still
// shown, so that reading the panel back keeps the family instead of emptying it.
void LFontSelectionPanel::SelectFamily(const WideString& family)
{
    // -1 means not found and also ends up as the index for no selection. The loop stops at the
    // first match, and without a list box it does not run at all.
    int32_t found = -1;
    const RCPtr<LListBox> list = m_fontBox->GetListBox();
    for (int32_t index = 0; list && index < list->GetItemCount() && found < 0; ++index)
        if (list->GetItemText(index) == family)
            found = index;
    // The text is set after the selection is cleared, so the unlisted family is the last thing
    // written to the box.
    m_fontBox->SetSelectedIndex(found);
    if (found < 0)
        m_fontBox->SetText(family);
}

// The size box holds a normalized value, so a size in its own units is converted on the way in.
// GetFontSelection does the opposite conversion on the way out.
void LFontSelectionPanel::SetSize(double size)
{
    m_sizeBox->SetNormalizedValue(m_sizeBox->ValueToNormalized(size));
}

HRESULT LFontSelectionPanel::SetFontSelection(const RCPtr<LFontDescriptor>& font, const RCPtr<LFontDescriptor>& appFont,
                                              const RCPtr<LFontDescriptor>& parentFont, bool inheritsFromParent)
{
    // Both checks come before anything is changed, so a refused call leaves the controls, the
    // defaults and m_loading as they were.
    if (!font)
        return E_INVALIDARG;
    if (!m_sizeBox)
        return E_FAIL;
    // The setters below can make the children send notifications. While this flag is set,
    // OnControlChanged returns at once, so loading neither alters other controls nor reports to
    // the host.
    m_loading = true;
    m_parentFont = parentFont;
    SetChecked(*m_fromParent, inheritsFromParent);
    SetChecked(*m_fromApp, !inheritsFromParent);
    SetChecked(*m_isRelative, font->sizeIsRelative);
    m_fromParent->SetEnabled(static_cast<bool>(parentFont));
    // Without an application font the values of the last call stay in force, or the initial ones
    // of Defaults if there was none.
    if (appFont)
        m_appDefaults = Defaults{appFont->family, appFont->size, appFont->style, appFont->xOverflow, appFont->yOverflow};
    // Refreshed only when the parent's font is actually in use; otherwise the earlier values
    // remain. The two overflow fields are not copied, because overflow falls back to the
    // application's values whichever source is chosen, as the LoadOverflow calls below show.
    if (parentFont && inheritsFromParent) {
        m_parentDefaults.family = parentFont->family;
        m_parentDefaults.size = parentFont->size;
        m_parentDefaults.style = parentFont->style;
    }
    const Defaults& defaults = inheritsFromParent ? m_parentDefaults : m_appDefaults;
    LoadFamily(*font, defaults);
    LoadStyle(*font, defaults);
    LoadSize(*font, defaults);
    LoadOverflow(*m_overrideXOverflow, *m_xOverflowBox, font->xOverflow, m_appDefaults.xOverflow);
    LoadOverflow(*m_overrideYOverflow, *m_yOverflowBox, font->yOverflow, m_appDefaults.yOverflow);
    m_loading = false;
    return S_OK;
}

// An empty family name is the mark for unset. The box then shows the fallback family but is
// disabled, and since the override button is unchecked, GetFontSelection does not read that name
// back.
void LFontSelectionPanel::LoadFamily(const LFontDescriptor& font, const Defaults& defaults)
{
    const bool overridden = !font.family.IsEmpty();
    SetChecked(*m_overrideName, overridden);
    SelectFamily(overridden ? font.family : defaults.family);
    m_fontBox->SetEnabled(overridden);
}

// Unset is -1 and not 0, because 0 is a real style, REGULAR. A font with style 0 thus shows as
// overridden with the first item selected, while -1 shows the fallback's style in a disabled box.
void LFontSelectionPanel::LoadStyle(const LFontDescriptor& font, const Defaults& defaults)
{
    const bool overridden = font.style != -1;
    SetChecked(*m_overrideStyle, overridden);
    m_styleBox->SetSelectedIndex(overridden ? font.style : defaults.style);
    m_styleBox->SetEnabled(overridden);
}

void LFontSelectionPanel::LoadSize(const LFontDescriptor& font, const Defaults& defaults)
{
    const bool overridden = font.size > 0.0f;
    SetChecked(*m_overrideSize, overridden);
    SetSize(font.size);
    m_sizeBox->SetEnabled(overridden);
    // An unset size has nothing to be relative to, so the box shows the fallback size and the
    // relative button cannot be used.
    if (!overridden) {
        SetSize(defaults.size);
        m_isRelative->SetEnabled(false);
    } else {
        m_isRelative->SetEnabled(font.sizeIsRelative);
    }
}

// Serves both axes; the caller pairs the button with its combo box. As with the style, -1 is
// unset, since 0 already means Clip. A value of 1 selects Expand and enables the box.
void LFontSelectionPanel::LoadOverflow(LButton& override, LComboBox& combo, int32_t value, int32_t fallback)
{
    const bool overridden = value != -1;
    SetChecked(override, overridden);
    combo.SetSelectedIndex(overridden ? value : fallback);
    combo.SetEnabled(overridden);
}

// The button is converted to its distributor base before the comparison, so both sides are
// pointers of the same type to the same part of the object. The null test keeps an unbound button
// from matching an empty distributor.
bool LFontSelectionPanel::Is(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LButton>& button) const
{
    return button && distributor.Get() == static_cast<LNotificationDistributor*>(button.Get());
}

// Checking an override button only enables its control, which keeps the fallback value as the
// starting point for editing. Unchecking disables the control and puts the fallback back on show.
// A source that matches no branch, such as a combo box or the size box, needs no adjustment and
// goes straight to the report.
int LFontSelectionPanel::OnControlChanged(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>&)
{
    if (m_loading)
        return 1;
    // The panel's own adjustments below must not report themselves.
    m_loading = true;
    const Defaults& defaults = CurrentDefaults();
    if (Is(distributor, m_overrideName)) {
        m_fontBox->SetEnabled(m_overrideName->IsChecked());
        if (!m_overrideName->IsChecked())
            SelectFamily(defaults.family);
    } else if (Is(distributor, m_overrideStyle)) {
        m_styleBox->SetEnabled(m_overrideStyle->IsChecked());
        if (!m_overrideStyle->IsChecked())
            m_styleBox->SetSelectedIndex(defaults.style);
    } else if (Is(distributor, m_overrideSize)) {
        const bool checked = m_overrideSize->IsChecked();
        m_sizeBox->SetEnabled(checked);
        m_isRelative->SetEnabled(checked);
        if (!checked) {
            // The relative flag belongs to an overridden size, so it is dropped along with the
            // override. m_loading is set here, so this change does not come back as a second
            // notification.
            SetChecked(*m_isRelative, false);
            SetSize(defaults.size);
        }
    } else if (Is(distributor, m_isRelative)) {
        // An absolute size makes no sense as a relative one and the reverse, so the number is
        // replaced on each switch: 0.0 when relative is turned on, the fallback size when it is
        // turned off.
        SetSize(m_isRelative->IsChecked() ? 0.0 : defaults.size);
    } else if (Is(distributor, m_overrideXOverflow)) {
        m_xOverflowBox->SetEnabled(m_overrideXOverflow->IsChecked());
        // Taken from m_appDefaults and not from the chosen defaults, since the overflow fields of
        // m_parentDefaults are not filled from the parent's font.
        if (!m_overrideXOverflow->IsChecked())
            m_xOverflowBox->SetSelectedIndex(m_appDefaults.xOverflow);
    } else if (Is(distributor, m_overrideYOverflow)) {
        m_yOverflowBox->SetEnabled(m_overrideYOverflow->IsChecked());
        if (!m_overrideYOverflow->IsChecked())
            m_yOverflowBox->SetSelectedIndex(m_appDefaults.yOverflow);
    }
    // Cleared before the report goes out, so a host that answers it by calling GetFontSelection or
    // SetFontSelection finds the panel in its normal state.
    m_loading = false;
    SendControlNotification(NID_VALUE_CHANGE, ConstRCPtr<LRefCountedObject>());
    return 1;
}

HRESULT LFontSelectionPanel::GetFontSelection(RCPtr<LFontDescriptor>& font, bool& inheritsFromParent) const
{
    font = LFontDescriptor::Create();
    inheritsFromParent = m_fromParent && m_fromParent->IsChecked();
    // Without bound children there is nothing to read, and the caller still gets a fresh
    // descriptor and a success code.
    if (!m_sizeBox)
        return S_OK;
    // Reads the text and not the selected item, because SelectFamily may have left a family in the
    // box that is not in its list.
    if (m_overrideName->IsChecked())
        font->family = m_fontBox->GetText();
    if (m_overrideStyle->IsChecked())
        font->style = m_styleBox->GetSelectedIndex();
    if (m_overrideSize->IsChecked()) {
        font->size = float(m_sizeBox->NormalizedToValue(m_sizeBox->GetNormalizedValue()));
        font->sizeIsRelative = m_isRelative->IsChecked();
    }
    // Overflow is written in both cases, with -1 for unset, which is the value LoadOverflow tests
    // for. The properties above are written only when overridden and otherwise keep what Create
    // gave them.
    font->xOverflow = m_overrideXOverflow->IsChecked() ? m_xOverflowBox->GetSelectedIndex() : -1;
    font->yOverflow = m_overrideYOverflow->IsChecked() ? m_yOverflowBox->GetSelectedIndex() : -1;
    return S_OK;
}

} // namespace KX
