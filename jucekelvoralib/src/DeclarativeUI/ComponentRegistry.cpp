// The component registry: one element name, one widget. A fixed dispatch on the name's key;
// names it does not know go to the slider hook, then to the derived builder's hook.

#include "jucekelvoralib/src/DeclarativeUI/ComponentRegistry.h"

#include "jucekelvoralib/src/DeclarativeUI/IWindowResizer.h"
#include "jucekelvoralib/src/DeclarativeUI/SharedComponents.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponentMouseGroup.h"
#include "jucekelvoralib/src/DeclarativeUI/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/WidgetFactories.h"
#include "jucekelvoralib/src/SampleBrowser/ISampleMissingPopup.h"

#include "basictools/Log.h"

namespace JuceKelvoraLib::DeclarativeUI
{
namespace
{
// What a row hands its factory besides the element and the component name.
enum : unsigned
{
    kShared = 1,
    kPreset = 2,
    kMidi = 4,
    kBuilder = 8,
};
constexpr unsigned S = kShared, SP = kShared | kPreset, SM = kShared | kMidi, SPM = kShared | kPreset | kMidi,
                   SPB = kShared | kPreset | kBuilder;

// The rows that only call their class's factory: (class, arguments, build children, names).
#define VEXO_PLAIN_WIDGETS(W1, W2)                                                                                \
    W1(PresetLoaderComponent, kPreset, true, "presetloader")                                                      \
    W1(PresetMultiLoaderComponent, SP, true, "presetmultiloader")                                                 \
    W1(BlurableComponent, S, true, "blurable-component")                                                          \
    W1(CustomShapedComponent, S, true, "custom-shaped-component")                                                 \
    W1(Glower, S, true, "glower")                                                                                 \
    W1(HighlightContainer, S, true, "highlightcontainer")                                                         \
    W1(HighlightMenu, S, true, "highlightmenu")                                                                   \
    W1(HighlightOverlay, S, true, "highlight_overlay")                                                            \
    W1(OpenGLRenderedSmartComponent, 0, true, "opengl-smartcomponent")                                            \
    W1(Shadower, S, true, "shadower")                                                                             \
    W1(AboutPanel, 0, true, "aboutpanel")                                                                         \
    W2(Button, S, true, "button", "icon-button")                                                                  \
    W2(ButtonControlled, SM, true, "buttoncontrolled", "icon-buttoncontrolled")                                   \
    W1(CircularButton, SM, true, "circularbutton")                                                                \
    W1(Combobox, SM, true, "combobox")                                                                            \
    W1(ComboboxCustom, SM, true, "combobox-custom")                                                               \
    W1(CpuMeter, S, true, "cpumeter")                                                                             \
    W1(KTopLevelComponent, S, true, "toplevel")                                                                   \
    W1(KWindow, S, true, "window")                                                                                \
    W2(TextBoxControlled, S, true, "textbox", "textboxcontrolled")                                                \
    W1(TextBoxControlled, S, true, "data_message_textbox")                                                        \
    W1(CircularStatusBar, S, true, "circularstatusbar")                                                           \
    W2(DoubleSlider, SM, false, "double_knob", "double_fader")                                                    \
    W1(FileNavigator, S, true, "file_navigator")                                                                  \
    W1(Keyboard, S, true, "keyboard")                                                                             \
    W1(Led, S, true, "led")                                                                                       \
    W1(OrgeloWaveDrawer, S, true, "orgelo-wavedrawer")                                                            \
    W1(ParamTextDisplay, S, true, "paramtext")                                                                    \
    W1(ProgressBar, S, true, "progressbar")                                                                       \
    W1(ResizableCornerComponent, S, true, "resizablecornercomponent")                                             \
    W1(Ribbon, S, true, "ribbon")                                                                                 \
    W1(SCList, S, true, "sclist")                                                                                 \
    W2(Slider, SM, false, "knob", "fader")                                                                        \
    W1(SoftKeyboard, S, true, "soft-keyboard")                                                                    \
    W1(StatusBar, S, true, "statusbar")                                                                           \
    W1(UndoSystemDisplayList, S, true, "undosystemdisplaylist")                                                   \
    W1(VuMeter, S, true, "vumeter")                                                                               \
    W1(WebBrowser, 0, true, "webbrowser")                                                                         \
    W1(ZoomableComponent, S, true, "zoomablecomponent")                                                           \
    W1(BrowserCombobox, SP, true, "browsercombobox")                                                              \
    W1(DropPresetComponent, S, true, "droppresetcomponent")                                                       \
    W1(EditableButton, S, true, "editablebutton")                                                                 \
    W1(FilterItem, S, true, "filteritem")                                                                         \
    W1(PresetBrowserResultList, SP, true, "presetbrowserresultlist")                                              \
    W1(PresetBrowserResultListHeader, S, true, "presetbrowserresultlistheader")                                   \
    W1(SimpleBrowserToolbarPreset, SPB, true, "simple_browser_toolbar_preset")                                    \
    W1(ActiveFiltersComponent, SP, true, "activefilterscomponent")                                                \
    W1(EditableSmartFilledComponent, SP, true, "editablesmartfilledcomponent")                                    \
    W1(PlaylistComponent, SP, true, "playlistcomponent")                                                          \
    W1(PlaylistLiveComponent, SP, true, "liveplaylistcomponent")                                                  \
    W1(PlaylistLivePanel, SP, true, "liveplaylistpanel")                                                          \
    W1(SearchResultDialog, SP, true, "search-result-dialog")                                                      \
    W1(SimpleFilledComponent, SP, true, "simplefilledcomponent")                                                  \
    W1(SmartFilledBank, SP, true, "smartfilledbank")                                                              \
    W1(SmartFilledComponent, SP, true, "smartfilledcomponent")                                                    \
    W1(SmartFilledIcon, SP, true, "smartfilledicon")                                                              \
    W1(SmartFilledTypes, SP, true, "smartfilledtypes")                                                            \
    W1(SmartFilledWithImage, SP, true, "smartfilledwithimage")                                                    \
    W1(SmartSearchBar, S, true, "smartsearchbar")                                                                 \
    W1(SmartSearchBarPresetBrowser, SP, true, "smartsearchbarpresetbrowser")                                      \
    W1(MidiAssigmentResultList, SPM, true, "midiassignmentresultlist")                                            \
    W1(MidiAssigmentResultListHeader, S, true, "midiassignmentresultlistheader")                                  \
    W1(LocalPresetComboboxBrowser, S, true, "localpresetcombobrowser")                                            \
    W1(LocalPresetComboboxBrowserControlled, S, true, "localpresetcombobrowser_controlled")                       \
    W1(ADSREnvelope, S, true, "adsrenvelope")                                                                     \
    W1(BasicCurveEditor, S, true, "basiccurveeditor")                                                             \
    W1(BasicMultiPointEnvelopEditor, S, true, "multisegment")                                                     \
    W1(BrowsableVelocityEditor, S, true, "browsablevelocityeditor")                                               \
    W1(CurveEditor, S, true, "curve-editor")                                                                      \
    W1(CurveSmallView, S, true, "curve-small-view")                                                               \
    W1(EnvelopeEditor, SM, false, "envelopeeditor")                                                               \
    W1(EnvelopeMixer, SM, true, "envelopemixer")                                                                  \
    W1(LoopableMultipointEnvelopEditor, S, true, "loopablemultisegment")                                          \
    W1(ModulationCurve, S, false, "modulation-curve")                                                             \
    W1(MsegPresetBrowser, S, true, "msegpresetbrowser")                                                           \
    W1(NoteCurveEditor, S, true, "notecurveeditor")                                                               \
    W1(SyncedTimeRuler, S, true, "syncedtimeruler")                                                               \
    W1(TimeRuler, S, true, "timeruler")                                                                           \
    W1(CircularBandsViewer, S, true, "circular-bands-view")                                                       \
    W1(FeedbackTracer, S, true, "feedbacktracer")                                                                 \
    W1(Histogram, S, true, "histogram")                                                                           \
    W1(ImageVuMeter, S, true, "imagevumeter")                                                                     \
    W1(MultiBandEQ, S, false, "multibandeq")                                                                      \
    W1(OpenGLOscilloscope, S, true, "opengl_oscilloscope")                                                        \
    W1(Oscilloscope, S, true, "oscilloscope")                                                                     \
    W1(SoftVuMeter, S, false, "softvumeter")                                                                      \
    W1(Spectrum, S, true, "spectrum")                                                                             \
    W1(StreamFeedbackTracer, S, true, "streamfeedbacktracer")                                                     \
    W1(VuMeterClip, S, true, "vumeterclip")                                                                       \
    W1(VuMeterPeakDisplay, S, true, "vumeterpeak")                                                                \
    W1(WaveformDisplay, S, true, "waveformdisplay")                                                               \
    W1(CableInput, S, true, "cableinput")                                                                         \
    W1(CableManager, S, true, "cablemanager")                                                                     \
    W1(CableOutput, S, true, "cableoutput")                                                                       \
    W1(DistortionScreen, S, true, "distortion-screen")                                                            \
    W1(EffectPedals, S, true, "effect-pedals")                                                                    \
    W1(EightPositionsKeyboard, S, true, "eight-positions-keyboard")                                               \
    W1(Joystick, SM, true, "joystick")                                                                            \
    W1(KeyboardSelector, S, true, "keyboardselector")                                                             \
    W1(PianoRoll, S, true, "pianoroll")                                                                           \
    W1(RangeSelector, S, true, "rangeselector")                                                                   \
    W1(ReverbScreen, S, true, "reverb-screen")                                                                    \
    W1(StackableCableInput, S, true, "stackable_cableinput")                                                      \
    W1(StackableCableOutput, S, true, "stackable_cableoutput")                                                    \
    W1(StepSequencer, SM, true, "step-sequencer")                                                                 \
    W1(StompCable, S, true, "stomp-cable")                                                                        \
    W1(Stomps, S, true, "stomps")                                                                                 \
    W1(VocalFilterComponentXY, S, true, "vocalfilter")                                                            \
    W1(XYParameterPin, S, true, "xyparameterpin")                                                                 \
    W1(ConfirmationButton, SM, true, "confirmationbutton")                                                        \
    W1(CopyIcon, S, true, "copyicon")                                                                             \
    W1(DynaList, S, true, "dynalist")                                                                             \
    W1(FileDropTarget, S, true, "filedroptarget")                                                                 \
    W1(GraduationComponent, S, true, "graduation")                                                                \
    W1(HoverableSlider, SM, false, "hoverable_knob")                                                              \
    W1(LiveClock, S, true, "liveclock")                                                                           \
    W1(MatrixHighlight, S, true, "matrixhighlight")                                                               \
    W1(MatrixLine, SM, true, "matrixline")                                                                        \
    W1(ModulableButton, SM, true, "modbutton")                                                                    \
    W1(ModuleManager, S, true, "modulemanager")                                                                   \
    W1(OpenGLSlider, SM, false, "opengl_knob")                                                                    \
    W1(ParamLabel, S, true, "param-label")                                                                        \
    W1(PartialSelector, S, true, "partialselector")                                                               \
    W1(SampleLoader, S, true, "sampleloader")                                                                     \
    W1(SampleMarker, S, true, "samplemarker")                                                                     \
    W1(SampleWaveformViewer, S, true, "samplewaveformviewer")                                                     \
    W1(Spinner, S, true, "spinner")                                                                               \
    W1(VoiceModulator, S, true, "voicemodulator")                                                                 \
    W1(SampleBankList, S, true, "samplebanklist")                                                                 \
    W1(SampleBrowser, S, true, "samplebrowser")                                                                   \
    W1(SampleList, S, true, "samplelist")                                                                         \
    W1(KelvoraDialog, S, true, "dialog")                                                                          \
    W1(MessagePopup, S, true, "message-popup")                                                                    \
    W1(OkCancelDialog, S, true, "okcanceldialog")                                                                 \
    W1(ProjectList, SP, true, "project-list")                                                                     \
    W1(TutoFocusComponent, S, true, "tuto_focus_component")                                                       \
    W1(TutoListComponent, S, false, "tuto-list")                                                                  \
    W1(TutoTextDisplay, S, false, "tuto_text_display")

// The rows that do more than call one factory; their cases are written out below.
#define VEXO_TELLING_WIDGET_NAMES(X)                                                                              \
    X("label") X("smartcomponent") X("tuto_title") X("smartcomponentover") X("smartcomponentmousegroup")          \
    X("dropcomponentmousegroup") X("logger_output") X("undosystemdisplay") X("browser_toolbar_preset")            \
    X("presetbrowser") X("preset-viewer") X("preset-save-popup") X("toolbar_midiconfig")                          \
    X("velocitycurveeditor") X("param-eq") X("sampleviewer") X("windowresizerbutton")                             \
    X("windowresizerbuttoncontrolled") X("project-panel") X("project-save-popup") X("sample-missing-popup")       \
    X("tuto_zones_selection")

#define VEXO_NAME_1(Class, Args, Children, Name) Name,
#define VEXO_NAME_2(Class, Args, Children, Name1, Name2) Name1, Name2,
#define VEXO_NAME(Name) Name,
constexpr std::string_view kWidgetNames[] = {VEXO_PLAIN_WIDGETS(VEXO_NAME_1, VEXO_NAME_2)
                                                 VEXO_TELLING_WIDGET_NAMES(VEXO_NAME)};
#undef VEXO_NAME_1
#undef VEXO_NAME_2
#undef VEXO_NAME
static_assert(std::size(kWidgetNames) == 165, "the registry knows 165 element names");
static_assert(HaveDistinctKeys(kWidgetNames), "two built-in element names share a key");

constexpr uint64_t Key(std::string_view name)
{
    return HashElementName(name);
}
} // namespace

SNameList BuiltInWidgetNames()
{
    return {kWidgetNames, std::size(kWidgetNames)};
}

SWidgetArgs UIBuilder::WidgetArgs(const XmlTools::Node* element, const std::string& elementName,
                                  const std::string& componentName, unsigned given)
{
    SWidgetArgs args;
    args.mElement = element;
    args.mElementName = elementName;
    args.mComponentName = componentName;
    if (given & kShared)
        args.mShared = &mShared;
    if (given & kPreset)
        args.mPresetManager = mPresetManager;
    if (given & kMidi)
        args.mMidiAssignmentManager = mMidiAssignmentManager;
    if (given & kBuilder)
        args.mBuilder = this;
    return args;
}

SmartComponent* UIBuilder::CreateWidget(const XmlTools::Node* element, const std::string& elementName,
                                        const std::string& componentName, bool& buildChildren)
{
    const bool partSlot = mShared.mSlotIndex != 0;
    const bool klavroPart = partSlot && mInstrumentName == "Klavro";
    auto args = [&](unsigned given) { return WidgetArgs(element, elementName, componentName, given); };
    auto placeholder = [&] {
        buildChildren = false;
        return new SmartComponent(componentName);
    };

    if (!elementName.empty())
    {
        switch (Key(elementName))
        {
#define VEXO_CASE_1(Class, Args, Children, Name)                                                                  \
    case Key(Name):                                                                                               \
        buildChildren = Children;                                                                                 \
        return Create##Class(args(Args));
#define VEXO_CASE_2(Class, Args, Children, Name1, Name2)                                                          \
    case Key(Name1):                                                                                              \
    case Key(Name2):                                                                                              \
        buildChildren = Children;                                                                                 \
        return Create##Class(args(Args));
            VEXO_PLAIN_WIDGETS(VEXO_CASE_1, VEXO_CASE_2)
#undef VEXO_CASE_1
#undef VEXO_CASE_2

        case Key("label"):
        case Key("smartcomponent"):
        case Key("tuto_title"):
            return new SmartComponent(componentName);
        case Key("smartcomponentover"):
            return new SmartComponentOver(componentName);
        case Key("smartcomponentmousegroup"):
            return new SmartComponentMouseGroup(componentName);
        case Key("dropcomponentmousegroup"):
            return new DropComponentMouseGroup(componentName);
        case Key("logger_output"):
        {
            SmartComponent* view = CreateLoggerOutputView(args(0));
            if (auto* output = dynamic_cast<CLog::Output*>(view))
                CSingleton<CLog>::Instance()->SetOutput(output);
            return view;
        }
        case Key("undosystemdisplay"):
        {
            SWidgetArgs given = args(0);
            if (IPresetManager* presets = mShared.mBuilder->GetPresetManager())
                given.mUndoSystem = presets->GetUndoSystem();
            return CreateUndoSystemDisplay(given);
        }
        case Key("browser_toolbar_preset"):
            buildChildren = !partSlot;
            return CreateBrowserToolbarPreset(args(SPB));
        case Key("presetbrowser"):
            if (partSlot)
                return placeholder();
            return CreatePresetBrowser(args(kPreset));
        case Key("preset-viewer"):
            if (partSlot)
                return placeholder();
            return CreatePresetInfoViewer(args(SP));
        case Key("preset-save-popup"):
            if (klavroPart)
                return placeholder();
            return CreatePresetSavePopup(args(SP));
        case Key("toolbar_midiconfig"):
            if (partSlot)
                return placeholder();
            return CreateKelvoraToolbarMidiConfig(args(SM));
        case Key("velocitycurveeditor"):
            return klavroPart ? CreateDeprecatedVelocityCurveEditor(args(S)) : CreateVelocityCurveEditor(args(S));
        case Key("param-eq"):
            return klavroPart ? CreateDeprecatedParamEQ(args(S)) : CreateParamEQ(args(S));
        case Key("project-panel"):
            if (partSlot)
                return placeholder();
            return CreateProjectComponent(args(SP));
        case Key("project-save-popup"):
            if (partSlot)
                return placeholder();
            return CreateProjectSavePopup(args(S));
        case Key("sampleviewer"):
        {
            const int index = UIBuilderUtils::GetRequiredAttributeWithMax<int>(
                "memory-index", element, nullptr, mShared.mConstants, componentName, 2147483647);
            SWidgetArgs given = args(S);
            for (const std::unique_ptr<MultiSampleMemory>& memory : mMultiSampleMemories)
                if (memory->GetIndex() == index)
                {
                    given.mMemory = memory.get();
                    break;
                }
            return CreateSampleViewer(given);
        }
        case Key("windowresizerbutton"):
        case Key("windowresizerbuttoncontrolled"):
        {
            SmartComponent* button = elementName == "windowresizerbutton" ? CreateWindowResizerButton(args(S))
                                                                          : CreateWindowResizerButtonControlled(args(SM));
            if (auto* resizer = dynamic_cast<IWindowResizer*>(button))
                mWindowResizers.push_back({resizer, juce::Component::SafePointer<juce::Component>(button)});
            return button;
        }
        case Key("sample-missing-popup"):
        {
            SmartComponent* popup = CreateSampleMissingPopup(args(S));
            mSampleMissingPopup = popup;
            return popup;
        }
        case Key("tuto_zones_selection"):
        {
            buildChildren = false;
            SmartComponent* selection = CreateTutoZoneSelection(args(S));
            mTutoZoneSelection = selection;
            return selection;
        }
        default:
            break;
        }
    }

    SmartComponent* slider = nullptr;
    if (BuildSlider(slider, element, elementName, componentName))
    {
        buildChildren = false;
        return slider;
    }
    return CreateCustomWidget(element, componentName);
}

bool UIBuilder::BuildSlider(SmartComponent*& result, const XmlTools::Node* element, const std::string& elementName,
                            const std::string& componentName)
{
    if (!IsSliderElementName(elementName))
        return false;
    result = CreateSliderView(WidgetArgs(element, elementName, componentName, SM));
    return true;
}
} // namespace JuceKelvoraLib::DeclarativeUI
