/*
 * Shows a parameter as text, with optional range bars and a second value line, and accepts a typed
 * number in its place. A press arms the slider, the first number key passes through a hidden
 * editor and opens it, and Return converts the text to a position and writes it in a gesture.
 * Escape, lost focus, a press elsewhere or removal from the parent leads to Close, which resets
 * mArmed, mEditing and the desktop listener together. UpdateAfterChildrenLoading has to run before
 * arming can work, since it creates the editor.
 */
#include "jucekelvoralib/src/widgets/sliders/TextSlider.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/sliders/SliderViewShared.h"

#include "basictools/Exception.h"
#include "basictools/Expression.h"
#include "basictools/StringUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace JuceKelvoraLib
{
namespace
{
using DeclarativeUI::kCurrentParamId;
namespace Utils = DeclarativeUI::UIBuilderUtils;

// Number of sliders now registered with the desktop: Arm adds one and StopListening takes it away,
// both guarded by mListening.
int gDesktopListeners = 0;

std::string TextOfAttribute(const XmlTools::Attribute* attribute)
{
    // Built from pointer and size, so the value needs no terminating zero.
    return std::string(attribute->value(), attribute->value_size());
}

// Checks the characters, not the form: a text passes when filtering removes nothing, so an empty
// text passes as well.
bool IsNumberText(const juce::String& text)
{
    return text.retainCharacters(TextSlider::kNumberCharacters).equalsIgnoreCase(text);
}
} // namespace

struct TextSliderTable
{
    static AttributesMap Build()
    {
        using T = TextSlider;
        // Starts from ISlider's map, so the entries below add to the inherited ones. The 3 for
        // precision-displayed appears again in SetSpecificAttributes; change both together.
        AttributesMap map(T::kElementName, ISlider::ViewAttributesMap());
        map.DefReadWrite("display-mapping", &T::mDisplayMapping, true)
            .DefReadWrite("display-unit", &T::mDisplayUnit, false)
            .DefAccessors("precision-displayed", &T::GetPrecisionDisplayed, &T::SetPrecisionDisplayed, 3u)
            .DefReadWrite("adapt-precision", &T::mAdaptPrecision, false)
            .DefReadWrite("span-height", &T::mSpanHeight, 0.2f)
            .DefReadWrite("value-marker", &T::mValueMarker, false);
        return map;
    }
};

// Called for presses all over the desktop while the slider is armed. Those on the slider, the
// editor or a child of the editor belong to the entry and must not close it.
void TextSlider::OutsidePress::mouseDown(const juce::MouseEvent& event)
{
    juce::Component* target = event.eventComponent;
    if (target == &mOwner || (mOwner.mEditor != nullptr && (target == mOwner.mEditor.get() ||
                                                            mOwner.mEditor->isParentOf(target))))
        return;
    GuardGui(mOwner, "outside press", [&] { mOwner.Close(); });
}

TextSlider::TextSlider(const std::string& name, const ISliderAttribute& attributes,
                       DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<uint32_t>& paramIds)
    : ISlider(name, attributes, generator, paramIds)
{
    // The text is the value already: no popup unless the layout asks for one.
    mTooltipPopup = false;
}

TextSlider::~TextSlider()
{
    // The desktop holds a pointer to mOutsidePress, a member of this object, so it has to be
    // removed before the members go.
    StopListening();
    if (mEditor != nullptr)
        mEditor->removeListener(this);
}

void TextSlider::SetPrecisionDisplayed(int64_t precision)
{
    // Clamped while still 64 bits wide; a negative precision becomes 0 and does not wrap to a huge
    // unsigned number.
    mPrecisionDisplayed = static_cast<uint32_t>(std::clamp<int64_t>(precision, 0, kMaxSliderPrecision));
}

int TextSlider::DesktopListenerCount()
{
    return gDesktopListeners;
}

const AttributesMap& TextSlider::ViewAttributesMap()
{
    // Built on the first call and shared by all instances afterwards.
    static const AttributesMap table = TextSliderTable::Build();
    return table;
}

const AttributesMap& TextSlider::GetAttributesMap() const
{
    return ViewAttributesMap();
}

void TextSlider::SetSpecificAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared)
{
    const std::string name = getName().toStdString();
    const XmlTools::Node* style = SliderViews::PredefinedStyleOf(node, shared);
    if (const XmlTools::Attribute* mapping = Utils::FindAttribute("display-mapping", node, style))
        mDisplayMapping = XmlTools::GetBoolAttribute(mapping, "display-mapping");
    // display-unit and adapt-precision are read when the mapping is on, so display-mapping has to
    // be settled first.
    if (mDisplayMapping)
    {
        if (const XmlTools::Attribute* unit = Utils::FindAttribute("display-unit", node, style))
            mDisplayUnit = XmlTools::GetBoolAttribute(unit, "display-unit");
        if (const XmlTools::Attribute* adapt = Utils::FindAttribute("adapt-precision", node, style))
            mAdaptPrecision = XmlTools::GetBoolAttribute(adapt, "adapt-precision");
    }
    // Unlike display-mapping, which keeps its present value when absent, a missing display-tooltip
    // switches the flag off. value-marker below works the same way.
    const XmlTools::Attribute* tooltip = Utils::FindAttribute("display-tooltip", node, style);
    mDisplayTooltip = tooltip != nullptr && XmlTools::GetBoolAttributeWithConstants(tooltip, "display-tooltip",
                                                                                     shared.mConstants);
    // The count sizes a formatted text: the slider precisions' cap holds here too.
    mPrecisionDisplayed = static_cast<uint32_t>(std::max(
        0, Utils::CheckAttributeRange<int>("precision-displayed", node, style, 3, shared.mConstants,
                                           static_cast<int>(kMaxSliderPrecision))));
    // The list comes whole from one place: a single text-for-value on the node hides all those of
    // the style.
    const XmlTools::Node* owner = node->first_attribute("text-for-value") != nullptr ? node : style;
    for (const XmlTools::Attribute* each = owner != nullptr ? owner->first_attribute("text-for-value") : nullptr;
         each != nullptr; each = each->next_attribute("text-for-value"))
    {
        const std::string text = TextOfAttribute(each);
        // The first semicolon splits, so the text may hold more of them: "0.5;Half" stores "Half"
        // under 0.5. A repeated key keeps the last text.
        const size_t semicolon = text.find(';');
        if (semicolon == std::string::npos)
            throw CException("text-for-value attribute malformed in " + name + ". Should be 'value_in_float;text'.",
                             SliderViews::kErrorSource, __LINE__);
        const float key = static_cast<float>(evaluate(text.substr(0, semicolon), shared.mConstants));
        mTextsForValues[key] = text.substr(semicolon + 1);
    }
    mSpanHeight = Utils::GetFloatAttribute("span-height", node, style, mSpanHeight, shared.mConstants,
                                           std::numeric_limits<float>::max());
    const XmlTools::Attribute* marker = Utils::FindAttribute("value-marker", node, style);
    mValueMarker = marker != nullptr && XmlTools::GetBoolAttributeWithConstants(marker, "value-marker",
                                                                                 shared.mConstants);
}

