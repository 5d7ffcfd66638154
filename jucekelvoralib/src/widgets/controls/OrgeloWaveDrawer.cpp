/*
 * Builds a row of drawbar images from an XML node and couples each to a parameter. Create checks
 * the count and derives the image folder, UpdateAfterChildrenLoading loads the images, and
 * LayoutChildren places them. Positions are held in units of mReferenceWidth and later sizes are
 * reached by a scale transform, so drawing and DrawbarAt must convert with the same reference. The
 * mouse handlers write parameters and do not move the images; OnParamValueChanged does that
 * through UpdateSlider. A press opens gestures on all the keys, and a drag writes only while some
 * are open.
 */
#include "jucekelvoralib/src/widgets/controls/OrgeloWaveDrawer.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
// The leading decimal integer of the text, 0 without one (as atoi reads it); large values
// saturate so that the range check names them.
long LeadingInteger(const std::string& text)
{
    // from_chars, unlike atoi, rejects leading blanks, so spaces and tabs are skipped by hand.
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t')
        ++begin;
    long value = 0;
    const char* end = text.c_str() + text.size();
    // from_chars takes no plus sign either, so one is stepped over; a minus it reads itself. Text
    // after the digits is ignored: "12 bars" gives 12.
    const auto [rest, error] = std::from_chars(begin + (*begin == '+' ? 1 : 0), end, value);
    // On overflow from_chars leaves value at 0, which would be reported as the count. -1 or 1L <<
    // 30 is returned instead, and both fail the range check in Create.
    if (error == std::errc::result_out_of_range)
        return *begin == '-' ? -1 : 1L << 30;
    return rest == begin ? 0 : value;
}
} // namespace

// The comparison uses the constructor's arguments, not members, so it does not depend on the order
// in which members are initialised.
OrgeloWaveDrawer::OrgeloWaveDrawer(const std::string& name, IParameterControllerGenerator* generator,
                                   const std::vector<uint32_t>& paramIds, int nbSliders, const std::string& imageFolder)
    : SmartComponent(name), IViewControlled(generator, paramIds, this), mNbSliders(nbSliders),
      mDisplayOnly(static_cast<size_t>(nbSliders) != paramIds.size()), mImageFolder(imageFolder)
{
    // A display-only row gets the indices 0, 1, 2 and so on as keys. They are not parameter ids:
    // the paths that reach a parameter through mSliderKeys test mDisplayOnly first.
    if (mDisplayOnly)
        for (int k = 0; k < nbSliders; ++k)
            mSliderKeys.push_back(static_cast<uint32_t>(k));
    else
        mSliderKeys = paramIds;
}

// The unique_ptr destroys the drawer if InitViewControlled throws; after release() the caller owns
// it.
OrgeloWaveDrawer* OrgeloWaveDrawer::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const std::string image = Utils::GetRequiredStringAttribute("image", node, style, shared.mStringConstants, "");
    const std::string count = Utils::GetRequiredStringAttribute("nb-sliders", node, style, shared.mStringConstants, "");
    // The count makes that many children and loads that many images.
    const long nbSliders = LeadingInteger(count);
    // Checked before the narrowing to int. 1 and 128 pass, 0 and 129 throw, and text without a
    // number counts as 0.
    if (nbSliders < 1 || nbSliders > kMaxSliders)
        throw CException("orgelo-wavedrawer " + name + ": nb-sliders " + std::to_string(nbSliders) + " out of 1.." +
                             std::to_string(kMaxSliders),
                         __FILE__, __LINE__);
    // Only the folder of the image attribute matters: "organ/bar.png" gives "organ", and "bar.png"
    // gives an empty folder.
    const size_t slash = image.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : image.substr(0, slash);
    // With an empty list the single mParamId is wrapped into a list of one, so a row of one
    // drawbar can still be edited.
    const std::vector<uint32_t> ids = params.mParamIds.empty() ? std::vector<uint32_t>{params.mParamId} : params.mParamIds;
    auto drawer = std::make_unique<OrgeloWaveDrawer>(name, shared.mBuilder, ids, static_cast<int>(nbSliders), folder);
    ParametersAttributes::InitViewControlled(node, name, shared, params, *drawer, false);
    return drawer.release();
}

// The drawbar stays owned by mSliders. Before the images are loaded any index gives nullptr.
SmartComponent* OrgeloWaveDrawer::GetDrawbar(int index) const
{
    return index >= 0 && index < static_cast<int>(mSliders.size()) ? mSliders[static_cast<size_t>(index)].get()
                                                                    : nullptr;
}

