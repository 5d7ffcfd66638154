#pragma once

// What the component registry hands a widget class's factory. Each class defines its factory
// beside it; the catalogue above every widget library names them all.

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include "basictools/XmlTools.h"

#include <string>

namespace JuceKelvoraLib
{
class IMidiAssignmentManager;
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
class ISampleMemory;
class SmartComponent;
class UIBuilder;
struct SShared;

// What the registry hands a factory; the pointers a row does not name stay null.
struct SWidgetArgs
{
    const XmlTools::Node* mElement = nullptr;
    std::string mElementName;
    std::string mComponentName;
    SShared* mShared = nullptr;
    IPresetManager* mPresetManager = nullptr;
    IMidiAssignmentManager* mMidiAssignmentManager = nullptr;
    UIBuilder* mBuilder = nullptr;
    ISampleMemory* mMemory = nullptr;
    IPresetManager::IUndoSystem* mUndoSystem = nullptr;
};

// The form of every widget class's factory; the catalogue lists the classes
// (Catalogue/WidgetClasses.h).
using WidgetFactory = SmartComponent* (*)(const SWidgetArgs& args);

// The element names the slider factory builds ("slider", "softbar", ...).
bool IsSliderElementName(const std::string& name);

// Operations the builder asks of two widget classes: false when the component is of
// another class.
bool OpenIfAboutPanel(SmartComponent* component);
bool FocusIfSearchBar(SmartComponent* component);
} // namespace JuceKelvoraLib::DeclarativeUI
