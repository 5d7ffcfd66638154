/*
 * Builds single widgets from small XML elements through the layout builder and checks which class
 * answers each element name, with which arguments, and whether its children are still to be built.
 * An embedded text table holds the expected result for the main slot. Rows() parses it and one
 * test walks it row by row, then compares its names with the registry's own list. The other tests
 * cover what the table can't show: unknown names that go to the hooks, part slots, memory lookup,
 * and objects the builder or the log refers to only while they live. All fixture tests work on
 * mLayout, the current builder, so a test that needs another slot, instrument or hook calls
 * NewBuilder() first and creates widgets afterwards.
 */
#include "LayoutTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ComponentRegistry.h"
#include "jucekelvoralib/src/DeclarativeUI/IWindowResizer.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SharedComponents.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/widgets/samples/SampleViewer.h"
#include "tests/support/StubParameterController.h"

#include <set>
#include <sstream>

using namespace LayoutSupport;
using JuceKelvoraLib::DeclarativeUI::BuiltInWidgetNames;
using JuceKelvoraLib::DeclarativeUI::HashElementName;
using JuceKelvoraLib::SampleViewer;

namespace
{
// A data parameter, as the memories' path parameters are.
class SamplePathController : public TestStubs::StubParameterController
{
public:
    using StubParameterController::StubParameterController;
    bool IsDataParameter() const override { return true; }
};

// Every built-in element name: the class it builds in the main slot, the arguments it gives
// and whether the builder then builds the element's children.
const char* const kRegistryTable = R"(
presetloader PresetLoaderComponent - 1
presetmultiloader PresetMultiLoaderComponent - 1
label SmartComponent - 1
smartcomponent SmartComponent - 1
tuto_title SmartComponent - 1
smartcomponentover SmartComponentOver - 1
smartcomponentmousegroup SmartComponentMouseGroup - 1
dropcomponentmousegroup DropComponentMouseGroup - 1
blurable-component BlurableComponent - 1
custom-shaped-component CustomShapedComponent - 1
glower Glower - 1
highlightcontainer HighlightContainer S 1
highlightmenu HighlightMenu S 1
highlight_overlay HighlightOverlay S 1
opengl-smartcomponent OpenGLRenderedSmartComponent - 1
shadower Shadower - 1
aboutpanel AboutPanel - 1
button Button - 1
icon-button Button - 1
buttoncontrolled ButtonControlled - 1
icon-buttoncontrolled ButtonControlled - 1
circularbutton CircularButton - 1
combobox Combobox - 1
combobox-custom ComboboxCustom - 1
cpumeter CpuMeter - 1
toplevel KTopLevelComponent - 1
window KWindow - 1
textbox TextBox - 1
textboxcontrolled TextBox - 1
data_message_textbox TextBox - 1
circularstatusbar CircularStatusBar - 1
double_knob DoubleSlider SM 0
double_fader DoubleSlider SM 0
file_navigator FileNavigator - 1
keyboard Keyboard - 1
led Led - 1
logger_output LoggerOutputView - 1
orgelo-wavedrawer OrgeloWaveDrawer - 1
paramtext ParamTextDisplay - 1
progressbar ProgressBar - 1
resizablecornercomponent ResizableCornerComponent - 1
ribbon Ribbon - 1
sclist SCList - 1
knob Slider SM 0
fader Slider SM 0
soft-keyboard SoftKeyboard - 1
statusbar StatusBar - 1
undosystemdisplay UndoSystemDisplay - 1
undosystemdisplaylist UndoSystemDisplayList - 1
vumeter VuMeter - 1
webbrowser WebBrowser - 1
zoomablecomponent ZoomableComponent - 1
browsercombobox BrowserCombobox SP 1
browser_toolbar_preset BrowserToolbarPreset - 1
droppresetcomponent DropPresetComponent - 1
editablebutton EditableButton - 1
filteritem FilterItem - 1
presetbrowser PresetBrowser P 1
presetbrowserresultlist PresetBrowserResultList SP 1
presetbrowserresultlistheader PresetBrowserResultListHeader - 1
preset-viewer PresetInfoViewer SP 1
preset-save-popup PresetSavePopup - 1
simple_browser_toolbar_preset SimpleBrowserToolbarPreset - 1
activefilterscomponent ActiveFiltersComponent SP 1
editablesmartfilledcomponent EditableSmartFilledComponent SP 1
playlistcomponent PlaylistComponent SP 1
liveplaylistcomponent PlaylistLiveComponent - 1
liveplaylistpanel PlaylistLivePanel SP 1
search-result-dialog SearchResultDialog SP 1
simplefilledcomponent SimpleFilledComponent SP 1
smartfilledbank SmartFilledBank SP 1
smartfilledcomponent SmartFilledComponent SP 1
smartfilledicon SmartFilledIcon SP 1
smartfilledtypes SmartFilledTypes SP 1
smartfilledwithimage SmartFilledWithImage SP 1
smartsearchbar SmartSearchBar - 1
smartsearchbarpresetbrowser SmartSearchBarPresetBrowser SP 1
toolbar_midiconfig KelvoraToolbarMidiConfig - 1
midiassignmentresultlist MidiAssigmentResultList SPM 1
localpresetcombobrowser LocalPresetComboboxBrowser - 1
midiassignmentresultlistheader MidiAssigmentResultListHeader - 1
localpresetcombobrowser_controlled LocalPresetComboboxBrowserControlled S 1
adsrenvelope ADSREnvelope S 1
basiccurveeditor BasicCurveEditor - 1
multisegment BasicMultiPointEnvelopEditor S 1
browsablevelocityeditor BrowsableVelocityEditor - 1
curve-editor CurveEditor S 1
curve-small-view CurveSmallView S 1
envelopeeditor EnvelopeEditor SM 0
envelopemixer EnvelopeMixer SM 1
loopablemultisegment LoopableMultipointEnvelopEditor S 1
modulation-curve ModulationCurve S 0
msegpresetbrowser MsegPresetBrowser S 1
notecurveeditor NoteCurveEditor S 1
syncedtimeruler SyncedTimeRuler S 1
timeruler TimeRuler S 1
velocitycurveeditor VelocityCurveEditor S 1
circular-bands-view CircularBandsViewer S 1
feedbacktracer FeedbackTracer S 1
histogram Histogram S 1
imagevumeter ImageVuMeter - 1
multibandeq MultiBandEQ S 0
opengl_oscilloscope OpenGLOscilloscope S 1
oscilloscope Oscilloscope S 1
param-eq ParamEQ S 1
softvumeter SoftVuMeter - 0
spectrum Spectrum S 1
streamfeedbacktracer StreamFeedbackTracer S 1
vumeterclip VuMeterClip - 1
vumeterpeak VuMeterPeakDisplay - 1
waveformdisplay WaveformDisplay S 1
cableinput CableInput - 1
cablemanager CableManager S 1
cableoutput CableOutput S 1
distortion-screen DistortionScreen S 1
effect-pedals EffectPedals S 1
eight-positions-keyboard EightPositionsKeyboard S 1
joystick Joystick SM 1
keyboardselector KeyboardSelector S 1
pianoroll PianoRoll S 1
rangeselector RangeSelector S 1
reverb-screen ReverbScreen S 1
stackable_cableinput StackableCableInput - 1
stackable_cableoutput StackableCableOutput S 1
step-sequencer StepSequencer SM 1
stomp-cable StompCable S 1
stomps Stomps S 1
vocalfilter VocalFilterComponentXY S 1
xyparameterpin XYParameterPin S 1
confirmationbutton ConfirmationButton - 1
copyicon CopyIcon - 1
dynalist DynaList S 1
filedroptarget FileDropTarget - 1
graduation GraduationComponent - 1
hoverable_knob HoverableSlider SM 0
liveclock LiveClock - 1
matrixhighlight MatrixHighlight - 1
matrixline MatrixLine - 1
modbutton ModulableButton SM 1
modulemanager ModuleManager S 1
opengl_knob OpenGLSlider SM 0
param-label ParamLabel - 1
partialselector PartialSelector S 1
sampleloader SampleLoader - 1
samplemarker SampleMarker S 1
sampleviewer SampleViewer S 1
samplewaveformviewer SampleWaveformViewer S 1
spinner Spinner - 1
voicemodulator VoiceModulator - 1
windowresizerbutton WindowResizerButton - 1
windowresizerbuttoncontrolled WindowResizerButtonControlled - 1
samplebanklist SampleBankList - 1
samplebrowser SampleBrowser S 1
samplelist SampleList - 1
dialog KelvoraDialog - 1
message-popup MessagePopup - 1
okcanceldialog OkCancelDialog - 1
project-panel ProjectComponent SP 1
project-list ProjectList SP 1
project-save-popup ProjectSavePopup - 1
sample-missing-popup SampleMissingPopup - 1
tuto_focus_component TutoFocusComponent - 1
tuto-list TutoListComponent - 0
tuto_text_display TutoTextDisplay - 0
tuto_zones_selection TutoZoneSelection - 0
)";

