// The rulers in a whole layout: the registry builds them (no placeholder), a connection makes
// one follow the other's window, and a resize of the editor keeps the zoom and the offset.
#include "../../DeclarativeUI/LayoutTestSupport.h"

#include "jucekelvoralib/src/widgets/time/SyncedTimeRuler.h"
#include "jucekelvoralib/src/widgets/time/TimeRuler.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>

// A namespace of its own: the unity batches share one anonymous namespace.
namespace RulerLayoutTests
{
namespace UI = JuceKelvoraLib::DeclarativeUI;
using JuceKelvoraLib::SyncedTimeRuler;
using JuceKelvoraLib::TimeRuler;

constexpr const char* kLayout = R"(<components x="0" y="0" w="PW" h="PH">
  <smartcomponent title="LeadClip" x="0" y="0" w="400" h="24">
    <timeruler title="Lead" x="0" y="0" w="400" h="24" max_time="10" ruler_height="24"/>
  </smartcomponent>
  <smartcomponent title="FollowClip" x="0" y="40" w="400" h="40">
    <syncedtimeruler title="Follow" x="0" y="0" w="400" h="40" ruler_height="20" length="64" resolution="16"/>
  </smartcomponent>
</components>
<actions><connect title="c" src="Lead" signal="ZoomChanged" dest="Follow" slot="NewZoom"/></actions>)";

class RulerLayout : public LayoutSupport::LayoutTestBase
{
protected:
    void SetUp() override
    {
        LayoutSupport::LayoutTestBase::SetUp();
        NewBuilder();
    }
};

TEST_F(RulerLayout, AConnectedRulerFollowsTheWindowAndAResizeKeepsIt)
{
    ASSERT_TRUE(Build(kLayout)) << mLayout->GetLastError();
    auto* lead = dynamic_cast<TimeRuler*>(Find("Lead"));
    auto* follow = dynamic_cast<SyncedTimeRuler*>(Find("Follow"));
    ASSERT_NE(lead, nullptr);
    ASSERT_NE(follow, nullptr);
    for (const std::string& line : SinkLines())
        EXPECT_EQ(line.find("Placeholder"), std::string::npos) << line;

    UI::SignalSlotEntry slot;
    ASSERT_TRUE(lead->GetSlot("NewZoom", slot));
    boost::any_cast<UI::SlotOf<UI::e_void_double_double>>(slot.object)(0.5, 0.25);
    EXPECT_FLOAT_EQ(follow->GetZoom(), 1.0f) << "a window taken is not sent on";
    EXPECT_EQ(lead->getWidth(), 800);
    EXPECT_EQ(lead->getX(), -200);

    // A drag of 50 pixels to the left scrolls the lead, and the follower with it.
    const auto event = [&](float x, float downX) {
        const juce::Time now = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(),
                                lead->getLocalPoint(lead->getParentComponent(), juce::Point<float>(x, 5.0f)),
                                juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f,
                                0.0f, lead, lead, now,
                                lead->getLocalPoint(lead->getParentComponent(), juce::Point<float>(downX, 5.0f)), now,
                                1, x != downX);
    };
    lead->mouseDown(event(200, 200));
    lead->mouseDrag(event(150, 200));
    lead->mouseUp(event(150, 200));
    EXPECT_EQ(lead->getX(), -250);
    EXPECT_FLOAT_EQ(follow->GetZoom(), 2.0f);
    EXPECT_EQ(follow->getWidth(), 800);
    EXPECT_EQ(follow->getX(), -250);

    // The editor at twice the size: the layout places the rulers anew, the zoom stays.
    mRoot->setSize(1600, 1200);
    EXPECT_EQ(lead->GetReferenceWidth(), 800);
    EXPECT_FLOAT_EQ(lead->GetZoom(), 2.0f);
    EXPECT_EQ(lead->getWidth(), 1600);
    EXPECT_EQ(lead->getX(), -500);
}
} // namespace RulerLayoutTests