void OrgeloWaveDrawer::UpdateAfterChildrenLoading()
{
    const std::string name = getName().toStdString();
    // Testing mChildrenCreated here keeps a second call from adding the drawbars again.
    for (int k = 0; k < mNbSliders && !mChildrenCreated; ++k)
    {
        // Files are numbered from 1 while indices start at 0: index 0 in folder "organ" loads
        // "organ/1.png".
        const std::string number = std::to_string(k + 1);
        auto drawbar = std::make_unique<SmartComponent>(name + "Slider" + number);
        // An image named without a folder: its drawbars sit in the resource folders' root, not in
        // the file system's.
        const std::string path = (mImageFolder.empty() ? std::string() : mImageFolder + "/") + number + ".png";
        if (!drawbar->SetImage("bg-image", path, false))
            throw CException("Can't find image " + path + " for orgelo-wavedrawer " + name, __FILE__, __LINE__);
        // UpdateSlider reads this size back and keeps it, changing only the position.
        drawbar->SetSizeFromImage("bg-image");
        // Presses must fall through to the drawer, which picks the drawbar itself and can then
        // sweep across several.
        drawbar->setInterceptsMouseClicks(false, false);
        addAndMakeVisible(*drawbar);
        mSliders.push_back(std::move(drawbar));
    }
    // Set before TakeReferenceWidth, which returns early while it is false.
    mChildrenCreated = true;
    TakeReferenceWidth();
}

// Called on loading and on layout, because either may be the first moment with both images and a
// positive width. Once taken, the reference and the left edges stay fixed.
void OrgeloWaveDrawer::TakeReferenceWidth()
{
    // Drawbar geometry is held in units of the first width the drawer had: none while it is 0.
    if (mReferenceWidth != 0 || getWidth() <= 0 || !mChildrenCreated)
        return;
    mReferenceWidth = getWidth();
    mSliderX.clear();
    // Left edges are spread over 98% of the width: 5 drawbars at width 500 start at 0, 98, 196,
    // 294 and 392.
    for (int k = 0; k < mNbSliders; ++k)
        mSliderX.push_back(static_cast<int>(std::roundf(static_cast<float>(mReferenceWidth) *
                                                        (static_cast<float>(k) * 0.98f) /
                                                        static_cast<float>(mNbSliders))));
}

void OrgeloWaveDrawer::LayoutChildren()
{
    TakeReferenceWidth();
    if (!mChildrenCreated || mNbSliders <= 0 || mReferenceWidth == 0 || getWidth() <= 0)
        return;
    // The transform scales position and size together, so mSliderX stays valid: at width 1000 with
    // reference 500, a left edge of 98 shows at 196. UpdateSlider still has to run, because the
    // height in reference units follows the drawer's proportions.
    const float scale = static_cast<float>(getWidth()) / static_cast<float>(mReferenceWidth);
    for (size_t i = 0; i < mSliders.size(); ++i)
    {
        mSliders[i]->setTransform(juce::AffineTransform::scale(scale));
        UpdateSlider(i);
    }
}

void OrgeloWaveDrawer::UpdateSlider(size_t index)
{
    if (index >= mSliders.size() || index >= mSliderX.size() || getWidth() <= 0)
        return;
    const float value = mDisplayOnly ? 0.5f : GetParamController(mSliderKeys[index])->GetValue();
    const float d = 1.0f - value;
    // The drawer's height in reference units. With reference 500 and a size of 1000 by 400 it is
    // 200; an image 100 high at value 0.25 has d 0.75, so y is 75 and a left edge of 98 becomes
    // 99.
    const float height = static_cast<float>(getHeight()) * static_cast<float>(mReferenceWidth) /
                         static_cast<float>(getWidth());
    SmartComponent& drawbar = *mSliders[index];
    const int h = drawbar.getHeight();
    drawbar.setBounds(static_cast<int>((1.0f + 0.015f * d) * static_cast<float>(mSliderX[index])),
                      static_cast<int>((height - static_cast<float>(h)) * d), drawbar.getWidth(), h);
}

void OrgeloWaveDrawer::OnParamValueChanged(uint32_t paramId)
{
    if (mDisplayOnly)
        return;
    const auto found = std::find(mSliderKeys.begin(), mSliderKeys.end(), paramId);
    if (found != mSliderKeys.end())
        UpdateSlider(static_cast<size_t>(found - mSliderKeys.begin()));
}

