#pragma once

// The placeholder an action factory builds until the action's own class exists: a listener
// with signals and slots that remembers which factory made it and what it was given.

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"

#include "basictools/Log.h"

#include <string>
#include <tuple>
#include <vector>

namespace JuceKelvoraLib::DeclarativeUI
{
class RecordingAction : public ISmartComponentListener, public Signals, public Slots
{
public:
    RecordingAction(const std::string& className, const SActionArgs& args)
        : ISmartComponentListener(args.mTitle), mClassName(className), mArgs(args)
    {
        mArgs.mElement = nullptr;
        // A layout author sees which actions do nothing yet.
        CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning, "Placeholder ", className, " for action \"",
                                          args.mElementName, "\" (", args.mTitle, "): not built yet");
    }
    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}
    void onAllGUILoaded() override { ++mAllGUILoaded; }

    const std::string& GetClassName() const { return mClassName; }
    const SActionArgs& GetArgs() const { return mArgs; }
    int mAllGUILoaded = 0;
    // What a recording stand-in was told, in order (the tutorial action's test double).
    std::vector<std::string> mGroupCalls;

private:
    std::string mClassName;
    SActionArgs mArgs;
};
} // namespace JuceKelvoraLib::DeclarativeUI
