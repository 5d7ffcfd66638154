#pragma once

// What the actions node hands an action class's factory, and what the builder asks of two
// action classes. Each class defines its factory beside it; the catalogue names them all.

#include "basictools/XmlTools.h"

#include <string>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
class IPresetManager;
}

namespace JuceKelvoraLib::DeclarativeUI
{
class ISmartComponentListener;
class SmartComponent;
struct SShared;

// What the actions node hands a factory; what a row does not name stays null.
struct SActionArgs
{
    const XmlTools::Node* mElement = nullptr;
    std::string mElementName;
    std::string mTitle;
    SShared* mShared = nullptr;
    IPresetManager* mPresetManager = nullptr;
    // The component named by "component" ("animation", "knob-mover").
    SmartComponent* mComponent = nullptr;
};

// The form of every action class's factory; the catalogue lists the classes
// (Catalogue/ActionClasses.h).
using ActionFactory = ISmartComponentListener* (*)(const SActionArgs& args);
} // namespace JuceKelvoraLib::DeclarativeUI

namespace JuceKelvoraLib::DeclarativeUI
{
class Signals;
class Slots;
// A discrete converter's input and output; false when the owner has no such signal or slot.
bool ConnectConverterSource(ISmartComponentListener* converter, Signals* owner, const std::string& signal);
bool ConnectConverterDestination(ISmartComponentListener* converter, Slots* owner, const std::string& slot);
} // namespace JuceKelvoraLib::DeclarativeUI

namespace JuceKelvoraLib::DeclarativeUI
{
// What the builder's tutorial check asks of the tutorial action.
class ITutorialAction
{
public:
    virtual ~ITutorialAction() = default;
    virtual std::vector<std::string> GetTutorialList() const = 0;
    // Loads the tutorial (and its preset); throws when it cannot be loaded.
    virtual void LoadTuto(int index) = 0;
    // The screens of the loaded tutorial.
    virtual std::vector<std::string> GetScreens() const = 0;
    // Shows the current screen and moves to the next; throws when it cannot be shown.
    virtual void ShowScreen() = 0;
    // The (path, error) of each tutorial file the lenient reading left out.
    virtual std::vector<std::pair<std::string, std::string>> GetSkippedTutorials() const { return {}; }
    // The editor went out of the host's window: the tour playing, if any, ends as Close ends it.
    virtual void EndTour() {}
};
} // namespace JuceKelvoraLib::DeclarativeUI
