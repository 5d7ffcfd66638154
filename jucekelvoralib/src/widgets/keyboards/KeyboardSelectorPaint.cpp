// The keyboard selector's painting. The clip region is the mask: whatever must stay on top
// (black keys, their contours, the zone lines) is excluded right after it is drawn, so that
// what is drawn later around it never covers it.

#include "jucekelvoralib/src/widgets/keyboards/KeyboardSelector.h"

#include "jucekelvoralib/src/widgets/keyboards/IKeyboard.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
namespace
{
// Paints with whatever colour is current. The exclusion outlives the call and lasts until the
// enclosing saved state is restored, so draw order decides which colour wins.
void FillAndExclude(juce::Graphics& graphics, const juce::Rectangle<int>& area)
{
    graphics.fillRect(area);
    graphics.excludeClipRegion(area);
}

void FillTriangle(juce::Graphics& graphics, juce::Point<float> a, juce::Point<float> b, juce::Point<float> c)
{
    juce::Path triangle;
    triangle.addTriangle(a, b, c);
    graphics.fillPath(triangle);
}
} // namespace

void KeyboardSelector::PaintBackground(juce::Graphics& graphics)
{
    SmartComponent::PaintBackground(graphics);
    // A keyboard without zone parameters has no range to hide behind: it is always drawn.
    const bool zoneBound = IsBound(kFirstNoteRole) && IsBound(kLastNoteRole);
    if (mDontDisplayIfAllRangeAvailable && zoneBound && mZoneFirst <= mFirstKey &&
        mZoneLast >= mFirstKey + mNbKeys)
        return;
    {
        // The shifted origin and every exclusion made by the key painting end with this scope.
        // PaintFading relies on that: it adds the height of the fade band to its own coordinates.
        const juce::Graphics::ScopedSaveState saved(graphics);
        graphics.setOrigin({0, static_cast<int>(mFadeBandFraction * static_cast<float>(getHeight()))});
        // Keeps black key contours, which reach one pixel beyond the key, from spilling into the
        // fade band above.
        graphics.excludeClipRegion({0, -2, getWidth(), 2});
        // Black keys go first because white keys are filled over their full bounds and would
        // otherwise cover them.
        PaintBlackKeys(graphics);
        PaintWhiteKeys(graphics);
    }
    PaintFading(graphics);
    PaintRootMarker(graphics);
}

void KeyboardSelector::PaintBlackKeys(juce::Graphics& graphics)
{
    const int first = mZoneFirst;
    const int last = mZoneLast;
    // A last note below the first means an empty zone: every black key is then drawn inactive and
    // without contour.
    const bool empty = last < first;
    for (int note = mFirstKey; note <= LastKey(); ++note)
    {
        if (!IsBlackNote(note))
            continue;
        const bool inside = !empty && first <= note && note <= std::min(last, LastKey());
        PaintBlackKey(graphics, note, inside);
        if (empty)
            continue;
        // Each contour marks the side of a black key that lies over a neighbour across the zone's
        // edge. For zone 62 to 65, key 61 gets one towards 62 and key 66 one towards 65, both as
        // outside keys. For zone 61 to 66, keys 61 and 66 are themselves the ends and get inside
        // contours towards 60 and 67. A zone of the single note 61 passes both inside tests, so
        // both of its sides are drawn.
        if (note == first - 1)
            PaintZoneContour(graphics, note, false, false);
        if (note == first)
            PaintZoneContour(graphics, note, true, true);
        if (note == last && inside)
            PaintZoneContour(graphics, note, true, false);
        if (note == last + 1)
            PaintZoneContour(graphics, note, false, true);
    }
}

void KeyboardSelector::PaintBlackKey(juce::Graphics& graphics, int note, bool inside)
{
    const juce::Rectangle<int> key = GetKeyBounds(note);
    const juce::Colour base = inside ? mBlackActive : mBlackInactive;
    const juce::Colour pressed = inside ? mBlackPressedActive : mBlackPressedInactive;
    const bool isPressed = IsPressed(note);
    if (mFillBlackNotes)
    {
        graphics.setColour(isPressed ? pressed : base);
        graphics.fillRect(key);
    }
    else
    {
        graphics.setColour(base);
        graphics.drawRect(key.toFloat(), 1.0f);
        graphics.setColour(isPressed ? pressed : (inside ? mWhiteActive : mWhiteInactive));
        // The fill leaves one pixel of outline at the left and right and mBlackHReduc pixels at
        // the top and bottom. A 10 by 40 key with a reduction of 3 gets an 8 by 34 fill; a
        // reduction of 0 paints over the horizontal outline.
        graphics.fillRect(key.getX() + 1, key.getY() + mBlackHReduc, std::max(0, key.getWidth() - 2),
                          std::max(0, key.getHeight() - 2 * mBlackHReduc));
    }
    // The cut-out also takes the pixel row above and below the key. White keys therefore leave
    // these rows alone, and a contour drawn afterwards shows only beside the key.
    graphics.excludeClipRegion({key.getX(), key.getY() - 1, std::max(0, key.getWidth()),
                                std::max(0, key.getHeight() + 2)});
}

