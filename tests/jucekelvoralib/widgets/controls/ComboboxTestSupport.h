#pragma once

// Combo boxes under test: parameters of one, three, four and five wave names and a level
// without items on the fake model, boxes made from layout snippets, a presenter that records
// the menu it is handed and gives the choice back when the test says, and the log lines.

#include "ButtonTestSupport.h"

#include "jucekelvoralib/src/widgets/controls/Combobox.h"
#include "jucekelvoralib/src/Support/MenuPresenter.h"

#include "RecordingMenuPresenter.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ComboTest
{
using JuceKelvoraLib::Combobox;
using JuceKelvoraLib::SMenuItem;

using MenuTest::RecordingPresenter;
namespace UI = JuceKelvoraLib::DeclarativeUI;

class ComboboxFixture : public ButtonTest::ButtonFixture
{
protected:
    void SetUp() override
    {
        ButtonFixture::SetUp();
        Configure("LogInRelease 1\ngui debug\nparameters debug\ninternal debug\n");
        const std::vector<std::string> waves{"Saw", "Square", "Triangle", "Additive", "Noise"};
        mModel.Param(1) = {"One", {waves[0]}, 0.0f, 0.0f, ""};
        mModel.Param(3) = {"Osc", {waves.begin(), waves.begin() + 3}, 0.0f, 0.0f, ""};
        mModel.Param(4) = {"Four", {waves.begin(), waves.begin() + 4}, 0.0f, 0.0f, ""};
        mModel.Param(5) = {"Five", waves, 0.0f, 0.0f, ""};
        mModel.Param(6) = {"Level", {}, 0.0f, 0.0f, ""};
    }

    // A box of the snippet's element, named "c", laid out at the size.
    template <class T = Combobox, class Factory>
    std::unique_ptr<T> MakeBox(const std::string& xml, Factory factory, int width = 40, int height = 20)
    {
        // The place and size the builder would read with the common attributes.
        std::string text = xml;
        text.insert(text.find_first_of(" />"), " x=\"0\" y=\"0\" w=\"" + std::to_string(width) + "\" h=\"" +
                                                   std::to_string(height) + "\"");
        const UITest::Xml element(text);
        std::unique_ptr<T> box(factory(element.Root(), "c", Shared()));
        UI::SmartComponent::GetSmartComponentAttribute(element.Root(), *box, Shared());
        box->SetMenuPresenter(mPresenter);
        box->setBounds(0, 0, width, height);
        box->UpdateAfterChildrenLoading();
        mModel.mJournal.clear();
        return box;
    }
    std::unique_ptr<Combobox> Box(const std::string& attributes, int width = 40, int height = 20)
    {
        return MakeBox("<combobox " + attributes + "/>", [&](const XmlTools::Node* node, const std::string& name,
                                                               UI::SShared& shared) {
            return Combobox::Create(node, name, &mMidi, shared);
        }, width, height);
    }
    std::unique_ptr<Combobox> BoxWithChildren(const std::string& attributes, const std::string& children)
    {
        return MakeBox("<combobox " + attributes + ">" + children + "</combobox>",
                       [&](const XmlTools::Node* node, const std::string& name, UI::SShared& shared) {
                           return Combobox::Create(node, name, &mMidi, shared);
                       });
    }
    std::string Failure(const std::string& attributes, const std::string& children = std::string())
    {
        return UITest::MessageOf(UITest::ThrownText<CException>([&] {
            children.empty() ? (void)Box(attributes) : (void)BoxWithChildren(attributes, children);
        }));
    }

    // Sets the parameter from "the host" and tells the box.
    void HostSets(Combobox& box, uint32_t id, float value)
    {
        mModel.Param(id).mValue = value;
        box.OnParamValueChanged(id);
    }
    void Press(Combobox& box, juce::ModifierKeys mods = ButtonTest::LeftButton())
    {
        box.mouseDown(ButtonTest::MouseAt(box, mods));
    }
    // A line of that category holds the text.
    bool LoggedWith(const std::string& category, const std::string& text) const
    {
        for (const UiTest::SLogLine& line : Logged())
            if (line.mCategory == category && line.mText.find(text) != std::string::npos)
                return true;
        return false;
    }
    // The journal's writes and gestures, without the press notifications.
    std::vector<std::string> Writes()
    {
        std::vector<std::string> writes;
        for (const std::string& line : mModel.mJournal)
            if (line.rfind("select", 0) != 0 && line.rfind("unselect", 0) != 0)
                writes.push_back(line);
        mModel.mJournal.clear();
        return writes;
    }
    JuceKelvoraLib::MidiAssignable& Assignable(Combobox& box)
    {
        return const_cast<JuceKelvoraLib::MidiAssignable&>(box.GetControlledParams().front().mMidiAssignable);
    }

    std::shared_ptr<RecordingPresenter> mPresenter = std::make_shared<RecordingPresenter>();
    UiTest::FakeMidiAssignmentManager mMidi;
};
} // namespace ComboTest
