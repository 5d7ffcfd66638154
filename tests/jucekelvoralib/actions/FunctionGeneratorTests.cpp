// The function generator: the values each function writes tick by tick, the period chosen by
// a time parameter, the bounds, the settings a layout may get wrong, and writes that are
// edits of their own and stay out of the undo history.

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "ActionsTestSupport.h"
#include "FakeParamModel.h"
#include "RecordingUndoSystem.h"

#include "jucekelvoralib/src/actions/dispatchers/FunctionGenerator.h"

#include <gmock/gmock.h>

#include <cmath>
#include <memory>

namespace
{
using namespace ActionTest;
using DispatchersTest::FakeParamModel;
using JuceKelvoraLib::FunctionGenerator;
using JuceKelvoraLib::GeneratorFunction;
using ::testing::HasSubstr;

// The layouts name these two parameters "Level" and "Depth"; the ids are needed to read or set
// their values directly in the model and show up as 20 and 21 in the journal.
constexpr uint32_t kTarget = FakeParamModel::kLevel;
constexpr uint32_t kSpeed = FakeParamModel::kDepth;

// A history whose recording can be switched off; it counts the steps it is given.
class SwitchableHistory : public UndoTest::RecordingUndoSystem
{
public:
    // The two callbacks are dropped, since the tests only need to know whether a step was
    // recorded. The count does not look at mEnabled; the caller has to ask IsEnabled first.
    void AddLambdaChange(std::function<bool()>, std::function<bool()>, const std::string&) override { ++mSteps; }
    bool IsEnabled() const override { return mEnabled; }
    void SetEnabled(bool enabled) override { mEnabled = enabled; }
    bool mEnabled = true;
    int mSteps = 0;
};

class PresetsWithHistory : public UITest::FakePresetManager
{
public:
    // The history is a member, so the presets object has to outlive whatever was given this
    // pointer.
    IUndoSystem* GetUndoSystem() override { return &mHistory; }
    SwitchableHistory mHistory;
};

// As the plug-in's controllers do: a write while the history records is one undo step. Edits
// are journalled as "begin <id>" and "end <id>" around the model's "set" lines.
class HistoryController : public DispatchersTest::FakeController
{
public:
    HistoryController(FakeParamModel& model, uint32_t id, UI::IViewControlled* view, SwitchableHistory& history)
        : FakeController(model, id, view), mModel(model), mHistory(history)
    {
    }
    bool BeginEdit() override
    {
        // The base class writes begin and end to mHostEdits. Writing them to mWrites instead puts
        // them in one list with the "set" lines, so their order can be checked.
        mModel.mWrites.push_back("begin " + std::to_string(mParamId));
        return true;
    }
    bool EndEdit() override
    {
        mModel.mWrites.push_back("end " + std::to_string(mParamId));
        return true;
    }
    void SetValue(float value, bool notify) override
    {
        // The step is counted before the write, and only while recording is on. A generator that
        // wrote without switching the history off would therefore raise mSteps by one per tick.
        if (mHistory.IsEnabled())
            mHistory.AddLambdaChange({}, {}, "edit");
        FakeController::SetValue(value, notify);
    }

private:
    // The base class keeps its own reference to the model private, so this class needs another
    // one.
    FakeParamModel& mModel;
    SwitchableHistory& mHistory;
};

class GeneratorBuilder : public UI::UIBuilder
{
public:
    // The presets go to the base builder, which makes their history available to the actions built
    // with it, and are kept here as well so that every controller watches that same history.
    GeneratorBuilder(FakeParamModel& model, PresetsWithHistory& presets)
        : UIBuilder(&presets, nullptr, nullptr, 0, &JuceKelvoraLib::Catalogue::BuiltInElements()), mModel(model), mPresets(presets)
    {
    }
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, SmartComponent*,
                                                                    UI::IViewControlled* view) override
    {
        return new HistoryController(mModel, id, view, mPresets.mHistory);
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController* controller, uint32_t id) override
    {
        // Changing the id is enough, because the controller looks its parameter up by id on each
        // access.
        controller->mParamId = id;
    }
    uint32_t GetParamIdFromName(const std::string&, const std::string& name, bool&) override
    {
        return mModel.IdOf(name);
    }

private:
    FakeParamModel& mModel;
    PresetsWithHistory& mPresets;
};