// One parsed row of the table. mArgs stays as text because it is compared directly with what
// ArgsOf() reports, so "-" stands for no arguments and "SM" must match letter for letter, order
// included.
struct SRow
{
    std::string mName, mClass, mArgs;
    bool mChildren = true;
};

// Splits the table on whitespace, so line breaks carry no meaning and no field may contain a
// space. The row "knob Slider SM 0" gives mName "knob", mClass "Slider", mArgs "SM" and mChildren
// false.
std::vector<SRow> Rows()
{
    std::vector<SRow> rows;
    std::istringstream in(kRegistryTable);
    SRow row;
    int children = 0;
    // The loop ends at the first read that fails, normally the end of the text. A row with a
    // missing field shifts the words after it, so a class name or the like lands where the integer
    // is expected and the rest of the table is dropped. The comparison of names at the end of the
    // table test then reports the lost rows.
    while (in >> row.mName >> row.mClass >> row.mArgs >> children)
    {
        // The flag is read as an int and converted here. The row object is reused from one pass to
        // the next, so each of its four fields has to be assigned again before the copy is stored.
        row.mChildren = children != 0;
        rows.push_back(row);
    }
    return rows;
}

// Fixture for creating one widget at a time. SetUp() leaves a builder made with the default slot
// in mLayout, and tests that need something else replace it.
class RegistryTest : public LayoutTestBase
{
protected:
    // The widget an element builds, outside any tree.
    std::unique_ptr<SmartComponent> Create(const std::string& element, bool& buildChildren,
                                           const std::string& attributes = "")
    {
        // The attributes text is pasted into the tag as it is, so it must be well-formed XML and
        // must not repeat the title. The document is local to this call, while the returned widget
        // lives on in the caller.
        const UITest::Xml xml("<" + element + " title=\"W\" " + attributes + "/>");
        // Set again on each call, so that a false left by an earlier element can't be mistaken for
        // this one's answer. An element that doesn't touch the flag therefore reports true.
        buildChildren = true;
        // CreateWidget returns a raw pointer, and with no parent component to take it the caller
        // becomes the owner. The tests use this to destroy a widget at a chosen moment.
        return std::unique_ptr<SmartComponent>(mLayout->CreateWidget(xml.Root(), element, "W", buildChildren));
    }

