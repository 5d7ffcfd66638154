// A whole layout file as the editor's builder reads it ("main_gui.xml"), with one file it
// may include ("included.xml", after the part separator: a constants and resolutions file,
// a styles file or a component file): its sections, templates, includes, shared components,
// components and actions, built into a root view, then laid out at another size. A build
// that fails answers false with its reason; nothing may escape the builder.

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "jucekelvoralib/src/DeclarativeUI/IMidiAssignmentManager.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include "basictools/Resources.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace VexoFuzz
{
namespace
{
using JuceKelvoraLib::DeclarativeUI::SmartComponent;

class NoMidiAssignments : public JuceKelvoraLib::IMidiAssignmentManager
{
public:
    bool IsAfterTouchController(int32_t) override { return false; }
    bool IsPitchBendController(int32_t) override { return false; }
    bool CheckAssignmentConfig(unsigned, unsigned) override { return true; }
    bool IsMidiAssignOn() override { return false; }
    void SetMidiAssignOn(bool) override {}
    uint32_t GetParamIdSelectedForMidiCCAssignment() override { return 0xFFFFFFFFu; }
    void SetParamIdSelectedForMidiCCAssignment(uint32_t) override {}
    uint32_t GetMidiAssignParamId() override { return 0; }
    uint32_t GetMidiAssignmentChangedParamId() override { return 0; }
    std::string GetParamName(uint32_t) override { return {}; }
};

// The builder without parameters: widgets that ask for a controller get none.
class FileBuilder : public JuceKelvoraLib::DeclarativeUI::UIBuilder
{
public:
    FileBuilder(JuceKelvoraLib::IPresetManager* presets, JuceKelvoraLib::IMidiAssignmentManager* midi,
                SmartComponent* root)
        : UIBuilder(presets, midi, root, 0, &JuceKelvoraLib::Catalogue::BuiltInElements())
    {
    }
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t, SmartComponent*,
                                                                    JuceKelvoraLib::DeclarativeUI::IViewControlled*) override
    {
        return nullptr;
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController*, uint32_t) override {}
};
} // namespace

int LayoutFile(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    // Never destroyed: the singletons that hold fonts and images outlive any static here.
    static const auto* const juce = new juce::ScopedJuceInitialiser_GUI();
    (void)juce;
    static const std::string folder = ScratchFolder() + "layoutfile/";
    const std::vector<std::string> parts = SplitParts(data, size, 2);
    const std::string path = WriteScratchFile("layoutfile/main_gui.xml", parts[0]);
    WriteScratchFile("layoutfile/included.xml", parts.size() > 1 ? parts[1] : std::string());
    Kelvora::Resources::Instance()->SetResourcesFolder(folder);

    static JuceKelvoraLib::IPresetManager presets;
    static NoMidiAssignments midi;
    {
        SmartComponent root("root");
        root.setSize(800, 600);
        {
            FileBuilder builder(&presets, &midi, &root);
            builder.SetResourcesPath(folder);
            builder.BuildUI(path, "", false);
            // The editor resized by the user: every child placed again.
            root.setSize(400, 300);
        }
        // The root owns what was built and deletes it, after the builder, as the editor does.
    }
    JuceKelvoraLib::KelvoraImageManager::Instance()->ClearCache();
    return 0;
}
} // namespace VexoFuzz
