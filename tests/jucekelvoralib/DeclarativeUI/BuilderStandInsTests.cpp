// What the builder's widgets use of the MIDI-learn overlay and the parameter tooltips.
#include "FakeParameterController.h"

#include "jucekelvoralib/src/DeclarativeUI/SharedComponents.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent.h"
#include "jucekelvoralib/src/Midi/MidiAssignable.h"

#include <gtest/gtest.h>

#include <memory>

using JuceKelvoraLib::MidiAssignable;
using JuceKelvoraLib::ParamTooltipManager;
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

TEST(ParamTooltipManagerAddComponent, RegistersAnOwnerOnceAndForgetsDeletedOwners)
{
    JuceKelvoraLib::MessageManagerControlled display("Message Manager");
    ParamTooltipManager manager(&display);
    auto owner = std::make_unique<SmartComponent>("K");
    SmartComponent other("L");
    ParamTooltipManager::AddComponent(&manager, owner.get(), nullptr);
    ParamTooltipManager::AddComponent(&manager, owner.get(), nullptr);
    ParamTooltipManager::AddComponent(nullptr, &other, nullptr);
    ParamTooltipManager::AddComponent(&manager, nullptr, nullptr);
    EXPECT_EQ(manager.GetRegisteredCount(), 1u) << "a second registration changes nothing";
    EXPECT_TRUE(manager.IsRegistered(owner.get()));
    EXPECT_FALSE(manager.IsRegistered(&other));

    const SmartComponent* gone = owner.get();
    owner.reset();
    EXPECT_FALSE(manager.IsRegistered(gone));
}
