// The combo box's menu: a 1,000-item model with 10 sub-menus built and handed to a presenter
// that keeps it, against the same rows added to a juce::PopupMenu by hand, with the heap
// allocations of each build; and one host change followed through UpdateViewFromModel and
// UpdateTextValue against juce::ComboBox::setSelectedId over the same items.

#include "../../wrapperlib/BenchAllocationCounter.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/widgets/controls/Combobox.h"
#include "tests/support/StubParameterController.h"

#include "basictools/Log.h"
#include "basictools/XmlTools.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
namespace UI = JuceKelvoraLib::DeclarativeUI;
using JuceKelvoraLib::Combobox;

// Four benchmarks in two pairs: each Combobox path is followed by the plain JUCE code it is
// measured against. Rig writes a combobox layout as XML text, parses it and builds the box on a
// generator whose controller supplies the "Wave n" texts. KeepingPresenter stands in for the menu
// on screen, so OpenDropDown can be repeated without a window. Both menu benchmarks share the
// counts below, which must stay in step for the rows to match.
constexpr int kMenuItems = 1000;
constexpr int kSubMenus = 10;
constexpr int kSubMenuItems = 10;
// 1000 - 10 * 10 = 900: positions 0 to 899 go in the main list and 900 to 999 in the sub-menus,
// ten to each.
constexpr int kMainItems = kMenuItems - kSubMenus * kSubMenuItems;

// A discrete parameter that only keeps its value.
class ItemsController : public TestStubs::StubParameterController
{
public:
    explicit ItemsController(const std::vector<std::string>& items) : StubParameterController(0, "Wave", items) {}
    int32_t GetProcessorParamIndex() const override { return 0; }
};

class ItemsGenerator : public UI::IParameterControllerGenerator
{
public:
    explicit ItemsGenerator(int count)
    {
        for (int i = 0; i < count; ++i)
            mItems.push_back("Wave " + std::to_string(i));
    }
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t, UI::SmartComponent*,
                                                                    UI::IViewControlled*) override
    {
        // The generator never deletes the controller. It remembers the latest pointer so that the
        // host-change benchmark can write mValue directly; mLast is null until a controller has
        // been asked for.
        mLast = new ItemsController(mItems);
        return mLast;
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController*, uint32_t) override {}
    JuceKelvoraLib::IPresetManager* GetPresetManager() override { return nullptr; }

    std::vector<std::string> mItems;
    ItemsController* mLast = nullptr;
};

// Keeps what it is handed, as the toolkit's presenter keeps its menu until it closes.
class KeepingPresenter : public JuceKelvoraLib::IMenuPresenter
{
public:
    using IMenuPresenter::Show;
    // The rows arrive as a const reference and are copied, so the allocations of that copy count
    // when the call is made inside a measured scope. Each call replaces the rows of the one
    // before.
    void Show(juce::Component&, const std::vector<JuceKelvoraLib::SMenuItem>& items, std::function<void(int)> onChosen,
              const JuceKelvoraLib::SMenuOptions&) override
    {
        mItems = items;
        mOnChosen = std::move(onChosen);
    }
    std::vector<JuceKelvoraLib::SMenuItem> mItems;
    std::function<void(int)> mOnChosen;
};

// Joins consecutive positions with underscores, as display-order takes them: Indices(900, 3) gives
// "900_901_902". A count of zero gives an empty string.
std::string Indices(int from, int count)
{
    std::string text;
    for (int i = from; i < from + count; ++i)
        text += (text.empty() ? "" : "_") + std::to_string(i);
    return text;
}

// JUCE's runtime and a box of the item count, with the main list and the sub-menus of the
// menu benchmark.
struct Rig
{
    explicit Rig(int items, bool subMenus) : mGenerator(items)
    {
        CSingleton<CLog>::Instance()->SetOutput(nullptr);
        std::string layout = "<combobox display-order=\"" + Indices(0, subMenus ? kMainItems : items) + "\">";
        // Without sub-menus the condition fails at once and the main list holds every item. With
        // them, s = 3 gives "Group 3" with positions 930 to 939.
        for (int s = 0; subMenus && s < kSubMenus; ++s)
            layout += "<submenu title=\"Group " + std::to_string(s) + "\" display-order=\"" +
                      Indices(kMainItems + s * kSubMenuItems, kSubMenuItems) + "\"/>";
        layout += "</combobox>";
        mText = layout;
        // The parser gets a writable pointer into mText, so the text is a member declared before
        // the document and outlives it.
        mDocument.parse<0>(mText.data());
        mBox = std::make_unique<Combobox>("bench", &mGenerator, 1);
        JuceKelvoraLib::SParameterAttribute params;
        params.mParamId = 1;
        params.mShowTooltip = false;
        mBox->SetComboboxAttributes(mDocument.first_node(), mShared, params, nullptr);
        mBox->setBounds(0, 0, 120, 20);
        mBox->SetMenuPresenter(mPresenter);
    }