class FunctionGeneratorTest : public ActionTestBase
{
protected:
    // The target is always "Level". The attributes are pasted into the tag as they stand, and
    // params becomes its child elements. A refused layout leaves through an exception, so the
    // returned pointer is never a half-built generator.
    std::unique_ptr<FunctionGenerator> Build(const std::string& attributes, const std::string& params = "")
    {
        Element xml(R"(<function-generator param="Level" )" + attributes + ">" + params + "</function-generator>");
        return std::unique_ptr<FunctionGenerator>(FunctionGenerator::Create(xml.Root(), "G", mBuilder.GetShared()));
    }
    std::string BuildError(const std::string& attributes, const std::string& params = "")
    {
        return Thrown([&] { Build(attributes, params); });
    }
    // The values written by that many ticks.
    std::vector<float> Ticks(FunctionGenerator& generator, int count)
    {
        std::vector<float> values;
        for (int i = 0; i < count; ++i)
        {
            // The callback is called by hand, so the values depend on the number of ticks and not
            // on real time. The value is read back from the model after each one, which also
            // covers the controller's part of the path.
            generator.timerCallback();
            values.push_back(mModel.Param(kTarget).mValue);
        }
        return values;
    }

    // The builder holds references to the model and the presets, so it is declared after them and
    // destroyed before them.
    FakeParamModel mModel;
    PresetsWithHistory mPresets;
    GeneratorBuilder mBuilder{mModel, mPresets};
};

// Compares two lists of the same length with an absolute tolerance of 0.00001, as values such as
// 0.3 are reached by float arithmetic and need not match their literals exactly.
MATCHER_P(Near, expected, "")
{
    if (arg.size() != expected.size())
        return false;
    for (size_t i = 0; i < arg.size(); ++i)
        if (std::fabs(arg[i] - expected[i]) > 1e-5f)
            return false;
    return true;
}

TEST_F(FunctionGeneratorTest, TheIncrementMustLeaveAtLeastTwoStepsPerPeriod)
{
    // The increment has to be strictly less than half the period: 50 is exactly half of 100 and is
    // refused, while 49 is accepted. The steps are whole, 100 / 49 = 2.
    EXPECT_THAT(BuildError(R"(increment-time="50" function-time="100" function-type="square")"),
                HasSubstr("Invalid increment time for this action"));
    auto generator = Build(R"(increment-time="49" function-time="100" function-type="square")");
    EXPECT_EQ(generator->GetStepsPerPeriod(), 2);
    EXPECT_EQ(generator->getTimerInterval(), 49);
}

TEST_F(FunctionGeneratorTest, SquareAlternatesBetweenTheBoundsOnEveryTick)
{
    auto generator = Build(R"(increment-time="10" function-time="1000" function-type="square")");
    // The period of 1000 would hold 100 steps, but a square changes side on every tick whatever
    // the period. It starts at the upper bound, or at the lower one when reversed.
    EXPECT_THAT(Ticks(*generator, 4), Near(std::vector<float>{1, 0, 1, 0}));
    auto reversed = Build(R"(increment-time="10" function-time="1000" function-type="square" reverse="1")");
    EXPECT_THAT(Ticks(*reversed, 3), Near(std::vector<float>{0, 1, 0}));
}

