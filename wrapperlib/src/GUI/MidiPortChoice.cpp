/*
 * Shows the current controller's MIDI port as text and lets a click choose another. A timer polls
 * the port source through Refresh, which repaints only on a difference; OpenMenu offers the listed
 * ports and passes the choice back to the same source. Timer, mouse and menu callbacks each run
 * inside GuardGui.
 */
#include "wrapperlib/src/GUI/MidiPortChoice.h"

#include "wrapperlib/src/Midi/IMidiPortChoice.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/Support/MenuPresenter.h"

namespace WrapperLib
{
MidiPortChoice::MidiPortChoice(const std::string& name, IMidiPortChoice* ports)
    : SmartComponent(name), mPorts(ports), mMenuPresenter(JuceKelvoraLib::AsyncMenuPresenter())
{
    // Read once here, so the text is right before the first timer tick.
    Refresh();
    startTimer(kRefreshMs);
}

MidiPortChoice::~MidiPortChoice()
{
    stopTimer();
}

void MidiPortChoice::SetMenuPresenter(std::shared_ptr<JuceKelvoraLib::IMenuPresenter> presenter)
{
    mMenuPresenter = std::move(presenter);
}

void MidiPortChoice::Refresh()
{
    std::string text = kNoController;
    if (mPorts != nullptr && mPorts->CurrentControllerTakesPort())
    {
        text = mPorts->GetCurrentPort();
        if (text.empty())
            text = kNoPort;
        else if (!mPorts->IsCurrentPortOpen())
            text += kNotOpen;
    }
    // The timer comes by four times a second; without this test each tick would repaint.
    if (GetText() == text)
        return;
    SetText(std::string_view(text));
    // The text is drawn with the component: setting it alone shows nothing.
    repaint();
}

void MidiPortChoice::timerCallback()
{
    JuceKelvoraLib::GuardGui(*this, "timerCallback", [&] { Refresh(); });
}

void MidiPortChoice::mouseDown(const juce::MouseEvent&)
{
    JuceKelvoraLib::GuardGui(*this, "mouseDown", [&] { OpenMenu(); });
}

void MidiPortChoice::OpenMenu()
{
    Refresh();
    if (mPorts == nullptr || !mPorts->CurrentControllerTakesPort() || mMenuPresenter == nullptr)
        return;
    const std::vector<std::string> ports = mPorts->ListCurrentControllerPorts();
    // The bare port name, not the shown text, so a port displayed with the " (not open)" suffix is
    // still ticked.
    const std::string current = mPorts->GetCurrentPort();
    std::vector<JuceKelvoraLib::SMenuItem> items;
    for (size_t i = 0; i < ports.size(); ++i)
    {
        // Ids are the index plus one: the second port has id 2 and is read back as ports[1].
        JuceKelvoraLib::SMenuItem item(static_cast<int>(i) + 1, ports[i]);
        item.mTicked = ports[i] == current;
        items.push_back(std::move(item));
    }
    if (items.empty())
    {
        // This entry shares id 1 with a first port, but the list is empty then, so the callback's
        // range test rejects it.
        JuceKelvoraLib::SMenuItem none(1, kNoneListed);
        none.mEnabled = false;
        items.push_back(std::move(none));
    }
    // The ports as they were offered: the listing may change while the menu is open.
    juce::Component::SafePointer<MidiPortChoice> self(this);
    mMenuPresenter->Show(*this, items, [self, ports](int id) {
        if (self == nullptr || id < 1 || static_cast<size_t>(id) > ports.size())
            return;
        JuceKelvoraLib::GuardGui(*self, "port chosen", [&] {
            self->mPorts->ChoosePort(ports[static_cast<size_t>(id) - 1]);
            self->Refresh();
        });
    });
}
} // namespace WrapperLib
