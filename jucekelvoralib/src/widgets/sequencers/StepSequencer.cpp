/*
 * Runs a row of sliders as one step sequencer, where a press or drag on any child is turned into
 * an edit of whichever step lies under the pointer. Create reads the layout attributes and builds
 * the object; the sliders are added afterwards, and UpdateAfterChildrenLoading must then check
 * their number, take their colours and start listening to them. Mouse events pass through
 * StepUnder and ApplyTool to SetStepValue, which opens host gestures that the mouse release or the
 * destructor closes. Parameter changes and edits both end in ReadParameters followed by
 * UpdateStepViews, which refresh the cached link, accent, position and length state and then the
 * look of the steps.
 */
#include "jucekelvoralib/src/widgets/sequencers/StepSequencer.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/Support/FailureOf.h"
#include "jucekelvoralib/src/widgets/controls/LeadingNumber.h"
#include "jucekelvoralib/src/widgets/controls/Slider.h"
#include "jucekelvoralib/src/widgets/xy/TwoParamIds.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
const char* const kUnit = "jucekelvoralib/src/widgets/StepSequencer";

// Turns the attribute into a count between kMinSteps and kMaxSteps or throws. The constructor and
// the step lookups rely on this range, for example when they compute mNbSteps - 1.
int64_t ReadStepCount(const XmlTools::Attribute* attribute)
{
    if (attribute == nullptr)
        throw CException("Invalid number of steps, must be at least 2", kUnit, __LINE__);
    const std::string text = LayoutXml::ValueOf(attribute);
    int64_t count = 0;
    // A number too large for 64 bits is set just above the maximum, so it gets the "too big"
    // message. One with a minus sign, or text that is not a number, becomes 0 and is reported as
    // too few.
    const std::from_chars_result read = ReadLeadingNumber(text, count);
    if (read.ec == std::errc::result_out_of_range && text.find('-') == std::string::npos)
        count = StepSequencer::kMaxSteps + 1;
    else if (read.ec != std::errc())
        count = 0;
    if (count > StepSequencer::kMaxSteps)
        throw CException("attribute nb-steps too big: " + text + " (max " + std::to_string(StepSequencer::kMaxSteps) +
                             ")",
                         kUnit, __LINE__);
    if (count < StepSequencer::kMinSteps)
        throw CException("Invalid number of steps, must be at least 2", kUnit, __LINE__);
    return count;
}
} // namespace