// Builds the editor and puts it in the closed state. A second call replaces the editor, so the
// listener is first taken off the old one.
void TextSlider::UpdateAfterChildrenLoading()
{
    mInitialHeight = getHeight();
    RegisterSlot<void(int)>("DisplayMapping", DeclarativeUI::e_void_int, [this](int value) {
        GuardGui(*this, "DisplayMapping", [&] {
            mDisplayMapping = value > 0;
            OnParamValueChanged(GetPaintedParamId());
        });
    });
    SetCursorForEnablement();
    if (mEditor != nullptr)
        mEditor->removeListener(this);
    mEditor = std::make_unique<juce::TextEditor>(juce::String(), static_cast<juce::juce_wchar>(0));
    mEditor->addListener(this);
    addChildComponent(*mEditor);
    Close();
    // Limits length and characters of what can be typed; keyPressed filters with the same
    // character set.
    mEditor->setInputRestrictions(kMaxTypedLength, kNumberCharacters);
    const juce::Colour text = GetTextColour();
    mEditor->setColour(juce::TextEditor::backgroundColourId, juce::Colour(0x00FFFFFFu));
    for (const int id : {static_cast<int>(juce::TextEditor::textColourId),
                         static_cast<int>(juce::TextEditor::highlightColourId),
                         static_cast<int>(juce::TextEditor::outlineColourId),
                         static_cast<int>(juce::TextEditor::focusedOutlineColourId),
                         static_cast<int>(juce::CaretComponent::caretColourId)})
        mEditor->setColour(id, text);
    mEditor->setColour(juce::TextEditor::highlightedTextColourId, GetBgColour());
    mEditor->setFont(GetFont());
    // Needed before the first typed entry, which relies on mItems to match numeric items.
    AnalysePaintedItems();
    if (mValueMarker)
        SetTextH((getHeight() + 1) / 2);
}

