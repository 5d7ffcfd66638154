/*
 * Builds small tip layouts from strings and lets tests watch what the widgets read from and write
 * to their parameters. TipBuilder gives each widget a TipController, which enters itself in the
 * one STipModel that the fixture owns. Controller writes are stored, recorded and then passed on
 * by Notify, while the model's own setters store and notify without recording. The string helpers
 * compose the elements, and BuildTips wraps them in a frame and builds them. The model must be
 * filled before a layout is built and must outlive the layout, because the controllers refer to
 * it.
 */
#pragma once

// Sound design tip layouts built by the builder on a model of parameters: three switches and
// region data parameters (two floats). A write through any controller reaches every other
// view bound to the same id, as the editor's parameter model does, and reaches the writer
// too when it asks for notification.

#include "../../DeclarativeUI/LayoutTestSupport.h"
#include "../../DeclarativeUI/ViewControlledTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/widgets/tooltips/HighlightContainer.h"
#include "jucekelvoralib/src/widgets/tooltips/HighlightOverlay.h"
#include "jucekelvoralib/src/widgets/sliders/Highlightable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace HighlightTest
{
using namespace LayoutSupport;
using JuceKelvoraLib::HighlightContainer;
using JuceKelvoraLib::HighlightOverlay;
namespace UI = JuceKelvoraLib::DeclarativeUI;

// GetParamIdFromName gives these ids for the names used in the layouts. They are the keys of the
// model's maps, so they must differ from each other.
constexpr uint32_t kOnId = 1;
constexpr uint32_t kEditId = 2;
constexpr uint32_t kHoverId = 3;
constexpr uint32_t kRegionId = 4;
constexpr uint32_t kRegion2Id = 5;
constexpr uint32_t kSliderRegionId = 14;

class TipController;

struct STipModel
{
    // Needed by the FakeController base class; the values the tips work with are in the maps
    // below.
    ViewTest::SFakeModel mFake;
    std::map<uint32_t, float> mValues;
    // An id with an entry here counts as a data parameter, whatever the entry holds. The region
    // ids must therefore be filled in before the widgets ask.
    std::map<uint32_t, std::vector<unsigned char>> mData;
    // Values written through a controller, in order. Changes made with the model's SetValue are
    // left out, so an empty list means that no widget wrote a value.
    std::vector<std::pair<uint32_t, float>> mWrites;
    std::vector<std::pair<uint32_t, std::pair<float, float>>> mDataWrites;
    // The living controllers, not owned: each adds itself when constructed and takes itself out
    // when destroyed. The set is ordered by address, so tests must not count on the order in which
    // views are told.
    std::set<TipController*> mControllers;

    void Notify(uint32_t id, const TipController* skip);
    // A change from elsewhere (a preset load): the value, then every bound view hears it.
    void SetValue(uint32_t id, float value)
    {
        // Stored before the notification, because a view reads the value back through its
        // controller when it hears of the change.
        mValues[id] = value;
        Notify(id, nullptr);
    }
    // Stores the two floats as eight raw bytes, the form in which GetData hands them out. (-1, -1)
    // stands for no region.
    void SetRegion(uint32_t id, float low, float high)
    {
        const float values[2] = {low, high};
        auto& bytes = mData[id];
        bytes.resize(sizeof values);
        std::memcpy(bytes.data(), values, sizeof values);
        Notify(id, nullptr);
    }
    // Throws std::out_of_range for an id without data. The stored entry must hold at least eight
    // bytes, because that many are copied.
    std::pair<float, float> Region(uint32_t id)
    {
        float values[2] = {0, 0};
        std::memcpy(values, mData.at(id).data(), sizeof values);
        return {values[0], values[1]};
    }
};

class TipController : public ViewTest::FakeController
{
public:
    TipController(STipModel& model, uint32_t id, UI::IViewControlled* view)
        : FakeController(model.mFake, id), mModel(model), mView(view)
    {
        mModel.mControllers.insert(this);
    }
    ~TipController() override { mModel.mControllers.erase(this); }

    // An id that was never set reads as 0, since the map creates the entry.
    float GetValue() override { return mModel.mValues[mParamId]; }
    // Hands out a pointer into the model, not a copy, so it holds until that parameter's data is
    // next replaced. An id without data gives the four bytes of its plain value instead.
    void GetData(const void*& bytes, uint64_t& size) override
    {
        auto found = mModel.mData.find(mParamId);
        if (found == mModel.mData.end())
        {
            bytes = &mModel.mValues[mParamId];
            size = sizeof(float);
            return;
        }
        bytes = found->second.data();
        size = found->second.size();
    }
    bool IsDataParameter() const override { return mModel.mData.count(mParamId) != 0; }
    void SetValue(float value, bool notify) override
    {
        mModel.mValues[mParamId] = value;
        mModel.mWrites.emplace_back(mParamId, value);
        // With notify the skipped controller is null, so the writer's own view hears the change
        // too. Without it every other view on the id still does.
        mModel.Notify(mParamId, notify ? nullptr : this);
    }
    void SetData(const void* bytes, uint32_t size, bool notify) override
    {
        const auto* first = static_cast<const unsigned char*>(bytes);
        mModel.mData[mParamId].assign(first, first + size);
        // Region reads back the bytes stored on the line before, so the order matters. It needs
        // two floats; data of another size is recorded as (0, 0).
        mModel.mDataWrites.emplace_back(mParamId, size == 8 ? mModel.Region(mParamId) : std::make_pair(0.f, 0.f));
        mModel.Notify(mParamId, notify ? nullptr : this);
    }

    STipModel& mModel;
    // May be null; Notify passes over such a controller.
    UI::IViewControlled* mView;
};

// Defined down here because it needs the complete TipController.
inline void STipModel::Notify(uint32_t id, const TipController* skip)
{
    // A view may create or destroy controllers while it reacts. The loop therefore runs over a
    // copy, and each pointer is looked up in the living set before it is used. Controllers created
    // during the loop are not told of this change.
    const std::vector<TipController*> controllers(mControllers.begin(), mControllers.end());
    for (TipController* controller : controllers)
        if (mControllers.count(controller) != 0 && controller != skip && controller->mParamId == id &&
            controller->mView != nullptr)
            controller->mView->OnParamValueChanged(id);
}

class TipBuilder : public LayoutBuilder
{
public:
    TipBuilder(JuceKelvoraLib::IPresetManager* presets, JuceKelvoraLib::IMidiAssignmentManager* midi,
               SmartComponent* root, STipModel& model)
        : LayoutBuilder(presets, midi, root, 0), mModel(model)
    {
    }
    // The constructor enters the new controller in the model, so nothing more is needed here for
    // it to be notified.
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, SmartComponent*,
                                                                    UI::IViewControlled* view) override
    {
        return new TipController(mModel, id, view);
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController* controller, uint32_t id) override
    {
        // Changing the id is enough: Notify compares the current id each time, so the view hears
        // the new parameter from now on and the old one no more.
        controller->mParamId = id;
    }
    uint32_t GetParamIdFromName(const std::string&, const std::string& name, bool&) override
    {
        static const std::map<std::string, uint32_t> ids = {{"On", kOnId},         {"Edit", kEditId},
                                                            {"Hover", kHoverId},   {"Region", kRegionId},
                                                            {"Region2", kRegion2Id}, {"SliderRegion", kSliderRegionId}};
        const auto found = ids.find(name);
        // An unknown name gives 0xFFFFFFFF and no error here. The flag parameter is left as the
        // caller set it.
        return found == ids.end() ? 0xFFFFFFFFu : found->second;
    }

private:
    STipModel& mModel;
};

