// The text box measured with the GDI+ renderer, as the editor draws: one character typed at the
// end of a 64-character name (the librarian's name fields), and CharacterFromPoint on a line of
// 200 characters.

#include "tests/ZirazoEditor/KXFramework/Controls/TextBoxTestSupport.h"

#include "KXFramework/Renderer/ApplicationRenderer.h"
#include "KXFramework/Renderer/Gdi/GDIRenderer.h"

#include <benchmark/benchmark.h>

namespace {

using namespace KX;
using namespace KX::Testing;

// Builds a text box inside a plain panel attached to a window, drawing through the real GDI+
// renderer. The members below are initialized before the constructor body runs, so the body can
// already use gdi, app and window. A benchmark must check box before using it.
struct TextBoxScene {
    explicit TextBoxScene(double width)
    {
        // The lambda holds its own reference to the renderer, which therefore lives at least until
        // the destructor replaces the source.
        SetApplicationRendererSource([r = gdi] { return RCPtr<LRenderer>(r); });
        const RCPtr<LControlFactory>& factory = app->GetControlFactory();
        factory->RegisterControlClass(WideString(LTextBox::kSkinClassName), &LControl::Create<LTextBox>);
        RCPtr<LControlDescriptor> panel = Descriptor(kPanelClassName, u"top", u"Test.Owner", u"Plain");
        panel->SetLayout(PlacedLayout({0, 0, width + 20, 60}));
        top = factory->CreateControl(panel, {});
        top->SetRect({0, 0, width + 20, 60});
        LControl::SetRootWindow(top, window);
        RCPtr<LControlDescriptor> descriptor = Descriptor(LTextBox::kSkinClassName, u"box", u"Test.Owner", u"Plain");
        descriptor->SetLayout(PlacedLayout({10, 10, width, 24}, 1));
        descriptor->GetSkinDescriptor()->SetLookList(TextBoxLooks());
        // The cast gives null if the factory returned nothing or a control of another class. The
        // constructor doesn't report this; the benchmarks test box and skip with an error.
        box = RCPtr<LTextBox>(dynamic_cast<LTextBox*>(factory->CreateControl(descriptor, top).Get()));
    }
    ~TextBoxScene()
    {
        // Detaches the controls from the window and clears the global renderer source while all
        // members still exist, since they are destroyed only after this body ends.
        LControl::SetRootWindow(top, {});
        SetApplicationRendererSource(nullptr);
    }

    RCPtr<LGDIRenderer> gdi{new LGDIRenderer()};
    RCPtr<ClockedApp> app{new ClockedApp()};
    RCPtr<TextBoxWindow> window{new TextBoxWindow()};
    RCPtr<LControl> top;
    RCPtr<LTextBox> box;
};

// Repeats the 24 characters of words up to the wanted length. Name(64) is two full copies and the
// first 16 characters, ending in "Stri". The 24 must match the literal's length.
WideString Name(int32_t length)
{
    const char16_t* words = u"Warm Analog Strings Pad ";
    WideString text;
    for (int32_t index = 0; index < length; ++index)
        text += words[index % 24];
    return text;
}

void BM_TextBox_TypeIntoA64CharacterName(benchmark::State& state)
{
    TextBoxScene scene(300);
    if (!scene.box) {
        state.SkipWithError("the text box was not built");
        return;
    }
    LTextBox& box = *scene.box;
    box.SetAutoScroll(0, true);
    box.SetFocus(true);
    const WideString name = Name(64);
    // One key event is built up front and reused, so creating it isn't part of the measured key
    // press.
    const RCPtr<LKeyParam> character = KeyEvent(KeyCode::FromCharacter(u'x', 0));
    for (auto _ : state) {
        // Without this reset the name would grow by a character with each iteration and the cost
        // would drift. Position 64 puts the caret behind the last character, and only the key
        // press itself is timed.
        state.PauseTiming();
        box.SetText(name);
        box.SetCaretPosition(64, true);
        state.ResumeTiming();
        benchmark::DoNotOptimize(box.OnKeyHook(character));
    }
    // Shows that the key press took effect: 65 if the character was inserted into the 64, still 64
    // if it was refused.
    state.counters["length"] = box.GetTextLength();
}
BENCHMARK(BM_TextBox_TypeIntoA64CharacterName);

void BM_TextBox_CharacterFromPointOn200Characters(benchmark::State& state)
{
    TextBoxScene scene(1600);
    if (!scene.box) {
        state.SkipWithError("the text box was not built");
        return;
    }
    LTextBox& box = *scene.box;
    box.SetText(Name(200));
    const RectT<float> area = box.GetTextArea();
    // Moves 97 pixels for each call and wraps at the width. With a width of 1590, for example, it
    // runs 97, 194 and so on to 1552, then 1649 wraps to 59, so later passes hit different points.
    int32_t x = 0;
    int32_t found = 0;
    for (auto _ : state) {
        // Points across the whole line, so the bisection runs to every depth.
        x = (x + 97) % int32_t(area.width);
        found = box.CharacterFromPoint({int32_t(area.x) + x, 12});
        benchmark::DoNotOptimize(found);
    }
    state.counters["lastIndex"] = found;
}
BENCHMARK(BM_TextBox_CharacterFromPointOn200Characters);

// The first question after the text changed: no character of the line is measured yet.
void BM_TextBox_CharacterFromPointOn200CharactersFirstAfterAChange(benchmark::State& state)
{
    TextBoxScene scene(1600);
    if (!scene.box) {
        state.SkipWithError("the text box was not built");
        return;
    }
    LTextBox& box = *scene.box;
    // Both texts have 200 characters, but the leading x shifts the rest by one. Taking them in
    // turn makes each SetText a real change.
    const WideString texts[2] = {Name(200), WideString(u"x") + Name(199)};
    const RectT<float> area = box.GetTextArea();
    int32_t turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The index flips before use, so the order is texts[1], texts[0], texts[1]. Setting the
        // text stays outside the timing, leaving just the one query that follows it.
        box.SetText(texts[turn ^= 1]);
        state.ResumeTiming();
        benchmark::DoNotOptimize(box.CharacterFromPoint({int32_t(area.x + area.width / 3), 12}));
    }
}
BENCHMARK(BM_TextBox_CharacterFromPointOn200CharactersFirstAfterAChange);

} // namespace

