/*
 * Turns JUCE mouse callbacks into named signals, log entries and listener calls. Most handlers
 * emit first, then log, then notify; dragging notifies before it emits. A false result from an
 * Emit call or from NotifyListeners ends the handler at once, with no further access to the
 * component, and new steps must keep to that. Press, release, move and drag withhold listener
 * calls from a disabled component, while double click, enter and exit do not.
 */
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/Log.h"

#include <algorithm>
#include <cctype>

namespace JuceKelvoraLib::DeclarativeUI
{
namespace
{
// Only web addresses reach the system's opener: a layout must not start programs or open
// local files through it.
bool IsWebAddress(const std::string& url)
{
    // The cast matters because iscntrl is undefined for negative char values, which bytes above
    // 127 can be.
    if (std::any_of(url.begin(), url.end(), [](char c) { return std::iscntrl(static_cast<unsigned char>(c)) != 0; }))
        return false;
    // Without a separator, find gives npos and the scheme is the whole text; the npos test below
    // refuses that case.
    std::string scheme = url.substr(0, url.find("://"));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    // Something must follow the separator: a bare http prefix has 7 characters, not more than 4 +
    // 3, and fails.
    return url.find("://") != std::string::npos && (scheme == "http" || scheme == "https") &&
           url.size() > scheme.size() + 3;
}
} // namespace

std::string SmartComponent::DescribeForLog(int x, int y) const
{
    std::string text = "Component " + getName().toStdString() + " (x:" + std::to_string(x) +
                       ",y:" + std::to_string(y) + ")(w:" + std::to_string(getWidth()) +
                       ",h:" + std::to_string(getHeight()) + ")";
    if (const juce::Component* parent = getParentComponent())
        text += " Parent " + parent->getName().toStdString() + " (w:" + std::to_string(parent->getWidth()) +
                ",h:" + std::to_string(parent->getHeight()) + ")";
    return text;
}

void SmartComponent::LogMouse(const char* action, const juce::MouseEvent& event) const
{
    CLog* log = CLog::Instance();
    // Checked first so that frequent moves do not build log text for nothing.
    if (!log->IsEnabled("gui_event", CLog::kInfo))
        return;
    // The event may stem from another component, so its position is converted. The const_cast is
    // there because JUCE takes a non-const pointer.
    const juce::Point<int> position = event.getEventRelativeTo(const_cast<SmartComponent*>(this)).getPosition();
    log->Log("gui_event", CLog::kInfo, action, " ", DescribeForLog(position.x, position.y), " on component ",
             getName().toStdString());
}

void SmartComponent::OpenUrl() const
{
    if (!IsWebAddress(mUrl))
    {
        CLog::Instance()->Log("gui", CLog::kWarning, "Ignored address of component ", getName().toStdString(),
                              " : not a web address");
        return;
    }
    juce::URL(juce::String(mUrl)).launchInDefaultBrowser();
}

void SmartComponent::mouseDown(const juce::MouseEvent& event)
{
    // The signals go out before the enabled test, so a disabled component still emits them. If the
    // first returns false, the second is not emitted.
    if (!EmitString("MouseDown", getName().toStdString()) || !EmitVoid("MouseDownVoid"))
        return;
    LogMouse("Down", event);
    if (!isEnabled())
        return;
    if (!mUrl.empty())
        OpenUrl();
    // mClickOnMouseDown decides whether the click is reported on the press or on the release in
    // mouseUp, so one press and release yields one click. The address above opens on the press in
    // both cases.
    if (mClickOnMouseDown &&
        !NotifyListeners([&](ISmartComponentListener* listener) { listener->onSmartComponentClicked(this, event); }))
        return;
    NotifyListeners([&](ISmartComponentListener* listener) { listener->onSmartComponentMouseDown(this, event); });
}

void SmartComponent::mouseUp(const juce::MouseEvent& event)
{
    if (!EmitVoid("MouseUpVoid"))
        return;
    LogMouse("Up", event);
    if (!isEnabled())
        return;
    if (!mClickOnMouseDown &&
        !NotifyListeners([&](ISmartComponentListener* listener) { listener->onSmartComponentClicked(this, event); }))
        return;
    NotifyListeners([&](ISmartComponentListener* listener) { listener->onSmartComponentMouseUp(this, event); });
}

void SmartComponent::mouseDoubleClick(const juce::MouseEvent& event)
{
    if (!EmitVoid("MouseDoubleClickVoid"))
        return;
    LogMouse("Double Click", event);
    NotifyListeners([&](ISmartComponentListener* listener) { listener->onSmartComponentDoubleClicked(this, event); });
}

void SmartComponent::mouseEnter(const juce::MouseEvent& event)
{
    // MouseHover carries 1 on entering and 0 on leaving.
    if (!EmitInt("MouseHover", 1))
        return;
    LogMouse("Enter", event);
    NotifyListeners([&](ISmartComponentListener* listener) { listener->onSmartComponentMouseEnter(this, event); });
}

void SmartComponent::mouseExit(const juce::MouseEvent& event)
{
    if (!EmitInt("MouseHover", 0))
        return;
    LogMouse("Exit", event);
    NotifyListeners([&](ISmartComponentListener* listener) { listener->onSmartComponentMouseExit(this, event); });
}

void SmartComponent::mouseMove(const juce::MouseEvent& event)
{
    LogMouse("Move", event);
    if (isEnabled())
        NotifyListeners([&](ISmartComponentListener* listener) { listener->onSmartComponentMouseMove(this, event); });
}

void SmartComponent::mouseDrag(const juce::MouseEvent& event)
{
    LogMouse("Drag", event);
    // For a disabled component the listeners are skipped, but the signal below is still sent.
    if (isEnabled() &&
        !NotifyListeners([&](ISmartComponentListener* listener) { listener->onSmartComponentMouseDrag(this, event); }))
        return;
    // Measured from this component's top edge, so dragging above it gives a negative value.
    EmitInt("ComponentDraggedY", event.getEventRelativeTo(this).getPosition().y);
}
} // namespace JuceKelvoraLib::DeclarativeUI
