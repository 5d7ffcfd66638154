// A row of copy icons wired to a parameter copier by a layout: the icons choose what is
// copied and where it is pasted, the copier moves the values, and the paste is one step of
// the plug-in's undo history.

#include "../DeclarativeUI/LayoutTestSupport.h"
#include "LocalPresetTestSupport.h"

#include "jucekelvoralib/src/actions/paramblocks/CopySelector.h"
#include "jucekelvoralib/src/widgets/indicators/ICopyIcon.h"

#include <gtest/gtest.h>

#include <string>

namespace CopyAndPasteLayoutTest
{
using DispatchersTest::FakeController;
using DispatchersTest::FakeParamModel;
using JuceKelvoraLib::CopySelector;
using JuceKelvoraLib::ICopyIcon;
using JuceKelvoraLib::DeclarativeUI::IViewControlled;

// Parameters 71 to 76 are the selections, 77 to 82 the marks, and six blocks of four values fill
// 100 to 123. Block n starts at 100 + 4n, so block 3, which belongs to icon 4, is 112 to 115.
constexpr uint32_t kIndex = 70, kFirstSelection = 71, kFirstMark = 77, kFirstBlock = 100, kBlockSize = 4;

using LocalPresetTest::HistoryPresets;
using SHistory = LocalPresetTest::SRig;

// The block values are recorded in the history; the icons' selection parameters are the
// editor's own state and stay out of it.
class BlockController : public FakeController
{
public:
    BlockController(FakeParamModel& model, SHistory& history, uint32_t id, IViewControlled* view)
        : FakeController(model, id, view), mModel(model), mHistory(history)
    {
    }
    // The old value has to be read before the base class writes the new one. Ids below kFirstBlock
    // are never recorded, and neither is a write made while the history is busy.
    void SetValue(float value, bool notify) override
    {
        const float old = mModel.mParams[mParamId].mValue;
        FakeController::SetValue(value, notify);
        if (mParamId < kFirstBlock || mHistory.mHistory.IsBusy())
            return;
        // The lambdas stay in the history after this call, so they capture the model and a copy of
        // the id instead of the controller, which may be rebound to another id in the meantime.
        // They write straight into the model, so replaying a change does not come back through
        // SetValue and record another. For parameter 112 the redo writes 0.1 and the undo 0.112.
        FakeParamModel& model = mModel;
        const uint32_t id = mParamId;
        mHistory.mHistory.AddLambdaChange([&model, id, value] { return model.mParams[id].mValue = value, true; },
                                       [&model, id, old] { return model.mParams[id].mValue = old, true; },
                                       "edit " + std::to_string(id));
    }

private:
    FakeParamModel& mModel;
    SHistory& mHistory;
};

// Makes the layout's widgets and actions write through BlockController, which is how a paste done
// by the copier ends up in the history.
class HistoryLayoutBuilder : public LayoutSupport::LayoutBuilder
{
public:
    HistoryLayoutBuilder(JuceKelvoraLib::IPresetManager* presets, JuceKelvoraLib::IMidiAssignmentManager* midi,
                         LayoutSupport::SmartComponent* root, FakeParamModel& model, SHistory& history)
        : LayoutBuilder(presets, midi, root, 0), mModel(model), mHistory(history)
    {
    }
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, LayoutSupport::SmartComponent*,
                                                                    IViewControlled* view) override
    {
        return new BlockController(mModel, mHistory, id, view);
    }
    // Only the id changes. From then on SetValue writes the new parameter and decides by the new
    // id whether to record.
    void RebindParameterController(JuceKelvoraLib::IParameterController* controller, uint32_t id) override
    {
        controller->mParamId = id;
    }

private:
    FakeParamModel& mModel;
    SHistory& mHistory;
};

