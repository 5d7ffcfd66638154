// The marks of the result list's rows, painted over the generic list's rows: the featured
// mark at a third of the width, the favourite mark (or the hovered row's hint of it) in
// the favourite square.

#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetBrowserResultList.h"

#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"

#include <algorithm>

namespace JuceKelvoraLib
{
namespace
{
constexpr float kMarkFontScale = 1.3f;
// 0x33 is 51 of 255, so the hint shows at a fifth of full opacity.
constexpr uint8_t kHintAlpha = 0x33;

juce::String Glyph(int code)
{
    return juce::String::charToString(static_cast<juce::juce_wchar>(code));
}
} // namespace

void PresetBrowserResultList::PaintBackground(juce::Graphics& graphics)
{
    ResultList::PaintBackground(graphics);
    // Rows are drawn only once the children are loaded, and a row height of 0 would put every mark
    // at the top.
    if (!mChildrenLoaded || GetRowHeight() <= 0 || mRows.empty())
        return;
    const int count = static_cast<int>(mRows.size());
    // Clamping first before end keeps the range valid if the rows have shrunk: 3 rows with a
    // visible range of 5 to 9 give 3 to 3, and nothing is drawn.
    const int first = std::clamp(GetFirstVisibleRow(), 0, count);
    const int end = std::clamp(GetEndVisibleRow(), first, count);
    for (int row = first; row < end; ++row)
        PaintMarks(graphics, row);
}

// The row must be a valid index into mRows; PaintBackground's clamping ensures that.
void PresetBrowserResultList::PaintMarks(juce::Graphics& graphics, int row)
{
    const SBrowserRow& record = mRows[static_cast<size_t>(row)];
    const bool hovered = row == GetHoverRow();
    if (!record.mFeatured && !record.mFavorite && !hovered)
        return;
    const juce::Colour normal =
        mInfos.mTextColour.getARGB() != DeclarativeUI::kUnsetColour ? mInfos.mTextColour : GetTextColour();
    // An unset hover colour falls back to the normal one, which itself falls back to the list's
    // text colour.
    const juce::Colour hover =
        mInfos.mHoverTextColour.getARGB() != DeclarativeUI::kUnsetColour ? mInfos.mHoverTextColour : normal;
    // Selection wins over hover and highlight.
    const juce::Colour colour = IsRowSelected(row)                          ? mInfos.mSelectedTextColour
                                : hovered || row == GetHighlightedRow() ? hover
                                                                            : normal;
    // A text height of 10 gives marks 13 high.
    graphics.setFont(KFont::Instance()->GetFontOr(kIconFont, juce::Font()).withHeight(kMarkFontScale * TextHeight()));
    const int height = GetRowHeight();
    const int top = row * height;
    if (record.mFeatured)
    {
        graphics.setColour(colour);
        graphics.drawText(Glyph(kFeaturedGlyph), GetFeaturedX(), top, height, height, juce::Justification::centredLeft,
                          false);
    }
    // This is the same square that OnMouseClick tests, so the mark and its click area move
    // together.
    const int x0 = GetFavoriteX();
    if (record.mFavorite)
    {
        graphics.setColour(colour);
        graphics.drawText(Glyph(kFavoriteGlyph), x0, top, height, height, juce::Justification::centred, false);
    }
    else if (hovered)
    {
        // The hint uses the hover colour even on a selected row.
        graphics.setColour(hover.withAlpha(kHintAlpha));
        graphics.drawText(Glyph(kFavoriteHintGlyph), x0, top, height, height, juce::Justification::centred, false);
    }
}
} // namespace JuceKelvoraLib
