#pragma once

// The time rulers under test: made by their factories from layout snippets inside a clipping
// parent of the reference width, a recorder connected to their signals before the children are
// loaded, a recording pointer port, pointer events placed in the parent's coordinates (the
// ruler moves under the pointer while it scrolls), the marks of a paint collected through the
// graduation walks, and a graphics context that counts the one-pixel ticks per column.

#include "../sliders/SliderTestSupport.h"
#include "../DisplayWidgetTestSupport.h"

#include "jucekelvoralib/src/widgets/time/SyncedTimeRuler.h"
#include "jucekelvoralib/src/widgets/time/TimeRuler.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace RulerTest
{
namespace UI = JuceKelvoraLib::DeclarativeUI;
using JuceKelvoraLib::SyncableTimeRuler;
using JuceKelvoraLib::SyncedTimeRuler;
using JuceKelvoraLib::SyncedTimeRulerControlled;
using JuceKelvoraLib::TimeRuler;

const juce::Colour kFg(0xFFFF0000);
const juce::Colour kBg(0xFF0000FF);
// The colours as a snapshot's pixel reads them.
constexpr uint32_t kFgPixel = 0xFFFF0000u;
constexpr uint32_t kBgPixel = 0xFF0000FFu;

struct SSignal
{
    std::string mName;
    double mVisible = 0.0;
    double mOffset = 0.0;
};

// Receives "ZoomChanged" and "AutoZoomReset" in order.
class SignalRecorder : public UI::SmartComponent
{
public:
    SignalRecorder() : SmartComponent("recorder")
    {
        RegisterSlot("Zoom", UI::e_void_double_double, UI::SlotOf<UI::e_void_double_double>([this](double v, double o) {
                         mSignals.push_back({"ZoomChanged", v, o});
                     }));
        RegisterSlot("AutoZoomReset", UI::e_void_void,
                     UI::SlotOf<UI::e_void_void>([this] { mSignals.push_back({"AutoZoomReset"}); }));
    }
    std::vector<SSignal> Take()
    {
        std::vector<SSignal> taken;
        taken.swap(mSignals);
        return taken;
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const SSignal& signal : Take())
            names.push_back(signal.mName);
        return names;
    }

private:
    std::vector<SSignal> mSignals;
};

// The slot of that name on the component, called.
template <UI::FunctionType kType, class... Args>
void CallSlot(UI::SmartComponent& component, const std::string& name, Args... args)
{
    UI::SignalSlotEntry entry;
    ASSERT_TRUE(component.GetSlot(name, entry)) << name;
    ASSERT_EQ(entry.type, kType) << name;
    boost::any_cast<UI::SlotOf<kType>>(entry.object)(args...);
}

struct SLabel
{
    int mX;
    std::string mText;
    bool operator==(const SLabel& other) const { return mX == other.mX && mText == other.mText; }
};

inline std::ostream& operator<<(std::ostream& out, const SLabel& label)
{
    return out << "(" << label.mX << ", \"" << label.mText << "\")";
}

// The marks of a plain ruler's paint, in order.
class TimeMarks : public JuceKelvoraLib::ITimeMarkSink
{
public:
    void Tick(int x, int length) override { mTicks.emplace_back(x, length); }
    void Label(int x, std::string_view text) override { mLabels.push_back({x, std::string(text)}); }

    std::vector<std::pair<int, int>> mTicks;
    std::vector<SLabel> mLabels;
};

// The marks of a synced ruler's paint, in order: labels and (x, level) of the ticks.
class SyncedMarks : public JuceKelvoraLib::SyncedTimeGrid::ISyncedMarkSink
{
public:
    void Label(int x, std::string_view text) override { mLabels.push_back({x, std::string(text)}); }
    void Tick(int x, int level) override { mTicks.emplace_back(x, level); }

    std::vector<SLabel> mLabels;
    std::vector<std::pair<int, int>> mTicks;
};

// The software renderer, counting the one-pixel-wide rectangles it fills per column.
class TickCountingContext : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit TickCountingContext(const juce::Image& image) : LowLevelGraphicsSoftwareRenderer(image) {}
    void fillRect(const juce::Rectangle<int>& area, bool replace) override
    {
        if (area.getWidth() == 1)
            ++mTicksPerColumn[area.getX()];
        LowLevelGraphicsSoftwareRenderer::fillRect(area, replace);
    }
    int MostInOneColumn() const
    {
        int most = 0;
        for (const auto& [column, count] : mTicksPerColumn)
            most = std::max(most, count);
        return most;
    }

    std::map<int, int> mTicksPerColumn;
};

