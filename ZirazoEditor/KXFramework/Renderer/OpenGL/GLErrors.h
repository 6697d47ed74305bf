#pragma once
// GL errors are never reported by the OpenGL classes: where they look, they empty the queue.

namespace KX {

void DrainGLErrors();

struct GLPixelImage;
// GL_UNPACK_ROW_LENGTH and GL_UNPACK_ALIGNMENT for the image's stride.
void ApplyGLUnpackRules(const GLPixelImage& image);

} // namespace KX
