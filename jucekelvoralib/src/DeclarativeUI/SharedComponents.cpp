#include "jucekelvoralib/src/DeclarativeUI/SharedComponents.h"

#include "jucekelvoralib/src/DeclarativeUI/UIBuilderUtils.h"

namespace JuceKelvoraLib
{
std::unique_ptr<MessageManagerControlled> MessageManagerControlled::Create(const XmlTools::Node* /*element*/,
                                                                           const std::string& name,
                                                                           DeclarativeUI::SShared& /*shared*/)
{
    return std::make_unique<MessageManagerControlled>(name);
}

void MessageManagerControlled::ShowMessage(const std::string& text)
{
    stopTimer();
    mShownMessage = text;
    SetText(text);
    repaint();
    startTimer(kMessageMilliseconds);
}

void MessageManagerControlled::timerCallback()
{
    stopTimer();
    mShownMessage.clear();
    SetText("");
    repaint();
}

void ParamTooltipManager::HideTooltip(int /*delayMilliseconds*/)
{
    // Tooltips show in the message display, which hides at once; the delay is a tooltip
    // window's.
    ++mHideCount;
}

void TextTooltipManager::Register(DeclarativeUI::SmartComponent* component)
{
    mRegisteredNames.push_back(component->getName().toStdString());
}

void ParamTooltipManager::AddComponent(ParamTooltipManager* manager, DeclarativeUI::SmartComponent* owner,
                                       DeclarativeUI::IViewControlled* view)
{
    if (manager == nullptr || owner == nullptr || manager->IsRegistered(owner))
        return;
    manager->mRegistered.push_back({owner, view});
}

const ParamTooltipManager::SRegistration* ParamTooltipManager::Find(const DeclarativeUI::SmartComponent* owner) const
{
    for (const SRegistration& registration : mRegistered)
        if (registration.mOwner != nullptr && registration.mOwner.getComponent() == owner)
            return &registration;
    return nullptr;
}

std::unique_ptr<MultiSampleMemory> MultiSampleMemory::Create(const XmlTools::Node* element,
                                                             DeclarativeUI::SShared& shared)
{
    auto memory = std::make_unique<MultiSampleMemory>();
    memory->mIndex = DeclarativeUI::UIBuilderUtils::CheckAttributeRange<int>("index", element, nullptr, 0,
                                                                             shared.mConstants, 2147483647);
    return memory;
}
} // namespace JuceKelvoraLib