    void SetUp() override
    {
        // The base fixture is set up first because NewBuilder() works with the members it
        // prepares.
        LayoutTestBase::SetUp();
        NewBuilder();
    }
};
} // namespace

TEST(RegistryKey, IsTheSignedByteDjb2OfTheNameAsWritten)
{
    // The hash starts at 5381 and does hash * 33 + byte for each character. An empty name returns
    // the start value, and "a" gives 177573 + 97 = 177670. The byte 0xC3 is 195, which counts as
    // 195 - 256 = -61 and gives 177512.
    EXPECT_EQ(HashElementName(""), 5381u);
    EXPECT_EQ(HashElementName("a"), 5381u * 33 + 97);
    // A byte above 127 counts as byte - 256.
    EXPECT_EQ(HashElementName("\xC3"), 5381u * 33 - 61);
    // Case is not folded before hashing, which is why an element written "Button" misses the
    // built-in entry and ends up at the custom hook in a later test.
    EXPECT_NE(HashElementName("Button"), HashElementName("button"));
}

// Each row takes one of three paths: its factory throws CException, it throws a std::runtime_error
// for want of the browser controller, or it yields a widget whose class, arguments, child flag and
// name are all compared. A row on one of the first two paths is checked for the exception type
// alone.
TEST_F(RegistryTest, EveryBuiltInNameReachesItsEntryWithItsArguments)
{
    const std::vector<SRow> rows = Rows();
    std::set<std::string> tableNames;
    for (const SRow& row : rows)
    {
        // Collected before the branches below, because the rows that leave the loop body early
        // must still count in the final comparison of names.
        tableNames.insert(row.mName);
        bool buildChildren = true;
        // The real factories that read their parameter (or panel, or a required attribute) as
        // they are made: this builder binds no controller and the rows name no attribute.
        static const std::set<std::string> kThrowingFactories = {
            "ParamTextDisplay",
            "LocalPresetComboboxBrowserControlled",
            "MsegPresetBrowser",
            "Combobox",
            "ComboboxCustom",
            "Ribbon",
            "OrgeloWaveDrawer",
            "CircularStatusBar",
            "Slider",
            "DoubleSlider",
            "OpenGLSlider",
            "HoverableSlider",
            "ModulableButton",
            "ZoomableComponent",
            "Keyboard",
            "SoftKeyboard",
            "PresetMultiLoaderComponent",
            "Glower",
            "CustomShapedComponent",
            "ParamLabel",
            "Spinner",
            "SimpleFilledComponent",
            "ActiveFiltersComponent",
            "SmartFilledComponent",
            "EditableSmartFilledComponent",
            "SmartFilledIcon",
            "SmartFilledTypes",
            "SmartFilledWithImage",
            "SmartFilledBank",
            "VuMeterPeakDisplay",
            "TimeRuler",
            "SyncedTimeRuler",
            "CableManager",
            "CableOutput",
            "StackableCableOutput",
            "EffectPedals",
            "Stomps",
            "StompCable",
            "ADSREnvelope",
            "EnvelopeEditor",
            "EnvelopeMixer",
            "ModulationCurve",
            "KeyboardSelector",
            "PianoRoll",
            "EightPositionsKeyboard",
            "BasicMultiPointEnvelopEditor",
            "LoopableMultipointEnvelopEditor",
            "NoteCurveEditor",
            "ParamEQ",
            "MultiBandEQ",
            "VelocityCurveEditor",
            "CurveSmallView",
            "CurveEditor",
            "DistortionScreen",
            "Joystick",
            "ReverbScreen",
            "VocalFilterComponentXY",
            "XYParameterPin",
            "FeedbackTracer",
            "Histogram",
            "WaveformDisplay",
            "Oscilloscope",
            "OpenGLOscilloscope",
            "RangeSelector",
            "StepSequencer",
            "HighlightContainer",
            "HighlightMenu",
            "HighlightOverlay",
            "Spectrum",
            "StreamFeedbackTracer",
            "CircularBandsViewer",
            "MidiAssigmentResultList",
            "SampleLoader",
            // Without a samples manager it has no root folder.
            "SampleBrowser",
            "SampleViewer",
            "SampleWaveformViewer",
            "SampleMarker",
            "ModuleManager",
            "PartialSelector",
            // Its name must end its prefix with "MessagePopup".
            "MessagePopup",
            // Its title must be "SampleMissingPopup".
            "SampleMissingPopup",
            // Its "template-comp" is required.
            "DynaList",
        };
        // The lookup goes by class and not by element name, so one entry covers every element that
        // builds the class. "Slider" stands for both "knob" and "fader", and both have to throw.
        if (kThrowingFactories.count(row.mClass) != 0)
        {
            EXPECT_THROW(Create(row.mName, buildChildren), CException) << row.mName;
            continue;
        }
        // The browser's views need the browser controller, which this builder's manager lacks.
        static const std::set<std::string> kBrowserViews = {
            "BrowserCombobox",
            "PresetBrowser",
            "PresetBrowserResultList",
            "PresetInfoViewer",
            "PlaylistLivePanel",
            "PlaylistComponent",
            "ProjectComponent",
            "ProjectList",
            "SearchResultDialog",
            "SmartSearchBarPresetBrowser",
        };
        // Kept apart from the set above because the expected exception type differs. A class
        // belongs in one set only, as the first match decides and skips the rest of the row.
        if (kBrowserViews.count(row.mClass) != 0)
        {
            EXPECT_THROW(Create(row.mName, buildChildren), std::runtime_error) << row.mName;
            continue;
        }
        // The same two attributes go to every remaining row, whichever element needs them, so one
        // call serves them all. The throwing rows above are created without any attributes.
        std::unique_ptr<SmartComponent> widget =
            Create(row.mName, buildChildren, "memory-index=\"0\" window-title=\"T\"");
        // An assertion and not an expectation, since the next lines dereference the widget. A null
        // therefore ends the whole test, not just this row.
        ASSERT_NE(widget, nullptr) << row.mName;
        EXPECT_EQ(ClassOf(widget.get()), row.mClass) << row.mName;
        EXPECT_EQ(ArgsOf(widget.get()), row.mArgs) << row.mName;
        EXPECT_EQ(buildChildren, row.mChildren) << row.mName;
        // The name handed to CreateWidget must reach the component unchanged, because components
        // are later found by it.
        EXPECT_EQ(widget->getName().toStdString(), "W") << row.mName;
    }
    // Comparing whole sets catches a difference in either direction: a registered name without a
    // row, or a row whose name is no longer registered. When an element is added to the registry,
    // its row has to be added to the table as well.
    std::set<std::string> builtIn;
    for (std::string_view name : BuiltInWidgetNames())
        builtIn.insert(std::string(name));
    EXPECT_EQ(builtIn, tableNames) << "the registry's names are the table's";
}