TEST_F(FunctionGeneratorTest, EachFunctionWritesItsCurveOverAPeriod)
{
    // A period of n steps writes n + 1 values, both ends included, and then starts over. The
    // linear case has 100 / 10 = 10 steps, so the eleventh value is 1 and the twelfth is 0 again.
    // Sine and cosine are fitted between the bounds: with 0.2 and 0.6 the middle is 0.4 and the
    // swing 0.2. The pure curves swing by the whole distance instead, 0.8 - 0.2 = 0.6. The
    // exponential is 1 - exp(-5t) with t going from 0 to 1, so a quarter of the period gives
    // exp(-1.25).
    const struct
    {
        const char* attributes;
        std::vector<float> values;
    } cases[] = {
        {R"(increment-time="10" function-time="100" function-type="linear")",
         {0, .1f, .2f, .3f, .4f, .5f, .6f, .7f, .8f, .9f, 1, 0, .1f}},
        {R"(increment-time="10" function-time="100" function-type="linear" reverse="1")", {1, .9f, .8f}},
        {R"(increment-time="25" function-time="100" function-type="sine")", {.5f, 1, .5f, 0, .5f, .5f, 1}},
        {R"(increment-time="25" function-time="100" function-type="cosine")", {1, .5f, 0, .5f, 1, 1, .5f}},
        {R"(increment-time="25" function-time="100" function-type="sine" min-val="0.2" max-val="0.6")",
         {.4f, .6f, .4f, .2f}},
        // The pure curves swing around 0, below the lower bound, and restart at the lower bound.
        {R"(increment-time="25" function-time="100" function-type="pure-sine")", {0, 1, 0, -1, 0, 0}},
        {R"(increment-time="25" function-time="100" function-type="pure-cosine")", {1, 0, -1, 0, 1, 0}},
        {R"(increment-time="25" function-time="100" function-type="pure-sine" min-val="0.2" max-val="0.8")",
         {0, .6f, 0, -.6f, 0, .2f}},
        {R"(increment-time="25" function-time="100" function-type="pure-cosine" min-val="0.2" max-val="0.8")",
         {.6f, 0, -.6f, 0, .6f, .2f}},
        {R"(increment-time="25" function-time="100" function-type="exponential")",
         {0, 1 - std::exp(-1.25f), 1 - std::exp(-2.5f), 1 - std::exp(-3.75f), 1 - std::exp(-5.0f), 0}},
    };
    for (const auto& c : cases)
    {
        // A new generator per case starts at the beginning of its curve.
        auto generator = Build(c.attributes);
        // The length of the expected list sets the number of ticks, so a short list checks only
        // the start of a curve.
        EXPECT_THAT(Ticks(*generator, static_cast<int>(c.values.size())), Near(c.values)) << c.attributes;
    }
}

TEST_F(FunctionGeneratorTest, RandomScalesTheSourcesValueIntoTheBounds)
{
    auto generator =
        Build(R"(increment-time="10" function-time="100" function-type="random" min-val="0.2" max-val="0.6")");
    // The fixed source makes the result predictable: 0.2 + 0.25 * (0.6 - 0.2) = 0.3 on every tick.
    generator->SetRandomSource([] { return 0.25f; });
    EXPECT_THAT(Ticks(*generator, 2), Near(std::vector<float>{0.3f, 0.3f}));
}

TEST_F(FunctionGeneratorTest, TheTimeParameterChoosesThePeriod)
{
    const std::string speed = R"(<multiple_params param="Depth"/>)";
    const std::string attributes = R"(increment-time="10" function-time="100" function-type="linear" max-time="1000")";
    // Set before the build, because the generator already reads the time parameter while it is
    // created: the period is 10 before any tick.
    mModel.Param(kSpeed).mValue = 1.0f;
    auto fastest = Build(attributes, speed);
    // The scale is inverted: 1 gives the shortest period, equal to the increment of 10, and 0
    // gives max-time.
    EXPECT_EQ(fastest->GetFunctionTime(), 10);
    fastest->timerCallback();
    // A period of 10 with an increment of 10 leaves a single step, too few for a line, so the
    // square takes over. The first tick has written the upper bound, which is why the next three
    // values begin with 0.
    EXPECT_EQ(fastest->GetActiveFunction(), GeneratorFunction::kSquare);
    EXPECT_THAT(Ticks(*fastest, 3), Near(std::vector<float>{0, 1, 0}));

    // The value is stored without telling any view, so the generator can only learn of it by
    // reading the parameter again in its next tick. The period becomes 1000, with 1000 / 10 = 100
    // steps, and the function from the layout returns.
    mModel.Param(kSpeed).mValue = 0.0f;
    fastest->timerCallback();
    EXPECT_EQ(fastest->GetFunctionTime(), 1000);
    EXPECT_EQ(fastest->GetStepsPerPeriod(), 100);
    EXPECT_EQ(fastest->GetActiveFunction(), GeneratorFunction::kLinear);
}

