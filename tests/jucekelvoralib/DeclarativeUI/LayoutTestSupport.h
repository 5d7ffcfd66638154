/*
 * Lets a test turn a piece of XML into a component tree and then ask what was created.
 * LayoutTestBase owns a root, a default MIDI fake and at most one LayoutBuilder; Build writes the
 * text to disk and hands its path to that builder, creating one if there is none. Hooks live in
 * the builder, so they are set between NewBuilder and Build, and they vanish when the builder is
 * replaced. Afterwards Find gives a component, ClassOf and ArgsOf turn it into short strings to
 * compare, and Error and Cause read the last error text.
 */
#pragma once

// Whole layouts built under a root view: a builder whose hooks the test sets, layout files
// written into a temporary resource folder, a MIDI assignment manager of a chosen shape and
// readers of what the recording placeholders were given.

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "DeclarativeUITestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/RecordingAction.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/RecordingWidget.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponentMouseGroup.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/dialogs/OkCancelDialog.h"
#include "jucekelvoralib/src/dialogs/ProjectSavePopup.h"
#include "jucekelvoralib/src/dialogs/SampleMissingPopup.h"
#include "jucekelvoralib/src/DeclarativeUI/IMidiAssignmentManager.h"
#include "jucekelvoralib/src/PresetWidgets/PresetLoaderComponent.h"
#include "jucekelvoralib/src/PresetWidgets/PresetMultiLoaderComponent.h"
#include "jucekelvoralib/src/PresetBrowserViews/Search/SmartSearchBar.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetBrowserResultListHeader.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetSavePopup.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserToolbarPreset.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/SimpleBrowserToolbarPreset.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/DropPresetComponent.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/FilterItem.h"
#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistLiveComponent.h"
#include "jucekelvoralib/src/widgets/panels/AboutPanel.h"
#include "jucekelvoralib/src/widgets/curves/BasicCurveEditor.h"
#include "jucekelvoralib/src/widgets/effects/BlurableComponent.h"
#include "jucekelvoralib/src/widgets/cables/CableJacks.h"
#include "jucekelvoralib/src/widgets/cables/StackableCableEnds.h"
#include "jucekelvoralib/src/widgets/controls/ButtonControlled.h"
#include "jucekelvoralib/src/widgets/controls/CircularButton.h"
#include "jucekelvoralib/src/widgets/controls/WindowResizerButton.h"
#include "jucekelvoralib/src/widgets/displays/CpuMeter.h"
#include "jucekelvoralib/src/widgets/controls/FileNavigator.h"
#include "jucekelvoralib/src/widgets/displays/LoggerOutputView.h"
#include "jucekelvoralib/src/widgets/panels/ResizableCornerComponent.h"
#include "jucekelvoralib/src/widgets/effects/Shadower.h"
#include "jucekelvoralib/src/widgets/indicators/Led.h"
#include "jucekelvoralib/src/widgets/displays/ParamTextDisplay.h"
#include "jucekelvoralib/src/widgets/meters/StatusBar.h"
#include "jucekelvoralib/src/widgets/meters/VuMeter.h"
#include "jucekelvoralib/src/widgets/meters/VuMeterClip.h"
#include "jucekelvoralib/src/widgets/meters/VuMeterPeakDisplay.h"
#include "jucekelvoralib/src/widgets/meters/VuMeterViews.h"
#include "jucekelvoralib/src/widgets/panels/WebBrowser.h"
#include "jucekelvoralib/src/widgets/keyboards/Keyboard.h"
#include "jucekelvoralib/src/widgets/keyboards/SoftKeyboard.h"
#include "jucekelvoralib/src/widgets/panels/KWindow.h"
#include "jucekelvoralib/src/widgets/text/TextBoxControlled.h"
#include "jucekelvoralib/src/widgets/lists/SCList.h"
#include "jucekelvoralib/src/widgets/displays/UndoSystemDisplay.h"
#include "jucekelvoralib/src/widgets/panels/ZoomableComponent.h"
#include "jucekelvoralib/src/widgets/indicators/CopyIcon.h"
#include "jucekelvoralib/src/widgets/localpresets/LocalPresetComboboxBrowser.h"
#include "jucekelvoralib/src/widgets/klavrov1/BrowsableVelocityEditor.h"
#include "jucekelvoralib/src/widgets/indicators/GraduationComponent.h"
#include "jucekelvoralib/src/MidiList/MidiAssignmentResultList.h"
#include "jucekelvoralib/src/MidiList/KelvoraToolbarMidiConfig.h"
#include "jucekelvoralib/src/widgets/indicators/LiveClock.h"
#include "jucekelvoralib/src/widgets/indicators/ParamLabel.h"
#include "jucekelvoralib/src/widgets/indicators/Spinner.h"
#include "jucekelvoralib/src/widgets/indicators/VoiceModulator.h"
#include "jucekelvoralib/src/widgets/selectors/MatrixLine.h"
#include "jucekelvoralib/src/widgets/controls/ConfirmationButton.h"
#include "jucekelvoralib/src/widgets/controls/FileDropTarget.h"
#include "jucekelvoralib/src/widgets/samples/SampleLoader.h"
#include "jucekelvoralib/src/Tutorials/TutoFocusComponent.h"
#include "jucekelvoralib/src/Tutorials/TutoListComponent.h"
#include "jucekelvoralib/src/Tutorials/TutoTextDisplay.h"
#include "jucekelvoralib/src/Tutorials/TutoZoneSelection.h"
#include "jucekelvoralib/src/widgets/samplebrowser/SampleLists.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace LayoutSupport
{
using JuceKelvoraLib::DeclarativeUI::ISmartComponentListener;
using JuceKelvoraLib::DeclarativeUI::RecordingAction;
using JuceKelvoraLib::DeclarativeUI::RecordingWidget;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;
using JuceKelvoraLib::DeclarativeUI::UIBuilder;

// Only CheckAssignmentConfig gives an answer that depends on the constructor; the other methods
// return fixed values and the setters drop their argument. A test therefore cannot switch
// assignment on through this class and then read it back.
class FakeMidiAssignments : public JuceKelvoraLib::IMidiAssignmentManager
{
public:
    // The two numbers are the one shape this manager will accept, and nothing changes them later,
    // so a test that wants another shape makes another object.
    FakeMidiAssignments(unsigned channels, unsigned controllers) : mChannels(channels), mControllers(controllers) {}
    bool IsAfterTouchController(int32_t) override { return false; }
    bool IsPitchBendController(int32_t) override { return false; }
    // Both numbers must match exactly; larger or smaller ones are not accepted. With the fixture's
    // 16 and 130, a request for 16 and 130 gives true, while 16 and 128, or 1 and 130, gives
    // false.
    bool CheckAssignmentConfig(unsigned channels, unsigned controllers) override
    {
        return channels == mChannels && controllers == mControllers;
    }
    bool IsMidiAssignOn() override { return false; }
    void SetMidiAssignOn(bool) override {}
    // Differs from the 0 that the two parameter id getters below return, so the selected id never
    // equals either of them here.
    uint32_t GetParamIdSelectedForMidiCCAssignment() override { return 0xFFFFFFFFu; }
    void SetParamIdSelectedForMidiCCAssignment(uint32_t) override {}
    uint32_t GetMidiAssignParamId() override { return 0; }
    uint32_t GetMidiAssignmentChangedParamId() override { return 0; }
    // Gives an empty name whatever the id, so text that a component takes from here carries no
    // parameter name.
    std::string GetParamName(uint32_t) override { return {}; }

private:
    unsigned mChannels;
    unsigned mControllers;
};

// Replaces the overridable creation steps of UIBuilder with std::function members that a test may
// fill. Each is looked up at the moment of the call, so a hook has to be in place before the build
// that should use it, and it can be changed between two builds.
class LayoutBuilder : public UIBuilder
{
public:
    // The element catalogue is fixed to the library's built-in one; the caller chooses the other
    // four. The managers and the root come in as plain pointers that this class does not delete,
    // so the caller keeps them alive for as long as the builder.
    LayoutBuilder(JuceKelvoraLib::IPresetManager* presets, JuceKelvoraLib::IMidiAssignmentManager* midi,
                  SmartComponent* root, int32_t slot)
        : UIBuilder(presets, midi, root, slot, &JuceKelvoraLib::Catalogue::BuiltInElements())
    {
    }
    // Passes on the id alone: the component and the view are dropped, so a hook that needs to know
    // which control asked has to tell it from the id.
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, SmartComponent*,
                                                                    JuceKelvoraLib::DeclarativeUI::IViewControlled*) override
    {
        // The hook is tested before the call because calling an empty std::function throws
        // std::bad_function_call. The two custom hooks below are guarded in the same way.
        return mCreateController ? mCreateController(id) : nullptr;
    }
    // Does nothing, so a controller made by the hook sees no change when the builder asks for
    // another id.
    void RebindParameterController(JuceKelvoraLib::IParameterController*, uint32_t) override {}
    // The hook receives the XML node itself as well as the name, so it can choose by tag or
    // attribute. Without a hook the answer is nullptr for every element.
    SmartComponent* CreateCustomWidget(const XmlTools::Node* element, const std::string& name) override
    {
        return mCustomWidget ? mCustomWidget(element, name) : nullptr;
    }
    // Works like the widget hook but returns a listener, and the string passed on is a title.
    ISmartComponentListener* CreateCustomAction(const XmlTools::Node* element, const std::string& title) override
    {
        return mCustomAction ? mCustomAction(element, title) : nullptr;
    }
    // Writes a member inherited from UIBuilder, which gives tests a public way to set it. Call it
    // before the build that should see the name.
    void SetInstrumentName(const std::string& name) { mInstrumentName = name; }

    // The hooks return raw pointers that are handed to UIBuilder unchanged; nothing in this class
    // keeps or deletes them.
    std::function<SmartComponent*(const XmlTools::Node*, const std::string&)> mCustomWidget;
    std::function<ISmartComponentListener*(const XmlTools::Node*, const std::string&)> mCustomAction;
    // Without it the builder binds no controller.
    std::function<JuceKelvoraLib::IParameterController*(uint32_t id)> mCreateController;
};

