// The classic slider's construction, its values (display orientation, snapping, rounding,
// plain values), its view hooks, signals and slots, and the factory of "knob" and "fader".

#include "jucekelvoralib/src/widgets/controls/Slider.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/widgets/sliders/ISlider.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/StringUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
// Decimals of a plain value through its text, read back without the process locale.
float SliderDecimals(float value, int32_t decimals)
{
    const std::string text = StringUtils::FloatToString(value, decimals);
    float parsed = 0.0f;
    const std::from_chars_result result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // Text that from_chars cannot read leaves the value unrounded.
    return result.ec == std::errc() ? parsed : value;
}

// Cuts 0..1 into count equal parts. With 4 items, 0.5 gives 2, and 1.0 gives 4, which is clamped
// to 3. A snapped value i / (count - 1) maps back to i, so snapping twice changes nothing.
// Non-finite input and a count below 1 give 0, and the clamp runs in double so that the conversion
// to int cannot overflow.
int SliderIndexOf(float value, int count)
{
    if (count < 1)
        return 0;
    const double scaled = std::trunc(static_cast<double>(value) * count);
    return static_cast<int>(std::clamp(std::isfinite(scaled) ? scaled : 0.0, 0.0, count - 1.0));
}

const char* const kSliderUnit = "jucekelvoralib/src/widgets/Slider";
} // namespace

Slider::Slider(const std::string& name, const SSliderAttribute& attributes, IParameterControllerGenerator* generator,
               unsigned paramId)
    : SmartComponent(name), IViewControlled(generator, paramId, this)
{
    // Init runs in the body, after both bases are constructed, because it reads the parameter's
    // controller.
    Init(attributes);
}

Slider::Slider(const std::string& name, const SSliderAttribute& attributes, IParameterControllerGenerator* generator,
               const std::vector<unsigned>& paramIds)
    : SmartComponent(name), IViewControlled(generator, std::vector<uint32_t>(paramIds.begin(), paramIds.end()), this)
{
    Init(attributes);
}

// The order matters: the timer holds a raw pointer to this slider and the editor holds it as a
// listener, so both are detached before anything is torn down. The signal is unregistered before
// it is destroyed, because registration was given its raw pointer.
Slider::~Slider()
{
    mTimerReset.stopTimer();
    if (mTextEditor != nullptr)
    {
        mTextEditor->removeListener(this);
        // Passing false also finds a modal state that lies beneath another modal component.
        if (isCurrentlyModal(false))
            exitModalState(0);
    }
    mTextEditor.reset();
    // Deleted in the middle of a drag: the host still waits for the end of the gesture.
    try
    {
        EndAllGestures();
    }
    catch (const std::exception& e)
    {
        CLog::Instance()->Log("gui", CLog::kError, "Slider.cpp:", __LINE__, " [ ~Slider ] ", getName().toStdString(),
                              ": ", e.what());
    }
    UnregisterSignal("ValueScaledChanged");
    mValueScaledChangedSignal.reset();
}

const char* Slider::DiscreteOffsetText()
{
    return "The slider attribute discrete-value-offset can be used only for discrete parameters.";
}

