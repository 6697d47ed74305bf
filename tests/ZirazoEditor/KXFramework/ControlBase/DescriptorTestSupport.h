/*
 * Builds descriptor trees from short literals, so a test states just the values it cares about.
 * Layout feeds Descriptor, the descriptors go with an optional string table and font into AppSkin,
 * and finished skins go into Application. The doubles add little to their bases: a chosen scale, a
 * call count, constructors that take literals.
 */
#pragma once
// Small doubles for descriptor tests: a framework application holding a control factory, look
// contents, controls and root windows, and builders for descriptors, skins and tables.

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Descriptors/AppSkin.h"
#include "KXFramework/ControlBase/Descriptors/ApplicationDescriptor.h"
#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "tests/support/StringPrinter.h"

#include <initializer_list>

namespace KX::Testing {

class TestApp : public LFrameworkApp {
public:
    // The factory is in place once construction ends, under the same name that Application() gives
    // its descriptor.
    TestApp() { SetControlFactory(LControlFactory::Create(WideString(u"Velmora"))); }
    // The default font the tests' system offers.
    HRESULT GetDefaultFont(WideString& family, float& size, int32_t& style) const override
    {
        family = WideString(u"DejaVu Sans");
        size = 10.0f;
        style = 0;
        return S_OK;
    }
};

class TestRootWindow : public LRootWindow {
public:
    explicit TestRootWindow(double scale) { m_windowScale = scale; }
};

// A control that counts the descriptors applied to it.
class TestControl : public LControl {
public:
    TestControl(LControl* parent, const WideString& name) : LControl(parent, name) {}
    HRESULT ApplyDescriptor(const ConstRCPtr<LControlDescriptor>& descriptor) override
    {
        // Counted before the base runs, so a call whose base part fails still counts; the base's
        // result is passed on unchanged.
        ++applied;
        return LControl::ApplyDescriptor(descriptor);
    }
    int applied{0};
};

class TestLookContent : public LLookDescriptorBase {
public:
    explicit TestLookContent(const char16_t* name) : LLookDescriptorBase(WideString(name)) {}
};

class TestDockedPart : public LDockedPart {};

inline RCPtr<LLayoutDescriptor> Layout(int32_t layoutOrder, int32_t tabStop = 0)
{
    RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor());
    layout->layoutOrder = layoutOrder;
    layout->tabStop = tabStop;
    return layout;
}

// A descriptor of the class with its own bound skin (skin name "Plain") and the layout order.
inline RCPtr<LControlDescriptor> Descriptor(const char16_t* className, const char16_t* name,
    const char16_t* ownerClass, const char16_t* ownerSkin, int32_t layoutOrder = 0)
{
    RCPtr<LControlDescriptor> descriptor(new LControlDescriptor(WideString(className), WideString(name),
        WideString(ownerClass), WideString(ownerSkin)));
    // The skin's name is fixed and its class is the control's own; ownerSkin reaches only the
    // constructor above. Descriptor(u"A", u"b", u"C", u"D") thus has owner skin D but a bound skin
    // Plain for class A.
    descriptor->SetSkinDescriptor(
        MakeSkinDescriptor(WideString(u"Plain"), WideString(className), WideString(), WideString(), WideString()));
    descriptor->SetLayout(Layout(layoutOrder));
    return descriptor;
}

inline RCPtr<LookList> Looks(std::initializer_list<ConstRCPtr<LLookDescriptorBase>> contents)
{
    RCPtr<LookList> looks = LookList::Create();
    // A null content is passed on as a null look instead of being skipped: {a, null, b} makes
    // three Add calls, the second with null.
    for (const ConstRCPtr<LLookDescriptorBase>& content : contents)
        looks->Add(content ? RCPtr<LLookDescriptor>(new LLookDescriptor(content)) : RCPtr<LLookDescriptor>());
    return looks;
}

inline RCPtr<LStringTable> Table(const char16_t* id, const char16_t* english)
{
    StringTableEntries entries;
    // Indexing creates the entry for the id, and slot 9 is the only one given a text here.
    entries[WideString(id)].strings[9] = WideString(english);
    return LStringTable::Create(entries);
}

inline RCPtr<LAppSkin> AppSkin(const char16_t* name, std::initializer_list<RCPtr<LControlDescriptor>> controls,
    std::initializer_list<const char16_t*> suffixes = {}, const RCPtr<LStringTable>& table = {},
    const ConstRCPtr<LFontDescriptor>& font = {})
{
    Array<WideString> suffixList;
    for (const char16_t* suffix : suffixes)
        suffixList.Add(WideString(suffix));
    RCPtrArray<LControlDescriptor> list;
    for (const RCPtr<LControlDescriptor>& control : controls)
        list.Add(control);
    // Create takes the font before the table, the reverse of this function's own parameters. Left
    // at their defaults, both arrive as null pointers and the suffix list is empty.
    return LAppSkin::Create(AppSkinName(WideString(name), suffixList), font, table, list);
}

inline RCPtr<LApplicationDescriptor> Application(std::initializer_list<RCPtr<LAppSkin>> skins)
{
    RCPtrArray<LAppSkin> list;
    for (const RCPtr<LAppSkin>& skin : skins)
        list.Add(skin);
    return LApplicationDescriptor::Create(WideString(u"Velmora"), list);
}

inline StringArrayT<char16_t, char> Names(std::initializer_list<const char16_t*> names)
{
    StringArrayT<char16_t, char> list;
    for (const char16_t* name : names)
        list.Add(WideString(name));
    return list;
}

inline std::string Narrow(const WideString& text)
{
    // The characters are copied into the std::string within this statement, so the result doesn't
    // depend on how long the narrow text lives.
    return text.ToNarrow().GetConstBuffer();
}

} // namespace KX::Testing