// The parameter ids form one flat list: two leading entries for position and length, then the link
// block, then the accent block. With 16 steps and links, the links sit at 2..17 and the accents at
// 18..33; without links the accents sit at 17..32. The size checks must come before the loop that
// indexes into these blocks.
StepSequencer::StepSequencer(const std::string& name, const SStepSequencerAttribute& attributes,
                             IParameterControllerGenerator* generator, const std::vector<uint32_t>& paramIds)
    : SmartComponent(name), IViewControlled(generator, paramIds, this), ISmartComponentListener(name),
      mNbSteps(static_cast<size_t>(attributes.mNbSteps)), mMinStep(attributes.mMinStep), mParamIds(paramIds),
      mAccentColour(attributes.mAccentColour), mCurrentColour(attributes.mCurrentColour),
      mAxisColour(attributes.mAxisColour), mGradientAlpha(attributes.mGradientAlpha),
      mDrawGradient(attributes.mDrawGradient), mGlowOnAxis(attributes.mGlowOnAxis),
      mUniformStepsColour(attributes.mUniformStepsColour), mLink(attributes.mLink), mAccent(attributes.mAccent),
      mRandom([] { return juce::Random::getSystemRandom().nextFloat(); })
{
    // Without the link block the accent block follows the position at N + 1, as the layouts
    // written for this form expect.
    mFirstLinkIndex = mLink ? 2 : 1;
    mFirstAccentIndex = mFirstLinkIndex + mNbSteps;
    if (paramIds.size() < 2)
        throw CException("[StepSequencer] Not enough parameters given (length and position)", kUnit, __LINE__);
    if (mLink && paramIds.size() < mNbSteps + 2)
        throw CException("[StepSequencer] Not enough link parameters given", kUnit, __LINE__);
    if (mAccent && paramIds.size() < mFirstAccentIndex + mNbSteps)
        throw CException("[StepSequencer] Not enough accent parameters given", kUnit, __LINE__);
    for (size_t i = 0; i < mNbSteps; ++i)
    {
        if (mLink)
            mLinkValues.push_back(GetParamController(mParamIds[mFirstLinkIndex + i])->GetValue());
        if (mAccent)
            mAccentValues.push_back(GetParamController(mParamIds[mFirstAccentIndex + i])->GetValue());
    }
    const int32_t current = GetParamController(mParamIds[mPositionIndex])->GetItemIndex();
    const int32_t length = GetParamController(mParamIds[mLengthIndex])->GetItemIndex();
    // Clamped as a signed number first, because a negative index converted straight to size_t
    // would become a huge step.
    mCurrentStep = static_cast<size_t>(std::clamp<int64_t>(current, 0, static_cast<int64_t>(mNbSteps) - 1));
    mActiveLength = static_cast<size_t>(std::clamp<int64_t>(length, 0, static_cast<int64_t>(mNbSteps)));
    mEditedSliders.reserve(mNbSteps);

    RegisterSlot("SelectCurrentTool", e_void_int, SlotOf<e_void_int>([this](int tool) {
                     Guarded("SelectCurrentTool", [&] { SelectCurrentTool(tool); });
                 }));
    RegisterSlot("EraseAll", e_void_void, SlotOf<e_void_void>([this] { Guarded("EraseAll", [&] { EraseAll(); }); }));
    RegisterSlot("Randomize", e_void_void,
                 SlotOf<e_void_void>([this] { Guarded("Randomize", [&] { Randomize(); }); }));
}

StepSequencer::~StepSequencer()
{
    // A drag cut short by the editor closing: the host must not keep the steps touched.
    LoggedFailureOf(getName().toStdString(), "~StepSequencer", [&] { EndEditedGestures(nullptr); });
    // Undoes the AddListener calls made once the children were loaded, so that children outliving
    // this point do not call back into a destroyed listener.
    for (int i = 0; i < getNumChildComponents(); ++i)
        if (auto* child = dynamic_cast<SmartComponent*>(getChildComponent(i)))
            child->RemoveListener(this);
}

// Returns an object the caller owns. Until the final release a unique_ptr holds it, so an
// exception from the MIDI or tooltip setup does not leak it.
StepSequencer* StepSequencer::Create(const XmlTools::Node* node, const std::string& name,
                                     IMidiAssignmentManager* midiListener, SShared& shared)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const auto find = [&](const char* attribute) { return Utils::FindAttribute(attribute, node, style); };
    const auto flag = [&](const char* attribute, bool fallback) {
        const XmlTools::Attribute* given = find(attribute);
        return given == nullptr ? fallback : XmlTools::GetBoolAttribute(given, attribute);
    };

    SStepSequencerAttribute attributes;
    attributes.mNbSteps = ReadStepCount(find("nb-steps"));
    if (const XmlTools::Attribute* given = find("min-step"))
        attributes.mMinStep = LeadingNumber<int64_t>(LayoutXml::ValueOf(given));
    KColour* colours = CSingleton<KColour>::Instance();
    attributes.mAccentColour = colours->GetColourAttributeOr("accent-color", node, style, juce::Colour(0u), shared);
    attributes.mCurrentColour = colours->GetColourAttributeOr("current-color", node, style, juce::Colour(0u), shared);
    // Falls back to the current-step colour, so it has to be read after mCurrentColour has been
    // set.
    attributes.mAxisColour = colours->GetColourAttributeOr("axis-color", node, style, attributes.mCurrentColour, shared);
    attributes.mLink = flag("link", true);
    attributes.mAccent = flag("accent", true);
    attributes.mGlowOnAxis = flag("glow-on-axis", false);
    attributes.mDrawGradient = flag("draw-gradient", true);
    // The alpha is read only when the gradient is drawn; otherwise the attribute is ignored and
    // the struct's default stays.
    if (attributes.mDrawGradient)
        if (const XmlTools::Attribute* given = find("gradient-alpha"))
            attributes.mGradientAlpha = LeadingNumber<float>(LayoutXml::ValueOf(given));
    attributes.mUniformStepsColour = flag("uniform-steps-color", false);

    // A bad min-step is logged but accepted. ReadParameters later limits the resulting length to
    // 0..mNbSteps.
    if (attributes.mMinStep < 0 || attributes.mMinStep > attributes.mNbSteps)
        CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning, name, ": min-step ", attributes.mMinStep,
                                          " outside 0..", attributes.mNbSteps, ", the active length is clamped");

    auto sequencer = std::make_unique<StepSequencer>(name, attributes, shared.mBuilder, BoundIdsOf(params));
    sequencer->InitMidiAssignables(midiListener, sequencer.get());
    ParametersAttributes::ApplyTooltipOptions(params, sequencer.get(), *sequencer, shared);
    return sequencer.release();
}