void KeyboardSelector::PaintZoneContour(juce::Graphics& graphics, int note, bool inside, bool openAbove)
{
    if (!mBlackActiveContour)
        return;
    const juce::Rectangle<int> key = GetKeyBounds(note);
    // A key without area would still give a 2 by 2 frame once expanded, hence the early return.
    if (key.getWidth() <= 0 || key.getHeight() <= 0)
        return;
    juce::RectangleList<int> region(key.expanded(1));
    region.subtract(key);
    // Drops the part of the frame over the next key. The shift by one pixel keeps the column where
    // that key's left separator would be drawn.
    if (openAbove && note < LastKey())
        region.subtract(GetKeyBounds(note + 1).translated(1, 0));
    if (!openAbove && note > mFirstKey)
        region.subtract(GetKeyBounds(note - 1));
    graphics.setColour(inside ? mWhiteActive : mWhiteInactive);
    for (const juce::Rectangle<int>& part : region)
        FillAndExclude(graphics, part);
}

void KeyboardSelector::PaintWhiteKeys(juce::Graphics& graphics)
{
    const int W = getWidth();
    const float H = (1.0f - mFadeBandFraction) * static_cast<float>(getHeight());
    const int Hi = static_cast<int>(H);
    const int first = mZoneFirst;
    const int last = mZoneLast;

    // Zone lines along the top and bottom of the zone's white keys.
    int i0 = 0;
    // With i1 below i0 no zone line is drawn, which is the result unless a branch below finds
    // white keys.
    int i1 = -1;
    float u = 0.0f;
    if (mConstantSpacedNotes)
    {
        u = static_cast<float>(W) / static_cast<float>(mNbKeys);
        // A black end moves inwards to the nearest white key. Counting from key 48, zone 61 to 66
        // gives 14 and 17; a zone of note 61 alone gives 14 and 12, so no line.
        i0 = (IsBlackNote(first) ? first + 1 : first) - mFirstKey;
        i1 = (IsBlackNote(last) ? last - 1 : last) - mFirstKey;
    }
    else if (first >= mFirstKey && last >= mFirstKey && mWhiteKeyCount > 0)
    {
        u = static_cast<float>(W) / static_cast<float>(mWhiteKeyCount);
        // The white key count stands for "not found yet". With 24 keys from 48, zone 61 to 66
        // gives i0 = 8 (note 62) and i1 = 10 (note 65).
        i0 = mWhiteKeyCount;
        int index = 0;
        for (int note = mFirstKey; note <= LastKey(); ++note)
        {
            if (IsBlackNote(note))
                continue;
            if (note >= first && i0 == mWhiteKeyCount)
                i0 = index;
            if (note <= last)
                i1 = index;
            ++index;
        }
    }
    if (i0 <= i1)
    {
        // Rounding outwards covers fractional key widths: at 14.3 pixels per key, indices 1 to 2
        // run from 14 to 43.
        const int x0 = static_cast<int>(std::floor(u * static_cast<float>(i0)));
        const int x1 = static_cast<int>(std::ceil(static_cast<float>(i1 + 1) * u));
        graphics.setColour(mBlackActive);
        // Excluding the zone lines now protects them from the white fills and from the inactive
        // border rows drawn last.
        FillAndExclude(graphics, {x0, 0, x1 - x0, 1});
        FillAndExclude(graphics, {x0, Hi - 1, x1 - x0, 1});
    }

    int previousWhite = -1;
    int lastWhite = -1;
    for (int note = mFirstKey; note <= LastKey(); ++note)
    {
        if (IsBlackNote(note))
            continue;
        const juce::Rectangle<int> key = GetKeyBounds(note);
        const bool inside = IsInZone(note);
        const bool pressed = IsPressed(note);
        if (pressed)
            graphics.setColour(inside ? mWhitePressedActive : mWhitePressedInactive);
        else
            graphics.setColour(inside ? mWhiteActive : mWhiteInactive);
        graphics.fillRect(key.getX() + 1, key.getY(), std::max(0, key.getWidth() - 1), key.getHeight());
        // A separator belongs to the keys on both sides, so it is active if either is in the zone:
        // for zone 62 to 64, those left of 62, 64 and 65. The first white key has no predecessor
        // and is compared with itself.
        const bool previousInside = IsInZone(previousWhite < 0 ? note : previousWhite);
        if (!mCBorderColour.isTransparent() && note % 12 == 0)
            graphics.setColour(mCBorderColour);
        else
            graphics.setColour(inside || previousInside ? mBlackActive : mBlackInactive);
        graphics.fillRect(key.getX(), key.getY(), 1, key.getHeight());
        previousWhite = note;
        lastWhite = note;
    }
    // No key follows to draw the right edge, so it takes the state of the last white key, or
    // inactive if no white key is shown.
    graphics.setColour(lastWhite >= 0 && IsInZone(lastWhite) ? mBlackActive : mBlackInactive);
    graphics.fillRect(W - 1, 0, 1, Hi);
    graphics.setColour(mBlackInactive);
    graphics.fillRect(0, 0, W, 1);
    graphics.fillRect(0, Hi - 1, W, 1);
}

