#include "jucekelvoralib/src/widgets/indicators/LiveClock.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Log.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
constexpr float kTurn = 6.2831855f;
constexpr float kQuarter = 1.5707964f;
} // namespace

LiveClock::LiveClock(const std::string& name, IParameterControllerGenerator* generator, uint32_t paramId)
    : SmartComponent(name), IViewControlled(generator, paramId, this)
{
}

LiveClock* LiveClock::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    return new LiveClock(name, shared.mBuilder, params.mParamId);
}

void LiveClock::AddValue(float value)
{
    // A faulty output would poison every later wedge.
    if (!std::isfinite(value))
    {
        if (!mToldNonFinite)
            CSingleton<CLog>::Instance()->Log("gui", CLog::kDebug, getName().toStdString(),
                                              ": a value that is not finite is ignored");
        mToldNonFinite = true;
        return;
    }
    mHistory.push_front(value * kTurn);
    if (mHistory.size() > kMaxHistory)
        mHistory.pop_back();
    // A decrease is a wrap past a full turn: the trail stays one clockwise run. Each angle is
    // lowered at most kMaxHistory - 1 times before it leaves, so the angles stay bounded.
    if (mHistory.size() >= 2 && mHistory[0] < mHistory[1])
        for (size_t i = 1; i < mHistory.size(); ++i)
            mHistory[i] -= kTurn;
}

void LiveClock::OnParamValueChanged(uint32_t /*paramId*/)
{
    GuardGui(*this, "OnParamValueChanged", [&] {
        AddValue(GetParamController(kCurrentParamId)->GetValue());
        repaint();
    });
}

std::vector<LiveClock::SWedge> LiveClock::Wedges() const
{
    std::vector<SWedge> wedges;
    const size_t n = mHistory.size();
    if (n < 2)
        return wedges;
    const float alpha = static_cast<float>(GetForegroundColour().getAlpha());
    const float share = 1.0f / static_cast<float>(n);
    for (size_t i = 1; i < n; ++i)
    {
        const float scaled = std::round(alpha * (static_cast<float>(i) * share));
        wedges.push_back({mHistory[n - i], mHistory[n - i - 1], static_cast<uint8_t>(std::min(scaled, 255.0f))});
    }
    return wedges;
}

void LiveClock::PaintBackground(juce::Graphics& graphics)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const juce::Colour face = GetBgColour();
    graphics.setColour(face);
    graphics.fillEllipse(0.0f, 0.0f, w, h);

    const juce::PathStrokeType stroke(0.11f * w, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    juce::Path mark;
    mark.startNewSubPath(0.5f * w, 1.0f);
    mark.lineTo(0.5f * w, 0.5f * h);
    // darker(0.4) scales each channel by 5/7.
    graphics.setColour(face.darker(0.4f));
    graphics.strokePath(mark, stroke);
    if (mHistory.empty())
        return;

    const juce::Colour foreground = GetForegroundColour();
    for (const SWedge& wedge : Wedges())
    {
        juce::Path pie;
        pie.addPieSegment(0.1f * w, 0.1f * w, 0.8f * w, h - 0.2f * w, wedge.mFrom, wedge.mTo, 0.0f);
        graphics.setColour(foreground.withAlpha(wedge.mAlpha));
        graphics.fillPath(pie);
    }

    const float angle = mHistory.front();
    juce::Path hand;
    hand.startNewSubPath(0.5f * w, 0.5f * h);
    hand.lineTo(0.5f * w + 0.4f * w * std::cos(kQuarter - angle),
                0.5f * h + (0.1f * w - 0.5f * h) * std::sin(kQuarter - angle));
    graphics.setColour(foreground);
    graphics.strokePath(hand, juce::PathStrokeType(0.11f * w));
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateLiveClock(const SWidgetArgs& args)
{
    return LiveClock::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
