/*
 * Builds widgets from layout snippets on top of a fake parameter model and offers the tools to
 * press them, listen to them and look at them. The fixture creates a builder on its model, Make
 * passes the builder's shared data to a widget's factory, and the controllers made by the builder
 * send the widget's writes into the model's journal. Signals and listener calls go into a
 * Recorder, appearance is read from snapshots, and state images are written into the test's
 * resource folder. The builder refers to the model and the preset manager, so it is created after
 * them and destroyed before them.
 */
#pragma once

// Buttons, panels and windows under test: a builder whose parameters are a fake model with a
// journal, widgets made from layout snippets through their factories, recorders of named
// signals and listener calls, state images written as PNG or SVG files, and mouse events.

#include "../../DeclarativeUI/DeclarativeUITestSupport.h"
#include "../../DeclarativeUI/ViewControlledTestSupport.h"
#include "../../FakeMidiAssignmentManager.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ButtonTest
{
namespace UI = JuceKelvoraLib::DeclarativeUI;
using JuceKelvoraLib::Button;

// Controllers on the fake model, parameters found by name.
class ModelBuilder : public UITest::TestBuilder
{
public:
    // The model is kept by reference and has to outlive the builder. Tests change its parameters
    // directly, and the controllers see those changes at once.
    ModelBuilder(JuceKelvoraLib::IPresetManager* presets, ViewTest::SFakeModel& model)
        : TestBuilder(presets), mModel(model)
    {
    }
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, UI::SmartComponent*,
                                                                    UI::IViewControlled*) override
    {
        // All controllers work on the one model, so the writes of several widgets end up in a
        // single journal in the order they were made.
        return new ViewTest::FakeController(mModel, id);
    }
    // As the plug-in's builder does: the same controller now reaches the other parameter.
    void RebindParameterController(JuceKelvoraLib::IParameterController* controller, uint32_t id) override
    {
        // The controller object stays the same and only its id changes, so a gesture that is open
        // during a rebind must remember the id it began with.
        controller->mParamId = id;
    }
    uint32_t GetParamIdFromName(const std::string&, const std::string& paramName, bool&) override
    {
        // Only the parameter name counts; the first argument and the flag are ignored. If two
        // parameters share a name, the first in the map's order wins, and an unknown name gives
        // the all-ones id.
        for (const auto& [id, param] : mModel.mParams)
            if (param.mName == paramName)
                return id;
        return 0xFFFFFFFFu;
    }

private:
    ViewTest::SFakeModel& mModel;
};

// Two ARGB values within the tolerance on every channel.
inline bool Near(uint32_t a, uint32_t b, int tolerance = 2)
{
    // The four bytes are compared one by one as signed numbers, so the order of a and b does not
    // matter. With the default tolerance 0x99 matches 0x97 but not 0x96.
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// What a widget told its signals and its listener, in order.
class Recorder : public UI::ISmartComponentListener
{
public:
    Recorder() : ISmartComponentListener("Recorder") {}
    // Listener calls go into the same list as the signals, so a test can check the order between
    // the two kinds.
    void onSmartComponentClicked(UI::SmartComponent*, const juce::MouseEvent&) override { mEvents.push_back("clicked"); }
    void onSmartComponentButtonStateChanged(UI::SmartComponent*) override { mEvents.push_back("listener"); }

    // Records each emission of the signal as "<name>" or "<name> <value>".
    void Watch(UI::Signals& owner, const std::string& name)
    {
        UI::SignalSlotEntry entry;
        // A failed assertion leaves only this function, and the test goes on without the
        // connection. An unknown signal name is reported with that name.
        ASSERT_TRUE(owner.GetSignal(name, entry)) << name;
        // The entry's object is a type-erased pointer to the signal, and any_cast throws unless
        // the exact type is named, so the entry's own tag chooses the cast. The connected lambdas
        // hold a pointer to this recorder, which has to be alive whenever the signal fires.
        if (entry.type == UI::e_void_void)
            boost::any_cast<UI::SignalOf<UI::e_void_void>*>(entry.object)->connect([this, name] {
                mEvents.push_back(name);
            });
        else if (entry.type == UI::e_void_int)
            boost::any_cast<UI::SignalOf<UI::e_void_int>*>(entry.object)->connect([this, name](int value) {
                mEvents.push_back(name + " " + std::to_string(value));
            });
        else if (entry.type == UI::e_void_int_float)
            boost::any_cast<UI::SignalOf<UI::e_void_int_float>*>(entry.object)
                ->connect([this, name](int id, float value) {
                    mEvents.push_back(name + " " + std::to_string(id) + " " + ViewTest::Number(value));
                });
        else if (entry.type == UI::e_void_string)
            boost::any_cast<UI::SignalOf<UI::e_void_string>*>(entry.object)
                ->connect([this, name](const std::string& text) { mEvents.push_back(name + " " + text); });
        else if (entry.type == UI::e_void_string_int)
            boost::any_cast<UI::SignalOf<UI::e_void_string_int>*>(entry.object)
                ->connect([this, name](const std::string& text, int value) {
                    mEvents.push_back(name + " " + text + " " + std::to_string(value));
                });
        else if (entry.type == UI::e_void_double)
            boost::any_cast<UI::SignalOf<UI::e_void_double>*>(entry.object)->connect([this, name](double value) {
                // Doubles are narrowed to float so that they are printed by the same function as
                // parameter values.
                mEvents.push_back(name + " " + ViewTest::Number(static_cast<float>(value)));
            });
        else if (entry.type == UI::e_void_double_double)
            boost::any_cast<UI::SignalOf<UI::e_void_double_double>*>(entry.object)
                ->connect([this, name](double a, double b) {
                    mEvents.push_back(name + " " + ViewTest::Number(static_cast<float>(a)) + " " +
                                      ViewTest::Number(static_cast<float>(b)));
                });
        else
            FAIL() << "signature of " << name;
    }

    std::vector<std::string> Take()
    {
        // The swap hands over the events and leaves the list empty, so the next call returns only
        // what came after this one.
        std::vector<std::string> events;
        events.swap(mEvents);
        return events;
    }

    std::vector<std::string> mEvents;
};

// Calls the owner's slot of that name.
template <class Sig, class... Args>
void CallSlot(UI::Slots& owner, const std::string& name, Args... args)
{
    UI::SignalSlotEntry entry;
    ASSERT_TRUE(owner.GetSlot(name, entry)) << name;
    // Sig has to be the exact signature the slot was registered with, otherwise the cast throws.
    // The arguments are then converted to the slot's parameter types by the call itself.
    boost::any_cast<UI::Slot<Sig>>(entry.object)(args...);
}

// A mouse event on the component, with these modifiers.
inline juce::MouseEvent MouseAt(juce::Component& component, juce::ModifierKeys mods, float x = 1, float y = 1)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::Time now = juce::Time::getCurrentTime();
    // Position and press position are equal, as are the two times, with one click and no drag, so
    // the event reads as a pointer that never moved. The default point (1, 1) lies just inside the
    // top-left corner.
    return juce::MouseEvent(source, {x, y}, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, {x, y},
                            now, 1, false);
}

