// How the actions node builds "tuto_action": the tutorial action, or what a test put in its
// place.

#include "jucekelvoralib/src/Tutorials/TutorialAction.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/TutorialActionCreator.h"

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

ISmartComponentListener* CreateTutorialAction(const SActionArgs& args)
{
    if (const TutorialActionCreator& create = TutorialCreator())
        return create(args);
    return TutorialAction::Create(args.mElement, args.mTitle, args.mPresetManager, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
