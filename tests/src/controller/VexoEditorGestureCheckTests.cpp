// Every value the product's editor sends the host lies inside a gesture of its own parameter.
// The editor is built from the shipped layout as a host opens it, with a component handler that
// records begin, perform and end; every element of the layout is then driven the ways a user
// reaches it (clicks, a double click, drags, the wheel, keys, and each item of every menu it
// opens), and any perform outside a begin/end of its parameter is named with its element and
// road. An element added to the layout is driven by the same walk.
#include "VexoEditorTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Support/MenuPresenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/RecordingMenuPresenter.h"

// Xlib's event name hides the toolkit's key class.
#undef KeyPress

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::SMenuItem;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;

// The host's side of the edits: which gestures are open, and every perform, begin or end that
// breaks the rule, in words naming the road being driven.
class GestureRecorder : public ControllerTest::HostRecorder
{
public:
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override
    {
        ++mOpen[id];
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue) override
    {
        ++mPerforms;
        if (mOpen[id] <= 0)
            Fault("perform " + mNames(id) + " outside a gesture of its own");
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override
    {
        if (--mOpen[id] < 0)
        {
            mOpen[id] = 0;
            Fault("end " + mNames(id) + " without its begin");
        }
        return Steinberg::kResultOk;
    }
    bool AnyOpen() const
    {
        for (const auto& [id, count] : mOpen)
            if (count > 0)
                return true;
        return false;
    }
    // Gestures still open once the road has settled: the host would wait for their end.
    void FaultOpenGestures()
    {
        for (auto& [id, count] : mOpen)
            if (count > 0)
            {
                Fault("begin " + mNames(id) + " never ended");
                count = 0;
            }
    }
    void Fault(const std::string& what)
    {
        const std::string line = mRoad + ": " + what;
        if (mSeen.insert(line).second)
            mFaults.push_back(line);
    }

    std::function<std::string(Steinberg::Vst::ParamID)> mNames;
    std::string mRoad = "opening the editor";
    std::vector<std::string> mFaults;
    int mPerforms = 0;

private:
    std::map<Steinberg::Vst::ParamID, int> mOpen;
    std::set<std::string> mSeen;
};

juce::MouseEvent Mouse(juce::Component& component, juce::Point<float> at, int mods, int clicks = 1,
                       juce::Point<float> down = {}, bool dragged = false)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys(mods), 0.0f,
                            0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, dragged ? down : at, now, clicks,
                            dragged);
}

// The ways a user reaches an element, in an order that leaves something to undo: the double
// click (a reset) follows a drag.
struct SRoad
{
    const char* mName;
    std::function<void(SmartComponent&)> mDrive;
};

const std::vector<SRoad>& Roads()
{
    constexpr int kLeft = juce::ModifierKeys::leftButtonModifier;
    constexpr int kRight = juce::ModifierKeys::rightButtonModifier;
    constexpr int kCtrl = juce::ModifierKeys::ctrlModifier;
    constexpr int kShift = juce::ModifierKeys::shiftModifier;
    static const auto centre = [](juce::Component& c) { return c.getLocalBounds().toFloat().getCentre(); };
    static const auto click = [](SmartComponent& c, int mods) {
        const juce::Point<float> at = centre(c);
        c.mouseDown(Mouse(c, at, mods));
        juce::Component::SafePointer<juce::Component> alive(&c);
        if (alive != nullptr)
            c.mouseUp(Mouse(c, at, mods));
    };
    static const auto drag = [](SmartComponent& c, juce::Point<float> by, int mods) {
        const juce::Point<float> at = centre(c);
        juce::Component::SafePointer<juce::Component> alive(&c);
        c.mouseDown(Mouse(c, at, mods));
        for (const float step : {0.5f, 1.0f, -0.5f})
            if (alive != nullptr)
                c.mouseDrag(Mouse(c, at + by * step, mods, 1, at, true));
        if (alive != nullptr)
            c.mouseUp(Mouse(c, at - by * 0.5f, mods, 1, at, true));
    };
    static const std::vector<SRoad> roads = {
        {"click", [](SmartComponent& c) { click(c, kLeft); }},
        {"ctrl click", [](SmartComponent& c) { click(c, kLeft | kCtrl); }},
        {"right click", [](SmartComponent& c) { click(c, kRight); }},
        {"vertical drag", [](SmartComponent& c) { drag(c, {0.0f, -40.0f}, kLeft); }},
        {"double click",
         [](SmartComponent& c) {
             juce::Component::SafePointer<juce::Component> alive(&c);
             click(c, kLeft);
             const juce::Point<float> at = centre(c);
             if (alive != nullptr)
                 c.mouseDown(Mouse(c, at, kLeft, 2));
             if (alive != nullptr)
                 c.mouseUp(Mouse(c, at, kLeft, 2));
             if (alive != nullptr)
                 c.mouseDoubleClick(Mouse(c, at, kLeft, 2));
         }},
        {"horizontal drag", [](SmartComponent& c) { drag(c, {40.0f, 0.0f}, kLeft); }},
        {"shift drag", [](SmartComponent& c) { drag(c, {0.0f, -40.0f}, kLeft | kShift); }},
        {"wheel",
         [](SmartComponent& c) {
             juce::MouseWheelDetails wheel{};
             wheel.deltaY = 0.1f;
             juce::Component::SafePointer<juce::Component> alive(&c);
             for (int step = 0; step < 2 && alive != nullptr; ++step)
                 c.mouseWheelMove(Mouse(c, centre(c), 0), wheel);
         }},
        {"keys",
         [](SmartComponent& c) {
             juce::Component::SafePointer<juce::Component> alive(&c);
             for (const int key : {juce::KeyPress::upKey, juce::KeyPress::downKey, juce::KeyPress::leftKey,
                                   juce::KeyPress::rightKey, juce::KeyPress::returnKey, juce::KeyPress::spaceKey})
                 if (alive != nullptr && c.getWantsKeyboardFocus())
                     c.keyPressed(juce::KeyPress(key));
         }},
    };
    return roads;
}