// A step's number is its child index, so child order is step order. The result is null for a step
// out of range or for a child that is not a Slider, and callers skip such steps.
Slider* StepSequencer::StepSlider(size_t step) const
{
    if (step >= mNbSteps || step >= static_cast<size_t>(getNumChildComponents()))
        return nullptr;
    return dynamic_cast<Slider*>(getChildComponent(static_cast<int>(step)));
}

void StepSequencer::UpdateAfterChildrenLoading()
{
    if (static_cast<size_t>(getNumChildComponents()) != mNbSteps)
        throw CException("Incompatible number of steps and sliders in sequencer", kUnit, __LINE__);
    // The first step serves as the model for the others: its foreground colour becomes the normal
    // colour that UpdateStepViews gives back to steps that are neither current nor accented.
    if (auto* first = dynamic_cast<SmartComponent*>(getChildComponent(0)))
    {
        mStepBackgroundColour = first->GetBgColour();
        mNormalStepColour = first->GetForegroundColour();
        mInactiveColour = first->GetDisabledOverlayColour();
    }
    // These are the widths before any link stretches a step. UpdateStepViews needs them to shrink
    // a step again when its link is switched off.
    mLaidOutWidths.clear();
    for (int i = 0; i < getNumChildComponents(); ++i)
    {
        juce::Component* child = getChildComponent(i);
        if (auto* smart = dynamic_cast<SmartComponent*>(child))
            smart->AddListener(this);
        if (mLink)
            mLaidOutWidths.push_back(child->getWidth());
    }
    SetStepsForwarding(true);
}

// The two slider flags are kept opposite. Forwarding leaves the editing to the sequencer, which
// can then move across steps; without it the pressed slider handles its own drag.
void StepSequencer::SetStepsForwarding(bool forward)
{
    for (size_t i = 0; i < mNbSteps; ++i)
        if (Slider* slider = StepSlider(i))
        {
            slider->SetForwardDragOnly(forward);
            slider->SetUnboundedDrag(!forward);
        }
}

void StepSequencer::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if (!mLink || getNumChildComponents() == 0)
        return;
    // Recorded right after the base layout and before UpdateStepViews changes any width. Taken
    // later, a stretched width would be remembered as the normal one, and unlinking could not
    // restore it.
    mLaidOutWidths.clear();
    for (int i = 0; i < getNumChildComponents(); ++i)
        mLaidOutWidths.push_back(getChildComponent(i)->getWidth());
    UpdateStepViews();
}

void StepSequencer::OnParamValueChanged(uint32_t /*paramId*/)
{
    Guarded("OnParamValueChanged", [&] {
        ReadParameters();
        UpdateStepViews();
        repaint();
    });
}