// Follows the order in which a name is resolved: built-in entries first, then the slider hook,
// then the derived builder's custom hook. The list of asked names shows which elements got as far
// as the last one.
TEST_F(RegistryTest, OtherNamesGoToTheSliderHookThenToTheDerivedBuilder)
{
    std::vector<std::string> asked;
    // Records the tag of the element and not the name passed in, which is the title. That keeps
    // the two apart: the widget is called "custom W" while the list holds "Button".
    mLayout->mCustomWidget = [&](const XmlTools::Node* element, const std::string& name) -> SmartComponent* {
        asked.push_back(JuceKelvoraLib::DeclarativeUI::LayoutXml::NameOf(element));
        return new SmartComponent("custom " + name);
    };
    bool buildChildren = true;
    // The slider elements reach the slider factory, which names its own errors.
    EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>([&] { Create("slider", buildChildren, "view=\"knobby\""); })),
              "ISlider: view unknown:'knobby'");
    // The classic slider's own factory, not the slider hook, refuses a rotary without frames.
    EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>([&] { Create("knob", buildChildren); })),
              "Attribute (image-nb) required not defined");
    EXPECT_EQ(ClassOf(Create("button", buildChildren).get()), "Button") << "the built-in button wins";
    // Still empty after a slider, a knob and a button, so neither the two failures nor the
    // built-in success consulted the custom hook.
    EXPECT_TRUE(asked.empty());

    auto capital = Create("Button", buildChildren);
    EXPECT_EQ(capital->getName(), "custom W") << "names are case-sensitive";
    // An element answered by the custom hook keeps the flag at true, so the builder goes on to its
    // children.
    EXPECT_TRUE(buildChildren);
    // An empty name skips the dispatch and goes straight to the hooks.
    const UITest::Xml xml("<empty title=\"W\"/>");
    // Called directly and not through Create(), which would use the element name as the dispatch
    // name. Here the tag is "empty" but the name passed is "", and the hook still sees the tag.
    std::unique_ptr<SmartComponent> empty(mLayout->CreateWidget(xml.Root(), "", "W", buildChildren));
    EXPECT_EQ(empty->getName(), "custom W");
    EXPECT_EQ(asked, (std::vector<std::string>{"Button", "empty"}));
}