// The rows of a menu a choice can give, with their texts (a sub-menu's rows under its title).
void ChoosableRows(const std::vector<SMenuItem>& items, const std::string& prefix,
                   std::vector<std::pair<int, std::string>>& rows)
{
    for (const SMenuItem& item : items)
    {
        if (!item.mEnabled)
            continue;
        if (item.mKind == SMenuItem::kSubMenu)
            ChoosableRows(item.mSubItems, prefix + item.mText + " > ", rows);
        else if ((item.mKind == SMenuItem::kItem || item.mKind == SMenuItem::kCustom) && item.mId != 0)
            rows.emplace_back(item.mId, prefix + item.mText);
    }
}

// The seam that removes one control's gesture: the editor's begin and end of one parameter are
// dropped, as a widget that forgot its gesture would leave them out.
class GestureSeamController : public Vexo::VexoController
{
public:
    void BeginParamEdit(int32_t source, uint32_t paramId) override
    {
        if (!Dropped(source, paramId))
            VexoController::BeginParamEdit(source, paramId);
    }
    void EndParamEdit(int32_t source, uint32_t paramId) override
    {
        if (!Dropped(source, paramId))
            VexoController::EndParamEdit(source, paramId);
    }

    uint32_t mDropped = WrapperLib::kInvalidParamId;

private:
    bool Dropped(int32_t source, uint32_t paramId) const
    {
        return paramId == mDropped && source >= WrapperLib::kFirstControllerSource;
    }
};

class VexoEditorGestureCheck : public VexoTest::VexoEditorFixture
{
protected:
    Vexo::VexoController* NewController() override { return mSeam = new GestureSeamController; }

