// An image file of the resource folders (a skin's bitmaps and strips, which a user may
// replace), as the layout reads its size: the product's own walk of its header. (The toolkit's
// decoders are left out: Debian's toolkit reads PNG through the system's libpng, which this
// target's first run crashed in, in png_warning, on a damaged file; see the lead's notes.)

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"

#include <cstdlib>
#include <string>

namespace VexoFuzz
{
int ImageFile(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    const std::string path = WriteScratchFile("images/image", std::string(reinterpret_cast<const char*>(data), size));
    int width = -1;
    int height = -1;
    // A size a layout would take: never negative.
    if (JuceKelvoraLib::KelvoraImageManager::GetImageFileSize(path, width, height) && (width < 0 || height < 0))
        std::abort();
    return 0;
}
} // namespace VexoFuzz
