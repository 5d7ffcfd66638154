#pragma once

// The two plug-in-level widgets the plug-in's builder makes: the parameter selector of the
// mapping layer and the macro content panel. Until the mapping views exist they are plain
// smart components that remember what the builder gave them, so that a build around them can
// be checked.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <string>

namespace JuceKelvoraLib
{
class IMidiAssignmentManager;
namespace DeclarativeUI
{
struct SShared;
}
} // namespace JuceKelvoraLib

namespace WrapperLib
{
class ParamMappingMgr;

// "param-selector".
class ParamSelector : public JuceKelvoraLib::DeclarativeUI::SmartComponent
{
public:
    static ParamSelector* Create(const XmlTools::Node* element, const std::string& name,
                                 ParamMappingMgr* mappingManager, JuceKelvoraLib::DeclarativeUI::SShared& shared);

    ParamSelector(const std::string& name, ParamMappingMgr* mappingManager,
                  JuceKelvoraLib::DeclarativeUI::SShared& shared)
        : SmartComponent(name), mMappingManager(mappingManager), mShared(&shared)
    {
    }

    ParamMappingMgr* GetMappingManager() const { return mMappingManager; }
    JuceKelvoraLib::DeclarativeUI::SShared* GetShared() const { return mShared; }

private:
    ParamMappingMgr* mMappingManager;
    JuceKelvoraLib::DeclarativeUI::SShared* mShared;
};

// "macro-content-panel".
class MacroContentPanel : public JuceKelvoraLib::DeclarativeUI::SmartComponent
{
public:
    MacroContentPanel(const std::string& name, ParamMappingMgr* mappingManager,
                      JuceKelvoraLib::IMidiAssignmentManager* midiAssignmentManager,
                      JuceKelvoraLib::DeclarativeUI::SShared& shared)
        : SmartComponent(name), mMappingManager(mappingManager), mMidiAssignmentManager(midiAssignmentManager),
          mShared(&shared)
    {
    }

    ParamMappingMgr* GetMappingManager() const { return mMappingManager; }
    JuceKelvoraLib::IMidiAssignmentManager* GetMidiAssignmentManager() const { return mMidiAssignmentManager; }
    JuceKelvoraLib::DeclarativeUI::SShared* GetShared() const { return mShared; }

private:
    ParamMappingMgr* mMappingManager;
    JuceKelvoraLib::IMidiAssignmentManager* mMidiAssignmentManager;
    JuceKelvoraLib::DeclarativeUI::SShared* mShared;
};
} // namespace WrapperLib
