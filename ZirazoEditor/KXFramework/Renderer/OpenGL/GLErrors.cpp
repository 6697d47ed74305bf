#include "KXFramework/Renderer/OpenGL/GLErrors.h"

#include <GL/gl.h>

namespace KX {

void DrainGLErrors()
{
    // Bounded: without a current context some drivers answer an error for ever.
    for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

} // namespace KX
