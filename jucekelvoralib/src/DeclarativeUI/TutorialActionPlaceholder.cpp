// The tutorial action until its class exists: it names itself in the log and loads nothing,
// so a layout's tutorials never apply a preset in the plug-in.

#include "jucekelvoralib/src/DeclarativeUI/RecordingAction.h"
#include "jucekelvoralib/src/DeclarativeUI/TutorialActionCreator.h"

#include <utility>

namespace JuceKelvoraLib::DeclarativeUI
{
namespace
{
TutorialActionCreator& TutorialCreator()
{
    static TutorialActionCreator creator;
    return creator;
}
} // namespace

TutorialActionCreator SetTutorialActionCreator(TutorialActionCreator create)
{
    return std::exchange(TutorialCreator(), std::move(create));
}

// A layout without tutorials has no tutorial action.
ISmartComponentListener* CreateTutorialAction(const SActionArgs& args)
{
    if (args.mElement == nullptr || args.mElement->first_node("tutorial") == nullptr)
        return nullptr;
    if (const TutorialActionCreator& create = TutorialCreator())
        return create(args);
    return new RecordingAction("TutorialAction", args);
}
} // namespace JuceKelvoraLib::DeclarativeUI