    // Members are destroyed in reverse order, so the box goes first, then its presenter, the
    // document and the generator, and JUCE's runtime last. Keep this one at the top and mBox at
    // the bottom.
    juce::ScopedJuceInitialiser_GUI mJuce;
    ItemsGenerator mGenerator;
    UI::SShared mShared;
    std::string mText;
    XmlTools::Document mDocument;
    std::shared_ptr<KeepingPresenter> mPresenter = std::make_shared<KeepingPresenter>();
    std::unique_ptr<Combobox> mBox;
};

void BM_ComboboxMenuModel(benchmark::State& state)
{
    Rig rig(kMenuItems, true);
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const BenchSupport::AllocationScope scope;
        rig.mBox->OpenDropDown();
        allocations += scope.Elapsed().mCount;
        benchmark::DoNotOptimize(rig.mPresenter->mItems.data());
    }
    state.counters["allocations_per_build"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ComboboxMenuModel);

void BM_JucePopupMenuByHand(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    std::vector<juce::String> texts;
    // The row texts are made before the loop, so formatting them is neither timed nor counted.
    // Adding one to a menu only shares the reference-counted string.
    for (int i = 0; i < kMenuItems; ++i)
        texts.push_back("Wave " + juce::String(i));
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const BenchSupport::AllocationScope scope;
        juce::PopupMenu menu;
        menu.addSectionHeader("Wave");
        // Ids start at 1 because JUCE uses 0 for a menu closed without a choice. Only the first
        // row is ticked.
        for (int n = 0; n < kMainItems; ++n)
            menu.addItem(n + 1, texts[static_cast<size_t>(n)], true, n == 0);
        for (int s = 0; s < kSubMenus; ++s)
        {
            juce::PopupMenu sub;
            for (int k = 0; k < kSubMenuItems; ++k)
            {
                // For s = 3 and k = 4 the position is 900 + 30 + 4 = 934, so the row has id 935
                // and the text "Wave 934".
                const int position = kMainItems + s * kSubMenuItems + k;
                sub.addItem(position + 1, texts[static_cast<size_t>(position)], true, false);
            }
            menu.addSubMenu("Group " + juce::String(s), sub, true, nullptr, false, 0);
        }
        allocations += scope.Elapsed().mCount;
        benchmark::DoNotOptimize(&menu);
    }
    state.counters["allocations_per_build"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_JucePopupMenuByHand);

constexpr int kChangeItems = 16;

void BM_ComboboxHostChange(benchmark::State& state)
{
    Rig rig(kChangeItems, false);
    int step = 0;
    for (auto _ : state)
    {
        // Spreads the item index over 0 to 1: step 17 gives index 1 and the value 1 / 15, and
        // index 15 gives exactly 1. Neighbouring steps always differ, so no update repeats the
        // value before it.
        rig.mGenerator.mLast->mValue = static_cast<float>(step % kChangeItems) / (kChangeItems - 1);
        rig.mBox->UpdateViewFromModel(1);
        rig.mBox->UpdateTextValue();
        ++step;
    }
}
BENCHMARK(BM_ComboboxHostChange);

void BM_JuceComboBoxSetSelectedId(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    juce::ComboBox box;
    box.setBounds(0, 0, 120, 20);
    for (int i = 0; i < kChangeItems; ++i)
        box.addItem("Wave " + juce::String(i), i + 1);
    int step = 0;
    for (auto _ : state)
    {
        // Ids run from 1 to 16 and change at every step, since JUCE does nothing when the id is
        // already selected. The synchronous notification keeps the listeners' work inside the
        // timed call.
        box.setSelectedId(step % kChangeItems + 1, juce::sendNotificationSync);
        ++step;
    }
}
BENCHMARK(BM_JuceComboBoxSetSelectedId);
} // namespace