void KeyboardSelector::PaintFading(juce::Graphics& graphics)
{
    if (!IsBound(kLowFadingRole) || !IsBound(kHighFadingRole))
        return;
    const int fh = static_cast<int>(mFadeBandFraction * static_cast<float>(getHeight()));
    const auto height = static_cast<float>(getHeight());
    const int first = mZoneFirst;
    const int last = mZoneLast;
    // The range check matters because first - 1 is -1 when the zone starts at note 0.
    const auto isBlack = [](int note) { return note >= 0 && note < 128 && IsBlackNote(note); };

    int xs = GetKeyBounds(first).getX();
    if (isBlack(first))
        xs -= 1;
    else if (isBlack(first - 1))
        xs = GetKeyBounds(first - 1).getRight() + 1;
    int xl = GetKeyBounds(mLowFadeNote).getX();
    // A black key overlaps the left edge of the white key above it, so the visible edge is the
    // black key's right side. The high side mirrors this.
    if (!isBlack(mLowFadeNote) && mLowFadeNote > 0 && isBlack(mLowFadeNote - 1))
        xl = GetKeyBounds(mLowFadeNote - 1).getRight();
    graphics.setColour(mFadingColour);
    // The triangle has full height at the zone's first note and narrows to nothing at the low fade
    // note.
    if (mLowFadeNote != first)
        FillTriangle(graphics, {static_cast<float>(xs), static_cast<float>(fh)},
                     {static_cast<float>(xl), static_cast<float>(fh)}, {static_cast<float>(xs), height});

    int xh = GetKeyBounds(mHighFadeNote).getRight();
    if (!isBlack(mHighFadeNote) && mHighFadeNote < 127 && isBlack(mHighFadeNote + 1))
        xh = GetKeyBounds(mHighFadeNote + 1).getX();
    int xe = GetKeyBounds(last).getRight() + 1;
    if (!isBlack(last) && last < 127 && isBlack(last + 1))
        xe = GetKeyBounds(last + 1).getX() - 1;
    if (mHighFadeNote != last)
        FillTriangle(graphics, {static_cast<float>(xh), static_cast<float>(fh)},
                     {static_cast<float>(xe), static_cast<float>(fh)}, {static_cast<float>(xe), height});

    const bool active = GetMouseState() == kEditLowFade || GetMouseState() == kEditHighFade;
    graphics.setColour(active ? mFadingBarColour.interpolatedWith(juce::Colours::white, 0.2f) : mFadingBarColour);
    graphics.fillRect(xl, 0, xh - xl, fh - 1);
}

void KeyboardSelector::PaintRootMarker(juce::Graphics& graphics)
{
    // An unset root, kNoNote, is above every key and so counts as not shown.
    if (!IsBound(kRootNoteRole) || !IsShown(mRootNote))
        return;
    const int from = std::max(mRootNote - 1, 0);
    const int to = std::min(mRootNote + 1, LastKey());
    // The marker over the keys of one side of the zone: the keys of the other side are cut
    // out, except for the black keys of this side that lie over them.
    const auto paintSide = [&](bool insideSide, juce::Colour colour) {
        juce::RectangleList<int> others;
        juce::RectangleList<int> blackOfSide;
        for (int note = from; note <= to; ++note)
        {
            const bool inside = IsInZone(note);
            if (inside != insideSide)
                others.add(GetKeyBounds(note));
            else if (IsBlackNote(note))
                blackOfSide.add(GetKeyBounds(note));
        }
        // With the zone starting at 61 and the root there, the inside pass cuts out key 60 except
        // where black key 61 lies over it, so the marker stays whole on 61.
        others.subtract(blackOfSide);
        // Restoring the clip after each pass lets the second side paint where the first was cut
        // out.
        const juce::Graphics::ScopedSaveState saved(graphics);
        graphics.setColour(colour);
        for (const juce::Rectangle<int>& part : others)
            graphics.excludeClipRegion(part);
        graphics.fillRect(mRootMarker);
    };
    paintSide(true, mRootActive);
    paintSide(false, mRootInactive);
    graphics.excludeClipRegion(mRootMarker);
}
} // namespace JuceKelvoraLib