// Refreshes the cached values that UpdateStepViews works from, so it has to run first. It expects
// the link and accent vectors to hold mNbSteps entries already, as the constructor leaves them.
void StepSequencer::ReadParameters()
{
    for (size_t i = 0; i < mNbSteps; ++i)
    {
        if (mLink)
            mLinkValues[i] = GetParamController(mParamIds[mFirstLinkIndex + i])->GetValue();
        if (mAccent)
            mAccentValues[i] = GetParamController(mParamIds[mFirstAccentIndex + i])->GetValue();
    }
    const auto n = static_cast<int64_t>(mNbSteps);
    const float position = GetParamController(mParamIds[mPositionIndex])->GetValue();
    // With 16 steps a position of 0.5 gives step 8. A position of 1.0 gives 16, which the clamp
    // brings back to the last step, 15.
    const auto current = static_cast<int64_t>(std::trunc(position * static_cast<float>(mNbSteps)));
    mCurrentStep = static_cast<size_t>(std::clamp<int64_t>(current, 0, n - 1));
    const float length = GetParamController(mParamIds[mLengthIndex])->GetValue();
    // Length runs from mMinStep at 0 to all steps at 1, rounded with halves away from zero. With a
    // minimum of 1 and 16 steps, 0.5 gives 8.5 and so an active length of 9.
    const float x = static_cast<float>(mMinStep) + static_cast<float>(n - mMinStep) * length;
    const double rounded = x >= 0.0f ? std::trunc(static_cast<double>(x) + 0.5) : std::trunc(static_cast<double>(x) - 0.5);
    // A lowest length outside the steps must not put the overlay on a step that does not exist.
    mActiveLength = static_cast<size_t>(std::clamp(rounded, 0.0, static_cast<double>(n)));
}

void StepSequencer::UpdateStepViews()
{
    const size_t count = std::min(mNbSteps, static_cast<size_t>(getNumChildComponents()));
    for (size_t i = 0; i < count; ++i)
    {
        auto* child = dynamic_cast<SmartComponent*>(getChildComponent(static_cast<int>(i)));
        if (child == nullptr)
            continue;
        // The current step's colour wins over the accent colour, so an accented step looks like
        // any other while it is playing.
        juce::Colour colour = mNormalStepColour;
        if (i == mCurrentStep)
            colour = mCurrentColour;
        else if (mAccent && mAccentValues[i] > 0.0f)
            colour = mAccentColour;
        child->SetForegroundColour(colour);
        // A linked step is widened up to the left edge of its neighbour, closing the gap: steps at
        // x = 0 and x = 30 make the first 30 wide instead of, say, 25. The last step has no
        // neighbour and keeps its width.
        if (mLink && i + 1 < count && i < mLaidOutWidths.size())
        {
            const int width = mLinkValues[i] > 0.0f ? getChildComponent(static_cast<int>(i + 1))->getX() - child->getX()
                                                    : mLaidOutWidths[i];
            child->SetWidth(width);
        }
    }
}

// Writes one step, clamped to 0..1, and opens its gesture on the first touch of a drag. Later
// writes find the slider in mEditedSliders and stay within that gesture, so the host sees one
// continuous edit per step.
void StepSequencer::SetStepValue(size_t step, const float& value)
{
    Slider* slider = StepSlider(step);
    if (slider == nullptr)
        return;
    if (std::find(mEditedSliders.begin(), mEditedSliders.end(), slider) == mEditedSliders.end())
    {
        // The pressed slider may already have opened a gesture of its own, and a second one must
        // not be nested in it. It is still added to the list, so the check is not repeated during
        // the drag.
        if (slider->GetOpenGestures().empty())
            slider->BeginGestureOn(kCurrentParamId);
        mEditedSliders.push_back(slider);
    }
    slider->SetNormalizedValue(std::clamp(value, 0.0f, 1.0f));
}

// Y grows downwards, so the top edge gives 1 and the bottom edge 0. Positions outside the widget
// give values beyond that range. The height must not be zero; both callers test it first.
float StepSequencer::ValueAtHeight(int y) const
{
    const auto h = static_cast<float>(getHeight());
    return (h - static_cast<float>(y)) / h;
}