TEST_F(FunctionGeneratorTest, BoundsAreReadTogetherAndKeptInsideTheParametersRange)
{
    const std::string base = R"(increment-time="10" function-time="100" function-type="linear" )";
    // The presence of min-val is what makes the bounds count: with it max-val is required, without
    // it max-val has no effect.
    EXPECT_THAT(BuildError(base + R"(min-val="0.2")"), HasSubstr("Attribute (max-val) required not defined"));
    auto alone = Build(base + R"(max-val="0.5")");
    // The eleventh tick is the top of the line; it would be 0.5 if the lone max-val were used.
    EXPECT_THAT(Ticks(*alone, 11).back(), 1.0f) << "max-val without min-val is ignored";
    auto wide = Build(base + R"(min-val="-0.5" max-val="2")");
    // Bounds of -0.5 and 2 are cut to 0 and 1, so the curve is the same as without bounds.
    EXPECT_THAT(Ticks(*wide, 11), Near(std::vector<float>{0, .1f, .2f, .3f, .4f, .5f, .6f, .7f, .8f, .9f, 1}));
}

TEST_F(FunctionGeneratorTest, LayoutMistakesAreRefused)
{
    // Numbers are refused rather than cut or rounded: "1,5" is not read as 1, and "nan" does not
    // get as far as the comparison of the bounds. The last case has three parameters, as "Level"
    // from the tag counts along with the two child elements.
    const struct
    {
        std::string attributes;
        std::string params;
        const char* message;
    } cases[] = {
        {R"(increment-time="0" function-time="100" function-type="linear")", "",
         "Invalid increment time for this action"},
        {R"(increment-time="-5" function-time="100" function-type="linear")", "",
         "Invalid increment time for this action"},
        {R"(increment-time="10" function-time="100" function-type="linear" max-time="5")", "",
         "Invalid max time for this action"},
        {R"(increment-time="10" function-time="100" function-type="triangle")", "", "Invalid function type : triangle"},
        {R"(function-time="100" function-type="linear")", "", "Attribute (increment-time) required not defined"},
        {R"(increment-time="10" function-type="linear")", "", "Attribute (function-time) required not defined"},
        {R"(increment-time="10" function-time="99999999999" function-type="linear")", "",
         "attribute function-time too big: 99999999999 (max 600000)"},
        {R"(increment-time="1,5" function-time="100" function-type="linear")", "",
         "Invalid integer for attribute increment-time: 1,5"},
        {R"(increment-time="10" function-time="100" function-type="linear" min-val="0.8" max-val="0.2")", "",
         "Invalid range : min is higher than max"},
        {R"(increment-time="10" function-time="100" function-type="linear" min-val="nan" max-val="1")", "",
         "Invalid number for attribute min-val: nan"},
        {R"(increment-time="10" function-time="100" function-type="linear")",
         R"(<multiple_params param="Depth"/><multiple_params param="One"/>)",
         "Too many parameters attached to this function, only 2 parameters can be used"},
    };
    for (const auto& c : cases)
        EXPECT_THAT(BuildError(c.attributes, c.params), HasSubstr(c.message)) << c.attributes << c.params;
}

TEST_F(FunctionGeneratorTest, EachWriteIsOneEditOfItsOwnAndStaysOutOfTheHistory)
{
    auto generator = Build(R"(increment-time="10" function-time="100" function-type="linear")");
    // Empties the journal, so that only writes made by the ticks are counted below.
    mModel.TakeWrites();
    for (int i = 0; i < 20; ++i)
        generator->timerCallback();
    // Recording was on when the ticks began, so a count of 0 means that the generator switched it
    // off around each write.
    EXPECT_EQ(mPresets.mHistory.mSteps, 0);
    EXPECT_TRUE(mPresets.mHistory.mEnabled) << "recording is back on";
    const std::vector<std::string> writes = mModel.TakeWrites();
    // Twenty ticks with three lines each: begin, set and end.
    ASSERT_EQ(writes.size(), 60u);
    for (size_t i = 0; i < writes.size(); i += 3)
    {
        EXPECT_EQ(writes[i], "begin 20");
        // rfind with position 0 only tests whether the line starts with this text; the value
        // itself is left open.
        EXPECT_EQ(writes[i + 1].rfind("set 20 ", 0), 0u) << writes[i + 1];
        EXPECT_NE(writes[i + 1].find(" notify"), std::string::npos) << writes[i + 1];
        EXPECT_EQ(writes[i + 2], "end 20");
    }

    // A history the user switched off stays off.
    mPresets.mHistory.mEnabled = false;
    generator->timerCallback();
    // The generator has to restore the state it found, not simply switch recording on after its
    // write.
    EXPECT_FALSE(mPresets.mHistory.mEnabled);
}
} // namespace
