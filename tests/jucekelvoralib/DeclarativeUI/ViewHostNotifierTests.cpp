// A bound view's stand-alone host notifier is its generator's preset manager's; this
// library's tests link without the plug-in layer.
#include "ViewControlledTestSupport.h"

#include "jucekelvoralib/src/Preset/Manager/StandaloneHostNotifier.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ViewTest;

namespace
{
// The notifier is set by the test and not owned here; null stands for a manager that has none.
class NotifierPresets : public UITest::FakePresetManager
{
public:
    JuceKelvoraLib::StandaloneHostNotifier* GetStandaloneHostNotifier() override { return mNotifier; }
    JuceKelvoraLib::StandaloneHostNotifier* mNotifier = nullptr;
};

class PresetsGenerator : public FakeGenerator
{
public:
    using FakeGenerator::FakeGenerator;
    // Read at each call, so a test can exchange the manager after the widget has been built.
    JuceKelvoraLib::IPresetManager* GetPresetManager() override { return mPresets; }
    JuceKelvoraLib::IPresetManager* mPresets = nullptr;
};

class ViewHostNotifierTest : public WidgetTest
{
protected:
    SFakeModel mModel;
    // Declared after the model it refers to.
    PresetsGenerator mGenerator{mModel};
    std::vector<std::string> mJournal;
};

TEST_F(ViewHostNotifierTest, TheNotifierIsThePresetManagersAndNoneWithoutOne)
{
    BoundWidget widget(&mGenerator, {7}, mJournal);
    // A missing manager leads to a null answer and not to a fault, so callers have to check the
    // result.
    EXPECT_EQ(widget.GetStandaloneHostNotifier(), nullptr) << "the generator has no preset manager";

    UITest::FakePresetManager plain;
    mGenerator.mPresets = &plain;
    EXPECT_EQ(widget.GetStandaloneHostNotifier(), nullptr) << "a preset manager has none by default";

    NotifierPresets presets;
    JuceKelvoraLib::StandaloneHostNotifier notifier;
    presets.mNotifier = &notifier;
    // The widget is still the one built before any manager existed. It asks the generator each
    // time, since a pointer kept from construction would still give null.
    mGenerator.mPresets = &presets;
    EXPECT_EQ(widget.GetStandaloneHostNotifier(), &notifier);
}
} // namespace
