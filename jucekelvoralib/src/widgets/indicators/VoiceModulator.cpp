#include "jucekelvoralib/src/widgets/indicators/VoiceModulator.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Log.h"

#include <cmath>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

VoiceModulator::VoiceModulator(const std::string& name, IParameterControllerGenerator* generator,
                               const std::vector<uint32_t>& paramIds, bool multiParam, juce::Colour activeColour)
    : SmartComponent(name),
      IViewControlled(generator, paramIds, this),
      mActiveColour(activeColour),
      mFirstParamId(multiParam ? paramIds.front() : 0),
      mMultiParam(multiParam)
{
}

VoiceModulator::~VoiceModulator()
{
    stopTimer();
}

VoiceModulator* VoiceModulator::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    const bool multiParam = !params.mParamIds.empty();
    const std::vector<uint32_t> ids = multiParam ? params.mParamIds : std::vector<uint32_t>{params.mParamId};
    juce::Colour active(0x00000000);
    if (const XmlTools::Attribute* colour = node->first_attribute("active-color"))
        active = KColour::Instance()->GetColourFromAttribute(colour, shared);
    return new VoiceModulator(name, shared.mBuilder, ids, multiParam, active);
}

void VoiceModulator::UpdateAfterChildrenLoading()
{
    mLit.resize(static_cast<size_t>(getNumChildComponents()), false);
}

bool VoiceModulator::IsLit(int child) const
{
    return child >= 0 && static_cast<size_t>(child) < mLit.size() && mLit[static_cast<size_t>(child)];
}

void VoiceModulator::Light(int child)
{
    stopTimer();
    if (auto* indicator = dynamic_cast<SmartComponent*>(getChildComponent(child)))
    {
        mSavedColour = indicator->GetForegroundColour();
        indicator->SetForegroundColour(mActiveColour);
        indicator->repaint();
    }
    repaint();
    mLit[static_cast<size_t>(child)] = true;
    mLastLit = child;
    startTimer(kLitMs);
}

void VoiceModulator::PutOut(int child)
{
    mLit[static_cast<size_t>(child)] = false;
    if (auto* indicator = dynamic_cast<SmartComponent*>(getChildComponent(child)))
    {
        // One saved colour for all: the colour the child lit last had.
        indicator->SetForegroundColour(mSavedColour);
        indicator->repaint();
    }
}

void VoiceModulator::PutOutAll()
{
    for (size_t child = 0; child < mLit.size(); ++child)
        if (mLit[child])
            PutOut(static_cast<int>(child));
}

void VoiceModulator::Update(uint32_t paramId)
{
    const int count = getNumChildComponents();
    if (!isShowing() || count == 0)
        return;
    // Children added after the build count too.
    mLit.resize(static_cast<size_t>(count), false);
    const float value = GetParamController(mMultiParam ? paramId : kCurrentParamId)->GetValue();
    // A faulty output would pick an arbitrary child.
    if (!std::isfinite(value))
    {
        if (!mToldNonFinite)
            CSingleton<CLog>::Instance()->Log("gui", CLog::kDebug, getName().toStdString(),
                                              ": a value that is not finite is ignored");
        mToldNonFinite = true;
        return;
    }
    const uint32_t n = static_cast<uint32_t>(count);
    if (mMultiParam)
    {
        const int child = static_cast<int>((paramId - mFirstParamId) % n);
        if (value == 1.0f && !IsLit(child))
            Light(child);
        else if (child != mLastLit)
        {
            if (IsLit(child))
                PutOut(child);
        }
        else
        {
            stopTimer();
            startTimer(kLitMs);
        }
        return;
    }
    const double x = static_cast<double>(value * static_cast<float>(count - 1));
    const double rounded = std::trunc(x >= 0.0 ? x + 0.5 : x - 0.5);
    const int child = static_cast<int>(static_cast<uint32_t>(static_cast<int64_t>(rounded)) % n);
    PutOutAll();
    Light(child);
}

void VoiceModulator::OnParamValueChanged(uint32_t paramId)
{
    GuardGui(*this, "OnParamValueChanged", [&] { Update(paramId); });
}

void VoiceModulator::timerCallback()
{
    GuardGui(*this, "timerCallback", [&] {
        stopTimer();
        PutOutAll();
    });
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateVoiceModulator(const SWidgetArgs& args)
{
    return VoiceModulator::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
