// What the builder's widgets use of the MIDI-learn overlay.
#include "FakeParameterController.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/DeclarativeUI/MidiAssignable.h"

#include <gtest/gtest.h>

#include <memory>

using JuceKelvoraLib::MidiAssignable;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;

TEST(MidiAssignableInit, BindsTheOverlayToItsWidgetAndControllerAndRefusesNoWidget)
{
    UITest::SFakeParam param;
    UITest::FakeParameterController controller(7, param);
    MidiAssignable overlay;
    EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>([&] { overlay.Init(nullptr, nullptr, &controller); })),
              "Cannot have a parent null");
    EXPECT_EQ(controller.mMidiAssignable, nullptr) << "nothing is bound by a refused Init";

    SmartComponent widget("K");
    overlay.Init(nullptr, &widget, &controller);
    EXPECT_EQ(overlay.GetParent(), &widget);
    EXPECT_EQ(overlay.GetController(), &controller);
    EXPECT_EQ(controller.mMidiAssignable, &overlay);
    EXPECT_TRUE(overlay.IsMidiAssignable());
    EXPECT_TRUE(overlay.IsMapTarget());
}
