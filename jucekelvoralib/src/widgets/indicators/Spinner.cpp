#include "jucekelvoralib/src/widgets/indicators/Spinner.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Exception.h"
#include "basictools/Expression.h"

#include <cmath>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

Spinner::Spinner(const std::string& name, float period)
    : SmartComponent(name), mPeriod(period),
      mStep(static_cast<float>(2.0 * juce::MathConstants<double>::pi * kTickMs / (1000.0 * period)))
{
}

Spinner::~Spinner()
{
    stopTimer();
}

Spinner* Spinner::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    bool spinning = true;
    if (const XmlTools::Attribute* attribute = Utils::FindAttribute("spinning", node, style))
        spinning = XmlTools::GetBoolAttribute(attribute, "spinning");
    const XmlTools::Attribute* periodAttribute = Utils::FindAttribute("period", node, style);
    XmlTools::RequireAttribute(periodAttribute, __FILE__, __LINE__, "period", "");
    const double period = evaluate(LayoutXml::ValueOf(periodAttribute), shared.mConstants);
    // No step turns the glyph for a period that is not above 0.
    if (!(period > 0.0) || !std::isfinite(period))
        THROW_EXCEPTION(name + ": spinner period must be above 0");
    auto spinner = std::make_unique<Spinner>(name, static_cast<float>(period));
    spinner->SetSpinning(spinning);
    return spinner.release();
}

void Spinner::SetSpinning(bool on)
{
    mSpinning = on;
    if (!on)
    {
        stopTimer();
        // The last drawn angle stays until the next paint for another reason.
        SetTextRotation(0.0f, kRotateCentre);
        return;
    }
    StartIfShown();
}

void Spinner::StartIfShown()
{
    if (isVisible() && !isTimerRunning())
        startTimer(kTickMs);
}

bool Spinner::RegisterSlotImpl(const std::string& name)
{
    if (name != "SetSpinning")
        return SmartComponent::RegisterSlotImpl(name);
    RegisterSlot(name, e_void_int,
                 SlotOf<e_void_int>([this](int on) { GuardGui(*this, "SetSpinning", [&] { SetSpinning(on != 0); }); }));
    return true;
}

void Spinner::visibilityChanged()
{
    SmartComponent::visibilityChanged();
    if (mSpinning && isVisible())
        startTimer(kTickMs);
    else
        stopTimer();
}

void Spinner::timerCallback()
{
    GuardGui(*this, "timerCallback", [&] {
        const float sum = GetTextRotation() + mStep;
        const float angle =
            static_cast<float>(std::fmod(static_cast<double>(sum), 2.0 * juce::MathConstants<double>::pi));
        SetTextRotation(angle, kRotateCentre);
        repaint();
    });
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateSpinner(const SWidgetArgs& args)
{
    return Spinner::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