// A slider as a highlight container sees it: its region parameter, and a region created at
// its value (value, value + 0.25) when none is set.
class FakeKnob : public SmartComponent, public JuceKelvoraLib::Highlightable
{
public:
    FakeKnob(const std::string& name, STipModel& model) : SmartComponent(name), mModel(model) {}
    uint32_t GetHighlightParamId() override { return kSliderRegionId; }
    void InitHighlight() override
    {
        // Counts each call, also one that finds a region already set. With the default value 0.3
        // the first call creates (0.3, 0.55), and a second one leaves it alone.
        ++mInitCount;
        if (mModel.Region(kSliderRegionId).first == -1.0f)
            mModel.SetRegion(kSliderRegionId, mValue, mValue + 0.25f);
    }
    void RemoveHighlight() override {}

    STipModel& mModel;
    float mValue = 0.3f;
    int mInitCount = 0;
};

// The bindings of a container as child elements. An empty region name leaves out the region
// binding, and withHover set to false leaves out the hover switch, for layouts that lack one.
inline std::string Roles(const std::string& region = "Region", bool withHover = true)
{
    std::string roles = R"(<multiple_params param="On" title="highlight-on"/>)"
                        R"(<multiple_params param="Edit" title="highlight-edit"/>)";
    if (withHover)
        roles += R"(<multiple_params param="Hover" title="highlight-hover"/>)";
    if (!region.empty())
        roles += R"(<multiple_params param=")" + region + R"(" title="highlighted-region"/>)";
    return roles;
}

