#include "jucekelvoralib/src/PresetWidgets/PresetLoaderComponent.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Preset/Records/PresetNaming.h"
#include "jucekelvoralib/src/Support/FailureOf.h"
#include "jucekelvoralib/src/widgets/text/TextBoxUtf8.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "enginelib/src/Params/PartParameterPrefix.h"

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
constexpr const char* kOpenPopupSignal = "PresetLoader_OpenPopup";
constexpr const char* kHoveredSignal = "CurrentPresetNameHovered";
// The foreground value for which nothing is drawn.
const juce::Colour kNoForeground(kUnsetColour);

int ReadMode(const XmlTools::Node* node)
{
    const XmlTools::Attribute* attribute = node != nullptr ? node->first_attribute("mode") : nullptr;
    const std::string mode = attribute != nullptr ? std::string(attribute->value(), attribute->value_size()) : "";
    if (mode == "single")
        return PresetPopupMenu::kSingleMode;
    if (mode == "multi")
        return PresetPopupMenu::kMultiMode;
    return PresetPopupMenu::kAllMode;
}

bool ReadBool(const XmlTools::Node* node, const char* name)
{
    const XmlTools::Attribute* attribute = node != nullptr ? node->first_attribute(name) : nullptr;
    return attribute == nullptr || XmlTools::GetBoolAttribute(attribute, name);
}
} // namespace

PresetLoaderComponent::PresetLoaderComponent(const std::string& name, IPresetManager& manager, int mode,
                                             bool displayMultiChild, bool displayPresetName)
    : SmartComponent(name),
      mPresetManager(manager),
      mDisplayPresetName(displayPresetName),
      mPopupMenu(manager, mode, displayMultiChild)
{
    mPopupMenu.SetOwnerComponent(this);
    RegisterSignal(kOpenPopupSignal, e_void_string, mOpenPopupSignal.get());
    RegisterSignal(kHoveredSignal, e_void_string, mHoveredSignal.get());
    // A parent listening to the loader (the multi loader) hears of the click at once.
    SetClickOnMouseDown(true);
}

PresetLoaderComponent::~PresetLoaderComponent()
{
    // No consumer may find the signals by name once they are freed.
    UnregisterSignal(kOpenPopupSignal);
    UnregisterSignal(kHoveredSignal);
}

PresetLoaderComponent* PresetLoaderComponent::Create(const XmlTools::Node* node, const std::string& name,
                                                     IPresetManager& manager)
{
    const int mode = ReadMode(node);
    const bool displayMultiChild = ReadBool(node, "display-multi-child");
    const bool displayPresetName = ReadBool(node, "display-preset-name");
    return new PresetLoaderComponent(name, manager, mode, displayMultiChild, displayPresetName);
}

std::string PresetLoaderComponent::DisplayName(const std::string& name)
{
    return Utf8TextOfData(reinterpret_cast<const unsigned char*>(name.data()), name.size());
}

void PresetLoaderComponent::SetCurrentPreset(const SPopupEntry& entry, bool notify)
{
    mPopupMenu.SetCurrentPresetId(entry.mId);
    if (mDisplayPresetName)
        SetText(DisplayName(entry.mId.mName));
    repaint();
    if (notify)
        EmitString("ComponentChanged", getName().toStdString());
}

void PresetLoaderComponent::UpdateModifiedMark()
{
    if (!mDisplayPresetName)
        return;
    const std::string mark = mPresetManager.GetEditedPreset().mModified ? kModifiedMarker : "";
    const std::string text = GetText();
    const bool marked = text.size() >= mark.size() && text.compare(text.size() - mark.size(), mark.size(), mark) == 0;
    if (text.empty())
        SetText(DisplayName(mPopupMenu.GetSelectedPreset().mId.mName) + mark);
    else if (!marked)
        SetText(text + mark);
    repaint();
}

std::string PresetLoaderComponent::GetHoverText() const
{
    const SPopupEntry current = mPopupMenu.GetSelectedPreset();
    std::string text = DisplayName(current.mId.mName);
    if (current.mId.mMode == 1)
        text += " " + WrapperLib::GetPartParameterPrefix(current.mSingleIndex, current.mId.mInstrumentIndex).mDisplayPrefix;
    return text;
}

bool PresetLoaderComponent::Emit(const std::shared_ptr<StringSignal>& signal, const std::string& text)
{
    const std::shared_ptr<StringSignal> keep = signal;
    juce::Component::SafePointer<juce::Component> self(this);
    (*keep)(text);
    return self != nullptr;
}

void PresetLoaderComponent::LogFailure(const char* function, const std::string& what) const
{
    CLog::Instance()->Log("gui", CLog::kError, LOG_SOURCE, " [ ", function, " ] ", "preset loader ",
                          getName().toStdString(), " : ", what);
}

void PresetLoaderComponent::mouseEnter(const juce::MouseEvent& /*event*/)
{
    if (const auto failure = FailureOf([&] { Emit(mHoveredSignal, GetHoverText()); }))
        LogFailure("mouseEnter", *failure);
}

void PresetLoaderComponent::mouseExit(const juce::MouseEvent& /*event*/)
{
    if (const auto failure = FailureOf([&] { Emit(mHoveredSignal, std::string()); }))
        LogFailure("mouseExit", *failure);
}

void PresetLoaderComponent::mouseDown(const juce::MouseEvent& event)
{
    // isEnabled answers for the parents too.
    if (!isEnabled())
        return;
    juce::Component::SafePointer<PresetLoaderComponent> self(this);
    const auto failure = FailureOf([&] {
        if (!Emit(mOpenPopupSignal, getName().toStdString()))
            return;
        SmartComponent::mouseDown(event);
        if (self == nullptr)
            return;
        mPopupMenu.ShowPopupMenu(PresetPopupMenu::kPacksMenu, true, [self](int id) {
            if (self != nullptr)
                self->OnMenuChosen(id);
        });
    });
    if (failure && self != nullptr)
        LogFailure("mouseDown", *failure);
}

void PresetLoaderComponent::OnMenuChosen(int id)
{
    if (const auto failure = FailureOf([&] {
            if (id >= 1)
                SetCurrentPreset(mPopupMenu.GetSelectedPreset(), true);
        }))
        LogFailure("ShowPopupMenu", *failure);
}

void PresetLoaderComponent::enablementChanged()
{
    // The veil is the foreground, drawn over text and images.
    SetForegroundColour(isEnabled() ? kNoForeground : mDisabledOverlayColour);
    SmartComponent::enablementChanged();
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreatePresetLoaderComponent(const SWidgetArgs& args)
{
    if (args.mPresetManager == nullptr)
        throw CException("presetloader " + args.mComponentName + " needs the preset manager", __FILE__, __LINE__);
    return PresetLoaderComponent::Create(args.mElement, args.mComponentName, *args.mPresetManager);
}
} // namespace JuceKelvoraLib::DeclarativeUI