    // Everything the bundle ships (the envelope's shapes, the factory presets): each of their
    // roads is walked too.
    void PrepareResources(const std::string& resources) override
    {
        VexoTest::VexoEditorFixture::PrepareResources(resources);
        std::filesystem::copy(VEXO_RESOURCES_DIR, resources,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
    }

    void SetUp() override
    {
        VexoTest::VexoEditorFixture::SetUp();
        mRecorder.mNames = [this](Steinberg::Vst::ParamID id) { return NameOf(id); };
        ASSERT_EQ(mController->setComponentHandler(&mRecorder), Steinberg::kResultOk);
        JuceKelvoraLib::SetToolkitMenuStandIn(mMenus);
        OpenEditor();
        ASSERT_NE(mBuilder, nullptr);
        ASSERT_NE(mBuilder->GetRootComponent(), nullptr) << mBuilder->GetLastError();
    }

    void TearDown() override
    {
        VexoTest::VexoEditorFixture::TearDown();
        JuceKelvoraLib::SetToolkitMenuStandIn(nullptr);
    }

    std::string NameOf(Steinberg::Vst::ParamID id) const
    {
        for (Steinberg::int32 index = 0; index < mController->getParameterCount(); ++index)
        {
            Steinberg::Vst::ParameterInfo info{};
            if (mController->getParameterInfo(index, info) != Steinberg::kResultOk || info.id != id)
                continue;
            std::string name;
            for (const Steinberg::char16* c = info.title; *c != 0; ++c)
                name += static_cast<char>(*c);
            return "\"" + name + "\"";
        }
        return std::to_string(id);
    }

    // The editor's elements, each with the names of its enclosing elements.
    void Collect(juce::Component& component, const std::string& path,
                 std::vector<std::pair<juce::Component::SafePointer<SmartComponent>, std::string>>& elements)
    {
        std::string here = path;
        if (auto* smart = dynamic_cast<SmartComponent*>(&component))
        {
            here = smart->getName().toStdString();
            if (here.empty())
                here = path + "/(unnamed)";
            elements.emplace_back(smart, here);
        }
        for (juce::Component* child : component.getChildren())
            Collect(*child, here, elements);
    }

    // Lets the road's messages and timers run: at once, then while a gesture waits for its end
    // (a wheel's run ends after a pause), then any gesture still open is a fault.
    void Settle()
    {
        for (int turn = 0; turn < 3; ++turn)
            mFrame.ServeOnce(0);
        if (mRecorder.AnyOpen())
            mFrame.ServeUntil([&] { return !mRecorder.AnyOpen(); });
        mRecorder.FaultOpenGestures();
    }

    // Drives the road, then each row of the menu it opened, opening it again for each.
    void DriveWithMenus(const juce::Component::SafePointer<SmartComponent>& element, const std::string& name,
                        const SRoad& road)
    {
        mMenus->mOnChosen = nullptr;
        mRecorder.mRoad = name + ", " + road.mName;
        road.mDrive(*element);
        Settle();
        if (!mMenus->mOnChosen)
            return;
        std::vector<std::pair<int, std::string>> rows;
        ChoosableRows(mMenus->mItems, "", rows);
        mMenus->Choose(0);
        for (const auto& [id, text] : rows)
        {
            if (element == nullptr)
                return;
            mMenus->mOnChosen = nullptr;
            mRecorder.mRoad = name + ", " + road.mName;
            road.mDrive(*element);
            Settle();
            if (!mMenus->mOnChosen)
                continue;
            mRecorder.mRoad = name + ", " + road.mName + ", menu \"" + text + "\"";
            mMenus->Choose(id);
            Settle();
            // A menu that a choice opens in turn is left unanswered.
            mMenus->Choose(0);
            Settle();
        }
    }

    // Drives every element of the layout every way; the faults of the opening, then those of
    // the walk. Stops at the walk's first fault when asked.
    std::pair<std::vector<std::string>, std::vector<std::string>> WalkTheLayout(bool untilFirstFault)
    {
        std::vector<std::pair<juce::Component::SafePointer<SmartComponent>, std::string>> elements;
        Collect(*mBuilder->GetRootComponent(), "editor", elements);
        EXPECT_GT(elements.size(), 20u) << "the layout's elements were not built: " << mBuilder->GetLastError();
        Settle();
        const std::vector<std::string> opening = mRecorder.mFaults;
        mRecorder.mFaults.clear();

        // An element a road deleted (a rebuilt page) is left; its successor sits in the same layout.
        for (const auto& [element, name] : elements)
            for (const SRoad& road : Roads())
            {
                if (untilFirstFault && !mRecorder.mFaults.empty())
                    return {opening, mRecorder.mFaults};
                if (element != nullptr)
                    DriveWithMenus(element, name, road);
            }
        return {opening, mRecorder.mFaults};
    }

    GestureRecorder mRecorder;
    std::shared_ptr<MenuTest::RecordingPresenter> mMenus = std::make_shared<MenuTest::RecordingPresenter>();
    GestureSeamController* mSeam = nullptr;
};

TEST_F(VexoEditorGestureCheck, EveryValueAnElementOfTheLayoutSendsLiesInsideAGestureOfItsParameterNeedsDisplay)
{
    const auto [opening, walk] = WalkTheLayout(false);

    EXPECT_TRUE(opening.empty()) << ::testing::PrintToString(opening);
    std::string faults;
    for (const std::string& fault : walk)
        faults += "\n  " + fault;
    EXPECT_TRUE(walk.empty()) << walk.size() << " faults:" << faults;
    EXPECT_GT(mRecorder.mPerforms, 0) << "the walk wrote no value at all";
}

// The check catches the fault it was made for: with the gesture of the volume's control removed,
// the walk names the volume's value sent outside a gesture.
TEST_F(VexoEditorGestureCheck, AControlWithoutItsGestureFailsTheCheckNeedsDisplay)
{
    mSeam->mDropped = IdOf("Volume");

    const auto [opening, walk] = WalkTheLayout(true);

    ASSERT_EQ(walk.size(), 1u) << ::testing::PrintToString(walk);
    EXPECT_NE(walk.front().find("perform \"Volume\" outside a gesture of its own"), std::string::npos) << walk.front();
}
} // namespace
#endif