// The extra text lands inside the tag, so it must be attributes and not child elements. The space
// after bg-color keeps the two apart.
inline std::string Overlay(const std::string& extra = "")
{
    return R"(<highlight_overlay title="Highlight Overlay" x="0" y="0" w="300" h="200" bg-color="A0000000" )" +
           extra + "/>";
}

// A container with its target inside; attributes go on the container.
inline std::string Container(const std::string& name, const std::string& attributes, const std::string& inside,
                             const std::string& roles = Roles(), const std::string& bounds =
                                                                        R"(x="20" y="20" w="60" h="40")")
{
    // With the default bounds, a Target inside starts at (20 + 10, 20 + 5) = (30, 25) in the frame
    // and ends at (70, 55).
    return R"(<highlightcontainer title=")" + name + "\" " + bounds + " " + attributes + ">" + roles + inside +
           "</highlightcontainer>";
}

inline std::string Target(const std::string& name, const std::string& extra = "")
{
    return R"(<smartcomponent title=")" + name + R"(" x="10" y="5" w="40" h="30" )" + extra + "/>";
}

// This element name is known to the mCustomWidget hook set in MakeBuilder, so it needs a builder
// from there.
inline std::string Knob(const std::string& name)
{
    return R"(<fakeknob title=")" + name + R"(" x="10" y="5" w="40" h="30"/>)";
}

class TipFixture : public LayoutTestBase
{
protected:
    void SetUp() override
    {
        LayoutTestBase::SetUp();
        for (uint32_t id : {kOnId, kEditId, kHoverId})
            mModel.mValues[id] = 0.0f;
        // The three regions start as data parameters without a mark. This comes before
        // MakeBuilder, so the first layout already finds them.
        for (uint32_t id : {kRegionId, kRegion2Id, kSliderRegionId})
        {
            const float none[2] = {-1.0f, -1.0f};
            mModel.mData[id].assign(reinterpret_cast<const unsigned char*>(none),
                                    reinterpret_cast<const unsigned char*>(none) + sizeof none);
        }
        MakeBuilder();
    }
    void TearDown() override
    {
        // The layout and the root belong to the base class and would outlive mModel, a member of
        // this class. Controllers destroyed that late would take themselves out of a model that is
        // gone, so both are dropped here.
        mLayout.reset();
        mRoot.reset();
        LayoutTestBase::TearDown();
    }

    // Also called in the middle of a test to start again. The old layout goes before the root it
    // was built on, and the model keeps its values and recorded writes.
    void MakeBuilder()
    {
        mLayout.reset();
        mRoot = std::make_unique<SmartComponent>("root");
        mRoot->setSize(800, 600);
        mLayout = std::make_unique<TipBuilder>(&mPresets, &mMidi, mRoot.get(), mModel);
        mLayout->SetResourcesPath(mDir.Path() + "/");
        // Null leaves any other element to the builder. The map keeps plain pointers without
        // owning the knobs, so an entry is good for as long as its layout lives.
        mLayout->mCustomWidget = [this](const XmlTools::Node* element, const std::string& name) -> SmartComponent* {
            if (UI::LayoutXml::NameOf(element) != "fakeknob")
                return nullptr;
            auto* knob = new FakeKnob(name, mModel);
            mKnobs[name] = knob;
            return knob;
        };
    }

    // The components wrapped in the editor's frame.
    bool BuildTips(const std::string& components, const std::string& actions = "")
    {
        // The frame fills the 800 by 600 root from (0, 0), so coordinates in the components are
        // also root coordinates. The actions follow the components they refer to.
        return Build(R"(<components x="0" y="0" w="800" h="600">)" + components + "</components>" + actions);
    }

    // Null when the name is missing or belongs to another type of component.
    HighlightContainer* ContainerNamed(const std::string& name)
    {
        return dynamic_cast<HighlightContainer*>(Find(name));
    }
    HighlightOverlay* TheOverlay() { return dynamic_cast<HighlightOverlay*>(Find("Highlight Overlay")); }

    // A single left click without dragging, with the given component as both the receiver and the
    // origin of the event.
    static juce::MouseEvent Event(juce::Component& component, juce::Point<float> at)
    {
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                                juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f,
                                0.0f, &component, &component, juce::Time::getCurrentTime(), at,
                                juce::Time::getCurrentTime(), 1, false);
    }
    // A click on the button, as the toolkit delivers it.
    static void Click(juce::Component& component)
    {
        // The centre keeps the release inside the component.
        const juce::Point<float> centre = component.getLocalBounds().getCentre().toFloat();
        component.mouseDown(Event(component, centre));
        component.mouseUp(Event(component, centre));
    }

    STipModel mModel;
    std::map<std::string, FakeKnob*> mKnobs;
};
} // namespace HighlightTest