class RulerFixture : public DisplayTest::DisplayFixture
{
protected:
    void TearDown() override
    {
        mRuler.reset();
        DisplayTest::DisplayFixture::TearDown();
    }

    // The element made by the factory at (0, 0, width, height) in a parent of that size, as
    // the builder makes it; the recorder hears its signals from the start.
    template <class T = TimeRuler, class Factory = decltype(&TimeRuler::Create)>
    T* Build(const std::string& element, int width = 400, int height = 40, Factory factory = &TimeRuler::Create)
    {
        std::string placed = element;
        placed.insert(placed.find_first_of(" />"), " x=\"0\" y=\"0\" w=\"" + std::to_string(width) + "\" h=\"" +
                                                       std::to_string(height) + "\"");
        const UITest::Xml xml(placed);
        mRuler.reset();
        mRuler.reset(factory(xml.Root(), "r", Shared()));
        UI::SmartComponent::GetSmartComponentAttribute(xml.Root(), *mRuler, Shared());
        auto* ruler = dynamic_cast<T*>(mRuler.get());
        EXPECT_NE(ruler, nullptr) << element;
        if (ruler == nullptr)
            return nullptr;
        mParent.setBounds(0, 0, width, height);
        mParent.addAndMakeVisible(ruler);
        EXPECT_TRUE(UI::SignalConnector(ruler, &mRecorder).Connect("ZoomChanged", "Zoom"));
        EXPECT_TRUE(UI::SignalConnector(ruler, &mRecorder).Connect("AutoZoomReset", "AutoZoomReset"));
        ruler->SetPointerPort(&mPort);
        ruler->setBounds(0, 0, width, height);
        ruler->UpdateAfterChildrenLoading();
        return ruler;
    }

    // The factory's error text for the element, without its source location.
    template <class Factory = decltype(&TimeRuler::Create)>
    std::string BuildError(const std::string& element, Factory factory = &TimeRuler::Create)
    {
        const UITest::Xml xml(element);
        return UITest::MessageOf(UITest::ThrownText<CException>([&] {
            std::unique_ptr<UI::SmartComponent> made(factory(xml.Root(), "r", Shared()));
        }));
    }

    // A pointer event at a point of the parent, pressed at another.
    juce::MouseEvent At(juce::Point<float> at, juce::Point<float> pressedAt, int clicks = 1)
    {
        const juce::Time now = juce::Time::getCurrentTime();
        const juce::Point<float> local = mRuler->getLocalPoint(&mParent, at);
        const juce::Point<float> down = mRuler->getLocalPoint(&mParent, pressedAt);
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), local,
                                juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f,
                                0.0f, mRuler.get(), mRuler.get(), now, down, now, clicks, at != pressedAt);
    }
    // Press at the first point, drag through the others; no release.
    void Press(juce::Point<float> at) { mRuler->mouseDown(At(at, at)); }
    void DragTo(juce::Point<float> at, juce::Point<float> pressedAt) { mRuler->mouseDrag(At(at, pressedAt)); }
    void Release(juce::Point<float> at, juce::Point<float> pressedAt) { mRuler->mouseUp(At(at, pressedAt)); }

    static juce::Image Snapshot(juce::Component& component)
    {
        return component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
    }
    // The plain marks of the whole ruler.
    static TimeMarks MarksOf(const TimeRuler& ruler)
    {
        TimeMarks marks;
        JuceKelvoraLib::VisitTimeMarks(ruler.GetTimeScale(), ruler.getLocalBounds(), marks);
        return marks;
    }
    static SyncedMarks SyncedMarksOf(const SyncedTimeRuler& ruler)
    {
        SyncedMarks marks;
        JuceKelvoraLib::SyncedTimeGrid::VisitSyncedMarks(ruler.GetSyncedScale(), ruler.getLocalBounds(), marks);
        return marks;
    }

    juce::Component mParent;
    SignalRecorder mRecorder;
    SliderTest::RecordingPointerPort mPort;
    std::unique_ptr<UI::SmartComponent> mRuler;
};
} // namespace RulerTest
