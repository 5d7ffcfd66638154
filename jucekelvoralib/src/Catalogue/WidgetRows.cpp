// The widget rows of the catalogue: one element name, one widget class and what its factory is
// given. The builder looks the name up here, then asks the slider factory, then its derived
// builder's hook.

#include "jucekelvoralib/src/Catalogue/CatalogueRows.h"

#include "jucekelvoralib/src/Catalogue/WidgetClasses.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/ComponentRegistry.h"
#include "jucekelvoralib/src/dialogs/OkCancelDialogPresenter.h"
#include "jucekelvoralib/src/widgets/klavrov1/BrowsableVelocityEditor.h"

#include <iterator>

namespace JuceKelvoraLib::DeclarativeUI
{
namespace
{
// The velocity editor asks for names through the dialogs, a layer above its own.
SmartComponent* CreateBrowsableVelocityEditorWithDialogs(const SWidgetArgs& args)
{
    SmartComponent* widget = CreateBrowsableVelocityEditor(args);
    if (auto* editor = dynamic_cast<BrowsableVelocityEditor*>(widget))
        editor->SetDialogPresenter(OkCancelDialogPresenter());
    return widget;
}

// The rows that only call their class's factory: (class, arguments, build children, names).
#define VEXO_PLAIN_WIDGETS(W1, W2)                                                                     \
    W1(PresetLoaderComponent, kGivesPreset, true, "presetloader")                                      \
    W1(PresetMultiLoaderComponent, kGivesSharedPreset, true, "presetmultiloader")                      \
    W1(BlurableComponent, kGivesShared, true, "blurable-component")                                    \
    W1(CustomShapedComponent, kGivesShared, true, "custom-shaped-component")                           \
    W1(Glower, kGivesShared, true, "glower")                                                           \
    W1(HighlightContainer, kGivesShared, true, "highlightcontainer")                                   \
    W1(HighlightMenu, kGivesShared, true, "highlightmenu")                                             \
    W1(HighlightOverlay, kGivesShared, true, "highlight_overlay")                                      \
    W1(OpenGLRenderedSmartComponent, 0, true, "opengl-smartcomponent")                                 \
    W1(Shadower, kGivesShared, true, "shadower")                                                       \
    W1(AboutPanel, 0, true, "aboutpanel")                                                              \
    W2(Button, kGivesShared, true, "button", "icon-button")                                            \
    W2(ButtonControlled, kGivesSharedMidi, true, "buttoncontrolled", "icon-buttoncontrolled")          \
    W1(CircularButton, kGivesSharedMidi, true, "circularbutton")                                       \
    W1(Combobox, kGivesSharedMidi, true, "combobox")                                                   \
    W1(ComboboxCustom, kGivesSharedMidi, true, "combobox-custom")                                      \
    W1(CpuMeter, kGivesShared, true, "cpumeter")                                                       \
    W1(KTopLevelComponent, kGivesShared, true, "toplevel")                                             \
    W1(KWindow, kGivesShared, true, "window")                                                          \
    W2(TextBoxControlled, kGivesShared, true, "textbox", "textboxcontrolled")                          \
    W1(TextBoxControlled, kGivesShared, true, "data_message_textbox")                                  \
    W1(CircularStatusBar, kGivesShared, true, "circularstatusbar")                                     \
    W2(DoubleSlider, kGivesSharedMidi, false, "double_knob", "double_fader")                           \
    W1(FileNavigator, kGivesShared, true, "file_navigator")                                            \
    W1(Keyboard, kGivesShared, true, "keyboard")                                                       \
    W1(Led, kGivesShared, true, "led")                                                                 \
    W1(OrgeloWaveDrawer, kGivesShared, true, "orgelo-wavedrawer")                                      \
    W1(ParamTextDisplay, kGivesShared, true, "paramtext")                                              \
    W1(ProgressBar, kGivesShared, true, "progressbar")                                                 \
    W1(ResizableCornerComponent, kGivesShared, true, "resizablecornercomponent")                       \
    W1(Ribbon, kGivesShared, true, "ribbon")                                                           \
    W1(SCList, kGivesShared, true, "sclist")                                                           \
    W2(Slider, kGivesSharedMidi, false, "knob", "fader")                                               \
    W1(SoftKeyboard, kGivesShared, true, "soft-keyboard")                                              \
    W1(StatusBar, kGivesShared, true, "statusbar")                                                     \
    W1(UndoSystemDisplayList, kGivesShared, true, "undosystemdisplaylist")                             \
    W1(VuMeter, kGivesShared, true, "vumeter")                                                         \
    W1(WebBrowser, 0, true, "webbrowser")                                                              \
    W1(ZoomableComponent, kGivesShared, true, "zoomablecomponent")                                     \
    W1(BrowserCombobox, kGivesSharedPreset, true, "browsercombobox")                                   \
    W1(DropPresetComponent, kGivesShared, true, "droppresetcomponent")                                 \
    W1(EditableButton, kGivesShared, true, "editablebutton")                                           \
    W1(FilterItem, kGivesShared, true, "filteritem")                                                   \
    W1(PresetBrowserResultList, kGivesSharedPreset, true, "presetbrowserresultlist")                   \
    W1(PresetBrowserResultListHeader, kGivesShared, true, "presetbrowserresultlistheader")             \
    W1(SimpleBrowserToolbarPreset, kGivesSharedPresetBuilder, true, "simple_browser_toolbar_preset")   \
    W1(ActiveFiltersComponent, kGivesSharedPreset, true, "activefilterscomponent")                     \
    W1(EditableSmartFilledComponent, kGivesSharedPreset, true, "editablesmartfilledcomponent")         \
    W1(PlaylistComponent, kGivesSharedPreset, true, "playlistcomponent")                               \
    W1(PlaylistLiveComponent, kGivesSharedPreset, true, "liveplaylistcomponent")                       \
    W1(PlaylistLivePanel, kGivesSharedPreset, true, "liveplaylistpanel")                               \
    W1(SearchResultDialog, kGivesSharedPreset, true, "search-result-dialog")                           \
    W1(SimpleFilledComponent, kGivesSharedPreset, true, "simplefilledcomponent")                       \
    W1(SmartFilledBank, kGivesSharedPreset, true, "smartfilledbank")                                   \
    W1(SmartFilledComponent, kGivesSharedPreset, true, "smartfilledcomponent")                         \
    W1(SmartFilledIcon, kGivesSharedPreset, true, "smartfilledicon")                                   \
    W1(SmartFilledTypes, kGivesSharedPreset, true, "smartfilledtypes")                                 \
    W1(SmartFilledWithImage, kGivesSharedPreset, true, "smartfilledwithimage")                         \
    W1(SmartSearchBar, kGivesShared, true, "smartsearchbar")                                           \
    W1(SmartSearchBarPresetBrowser, kGivesSharedPreset, true, "smartsearchbarpresetbrowser")           \
    W1(MidiAssigmentResultList, kGivesSharedPresetMidi, true, "midiassignmentresultlist")              \
    W1(MidiAssigmentResultListHeader, kGivesShared, true, "midiassignmentresultlistheader")            \
    W1(LocalPresetComboboxBrowser, kGivesShared, true, "localpresetcombobrowser")                      \
    W1(LocalPresetComboboxBrowserControlled, kGivesShared, true, "localpresetcombobrowser_controlled") \
    W1(ADSREnvelope, kGivesShared, true, "adsrenvelope")                                               \
    W1(BasicCurveEditor, kGivesShared, true, "basiccurveeditor")                                       \
    W1(BasicMultiPointEnvelopEditor, kGivesShared, true, "multisegment")                               \
    W1(BrowsableVelocityEditorWithDialogs, kGivesShared, true, "browsablevelocityeditor")              \
    W1(CurveEditor, kGivesShared, true, "curve-editor")                                                \
    W1(CurveSmallView, kGivesShared, true, "curve-small-view")                                         \
    W1(EnvelopeEditor, kGivesSharedMidi, false, "envelopeeditor")                                      \
    W1(EnvelopeMixer, kGivesSharedMidi, true, "envelopemixer")                                         \
    W1(LoopableMultipointEnvelopEditor, kGivesShared, true, "loopablemultisegment")                    \
    W1(ModulationCurve, kGivesShared, false, "modulation-curve")                                       \
    W1(MsegPresetBrowser, kGivesShared, true, "msegpresetbrowser")                                     \
    W1(NoteCurveEditor, kGivesShared, true, "notecurveeditor")                                         \
    W1(SyncedTimeRuler, kGivesShared, true, "syncedtimeruler")                                         \
    W1(TimeRuler, kGivesShared, true, "timeruler")                                                     \
    W1(CircularBandsViewer, kGivesShared, true, "circular-bands-view")                                 \
    W1(FeedbackTracer, kGivesShared, true, "feedbacktracer")                                           \
    W1(Histogram, kGivesShared, true, "histogram")                                                     \
    W1(ImageVuMeter, kGivesShared, true, "imagevumeter")                                               \
    W1(MultiBandEQ, kGivesShared, false, "multibandeq")                                                \
    W1(OpenGLOscilloscope, kGivesShared, true, "opengl_oscilloscope")                                  \
    W1(Oscilloscope, kGivesShared, true, "oscilloscope")                                               \
    W1(SoftVuMeter, kGivesShared, false, "softvumeter")                                                \
    W1(Spectrum, kGivesShared, true, "spectrum")                                                       \
    W1(StreamFeedbackTracer, kGivesShared, true, "streamfeedbacktracer")                               \
    W1(VuMeterClip, kGivesShared, true, "vumeterclip")                                                 \
    W1(VuMeterPeakDisplay, kGivesShared, true, "vumeterpeak")                                          \
    W1(WaveformDisplay, kGivesShared, true, "waveformdisplay")                                         \
    W1(CableInput, kGivesShared, true, "cableinput")                                                   \
    W1(CableManager, kGivesShared, true, "cablemanager")                                               \
    W1(CableOutput, kGivesShared, true, "cableoutput")                                                 \
    W1(DistortionScreen, kGivesShared, true, "distortion-screen")                                      \
    W1(EffectPedals, kGivesShared, true, "effect-pedals")                                              \
    W1(EightPositionsKeyboard, kGivesShared, true, "eight-positions-keyboard")                         \
    W1(Joystick, kGivesSharedMidi, true, "joystick")                                                   \
    W1(KeyboardSelector, kGivesShared, true, "keyboardselector")                                       \
    W1(PianoRoll, kGivesShared, true, "pianoroll")                                                     \
    W1(RangeSelector, kGivesShared, true, "rangeselector")                                             \
    W1(ReverbScreen, kGivesShared, true, "reverb-screen")                                              \
    W1(StackableCableInput, kGivesShared, true, "stackable_cableinput")                                \
    W1(StackableCableOutput, kGivesShared, true, "stackable_cableoutput")                              \
    W1(StepSequencer, kGivesSharedMidi, true, "step-sequencer")                                        \
    W1(StompCable, kGivesShared, true, "stomp-cable")                                                  \
    W1(Stomps, kGivesShared, true, "stomps")                                                           \
    W1(VocalFilterComponentXY, kGivesShared, true, "vocalfilter")                                      \
    W1(XYParameterPin, kGivesShared, true, "xyparameterpin")                                           \
    W1(ConfirmationButton, kGivesSharedMidi, true, "confirmationbutton")                               \
    W1(CopyIcon, kGivesShared, true, "copyicon")                                                       \
    W1(DynaList, kGivesShared, true, "dynalist")                                                       \
    W1(FileDropTarget, kGivesShared, true, "filedroptarget")                                           \
    W1(GraduationComponent, kGivesShared, true, "graduation")                                          \
    W1(HoverableSlider, kGivesSharedMidi, false, "hoverable_knob")                                     \
    W1(LiveClock, kGivesShared, true, "liveclock")                                                     \
    W1(MatrixHighlight, kGivesShared, true, "matrixhighlight")                                         \
    W1(MatrixLine, kGivesSharedMidi, true, "matrixline")                                               \
    W1(ModulableButton, kGivesSharedMidi, true, "modbutton")                                           \
    W1(ModuleManager, kGivesShared, true, "modulemanager")                                             \
    W1(OpenGLSlider, kGivesSharedMidi, false, "opengl_knob")                                           \
    W1(ParamLabel, kGivesShared, true, "param-label")                                                  \
    W1(PartialSelector, kGivesShared, true, "partialselector")                                         \
    W1(SampleLoader, kGivesShared, true, "sampleloader")                                               \
    W1(SampleMarker, kGivesShared, true, "samplemarker")                                               \
    W1(SampleWaveformViewer, kGivesShared, true, "samplewaveformviewer")                               \
    W1(Spinner, kGivesShared, true, "spinner")                                                         \
    W1(VoiceModulator, kGivesShared, true, "voicemodulator")                                           \
    W1(SampleBankList, kGivesShared, true, "samplebanklist")                                           \
    W1(SampleBrowser, kGivesShared, true, "samplebrowser")                                             \
    W1(SampleList, kGivesShared, true, "samplelist")                                                   \
    W1(KelvoraDialog, kGivesShared, true, "dialog")                                                    \
    W1(MessagePopup, kGivesShared, true, "message-popup")                                              \
    W1(OkCancelDialog, kGivesShared, true, "okcanceldialog")                                           \
    W1(ProjectList, kGivesSharedPreset, true, "project-list")                                          \
    W1(TutoFocusComponent, kGivesShared, true, "tuto_focus_component")                                 \
    W1(TutoListComponent, kGivesShared, false, "tuto-list")                                            \
    W1(TutoTextDisplay, kGivesShared, false, "tuto_text_display")

// The rows that call their class's factory, except in the part slots where their element stands
// for nothing (an empty component): (class, arguments, where, name).
#define VEXO_PLACEHOLDER_WIDGETS(P)                                                                    \
    P(PresetBrowser, kGivesPreset, kPartSlot, "presetbrowser")                                         \
    P(PresetInfoViewer, kGivesSharedPreset, kPartSlot, "preset-viewer")                                \
    P(PresetSavePopup, kGivesSharedPreset, kKlavroPartSlot, "preset-save-popup")                       \
    P(KelvoraToolbarMidiConfig, kGivesSharedMidi, kPartSlot, "toolbar_midiconfig")                     \
    P(ProjectComponent, kGivesSharedPreset, kPartSlot, "project-panel")                                \
    P(ProjectSavePopup, kGivesShared, kPartSlot, "project-save-popup")

// The rows with another class in a part slot of the Klavro instrument: (class, its class there,
// arguments, name).
#define VEXO_KLAVRO_PART_WIDGETS(K)                                                                    \
    K(VelocityCurveEditor, DeprecatedVelocityCurveEditor, kGivesShared, "velocitycurveeditor")         \
    K(ParamEQ, DeprecatedParamEQ, kGivesShared, "param-eq")

// The rows whose element the builder builds by a rule of its own: its own classes (no factory),
// an argument it makes, the tables it keeps. (name, factory, factory in a Klavro part slot).
#define VEXO_TELLING_WIDGETS(X)                                                                        \
    X("label", nullptr, nullptr)                                                                       \
    X("smartcomponent", nullptr, nullptr)                                                              \
    X("tuto_title", nullptr, nullptr)                                                                  \
    X("smartcomponentover", nullptr, nullptr)                                                          \
    X("smartcomponentmousegroup", nullptr, nullptr)                                                    \
    X("dropcomponentmousegroup", nullptr, nullptr)                                                     \
    X("logger_output", &CreateLoggerOutputView, nullptr)                                               \
    X("undosystemdisplay", &CreateUndoSystemDisplay, nullptr)                                          \
    X("browser_toolbar_preset", &CreateBrowserToolbarPreset, nullptr)                                  \
    X("sampleviewer", &CreateSampleViewer, nullptr)                                                    \
    X("windowresizerbutton", &CreateWindowResizerButton, nullptr)                                      \
    X("windowresizerbuttoncontrolled", &CreateWindowResizerButtonControlled, nullptr)                  \
    X("sample-missing-popup", &CreateSampleMissingPopup, nullptr)                                      \
    X("tuto_zones_selection", &CreateTutoZoneSelection, nullptr)

#define VEXO_NAME_1(Class, Args, Children, Name) Name,
#define VEXO_NAME_2(Class, Args, Children, Name1, Name2) Name1, Name2,
#define VEXO_NAME_P(Class, Args, Where, Name) Name,
#define VEXO_NAME_K(Class, KlavroClass, Args, Name) Name,
#define VEXO_NAME(Name, Create, CreateInKlavroPart) Name,
constexpr std::string_view kWidgetNames[] = {
    VEXO_PLAIN_WIDGETS(VEXO_NAME_1, VEXO_NAME_2) VEXO_PLACEHOLDER_WIDGETS(VEXO_NAME_P)
        VEXO_KLAVRO_PART_WIDGETS(VEXO_NAME_K) VEXO_TELLING_WIDGETS(VEXO_NAME)};
#undef VEXO_NAME_1
#undef VEXO_NAME_2
#undef VEXO_NAME_P
#undef VEXO_NAME_K
#undef VEXO_NAME
static_assert(std::size(kWidgetNames) == 165, "the registry knows 165 element names");
static_assert(HaveDistinctKeys(kWidgetNames), "two built-in element names share a key");
} // namespace

SNameList BuiltInWidgetNames()
{
    return {kWidgetNames, std::size(kWidgetNames)};
}

std::vector<SWidgetRow> BuiltInWidgetRows()
{
#define VEXO_ROW_1(Class, Args, Children, Name) SWidgetRow{Name, Args, Children, &Create##Class},
#define VEXO_ROW_2(Class, Args, Children, Name1, Name2)                                                \
    SWidgetRow{Name1, Args, Children, &Create##Class}, SWidgetRow{Name2, Args, Children, &Create##Class},
#define VEXO_ROW_P(Class, Args, Where, Name)                                                           \
    SWidgetRow{Name, Args, true, &Create##Class, nullptr, false, EPlaceholderIn::Where},
#define VEXO_ROW_K(Class, KlavroClass, Args, Name) SWidgetRow{Name, Args, true, &Create##Class, &Create##KlavroClass},
#define VEXO_ROW(Name, Create, CreateInKlavroPart) SWidgetRow{Name, 0, true, Create, CreateInKlavroPart, true},
    return {VEXO_PLAIN_WIDGETS(VEXO_ROW_1, VEXO_ROW_2) VEXO_PLACEHOLDER_WIDGETS(VEXO_ROW_P)
                VEXO_KLAVRO_PART_WIDGETS(VEXO_ROW_K) VEXO_TELLING_WIDGETS(VEXO_ROW)};
#undef VEXO_ROW_1
#undef VEXO_ROW_2
#undef VEXO_ROW_P
#undef VEXO_ROW_K
#undef VEXO_ROW
}
} // namespace JuceKelvoraLib::DeclarativeUI
