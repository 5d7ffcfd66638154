#pragma once

// One key of the eight-position keyboard (the upper part of a key, or the lower part of a
// white key): it shows one of up to eight images, chosen by its own pressed state and those of
// its left neighbours, and is hit only where that image is opaque. Playing is the keyboard's:
// the key only tells its listeners.

#include "jucekelvoralib/src/widgets/keyboards/KeyboardKey.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class EightPositionsKeyboardKey : public KeyboardKey
{
public:
    // Alpha above this is a hit.
    static constexpr juce::uint8 kHitAlpha = 63;

    EightPositionsKeyboardKey(const std::string& name, unsigned note,
                              DeclarativeUI::IParameterControllerGenerator* generator, uint32_t paramId);

    // Own pressed state (bit 0), black key on the left pressed (bit 1), white key on the left
    // pressed (bit 2).
    uint32_t PositionIndex() const;
    // The path of a position with "__SIZE__" replaced by the current image size; empty (and
    // logged) for a position the key has no entry for.
    std::string GetKeyPositionImagePath(uint32_t position) const;
    // Null when the image cannot be loaded.
    juce::Image GetKeyPositionImage(uint32_t position) const;
    // Loads the image of the current position when it changed or none is loaded; true when a
    // new one was asked for.
    bool RefreshImage();
    // Loads the current position's image again (the image size may have changed).
    void ReloadImage();

    bool hitTest(int x, int y) override;
    void PaintBackground(juce::Graphics& graphics) override;

    uint32_t mImageIndex = 0;
    bool mLeftWhiteDown = false;
    bool mLeftBlackDown = false;
    // Still holding "__SIZE__".
    std::vector<std::string> mPositionPaths;
    juce::Image mImage;
};
} // namespace JuceKelvoraLib
