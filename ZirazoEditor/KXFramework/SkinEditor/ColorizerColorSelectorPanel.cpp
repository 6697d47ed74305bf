/*
 * Lets the user choose one colour through three linked inputs: a combo box of named swatches, a
 * hexadecimal text and four channel fields. The channel fields hold the value that GetColor reads;
 * SetColor writes a colour into all inputs at once. A change in any input goes through
 * OnControlChanged, which works out the colour from the sender, calls SetColor and then notifies
 * the panel's listeners. m_updating stops the controls' own notifications during SetColor from
 * starting the same round again. The swatches live in one list shared by all panels, which the
 * first Initialize fills and the destructor may empty.
 */
#include "KXFramework/SkinEditor/ColorizerColorSelectorPanel.h"

#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Looks/Look.h"
#include "KXFramework/Controls/List/CheckedListBox.h"
#include "KXFramework/SkinEditor/ControlEditorChildren.h"
#include "KXFramework/ObjectBase/TaggableConstWrapper.h"
#include "KXFramework/Utilities/Graphics/Bitmap.h"
#include "KXFramework/Utilities/Graphics/Colorizer.h"

#include <cmath>
#include <cstdio>
#include <cwctype>
#include <stdexcept>
#include <string>

namespace KX {

namespace {

// Passed to Bind together with the line number of each lookup, to identify the place of the call.
constexpr char kInitialize[] = "KX::LColorizerColorSelectorPanel::Initialize";
constexpr char kSource[] = "ColorizerColorSelectorPanel";

using NamedColor = LColorizerColorSelectorPanel::NamedColor;

// The web's named colours without the "grey" spellings, plus Transparent in its alphabetical place.
constexpr NamedColor kNamedColors[] = {
    {u"AliceBlue", 0xFFF0F8FF}, {u"AntiqueWhite", 0xFFFAEBD7}, {u"Aqua", 0xFF00FFFF}, {u"Aquamarine", 0xFF7FFFD4},
    {u"Azure", 0xFFF0FFFF}, {u"Beige", 0xFFF5F5DC}, {u"Bisque", 0xFFFFE4C4}, {u"Black", 0xFF000000},
    {u"BlanchedAlmond", 0xFFFFEBCD}, {u"Blue", 0xFF0000FF}, {u"BlueViolet", 0xFF8A2BE2}, {u"Brown", 0xFFA52A2A},
    {u"BurlyWood", 0xFFDEB887}, {u"CadetBlue", 0xFF5F9EA0}, {u"Chartreuse", 0xFF7FFF00}, {u"Chocolate", 0xFFD2691E},
    {u"Coral", 0xFFFF7F50}, {u"CornflowerBlue", 0xFF6495ED}, {u"Cornsilk", 0xFFFFF8DC}, {u"Crimson", 0xFFDC143C},
    {u"Cyan", 0xFF00FFFF}, {u"DarkBlue", 0xFF00008B}, {u"DarkCyan", 0xFF008B8B}, {u"DarkGoldenrod", 0xFFB8860B},
    {u"DarkGray", 0xFFA9A9A9}, {u"DarkGreen", 0xFF006400}, {u"DarkKhaki", 0xFFBDB76B},
    {u"DarkMagenta", 0xFF8B008B}, {u"DarkOliveGreen", 0xFF556B2F}, {u"DarkOrange", 0xFFFF8C00},
    {u"DarkOrchid", 0xFF9932CC}, {u"DarkRed", 0xFF8B0000}, {u"DarkSalmon", 0xFFE9967A},
    {u"DarkSeaGreen", 0xFF8FBC8B}, {u"DarkSlateBlue", 0xFF483D8B}, {u"DarkSlateGray", 0xFF2F4F4F},
    {u"DarkTurquoise", 0xFF00CED1}, {u"DarkViolet", 0xFF9400D3}, {u"DeepPink", 0xFFFF1493},
    {u"DeepSkyBlue", 0xFF00BFFF}, {u"DimGray", 0xFF696969}, {u"DodgerBlue", 0xFF1E90FF},
    {u"Firebrick", 0xFFB22222}, {u"FloralWhite", 0xFFFFFAF0}, {u"ForestGreen", 0xFF228B22},
    {u"Fuchsia", 0xFFFF00FF}, {u"Gainsboro", 0xFFDCDCDC}, {u"GhostWhite", 0xFFF8F8FF}, {u"Gold", 0xFFFFD700},
    {u"Goldenrod", 0xFFDAA520}, {u"Gray", 0xFF808080}, {u"Green", 0xFF008000}, {u"GreenYellow", 0xFFADFF2F},
    {u"Honeydew", 0xFFF0FFF0}, {u"HotPink", 0xFFFF69B4}, {u"IndianRed", 0xFFCD5C5C}, {u"Indigo", 0xFF4B0082},
    {u"Ivory", 0xFFFFFFF0}, {u"Khaki", 0xFFF0E68C}, {u"Lavender", 0xFFE6E6FA}, {u"LavenderBlush", 0xFFFFF0F5},
    {u"LawnGreen", 0xFF7CFC00}, {u"LemonChiffon", 0xFFFFFACD}, {u"LightBlue", 0xFFADD8E6},
    {u"LightCoral", 0xFFF08080}, {u"LightCyan", 0xFFE0FFFF}, {u"LightGoldenrodYellow", 0xFFFAFAD2},
    {u"LightGray", 0xFFD3D3D3}, {u"LightGreen", 0xFF90EE90}, {u"LightPink", 0xFFFFB6C1},
    {u"LightSalmon", 0xFFFFA07A}, {u"LightSeaGreen", 0xFF20B2AA}, {u"LightSkyBlue", 0xFF87CEFA},
    {u"LightSlateGray", 0xFF778899}, {u"LightSteelBlue", 0xFFB0C4DE}, {u"LightYellow", 0xFFFFFFE0},
    {u"Lime", 0xFF00FF00}, {u"LimeGreen", 0xFF32CD32}, {u"Linen", 0xFFFAF0E6}, {u"Magenta", 0xFFFF00FF},
    {u"Maroon", 0xFF800000}, {u"MediumAquamarine", 0xFF66CDAA}, {u"MediumBlue", 0xFF0000CD},
    {u"MediumOrchid", 0xFFBA55D3}, {u"MediumPurple", 0xFF9370DB}, {u"MediumSeaGreen", 0xFF3CB371},
    {u"MediumSlateBlue", 0xFF7B68EE}, {u"MediumSpringGreen", 0xFF00FA9A}, {u"MediumTurquoise", 0xFF48D1CC},
    {u"MediumVioletRed", 0xFFC71585}, {u"MidnightBlue", 0xFF191970}, {u"MintCream", 0xFFF5FFFA},
    {u"MistyRose", 0xFFFFE4E1}, {u"Moccasin", 0xFFFFE4B5}, {u"NavajoWhite", 0xFFFFDEAD}, {u"Navy", 0xFF000080},
    {u"OldLace", 0xFFFDF5E6}, {u"Olive", 0xFF808000}, {u"OliveDrab", 0xFF6B8E23}, {u"Orange", 0xFFFFA500},
    {u"OrangeRed", 0xFFFF4500}, {u"Orchid", 0xFFDA70D6}, {u"PaleGoldenrod", 0xFFEEE8AA},
    {u"PaleGreen", 0xFF98FB98}, {u"PaleTurquoise", 0xFFAFEEEE}, {u"PaleVioletRed", 0xFFDB7093},
    {u"PapayaWhip", 0xFFFFEFD5}, {u"PeachPuff", 0xFFFFDAB9}, {u"Peru", 0xFFCD853F}, {u"Pink", 0xFFFFC0CB},
    {u"Plum", 0xFFDDA0DD}, {u"PowderBlue", 0xFFB0E0E6}, {u"Purple", 0xFF800080}, {u"Red", 0xFFFF0000},
    {u"RosyBrown", 0xFFBC8F8F}, {u"RoyalBlue", 0xFF4169E1}, {u"SaddleBrown", 0xFF8B4513}, {u"Salmon", 0xFFFA8072},
    {u"SandyBrown", 0xFFF4A460}, {u"SeaGreen", 0xFF2E8B57}, {u"SeaShell", 0xFFFFF5EE}, {u"Sienna", 0xFFA0522D},
    {u"Silver", 0xFFC0C0C0}, {u"SkyBlue", 0xFF87CEEB}, {u"SlateBlue", 0xFF6A5ACD}, {u"SlateGray", 0xFF708090},
    {u"Snow", 0xFFFFFAFA}, {u"SpringGreen", 0xFF00FF7F}, {u"SteelBlue", 0xFF4682B4}, {u"Tan", 0xFFD2B48C},
    {u"Teal", 0xFF008080}, {u"Thistle", 0xFFD8BFD8}, {u"Tomato", 0xFFFF6347}, {u"Transparent", 0x00FFFFFF},
    {u"Turquoise", 0xFF40E0D0}, {u"Violet", 0xFFEE82EE}, {u"Wheat", 0xFFF5DEB3}, {u"White", 0xFFFFFFFF},
    {u"WhiteSmoke", 0xFFF5F5F5}, {u"Yellow", 0xFFFFFF00}, {u"YellowGreen", 0xFF9ACD32},
};
// NamedColors copies the table by index into an array of this length, so an entry added or removed
// here needs the constant in the header changed as well.
static_assert(std::size(kNamedColors) == LColorizerColorSelectorPanel::kNamedColorCount);

// Initialize uses most of the results without a null test and turns a std::runtime_error into
// E_FAIL, so a required child that is missing has to surface as that exception.
template <class T>
RCPtr<T> Child(const LControl& parent, const char16_t* name, int line)
{
    return ControlEditorChildren::Bind<T>(parent, name, kInitialize, kSource, line);
}

// A missing control never counts as the sender; without the null test it would match a null
// distributor.
bool IsSender(const RCPtr<LNotificationDistributor>& distributor, const LControl* control)
{
    return control != nullptr && distributor.Get() == static_cast<const LNotificationDistributor*>(control);
}

int32_t RoundHalfAway(double value)
{
    return static_cast<int32_t>(std::lround(value));
}

// The up-down's value truncated toward zero, low eight bits.
uint32_t ChannelByte(const LNumericUpDown* upDown)
{
    if (upDown == nullptr)
        return 0;
    // The fraction is cut off, not rounded, so 254.9 gives 254. The mask keeps a channel from
    // spilling into its neighbour when GetColor packs the bytes: 256 would become 0. Going through
    // int64_t keeps the conversion of a negative value defined.
    return static_cast<uint32_t>(static_cast<int64_t>(upDown->GetCurrentValue())) & 0xFFu;
}

// Compares UTF-16 units one by one through towupper, so the case rules are those of the current C
// locale. Different lengths end the comparison early, which also makes the shared index valid for
// both buffers.
bool SameNameIgnoringCase(const WideString& a, const WideString& b)
{
    if (a.GetLength() != b.GetLength())
        return false;
    const char16_t* x = a.GetConstBuffer();
    const char16_t* y = b.GetConstBuffer();
    for (uint32_t i = 0; i < a.GetLength(); ++i)
        if (std::towupper(wint_t(x[i])) != std::towupper(wint_t(y[i])))
            return false;
    return true;
}

// The colorizer of a list entry's swatch; none for anything else.
const LColorizer* EntryColorizer(const RCPtr<LRefCountedObject>& entry)
{
    // Unwraps the layers that FillSharedList puts together: wrapper, bitmap, colorizer. A null at
    // any step gives null. The raw pointer is borrowed from the swatch and must not be kept beyond
    // the list entry.
    const auto* wrapper = dynamic_cast<const LTaggableConstWrapper*>(entry.Get());
    const auto* swatch = wrapper ? dynamic_cast<const LBitmap*>(wrapper->GetObject().Get()) : nullptr;
    return swatch ? swatch->GetColorizer().Get() : nullptr;
}

// Null if the entry is not a wrapper or its wrapped object is not a bitmap, as with an entry whose
// swatch could not be made.
ConstRCPtr<LBitmap> EntrySwatch(const RCPtr<LRefCountedObject>& entry)
{
    const auto* wrapper = dynamic_cast<const LTaggableConstWrapper*>(entry.Get());
    return wrapper ? ConstRCPtr<LBitmap>(dynamic_cast<const LBitmap*>(wrapper->GetObject().Get())) : ConstRCPtr<LBitmap>();
}

// Scales a channel from 0..1 to 0..255 without rounding: 0.5 becomes 127.5. The control takes a
// normalized position, so the value is first converted by the control's own range, which therefore
// has to be set beforehand.
void SetChannel(LNumericUpDown* upDown, float channel)
{
    if (upDown == nullptr)
        return;
    const double value = double(channel) * 255.0;
    upDown->SetNormalizedValue(upDown->ValueToNormalized(value));
}

// Adds one entry per table row in table order, even when no swatch results. OnControlChanged
// relies on this when it uses a list index to look up kNamedColors.
void FillSharedList(LColorizerColorSelectorPanel::SwatchList& list, BitmapSize size)
{
    for (const NamedColor& named : kNamedColors) {
        ColorF color;
        color.SetARGB(named.argb);
        ConstRCPtr<LColorizer> colorizer = LColorizer::GetColorizer(WideString(named.name), color, LColorizer::kSolid);
        const ConstRCPtr<LBitmap> swatch = colorizer
            ? LBitmap::ApplyColorizer(colorizer, 1.0f, size, ConstRCPtr<LBitmap>(), ConstRCPtr<LBitmap>())
            : ConstRCPtr<LBitmap>();
        list.Add(RCPtr<LRefCountedObject>(LTaggableConstWrapper::Create(ConstRCPtr<LRefCountedObject>(swatch.Get())).Get()));
    }
}

} // namespace

// The array is built on the first call and shared afterwards; C++ makes this initialisation of a
// local static thread-safe.
const std::array<NamedColor, LColorizerColorSelectorPanel::kNamedColorCount>& LColorizerColorSelectorPanel::NamedColors()
{
    static const std::array<NamedColor, kNamedColorCount> colors = [] {
        std::array<NamedColor, kNamedColorCount> result{};
        for (size_t i = 0; i < result.size(); ++i)
            result[i] = kNamedColors[i];
        return result;
    }();
    return colors;
}

// The static pointer holds one reference for the life of the program, so a count of 1 means that
// no one else holds the list. The destructor tests for exactly that.
const RCPtr<LColorizerColorSelectorPanel::SwatchList>& LColorizerColorSelectorPanel::GetSharedColorList()
{
    static const RCPtr<SwatchList> list = SwatchList::Create();
    return list;
}

LColorizerColorSelectorPanel::~LColorizerColorSelectorPanel()
{
    // Nobody but the holder refers to the list: empty it, so that the next panel fills it again.
    const RCPtr<SwatchList>& list = GetSharedColorList();
    if (list && list->GetReferenceCount() == 1)
        list->RemoveAll();
}

HRESULT LColorizerColorSelectorPanel::Initialize()
{
    const HRESULT result = LPanel::Initialize();
    if (Failed(result))
        return result;
    CreateHandler();
    try {
        m_comboBox = Child<LCheckedComboBox>(*this, u"comboBoxColor", __LINE__);
        m_comboBox->SetCheckBoxPassive(true);
        if (m_comboBox->GetCheckedListBox())
            m_comboBox->GetCheckedListBox()->SetCheckBoxesPassive(true);

        const RCPtr<SwatchList>& list = GetSharedColorList();
        // Only a panel that finds the list empty measures and fills it; later panels reuse those
        // swatches at the size they were made. To measure the check box, a blank item is inserted
        // for a moment and removed again before the real items arrive. 16 by 16 stands if
        // GetCheckBoxSize leaves the values alone.
        if (list->GetCount() == 0) {
            m_comboBox->InsertItem(-1, CreateStringable(WideString()));
            int32_t width = 16, height = 16;
            m_comboBox->GetCheckBoxSize(width, height);
            if (m_comboBox->GetListBox()) {
                m_comboBox->SetSelectedIndex(-1);
                m_comboBox->GetListBox()->RemoveAllItems();
            }
            FillSharedList(*list, BitmapSize{width, height});
        }
        m_comboBox->SetItemTexts(list);
        // Text and icon of item i both come from list entry i, so the two stay in step.
        for (uint32_t i = 0; i < list->GetCount(); ++i)
            m_comboBox->SetItemIcon(int32_t(i), EntrySwatch(*list->GetAt(i)));

        m_hexPanel = Child<LControl>(*this, u"hexPanel", __LINE__);
        m_textBox = Child<LTextBox>(*m_hexPanel, u"textBox", __LINE__);
        m_textBox->SetCharacterFilter(Text(kHexCharacters), true);
        // Eight digits are a full AARRGGBB value, the same length that SetColor writes.
        m_textBox->SetMaxLength(8);

        m_rgbPanel = Child<LControl>(*this, u"rgbPanel", __LINE__);
        m_r = Child<LNumericUpDown>(*m_rgbPanel, u"numericUpDownR", __LINE__);
        m_g = Child<LNumericUpDown>(*m_rgbPanel, u"numericUpDownG", __LINE__);
        m_b = Child<LNumericUpDown>(*m_rgbPanel, u"numericUpDownB", __LINE__);
        m_a = Child<LNumericUpDown>(*m_rgbPanel, u"numericUpDownA", __LINE__);
        // The range comes first, since the alpha value set next and SetChannel's normalized values
        // depend on it. All four children are bound by now, so the pointers are used unchecked.
        for (LNumericUpDown* upDown : {m_r.Get(), m_g.Get(), m_b.Get(), m_a.Get()})
            upDown->SetRange(0.0, 255.0, 0);
        // The panel starts with an opaque colour. As the listeners are attached only below, this
        // does not reach OnControlChanged.
        m_a->SetValue(255.0);

        Listen(RCPtr<LControl>(m_comboBox.Get()), NID_SELECTION_CHANGE, &LColorizerColorSelectorPanel::OnControlChanged);
        for (LNumericUpDown* upDown : {m_r.Get(), m_g.Get(), m_b.Get(), m_a.Get()})
            Listen(RCPtr<LControl>(upDown), NID_VALUE_CHANGE, &LColorizerColorSelectorPanel::OnControlChanged);
        Listen(RCPtr<LControl>(m_textBox.Get()), NID_TEXTBOX_VALIDATED, &LColorizerColorSelectorPanel::OnControlChanged);

        // Reads the colour from the channel fields and writes it back through SetColor, so that
        // the text and the combo box agree with them from the start. With red, green and blue at 0
        // and alpha at 255 the text becomes "FF000000".
        ColorF start;
        GetColor(start);
        SetColor(start);
    } catch (const std::runtime_error&) {
        return E_FAIL;
    }
    m_updating = false;
    return S_OK;
}

// Packs the four bytes as alpha, red, green, blue from the top: 255, 100, 149 and 237 give
// 0xFF6495ED. A channel field that is not bound counts as 0, so the method also works before
// Initialize has finished.
void LColorizerColorSelectorPanel::GetColor(ColorF& color) const
{
    const uint32_t argb = (ChannelByte(m_a.Get()) << 24) | (ChannelByte(m_r.Get()) << 16) |
                          (ChannelByte(m_g.Get()) << 8) | ChannelByte(m_b.Get());
    color = ColorF{};
    color.SetARGB(argb);
}

// Shows a colour in every input without notifying the panel's listeners; OnControlChanged does
// that after this call. Each control is optional here, so a partly bound panel shows what it can.
void LColorizerColorSelectorPanel::SetColor(const ColorF& color)
{
    m_updating = true;
    SetChannel(m_r.Get(), color.r);
    SetChannel(m_g.Get(), color.g);
    SetChannel(m_b.Get(), color.b);
    SetChannel(m_a.Get(), color.a);
    if (m_textBox) {
        char text[16];
        // Leading zeros are kept, so 0x000000FF is written as "000000FF" and the alpha digits
        // always stand first. Eight digits and the terminator fit well within the buffer.
        std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(color.ToARGB()));
        m_textBox->SetText(Text(WideString(text)));
    }
    if (m_comboBox) {
        int32_t width = 0, height = 0;
        // The swatch takes the size of the combo box's look, or the rounded size of the control if
        // there is none. With a width or height of 0 or less, the selection and the swatch are
        // left as they are.
        if (const RCPtr<LLook>& look = m_comboBox->GetLook(-1)) {
            width = look->GetSize().x;
            height = look->GetSize().y;
        } else {
            width = RoundHalfAway(m_comboBox->GetSize().x);
            height = RoundHalfAway(m_comboBox->GetSize().y);
        }
        if (width > 0 && height > 0) {
            const ConstRCPtr<LColorizer> colorizer = LColorizer::GetAnonymousColorizer(color, LColorizer::kSolid);
            const RCPtr<SwatchList>& list = GetSharedColorList();
            ConstRCPtr<LBitmap> swatch;
            int32_t found = -1;
            for (uint32_t i = 0; i < list->GetCount() && found < 0; ++i) {
                const LColorizer* entry = EntryColorizer(*list->GetAt(i));
                // Colour alone does not single out an entry: Aqua and Cyan are both 0xFF00FFFF,
                // and Fuchsia and Magenta share a value too. The name has to match as well, and
                // the first match ends the loop.
                if (entry != nullptr && colorizer && entry->IsEqual(colorizer.Get()) &&
                    SameNameIgnoringCase(entry->GetName(), colorizer->GetName()))
                    found = int32_t(i);
            }
            if (found >= 0) {
                m_comboBox->SetSelectedIndex(found);
                swatch = EntrySwatch(*list->GetAt(uint32_t(found)));
            } else {
                try {
                    swatch = LBitmap::ApplyColorizer(colorizer, 1.0f, BitmapSize{width, height}, ConstRCPtr<LBitmap>(),
                                                     ConstRCPtr<LBitmap>());
                } catch (const std::runtime_error&) {
                    // No swatch could be made: the combo box shows none rather than the handler failing.
                }
                // A colour that matches no entry must not leave the previous name standing, so
                // both the selection and the text are cleared.
                m_comboBox->SetSelectedIndex(-1);
                m_comboBox->SetText(Text());
            }
            // Counts down with the decrement inside the test, which is how an unsigned index can
            // reach 0 without wrapping: three looks give 2, 1, 0, and none gives no pass at all.
            for (uint32_t look = m_comboBox->GetLookCount(); look-- > 0;)
                if (m_comboBox->GetLook(int32_t(look)))
                    m_comboBox->UpdateLook(swatch, 1, int32_t(look), true);
        }
    }
    m_updating = false;
}

