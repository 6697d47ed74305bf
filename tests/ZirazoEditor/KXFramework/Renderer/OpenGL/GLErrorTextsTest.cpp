// The OpenGL error texts come from the strings of the host the renderers are handed, and from the
// framework's English ones for what that host's table lacks or while no host is installed.

#include "KXFramework/Renderer/OpenGL/GLErrorTexts.h"

#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/Renderer/RendererHost.h"

#include <gtest/gtest.h>

#include <string>

namespace KX::Testing {
namespace {

class StringsHost : public IRendererHost {
public:
    explicit StringsHost(const ConstRCPtr<LStringTable>& strings) : m_strings(strings) {}
    uint32_t GetTimeMs() override { return 0; }
    const ConstRCPtr<LStringTable>& GetApplicationStringTable() const noexcept override { return m_strings; }
    HRESULT GetDefaultFont(WideString&, float&, int32_t&) const override { return E_FAIL; }

private:
    ConstRCPtr<LStringTable> m_strings;
};

// Installs a host for the scope and puts back the one before.
class ScopedRendererHost {
public:
    explicit ScopedRendererHost(IRendererHost* host) : m_before(GetRendererHost()) { SetRendererHost(host); }
    ~ScopedRendererHost() { SetRendererHost(m_before); }

private:
    IRendererHost* m_before;
};

ConstRCPtr<LStringTable> TableWith(const char16_t* id, const char16_t* text)
{
    StringTableEntries entries;
    entries[WideString(id)].strings[kLanguageEnglish] = WideString(text);
    return ConstRCPtr<LStringTable>(LStringTable::Create(entries));
}

std::string Narrow(const WideString& text)
{
    return text.ToNarrow().GetConstBuffer();
}

TEST(GLErrorTexts, TheHostsStringsWinAndTheFrameworksAnswerTheRest)
{
    StringsHost translated(TableWith(u"GL_ERROR_CAPTION", u"Fehler in OpenGL"));
    StringsHost otherTexts(TableWith(u"STARTUP_ERROR", u"It could not start."));
    StringsHost noTable{ConstRCPtr<LStringTable>()};
    struct Case {
        const char* what;
        IRendererHost* host;
        std::string caption;
    };
    const Case cases[] = {
        {"the host's table has the id", &translated, "Fehler in OpenGL"},
        {"the host's table lacks it", &otherTexts, "OpenGL Error"},
        {"the host has no table", &noTable, "OpenGL Error"},
        {"no host", nullptr, "OpenGL Error"},
    };
    for (const Case& c : cases) {
        ScopedRendererHost installed(c.host);
        EXPECT_EQ(Narrow(GetGLErrorText(u"GL_ERROR_CAPTION")), c.caption) << c.what;
    }
}

} // namespace
} // namespace KX::Testing
