#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponentBuiltInSignals.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace JuceKelvoraLib::DeclarativeUI
{

namespace
{
struct SBuiltInSignal
{
    const char* mName;
    FunctionType mType;
};

constexpr SBuiltInSignal kBuiltInSignals[] = {
    {"ComponentChanged", e_void_string}, {"MouseDown", e_void_string},   {"MouseDownVoid", e_void_void},
    {"MouseUpVoid", e_void_void},        {"MouseDoubleClickVoid", e_void_void}, {"MouseHover", e_void_int},
    {"IsVisible", e_void_void},          {"IsNotVisible", e_void_void},  {"SwitchToVisible", e_void_void},
    {"SwitchToNotVisible", e_void_void}, {"HeightChanged", e_void_int},  {"WidthChanged", e_void_int},
    {"ComponentDraggedY", e_void_int},   {"TextChanged", e_void_string}, {"TextChangedVoid", e_void_void},
    {"VisibilityChanged", e_void_int},   {"NewTooltipMessage", e_void_string},
};
} // namespace

juce::Colour ParseSlotColour(const std::string& text)
{
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t')
        ++begin;
    if (!std::isxdigit(static_cast<unsigned char>(*begin)))
        return juce::Colour(kUnsetColour);
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(begin, &end, 16);
    if (errno == ERANGE || end == begin || *end != '\0')
        return juce::Colour(kUnsetColour);
    return juce::Colour(static_cast<uint32_t>(value & 0xFFFFFFFFull));
}

template <class Map>
static auto FindSignal(const Map& map, const char* name)
{
    auto found = map.find(name);
    return found == map.end() ? nullptr : found->second;
}

bool SmartComponent::EmitVoid(const char* name)
{
    if (mBuiltInSignals == nullptr)
        return true;
    auto signal = FindSignal(mBuiltInSignals->mVoid, name);
    if (signal == nullptr)
        return true;
    juce::Component::SafePointer<juce::Component> self(this);
    (*signal)();
    return self != nullptr;
}

bool SmartComponent::EmitInt(const char* name, int value)
{
    if (mBuiltInSignals == nullptr)
        return true;
    auto signal = FindSignal(mBuiltInSignals->mInt, name);
    if (signal == nullptr)
        return true;
    juce::Component::SafePointer<juce::Component> self(this);
    (*signal)(value);
    return self != nullptr;
}

bool SmartComponent::EmitString(const char* name, const std::string& value)
{
    if (mBuiltInSignals == nullptr)
        return true;
    auto signal = FindSignal(mBuiltInSignals->mString, name);
    if (signal == nullptr)
        return true;
    juce::Component::SafePointer<juce::Component> self(this);
    (*signal)(value);
    return self != nullptr;
}

bool SmartComponent::RegisterSignalImpl(const std::string& name)
{
    for (const SBuiltInSignal& builtIn : kBuiltInSignals)
    {
        if (name != builtIn.mName)
            continue;
        if (mBuiltInSignals == nullptr)
            mBuiltInSignals = std::make_unique<SBuiltInSignals>();
        switch (builtIn.mType)
        {
        case e_void_void: {
            auto& signal = mBuiltInSignals->mVoid[name];
            signal = std::make_shared<SignalOf<e_void_void>>();
            RegisterSignal(name, e_void_void, signal.get());
            break;
        }
        case e_void_int: {
            auto& signal = mBuiltInSignals->mInt[name];
            signal = std::make_shared<SignalOf<e_void_int>>();
            RegisterSignal(name, e_void_int, signal.get());
            break;
        }
        default: {
            auto& signal = mBuiltInSignals->mString[name];
            signal = std::make_shared<SignalOf<e_void_string>>();
            RegisterSignal(name, e_void_string, signal.get());
            break;
        }
        }
        return true;
    }
    return mRegisterListener != nullptr && mRegisterListener->onSmartComponentSignalRegistered(this, name);
}

bool SmartComponent::RegisterSlotImpl(const std::string& name)
{
    using VoidSlot = SlotOf<e_void_void>;
    using IntSlot = SlotOf<e_void_int>;
    using StringSlot = SlotOf<e_void_string>;
    auto addVoid = [&](VoidSlot slot) { RegisterSlot(name, e_void_void, slot); };
    auto addInt = [&](IntSlot slot) { RegisterSlot(name, e_void_int, slot); };
    auto addString = [&](StringSlot slot) { RegisterSlot(name, e_void_string, slot); };

    if (name == "SetSkin")
        addString([this](const std::string& skin) { SetSkin(skin); });
    else if (name == "SetImage")
        addString([this](const std::string& path) { SetImageStrip("image", path); });
    else if (name == "SetBackgroundImage")
        addString([this](const std::string& path) {
            if (path.empty())
                RemoveImage("bg-image");
            else
                SetImage("bg-image", path, true);
            repaint();
        });
    else if (name == "UpdateOnColorChanged")
        addVoid([this] { UpdateOnColorChanged(); });
    else if (name == "SetText")
        addString([this](const std::string& text) {
            juce::Component::SafePointer<juce::Component> self(this);
            SetText(text);
            if (self != nullptr)
                repaint();
        });
    else if (name == "SetTextUpperCase")
        addString([this](const std::string& text) {
            std::string upper = text;
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            juce::Component::SafePointer<juce::Component> self(this);
            SetText(upper);
            if (self != nullptr)
                repaint();
        });
    else if (name == "SetTextColor")
        addString([this](const std::string& text) {
            SetTextColour(ParseSlotColour(text));
            repaint();
        });
    else if (name == "SetTextDisableColor")
        addString([this](const std::string& text) {
            SetTextDisabledColour(ParseSlotColour(text));
            repaint();
        });
    else if (name == "SetBackgroundColor")
        addString([this](const std::string& text) {
            SetBgColour(ParseSlotColour(text));
            repaint();
        });
    else if (name == "SetBorderColor")
        addString([this](const std::string& text) {
            SetBorderColour(ParseSlotColour(text));
            repaint();
        });
    else if (name == "DisplayBorder")
        addInt([this](int value) {
            SetBorder(value > 0);
            repaint();
        });
    else if (name == "SetForegroundColor")
        addString([this](const std::string& text) {
            mForegroundColour = ParseSlotColour(text);
            repaint();
        });
    else if (name == "OpenComponent")
        addString([this](const std::string& effect) { OpenComponent(effect); });
    else if (name == "CloseComponent")
        addString([this](const std::string& effect) { CloseComponent(effect); });
    else if (name == "OpenComponentVoid")
        addVoid([this] { OpenComponent(std::string()); });
    else if (name == "CloseComponentVoid")
        addVoid([this] { CloseComponent(std::string()); });
    else if (name == "OpenOrCloseVoid")
        addVoid([this] { CloseOrOpen(isVisible() ? 1 : 0); });
    else if (name == "OpenOrClose")
        addInt([this](int value) { OpenOrClose(value); });
    else if (name == "CloseOrOpen")
        addInt([this](int value) { CloseOrOpen(value); });
    else if (name == "SetHeight")
        addInt([this](int value) { SetHeight(value); });
    else if (name == "SetWidth")
        addInt([this](int value) { SetWidth(value); });
    else if (name == "SimulateMouseDown")
        addVoid([this] {
            auto source = juce::Desktop::getInstance().getMainMouseSource();
            const juce::MouseEvent event(source, {}, juce::ModifierKeys(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, this,
                                         this, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1,
                                         false);
            mouseDown(event);
        });
    else if (name == "SetEnabled")
        addInt([this](int value) { setEnabled(value > 0); });
    else if (name == "SetDisabled")
        addInt([this](int value) { setEnabled(value <= 0); });
    else if (name == "SetEnabledVoid")
        addVoid([this] { setEnabled(true); });
    else if (name == "SetDisabledVoid")
        addVoid([this] { setEnabled(false); });
    else if (name == "SetInterceptMouseClick")
        addInt([this](int value) { setInterceptsMouseClicks(value > 0, value > 0); });
    else if (name == "SetInterceptMouseClickAllowClickOnChildren")
        addInt([this](int value) { setInterceptsMouseClicks(value > 0, true); });
    else if (name == "SetNotInterceptMouseClickAllowClickOnChildren")
        addInt([this](int value) { setInterceptsMouseClicks(value == 0, true); });
    else if (name == "SetUnderlined")
        addInt([this](int value) {
            SetUnderline(value > 0);
            repaint();
        });
    else
        return mRegisterListener != nullptr && mRegisterListener->onSmartComponentSlotRegistered(this, name);
    return true;
}
} // namespace JuceKelvoraLib::DeclarativeUI
