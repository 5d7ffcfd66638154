#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/ActiveFiltersComponent.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/widgets/lists/EditableButton.h"

#include "basictools/Log.h"

namespace JuceKelvoraLib
{
ActiveFiltersComponent* ActiveFiltersComponent::Create(const XmlTools::Node* node, const std::string& name,
                                                       DeclarativeUI::SShared& shared)
{
    return new ActiveFiltersComponent(name, GetFilledComponentData(node, shared));
}

bool ActiveFiltersComponent::IsSelected(const std::string& /*name*/)
{
    return true;
}

bool ActiveFiltersComponent::IsLastElement(const DeclarativeUI::SmartComponent* component) const
{
    return mNbItems > 0 && mNbItems <= mItems.size() && component == mItems[mNbItems - 1].get();
}

void ActiveFiltersComponent::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                     const juce::MouseEvent& /*event*/)
{
    Guarded("ActiveFiltersComponent::onSmartComponentClicked", [&] {
        if (mLastElement && IsLastElement(component))
        {
            Emit(mPanelSignals.mLastAdditionalElementClicked);
            return;
        }
        if (const auto* button = dynamic_cast<const EditableButton*>(component))
            RemoveChip(*button);
    });
}

void ActiveFiltersComponent::RemoveChip(const EditableButton& clicked)
{
    PresetBrowserController* controller = mChipsOf;
    if (controller == nullptr || mNbItems == 0)
        return;
    // Chips of the same text are told apart by their place.
    size_t chip = mNbItems;
    for (size_t i = 0; i < mNbItems && i < mItems.size(); ++i)
        if (mItems[i]->GetText() == clicked.GetText() && mItems[i]->getPosition() == clicked.getPosition())
        {
            chip = i;
            break;
        }
    if (chip == mNbItems)
        return;
    const auto& entries = controller->GetActiveFilters().mEntries;
    size_t shown = 0;
    for (size_t index = 0; index < entries.size(); ++index)
    {
        if (entries[index].mType == ActiveFilterList::kNoChipKind)
            continue;
        if (shown++ == chip)
        {
            controller->RemoveActiveFilter(static_cast<int32_t>(index), true);
            return;
        }
    }
}

void ActiveFiltersComponent::OnItemUpdated(EditableButton* item, const std::string& /*name*/, bool /*selected*/,
                                           bool /*matching*/)
{
    if (item == nullptr)
        return;
    // Every name counts as selected, yet no chip is drawn toggled.
    item->Button::SetToggleState(false);
    if (mLastElement && IsLastElement(item))
    {
        item->SetStateTextColours(GetTextColour(), GetTextColour(), item->GetHoverTextColour());
        if (mNbItems == 1)
            item->setVisible(false);
        return;
    }
    item->SetStateTextColours(mTitleTextColour, mTitleTextColour, item->GetHoverTextColour());
    if (!mCross)
        return;
    if (item->GetCross() != nullptr)
        return;
    auto cross = std::make_unique<Button>(item->getName().toStdString() + " delete", false);
    // A click on the cross is a click on its chip.
    cross->setInterceptsMouseClicks(false, false);
    cross->SetText(kCrossGlyph);
    cross->SetTextColour(mTextColourActive);
    // Without the icon font the cross keeps the default one: the chip still removes its filter.
    try
    {
        cross->SetFont(KFont::Instance()->GetFont("Kelvora.ttf"));
    }
    catch (const std::exception& error)
    {
        CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning, "ActiveFiltersComponent ", error.what());
    }
    // A square at the chip's right end, its glyph 1.2 times as high as the cross is wide.
    item->SetCross(std::move(cross), kCrossFontHeight);
}

namespace DeclarativeUI
{
SmartComponent* CreateActiveFiltersComponent(const SWidgetArgs& args)
{
    return ActiveFiltersComponent::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib
