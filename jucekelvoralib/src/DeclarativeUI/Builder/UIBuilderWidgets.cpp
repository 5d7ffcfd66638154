// The builder's side of the element catalogue: it looks an element name up in the table it was
// made with, applies its own rules to the few rows that need them, then asks the slider hook and
// the derived builder's hook.

#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ComponentRegistry.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/ElementTable.h"
#include "jucekelvoralib/src/DeclarativeUI/IWindowResizer.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SharedComponents.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponentMouseGroup.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include "basictools/Log.h"

namespace JuceKelvoraLib::DeclarativeUI
{
namespace
{
constexpr uint64_t Key(std::string_view name)
{
    return HashElementName(name);
}
} // namespace

SWidgetArgs UIBuilder::WidgetArgs(const XmlTools::Node* element, const std::string& elementName,
                                  const std::string& componentName, unsigned given)
{
    SWidgetArgs args;
    args.mElement = element;
    args.mElementName = elementName;
    args.mComponentName = componentName;
    if (given & kGivesShared)
        args.mShared = &mShared;
    if (given & kGivesPreset)
        args.mPresetManager = mPresetManager;
    if (given & kGivesMidi)
        args.mMidiAssignmentManager = mMidiAssignmentManager;
    if (given & kGivesBuilder)
        args.mBuilder = this;
    return args;
}

SmartComponent* UIBuilder::CreateWidget(const XmlTools::Node* element, const std::string& elementName,
                                        const std::string& componentName, bool& buildChildren)
{
    const bool partSlot = mShared.mSlotIndex != 0;
    const bool klavroPart = partSlot && mInstrumentName == "Klavro";
    auto args = [&](unsigned given) { return WidgetArgs(element, elementName, componentName, given); };
    auto placeholder = [&] {
        buildChildren = false;
        return new SmartComponent(componentName);
    };

    const SWidgetRow* row = elementName.empty() || mElements == nullptr ? nullptr : mElements->FindWidget(elementName);
    if (row != nullptr && !row->mTelling)
    {
        if ((row->mPlaceholderIn == EPlaceholderIn::kPartSlot && partSlot) ||
            (row->mPlaceholderIn == EPlaceholderIn::kKlavroPartSlot && klavroPart))
            return placeholder();
        buildChildren = row->mBuildChildren;
        const WidgetFactory create =
            klavroPart && row->mCreateInKlavroPart != nullptr ? row->mCreateInKlavroPart : row->mCreate;
        return create(args(row->mGiven));
    }
    // The builder's own classes, with or without a table.
    if (!elementName.empty())
    {
        switch (Key(elementName))
        {
        case Key("label"):
        case Key("smartcomponent"):
        case Key("tuto_title"):
            return new SmartComponent(componentName);
        case Key("smartcomponentover"):
            return new SmartComponentOver(componentName);
        case Key("smartcomponentmousegroup"):
            return new SmartComponentMouseGroup(componentName);
        case Key("dropcomponentmousegroup"):
            return new DropComponentMouseGroup(componentName);
        default:
            break;
        }
    }
    // The rows the builder builds by a rule of its own.
    if (row != nullptr)
    {
        switch (Key(elementName))
        {
        case Key("logger_output"):
        {
            SmartComponent* view = row->mCreate(args(0));
            if (auto* output = dynamic_cast<CLog::Output*>(view))
                CSingleton<CLog>::Instance()->SetOutput(output);
            return view;
        }
        case Key("undosystemdisplay"):
        {
            SWidgetArgs given = args(0);
            if (IPresetManager* presets = mShared.mBuilder->GetPresetManager())
                given.mUndoSystem = presets->GetUndoSystem();
            return row->mCreate(given);
        }
        case Key("browser_toolbar_preset"):
            buildChildren = !partSlot;
            return row->mCreate(args(kGivesSharedPresetBuilder));
        case Key("sampleviewer"):
        {
            const int index = UIBuilderUtils::GetRequiredAttributeWithMax<int>(
                "memory-index", element, nullptr, mShared.mConstants, componentName, 2147483647);
            SWidgetArgs given = args(kGivesShared);
            for (const std::unique_ptr<ISampleMemory>& memory : mMultiSampleMemories)
                if (memory->GetMemoryIndex() == index)
                {
                    given.mMemory = memory.get();
                    break;
                }
            return row->mCreate(given);
        }
        case Key("windowresizerbutton"):
        case Key("windowresizerbuttoncontrolled"):
        {
            SmartComponent* button =
                row->mCreate(args(elementName == "windowresizerbutton" ? kGivesShared : kGivesSharedMidi));
            if (auto* resizer = dynamic_cast<IWindowResizer*>(button))
                mWindowResizers.push_back({resizer, juce::Component::SafePointer<juce::Component>(button)});
            return button;
        }
        case Key("sample-missing-popup"):
        {
            SmartComponent* popup = row->mCreate(args(kGivesShared));
            mSampleMissingPopup = popup;
            return popup;
        }
        case Key("tuto_zones_selection"):
        {
            buildChildren = false;
            SmartComponent* selection = row->mCreate(args(kGivesShared));
            mTutoZoneSelection = selection;
            return selection;
        }
        default:
            break;
        }
    }

    SmartComponent* slider = nullptr;
    if (BuildSlider(slider, element, elementName, componentName))
    {
        buildChildren = false;
        return slider;
    }
    return CreateCustomWidget(element, componentName);
}

bool UIBuilder::BuildSlider(SmartComponent*& result, const XmlTools::Node* element, const std::string& elementName,
                            const std::string& componentName)
{
    const SElementHooks* hooks = mElements == nullptr ? nullptr : &mElements->Hooks();
    if (hooks == nullptr || hooks->mIsSliderElementName == nullptr || !hooks->mIsSliderElementName(elementName))
        return false;
    result = hooks->mCreateSlider(WidgetArgs(element, elementName, componentName, kGivesSharedMidi));
    return true;
}
} // namespace JuceKelvoraLib::DeclarativeUI