// Applies the active mode at the pointer. mDragStep must already be set, and the line tool also
// needs mAnchorStep and mAnchorValue from the press. In single-step mode no case matches, so
// nothing is written here and the slider edits itself.
void StepSequencer::ApplyTool(int x, int y)
{
    // Without height there is no value under the mouse.
    if (x < 0 || getHeight() <= 0)
        return;
    mDragValue = std::clamp(ValueAtHeight(y), 0.0f, 1.0f);
    switch (mMode)
    {
    case kDraw:
        SetStepValue(mDragStep, mDragValue);
        break;
    case kLine: {
        // Still on the step where the press began: there is no line yet, and the division by the
        // step distance below would be by zero.
        if (mDragStep == mAnchorStep)
        {
            SetStepValue(mAnchorStep, mDragValue);
            break;
        }
        // Sorts the two ends from left to right so the loop can count upwards. Pressing at step 6
        // with 0.2 and dragging back to step 2 with 1.0 gives p = 2, q = 6 and a slope of -0.2, so
        // steps 2 to 6 receive 1.0, 0.8, 0.6, 0.4 and 0.2.
        const bool anchorFirst = mAnchorStep < mDragStep;
        const size_t p = anchorFirst ? mAnchorStep : mDragStep;
        const size_t q = anchorFirst ? mDragStep : mAnchorStep;
        const float a = anchorFirst ? mAnchorValue : mDragValue;
        const float b = anchorFirst ? mDragValue : mAnchorValue;
        const size_t n = q - p;
        const float inverse = 1.0f / static_cast<float>(n);
        SetStepValue(p, a);
        for (size_t k = 1; k <= n; ++k)
            SetStepValue(p + k, a + static_cast<float>(k) * ((b - a) * inverse));
        break;
    }
    case kReset:
        SetStepValue(mDragStep, 0.5f);
        break;
    default:
        break;
    }
}

// Finds the last step that starts at or before x, assuming the children run from left to right.
// With steps at 0, 30 and 60, x = 28 gives step 0 even if it falls in the gap, and x = 30 gives
// step 1. Anything left of the second step gives 0, and anything past the end gives the last one.
size_t StepSequencer::StepUnder(int x) const
{
    const int n = getNumChildComponents();
    if (n == 0)
        return 0;
    size_t step = static_cast<size_t>(n - 1);
    for (int i = 0; i + 1 < n; ++i)
        if (getChildComponent(i + 1)->getX() > x)
        {
            step = static_cast<size_t>(i);
            break;
        }
    return std::min(step, mNbSteps - 1);
}

void StepSequencer::AfterEdit()
{
    ReadParameters();
    UpdateStepViews();
    repaint();
}

void StepSequencer::onSmartComponentMouseDown(SmartComponent* child, const juce::MouseEvent& event)
{
    Guarded("onSmartComponentMouseDown", [&] {
        // Events arrive in the child's coordinates; adding the child's position turns them into
        // the sequencer's, which StepUnder and ValueAtHeight expect.
        const int x = event.getMouseDownX() + child->getX();
        const int y = event.y + child->getY();
        if (x < 0 || y < 0)
            return;
        // The library's rule on this platform: the popup is the right button (a reset in draw
        // mode) and Control is the command key, which lets the pressed step edit itself alone
        // for the rest of the gesture.
        if (event.mods.isPopupMenu() && mMode == kDraw)
            mMode = kReset;
        // If the popup button has just switched the mode to reset, this test fails, so a press
        // with both takes the reset.
        if (event.mods.isCtrlDown() && mMode == kDraw)
        {
            mMode = kSingleStep;
            SetStepsForwarding(false);
            // The step took the press before it was told: the pointer is unbounded from here,
            // so that its release may place it.
            if (auto* slider = dynamic_cast<Slider*>(child))
                slider->StartUnboundedDrag(event);
        }
        // Anchor and drag step start out equal, so the line tool writes a single step on the
        // press. Both must be set before ApplyTool reads them.
        mAnchorStep = mDragStep = StepUnder(x);
        mAnchorValue = getHeight() > 0 ? ValueAtHeight(y) : 0.0f;
        ApplyTool(x, y);
        AfterEdit();
    });
}

