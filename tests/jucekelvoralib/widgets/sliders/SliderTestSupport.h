#pragma once

// Sliders under test: parameters behind recording controllers whose journal shows every
// begin, end, write and click notification, a builder that makes those controllers, a
// pointer port that records instead of moving the system pointer, and synthetic mouse events
// with explicit modifiers.

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "../../FakeMidiAssignmentManager.h"
#include "../../UiTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SharedComponents.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/widgets/sliders/ISlider.h"
#include "jucekelvoralib/src/widgets/sliders/ModulationManagerDest.h"
#include "jucekelvoralib/src/widgets/sliders/SliderCompositions.h"
#include "jucekelvoralib/src/widgets/sliders/Sliders.h"
#include "tests/support/StubParameterController.h"

#include "basictools/Exception.h"
#include "basictools/math/mapping/PotardMapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace SliderTest
{
using JuceKelvoraLib::AttributesMap;
using JuceKelvoraLib::ISlider;
using JuceKelvoraLib::ISliderTimerHover;
using JuceKelvoraLib::ISliderTimerReset;
namespace UI = JuceKelvoraLib::DeclarativeUI;

struct SParam
{
    std::string mName;
    int32_t mItems = 0;
    float mValue = 0.0f;
    float mDefault = 0.0f;
    bool mResetable = true;
    bool mCcAssignable = true;
    MappingTools::PotardMapping mMapping;
    // The item texts; "item" for each item when empty.
    std::vector<std::string> mItemTexts;
    std::string mUnit;
    // The controller's current item index; the value's item while not set.
    std::optional<int32_t> mItemIndex;
    // Writes throw, as a controller whose parameter went away does.
    bool mRefusesWrites = false;
    // A data parameter's block; the float value's own bytes while not set.
    bool mIsData = false;
    std::vector<uint8_t> mData;
};

// The block of a data parameter: the floats' bytes, in the machine's order.
inline void SetFloatData(SParam& param, const std::vector<float>& values)
{
    param.mIsData = true;
    param.mData.resize(values.size() * sizeof(float));
    if (!values.empty())
        std::memcpy(param.mData.data(), values.data(), param.mData.size());
}

inline void SetByteData(SParam& param, const std::vector<uint8_t>& bytes)
{
    param.mIsData = true;
    param.mData = bytes;
}

inline std::string Text(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// The parameters by id and what was done to them, in order: "begin 7", "end 7",
// "set 7 0.25", "click 7".
struct SModel
{
    std::map<uint32_t, SParam> mParams;
    std::vector<std::string> mJournal;
    int mLiveControllers = 0;

    std::vector<float> Writes(uint32_t id) const
    {
        std::vector<float> writes;
        const std::string prefix = "set " + std::to_string(id) + " ";
        for (const std::string& line : mJournal)
            if (line.rfind(prefix, 0) == 0)
                writes.push_back(std::stof(line.substr(prefix.size())));
        return writes;
    }
    // The journal without its writes: the gestures alone.
    std::vector<std::string> Gestures() const
    {
        std::vector<std::string> gestures;
        for (const std::string& line : mJournal)
            if (line.rfind("begin", 0) == 0 || line.rfind("end", 0) == 0)
                gestures.push_back(line);
        return gestures;
    }
};

// The parameter of that id, named, at that value, with that many items.
inline SParam& AddParam(SModel& model, uint32_t id, const std::string& name, float value, int32_t items)
{
    SParam& param = model.mParams[id];
    param.mName = name;
    param.mValue = value;
    param.mItems = items;
    return param;
}

class RecordingController : public TestStubs::StubParameterController
{
public:
    RecordingController(SModel& model, uint32_t id) : StubParameterController(id, ""), mModel(model)
    {
        ++mModel.mLiveControllers;
    }
    ~RecordingController() override { --mModel.mLiveControllers; }

    SParam& P() const { return mModel.mParams[mParamId]; }
    float GetValue() override { return P().mValue; }
    void GetData(const void*& bytes, uint64_t& size) override
    {
        if (P().mIsData)
        {
            bytes = P().mData.data();
            size = P().mData.size();
            return;
        }
        bytes = &P().mValue;
        size = sizeof(float);
    }
    bool HasItems() const override { return P().mItems > 0; }
    int32_t GetItemCount() const override { return P().mItems; }
    int32_t GetItemIndex() override
    {
        if (P().mItemIndex)
            return *P().mItemIndex;
        return P().mItems > 1 ? static_cast<int32_t>(std::lround(P().mValue * static_cast<float>(P().mItems - 1))) : 0;
    }
    bool IsResetable() const override { return P().mResetable; }
    float GetDefaultValue() override { return P().mDefault; }
    const std::string& GetName() const override { return P().mName; }
    const std::string& GetDisplayName() override { return P().mName; }
    std::string GetDefaultDisplayName() const override { return P().mName; }
    std::string GetValueText() override { return Text(P().mValue); }
    const std::string& GetUnit() const override { return P().mUnit; }
    std::vector<std::string> GetItems() const override
    {
        if (!P().mItemTexts.empty())
            return P().mItemTexts;
        return std::vector<std::string>(static_cast<size_t>(P().mItems), "item");
    }
    const MappingTools::PotardMapping& GetMapping() const override { return P().mMapping; }
    bool IsMidiAssignable() const override { return P().mCcAssignable; }
    bool IsDataParameter() const override { return P().mIsData; }
    uint64_t GetDataSize() const override { return P().mIsData ? P().mData.size() : 4; }
    bool BeginEdit() override
    {
        mModel.mJournal.push_back("begin " + std::to_string(mParamId));
        return true;
    }
    bool EndEdit() override
    {
        mModel.mJournal.push_back("end " + std::to_string(mParamId));
        return true;
    }
    bool SelectForMidiAssignment(bool, bool) override
    {
        mModel.mJournal.push_back("click " + std::to_string(mParamId));
        return false;
    }
    // A data write replaces the block and is journaled as "data 7 f0 f1 ..." (its floats).
    void SetData(const void* bytes, uint32_t size, bool) override
    {
        SParam& param = P();
        param.mIsData = true;
        param.mData.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + size);
        std::string line = "data " + std::to_string(mParamId);
        for (size_t at = 0; at + sizeof(float) <= param.mData.size(); at += sizeof(float))
        {
            float value = 0.0f;
            std::memcpy(&value, param.mData.data() + at, sizeof value);
            line += " " + Text(value);
        }
        mModel.mJournal.push_back(line);
    }
    void SetValue(float value, bool) override
    {
        if (P().mRefusesWrites)
            throw CException("write refused", "RecordingController", __LINE__);
        P().mValue = value;
        mModel.mJournal.push_back("set " + std::to_string(mParamId) + " " + Text(value));
    }

private:
    SModel& mModel;
};

// Makes recording controllers; parameters are found by name.
class SliderBuilder : public UI::UIBuilder
{
public:
    explicit SliderBuilder(SModel& model) : UIBuilder(nullptr, nullptr, nullptr, 0, &JuceKelvoraLib::Catalogue::BuiltInElements()), mModel(model)
    {
        mShared.mBuilder = this;
        mShared.mGetParamId = [this](const std::string&, const std::string& name, bool&) {
            for (const auto& [id, param] : mModel.mParams)
                if (param.mName == name)
                    return id;
            return 0xFFFFFFFFu;
        };
    }
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, UI::SmartComponent*,
                                                                    UI::IViewControlled*) override
    {
        return new RecordingController(mModel, id);
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController* controller, uint32_t id) override
    {
        if (controller != nullptr)
            controller->mParamId = id;
    }
    UI::SShared& Shared() { return mShared; }

private:
    SModel& mModel;
};

