#pragma once

// A drawable that shows an image file: the "drawable-image" element of a component's
// "graphics" child.

#include "jucekelvoralib/src/widgets/KDrawable.h"

#include <map>
#include <string>

namespace JuceKelvoraLib
{
class DrawableImage : public KDrawable
{
public:
    explicit DrawableImage(const std::string& name) : KDrawable(name) {}

    // Reads "image" (the path); raises CException for a bad value.
    static void GetDrawableImageAttribute(const XmlTools::Node* node, DrawableImage& drawable,
                                          const std::map<std::string, double>& constants);

    const std::string& GetImagePath() const { return mImagePath; }
    void SetImagePath(const std::string& path) { mImagePath = path; }

private:
    std::string mImagePath;
};
} // namespace JuceKelvoraLib