TEST_F(RegistryTest, TheSmallIndicatorsAreBuiltWithoutAPlaceholderWarning)
{
    // Uses a full build so that the elements pass through the tree and the log. The spinner is
    // given a period because its factory throws without attributes, as the table test shows.
    ASSERT_TRUE(Build(R"(<components x="0" y="0" w="PW" h="PH">
      <graduation title="Scale" x="0" y="0" w="20" h="100"/>
      <spinner title="Busy" x="0" y="0" w="20" h="20" period="1"/>
      <copyicon title="Copy" x="0" y="0" w="20" h="20"/>
      <liveclock title="Clock" x="0" y="0" w="20" h="20"/>
      <voicemodulator title="Voices" x="0" y="0" w="20" h="20"/>
    </components>)"))
        << mLayout->GetLastError();
    for (const std::string& line : SinkLines())
        EXPECT_EQ(line.find("Placeholder"), std::string::npos) << line;
}

// In a part slot the same element names can resolve differently from the table, depending on the
// slot and in some cases on the instrument name as well. Placeholders are recognised by their
// plain SmartComponent class and by the cleared child flag.
TEST_F(RegistryTest, PartSlotsGetPlaceholdersAndTheDeprecatedWidgets)
{
    struct SCase
    {
        const char* mName;
        const char* mInstrument;
        const char* mClass;
        bool mChildren;
    };
    // The toolbar keeps its real class but its children are not built, unlike its row in the
    // table. The save popup is real for an unnamed instrument and becomes a plain component for
    // "Klavro", which shows that the instrument counts and not the slot alone.
    const SCase cases[] = {
        {"presetbrowser", "", "SmartComponent", false},
        {"project-panel", "", "SmartComponent", false},
        {"project-save-popup", "", "SmartComponent", false},
        {"preset-viewer", "", "SmartComponent", false},
        {"toolbar_midiconfig", "", "SmartComponent", false},
        {"browser_toolbar_preset", "", "BrowserToolbarPreset", false},
        {"preset-save-popup", "", "PresetSavePopup", true},
        {"preset-save-popup", "Klavro", "SmartComponent", false},
    };
    for (const SCase& each : cases)
    {
        // Slot and instrument are state of the builder, so each case starts from a new one.
        // Create() goes through mLayout, so the builder has to be replaced and named before the
        // widget is made.
        LayoutBuilder& builder = NewBuilder(2);
        builder.SetInstrumentName(each.mInstrument);
        bool buildChildren = true;
        auto widget = Create(each.mName, buildChildren);
        EXPECT_EQ(ClassOf(widget.get()), each.mClass) << each.mName << " " << each.mInstrument;
        EXPECT_EQ(buildChildren, each.mChildren) << each.mName << " " << each.mInstrument;
    }
    // The older velocity curve is real too and binds its parameters as it is made.
    NewBuilder(2).SetInstrumentName("Klavro");
    bool curveChildren = true;
    EXPECT_THROW(Create("velocitycurveeditor", curveChildren), CException);
    // The current editor is real and needs its band parameters, which this builder lacks.
    const std::string currentEditor = "param-eq W: 18 band parameters expected, got 0";
    // Three combinations show that both conditions are needed for the older editor: slot 2 with
    // "Other" and slot 0 with "Klavro" expect 18 bands, while slot 2 with "Klavro" expects 14. The
    // editors can't be built here, so the number in the error message is what tells them apart.
    NewBuilder(2).SetInstrumentName("Other");
    bool buildChildren = true;
    EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>([&] { Create("param-eq", buildChildren); })),
              currentEditor);
    NewBuilder(0).SetInstrumentName("Klavro");
    EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>([&] { Create("param-eq", buildChildren); })),
              currentEditor)
        << "the main slot keeps the current one";
    NewBuilder(2).SetInstrumentName("Klavro");
    EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>([&] { Create("param-eq", buildChildren); })),
              "param-eq W: 14 band parameters expected, got 0")
        << "a part slot of that instrument gets the legacy editor";
}

