#pragma once

// An on/off grid: each row is a MatrixLine, a strip of square cells whose states are the bits
// of one parameter's whole-number value, toggled by clicks; the rows sit in a MatrixHighlight,
// which draws the grid lines between them and a cross that follows the hovered cell.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class IMidiAssignmentManager;

namespace DeclarativeUI
{
struct SShared;
}

class MatrixLine : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr int32_t kMinColumns = 2;
    static constexpr int32_t kMaxColumns = 24;
    static constexpr uint32_t kMaxValue = 0xFFFFFFu;

    MatrixLine(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, uint32_t paramId,
               uint32_t mask, int32_t columns, bool mouseToParent);

    static MatrixLine* Create(const XmlTools::Node* node, const std::string& name,
                              IMidiAssignmentManager* midiAssignments, DeclarativeUI::SShared& shared);

    // The text read as decimal, "0x" hexadecimal or leading-0 octal; 0 for a text that is no
    // number.
    static uint32_t ParseNumber(const std::string& text);
    // The lowest column-count bits.
    static uint32_t KeepColumns(uint32_t value, int32_t columns);
    // The parameter's value as the bits of the cells: limited to 0..kMaxValue, NaN reads 0.
    static uint32_t BitsOf(float value);

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& graphics) override;
    void LayoutChildren() override;
    bool IsHovered() const override;
    void OnParamValueChanged(uint32_t paramId) override;

    uint32_t GetMask() const { return mMask; }
    int32_t GetColumnCount() const { return mColumns; }
    float GetColumnSpacing() const { return mColumnSpacing; }
    // The column a click at x in the line's coordinates falls into.
    int32_t ColumnAt(int x) const;

private:
    uint32_t CurrentBits();

    uint32_t mParamId;
    uint32_t mMask;
    int32_t mColumns;
    float mColumnSpacing = 0;
    int32_t mRowHeight = 0;
    int32_t mHalfRowHeight = 0;
    bool mMouseToParent;
};

class MatrixHighlight : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    struct SAttributes
    {
        int32_t mColumns = 0;
        juce::Colour mColour{0x00000000u};
        juce::Colour mHighlightColour{0x00000000u};
    };

    MatrixHighlight(const std::string& name, const SAttributes& attributes);

    static MatrixHighlight* Create(const XmlTools::Node* node, const std::string& name,
                                   DeclarativeUI::SShared& shared);
    // "columns" is 0 (nothing drawn) or 2..24.
    static SAttributes ReadAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared);

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& graphics) override;
    void LayoutChildren() override;
    void onSmartComponentMouseMove(DeclarativeUI::SmartComponent* row, const juce::MouseEvent& event) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* row, const juce::MouseEvent& event) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* row, const juce::MouseEvent& event) override;

    int32_t GetHoveredColumn() const { return mHoveredColumn; }
    int32_t GetHoveredRowTop() const { return mHoveredRowTop; }
    bool IsGridHovered() const { return mHovered; }
    const std::vector<int32_t>& GetColumnCentres() const { return mColumnCentres; }
    const std::vector<int32_t>& GetRowTops() const { return mRowTops; }

private:
    int32_t mColumns;
    int32_t mRowCount = 0;
    int32_t mHoveredColumn = 0;
    int32_t mHoveredRowTop = 0;
    bool mHovered = false;
    float mColumnSpacing = 0;
    int32_t mRowHeight = 0;
    int32_t mFirstRowX = 0;
    int32_t mHalfRowHeight = 0;
    std::vector<int32_t> mColumnCentres;
    std::vector<int32_t> mRowTops;
    juce::Colour mColour;
    juce::Colour mHighlightColour;
};
} // namespace JuceKelvoraLib