int OrgeloWaveDrawer::DrawbarAt(juce::Point<float> position) const
{
    if (getWidth() <= 0 || getHeight() <= 0 || mSliderX.empty())
        return -1;
    const float pointer = (1.0f / static_cast<float>(getWidth())) * (static_cast<float>(mReferenceWidth) * position.x);
    // The same sideways spread as in UpdateSlider, taken at the pointer's height instead of the
    // drawbar's value, so the 0.015 must change in both places.
    const float depth = position.y / static_cast<float>(getHeight()) * 0.015f + 1.0f;
    int best = 0;
    float bestDistance = 0.0f;
    for (size_t i = 0; i < mSliderX.size(); ++i)
    {
        const float left = static_cast<float>(static_cast<int>(static_cast<float>(mSliderX[i]) * depth));
        const float distance = std::abs(pointer - left);
        // Distances run to left edges and a tie keeps the lower index. With reference 500 and five
        // drawbars, a point at (300, 200) in a 1000 by 400 drawer gives pointer 150 and edges 98
        // and 197 around it, so index 2 wins by 47 to 52.
        if (i == 0 || distance < bestDistance)
        {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return std::clamp(best, 0, mNbSliders - 1);
}

int OrgeloWaveDrawer::ChooseDrawbar(const juce::MouseEvent& event)
{
    const bool command = event.mods.isCommandDown();
    // The lock lasts as long as presses and drags arrive with the key down; mouseUp does not clear
    // it. The first one without the key drops the lock and picks by position again.
    if (mLockedSlider >= 0 && mLockedSlider < mNbSliders)
    {
        if (command)
            return mLockedSlider;
        mLockedSlider = -1;
        return DrawbarAt(event.position);
    }
    const int index = DrawbarAt(event.position);
    if (command)
        mLockedSlider = index;
    return index;
}

void OrgeloWaveDrawer::SetFromHeight(const juce::MouseEvent& event)
{
    const int index = ChooseDrawbar(event);
    if (index < 0)
        return;
    // Top is 1 and bottom is 0: y 100 in a height of 400 gives 0.75. A drag beyond either edge
    // stays at that end.
    const float value = 1.0f - std::clamp(event.position.y / static_cast<float>(getHeight()), 0.0f, 1.0f);
    SetParamValueById(mSliderKeys[static_cast<size_t>(index)], true, value);
}

void OrgeloWaveDrawer::mouseDown(const juce::MouseEvent& event)
{
    LoggedFailureOf(getName().toStdString(), "mouseDown", [&] {
        if (mDisplayOnly || !isEnabled() || DrawbarAt(event.position) < 0)
            return;
        // A sweep may reach any drawbar before the release, so each parameter's gesture is opened
        // up front.
        for (uint32_t key : mSliderKeys)
            BeginGestureOn(key);
        SetFromHeight(event);
    });
}

void OrgeloWaveDrawer::mouseDrag(const juce::MouseEvent& event)
{
    LoggedFailureOf(getName().toStdString(), "mouseDrag", [&] {
        // Open gestures show that mouseDown accepted the press. After a disable has ended them,
        // further moves write nothing.
        if (!mDisplayOnly && !GetOpenGestures().empty())
            SetFromHeight(event);
    });
}

void OrgeloWaveDrawer::mouseUp(const juce::MouseEvent&)
{
    LoggedFailureOf(getName().toStdString(), "mouseUp", [&] { EndAllGestures(); });
}

void OrgeloWaveDrawer::mouseDoubleClick(const juce::MouseEvent& event)
{
    LoggedFailureOf(getName().toStdString(), "mouseDoubleClick", [&] {
        if (mDisplayOnly || !isEnabled())
            return;
        std::vector<uint32_t> reset;
        // The drawbar comes from DrawbarAt, not ChooseDrawbar, so a held lock neither steers the
        // reset nor changes.
        if (event.mods.isShiftDown())
            reset = mSliderKeys;
        else if (const int index = DrawbarAt(event.position); index >= 0)
            reset.push_back(mSliderKeys[static_cast<size_t>(index)]);
        // The toolkit calls this after the second release, whose gestures are closed: the
        // reset writes inside gestures of its own.
        WriteInOwnGestures(reset, [&] {
            for (uint32_t key : reset)
                SetParamValueById(key, true, GetParamDefaultValue(key));
        });
    });
}

void OrgeloWaveDrawer::enablementChanged()
{
    SmartComponent::enablementChanged();
    // Disabling in mid-sweep ends the gestures at once, without waiting for the release.
    if (!isEnabled())
        LoggedFailureOf(getName().toStdString(), "enablementChanged", [&] { EndAllGestures(); });
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
// The caller receives ownership. args.mShared is dereferenced, so it must be set.
SmartComponent* CreateOrgeloWaveDrawer(const SWidgetArgs& args)
{
    return OrgeloWaveDrawer::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