void TextSlider::SetCursorForEnablement()
{
    setMouseCursor(IsEnabledWithParents() ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::NormalCursor);
}

void TextSlider::enablementChanged()
{
    SetCursorForEnablement();
    ISlider::enablementChanged();
}

// ---- The text ----

std::optional<std::string> TextSlider::CurrentItemText(IParameterController& controller)
{
    const std::vector<std::string> items = controller.GetItems();
    const int32_t index = controller.GetItemIndex();
    if (index < 0 || static_cast<size_t>(index) >= items.size())
        return std::nullopt;
    return items[static_cast<size_t>(index)];
}

std::string TextSlider::FixedText(float position) const
{
    return StringUtils::FloatToString(position, static_cast<int32_t>(mPrecisionDisplayed));
}

std::string TextSlider::WithUnit(std::string text, IParameterController& controller) const
{
    const std::string& unit = controller.GetUnit();
    // "440" with unit "Hz" becomes "440 Hz"; an empty unit adds no trailing space.
    if (mDisplayUnit && !unit.empty())
        text += " " + unit;
    return text;
}

// The sources are tried in order of precedence: the tooltip's text, the bare position when mapping
// is off, a text-for-value entry, the current item, then the parameter's own text. No value means
// there is nothing to show, and RefreshText then keeps the previous text.
std::optional<std::string> TextSlider::TextForValue(uint32_t paramId)
{
    if (mDisplayTooltip)
    {
        GetParamInfos(mInfoLines);
        for (const DeclarativeUI::SParamInfo& line : mInfoLines)
            if (line.mParamId == static_cast<int32_t>(paramId))
                return line.mValueText;
        return std::nullopt;
    }
    const float v = GetPosition(paramId);
    if (!mDisplayMapping)
        return FixedText(v);
    // An exact float match: a key applies when the position equals it to the last bit, not when it
    // is merely close.
    const auto keyed = mTextsForValues.find(v);
    if (keyed != mTextsForValues.end())
        return keyed->second;
    IParameterController& controller = *GetParamController(paramId);
    if (controller.HasItems())
    {
        const std::optional<std::string> item = CurrentItemText(controller);
        if (!item)
            return std::nullopt;
        return WithUnit(*item, controller);
    }
    return WithUnit(GetParamValueText(paramId), controller);
}

void TextSlider::RefreshText()
{
    const uint32_t painted = GetPaintedParamId();
    if (const std::optional<std::string> text = TextForValue(painted))
        SetText(*text);
    // Repaints even when no new text was found, since the painted range can move without it.
    repaint();
}

void TextSlider::OnParamValueChanged(uint32_t paramId)
{
    ISlider::OnParamValueChanged(paramId);
    // The base class hears of each change; the text depends on the painted parameter alone.
    if (paramId != GetPaintedParamId())
        return;
    RefreshText();
}

void TextSlider::SetParamIdxToPaint(size_t index)
{
    ISlider::SetParamIdxToPaint(index);
    // mItems describes the painted parameter's items. Left stale, it would make a typed number
    // match by the wrong order.
    AnalysePaintedItems();
    OnParamValueChanged(GetPaintedParamId());
}

// ---- Items ----

TextSlider::SItemAnalysis TextSlider::AnalyseItems(const std::vector<std::string>& items)
{
    SItemAnalysis result;
    if (items.empty())
        return result;
    // One item that is not a number makes the whole list non-numeric and ends the loop. mOrder
    // then carries no meaning, and PositionForTyped looks at mNumeric first.
    result.mNumeric = IsNumberText(juce::String(items.front()));
    bool ascending = true;
    bool descending = true;
    double previous = juce::String(items.front()).getDoubleValue();
    for (size_t i = 1; i < items.size() && result.mNumeric; ++i)
    {
        const juce::String text(items[i]);
        result.mNumeric = IsNumberText(text);
        const double number = text.getDoubleValue();
        // Strict comparisons: "1, 1, 2" is neither ascending nor descending.
        ascending = ascending && number > previous;
        descending = descending && number < previous;
        previous = number;
    }
    // 1 is ascending, 2 descending, 0 neither. "1, 2, 4" gives 1, "8, 4, 2" gives 2, "1, 3, 2"
    // gives 0; a single item counts as ascending.
    result.mOrder = ascending ? 1 : descending ? 2 : 0;
    return result;
}

