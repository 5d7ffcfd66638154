#pragma once

// One row of a local preset browser's menu: the name, and on user rows a delete glyph whose
// zone, when pressed, asks for the preset's removal instead of its load. The row shares the
// opening's record with the browser, so that the request survives the row.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class LocalPresetPopupItem;

// One opening of the menu: its rows, colours and the removal request.
struct SLocalPresetPopup
{
    std::vector<std::unique_ptr<LocalPresetPopupItem>> mRows;
    juce::Font mFont;
    juce::Colour mHoverColour;
    juce::Colour mTextColour;
    juce::Colour mHighlightedTextColour;
    int mRowHeight = 0;
    bool mDeleteRequested = false;
};

class LocalPresetPopupItem : public DeclarativeUI::SmartComponent
{
public:
    // The delete glyph (U+E905) of the library's icon face.
    static constexpr const char* kDeleteGlyph = "\xEE\xA4\x85";

    LocalPresetPopupItem(const std::string& text, bool deletable, bool current,
                         std::shared_ptr<SLocalPresetPopup> popup);

    // Where the name and the glyph go in a row of this size.
    static juce::Rectangle<int> TextArea(int width, int height, bool deletable);
    static juce::Rectangle<int> GlyphArea(int width, int height);
    // The current row's background: one sixth of white mixed into the hover colour.
    static juce::Colour CurrentColour(juce::Colour hover);

    bool IsDeletable() const { return mDeletable; }
    bool IsCurrent() const { return mCurrent; }
    const std::string& GetRowText() const { return mRowText; }
    // The icon face, or none (logged once) when it cannot be had.
    static std::optional<juce::Font> IconFont();

    void PaintBackground(juce::Graphics& graphics) override;
    void mouseDown(const juce::MouseEvent& event) override;

private:
    bool IsMenuHighlighted() const;

    std::string mRowText;
    // Made once: a menu paints its rows often.
    juce::String mShownText;
    std::optional<juce::Font> mIconFont;
    bool mDeletable;
    bool mCurrent;
    juce::Colour mHighlightedTextColour;
    juce::Colour mBackground;
    // Weak: the record owns the rows.
    std::weak_ptr<SLocalPresetPopup> mPopup;
};
} // namespace JuceKelvoraLib