class CopyAndPasteLayoutTest : public LayoutSupport::LayoutTestBase
{
protected:
    void SetUp() override
    {
        LayoutSupport::LayoutTestBase::SetUp();
        // Seven entries for six icons: entry 0 stands for no icon and entry k for icon k.
        std::vector<std::string> items;
        for (int i = 0; i < 7; ++i)
            items.push_back("i" + std::to_string(i));
        mModel.mParams[kIndex] = {"Index", items, 0.0f, false, {}};
        for (uint32_t k = 0; k < 12; ++k)
            mModel.mParams[kFirstSelection + k] = {"S" + std::to_string(k), {}, 0.0f, false, {}};
        // Each value is its id over 1000, so a value tells which parameter it came from: 0.102 can
        // only have started in parameter 102.
        for (uint32_t id = kFirstBlock; id < kFirstBlock + 6 * kBlockSize; ++id)
            mModel.mParams[id] = {"V" + std::to_string(id), {}, static_cast<float>(id) / 1000.0f, false, {}};
        mLayout = std::make_unique<HistoryLayoutBuilder>(&mHistoryPresets, &mMidi, mRoot.get(), mModel, mHistory);
        mLayout->SetResourcesPath(mDir.Path() + "/");
    }
    static std::string Param(uint32_t id) { return "<multiple_params param=\"" + std::to_string(id) + "\"/>"; }
    // The selector takes its parameters by position: the index, six selections, six marks. The
    // copier shares the index and the selections with it but not the marks, so those parameters
    // are how it learns the source and the targets. The connections close the circle: the
    // selector's triggers start the copy and the paste, and the copier's end-of-paste signal calls
    // PasteDone, which ends the undo step.
    std::string Layout() const
    {
        std::string components = R"(<components x="0" y="0" w="PW" h="PH">)";
        std::string selector = R"(<copyselector title="cs" reset-to-first-index="0" transaction_name="Paste @">)";
        std::string copier = R"(<param_copier title="copier" selectors_count="6">)";
        selector += Param(kIndex);
        for (int k = 1; k <= 6; ++k)
        {
            components += "<copyicon title=\"I" + std::to_string(k) + "\" index=\"" + std::to_string(k) +
                          "\" x=\"" + std::to_string(30 * k) + R"(" y="0" w="20" h="20"/>)";
            selector += Param(kFirstSelection + static_cast<uint32_t>(k) - 1);
            copier += Param(kFirstSelection + static_cast<uint32_t>(k) - 1);
        }
        for (uint32_t k = 0; k < 6; ++k)
            selector += Param(kFirstMark + k);
        for (int k = 1; k <= 6; ++k)
            selector += "<component name=\"I" + std::to_string(k) + "\"/>";
        // Only the first and last parameter of the first block are named, 100 and 103. The other
        // blocks have the same size and follow directly, so the copier can reach 112 to 115 for
        // target 4.
        copier += Param(kFirstBlock) + Param(kFirstBlock + kBlockSize - 1) + Param(kIndex);
        return components + "</components><actions>" + copier + "</param_copier>" + selector + "</copyselector>" +
               R"(<connect title="c1" src="cs" signal="TrigCopy" dest="copier" slot="Copy"/>
                  <connect title="c2" src="cs" signal="TrigPaste" dest="copier" slot="Paste"/>
                  <connect title="c3" src="copier" signal="PasteSignalVoid" dest="cs" slot="PasteDone"/></actions>)";
    }
    // Needs a layout that was built successfully, since a missing icon would be dereferenced as
    // null. The test therefore asserts on Build first.
    ICopyIcon& Icon(int k) const { return *dynamic_cast<ICopyIcon*>(Find("I" + std::to_string(k))); }
    std::string Block(uint32_t block)
    {
        std::string text;
        for (uint32_t k = 0; k < kBlockSize; ++k)
            text += (k == 0 ? "" : " ") + DispatchersTest::Number(mModel.mParams[kFirstBlock + block * kBlockSize + k].mValue);
        return text;
    }

    // Declared before the two members below, which are initialised from it.
    SHistory mHistory;
    FakeParamModel& mModel = mHistory.mModel;
    HistoryPresets mHistoryPresets{mHistory.mHistory};
};

TEST_F(CopyAndPasteLayoutTest, CopyingIconOneAndPastingOnIconFourIsOneUndoStep)
{
    ASSERT_TRUE(Build(Layout())) << mLayout->GetLastError();
    auto* selector = dynamic_cast<CopySelector*>(mLayout->FindAction("cs"));
    ASSERT_NE(selector, nullptr);
    selector->Click(Icon(1));
    // The whole paste runs inside this click: selection, undo step, four writes, the copier's
    // signal and PasteDone. That is why the mode and the history can be checked right after it.
    selector->Click(Icon(4));
    EXPECT_EQ(Block(3), "0.1 0.101 0.102 0.103");
    EXPECT_EQ(Block(0), "0.1 0.101 0.102 0.103");
    EXPECT_EQ(Block(2), "0.108 0.109 0.11 0.111") << "only the clicked block";
    EXPECT_EQ(selector->GetMode(), 0) << "the copier's end of paste ended the selector's paste";
    EXPECT_FALSE(mHistory.mHistory.IsInTransaction());
    ASSERT_EQ(mHistory.mHistory.GetNumberOfTransactions(), 1u) << "besides the initial state";
    EXPECT_EQ(mHistory.mHistory.GetTransactionDescription(
                  static_cast<unsigned>(mHistory.mHistory.GetCurrentTransactionNumber())),
              "Paste 4");
    // One undo brings back all four values, which shows that the four recorded changes were
    // grouped into the step named after the clicked icon.
    mHistory.mHistory.Undo();
    EXPECT_EQ(Block(3), "0.112 0.113 0.114 0.115");
}
} // namespace CopyAndPasteLayoutTest
