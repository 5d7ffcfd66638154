// Painting the drawable's text: one line, multi-line with an ellipsis, fitted to a number of
// lines, glowing; upper case and rotation.
#include "jucekelvoralib/src/DeclarativeUI/Drawing/KDrawable.h"

#include "jucekelvoralib/src/DeclarativeUI/Drawing/PaintLayers.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace JuceKelvoraLib
{
namespace
{
constexpr float kFittedStep = 0.1f;
constexpr float kFittedFloor = 8.0f;

// Glyphs on one line share a top, so the number of distinct tops is the number of lines.
// Truncating to whole units merges tops such as 10.2 and 10.4. No glyphs give 0.
int CountLines(juce::GlyphArrangement& glyphs)
{
    std::set<int> tops;
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
    {
        const juce::PositionedGlyph& glyph = glyphs.getGlyph(i);
        tops.insert(static_cast<int>(glyph.getTop()));
    }
    return static_cast<int>(tops.size());
}

juce::GlyphArrangement Fitted(const juce::Font& font, const juce::String& text, juce::Rectangle<int> area,
                              int justification, int maxLines, float squeeze)
{
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText(font, text, static_cast<float>(area.getX()), static_cast<float>(area.getY()),
                         static_cast<float>(area.getWidth()), static_cast<float>(area.getHeight()),
                         juce::Justification(justification), maxLines, squeeze);
    return glyphs;
}
} // namespace

// The modes exclude each other in a fixed order: multi-line, then fitted, then glow, then a single
// plain line. A glow set together with one of the first two has no effect.
void KDrawable::PaintText(juce::Graphics& graphics, bool useEllipses)
{
    if (mText.empty() || !mTextDisplay)
        return;
    // Saved before the rotation below, which would otherwise stay in force for whatever the caller
    // paints next.
    const juce::Graphics::ScopedSaveState saved(graphics);
    graphics.setColour(mTextColour);
    graphics.setFont(GetFont());

    // Only ASCII letters: the bytes of a multi-byte character must stay as they are.
    std::string text = mText;
    if (mTextCase == 1)
        for (char& c : text)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');

    const juce::Rectangle<int> area = GetTextArea();
    const int x = area.getX();
    const int y = area.getY();
    const int width = area.getWidth();
    const int height = area.getHeight();
    // The pivot is the top left of the text area for kRotateLeft and its centre otherwise. The
    // angle is in radians.
    if (mTextRotation != 0)
    {
        const bool left = mTextRotationStyle == kRotateLeft;
        const float px = static_cast<float>(left ? x : x + width / 2);
        const float py = static_cast<float>(left ? y : y + height / 2);
        graphics.addTransform(juce::AffineTransform::rotation(mTextRotation, px, py));
    }

    const juce::String juceText = juce::String::fromUTF8(text.c_str(), static_cast<int>(text.size()));
    if (mMultiline)
    {
        float offset = 0;
        const juce::GlyphArrangement glyphs = LayoutMultilineText(text, x, y, width, height, useEllipses, offset);
        glyphs.draw(graphics, juce::AffineTransform::translation(0, offset));
    }
    else if (mFitted)
        PaintFittedText(graphics, juceText, area);
    else if (mTextGlow && mTextColour.getAlpha() != 0)
        PaintGlowText(graphics, juceText, area);
    else
        graphics.drawText(juceText, area.toFloat(), juce::Justification(mJustification), useEllipses);
}

// The glyphs come back with x applied but not y: the caller must shift them by verticalOffset when
// drawing or measuring.
juce::GlyphArrangement KDrawable::LayoutMultilineText(const std::string& text, int x, int y, int width, int height,
                                                      bool useEllipses, float& verticalOffset) const
{
    const juce::Font font = GetFont();
    juce::GlyphArrangement glyphs;
    // The 0 is the first line's baseline, so its top is negative. That is why the limit below
    // starts from first.getTop(): a top of -12 and a height of 40 put it at 28.
    glyphs.addJustifiedText(font, juce::String::fromUTF8(text.c_str(), static_cast<int>(text.size())),
                            static_cast<float>(x), 0.0f, static_cast<float>(width), juce::Justification(mJustification));

    const int count = glyphs.getNumGlyphs();
    if (useEllipses && count > 0)
    {
        const juce::PositionedGlyph& first = glyphs.getGlyph(0);
        const float limit = first.getTop() + static_cast<float>(height);
        int overflow = -1;
        for (int i = 0; i < count; ++i)
        {
            const juce::PositionedGlyph& glyph = glyphs.getGlyph(i);
            if (glyph.getBounds().getBottom() > limit)
            {
                overflow = i;
                break;
            }
        }
        // Nothing is cut if no glyph overflows, or if the very first one does, as no text would be
        // left to carry the ellipsis.
        if (overflow > 0)
        {
            const float ellipsisWidth = std::ceil(font.getStringWidthFloat("..."));
            // The last kept glyph must end left of this for the ellipsis to fit: x 10, width 100
            // and an ellipsis 12 wide give 98.
            const float rightLimit = static_cast<float>(x + width) - ellipsisWidth;
            int kept = overflow;
            // If the last fitting glyph leaves too little room, the search goes back to a space
            // that does leave enough and cuts there, so no word is split. If there is none, kept
            // stays -1 and the text is left whole.
            if (glyphs.getGlyph(overflow - 1).getRight() >= rightLimit)
            {
                kept = -1;
                for (int i = overflow - 1; i >= 0; --i)
                {
                    const juce::PositionedGlyph& glyph = glyphs.getGlyph(i);
                    if (glyph.isWhitespace() && glyph.getRight() < rightLimit)
                    {
                        kept = i;
                        break;
                    }
                }
            }
            // The ellipsis follows the last word, not the space after it.
            while (kept >= 3 && glyphs.getGlyph(kept - 1).isWhitespace())
                --kept;
            if (kept >= 2)
            {
                // Removal comes first because the ellipsis is appended at the end. The position of
                // last is passed by value, so it is read before the arrangement grows.
                glyphs.removeRangeOfGlyphs(kept, -1);
                const juce::PositionedGlyph& last = glyphs.getGlyph(kept - 1);
                glyphs.addLineOfText(font, "...", last.getRight(), last.getBaselineY());
            }
        }
    }

    const juce::Rectangle<float> bounds = glyphs.getBoundingBox(0, -1, true);
    // Moves the top of the text to y: with y 20 and a top of -12 the offset is 32. If the text is
    // 30 high in an area of 50, bottom adds 20 and centred adds 10. Text taller than the area has
    // a negative spare and moves up.
    verticalOffset = static_cast<float>(y) - bounds.getY();
    const int spare = height - static_cast<int>(bounds.getHeight());
    if ((mJustification & juce::Justification::bottom) != 0)
        verticalOffset += static_cast<float>(spare);
    else if ((mJustification & juce::Justification::verticallyCentred) != 0)
        verticalOffset += static_cast<float>(spare / 2);
    return glyphs;
}

// Applies the same offset as PaintText does for multi-line text, but not the rotation.
juce::Rectangle<float> KDrawable::GetTextBounds(bool useEllipses) const
{
    const juce::Rectangle<int> area = GetTextArea();
    float offset = 0;
    const juce::GlyphArrangement glyphs =
        LayoutMultilineText(mText, area.getX(), area.getY(), area.getWidth(), area.getHeight(), useEllipses, offset);
    return glyphs.getBoundingBox(0, -1, true).translated(0, offset);
}

void KDrawable::PaintFittedText(juce::Graphics& graphics, const juce::String& text, juce::Rectangle<int> area) const
{
    const juce::Font font = GetFont();
    const float start = font.getHeight();
    // The font shrinks in steps of 0.1 until the layout has no more lines than allowed or
    // the font is 8 high. The first height that passes is found by bisection over those
    // steps: the same height, in a few layouts instead of one per step.
    auto heightAt = [start](int k) {
        return k == 0 ? start : juce::jlimit(0.1f, 10000.0f, start - kFittedStep * static_cast<float>(k));
    };
    // Counts the layouts of the latest call only.
    mFittedLayouts = 0;
    auto layout = [&](int k) {
        ++mFittedLayouts;
        return Fitted(font.withHeight(heightAt(k)), text, area, mJustification, mFittedMaxLines,
                      mFittedHorizontalSqueeze);
    };
    auto passes = [&](int k, juce::GlyphArrangement& glyphs) {
        // The second condition lets the floor height pass even with too many lines, so the search
        // always has an end.
        return mFittedMaxLines >= CountLines(glyphs) || heightAt(k) <= kFittedFloor;
    };

    juce::GlyphArrangement glyphs = layout(0);
    if (!passes(0, glyphs))
    {
        // For a start of 20 this is about 120 steps. The loop after it makes up for rounding that
        // would leave the height just above the floor.
        int high = std::max(1, static_cast<int>(std::ceil((start - kFittedFloor) / kFittedStep)));
        while (heightAt(high) > kFittedFloor)
            ++high;
        int low = 0;
        juce::GlyphArrangement best = layout(high);
        // The height at low has always failed and the one at high has always passed, with best
        // holding its layout. When they are neighbours, high is the answer; 120 steps take about 7
        // rounds.
        while (high - low > 1)
        {
            const int middle = low + (high - low) / 2;
            juce::GlyphArrangement candidate = layout(middle);
            if (passes(middle, candidate))
            {
                high = middle;
                best = std::move(candidate);
            }
            else
                low = middle;
        }
        glyphs = std::move(best);
    }
    glyphs.draw(graphics);
}

void KDrawable::PaintGlowText(juce::Graphics& graphics, const juce::String& text, juce::Rectangle<int> area) const
{
    const juce::GlyphArrangement glyphs =
        Fitted(GetFont(), text, area, mJustification, mFittedMaxLines, mFittedHorizontalSqueeze);
    juce::Path outline;
    glyphs.createPath(outline);

    // The glow reaches half the area's height; an area less than a pixel high has none.
    const int height = area.getHeight();
    if (height >= 1)
    {
        // The step times height / 2 comes to about 2 at any height: 40 gives 20 steps of 0.1. The
        // check for a height of at least 1 also prevents a division by zero.
        const double step = 4.0 / height;
        PaintLayers::Gaussian(height / 2, step, [&](int i, double f) {
            // Each stroke is faint, but they overlap, so the glow builds up towards the letters.
            graphics.setColour(mTextColour.withAlpha(PaintLayers::Alpha(17.0 * f)));
            graphics.strokePath(outline, juce::PathStrokeType(static_cast<float>(i) + 1.0f, juce::PathStrokeType::curved,
                                                              juce::PathStrokeType::rounded));
        });
    }
    // The strokes left a faint colour set. Filling last puts the letters over the part of the glow
    // that falls inside them.
    graphics.setColour(mTextColour);
    graphics.fillPath(outline);
}
} // namespace JuceKelvoraLib