// The modulation manager as its destinations see it: it tells each its index once, and on a
// source's selection rebinds the amount (and activation) entries to the source's parameters,
// each rebinding storing the id and then telling the slider, before it switches the display on.
class FakeModulationManager
{
public:
    void Add(ISlider& slider)
    {
        auto& destination = dynamic_cast<JuceKelvoraLib::ModulationManagerDest&>(slider);
        destination.SetDestIndex(mDestinations.size());
        mDestinations.push_back({&slider, &destination});
    }
    void SelectSource(uint32_t amountId, uint32_t activatedId = UI::kCurrentParamId)
    {
        for (const SDestination& each : mDestinations)
        {
            each.mSlider->SetParamIdForIndex(each.mDestination->GetModAmountParamIdx(), amountId);
            const int32_t activated = each.mDestination->GetModActivatedParamIdx();
            if (activated >= 0 && activatedId != UI::kCurrentParamId)
                each.mSlider->SetParamIdForIndex(activated, activatedId);
            each.mDestination->SetHasModulation(true);
        }
    }
    void SelectNone()
    {
        for (const SDestination& each : mDestinations)
            each.mDestination->SetHasModulation(false);
    }

private:
    struct SDestination
    {
        ISlider* mSlider;
        JuceKelvoraLib::ModulationManagerDest* mDestination;
    };
    std::vector<SDestination> mDestinations;
};