void StepSequencer::onSmartComponentMouseDrag(SmartComponent* child, const juce::MouseEvent& event)
{
    Guarded("onSmartComponentMouseDrag", [&] {
        const int x = event.getMouseDownX() + child->getX() + event.getDistanceFromDragStartX();
        const int y = event.y + child->getY();
        // Drag events keep coming from the child that was pressed, so the step to edit is found
        // again from the pointer's position and not from the child.
        mDragStep = StepUnder(x);
        if (mDragStep != mAnchorStep)
            if (auto* slider = dynamic_cast<Slider*>(child); slider != nullptr && slider->mTooltipEnabled)
            {
                // The step where the press began stops showing its tooltip.
                slider->mouseExit(event);
                slider->mTooltipEnabled = false;
            }
        ApplyTool(x, y);
        AfterEdit();
    });
}

void StepSequencer::onSmartComponentMouseUp(SmartComponent* child, const juce::MouseEvent& event)
{
    Guarded("onSmartComponentMouseUp", [&] {
        if (mMode == kSingleStep)
        {
            // mTool holds the tool the user selected, while mMode may have been switched for this
            // one gesture; copying it back ends the temporary mode.
            mMode = mTool;
            SetStepsForwarding(true);
        }
        if (event.mods.isPopupMenu())
            mMode = mTool;
        auto* slider = dynamic_cast<Slider*>(child);
        if (slider == nullptr)
            return;
        slider->mTooltipEnabled = true;
        // The released child is left out, as its gesture is not this method's to close; the other
        // steps touched by the drag get no release of their own and must be ended here.
        EndEditedGestures(child);
    });
}

// Closes the gestures of the steps touched since the last call, except that of releasedChild;
// passing null makes no exception. The child lookup comes before the slider is used, because a
// slider removed in the meantime may no longer exist.
void StepSequencer::EndEditedGestures(const SmartComponent* releasedChild)
{
    // The list is taken first: an end that fails must not leave it half emptied.
    const std::vector<Slider*> edited(mEditedSliders);
    mEditedSliders.clear();
    // A step taken out of the sequencer since is no longer ours to touch.
    for (Slider* slider : edited)
        if (slider != releasedChild && getIndexOfChildComponent(slider) >= 0 && !slider->GetOpenGestures().empty())
            slider->EndAllGestures();
}

// Numbers outside 0..kReset are ignored and the present tool stays. Setting mMode as well makes
// the choice take effect at once, even during a drag.
void StepSequencer::SelectCurrentTool(int tool)
{
    if (tool < 0 || tool > static_cast<int>(kReset))
        return;
    mTool = mMode = static_cast<uint32_t>(tool);
}

// Calls valueOf once per step, in order, and wraps each write in its own begin and end, so every
// slider written here is a finished edit for the host unless a gesture was already open on it.
void StepSequencer::WriteEveryStep(const std::function<float()>& valueOf)
{
    for (size_t i = 0; i < mNbSteps; ++i)
    {
        const float value = valueOf();
        Slider* slider = StepSlider(i);
        if (slider == nullptr)
            continue;
        // A step the mouse edits at this moment keeps its own gesture.
        const bool opened = slider->GetOpenGestures().empty();
        if (opened)
            slider->BeginGestureOn(kCurrentParamId);
        slider->SetNormalizedValue(std::clamp(value, 0.0f, 1.0f));
        if (opened)
            slider->EndAllGestures();
    }
    repaint();
}

void StepSequencer::EraseAll()
{
    // The same middle value the reset tool writes, here for all steps.
    WriteEveryStep([] { return 0.5f; });
}

void StepSequencer::Randomize()
{
    // The generator is called anew for each step, so the steps get separate random values and not
    // one shared value.
    WriteEveryStep(mRandom);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
// Adapts the builder's argument bundle to Create. mShared is dereferenced without a test, so it
// must be set, and the returned component belongs to the caller.
SmartComponent* CreateStepSequencer(const SWidgetArgs& args)
{
    return StepSequencer::Create(args.mElement, args.mComponentName, args.mMidiAssignmentManager, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
