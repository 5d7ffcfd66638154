#pragma once

// Every widget class the component registry builds, with its factory. The factories are defined
// beside their classes; only the catalogue, above every widget library, names them all, so that
// a new widget edits no lower layer.

#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"

namespace JuceKelvoraLib::DeclarativeUI
{
// Every class with a factory, once.
#define VEXO_WIDGET_CLASSES(X)                                                                                    \
    X(PresetLoaderComponent) X(PresetMultiLoaderComponent) X(BlurableComponent) X(CustomShapedComponent)          \
    X(Glower) X(HighlightContainer) X(HighlightMenu) X(HighlightOverlay) X(OpenGLRenderedSmartComponent)          \
    X(Shadower) X(AboutPanel) X(Button) X(ButtonControlled) X(CircularButton) X(Combobox) X(ComboboxCustom)       \
    X(CpuMeter) X(KTopLevelComponent) X(KWindow) X(TextBoxControlled) X(CircularStatusBar) X(DoubleSlider)        \
    X(FileNavigator) X(Keyboard) X(Led) X(LoggerOutputView) X(OrgeloWaveDrawer) X(ParamTextDisplay)               \
    X(ProgressBar) X(ResizableCornerComponent) X(Ribbon) X(SCList) X(Slider) X(SoftKeyboard) X(StatusBar)         \
    X(UndoSystemDisplay) X(UndoSystemDisplayList) X(VuMeter) X(WebBrowser) X(ZoomableComponent)                   \
    X(BrowserCombobox) X(BrowserToolbarPreset) X(DropPresetComponent) X(EditableButton) X(FilterItem)             \
    X(PresetBrowser) X(PresetBrowserResultList) X(PresetBrowserResultListHeader) X(PresetInfoViewer)              \
    X(PresetSavePopup) X(SimpleBrowserToolbarPreset) X(ActiveFiltersComponent) X(EditableSmartFilledComponent)    \
    X(PlaylistComponent) X(PlaylistLiveComponent) X(PlaylistLivePanel) X(SearchResultDialog)                      \
    X(SimpleFilledComponent) X(SmartFilledBank) X(SmartFilledComponent) X(SmartFilledIcon) X(SmartFilledTypes)    \
    X(SmartFilledWithImage) X(SmartSearchBar) X(SmartSearchBarPresetBrowser) X(KelvoraToolbarMidiConfig)          \
    X(MidiAssigmentResultList) X(MidiAssigmentResultListHeader) X(LocalPresetComboboxBrowser)                     \
    X(LocalPresetComboboxBrowserControlled) X(ADSREnvelope) X(BasicCurveEditor) X(BasicMultiPointEnvelopEditor)   \
    X(BrowsableVelocityEditor) X(CurveEditor) X(CurveSmallView) X(EnvelopeEditor) X(EnvelopeMixer)                \
    X(LoopableMultipointEnvelopEditor) X(ModulationCurve) X(MsegPresetBrowser) X(NoteCurveEditor)                 \
    X(SyncedTimeRuler) X(TimeRuler) X(VelocityCurveEditor) X(DeprecatedVelocityCurveEditor)                       \
    X(CircularBandsViewer) X(FeedbackTracer) X(Histogram) X(ImageVuMeter) X(MultiBandEQ) X(OpenGLOscilloscope)    \
    X(Oscilloscope) X(ParamEQ) X(DeprecatedParamEQ) X(SoftVuMeter) X(Spectrum) X(StreamFeedbackTracer)            \
    X(VuMeterClip) X(VuMeterPeakDisplay) X(WaveformDisplay) X(CableInput) X(CableManager) X(CableOutput)          \
    X(DistortionScreen) X(EffectPedals) X(EightPositionsKeyboard) X(Joystick) X(KeyboardSelector) X(PianoRoll)    \
    X(RangeSelector) X(ReverbScreen) X(StackableCableInput) X(StackableCableOutput) X(StepSequencer)              \
    X(StompCable) X(Stomps) X(VocalFilterComponentXY) X(XYParameterPin) X(ConfirmationButton) X(CopyIcon)         \
    X(DynaList) X(FileDropTarget) X(GraduationComponent) X(HoverableSlider) X(LiveClock) X(MatrixHighlight)       \
    X(MatrixLine) X(ModulableButton) X(ModuleManager) X(OpenGLSlider) X(ParamLabel) X(PartialSelector)            \
    X(SampleLoader) X(SampleMarker) X(SampleViewer) X(SampleWaveformViewer) X(Spinner) X(VoiceModulator)          \
    X(WindowResizerButton) X(WindowResizerButtonControlled) X(SampleBankList) X(SampleBrowser) X(SampleList)      \
    X(KelvoraDialog) X(MessagePopup) X(OkCancelDialog) X(ProjectComponent) X(ProjectList) X(ProjectSavePopup)     \
    X(SampleMissingPopup) X(TutoFocusComponent) X(TutoListComponent) X(TutoTextDisplay) X(TutoZoneSelection)      \
    X(SliderView)

#define VEXO_DECLARE_WIDGET_FACTORY(Class) SmartComponent* Create##Class(const SWidgetArgs& args);
VEXO_WIDGET_CLASSES(VEXO_DECLARE_WIDGET_FACTORY)
#undef VEXO_DECLARE_WIDGET_FACTORY
} // namespace JuceKelvoraLib::DeclarativeUI