// Which factory made a component: the placeholder's class, or the built class.
inline std::string ClassOf(const SmartComponent* component)
{
    using namespace JuceKelvoraLib::DeclarativeUI;
    // Null needs its own answer: a dynamic_cast of a null pointer gives null, so without this test
    // every cast below would fail and the result would be "SmartComponent".
    if (component == nullptr)
        return "none";
    // A placeholder carries the class name it stands for, so that name is returned rather than
    // "RecordingWidget". The same string can therefore come from a placeholder or from a real
    // object of that class.
    if (auto* recording = dynamic_cast<const RecordingWidget*>(component))
        return recording->GetClassName();
    // The built buttons, panels and windows, derived classes first.
    if (dynamic_cast<const JuceKelvoraLib::LocalPresetComboboxBrowser*>(component))
        return "LocalPresetComboboxBrowser";
    // A dynamic_cast also succeeds for classes derived from the one tested, so the first match
    // wins and the order of this chain matters. When adding a class, put its test above that of
    // any base it has in the list; placed below, it would never be reached and the base's name
    // would be returned.
    if (dynamic_cast<const JuceKelvoraLib::ConfirmationButton*>(component))
        return "ConfirmationButton";
    if (dynamic_cast<const JuceKelvoraLib::SampleLoader*>(component))
        return "SampleLoader";
    if (dynamic_cast<const JuceKelvoraLib::FileDropTarget*>(component))
        return "FileDropTarget";
    if (dynamic_cast<const JuceKelvoraLib::DropPresetComponent*>(component))
        return "DropPresetComponent";
    if (dynamic_cast<const JuceKelvoraLib::FilterItem*>(component))
        return "FilterItem";
    if (dynamic_cast<const JuceKelvoraLib::PlaylistLiveComponent*>(component))
        return "PlaylistLiveComponent";
    if (dynamic_cast<const JuceKelvoraLib::EditableButton*>(component))
        return "EditableButton";
    if (dynamic_cast<const JuceKelvoraLib::BrowsableVelocityEditor*>(component))
        return "BrowsableVelocityEditor";
    if (dynamic_cast<const JuceKelvoraLib::VuMeterClip*>(component))
        return "VuMeterClip";
    if (dynamic_cast<const JuceKelvoraLib::VuMeterPeakDisplay*>(component))
        return "VuMeterPeakDisplay";
    if (dynamic_cast<const JuceKelvoraLib::SoftVuMeter*>(component))
        return "SoftVuMeter";
    if (dynamic_cast<const JuceKelvoraLib::ImageVuMeter*>(component))
        return "ImageVuMeter";
    if (dynamic_cast<const JuceKelvoraLib::BasicCurveEditor*>(component))
        return "BasicCurveEditor";
    if (dynamic_cast<const JuceKelvoraLib::AboutPanel*>(component))
        return "AboutPanel";
    if (dynamic_cast<const JuceKelvoraLib::PresetBrowserResultListHeader*>(component))
        return "PresetBrowserResultListHeader";
    // The string repeats the spelling of the class name, so an expected value in a test has to be
    // spelled the same way.
    if (dynamic_cast<const JuceKelvoraLib::MidiAssigmentResultListHeader*>(component))
        return "MidiAssigmentResultListHeader";
    if (dynamic_cast<const JuceKelvoraLib::KelvoraToolbarMidiConfig*>(component))
        return "KelvoraToolbarMidiConfig";
    if (dynamic_cast<const JuceKelvoraLib::KWindow*>(component))
        return "KWindow";
    if (dynamic_cast<const JuceKelvoraLib::PresetSavePopup*>(component))
        return "PresetSavePopup";
    if (dynamic_cast<const JuceKelvoraLib::SimpleBrowserToolbarPreset*>(component))
        return "SimpleBrowserToolbarPreset";
    // Reached only when the cast to SimpleBrowserToolbarPreset just above has failed, so this name
    // means the component is not one of those.
    if (dynamic_cast<const JuceKelvoraLib::BrowserToolbarPreset*>(component))
        return "BrowserToolbarPreset";
    if (dynamic_cast<const JuceKelvoraLib::MessagePopup*>(component))
        return "MessagePopup";
    if (dynamic_cast<const JuceKelvoraLib::ProjectSavePopup*>(component))
        return "ProjectSavePopup";
    if (dynamic_cast<const JuceKelvoraLib::SampleMissingPopup*>(component))
        return "SampleMissingPopup";
    if (dynamic_cast<const JuceKelvoraLib::OkCancelDialog*>(component))
        return "OkCancelDialog";
    // A component that gets this far is none of the popups and dialogs tested above, so this name
    // stands for a dialog without a more specific entry.
    if (dynamic_cast<const JuceKelvoraLib::KelvoraDialog*>(component))
        return "KelvoraDialog";
    if (dynamic_cast<const JuceKelvoraLib::KTopLevelComponent*>(component))
        return "KTopLevelComponent";
    if (dynamic_cast<const JuceKelvoraLib::OpenGLRenderedSmartComponent*>(component))
        return "OpenGLRenderedSmartComponent";
    if (dynamic_cast<const JuceKelvoraLib::Shadower*>(component))
        return "Shadower";
    if (dynamic_cast<const JuceKelvoraLib::WindowResizerButtonControlled*>(component))
        return "WindowResizerButtonControlled";
    if (dynamic_cast<const JuceKelvoraLib::WindowResizerButton*>(component))
        return "WindowResizerButton";
    if (dynamic_cast<const JuceKelvoraLib::ButtonControlled*>(component))
        return "ButtonControlled";
    if (dynamic_cast<const JuceKelvoraLib::CircularButton*>(component))
        return "CircularButton";
    // Comes after the other button tests, so "Button" is returned only for a component that
    // matched none of them. Moving it up would hide any of those classes that derive from Button.
    if (dynamic_cast<const JuceKelvoraLib::Button*>(component))
        return "Button";
    if (dynamic_cast<const JuceKelvoraLib::PresetLoaderComponent*>(component))
        return "PresetLoaderComponent";
    if (dynamic_cast<const JuceKelvoraLib::PresetMultiLoaderComponent*>(component))
        return "PresetMultiLoaderComponent";
    if (dynamic_cast<const JuceKelvoraLib::CpuMeter*>(component))
        return "CpuMeter";
    if (dynamic_cast<const JuceKelvoraLib::ParamTextDisplay*>(component))
        return "ParamTextDisplay";
    // VuMeterClip, VuMeterPeakDisplay, SoftVuMeter and ImageVuMeter have been ruled out earlier in
    // the chain, so this catches the remaining meters.
    if (dynamic_cast<const JuceKelvoraLib::VuMeter*>(component))
        return "VuMeter";
    if (dynamic_cast<const JuceKelvoraLib::FileNavigator*>(component))
        return "FileNavigator";
    if (dynamic_cast<const JuceKelvoraLib::WebBrowser*>(component))
        return "WebBrowser";
    if (dynamic_cast<const JuceKelvoraLib::LoggerOutputView*>(component))
        return "LoggerOutputView";
    if (dynamic_cast<const JuceKelvoraLib::ResizableCornerComponent*>(component))
        return "ResizableCornerComponent";
    if (dynamic_cast<const JuceKelvoraLib::Led*>(component))
        return "Led";
    if (dynamic_cast<const JuceKelvoraLib::BlurableComponent*>(component))
        return "BlurableComponent";
    if (dynamic_cast<const JuceKelvoraLib::StatusBar*>(component))
        return "StatusBar";
    if (dynamic_cast<const JuceKelvoraLib::ProgressBar*>(component))
        return "ProgressBar";
    if (dynamic_cast<const JuceKelvoraLib::CircularStatusBar*>(component))
        return "CircularStatusBar";
    if (dynamic_cast<const JuceKelvoraLib::Keyboard*>(component))
        return "Keyboard";
    if (dynamic_cast<const JuceKelvoraLib::SoftKeyboard*>(component))
        return "SoftKeyboard";
    if (dynamic_cast<const JuceKelvoraLib::SmartSearchBar*>(component))
        return "SmartSearchBar";
    if (dynamic_cast<const JuceKelvoraLib::TextBoxControlled*>(component))
        return "TextBoxControlled";
    // SmartSearchBar and TextBoxControlled are tested first, so "TextBox" means neither of them.
    if (dynamic_cast<const JuceKelvoraLib::TextBox*>(component))
        return "TextBox";
    if (dynamic_cast<const SmartComponentOver*>(component))
        return "SmartComponentOver";
    if (dynamic_cast<const SmartComponentMouseGroup*>(component))
        return "SmartComponentMouseGroup";
    if (dynamic_cast<const DropComponentMouseGroup*>(component))
        return "DropComponentMouseGroup";
    if (dynamic_cast<const JuceKelvoraLib::ZoomableComponent*>(component))
        return "ZoomableComponent";
    if (dynamic_cast<const JuceKelvoraLib::SCList*>(component))
        return "SCList";
    if (dynamic_cast<const JuceKelvoraLib::UndoSystemDisplayList*>(component))
        return "UndoSystemDisplayList";
    if (dynamic_cast<const JuceKelvoraLib::UndoSystemDisplay*>(component))
        return "UndoSystemDisplay";
    if (dynamic_cast<const JuceKelvoraLib::CopyIcon*>(component))
        return "CopyIcon";
    if (dynamic_cast<const JuceKelvoraLib::GraduationComponent*>(component))
        return "GraduationComponent";
    if (dynamic_cast<const JuceKelvoraLib::LiveClock*>(component))
        return "LiveClock";
    if (dynamic_cast<const JuceKelvoraLib::ParamLabel*>(component))
        return "ParamLabel";
    if (dynamic_cast<const JuceKelvoraLib::Spinner*>(component))
        return "Spinner";
    if (dynamic_cast<const JuceKelvoraLib::VoiceModulator*>(component))
        return "VoiceModulator";
    if (dynamic_cast<const JuceKelvoraLib::StackableCableInput*>(component))
        return "StackableCableInput";
    // Keep this below StackableCableInput, so that the more specific name is tried first; the same
    // goes for MatrixLine after MatrixHighlight.
    if (dynamic_cast<const JuceKelvoraLib::CableInput*>(component))
        return "CableInput";
    if (dynamic_cast<const JuceKelvoraLib::MatrixHighlight*>(component))
        return "MatrixHighlight";
    if (dynamic_cast<const JuceKelvoraLib::MatrixLine*>(component))
        return "MatrixLine";
    if (dynamic_cast<const JuceKelvoraLib::TutoFocusComponent*>(component))
        return "TutoFocusComponent";
    if (dynamic_cast<const JuceKelvoraLib::TutoTextDisplay*>(component))
        return "TutoTextDisplay";
    if (dynamic_cast<const JuceKelvoraLib::TutoListComponent*>(component))
        return "TutoListComponent";
    if (dynamic_cast<const JuceKelvoraLib::TutoZoneSelection*>(component))
        return "TutoZoneSelection";
    if (dynamic_cast<const JuceKelvoraLib::SampleBankList*>(component))
        return "SampleBankList";
    if (dynamic_cast<const JuceKelvoraLib::SampleList*>(component))
        return "SampleList";
    // This is the answer for a plain SmartComponent and also for a class with no entry above and
    // no listed base. A newly added class therefore reads as "SmartComponent", or as its nearest
    // listed base, until it gets its own test.
    return "SmartComponent";
}

