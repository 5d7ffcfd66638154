/*
 * Shows a block's copy status as coloured text on a circle, and can pulse towards the active
 * colours. Status changes arrive through the "UpdateStatus" slot, pass through ColoursOf and are
 * stored as the current colours as well as applied. Hovering and the timer then change only the
 * applied colours or refresh the stored ones from the status, so the end of a pulse can restore
 * what the status calls for. In show-on-copy mode, status 3 also makes the icon visible.
 */
#include "jucekelvoralib/src/widgets/indicators/CopyIcon.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include <climits>
#include <cmath>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

CopyIcon::CopyIcon(const std::string& name, const SSettings& settings) : SmartComponent(name), mSettings(settings) {}

// Stops the timer before the members that timerCallback reads are destroyed.
CopyIcon::~CopyIcon()
{
    stopTimer();
}

// Attributes are looked up on the element together with its predefined style, and a colour found
// in neither is transparent.
CopyIcon* CopyIcon::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const KColour* colours = KColour::Instance();
    auto colour = [&](const char* attributeName) {
        return colours->GetColourAttributeOr(attributeName, node, style, juce::Colour(0x00000000), shared);
    };
    // Stored layouts write these as "1"; any other text, "true" included, is off.
    auto exactlyOne = [&](const char* attributeName) {
        const XmlTools::Attribute* attribute = Utils::FindAttribute(attributeName, node, style);
        return attribute != nullptr && LayoutXml::ValueOf(attribute) == "1";
    };
    SSettings settings;
    settings.mColours.mDefault = colour("default-color");
    settings.mColours.mSelected = colour("selected-color");
    settings.mColours.mActive = colour("active-color");
    settings.mColours.mDefaultCircle = colour("default-circle-color");
    // The selected and active circles share one darkened colour, so statuses 1 and 3 differ only
    // in their text colour.
    settings.mColours.mSelectedCircle = colour("active-circle-color").darker(0.3f);
    settings.mColours.mActiveCircle = settings.mColours.mSelectedCircle;
    settings.mHover = exactlyOne("hover");
    settings.mShowOnCopy = exactlyOne("show-on-copy");
    settings.mIndex = Utils::CheckAttributeRange<int>("index", node, style, 1, shared.mConstants, INT_MAX);
    if (const XmlTools::Attribute* scStyle = Utils::FindAttribute("sc-style", node, style))
        settings.mSmartComponentStyle =
            XmlTools::GetBoolAttributeWithConstants(scStyle, "sc-style", shared.mConstants);
    return new CopyIcon(name, settings);
}

// Status 2 keeps the default text but fills the circle with the hover colour if hovering is
// enabled. Any status outside 0..3 gives two transparent colours, which leaves nothing of the
// icon's own text and circle to see.
std::pair<juce::Colour, juce::Colour> CopyIcon::ColoursOf(int status) const
{
    const SColours& c = mSettings.mColours;
    switch (status)
    {
    case 0:
        return {c.mDefault, c.mDefaultCircle};
    case 1:
        return {c.mSelected, c.mSelectedCircle};
    case 2:
        return {c.mDefault, mSettings.mHover ? GetHoverColour() : c.mDefaultCircle};
    case 3:
        return {c.mActive, c.mActiveCircle};
    default:
        return {juce::Colour(0x00000000), juce::Colour(0x00000000)};
    }
}

// Besides applying the colours, this records them as the resting state that a pulse starts from
// and returns to. A call during hovering replaces the hover fill.
void CopyIcon::TakeColours(juce::Colour text, juce::Colour circle)
{
    SetTextColour(text);
    SetBgColour(circle);
    mCurrentText = text;
    mCurrentCircle = circle;
    repaint();
}

void CopyIcon::SetIconText(const std::string& text)
{
    SetText(text);
    repaint();
}

// The step and cycle counts are not reset here, so calling this during a running pulse changes its
// speed and lets it go on from where it was.
void CopyIcon::StartPulse(int periodMs)
{
    mAnimating = true;
    startTimer(periodMs);
}

