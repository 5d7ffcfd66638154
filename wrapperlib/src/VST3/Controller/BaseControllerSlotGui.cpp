// The parts' interfaces inside the main editor: a part's layout built by the slot's own
// builder into the main layout's "Slot n View", its toolbars and settings panel moved into
// the places the main layout keeps for them, and taken apart again.

#include "wrapperlib/src/VST3/Controller/BaseController.h"
#include "wrapperlib/src/VST3/Controller/BuildingFlag.h"

#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"

#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLRenderState.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetBrowserController.h"
#include "jucekelvoralib/src/SampleBrowser/ISampleMissingPopup.h"
#include "jucekelvoralib/src/widgets/panels/OpenGLRenderedSmartComponent.h"
#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/PathTools.h"
#include "basictools/Resources.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace WrapperLib
{
namespace DUI = JuceKelvoraLib::DeclarativeUI;

namespace
{
// Compared with mHostName for an exact match in LoadSlotGui, to decide what the part's builder
// gets through SetStandalone.
constexpr const char* kStandaloneName = "Standalone Kelvora";
constexpr const char* kBreloName = "Brelo V";
// Handed to the part's builder as the constant QUODECK_BOTTOM_PADDING, for the one instrument
// whose full name equals kBreloName.
constexpr double kQuodeckBottomPadding = 30.0;
constexpr uint32_t kGuiVisibleEntry = 13; // reserved internal "GUI Visible"
// The splash is drawn before a part's build starts.
constexpr int kSplashMilliseconds = 100;

CLog& Logger()
{
    return *CSingleton<CLog>::Instance();
}

// The relatively placed child of that name, or none.
DUI::SmartComponent* RelativeChild(DUI::SmartComponent* parent, const std::string& name)
{
    // A null parent is accepted, so callers can pass the result of a lookup without testing it
    // first.
    if (parent == nullptr)
        return nullptr;
    // Looks at direct relative children, not at deeper descendants. Null entries are skipped, and
    // the first match wins if two children share a name.
    for (size_t index = 0; index < parent->GetRelativeChildCount(); ++index)
        if (DUI::SmartComponent* child = parent->GetChildWithRelativeBoundsAt(index))
            if (child->getName().toStdString() == name)
                return child;
    return nullptr;
}

// Moves a relatively placed child into another parent, on top and visible, its bounds
// recorded there.
void MoveRelativeChild(DUI::SmartComponent* from, DUI::SmartComponent* child, DUI::SmartComponent* to)
{
    // The child leaves the old parent's relative list before it joins the new one, so two parents
    // do not hold it at once. Callers that want new bounds must set them before calling, because
    // the last step records the bounds the child has at that moment.
    from->ReleaseChildWithRelativeBounds(child);
    child->setVisible(true);
    to->addAndMakeVisible(child);
    to->AddChildWithRelativeBounds(child);
}

// Only a plain file name names a splash image: the browser's text becomes part of a path.
bool IsPlainName(const std::string& name)
{
    // The test is on text alone and touches no file. "Piano 2" passes; "a/b", "a\b" and "a..b" are
    // refused, the last one even though it has no separator. An empty name passes too.
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}
} // namespace

namespace
{
// The 100 ms step between the splash and a part's build; the generation it carries must still
// be the controller's when it fires.
using FinishStep = std::function<void(uint32_t part, uint64_t generation)>;
// A one-shot timer owned by mPendingSlotBuild. BuildSlotGui starts it and FinishSlotBuild destroys
// it, which happens while timerCallback is still on the stack.
struct SPendingSlotBuild : public juce::Timer
{
    SPendingSlotBuild(FinishStep finish, uint32_t part, uint64_t generation)
        : mFinish(std::move(finish)), mPart(part), mGeneration(generation)
    {
    }
    ~SPendingSlotBuild() override { stopTimer(); }
    void timerCallback() override
    {
        // A JUCE timer repeats until it is stopped, so it stops itself first. This also covers
        // RunPendingSlotBuild, which calls the callback directly while the timer is still
        // counting.
        stopTimer();
        // The controller deletes this timer: nothing of it is touched afterwards.
        const FinishStep finish = mFinish;
        // Part and generation are copied to locals along with the function: the handler below
        // still needs the part number after FinishSlotBuild has deleted this object.
        const uint32_t part = mPart;
        const uint64_t generation = mGeneration;
        try
        {
            // Calls the local copy. Through mFinish, the function object would be destroyed in the
            // middle of its own call.
            finish(part, generation);
        }
        catch (const std::exception& error)
        {
            // A standard exception ends here in the log instead of travelling on into JUCE's timer
            // dispatch.
            Logger().Log("gui", CLog::kError, "Building gui failed for part ", part, " : ", error.what());
        }
    }

    const FinishStep mFinish;
    const uint32_t mPart;
    const uint64_t mGeneration;
};
} // namespace

bool BaseController::HasPendingSlotBuild() const
{
    return mPendingSlotBuild != nullptr;
}

// Does the waiting build at once instead of after the splash delay. It takes the timer's own path,
// so the generation check and the error logging apply here as well, and nothing happens when no
// build is waiting.
void BaseController::RunPendingSlotBuild()
{
    if (mPendingSlotBuild != nullptr)
        mPendingSlotBuild->timerCallback();
}

// First half of a part's build: it announces the part, shows the splash and starts the timer. The
// heavy work is in FinishSlotBuild, so the message loop gets a turn to paint the splash in
// between.
void BaseController::BuildSlotGui(uint32_t part)
{
    // Parts count from 1 because slot 0 is the main layout, while the preset manager's list counts
    // from 0: part 2 reads entry 1.
    if (part < 1 || part > 2 || mPresetManager == nullptr)
        return;
    const uint32_t index = part - 1;
    const std::vector<int32_t> parts = mPresetManager->GetPartSelectionState().mPartInstrumentIds;
    if (index >= parts.size())
        return;
    // A newer selection cancels a build still waiting.
    const uint64_t generation = ++mSlotBuildGeneration;
    // Destroying the old timer stops it. The generation raised just before also makes
    // FinishSlotBuild turn away a call that still carries the older number.
    mPendingSlotBuild.reset();
    if (mViewComp == nullptr)
        return;
    mViewComp->EmitCurrentSlotEdited(static_cast<int>(part));
    JuceKelvoraLib::IPresetBrowserController& browser = mPresetManager->GetPresetBrowserController();
    const std::string splash = browser.GetSplashName(parts[index]);
    // A refused name skips the splash and logs the reason; the build itself goes on.
    if (IsPlainName(splash))
        mViewComp->SetSplashImage(splash);
    else
        Logger().Log("gui", CLog::kError, "Splash name refused (not a plain name): ", splash);
    mPendingSlotBuild = std::make_unique<SPendingSlotBuild>(
        [this](uint32_t finishedPart, uint64_t finishedGeneration) { FinishSlotBuild(finishedPart, finishedGeneration); },
        part, generation);
    mPendingSlotBuild->startTimer(kSplashMilliseconds);
}

// Second half of the build. It rebuilds the part's interface if the instrument has changed, then
// tells the view component how it went: invalid if loading failed, not activated if no build was
// attempted.
void BaseController::FinishSlotBuild(uint32_t part, uint64_t generation)
{
    // Comes before the checks, so HasPendingSlotBuild answers false even when this call turns out
    // to be stale. It deletes the timer that is calling, which is why the callback works from
    // copies.
    mPendingSlotBuild.reset();
    if (generation != mSlotBuildGeneration || mViewComp == nullptr || mPresetManager == nullptr)
        return;
    const uint32_t index = part - 1;
    // The selection is read again, since it can have changed or shrunk during the delay.
    const std::vector<int32_t> parts = mPresetManager->GetPartSelectionState().mPartInstrumentIds;
    if (index >= parts.size())
        return;
    // A negative instrument id is looked up as id 0.
    const std::string name = JuceKelvoraLib::GetInstrumentFullName(static_cast<JuceKelvoraLib::InstrumentId>(
        parts[index] < 0 ? 0 : parts[index]));
    bool success = true;
    std::map<int32_t, bool>& builtMap = mViewComp->GetPartGuiBuilt();
    // The same instrument keeps its existing interface. The name is recorded after a successful
    // load alone, so a failed or skipped build is tried again at the next selection.
    if (mSlotGuiInstruments[part] != name)
    {
        ClearSlotGui(part);
        bool built = false;
        // With the reduced view on, or with no instrument in the slot, the part stays cleared and
        // built stays false.
        if (!mPresetManager->IsReducedViewEnabled() && mDescProxy.HasInstrument(part))
        {
            // Means that a build was attempted, not that it worked. After a failed load the map
            // entry is still true, so the invalid signal goes out below but the not-activated one
            // does not.
            built = true;
            if (LoadSlotGui(part, name, false))
                mSlotGuiInstruments[part] = name;
            else
            {
                Logger().Log("gui", CLog::kError, "Building gui failed for ", name);
                ClearSlotGui(part);
                success = false;
            }
        }
        // builtMap refers to a member of the view component, so it must not be touched if the view
        // went away during the clearing or the build.
        if (mViewComp == nullptr)
            return;
        // The map counts from 0 while mSlotGuiInstruments is indexed by part: part 2 is stored
        // under key 1.
        builtMap[static_cast<int32_t>(index)] = built;
    }
    mViewComp->SetSplashImage("");
    if (!success)
        mViewComp->EmitCurrentGuiBuildInvalid();
    // emplace leaves an existing entry alone and adds false where there is none. A part selected
    // again with the same instrument therefore keeps its earlier answer.
    const auto entry = builtMap.emplace(static_cast<int32_t>(index), false).first;
    if (!entry->second)
        mViewComp->EmitCurrentGuiNotActivated();
}

// Builds the slot's layout under a fresh root and hangs that root in the main layout's container.
// A false result can still leave pieces in place, so the caller must follow it with ClearSlotGui,
// as FinishSlotBuild does.
bool BaseController::LoadSlotGui(uint32_t slot, const std::string& name, bool record)
{
    if (slot < 1 || slot >= kSlotCount)
        return false;
    if (mPresetManager != nullptr)
        mPresetManager->IncrementStatistic("GUI", "Edit Slot View");
    // Lives until the function ends, so it spans every return below.
    const BuildingFlag building(mGuiBuilding[slot]);
    Resources& resources = *CSingleton<Resources>::Instance();
    std::string folder;
    const std::string file = name + "_gui.xml";
    if (mViewComp == nullptr || !resources.FindFile(file, folder, true))
        return false;
    // Joined without a separator, so the folder from FindFile has to end with one.
    const std::string path = folder + file;
    // Read before the build changes any resource path, and added back at the end when it is not
    // empty.
    const std::string dataFolder = resources.GetProgramDataPath();
    const std::string slotText = std::to_string(slot);

    bool result = false;
    DUI::SmartComponent* container = mViewComp->FindChild("Slot " + slotText + " View", true);
    std::unique_ptr<DUI::SmartComponent> root;
    if (container == nullptr)
    {
        Logger().Log("gui", CLog::kError, "The GUI file does not contain any instrument View");
    }
    else
    {
        container->RemoveAllChildrenWithRelativeBounds();
        root = std::make_unique<JuceKelvoraLib::BaseViewOpenGLAdapter>("Slot " + slotText + " View Comp",
                                                                       container->GetOpenGLRenderState());
        JucedUIBuilder* mainBuilder = mSlotBuilders[0].get();
        // The part takes over the main layout's resolution. Without a main builder the text is
        // empty, and the SetResolution call further down is skipped.
        const std::string resolution = mainBuilder != nullptr ? mainBuilder->GetCurrentResolution() : "";
        // The builder goes before the components it built.
        mSlots[slot].mUIBuilder = nullptr;
        // The slot's own pointer is already null at this point, so it does not refer to a
        // destroyed builder.
        mSlotBuilders[slot].reset();
        CreateUIBuilder(slot, name, root.get());
        // CreateUIBuilder must have filled mSlotBuilders[slot], as the pointer is dereferenced
        // without a test.
        JucedUIBuilder& builder = *mSlotBuilders[slot];
        // Lets the part's layout find the view component by name. ClearSlotGui has to leave this
        // entry out when it collects the part's own components.
        builder.GetShared().mComponents["View Component"] = mViewComp.get();
        if (name == kBreloName)
            builder.GetShared().mConstants["QUODECK_BOTTOM_PADDING"] = kQuodeckBottomPadding;
        builder.SetHosted(true);
        builder.SetStandalone(mHostName == kStandaloneName);
        builder.SetResourcesPath(PathTools::GetParentPath(path));
        builder.mOptions = 2;
        builder.GetShared().mRecordUsedComponents = false;
        (void)record;

        // On failure result stays false, yet the partly built root is still placed below, where
        // ClearSlotGui can find it and take it out.
        const bool built = builder.BuildUI(path, name, true);
        if (built)
        {
            result = true;
            if (!resolution.empty())
                builder.SetResolution(resolution);
            // The container takes the root's size, then the root fills the container from its
            // origin. Both come before the root is added, so that the relative bounds are recorded
            // from the final sizes.
            container->setSize(root->getWidth(), root->getHeight());
            root->setBounds(0, 0, container->getWidth(), container->getHeight());
            result = PlaceSlotToolbars(slot, builder) && result;
        }
    }
    if (container != nullptr)
    {
        // The unique_ptr gives up the root here. From now on it is reached through the container
        // and leaves with RemoveAllChildrenWithRelativeBounds.
        DUI::SmartComponent* placed = root.release();
        placed->setVisible(true);
        container->addAndMakeVisible(placed);
        container->AddChildWithRelativeBounds(placed);
        NotifySlotParameters(slot, kSourceProgrammatic);
        if (DUI::OpenGLRenderState* state = container->GetOpenGLRenderState())
            state->UpdateTargetImage();
        container->LayoutChildren();
        SetSlotEditorOpen(slot, true);
        // An id of -1 means the slot has no such parameter. It is tested before the cast, which
        // would turn it into 4294967295.
        const int32_t visibleId = mControllerInternalParamIds[slot][kGuiVisibleEntry];
        if (visibleId != -1 && LookUpParam(static_cast<uint32_t>(visibleId)) != nullptr)
            SetParamValue(kSourceProgrammatic, static_cast<uint32_t>(visibleId), ParamValue(1.0f));
    }
    if (!dataFolder.empty())
        resources.AddNewResourcesPath(dataFolder);
    return result;
}

// Moves the part's toolbars, message manager and settings panel into the main layout. Missing
// pieces are skipped without an error; a toolbar that is too wide is the one case that returns
// false, and it makes FinishSlotBuild take the whole part down.
bool BaseController::PlaceSlotToolbars(uint32_t slot, JucedUIBuilder& builder)
{
    bool result = true;
    const std::string slotText = std::to_string(slot);
    JucedUIBuilder* mainBuilder = mSlotBuilders[0].get();
    // Searches the main layout, whereas builder.FindComponent searches the part's. Both can hold a
    // component of the same name, as with Toolbar_bottom_BG below.
    auto mainComponent = [&](const std::string& componentName) {
        return mainBuilder != nullptr ? mainBuilder->FindComponent(componentName) : nullptr;
    };

    // The part's specific toolbar, right-aligned in the place the main layout keeps for it.
    DUI::SmartComponent* toolbarFile = builder.FindComponent("toolbarfile");
    DUI::SmartComponent* section = builder.FindComponent("Toolbar_Right_Section");
    if (section == nullptr)
        section = builder.FindComponent("Toolbar_BG");
    DUI::SmartComponent* place = mainComponent("Slot " + slotText + " Toolbar_Specific");
    if (toolbarFile != nullptr && section != nullptr && place != nullptr)
    {
        if (DUI::SmartComponent* toolbar = RelativeChild(section, "Toolbar_Specific"))
        {
            // Equal widths pass. A toolbar that is too wide is still moved, so that ClearSlotGui
            // finds it in the usual place.
            if (toolbar->getWidth() > place->getWidth())
            {
                Logger().Log("gui", CLog::kError, "Error when loading specific toolbar - w:", toolbar->getWidth(),
                             " must be < ", place->getWidth());
                result = false;
            }
            // The right edge of the furthest child becomes the toolbar's new width, which cuts off
            // the empty space behind it.
            int right = 0;
            for (size_t index = 0; index < toolbar->GetRelativeChildCount(); ++index)
                if (DUI::SmartComponent* child = toolbar->GetChildWithRelativeBoundsAt(index))
                    right = std::max(right, child->getRight());
            const int y = std::max(0, (place->getHeight() - toolbar->getHeight()) / 2);
            // A quarter of the height stays free on the right. In a place of 800 by 40, a toolbar
            // 32 high whose children end at 300 gets x = 800 - 300 - 8 = 492 and y = 4, so it ends
            // at 792. One taller than its place gets y = 0 instead of a negative offset.
            toolbar->setBounds(place->getWidth() - right - toolbar->getHeight() / 4, y, right, toolbar->getHeight());
            MoveRelativeChild(section, toolbar, place);
            RecolourSlotToolbar(slot, builder, *toolbar);
        }
        toolbarFile->setVisible(false);
    }

    // The part's bottom toolbar and its message manager.
    DUI::SmartComponent* bottomFile = builder.FindComponent("bottomtoolbarfile");
    DUI::SmartComponent* bottomSection = builder.FindComponent("Toolbar_bottom_BG");
    DUI::SmartComponent* bottomPlace = mainComponent("Slot " + slotText + " Toolbar_bottom_Specific");
    if (bottomFile != nullptr && bottomSection != nullptr && bottomPlace != nullptr)
    {
        if (DUI::SmartComponent* bottom = RelativeChild(bottomSection, "Toolbar_bottom_Specific"))
        {
            // The place is one pixel narrower than the toolbar it receives: 201 gives 200.
            bottomPlace->setSize(bottom->getWidth() - 1, bottomPlace->getHeight());
            bottom->setBounds(0, bottom->getY(), bottom->getWidth(), bottom->getHeight());
            MoveRelativeChild(bottomSection, bottom, bottomPlace);
        }
        bottomFile->setVisible(false);
        DUI::SmartComponent* messages = builder.FindComponent("Message Manager");
        DUI::SmartComponent* mainBottom = mainComponent("Toolbar_bottom_BG");
        if (messages != nullptr && mainBottom != nullptr)
        {
            // Read before the change of parent and set again after it, so the manager has the same
            // numbers relative to the main bottom toolbar.
            const juce::Rectangle<int> bounds = messages->getBounds();
            mainBottom->addAndMakeVisible(messages);
            messages->setBounds(bounds);
        }
    }

    // The part's settings panel.
    DUI::SmartComponent* settings = builder.FindComponent("Settings_Content");
    DUI::SmartComponent* fixed = settings != nullptr ? settings->FindChild("Settings_Content_Fixed", false) : nullptr;
    DUI::SmartComponent* settingsPlace = mainComponent("Settings Slot " + slotText + " Content");
    if (fixed != nullptr && settingsPlace != nullptr)
        if (DUI::SmartComponent* panel = RelativeChild(fixed, "settingsPanel"))
        {
            settingsPlace->setSize(settingsPlace->getWidth(), settingsPlace->getHeight());
            panel->setBounds(0, 0, panel->getWidth(), panel->getHeight());
            MoveRelativeChild(fixed, panel, settingsPlace);
        }
    return result;
}

// Applies the instrument's two colours to the toolbar and to the main layout's close button for
// this slot. Trouble here is logged and does not fail the build.
void BaseController::RecolourSlotToolbar(uint32_t slot, JucedUIBuilder& builder, DUI::SmartComponent& toolbar)
{
    const auto& colours = builder.GetShared().mColourConstants;
    try
    {
        // Both constants are looked up and checked before any colour is set, so a missing one does
        // not leave the toolbar half coloured.
        const auto first = colours.find("BROWSER_SPEC_COLOR_1");
        const auto second = colours.find("BROWSER_SPEC_COLOR_2");
        if (first == colours.end())
            THROW_EXCEPTION("Colour constant BROWSER_SPEC_COLOR_1 not defined");
        if (second == colours.end())
            THROW_EXCEPTION("Colour constant BROWSER_SPEC_COLOR_2 not defined");
        for (size_t index = 0; index < toolbar.GetRelativeChildCount(); ++index)
            if (DUI::SmartComponent* child = toolbar.GetChildWithRelativeBoundsAt(index))
                child->SetHoverColour(second->second);
        JucedUIBuilder* mainBuilder = mSlotBuilders[0].get();
        DUI::SmartComponent* close =
            mainBuilder != nullptr ? mainBuilder->FindComponent("Close Instrument View " + std::to_string(slot)) : nullptr;
        if (close != nullptr)
        {
            close->SetBgColour(first->second);
            close->SetHoverColour(first->second);
            // Repainting on mouse activity depends on the opacity of the second colour: alpha 0
            // turns it off, any higher value turns it on.
            close->setRepaintsOnMouseActivity(second->second.getAlpha() > 0);
            close->repaint();
        }
    }
    catch (const std::exception& error)
    {
        Logger().Log("gui", CLog::kError, "Error when loading color on slot ui ", error.what());
    }
}

JuceKelvoraLib::ISampleMissingPopup* BaseController::GetSampleMissingPopup()
{
    JucedUIBuilder* main = mSlotBuilders[0].get();
    // The popup is taken from the main layout, whichever part asks. The result is null without a
    // main builder, or when its popup is not of this interface, so callers must test it.
    return main == nullptr ? nullptr : dynamic_cast<JuceKelvoraLib::ISampleMissingPopup*>(main->GetSampleMissingPopup());
}

// Undoes LoadSlotGui and can be called on a slot that is empty or half built, since each lookup
// tolerates a missing piece.
void BaseController::ClearSlotGui(uint32_t slot)
{
    if (slot < 1 || slot >= kSlotCount)
        return;
    // Forgotten first, so the next FinishSlotBuild does not take the slot for one that already
    // shows this instrument.
    mSlotGuiInstruments[slot].clear();
    if (mViewComp == nullptr)
    {
        mSlots[slot].mUIBuilder = nullptr;
        mSlotBuilders[slot].reset();
        return;
    }
    const std::string slotText = std::to_string(slot);
    JucedUIBuilder* builder = mSlotBuilders[slot].get();
    if (builder != nullptr)
    {
        // The moved pieces go home first, so that they leave with the part's tree.
        auto moveBack = [&](DUI::SmartComponent* place, const std::string& childName, DUI::SmartComponent* home) {
            if (place == nullptr || home == nullptr)
                return;
            // A piece that was not moved is not found in its place and is left alone.
            if (DUI::SmartComponent* child = RelativeChild(place, childName))
                MoveRelativeChild(place, child, home);
        };
        moveBack(mViewComp->FindChild("Slot " + slotText + " Toolbar_Specific", true), "Toolbar_Specific",
                 builder->FindComponent("toolbarfile"));
        moveBack(mViewComp->FindChild("Slot " + slotText + " Toolbar_bottom_Specific", true),
                 "Toolbar_bottom_Specific", builder->FindComponent("bottomtoolbarfile"));
        JucedUIBuilder* mainBuilder = mSlotBuilders[0].get();
        // The panel came from Settings_Content_Fixed but goes back to Settings_Content itself; the
        // exact parent matters little as the tree is about to be removed.
        moveBack(mainBuilder != nullptr ? mainBuilder->FindComponent("Settings Slot " + slotText + " Content") : nullptr,
                 "settingsPanel", builder->FindComponent("Settings_Content"));

        // The part's connections to the view component end with it.
        std::set<DUI::Slots*> targets;
        // The view component is excluded because the part's map lists it too, and treating it as a
        // target would also cut connections that end at the view itself. Entries whose key differs
        // from the component's own name are skipped.
        for (const auto& [componentName, component] : builder->GetShared().mComponents)
            if (component != nullptr && component != mViewComp.get() &&
                component->getName().toStdString() == componentName)
                targets.insert(component);
        // Actions that are not Slots give null from the cast and are passed over.
        for (const auto& action : builder->GetShared().mActions)
            if (auto* slots = dynamic_cast<DUI::Slots*>(action.second))
                targets.insert(slots);
        // Works on a copy of the keys, so disconnecting inside the loop does not disturb the
        // iteration. It has to run while the targets still exist, hence before the builder is
        // reset.
        const std::set<DUI::SignalConnectionKey> keys = mViewComp->GetConnectionKeys();
        for (const DUI::SignalConnectionKey& key : keys)
            if (targets.count(key.mSlotOwner) != 0)
                mViewComp->DisconnectConnection(key);
    }
    // The builder before the components it built.
    mSlots[slot].mUIBuilder = nullptr;
    mSlotBuilders[slot].reset();
    if (DUI::SmartComponent* container = mViewComp->FindChild("Slot " + slotText + " View", true))
        container->RemoveAllChildrenWithRelativeBounds();
    JuceKelvoraLib::KelvoraImageManager::Instance()->ClearCache();
    SetSlotEditorOpen(slot, false);
    const int32_t visibleId = mControllerInternalParamIds[slot][kGuiVisibleEntry];
    // terminate() sets mTerminating as it starts, and from then on the parameter is no longer
    // written. Otherwise this is the counterpart of the 1.0 set by LoadSlotGui.
    if (!mTerminating.load() && visibleId != -1 && LookUpParam(static_cast<uint32_t>(visibleId)) != nullptr)
        SetParamValue(kSourceProgrammatic, static_cast<uint32_t>(visibleId), ParamValue(0.0f));
}
} // namespace WrapperLib