inline juce::ModifierKeys LeftButton()
{
    return juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier);
}
inline juce::ModifierKeys RightButton()
{
    return juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier);
}
inline juce::ModifierKeys CtrlLeftButton()
{
    // Both flags go into one mask, so the event reports the left button and the Ctrl key as held
    // together.
    return juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
}

class ButtonFixture : public ViewTest::WidgetTest
{
protected:
    void SetUp() override
    {
        ViewTest::WidgetTest::SetUp();
        // The image manager is a single instance shared by the process, and images it holds from
        // an earlier test could stand in for files this test writes.
        JuceKelvoraLib::KelvoraImageManager::DeleteInstance();
        mBuilder = std::make_unique<ModelBuilder>(&mPresets, mModel);
        mBuilder->SetResourcesPath(mResources);
    }
    void TearDown() override
    {
        // The builder goes first: releaseUnusedImages frees only images that nobody refers to any
        // more, and the base class is torn down last.
        mBuilder.reset();
        juce::ImageCache::releaseUnusedImages();
        JuceKelvoraLib::KFont::DeleteInstance();
        ViewTest::WidgetTest::TearDown();
    }

    void InstallShippedFont(const std::string& name)
    {
        // copy_file does not create folders, so the target folder has to exist first. Overwriting
        // lets a test install the same font twice.
        std::filesystem::create_directories(ResourceFile("fonts"));
        std::filesystem::copy_file(std::string(VEXO_FONTS_DIR) + "/" + name, ResourceFile("fonts/" + name),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    UI::SShared& Shared() { return mBuilder->GetShared(); }

    // The widget a factory makes from the snippet, sized and laid out.
    template <class T, class Factory>
    std::unique_ptr<T> Make(const std::string& xml, Factory factory, int width = 100, int height = 40)
    {
        const UITest::Xml element(xml);
        // The factory is told the name B whatever title the snippet has. The parsed snippet ends
        // with this call, while the widget goes on to the caller. If the factory throws, the
        // exception passes straight through, which is how refused layouts are tested.
        std::unique_ptr<T> widget(factory(element.Root(), "B", Shared()));
        // The size is set before the final layout step, so anything computed there from the bounds
        // uses the test's width and height.
        widget->setBounds(0, 0, width, height);
        widget->UpdateAfterChildrenLoading();
        return widget;
    }
    std::unique_ptr<Button> MakeButton(const std::string& xml, int width = 100, int height = 40)
    {
        return Make<Button>(xml, &Button::Create, width, height);
    }

    // An image of one colour whose top-left 4 x 4 corner has the given alpha.
    void WriteStatePng(const std::string& relative, juce::Colour colour, int size = 40, int cornerAlpha = 0)
    {
        juce::Image image(juce::Image::ARGB, size, size, true);
        // Image::clear replaces pixels and does not blend, so the corner below gets exactly the
        // alpha asked for, even over an opaque colour.
        image.clear(image.getBounds(), colour);
        image.clear({0, 0, 4, 4}, colour.withAlpha(static_cast<juce::uint8>(cornerAlpha)));
        juce::MemoryOutputStream bytes;
        juce::PNGImageFormat().writeImageToStream(image, bytes);
        // PNG data contains zero bytes, so the string is built with its length; without it the
        // data would end at the first zero.
        WriteResource(relative, std::string(static_cast<const char*>(bytes.getData()), bytes.getDataSize()));
    }

    static juce::Image Snapshot(juce::Component& component)
    {
        // The scale of 1 makes snapshot pixels match component coordinates.
        return component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
    }
    static uint32_t PixelAt(const juce::Image& image, int x, int y) { return image.getPixelAt(x, y).getARGB(); }
    static uint32_t Centre(const juce::Image& image)
    {
        // Integer halves pick the pixel right of and below the exact middle for even sizes: (50,
        // 20) in a 100 x 40 image.
        return PixelAt(image, image.getWidth() / 2, image.getHeight() / 2);
    }

    UITest::FakePresetManager mPresets;
    ViewTest::SFakeModel mModel;
    // Members are destroyed in reverse order, so the builder as the last one goes before the model
    // and the presets it refers to, even if TearDown did not reset it.
    std::unique_ptr<ModelBuilder> mBuilder;
};
} // namespace ButtonTest