TEST_F(RegistryTest, SampleViewersFindTheirMemoryByIndex)
{
    // The hook is set on a new builder before Build(), so that the parameter ids 1 and 2 named by
    // the memories can be answered with data parameters.
    NewBuilder().mCreateController = [](uint32_t id) { return new SamplePathController(id); };
    ASSERT_TRUE(Build(R"(<sharedcomponents>
        <multi_sample_memory title="a" param="1" memory-index="3"/><multi_sample_memory title="b" param="2" memory-index="7"/>
        </sharedcomponents><components x="0" y="0" w="1" h="1"/>)")) << mLayout->GetLastError();
    ASSERT_EQ(mLayout->GetMultiSampleMemories().size(), 2u);
    bool buildChildren = true;
    // The two memories have indexes 3 and 7 in a list of two, so finding 7 proves that the lookup
    // compares the memory's own index and not its position in the list. Create() uses the same
    // builder, which still holds what Build() registered.
    auto seven = Create("sampleviewer", buildChildren, "memory-index=\"7\" listen-slot=\"0\"");
    ASSERT_NE(dynamic_cast<SampleViewer*>(seven.get())->GetMemory(), nullptr);
    EXPECT_EQ(dynamic_cast<SampleViewer*>(seven.get())->GetMemory()->GetMemoryIndex(), 7);
    // Index 5 belongs to neither memory. The viewer is still built and simply has none, so callers
    // of GetMemory() must be ready for null.
    auto none = Create("sampleviewer", buildChildren, "memory-index=\"5\" listen-slot=\"0\"");
    EXPECT_EQ(dynamic_cast<SampleViewer*>(none.get())->GetMemory(), nullptr) << "no memory is no failure";

    EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>([&] { Create("sampleviewer", buildChildren); })),
              "W: Attribute (memory-index) required not defined");
    // The value is 2^31, one more than the largest signed 32-bit integer (2147483647), so the
    // number must be refused and not wrap to a negative index.
    const std::string tooBig = UITest::MessageOf(UITest::ThrownText<CException>(
        [&] { Create("sampleviewer", buildChildren, "memory-index=\"2147483648\""); }));
    EXPECT_NE(tooBig.find("too big"), std::string::npos) << tooBig;
}