// The arguments a placeholder was given: S(hared), P(reset manager), M(IDI), B(uilder),
// "-" for none or for a built class.
inline std::string ArgsOf(const SmartComponent* component)
{
    // A null component also ends up here as null, so it gives "-", whereas ClassOf answers "none"
    // for it.
    auto* recording = dynamic_cast<const RecordingWidget*>(component);
    if (recording == nullptr)
        return "-";
    // Each argument is only compared with null, and the letters are added in the fixed order S, P,
    // M, B. A placeholder given a preset manager and a builder but nothing else reads "PB", never
    // "BP".
    const auto& args = recording->GetArgs();
    std::string text;
    if (args.mShared != nullptr)
        text += "S";
    if (args.mPresetManager != nullptr)
        text += "P";
    if (args.mMidiAssignmentManager != nullptr)
        text += "M";
    if (args.mBuilder != nullptr)
        text += "B";
    // A placeholder that was given nothing reads the same as a built class, so "-" alone does not
    // tell which of the two the component is.
    return text.empty() ? "-" : text;
}

// A root view of 800 x 600 and a builder on it; layouts are files in the temporary folder,
// which is also the resource folder.
class LayoutTestBase : public UITest::BuilderTest
{
protected:
    // The inherited SetUp runs first because the steps after it use what the base class provides.
    // No builder is made here: a test calls NewBuilder, or lets Build do so.
    void SetUp() override
    {
        UITest::BuilderTest::SetUp();
        Configure("LogInRelease 1\ngui info\ntiming info\ndescription notice\ninit notice\n");
        // The Resources instance is shared beyond one test, so the old one is dropped before the
        // folder is set; otherwise this test could start with what an earlier test left in it.
        Resources::DeleteInstance();
        // The folder is given with a closing slash, as it is to the builder in NewBuilder, so both
        // look in the same place.
        Resources::Instance()->SetResourcesFolder(mDir.Path() + "/");
        // The root has to exist and have its size before any builder is made, since NewBuilder
        // passes its address on.
        mRoot = std::make_unique<SmartComponent>("root");
        mRoot->setSize(800, 600);
    }

