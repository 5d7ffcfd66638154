// Xvfb's OpenGL is Mesa's software rasteriser, which the editor leaves for its software paint:
// the test programs, and the hosts they start, accept it in place of a GPU's driver so that the
// OpenGL drawing stays tested. A test of the editor's own choice sets the variable itself; a run
// with it set to anything else sees what a machine without a GPU driver sees.

#include <cstdlib>

namespace
{
const bool kSoftwareRasteriserAccepted = setenv("VEXO_OPENGL_SOFTWARE_RASTERISER", "1", 0) == 0;
} // namespace
