/*
 * Reserves, records and replays one block of GL display lists through the current context.
 * BeginList reserves the names on its first call and opens a list, EndList closes it, and
 * CallLists replays a range.
 */
#include "KXFramework/Renderer/OpenGL/GLDisplayList.h"

#include "KXFramework/Renderer/OpenGL/GLErrors.h"

#include <GL/gl.h>

namespace KX {

LGLDisplayList::~LGLDisplayList()
{
    if (IsList()) {
        glDeleteLists(static_cast<GLuint>(m_name), m_count);
        DrainGLErrors();
    }
    m_name = -1;
}

// Tests the base name only; glGenLists makes empty lists, so this holds before anything is
// recorded.
bool LGLDisplayList::IsList() const { return m_name != -1 && glIsList(static_cast<GLuint>(m_name)); }

HRESULT LGLDisplayList::BeginList(int32_t index)
{
    if (m_name == -1) {
        const GLuint base = glGenLists(m_count);
        if (base == 0)
            return E_FAIL;
        m_name = static_cast<int32_t>(base);
    }
    if (!IsList())
        return E_FAIL;
    glNewList(static_cast<GLuint>(m_name + index), GL_COMPILE);
    DrainGLErrors();
    return S_OK;
}

HRESULT LGLDisplayList::EndList()
{
    if (!IsList())
        return E_FAIL;
    glEndList();
    DrainGLErrors();
    return S_OK;
}

HRESULT LGLDisplayList::CallLists(int32_t first, int32_t number)
{
    if (m_name == -1)
        return E_FAIL;
    // Widened so that the sum cannot overflow: with a count of 4, first 2 and number 3 give 5 and
    // are refused.
    if (int64_t(first) + int64_t(number) > m_count)
        return E_INVALIDARG;
    for (int32_t i = first; i < first + number; ++i) {
        if (!glIsList(static_cast<GLuint>(m_name + i)))
            return E_FAIL;
        glCallList(static_cast<GLuint>(m_name + i));
        DrainGLErrors();
    }
    return S_OK;
}

} // namespace KX