// Block indices count from 0 and the icon's index from 1, so block 0 addresses the icon with index
// 1; other icons ignore the call.
void CopyIcon::UpdateStatus(int blockIndex, int status)
{
    if (blockIndex + 1 != mSettings.mIndex)
        return;
    if (mSettings.mShowOnCopy)
    {
        // Both tests compare the new status with the old one, so they have to come before mStatus
        // is overwritten. Only leaving status 3 hides the icon: a change from 0 to 1 leaves its
        // visibility alone.
        if (status == 3 && mStatus != 3)
        {
            setVisible(true);
            mStatus = 3;
            const auto [text, circle] = ColoursOf(3);
            TakeColours(text, circle);
            return;
        }
        if (mCopyMode != 1 && status != 3 && mStatus == 3)
            setVisible(false);
    }
    mStatus = status;
    const auto [text, circle] = ColoursOf(status);
    TakeColours(text, circle);
}

bool CopyIcon::RegisterSlotImpl(const std::string& name)
{
    if (name != "UpdateStatus")
        return SmartComponent::RegisterSlotImpl(name);
    // The slot captures this, so it must not be called once the icon is gone.
    RegisterSlot(name, e_void_int_int, SlotOf<e_void_int_int>([this](int blockIndex, int status) {
                     GuardGui(*this, "UpdateStatus", [&] { UpdateStatus(blockIndex, status); });
                 }));
    return true;
}

void CopyIcon::mouseEnter(const juce::MouseEvent& event)
{
    if (mSettings.mHover)
    {
        // The stored circle is the status colour, not the hover colour being shown; a pulse that
        // ends during hovering therefore restores the status colour.
        const auto [text, circle] = ColoursOf(mStatus);
        SetTextColour(text);
        mCurrentText = text;
        mCurrentCircle = circle;
        SetBgColour(GetHoverColour());
    }
    SmartComponent::mouseEnter(event);
}

void CopyIcon::mouseExit(const juce::MouseEvent& event)
{
    if (mSettings.mHover)
    {
        const auto [text, circle] = ColoursOf(mStatus);
        SetTextColour(text);
        mCurrentText = text;
        mCurrentCircle = circle;
        SetBgColour(circle);
    }
    SmartComponent::mouseExit(event);
}

void CopyIcon::PaintBackground(juce::Graphics& graphics)
{
    if (mSettings.mSmartComponentStyle)
    {
        SmartComponent::PaintBackground(graphics);
        return;
    }
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    graphics.setColour(GetBgColour());
    // A margin of one eighth on each side centres the ellipse: at 40 pixels wide it runs from 5 to
    // 35. It is a circle only if the component is square.
    graphics.fillEllipse(width / 8.0f, height / 8.0f, width * 0.75f, height * 0.75f);
    PaintText(graphics, false);
}

void CopyIcon::HideUnlessCopying()
{
    if (mSettings.mShowOnCopy && mStatus != 3 && mCopyMode != 1)
        setVisible(false);
}

// One cycle takes 26 ticks: x goes 0, 0.04 and so on up to 1, then jumps back to 0, so the colour
// fades one way and snaps back. At a 40 ms period that is about a second. After kPulseCycles
// cycles the timer stops and the stored colours return.
void CopyIcon::timerCallback()
{
    GuardGui(*this, "timerCallback", [&] {
        if (!mAnimating)
        {
            stopTimer();
            return;
        }
        float x = static_cast<float>(mSteps) * 0.04f;
        ++mSteps;
        if (x >= 1.0f)
        {
            mSteps = 0;
            ++mCycles;
            x = 1.0f;
        }
        const SColours& c = mSettings.mColours;
        // In status 3 the stored colours already are the active ones, and fading from them would
        // show nothing, so the pulse starts from the selected colours.
        const juce::Colour startText = mStatus == 3 ? c.mSelected : mCurrentText;
        const juce::Colour startCircle = mStatus == 3 ? c.mSelectedCircle : mCurrentCircle;
        SetTextColour(startText.interpolatedWith(c.mActive, x));
        SetBgColour(startCircle.interpolatedWith(c.mActiveCircle, x));
        if (mCycles >= kPulseCycles)
        {
            stopTimer();
            mCycles = 0;
            // Overrides the blend set just above in the same tick, so the pulse doesn't end on the
            // active colours.
            SetTextColour(mCurrentText);
            SetBgColour(mCurrentCircle);
            HideUnlessCopying();
        }
        repaint();
    });
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
// Factory entry for the layout builder; args.mShared has to be set, as it is dereferenced here.
SmartComponent* CreateCopyIcon(const SWidgetArgs& args)
{
    return CopyIcon::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
