#pragma once

// A drawable that shows an image file over its background, optionally tinted: the
// "drawable-image" element of a component's "graphics" child.

#include "jucekelvoralib/src/DeclarativeUI/Drawing/KDrawable.h"

#include <string>

namespace JuceKelvoraLib
{
class DrawableImage : public KDrawable
{
public:
    explicit DrawableImage(const std::string& name) : KDrawable(name) {}

    // Background, image (clipped to the rounded corners when they have a size), tint,
    // border, text.
    void Paint(juce::Graphics& graphics) override;

    // Every drawable attribute, then "bg-image" (through the string constants) and
    // "fg-color"; raises CException for a bad value.
    static void GetDrawableImageAttribute(const XmlTools::Node* node, DrawableImage& drawable,
                                          DeclarativeUI::SShared& shared);

    const std::string& GetImagePath() const { return mImagePath; }
    // An empty path removes the image; a name the image manager cannot find keeps the old
    // path and answers false.
    bool SetImagePath(const std::string& path, bool warnIfMissing = true);
    const juce::Colour& GetForegroundColour() const { return mForegroundColour; }
    void SetForegroundColour(const juce::Colour& colour) { mForegroundColour = colour; }

private:
    std::string mImagePath;
    // Transparent white: no tint.
    juce::Colour mForegroundColour{0x00FFFFFFu};
};
} // namespace JuceKelvoraLib