class RecordingPointerPort : public JuceKelvoraLib::ISliderPointerPort
{
public:
    bool CanMoveUnbounded(const juce::MouseEvent&) override { return true; }
    void SetUnbounded(const juce::MouseEvent&, bool unbounded) override { mUnbounded.push_back(unbounded); }
    void MovePointerTo(juce::Point<float> position) override { mMoves.push_back(position); }

    std::vector<bool> mUnbounded;
    std::vector<juce::Point<float>> mMoves;
};

class XmlNode
{
public:
    explicit XmlNode(const std::string& text) : mText(text) { mDocument.parse<0>(mText.data()); }
    const XmlTools::Node* Root() const { return mDocument.first_node(); }

private:
    std::string mText;
    XmlTools::Document mDocument;
};

// Calls the component's string slot of that name; false when it has none of that signature.
inline bool CallStringSlot(UI::SmartComponent& component, const std::string& name, const std::string& text)
{
    UI::SignalSlotEntry entry;
    if (!component.GetSlot(name, entry) || entry.type != UI::e_void_string)
        return false;
    boost::any_cast<UI::Slot<void(const std::string&)>>(entry.object)(text);
    return true;
}

// The component painted into an image of its own size.
inline juce::Image SnapshotOf(juce::Component& component)
{
    return component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
}

// Records the areas a visible component asks to repaint (JUCE hands them to the component's
// cached image first). The image paints nothing: no snapshot while a recorder lives.
class RepaintRecorder
{
public:
    explicit RepaintRecorder(juce::Component& component) : mComponent(component)
    {
        component.setVisible(true);
        // The component owns its cached image.
        component.setCachedComponentImage(new Image(*this));
        // Only what follows counts, not the repaint of taking the image.
        mAreas.clear();
    }
    ~RepaintRecorder() { mComponent.setCachedComponentImage(nullptr); }
    RepaintRecorder(const RepaintRecorder&) = delete;
    RepaintRecorder& operator=(const RepaintRecorder&) = delete;

    std::vector<juce::Rectangle<int>> mAreas;

private:
    class Image : public juce::CachedComponentImage
    {
    public:
        explicit Image(RepaintRecorder& recorder) : mRecorder(recorder) {}
        void paint(juce::Graphics&) override {}
        bool invalidateAll() override
        {
            mRecorder.mAreas.push_back(mRecorder.mComponent.getLocalBounds());
            return false;
        }
        bool invalidate(const juce::Rectangle<int>& area) override
        {
            mRecorder.mAreas.push_back(area);
            return false;
        }
        void releaseResources() override {}

    private:
        RepaintRecorder& mRecorder;
    };

    juce::Component& mComponent;
};