// Copies the attributes, then reads the parameter, then lets attributes override its mapping.
// ReadDiscreteness has to come before the first GetDisplayValue, since snapping depends on
// mNbDiscreteValues. The caller must already have a controller for the current parameter.
void Slider::Init(const SSliderAttribute& attributes)
{
    mNbImages = attributes.mNbImages;
    mStyle = attributes.mStyle;
    mReverse = attributes.mStyleReverse;
    mCircular = attributes.mCircular;
    mFaderCursorSize = attributes.mFaderCursorSize;
    mFineTune = attributes.mFineTune;
    mDiscreteValueOffset = attributes.mDiscreteValueOffset;
    mOrigin = attributes.mOrigin;
    mShowGhost = attributes.mShowGhost;
    mFollowMouse = attributes.mFollowMouse;
    mInnerWidth = attributes.mInnerWidth;
    mShiftPx = attributes.mShiftPx;
    mCroppingMin = attributes.mCroppingMin;
    mCroppingMax = attributes.mCroppingMax;
    mNbDiscreteValues = -1;
    mGuiOldValueNormalized = 0.0f;
    mFocusedBgColour = juce::Colour(kUnsetColour);
    mFocusedBorderColour = juce::Colour(kUnsetColour);
    mTimerReset.mSlider = this;
    // Written as a negated range so that NaN, which fails both comparisons, also falls back to 1.
    if (!(mInnerWidth >= 0.0f && mInnerWidth <= 1.0f))
        mInnerWidth = 1.0f;
    SetClickOnMouseDown(true);
    if (mStyle == kDraggableText)
    {
        setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
        mTextEditor = std::make_unique<juce::TextEditor>(juce::String(), static_cast<juce::juce_wchar>(0));
        // At most six characters, enough for "-12.34".
        mTextEditor->setInputRestrictions(6, "-0.123456789");
        mTextEditor->setColour(juce::TextEditor::textColourId, juce::Colour(0xFFFF0000u));
        mTextEditor->setColour(juce::TextEditor::highlightColourId, juce::Colour(0x66FF9900u));
        mTextEditor->setColour(juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
        // Added without being made visible, so the editor stays hidden until it is needed.
        addChildComponent(mTextEditor.get());
    }
    else
    {
        mTooltipPopup = true;
    }
    if (!ReadDiscreteness())
        throw CException(DiscreteOffsetText(), kSliderUnit, __LINE__);
    mMapping = GetParamController(kCurrentParamId)->GetMapping();
    mGuiOldValueNormalized = GetDisplayValue();
    mFineTuneResidue = RoundToDisplayPrecision(mMapping, mGuiOldValueNormalized);
    UpdateViewFromModel(static_cast<int>(kCurrentParamId));
    // The controller's mapping stays in force unless the attributes bring their own. A precision
    // given separately is applied last and so wins over both.
    if (attributes.mMappingGiven)
        mMapping = attributes.mMapping;
    // -1 stands for not given. A precision of 1 without a fine-tune precision sets both to 1, so
    // fine tuning then rounds like a normal move.
    if (attributes.mMappingPrecision != -1)
    {
        mMapping.precision = attributes.mMappingPrecision;
        mMapping.precisionFineTune = attributes.mMappingFineTunePrecision != -1 ? attributes.mMappingFineTunePrecision
                                                                                : attributes.mMappingPrecision;
    }
    if (attributes.mAutomaticResetMs != -1)
        mTimerReset.resetTimeMs = attributes.mAutomaticResetMs;
}

// Returns false only for a parameter without items that has a non-zero offset, which Init turns
// into an exception. An item count of 0 still returns true, but the tests for more than 0
// elsewhere then treat the slider as continuous.
bool Slider::ReadDiscreteness()
{
    IParameterController* controller = GetParamController(kCurrentParamId);
    if (controller->HasItems())
    {
        mNbDiscreteValues = controller->GetItemCount();
        return true;
    }
    mNbDiscreteValues = -1;
    return mDiscreteValueOffset == 0;
}

// ---- Values ----

float Slider::DisplayValueOf(float normalised) const
{
    // NaN and infinity count as 0, so the arithmetic below works on 0..1.
    float value = std::isfinite(normalised) ? std::clamp(normalised, 0.0f, 1.0f) : 0.0f;
    if (mNbDiscreteValues > 0)
    {
        const int index = SliderIndexOf(value, mNbDiscreteValues);
        // Dividing by one less than the count puts the first item at 0 and the last at 1. With 4
        // items, 0.5 becomes index 2 and value 0.667; a single item would divide by zero and is
        // fixed at 0.
        value = mNbDiscreteValues == 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(mNbDiscreteValues - 1);
    }
    // Reversal comes after snapping: 0.667 shows as 0.333, still one of the four steps.
    return mReverse ? 1.0f - value : value;
}

float Slider::GetDisplayValue()
{
    return DisplayValueOf(GetParamController(kCurrentParamId)->GetValue());
}

// The parameter's own value, neither snapped nor reversed, unlike GetDisplayValue.
float Slider::GetNormalisedValue()
{
    return GetParamController(kCurrentParamId)->GetValue();
}

// Handles the mapping's flip but not mReverse. GetValueText and SetNormalizedValue pass values in
// the parameter's own direction, and a value still reversed would give the plain value of the
// opposite position.
float Slider::PlainOf(float displayValue) const
{
    float d = std::isfinite(displayValue) ? displayValue : 0.0f;
    if (mMapping.flipped)
        d = 1.0f - d;
    return mMapping.ToPlain(std::clamp(d, 0.0f, 1.0f));
}

// Undoes PlainOf in the opposite order: map first, then flip. A non-finite result becomes 0 before
// the flip, so a flipped mapping returns 1 for it.
float Slider::NormalisedOfPlain(float plain) const
{
    float value = mMapping.ToNormalized(plain);
    if (!std::isfinite(value))
        value = 0.0f;
    if (mMapping.flipped)
        value = 1.0f - value;
    return std::clamp(value, 0.0f, 1.0f);
}

// Takes a value in display direction, undoes the reversal, snaps or rounds it, writes it to the
// active parameters and then emits the signals. From the second step on everything is in the
// parameter's direction, including what listeners receive.
void Slider::SetNormalizedValue(const float& displayValue)
{
    float a = mReverse ? 1.0f - displayValue : displayValue;
    float value = a;
    if (mNbDiscreteValues > 0)
    {
        const int index = SliderIndexOf(a, mNbDiscreteValues);
        value = mNbDiscreteValues == 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(mNbDiscreteValues - 1);
        // Emitted with the index before the parameter is written, so a listener that reads the
        // parameter here still finds the old value.
        if (mDiscreteParameterValueChangedSignal != nullptr)
            (*mDiscreteParameterValueChangedSignal)(index);
    }
    else if (mMapping.precision != -1)
    {
        const float plain = PlainOf(a);
        // Rounding is done on the plain value, so steps match the displayed decimals. On a linear
        // 0..10 mapping with precision 1, 0.314 becomes 3.14, then 3.1, and is written as 0.31.
        // Outside fine tuning a stored residue is added back, which keeps an earlier fine offset
        // through coarse moves.
        float rounded = SliderDecimals(plain, mIsFineTuning ? mMapping.precisionFineTune : mMapping.precision);
        if (!mIsFineTuning && mFineTuneResidue != 0.0f)
            rounded += mFineTuneResidue;
        value = NormalisedOfPlain(rounded);
    }
    value = std::max(value, 0.0f);
    // Listeners to the write may delete this slider. The SafePointer then turns null, and the
    // return below keeps the signals from touching freed members.
    juce::Component::SafePointer<juce::Component> self(this);
    SetActiveParamsValue(true, value);
    if (self == nullptr)
        return;
    const uint32_t id = GetParamController(kCurrentParamId)->mParamId;
    // This signal carries the plain value, while the two after it carry the normalised one.
    if (mValueScaledChangedSignal != nullptr)
        (*mValueScaledChangedSignal)(static_cast<double>(id), static_cast<double>(PlainOf(value)));
    if (mParameterValueChangedSignal != nullptr)
        (*mParameterValueChangedSignal)(static_cast<double>(value));
    if (mParameterValueChangedWithParamIdSignal != nullptr)
        (*mParameterValueChangedWithParamIdSignal)(static_cast<int>(id), value);
}

// Frames are numbered from 1. With 64 images, 0.5 gives 33, and 1.0 gives 64 because the product
// is limited to 63 before the 1 is added. No images gives frame 1.
int Slider::FrameOf(float displayValue) const
{
    if (mNbImages == 0)
        return 1;
    const double product = std::trunc(static_cast<double>(mNbImages) * displayValue);
    // The negated test also catches NaN, which must not reach the conversion to int.
    if (!(product >= 0.0))
        return 1;
    return static_cast<int>(std::min(product, mNbImages - 1.0)) + 1;
}

// ---- View hooks ----

void Slider::OnParamValueChanged(uint32_t paramId)
{
    // A failed refresh is logged here instead of passing to whoever reported the change.
    try
    {
        UpdateViewFromModel(static_cast<int>(paramId));
    }
    catch (const std::exception& e)
    {
        CLog::Instance()->Log("gui", CLog::kError, "Slider.cpp:", __LINE__, " [ OnParamValueChanged ] ",
                              getName().toStdString(), ": ", e.what());
    }
}

void Slider::UpdateViewFromModel(int /*paramId*/)
{
    const float v = GetDisplayValue();
    if (mStyle != kDraggableText)
    {
        const int frame = FrameOf(v);
        // An unchanged frame needs no repaint. Without images the frame is always 1 and says
        // nothing about the value, so that case repaints each time.
        if (mNbImages != 0 && frame == mCurrentImage)
            return;
        mCurrentImage = frame;
        repaint();
        return;
    }
    IParameterController* controller = GetParamController(kCurrentParamId);
    if (mNbDiscreteValues > 0)
    {
        const std::vector<std::string> items = controller->GetItems();
        const int n = static_cast<int>(items.size());
        if (n > 0)
        {
            // The index comes from the display value, so a reversed slider reads the list from its
            // other end. It uses the size of the list just fetched, which keeps it in bounds even
            // if that differs from mNbDiscreteValues.
            const std::string& text = items[static_cast<size_t>(SliderIndexOf(v, n))];
            if (text != GetText())
                SetText(text);
        }
    }
    repaint();
}

void Slider::OnParamValueReceived(uint32_t /*paramId*/, float value)
{
    SetGhostValue(value);
}

void Slider::SetGhostValue(float value)
{
    if (!mShowGhost)
        return;
    // Stored even when no frame changes, so mGhostValue can be finer than the ghost image. A
    // negative value is stored too, but leaves the ghost frame alone and asks for no repaint.
    mGhostValue = value;
    if (value < 0.0f || mStyle == kDraggableText)
        return;
    const int frame = FrameOf(value);
    if (frame == mGhostImage)
        return;
    mGhostImage = frame;
    repaint();
}

std::string Slider::GetParamValueText(uint32_t paramId)
{
    return GetValueText(paramId);
}

std::string Slider::GetValueText(unsigned /*paramId*/)
{
    IParameterController* controller = GetParamController(kCurrentParamId);
    // Discrete text is a number, not the item's name: index 2 with offset 1 reads "3".
    if (mNbDiscreteValues > 0)
    {
        const int n = controller->GetItemCount();
        return std::to_string(SliderIndexOf(GetDisplayValue(), n) + mDiscreteValueOffset);
    }
    // Read straight from the controller, so mReverse does not affect continuous text. The
    // fine-tune decimals are used only when RoundToDisplayPrecision returns something other than
    // zero.
    const float plain = PlainOf(controller->GetValue());
    const bool fine = RoundToDisplayPrecision(mMapping, plain) != 0.0f;
    return StringUtils::FloatToString(plain, fine ? mMapping.precisionFineTune : mMapping.precision);
}

// ---- Signals and slots ----

bool Slider::RegisterSignalImpl(const std::string& name)
{
    if (name != "ValueScaledChanged")
        return SmartComponent::RegisterSignalImpl(name);
    // Created on first registration and kept on later ones. Until then the pointer is null, which
    // is why SetNormalizedValue tests it before emitting.
    if (mValueScaledChangedSignal == nullptr)
        mValueScaledChangedSignal = std::make_unique<Signal<void(double, double)>>();
    RegisterSignal(name, e_void_double_double, mValueScaledChangedSignal.get());
    return true;
}

bool Slider::RegisterSlotImpl(const std::string& name)
{
    // A slot may be called after the slider is gone, so each lambda carries this SafePointer and
    // tests it before using the captured this.
    juce::Component::SafePointer<juce::Component> self(this);
    if (name == "Reverse")
    {
        RegisterSlot(name, e_void_int, SlotOf<e_void_int>([this, self](int value) {
                         if (self == nullptr)
                             return;
                         // Any positive number reverses; zero and negative numbers restore. The
                         // parameter keeps its value, so the view has to be refreshed by hand.
                         mReverse = value > 0;
                         OnParamValueChanged(kCurrentParamId);
                     }));
        return true;
    }
    if (name == "SetNbDiscretizationSteps")
    {
        RegisterSlot(name, e_void_int, SlotOf<e_void_int>([this, self](int value) {
                         if (self != nullptr)
                             mNbDiscretizationSteps = value;
                     }));
        return true;
    }
    if (name == "SetImage")
    {
        RegisterSlot(name, e_void_string, SlotOf<e_void_string>([this, self](const std::string& path) {
                         if (self == nullptr)
                             return;
                         // Replaces the images under the role that FrameImage reads, hence the
                         // repaint.
                         SetImageStrip("image", path);
                         repaint();
                     }));
        return true;
    }
    return SmartComponent::RegisterSlotImpl(name);
}

// ---- Layout ----

float Slider::ReferenceScale() const
{
    // Height now against height at loading: 150 over 100 gives 1.5. It is 1 until
    // UpdateAfterChildrenLoading has stored a positive reference.
    return mReferenceHeight > 0 ? static_cast<float>(getHeight()) / static_cast<float>(mReferenceHeight) : 1.0f;
}

void Slider::UpdateAfterChildrenLoading()
{
    const juce::Colour unset(kUnsetColour);
    if (mTextEditor != nullptr && (mFocusedBgColour != unset || mFocusedBorderColour != unset))
    {
        mTextEditor->setColour(juce::TextEditor::highlightedTextColourId,
                               mFocusedBgColour != unset ? mFocusedBgColour : mBgColour);
        for (const int id : {static_cast<int>(juce::TextEditor::outlineColourId),
                             static_cast<int>(juce::TextEditor::focusedOutlineColourId),
                             static_cast<int>(juce::CaretComponent::caretColourId),
                             static_cast<int>(juce::TextEditor::highlightColourId)})
            mTextEditor->setColour(id, mFocusedBorderColour);
        mTextEditor->setColour(juce::TextEditor::textColourId, GetTextColour());
        mTextEditor->setFont(GetFont());
    }
    mReferenceHeight = getHeight();
    // Relies on the order of the SliderStyle values: the fader and bar styles must stay contiguous
    // between these two.
    const bool faderOrBar = mStyle >= kVerticalFader && mStyle <= kHorizontalFaderAndBar;
    if (faderOrBar && !mSkipAlphaHitTest && mNbImages <= 1)
    {
        CLog::Instance()->Log("gui", CLog::kError, "The Fader/Bar slider ", getName().toStdString(),
                              " with only one image should have the attribute alpha-hit-test to 0. The fader/bar "
                              "is not supported in the hittest.",
                              kSliderUnit, __LINE__);
        // hitTest would sample the lone image as if it covered the whole widget; with this flag it
        // accepts the full bounds.
        mSkipAlphaHitTest = true;
    }
}

void Slider::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if (mTextEditor == nullptr)
        return;
    // The bounds come first because the font limit below is read from the editor's height.
    mTextEditor->setBoundsInset(juce::BorderSize<int>());
    juce::Font font = GetFont();
    const float limit = std::clamp(static_cast<float>(mTextEditor->getHeight() + 2), 0.1f, 10000.0f);
    // The text may be at most 2 taller than the editor: a font of 20 in an editor 12 high becomes
    // 14. The floor of 0.1 keeps the height positive.
    font.setHeight(std::clamp(font.getHeight(), 0.1f, limit));
    mTextEditor->applyFontToAllText(font);
}

