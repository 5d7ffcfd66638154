#pragma once

// The macro content panel the plug-in's builder makes. Until it exists it is a plain smart
// component that remembers what the builder gave it, so that a build around it can be checked.
// The parameter selector is in ParamSelector.h.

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