void TextSlider::AnalysePaintedItems()
{
    IParameterController& controller = *GetParamController(GetPaintedParamId());
    mItems = controller.HasItems() ? AnalyseItems(controller.GetItems()) : SItemAnalysis{};
}

// ---- Painting ----

void TextSlider::PaintBackground(juce::Graphics& graphics)
{
    SmartComponent::PaintBackground(graphics);
    const float w = static_cast<float>(getWidth());
    // With a value marker the marks and tints cover the main text's half and leave the marker's
    // half alone.
    const float a = static_cast<float>(mValueMarker ? (getHeight() + 1) / 2 : getHeight());
    // Corner marks show that the slider waits for a number. They go once the editor is open, and
    // rounded corners have no place for them.
    if (mArmed && !mEditing && GetRoundedCorners() == 0)
    {
        const float l = 0.15f * a;
        juce::Path marks;
        auto corner = [&](float x0, float y0, float x1, float y1, float x2, float y2) {
            marks.startNewSubPath(x0, y0);
            marks.lineTo(x1, y1);
            marks.lineTo(x2, y2);
        };
        corner(0, l, 0, 0, l, 0);
        corner(w - l, 0, w, 0, w, l);
        corner(w, a - l, w, a, w - l, a);
        corner(l, a, 0, a, 0, a - l);
        graphics.setColour(GetTextColour());
        graphics.strokePath(marks, juce::PathStrokeType(1.0f));
    }
    const juce::Rectangle<float> area(0, 0, w, a);
    juce::Colour learn;
    if (PaintLearnOverlay(graphics, GetPaintedParamId(), learn))
    {
        graphics.setColour(learn);
        graphics.fillRect(area);
    }
    // Painted last, so it also dims the learn tint.
    if (!IsEnabledWithParents() && SliderViews::IsVisible(mDisabledOverlayColour))
    {
        graphics.setColour(mDisabledOverlayColour);
        graphics.fillRect(area);
    }
}

void TextSlider::PaintRange(juce::Graphics& graphics, juce::Colour colour, juce::Colour overlay, bool mirrored,
                            float /*start*/, float length)
{
    graphics.setColour(colour.overlaidWith(overlay));
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float c = w * 0.5f;
    const float s = mSpanHeight * h;
    // Bars start at the centre and keep one pixel free at the side. For a width of 100, length 0.5
    // gives m = 24.5 and a bar from 50 to 74.5; length -0.5 gives 25.5 to 50.
    const float m = (c - 1.0f) * length;
    graphics.fillRect(juce::Rectangle<float>(m < 0 ? c + m : c, h - 1.0f - s, std::fabs(m), s));
    if (mirrored)
    {
        // The mirrored bar lies on the other side of the centre at half the height, with the same
        // bottom edge: for h = 40 and a span height of 0.2 the bars are 8 and 4 high.
        const float s2 = h * 0.5f * mSpanHeight;
        graphics.fillRect(juce::Rectangle<float>(m > 0 ? c - m : c, h - 1.0f - s2, std::fabs(m), s2));
    }
}

void TextSlider::PaintValueMarker(juce::Graphics& graphics, juce::Colour colour, juce::Colour overlay,
                                  uint32_t paramId, float position)
{
    if (!mValueMarker)
        return;
    std::optional<std::string> text;
    // The current parameter, or any parameter with mapping off, shows its bare position. The
    // others show their item or their text with its unit; an item comes without the unit here,
    // unlike in TextForValue.
    if (paramId != kCurrentParamId && mDisplayMapping)
    {
        IParameterController& controller = *GetParamController(paramId);
        text = controller.HasItems() ? CurrentItemText(controller)
                                     : std::optional<std::string>(WithUnit(GetParamValueText(paramId), controller));
    }
    else
        text = FixedText(position);
    if (!text)
        return;
    graphics.setFont(GetFont());
    graphics.setColour(colour.overlaidWith(overlay));
    const int h = getHeight();
    graphics.drawText(juce::String(*text), juce::Rectangle<int>(0, h / 2, getWidth(), h / 2),
                      juce::Justification(GetJustification()), true);
}

// ---- Keyboard entry ----

bool TextSlider::HandleMouseEvent(int kind, const juce::MouseEvent& /*event*/, uint32_t& /*paramId*/)
{
    if (kind == kMouseDown)
        Arm();
    return false;
}