    void TearDown() override
    {
        // The builder goes before the root because it was given the root's raw address. Both go
        // before the inherited TearDown, so neither is still alive while the base class cleans up.
        mLayout.reset();
        mRoot.reset();
        UITest::BuilderTest::TearDown();
    }

    // Replaces the current builder, so a reference returned by an earlier call is dangling
    // afterwards, and hooks set on the old one are lost. The root stays the same; use Fresh to
    // change that too. Typical use is to take the reference, set hooks on it, and then call Build.
    LayoutBuilder& NewBuilder(int32_t slot = 0, JuceKelvoraLib::IMidiAssignmentManager* midi = nullptr)
    {
        // A null midi means the fixture's own mMidi, not a builder without a manager. A manager
        // passed in by the test must outlive the builder, which only gets its address.
        mLayout = std::make_unique<LayoutBuilder>(&mPresets, midi == nullptr ? &mMidi : midi, mRoot.get(), slot);
        mLayout->SetResourcesPath(mDir.Path() + "/");
        return *mLayout;
    }

    // Writes the text under the temporary folder and returns the full path. Writing a name again
    // replaces the earlier content, because an ofstream opened this way truncates the file.
    std::string WriteLayout(const std::string& name, const std::string& text)
    {
        const std::string path = mDir.File(name);
        // Lets a name contain folders: for "sub/part.xml" the folder "sub" is made first, since an
        // ofstream does not create folders. It does no harm if the folder exists.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The stream is a temporary destroyed at the end of this statement, so the text is flushed
        // and the file closed before the path is returned and read.
        std::ofstream(path) << text;
        return path;
    }

