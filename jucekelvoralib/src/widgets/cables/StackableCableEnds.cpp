/*
 * Builds the two stackable cable jacks from their layout nodes, keeps their cable counts and draws
 * the ring marker. The Create functions read a node's attributes into a new jack, and the widget
 * factories at the end only forward to them. Plugging code goes through the counting interface: an
 * input is free or taken, while an output counts up to its limit. Painting depends on the public
 * marker flags, so changing them has no visible effect until the end is repainted.
 */
#include "jucekelvoralib/src/widgets/cables/StackableCableEnds.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Log.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

void PaintStackableMarker(juce::Graphics& graphics, const juce::Component& end, const IStackableCableIO& marker,
                          float hue)
{
    if (!marker.mShowMarker)
        return;
    const int w = end.getWidth();
    const int h = end.getHeight();
    // The shorter side sets the ring's size, so it stays a circle on oblong ends. An end of 40 by
    // 20 gives m = 20: a ring about 13.3 across, centred on (20, 10), with a stroke of 1.6, or 2.4
    // when highlighted.
    const auto m = static_cast<float>(std::min(w, h));
    const auto cx = static_cast<float>(w / 2);
    const auto cy = static_cast<float>(h / 2);
    juce::Colour colour(hue, 1.0f, 1.0f, static_cast<juce::uint8>(153));
    float thickness = m * 0.08f;
    if (marker.mHighlightMarker)
    {
        // White is opaque, so this blend makes the ring less see-through as well as paler.
        colour = colour.interpolatedWith(juce::Colours::white, 0.4f);
        thickness = m * 0.12f;
    }
    graphics.setColour(colour);
    graphics.drawEllipse(cx - m * 0.33333334f, cy - m * 0.33333334f, m * 0.6666667f, m * 0.6666667f, thickness);
}

namespace
{
// The ring replaces the background colour and images; a failure stays in the log.
template <class End>
void PaintEndGuarded(End& end, juce::Graphics& graphics, float hue)
{
    GuardGui(end, "PaintBackground", [&] { PaintStackableMarker(graphics, end, end, hue); });
}
} // namespace

StackableCableInput* StackableCableInput::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    // The unique_ptr frees the jack if reading the node throws; release() then hands the bare
    // pointer to the caller, who has to take ownership.
    auto input = std::make_unique<StackableCableInput>(name);
    const SParameterAttribute params = input->ReadJack(node, name, shared);
    // Fewer ids than two keep the reader's "no parameter" id.
    input->mParamId = params.mParamIds.empty() ? params.mParamId : params.mParamIds[0];
    if (params.mParamIds.size() > 1)
        input->mSecondParamId = params.mParamIds[1];
    return input.release();
}

void StackableCableInput::PaintBackground(juce::Graphics& graphics)
{
    PaintEndGuarded(*this, graphics, 0.0f);
}

int StackableCableInput::AddCable()
{
    mIsFree = false;
    return 0;
}

StackableCableOutput* StackableCableOutput::Create(const XmlTools::Node* node, const std::string& name,
                                                   SShared& shared)
{
    const XmlTools::Node* style = CableJackStyleOf(node, shared);
    std::string target = ReadTarget(node, shared, name);
    // Truncated toward zero; what no int holds (huge, infinite, NaN) fails with the range text.
    const int stackMax = UIBuilderUtils::CheckAttributeRange<int>("stack-max", node, style, 1, shared.mConstants,
                                                                 std::numeric_limits<int>::max());
    auto output = std::make_unique<StackableCableOutput>(name, target, stackMax);
    output->ReadCableColour(node, style, shared);
    return output.release();
}

void StackableCableOutput::PaintBackground(juce::Graphics& graphics)
{
    PaintEndGuarded(*this, graphics, kOutputMarkerHue);
}

int StackableCableOutput::AddCable()
{
    // A full output is logged and refused without touching the count, so mNbCables never rises
    // above mStackMax here.
    if (!CanAddCable())
    {
        CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning, getName().toStdString(), ": no room for a cable (",
                                          mNbCables, " of ", mStackMax, ")");
        return -1;
    }
    // Post-increment: the new cable's position is the count before it. With a limit of 3 and two
    // cables in, this gives 2 and leaves 3; the next call gives -1.
    return mNbCables++;
}

void StackableCableOutput::RemoveCable()
{
    // Keeps the count from going negative, which would let more cables in than mStackMax allows.
    if (mNbCables <= 0)
    {
        CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning, getName().toStdString(),
                                          ": no cable to remove");
        return;
    }
    --mNbCables;
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateStackableCableInput(const SWidgetArgs& args)
{
    return StackableCableInput::Create(args.mElement, args.mComponentName, *args.mShared);
}

SmartComponent* CreateStackableCableOutput(const SWidgetArgs& args)
{
    return StackableCableOutput::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
