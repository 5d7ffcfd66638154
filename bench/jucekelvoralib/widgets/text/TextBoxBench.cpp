// The text box: cutting a 2,000-character text into a 100 px box with "..." (time and
// allocations) against the plain loop that drops one character and measures again each time;
// and one keystroke committed through a box bound to an 8-byte string parameter (filter,
// encode, write) against a bare text editor whose listener copies its text into a string.

#include "../../../wrapperlib/BenchAllocationCounter.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"
#include "jucekelvoralib/src/widgets/text/TextBoxControlled.h"
#include "tests/support/StubParameterController.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
using JuceKelvoraLib::TextBox;
using JuceKelvoraLib::TextBoxControlled;
namespace UI = JuceKelvoraLib::DeclarativeUI;

// An 8-byte data parameter that keeps what is written.
class DataController : public TestStubs::StubParameterController
{
public:
    explicit DataController(uint32_t id) : StubParameterController(id, "Name") {}
    void GetData(const void*& bytes, uint64_t& size) override
    {
        // The caller gets a pointer into this object, not a copy, so it is valid only while the
        // controller lives, and later writes show through it.
        bytes = mData;
        size = sizeof mData;
    }
    bool IsDataParameter() const override { return true; }
    uint64_t GetDataSize() const override { return sizeof mData; }
    void SetData(const void* bytes, uint32_t size, bool) override
    {
        // The copy stops at eight bytes, so a longer write is cut instead of running past the
        // array. A shorter one leaves the tail as it was: 5 bytes replace 0 to 4 and keep 5 to 7.
        std::memcpy(mData, bytes, std::min<size_t>(size, sizeof mData));
    }
    void SetValue(float, bool) override {}

private:
    char mData[8] = {};
};

class Generator : public UI::IParameterControllerGenerator
{
public:
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, UI::SmartComponent*,
                                                                    UI::IViewControlled*) override
    {
        // Each call makes a new controller, and the generator keeps no pointer to it.
        return new DataController(id);
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController*, uint32_t) override {}
    JuceKelvoraLib::IPresetManager* GetPresetManager() override { return nullptr; }
};

// The phrase is 31 characters long, so 65 appends give 2,015 and the resize trims the last 15.
std::string LongText()
{
    std::string text;
    while (text.size() < 2000)
        text += "Velvet strings over a slow pad ";
    text.resize(2000);
    return text;
}

// Called after the loop with a scope opened after the setup, so that building the widgets is not
// counted. kAvgIterations divides the total by the iterations: 5,000 allocations over 1,000
// iterations show as 5.
void Allocations(benchmark::State& state, const BenchSupport::AllocationScope& scope)
{
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(scope.Elapsed().mCount),
                                                       benchmark::Counter::kAvgIterations);
}

void BM_EllipsisBinarySearch(benchmark::State& state)
{
    // Declared first so that it is destroyed last: JUCE has to be up for as long as the box
    // exists.
    const juce::ScopedJuceInitialiser_GUI gui;
    TextBox::STextBoxAttribute attributes;
    attributes.ellipsize = true;
    TextBox box("bench", attributes);
    box.setBounds(0, 0, 100, 24);
    box.UpdateAfterChildrenLoading();
    const std::string text = LongText();
    // Set once before the scope opens, so that work done only for the first text stays out of the
    // allocation count.
    box.SetText(text);
    const BenchSupport::AllocationScope scope;
    for (auto _ : state)
    {
        // An unchanged text still goes through the cut and into the editor.
        box.SetText(text);
        benchmark::DoNotOptimize(box.mTextShortened);
    }
    Allocations(state, scope);
}
BENCHMARK(BM_EllipsisBinarySearch)->Unit(benchmark::kMicrosecond);

void BM_EllipsisOneCharacterAtATime(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    const juce::Font font(15.0f);
    const juce::String text(LongText());
    const BenchSupport::AllocationScope scope;
    for (auto _ : state)
    {
        // Each iteration starts from the full text again; dropLastCharacters returns a new string
        // and leaves the source alone.
        juce::String shown = text;
        // The width is rounded up before the comparison: 100.2 counts as 101 and costs another
        // character, while 100.0 fits. The empty check ends the loop when not even one character
        // fits.
        while (shown.isNotEmpty() && static_cast<int>(std::ceil(font.getStringWidthFloat(shown))) > 100)
            shown = shown.dropLastCharacters(1);
        shown = shown.dropLastCharacters(3) + "...";
        benchmark::DoNotOptimize(shown);
    }
    Allocations(state, scope);
}
BENCHMARK(BM_EllipsisOneCharacterAtATime)->Unit(benchmark::kMicrosecond);

// The box types: each iteration the editor holds a new text, and its change callback commits it.
void BM_KeystrokeIntoBoundStringBox(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    // Declared before the box, which is given its address, so that it outlives the box.
    Generator generator;
    TextBox::STextBoxAttribute attributes;
    attributes.editable = true;
    TextBoxControlled box("bench", attributes, &generator, 1);
    box.setBounds(0, 0, 200, 24);
    box.UpdateAfterChildrenLoading();
    // Both texts fit the parameter's eight bytes, and they differ so that each iteration commits a
    // change.
    const juce::String texts[] = {"Pad A", "Pad B"};
    int next = 0;
    const BenchSupport::AllocationScope scope;
    for (auto _ : state)
    {
        // Passing false keeps the editor from sending its own change message, so the direct
        // callback below is the iteration's one commit.
        box.mEditor.setText(texts[next], false);
        next ^= 1;
        box.textEditorTextChanged(box.mEditor);
        benchmark::DoNotOptimize(box.GetText().data());
    }
    Allocations(state, scope);
}
BENCHMARK(BM_KeystrokeIntoBoundStringBox)->Unit(benchmark::kMicrosecond);

// Not registered with the editor: the benchmark calls it directly, as it does the box's callback,
// so JUCE's listener dispatch is in neither measurement.
class CopyingListener : public juce::TextEditor::Listener
{
public:
    void textEditorTextChanged(juce::TextEditor& editor) override { mText = editor.getText().toStdString(); }
    std::string mText;
};

void BM_KeystrokeIntoBareTextEditor(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    juce::TextEditor editor;
    editor.setBounds(0, 0, 200, 24);
    CopyingListener listener;
    const juce::String texts[] = {"Pad A", "Pad B"};
    int next = 0;
    const BenchSupport::AllocationScope scope;
    for (auto _ : state)
    {
        editor.setText(texts[next], false);
        next ^= 1;
        listener.textEditorTextChanged(editor);
        benchmark::DoNotOptimize(listener.mText.data());
    }
    Allocations(state, scope);
}
BENCHMARK(BM_KeystrokeIntoBareTextEditor)->Unit(benchmark::kMicrosecond);
} // namespace