void TextSlider::Arm()
{
    // Nothing to do when already armed with the focus here or in the editor; clearing would wipe
    // an entry in progress. An armed slider that lost the focus goes on and takes it back.
    if (mEditor == nullptr || (mArmed && hasKeyboardFocus(true)))
        return;
    mEditor->clear();
    setWantsKeyboardFocus(true);
    grabKeyboardFocus();
    mArmed = true;
    // Re-arming may pass here with the listener still registered; the flag keeps the registration
    // and the count at one.
    if (!mListening)
    {
        juce::Desktop::getInstance().addGlobalMouseListener(&mOutsidePress);
        mListening = true;
        ++gDesktopListeners;
    }
    repaint();
}

void TextSlider::StopListening()
{
    if (!mListening)
        return;
    juce::Desktop::getInstance().removeGlobalMouseListener(&mOutsidePress);
    mListening = false;
    --gDesktopListeners;
}

// Returns to the plain display from the armed or editing state and discards what was typed. It may
// run repeatedly and before an editor exists, so the callbacks can call it without checking the
// state.
void TextSlider::Close()
{
    mEditing = false;
    SetTextDisplay(true);
    if (mEditor != nullptr)
    {
        mEditor->setWantsKeyboardFocus(false);
        mEditor->setVisible(false);
        mEditor->setInterceptsMouseClicks(false, false);
        mEditor->setCaretVisible(false);
        mEditor->clear();
    }
    StopListening();
    mArmed = false;
    repaint();
}

// Handles keys while the slider is armed but the editor is still hidden. Typing 7 sends the key to
// the editor, whose change callback then calls StartEditing. Once mEditing is set the editor has
// the focus and gets its keys directly.
bool TextSlider::keyPressed(const juce::KeyPress& key)
{
    if (!mArmed || mEditing || mEditor == nullptr)
        return false;
    bool answer = false;
    GuardGui(*this, "keyPressed", [&] {
        const juce::String typed =
            juce::String::charToString(key.getTextCharacter()).retainCharacters(kNumberCharacters);
        const bool plainReturn =
            key.getKeyCode() == juce::KeyPress::returnKey &&
            !key.getModifiers().isAnyModifierKeyDown();
        if (typed.isNotEmpty() || key.getKeyCode() == juce::KeyPress::escapeKey || plainReturn)
            answer = mEditor->keyPressed(key);
        else
            Close();
    });
    return answer;
}

void TextSlider::parentHierarchyChanged()
{
    ISlider::parentHierarchyChanged();
    // A slider taken out of its parent must not go on listening to the desktop.
    if (mArmed && getParentComponent() == nullptr)
        GuardGui(*this, "parentHierarchyChanged", [&] { Close(); });
}

// Shows the editor over the text area with the first typed character already in it. That is why
// the font is applied to existing text and not just set for later input.
void TextSlider::StartEditing()
{
    const juce::Rectangle<int> area = GetTextArea();
    mEditor->setBounds(area);
    // The font shrinks to the area: a 20 high font in an area of 14 becomes 16. The lower limit
    // keeps the height positive for an empty area.
    const float height = juce::jlimit(0.1f, 10000.0f, std::min(GetFont().getHeight(),
                                                                static_cast<float>(area.getHeight() + 2)));
    mEditor->applyFontToAllText(GetFont().withHeight(height));
    mEditing = true;
    SetTextDisplay(false);
    mEditor->setWantsKeyboardFocus(true);
    mEditor->setVisible(true);
    mEditor->setInterceptsMouseClicks(true, true);
    mEditor->setCaretVisible(true);
    // The slider gives up the focus before the editor asks for it, so later keys reach the editor.
    setWantsKeyboardFocus(false);
    mEditor->grabKeyboardFocus();
    repaint();
}

void TextSlider::textEditorTextChanged(juce::TextEditor& editor)
{
    // The clearing of a closed entry reports a change too, possibly after the next arming.
    if (mArmed && !mEditing && editor.getText().isNotEmpty())
        GuardGui(*this, "textEditorTextChanged", [&] { StartEditing(); });
}

