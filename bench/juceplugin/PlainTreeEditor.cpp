#include "PlainTreeEditor.h"

#include "ConstantsFile.h"
#include "PlainTree.h"

#include <cstdlib>
#include <memory>

namespace BenchJuceWrapper
{
namespace
{
// A JUCE plug-in's editor holding the hand-built tree, as a developer writing the same editor
// by hand in JUCE's own wrapper would make it.
class PlainTreeEditor final : public juce::AudioProcessorEditor
{
public:
    PlainTreeEditor(juce::AudioProcessor& processor, std::unique_ptr<juce::Component> tree)
        : juce::AudioProcessorEditor(processor), mTree(std::move(tree))
    {
        setOpaque(true);
        addAndMakeVisible(*mTree);
        setSize(mTree->getWidth(), mTree->getHeight());
    }
    void paint(juce::Graphics&) override {}

private:
    std::unique_ptr<juce::Component> mTree;
};
} // namespace

juce::File EditorConstantsFile()
{
    const char* path = std::getenv(kEditorConstantsVariable);
    return path != nullptr && juce::File::isAbsolutePath(path) ? juce::File(path) : juce::File();
}

juce::AudioProcessorEditor* MakePlainTreeEditor(juce::AudioProcessor& processor)
{
    // Read once per process: a hand-built editor has its constants compiled in.
    static const std::optional<DemoHost::SLayoutConstants> constants =
        EditorHostBench::ReadConstantsFile(EditorConstantsFile());
    if (!constants)
        return nullptr;
    const juce::File resources = EditorConstantsFile().getSiblingFile("resources");
    return new PlainTreeEditor(processor, EditorHostBench::MakePlainTree(*constants, resources));
}
} // namespace BenchJuceWrapper