// The element names of the eight views.
inline const char* const kViewNames[] = {"slider",      "softbar",     "softknob",   "softimageknob",
                                         "slidingknob", "imageslider", "textslider", "imagetextslider"};

constexpr int kCtrl = juce::ModifierKeys::ctrlModifier;
constexpr int kShift = juce::ModifierKeys::shiftModifier;
constexpr int kLeft = juce::ModifierKeys::leftButtonModifier;

// A mouse event on the component at (x, y), pressed at (downX, downY).
inline juce::MouseEvent Event(juce::Component& component, float x, float y, int mods = kLeft, float downX = 0.0f,
                              float downY = 0.0f, int clicks = 1, bool dragged = false)
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {x, y}, juce::ModifierKeys(mods),
                            0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, juce::Time::getCurrentTime(),
                            {downX, downY}, juce::Time::getCurrentTime(), clicks, dragged);
}

inline juce::MouseWheelDetails Wheel(float deltaY, float deltaX = 0.0f)
{
    juce::MouseWheelDetails wheel;
    wheel.deltaX = deltaX;
    wheel.deltaY = deltaY;
    wheel.isReversed = false;
    wheel.isSmooth = false;
    wheel.isInertial = false;
    return wheel;
}

class SliderFixture : public UiTest::JuceUiTest
{
protected:
    void SetUp() override
    {
        UiTest::JuceUiTest::SetUp();
        mBuilder = std::make_unique<SliderBuilder>(mModel);
    }
    void TearDown() override
    {
        mBuilder.reset();
        UiTest::JuceUiTest::TearDown();
    }

    SParam& Param(uint32_t id, const std::string& name, float value = 0.0f, int32_t items = 0)
    {
        return AddParam(mModel, id, name, value, items);
    }

    // The element built through the factory, w x h, with the pointer port recording. The
    // layout gives at least 1 x 1; the component gets w x h, 0 included.
    std::unique_ptr<ISlider> Build(const std::string& element, int w = 120, int h = 120)
    {
        // The geometry every component element carries, right after the element's name.
        std::string placed = element;
        placed.insert(placed.find_first_of(" />"), " x=\"0\" y=\"0\" w=\"" + std::to_string(std::max(w, 1)) + "\" h=\"" +
                                                       std::to_string(std::max(h, 1)) + "\"");
        const XmlNode xml(placed);
        std::unique_ptr<ISlider> slider(
            JuceKelvoraLib::CreateSlider(xml.Root(), "K", &mLearnManager, mBuilder->Shared()));
        // What the builder reads of every component once the factory has returned.
        UI::SmartComponent::GetSmartComponentAttribute(xml.Root(), *slider, mBuilder->Shared());
        slider->setBounds(0, 0, w, h);
        slider->UpdateAfterChildrenLoading();
        slider->SetPointerPort(&mPort);
        return slider;
    }

    // The CException text of building the element, without its "(file:line)".
    std::string BuildError(const std::string& element)
    {
        try
        {
            Build(element);
        }
        catch (const CException& e)
        {
            const std::string text = e.what();
            const size_t open = text.rfind('(');
            return open == std::string::npos ? text : text.substr(0, open);
        }
        return "built";
    }

    // Press at (x, y0), drag to each y in turn, release at the last.
    void DragVertically(ISlider& slider, float y0, const std::vector<float>& ys, int mods = kLeft)
    {
        slider.mouseDown(Event(slider, 10, y0, mods, 10, y0));
        for (float y : ys)
            slider.mouseDrag(Event(slider, 10, y, mods, 10, y0, 1, true));
        slider.mouseUp(Event(slider, 10, ys.empty() ? y0 : ys.back(), mods, 10, y0, 1, !ys.empty()));
    }

    SModel mModel;
    std::unique_ptr<SliderBuilder> mBuilder;
    UiTest::FakeMidiAssignmentManager mLearnManager;
    RecordingPointerPort mPort;
};
} // namespace SliderTest