void Slider::SetSizeFromImage(const std::string& role)
{
    if (mNbImages < 2)
    {
        SmartComponent::SetSizeFromImage(role);
        return;
    }
    int width = 0;
    int height = 0;
    // A strip is sized from its first frame. A width or height already set is kept, and if the
    // size cannot be read nothing changes.
    if (GetIndexedImageFileSize(role, 1, width, height))
        setSize(getWidth() > 0 ? getWidth() : width, getHeight() > 0 ? getHeight() : height);
}

// Only rotary sliders and vertical faders test transparency; other styles take any point. The
// frame now displayed is sampled, so the clickable shape follows the value, and a missing frame or
// empty bounds accept the point.
bool Slider::hitTest(int x, int y)
{
    if (mSkipAlphaHitTest || (mStyle != kRotary && mStyle != kVerticalFader))
        return true;
    const juce::Image frame = FrameImage(mCurrentImage);
    if (!frame.isValid() || getWidth() <= 0 || getHeight() <= 0)
        return true;
    // Scales from widget to image pixels: x 30 in a widget 100 wide is column 60 of a frame 200
    // wide.
    const int px = x * frame.getWidth() / getWidth();
    const int py = y * frame.getHeight() / getHeight();
    // An alpha of 64 out of 255 is about a quarter opaque; fainter pixels let the click through.
    return frame.getPixelAt(px, py).getAlpha() >= 64;
}

