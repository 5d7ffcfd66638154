#pragma once

// The slider that shows its parameter as text through its drawable: a text chosen per value,
// an item name, the value text with its unit, a tooltip line or the bare position. It drags
// like every slider and takes typed numbers: a press arms it for the keyboard, the first
// digit opens a small editor over the text, Return applies the number as one edit.

#include "jucekelvoralib/src/widgets/sliders/ISlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class TextSlider : public ISlider, public juce::TextEditor::Listener
{
public:
    static constexpr const char* kElementName = "textslider";
    // What the editor accepts, and the characters that count as a number.
    static constexpr const char* kNumberCharacters = "-0.123456789";
    static constexpr int kMaxTypedLength = 6;

    TextSlider(const std::string& name, const ISliderAttribute& attributes,
               DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<uint32_t>& paramIds);
    ~TextSlider() override;

    static const AttributesMap& ViewAttributesMap();
    const AttributesMap& GetAttributesMap() const override;
    // The build fails with the malformed text for a value without ";".
    void SetSpecificAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared) override;
    void UpdateAfterChildrenLoading() override;

    void PaintBackground(juce::Graphics& graphics) override;
    void OnParamValueChanged(uint32_t paramId) override;
    void SetParamIdxToPaint(size_t index) override;
    void PaintRange(juce::Graphics& graphics, juce::Colour colour, juce::Colour overlay, bool mirrored, float start,
                    float length) override;
    void PaintValueMarker(juce::Graphics& graphics, juce::Colour colour, juce::Colour overlay, uint32_t paramId,
                          float position) override;
    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, uint32_t& paramId) override;
    void enablementChanged() override;
    bool keyPressed(const juce::KeyPress& key) override;
    void parentHierarchyChanged() override;

    void textEditorTextChanged(juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;
    void textEditorFocusLost(juce::TextEditor& editor) override;

    // The text of the painted parameter as the slider shows it; nothing when there is none
    // to show (no tooltip line, an item index outside the list).
    std::optional<std::string> TextForValue(uint32_t paramId);
    // True when the shown text is read from the position rather than the parameter's value.
    bool TextFollowsPosition(uint32_t paramId);
    // A typed number as the position it writes; nothing when no item matches.
    std::optional<float> PositionForTyped(float typed);

    // 0 unordered, 1 strictly ascending, 2 strictly descending.
    struct SItemAnalysis
    {
        bool mNumeric = false;
        int32_t mOrder = 0;
    };
    static SItemAnalysis AnalyseItems(const std::vector<std::string>& items);

    uint32_t GetPrecisionDisplayed() const { return mPrecisionDisplayed; }
    // Clamped to the slider precisions' cap: the count sizes the formatted text.
    void SetPrecisionDisplayed(int64_t precision);

    bool IsArmed() const { return mArmed; }
    bool IsEditing() const { return mEditing; }
    juce::TextEditor* GetEditor() const { return mEditor.get(); }
    bool GetDisplayMapping() const { return mDisplayMapping; }
    const SItemAnalysis& GetItemAnalysis() const { return mItems; }
    bool IsListeningToDesktop() const { return mListening; }
    // What the desktop calls for every press while the slider is armed.
    juce::MouseListener& GetOutsidePressListener() { return mOutsidePress; }
    // Armed sliders of the process that listen to the desktop's mouse presses now.
    static int DesktopListenerCount();

protected:
    friend struct TextSliderTable;

    // A press on any component while armed: closes the entry unless it hit the slider or its editor.
    class OutsidePress : public juce::MouseListener
    {
    public:
        explicit OutsidePress(TextSlider& owner) : mOwner(owner) {}
        void mouseDown(const juce::MouseEvent& event) override;

    private:
        TextSlider& mOwner;
    };

    void Arm();
    void Close();
    void StartEditing();
    // False when the typed number selects nothing and the editor stays open.
    bool Apply();
    void RefreshText();
    void AnalysePaintedItems();
    void SetCursorForEnablement();
    void StopListening();
    std::string FixedText(float position) const;
    std::string WithUnit(std::string text, IParameterController& controller) const;
    // The item text at the controller's index, nothing for an index outside the list.
    static std::optional<std::string> CurrentItemText(IParameterController& controller);

    bool mDisplayTooltip = false;
    bool mDisplayMapping = true;
    bool mDisplayUnit = false;
    bool mAdaptPrecision = false;
    std::vector<DeclarativeUI::SParamInfo> mInfoLines;
    uint32_t mPrecisionDisplayed = 3;
    std::unique_ptr<juce::TextEditor> mEditor;
    bool mEditing = false;
    bool mArmed = false;
    SItemAnalysis mItems;
    std::map<float, std::string> mTextsForValues;
    float mSpanHeight = 0.2f;
    bool mValueMarker = false;
    OutsidePress mOutsidePress{*this};
    bool mListening = false;
};
} // namespace JuceKelvoraLib