// The widgets are destroyed by the test and not by the builder, so each of the builder's
// references has to disappear when its widget does. Otherwise the getters would hand out dangling
// pointers.
TEST_F(RegistryTest, TheBuilderKeepsResizersPopupAndZoneSelectionOnlyWhileTheyLive)
{
    bool buildChildren = true;
    auto first = Create("windowresizerbutton", buildChildren);
    auto second = Create("windowresizerbuttoncontrolled", buildChildren);
    EXPECT_EQ(mLayout->GetWindowResizers().size(), 2u);
    first.reset();
    // An assertion because the next line reads element 0. What remains must be the second button,
    // so the removal took out the right entry.
    ASSERT_EQ(mLayout->GetWindowResizers().size(), 1u) << "a deleted resizer leaves the list";
    EXPECT_EQ(mLayout->GetWindowResizers()[0], dynamic_cast<JuceKelvoraLib::DeclarativeUI::IWindowResizer*>(second.get()));

    // Create() titles every element "W", which this popup refuses, so its element is written out
    // and created by hand.
    const UITest::Xml popupXml("<sample-missing-popup title=\"SampleMissingPopup\"/>");
    std::unique_ptr<SmartComponent> popup(
        mLayout->CreateWidget(popupXml.Root(), "sample-missing-popup", "SampleMissingPopup", buildChildren));
    auto zones = Create("tuto_zones_selection", buildChildren);
    EXPECT_EQ(mLayout->GetSampleMissingPopup(), popup.get());
    EXPECT_EQ(mLayout->GetTutoZoneSelection(), zones.get());
    popup.reset();
    zones.reset();
    EXPECT_EQ(mLayout->GetSampleMissingPopup(), nullptr);
    EXPECT_EQ(mLayout->GetTutoZoneSelection(), nullptr);
}

