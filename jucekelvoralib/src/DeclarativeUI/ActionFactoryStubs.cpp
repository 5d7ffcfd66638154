// Recording placeholders for the action classes whose parts have not landed. A part that
// brings its class defines the factory beside it and removes its line here.

#include "jucekelvoralib/src/DeclarativeUI/RecordingAction.h"
#include "jucekelvoralib/src/widgets/Button.h"
#include "jucekelvoralib/src/Preset/IPresetManager.h"
#include "jucekelvoralib/src/Preset/PresetData.h"

#include "basictools/Exception.h"

#include <cstdlib>

namespace JuceKelvoraLib::DeclarativeUI
{
#define VEXO_STUBBED_ACTIONS(X)                                                                                   \
    X(ClickAndDragSelector) X(Positionner) X(RelativePositionner) X(Layout)                                    \
    X(AnimatedLayout) X(Animation) X(KnobMover) X(ComponentAnimator) X(MultipleStepComponentAnimator)             \
    X(ComponentFlasher) X(FunctionGenerator) X(ViewLinked) X(ViewLinkedControlled) X(ViewLinkedGroup)             \
    X(MouseBoundsScroll) X(MultiEnvAutoZoom) X(EnvelopePanelManager) X(MsegPanelManager) X(TabbedGroup)           \
    X(TabbedGroupControlled) X(ResizableTabbedGroup) X(ResizableTabbedGroupControlled)                            \
    X(SlidingTabbedGroupControlled) X(EnvelopeTabbedGroup) X(ParamCopier) X(ParamBlockSelector)                   \
    X(ParamBlockModifier) X(ABComparison) X(CopySelector) X(ExclusiveComboboxValue) X(GroupVoiceManager)          \
    X(UnisonPolyConstrainer) X(ModulationManager) X(LocalPresetManager)

#define VEXO_DEFINE_STUB(Class)                                                                                   \
    ISmartComponentListener* Create##Class(const SActionArgs& args) { return new RecordingAction(#Class, args); }
VEXO_STUBBED_ACTIONS(VEXO_DEFINE_STUB)
#undef VEXO_DEFINE_STUB

namespace
{
// The tutorials of its element's "tutorial" children: a name, a number of "screens", and
// "fail" for one that cannot be loaded. Loading applies a preset named after the tutorial.
class RecordingTutorialAction : public RecordingAction, public ITutorialAction
{
public:
    RecordingTutorialAction(const SActionArgs& args) : RecordingAction("TutorialAction", args)
    {
        for (const XmlTools::Node* child = args.mElement->first_node("tutorial"); child != nullptr;
             child = child->next_sibling("tutorial"))
        {
            STutorial tutorial;
            if (const XmlTools::Attribute* name = child->first_attribute("name"))
                tutorial.mName = name->value();
            if (const XmlTools::Attribute* screens = child->first_attribute("screens"))
                tutorial.mScreens = std::atoi(screens->value());
            tutorial.mFails = child->first_attribute("fail") != nullptr;
            mTutorials.push_back(tutorial);
        }
    }
    std::vector<std::string> GetTutorialList() const override
    {
        std::vector<std::string> names;
        for (const STutorial& each : mTutorials)
            names.push_back(each.mName);
        return names;
    }
    void LoadTuto(int index) override
    {
        const STutorial& tutorial = mTutorials.at(static_cast<size_t>(index));
        mLoaded = index;
        if (IPresetManager* presets = GetArgs().mPresetManager)
        {
            PresetData preset;
            preset.mId.mName = "tutorial " + tutorial.mName;
            presets->ApplyStateFromPresetData(preset);
        }
        if (tutorial.mFails)
            throw CException("tutorial " + tutorial.mName + " cannot be loaded", __FILE__, __LINE__);
        mGroupCalls.push_back("load " + tutorial.mName);
    }
    std::vector<std::string> GetScreens() const override
    {
        return std::vector<std::string>(static_cast<size_t>(mTutorials.at(static_cast<size_t>(mLoaded)).mScreens),
                                        "screen");
    }
    void ShowScreen() override { mGroupCalls.push_back("show " + mTutorials.at(static_cast<size_t>(mLoaded)).mName); }

private:
    struct STutorial
    {
        std::string mName;
        int mScreens = 0;
        bool mFails = false;
    };
    std::vector<STutorial> mTutorials;
    int mLoaded = 0;
};
} // namespace

// A layout without tutorials has no tutorial action: the placeholder makes one only when
// the element lists a tutorial.
ISmartComponentListener* CreateTutorialAction(const SActionArgs& args)
{
    if (args.mElement == nullptr || args.mElement->first_node("tutorial") == nullptr)
        return nullptr;
    return new RecordingTutorialAction(args);
}

namespace
{
RecordingAction* Group(ISmartComponentListener* action)
{
    auto* recording = dynamic_cast<RecordingAction*>(action);
    if (recording == nullptr || recording->GetClassName().find("TabbedGroup") == std::string::npos)
        return nullptr;
    return recording;
}

std::string NameOf(SmartComponent* component)
{
    return component == nullptr ? std::string("-") : component->getName().toStdString();
}
} // namespace

bool IsTabbedGroup(ISmartComponentListener* action)
{
    return Group(action) != nullptr;
}

bool IsToggleButton(SmartComponent* component)
{
    return dynamic_cast<Button*>(component) != nullptr;
}

void AddTabbedGroupConnection(ISmartComponentListener* group, SmartComponent* button, SmartComponent* component,
                              SmartComponent* componentOff)
{
    if (RecordingAction* recording = Group(group))
        recording->mGroupCalls.push_back("connection " + NameOf(button) + " " + NameOf(component) + " " +
                                         NameOf(componentOff));
}

void SelectTabbedGroupComponent(ISmartComponentListener* group, SmartComponent* component)
{
    if (RecordingAction* recording = Group(group))
        recording->mGroupCalls.push_back("select " + NameOf(component));
}

void SetTabbedGroupSelectedIndex(ISmartComponentListener* group, int index)
{
    if (RecordingAction* recording = Group(group))
        recording->mGroupCalls.push_back("index " + std::to_string(index));
}

void RefreshTabbedGroup(ISmartComponentListener* group)
{
    if (RecordingAction* recording = Group(group))
        recording->mGroupCalls.push_back("refresh");
}
} // namespace JuceKelvoraLib::DeclarativeUI