    // Builds "<rootnode>" + body + "</rootnode>" from main_gui.xml with a new builder.
    bool Build(const std::string& body, int32_t slot = 0)
    {
        // An existing builder is reused, which is what keeps the hooks a test has set. The slot
        // then has no effect: after NewBuilder(), Build(body, 2) still works with slot 0. Pass the
        // slot to NewBuilder in that case.
        LayoutBuilder& builder = mLayout != nullptr ? *mLayout : NewBuilder(slot);
        // The body is inserted as it is, so it has to be well-formed XML with its special
        // characters already escaped. Each call overwrites the same main_gui.xml.
        return builder.BuildUI(WriteLayout("main_gui.xml", "<rootnode>" + body + "</rootnode>"), "", false);
    }

    // The build's error without the source location at its end.
    std::string Error() const { return UITest::MessageOf(mLayout->GetLastError()); }
    // The build error after the file it names ("<file> : <cause>").
    std::string Cause() const
    {
        // Goes through mLayout without a null check, so a builder must exist: call this after
        // Build or NewBuilder.
        const std::string error = Error();
        // Cuts at the first separator, so one inside the cause itself is kept. "a.xml : no title"
        // has it at index 5 and gives the text from index 8, "no title"; "a.xml : b : c" gives "b
        // : c". An error without a separator is returned whole.
        const size_t at = error.find(" : ");
        return at == std::string::npos ? error : error.substr(at + 3);
    }
    // A fresh root and builder for each layout of a test.
    void Fresh()
    {
        // The old builder is destroyed before its root is replaced, in the same order as in
        // TearDown. Hooks go with it and must be set again on the new builder, which uses slot 0
        // and mMidi. Files already written stay in the folder.
        mLayout.reset();
        mRoot = std::make_unique<SmartComponent>("root");
        mRoot->setSize(800, 600);
        NewBuilder();
    }

    // Needs a builder, like Error. The result can go straight into ClassOf or ArgsOf, since both
    // accept null.
    SmartComponent* Find(const std::string& name) const { return mLayout->FindComponent(name); }

    // The shape the default manager accepts: 16 channels with 130 controllers. Being declared
    // before mLayout, it is also destroyed after it.
    FakeMidiAssignments mMidi{16, 130};
    // Keep the root above the builder: members are destroyed in reverse order, so the builder
    // still goes first if TearDown has not reset them.
    std::unique_ptr<SmartComponent> mRoot;
    std::unique_ptr<LayoutBuilder> mLayout;
};
} // namespace LayoutSupport