// The sender decides which input is believed, because the others still show the old colour at this
// moment. A combo box without a selection falls through to the channel fields, as does any sender
// that is not the text box.
int LColorizerColorSelectorPanel::OnControlChanged(const RCPtr<LNotificationDistributor>& distributor,
                                                   const RCPtr<LNotification>&)
{
    if (m_updating)
        return 1;
    ColorF color;
    if (IsSender(distributor, m_comboBox.Get()) && m_comboBox->GetSelectedIndex() >= 0) {
        const RCPtr<SwatchList>& list = GetSharedColorList();
        const uint32_t index = uint32_t(m_comboBox->GetSelectedIndex());
        const LColorizer* entry = index < list->GetCount() ? EntryColorizer(*list->GetAt(index)) : nullptr;
        if (entry != nullptr) {
            color = entry->GetColor();
        } else if (index < kNamedColorCount) {
            // Used when the entry has no swatch to take a colorizer from; list and table share
            // their order, so the index still finds the colour. An index beyond the table keeps
            // the current colour.
            color.SetARGB(kNamedColors[index].argb);
        } else {
            GetColor(color);
        }
        const uint32_t alpha = ChannelByte(m_a.Get());
        // A named colour replaces red, green and blue but takes over the current transparency: Red
        // chosen at alpha 128 becomes 0x80FF0000. At alpha 0 the entry's own alpha stays, so that
        // choosing Red from a fully transparent state gives a visible colour.
        if (alpha != 0)
            color.a = float(alpha) / 255.0f;
    } else if (IsSender(distributor, m_textBox.Get())) {
        const WideString text(m_textBox->GetText());
        std::string narrow;
        // SetFromHexText takes a narrow string, so each UTF-16 unit is cut to seven bits.
        // Hexadecimal digits are ASCII and pass unchanged.
        for (uint32_t i = 0; i < text.GetLength(); ++i)
            narrow.push_back(static_cast<char>(text.GetConstBuffer()[i] & 0x7F));
        color = ColorF{};
        color.SetFromHexText(narrow.c_str());
    } else {
        GetColor(color);
    }
    // Brings the other inputs into line first, so a listener that answers the notification by
    // calling GetColor reads the new colour. The notification itself carries no payload.
    SetColor(color);
    SendControlNotification(NID_VALUE_CHANGE, ConstRCPtr<LRefCountedObject>());
    return 1;
}

} // namespace KX
