#pragma once

// Pixels checked against an expected colour, each channel within a tolerance: what a drawing
// test compares at its computed points.

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace PixelChecks
{
// The answer of NearColour: a bool where a scan counts or finds pixels, an assertion where a check
// reports one. The failure's text is written only when a check asks for it: a scan over a few
// hundred thousand pixels spent most of its time writing texts for the pixels that differ.
class ColourMatch
{
public:
    ColourMatch(bool near, juce::Colour seen, juce::Colour expected, int tolerance, bool negated = false)
        : mNear(near), mNegated(negated), mSeen(seen), mExpected(expected), mTolerance(tolerance)
    {
    }
    operator bool() const { return mNear != mNegated; }
    ColourMatch operator!() const { return {mNear, mSeen, mExpected, mTolerance, !mNegated}; }
    operator ::testing::AssertionResult() const
    {
        if (*this)
            return ::testing::AssertionSuccess();
        const juce::String seen = mSeen.toDisplayString(false), expected = mExpected.toDisplayString(false);
        if (mNegated)
            return ::testing::AssertionFailure() << "pixel " << seen << ", within " << mTolerance << " of " << expected
                                                 << " in each channel";
        return ::testing::AssertionFailure() << "pixel " << seen << ", expected " << expected
                                             << " (each channel within " << mTolerance << ")";
    }

private:
    bool mNear;
    bool mNegated;
    juce::Colour mSeen;
    juce::Colour mExpected;
    int mTolerance;
};

inline ColourMatch NearColour(juce::Colour seen, juce::Colour expected, int tolerance = 3)
{
    auto close = [tolerance](juce::uint8 a, juce::uint8 b) { return std::abs(int(a) - int(b)) <= tolerance; };
    return {close(seen.getRed(), expected.getRed()) && close(seen.getGreen(), expected.getGreen()) &&
                close(seen.getBlue(), expected.getBlue()),
            seen, expected, tolerance};
}

// Whether two images hold the same pixels.
inline bool SamePixels(const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}
} // namespace PixelChecks
