#pragma once

// The placeholder a widget factory builds until the widget's own class exists: a plain smart
// component that remembers which factory made it and what it was given, so that the build
// around it can be checked.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"

#include "basictools/Log.h"

#include <string>

namespace JuceKelvoraLib::DeclarativeUI
{
class RecordingWidget : public SmartComponent
{
public:
    RecordingWidget(const std::string& className, const SWidgetArgs& args)
        : SmartComponent(args.mComponentName), mClassName(className), mArgs(args)
    {
        // The element lives only during the build.
        mArgs.mElement = nullptr;
        // A layout author sees which boxes stay inert.
        CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning, "Placeholder ", className, " for element \"",
                                          args.mElementName, "\" (", args.mComponentName, "): not built yet");
    }

    const std::string& GetClassName() const { return mClassName; }
    const SWidgetArgs& GetArgs() const { return mArgs; }
    // How often the builder asked it to open (about panel) or to take the focus (search bar).
    int mOpenCount = 0;
    int mFocusCount = 0;

    void MarkOpenGLRendered() { mOpenGLRendered = true; }

private:
    std::string mClassName;
    SWidgetArgs mArgs;
};
} // namespace JuceKelvoraLib::DeclarativeUI