// The index, counted from 1 as FrameOf returns it, matters only for a strip; a single image
// ignores it. Without images the result is an invalid image, which callers must test.
juce::Image Slider::FrameImage(int index) const
{
    if (mNbImages < 1)
        return {};
    return mNbImages > 1 ? GetImageFromStrip("image", index) : GetImage("image");
}

// kDraggableIcon counts as vertical. kRotary and kDraggableText are neither vertical nor
// horizontal, so a false here does not imply IsHorizontalStyle.
bool Slider::IsVerticalStyle(SliderStyle style)
{
    return style == kVerticalFader || style == kVerticalBar || style == kVerticalFaderAndBar ||
           style == kDraggableIcon;
}

bool Slider::IsHorizontalStyle(SliderStyle style)
{
    return style == kHorizontalFader || style == kHorizontalBar || style == kHorizontalFaderAndBar;
}

// Looks at the first controlled parameter alone; a slider without parameters reports false.
bool Slider::IsLearningOrMapping() const
{
    return !mControlledParams.empty() && mControlledParams.front().mMidiAssignable.IsActive();
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
// The shared state is dereferenced and must be set, while the MIDI assignment manager is passed on
// as it is.
SmartComponent* CreateSlider(const SWidgetArgs& args)
{
    return Slider::Create(args.mElement, args.mComponentName, args.mMidiAssignmentManager, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
