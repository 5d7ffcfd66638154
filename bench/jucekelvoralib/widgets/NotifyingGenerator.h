/*
 * NotifyingGenerator gives each requested parameter a NotifyingController bound to the requesting
 * view, and a notified write calls that view back inside SetValue, before it returns.
 */
#pragma once

// Stub controllers whose notified writes reach their view at once, as the real model's do.

#include "StubControllerGenerator.h"

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"

namespace BenchSupport
{
class NotifyingController : public TestStubs::StubParameterController
{
public:
    NotifyingController(uint32_t id, JuceKelvoraLib::DeclarativeUI::IViewControlled* view)
        : StubParameterController(id), mView(view)
    {
    }
    void SetValue(float value, bool notify) override
    {
        // Stored before the callback, so a view that reads the value there gets the new one.
        mValue = value;
        if (notify && mView != nullptr)
            mView->OnParamValueChanged(mParamId);
    }

private:
    // Not owned; may be null, which silences notification.
    JuceKelvoraLib::DeclarativeUI::IViewControlled* mView;
};

class NotifyingGenerator : public StubControllerGenerator
{
public:
    JuceKelvoraLib::IParameterController* CreateParameterController(
        uint32_t id, JuceKelvoraLib::DeclarativeUI::SmartComponent*,
        JuceKelvoraLib::DeclarativeUI::IViewControlled* view) override
    {
        return new NotifyingController(id, view);
    }
};
} // namespace BenchSupport