// The log's output is a raw pointer in a process-wide singleton, so a view has to detach itself on
// destruction or the next logged line would go to freed memory.
TEST_F(RegistryTest, TheLogViewIsTheSinkUntilItIsDestroyed)
{
    bool buildChildren = true;
    auto view = Create("logger_output", buildChildren);
    CLog* log = CSingleton<CLog>::Instance();
    // The widget is held as a SmartComponent, so a cross cast finds its Output part. The two base
    // addresses need not be equal.
    EXPECT_EQ(log->GetOutput(), dynamic_cast<CLog::Output*>(view.get()));
    view.reset();
    EXPECT_EQ(log->GetOutput(), nullptr) << "no sink is left pointing at the destroyed view";

    // A second view takes over; the first going away leaves the second in place.
    auto first = Create("logger_output", buildChildren);
    auto second = Create("logger_output", buildChildren);
    EXPECT_EQ(log->GetOutput(), dynamic_cast<CLog::Output*>(second.get()));
    // On destruction a view may clear the output only if it is still the current one. If the first
    // view cleared it regardless, the second would stop receiving lines here.
    first.reset();
    EXPECT_EQ(log->GetOutput(), dynamic_cast<CLog::Output*>(second.get()));
    second.reset();
    EXPECT_EQ(log->GetOutput(), nullptr);
}

namespace
{
// The messages of the logged lines, without the time, thread, category and level columns.
std::vector<std::string> Messages(const std::vector<std::string>& lines)
{
    std::vector<std::string> messages;
    for (const std::string& line : lines)
    {
        // Takes what follows the last separator, and the 3 is the length of " | ". Every line must
        // contain a separator, and a message that has one itself keeps only its final part. For
        // example, "a | b | text" gives "text".
        std::string message = line.substr(line.rfind(" | ") + 3);
        // Strips all trailing line breaks. The empty check comes first because back() must not be
        // called on an empty string.
        while (!message.empty() && message.back() == '\n')
            message.pop_back();
        messages.push_back(message);
    }
    return messages;
}
} // namespace

// Every widget and action is real now: an action name the builder does not know is refused,
// not stood in for.
TEST_F(RegistryTest, AnActionTheBuilderDoesNotKnowIsRefused)
{
    NewBuilder();
    // The tree itself is valid, so the failure can only come from the unknown action. The error
    // text must name the element, which is what a layout's author needs to find it.
    EXPECT_FALSE(Build(R"(<components x="0" y="0" w="PW" h="PH"/><actions><no-such-action title="Mover"/></actions>)"));
    EXPECT_NE(mLayout->GetLastError().find("Actions - Node not existing no-such-action"), std::string::npos)
        << mLayout->GetLastError();
    for (const std::string& message : Messages(SinkLines()))
        EXPECT_EQ(message.find("for action"), std::string::npos) << message;
}