// Converts a typed number to a normalized position. No value means that nothing matches, which
// leaves the entry open.
std::optional<float> TextSlider::PositionForTyped(float typed)
{
    IParameterController& painted = *GetParamController(GetPaintedParamId());
    if (!painted.HasItems())
        return juce::jlimit(0.0f, 1.0f, MappingFor(GetCurrentParamId()).ToNormalized(typed));
    const std::vector<std::string> items = painted.GetItems();
    if (items.empty())
        return std::nullopt;
    size_t index = 0;
    if (mItems.mNumeric)
    {
        // Narrowed to float like typed, so equal texts compare equal; 0.1 as a double would differ
        // from 0.1f.
        auto numberAt = [&](size_t i) { return static_cast<float>(juce::String(items[i]).getDoubleValue()); };
        size_t chosen = items.size();
        // Takes the first item that reaches the number. Ascending "1, 2, 4" with 3 typed picks 4,
        // index 2; descending "8, 4, 2" with 5 typed picks 4, index 1. An unordered list needs an
        // exact match.
        for (size_t i = 0; i < items.size() && chosen == items.size(); ++i)
            if ((mItems.mOrder == 1 && numberAt(i) >= typed) || (mItems.mOrder == 2 && numberAt(i) <= typed) ||
                (mItems.mOrder == 0 && numberAt(i) == typed))
                chosen = i;
        if (chosen == items.size())
        {
            if (mItems.mOrder == 0)
                return std::nullopt;
            // Beyond the end of an ordered list the last item is taken: 9 typed into "1, 2, 4"
            // gives 4.
            chosen = items.size() - 1;
        }
        index = chosen;
    }
    else
    {
        // An item index; the write limits one past the list.
        index = static_cast<size_t>(juce::jlimit(0.0f, static_cast<float>(items.size()), std::trunc(typed)));
    }
    const int32_t n = painted.GetItemCount();
    // Spreads the indices over 0 to 1: index 1 of 3 is 0.5. A count of one or less gives 0 and
    // avoids dividing by zero.
    return n <= 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(n - 1);
}

// Tells whether the shown text was made from the slider position, which is reversed with the
// slider, or from the parameter's value. Apply uses this to decide whether to reverse a typed
// number.
bool TextSlider::TextFollowsPosition(uint32_t paramId)
{
    if (mDisplayTooltip)
        return false;
    if (!mDisplayMapping)
        return true;
    // A discrete value without items shows its index, which the position reverses.
    IParameterController& controller = *GetParamController(paramId);
    return !controller.HasItems() && controller.GetItemCount() > 0;
}

bool TextSlider::Apply()
{
    // Text without a readable number, such as an emptied entry, reads as 0.
    const float typed = static_cast<float>(mEditor->getText().getDoubleValue());
    const std::optional<float> p = PositionForTyped(typed);
    if (!p)
        return false;
    const uint32_t current = GetCurrentParamId();
    // The typed number is the value as it stands: nothing of an earlier press's fine part.
    ClearFineResidue();
    // After Return the slider shows what was typed. A text read from the position (reversed
    // with the slider) takes p as a position; a text read from the parameter's value takes it
    // unreversed, so 440 Hz typed is 440 Hz written.
    const float position = mReverse && !TextFollowsPosition(GetPaintedParamId()) ? 1.0f - *p : *p;
    // One gesture around the write, so the host records one undo step of its own.
    const uint32_t opened = BeginGestureOn(current);
    try
    {
        SetValueFromPosition(current, MappingFor(current), false, position);
    }
    catch (...)
    {
        // The gesture has to end on the failing path as well, or it would stay open. The exception
        // then goes on to the guard in textEditorReturnKeyPressed.
        EndGestureOn(opened);
        throw;
    }
    EndGestureOn(opened);
    return true;
}

void TextSlider::textEditorReturnKeyPressed(juce::TextEditor&)
{
    // keyPressed also forwards Return while the slider is merely armed; there is no number to
    // apply then.
    if (!mEditing)
        return;
    // A failed conversion is logged and leaves the editor open with its text.
    GuardGui(*this, "apply", [&] {
        // When no item matches, Apply returns false and the text stays for correction.
        if (Apply())
            Close();
    });
}

// Also reached from the armed state, because keyPressed forwards Escape to the hidden editor.
void TextSlider::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    GuardGui(*this, "textEditorEscapeKeyPressed", [&] { Close(); });
}

// Leaving the editor drops the typed text without writing it; Return is the way to apply.
void TextSlider::textEditorFocusLost(juce::TextEditor&)
{
    GuardGui(*this, "textEditorFocusLost", [&] { Close(); });
}
} // namespace JuceKelvoraLib
