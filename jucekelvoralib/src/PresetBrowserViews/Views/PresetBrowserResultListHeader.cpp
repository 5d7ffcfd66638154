/*
 * Connects the header's toggles, columns and counts to the listeners and signals of the preset
 * browser. The constructor sets up the columns, UpdateAfterChildrenLoading finds the two toggle
 * buttons and registers for their clicks, and InitAfterAllGUILoaded looks up the message popup; a
 * missing button or popup throws. A click on a toggle reaches the preset listeners with the
 * button's new state, while other clicks go to the generic header. The destructor takes the
 * registrations back.
 */
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetBrowserResultListHeader.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/ResultColumns.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <stdexcept>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
// Each suffix is appended to the header's own name, leading space included: a header named
// "Results" looks for "Results Favorites Button".
constexpr const char* kFavoritesSuffix = " Favorites Button";
constexpr const char* kFeaturedSuffix = " Featured Button";
constexpr const char* kMessagePopupName = "MessagePopup";

SResultListColumn HeaderColumn(float width, float inset, std::vector<std::string> options)
{
    SResultListColumn column;
    column.mWidthFraction = width;
    column.mMarginFraction = inset;
    // The options must not be empty, since the first one becomes the title. It is copied before
    // the move below empties the vector.
    column.mTitle = options.front();
    column.mChoices = std::move(options);
    return column;
}

// Works on its own copy, so the caller's infos stay unchanged. A grey text colour, when set,
// replaces the header colour.
SResultListInfos HeaderInfos(SResultListInfos infos)
{
    infos.mDisplayTitle = false;
    if (infos.mGreyTextColour.getARGB() != kUnsetColour)
        infos.mHeaderColour = infos.mGreyTextColour;
    return infos;
}
} // namespace

PresetBrowserResultListHeader::PresetBrowserResultListHeader(const std::string& name, const SResultListInfos& infos)
    : ResultListHeader(name, HeaderInfos(infos)), mNumSelectedText(*this, "NumSelectedText"),
      mNumSelectedShowResultsText(*this, "NumSelectedShowResultsText")
{
    // The options' titles are the sort keys' (ResultColumns.h); widths and insets are the layout's.
    SetColumns({HeaderColumn(0.35f, 0.067f, ResultColumns::OptionTitles(0)),
                HeaderColumn(0.30f, 0.021f, ResultColumns::OptionTitles(1)),
                HeaderColumn(0.30f, 0.017f, ResultColumns::OptionTitles(ResultColumns::kTypedColumn))});
}

PresetBrowserResultListHeader::~PresetBrowserResultListHeader()
{
    // A button is still null if loading never got as far as finding it.
    for (Button* button : {mFavoritesButton, mFeaturedButton})
        if (button != nullptr)
            button->RemoveListener(static_cast<ISmartComponentListener*>(this));
}

PresetBrowserResultListHeader* PresetBrowserResultListHeader::Create(const XmlTools::Node* node,
                                                                     const std::string& name, SShared& shared)
{
    return new PresetBrowserResultListHeader(name, SResultListInfos::Read(node, shared));
}

// Finds a toggle and registers this header for its clicks. A child of that name that is not a
// Button counts as missing; line only ends up in the exception.
Button* PresetBrowserResultListHeader::FindButton(const std::string& suffix, int line)
{
    auto* button = dynamic_cast<Button*>(FindOptionalChild(getName().toStdString() + suffix, true));
    // The text names the header as the product's layouts do, whatever its name.
    if (button == nullptr)
        throw CException("PRL component is missing : PRL Header" + suffix, "UpdateAfterChildrenLoading", line);
    button->AddListener(static_cast<ISmartComponentListener*>(this));
    return button;
}

void PresetBrowserResultListHeader::UpdateAfterChildrenLoading()
{
    ResultListHeader::UpdateAfterChildrenLoading();
    mFavoritesButton = FindButton(kFavoritesSuffix, 85);
    mFeaturedButton = FindButton(kFeaturedSuffix, 91);
}

// Example: with a height of 60, a base top of 10 and a button ending at 24, the titles start at
// 24. A button ending at 50 is past the middle, so it shares the titles' area and does not push
// them down.
int PresetBrowserResultListHeader::ColumnTitlesTop() const
{
    int top = ResultListHeader::ColumnTitlesTop();
    const int middle = getHeight() / 2;
    const auto below = [&](const Button* button) {
        if (button == nullptr || !button->isVisible())
            return;
        // Button bounds are converted to the header's coordinates, since a button may sit inside a
        // nested child.
        const juce::Rectangle<int> area = getLocalArea(button, button->getLocalBounds());
        if (!area.isEmpty() && area.getBottom() <= middle)
            top = std::max(top, area.getBottom());
    };
    below(mFavoritesButton);
    below(mFeaturedButton);
    for (const SResultListColumn& column : mColumns)
        below(column.mSelectButton);
    return top;
}

void PresetBrowserResultListHeader::InitAfterAllGUILoaded(SmartComponent* root)
{
    ResultListHeader::InitAfterAllGUILoaded(root);
    // The popup is searched from the root, as it is not part of the header; a null root or a child
    // of another type throws as well.
    mMessagePopup = root != nullptr ? dynamic_cast<MessagePopup*>(root->FindOptionalChild(kMessagePopupName, true))
                                    : nullptr;
    if (mMessagePopup == nullptr)
        throw std::runtime_error(std::string("Mandatory component ") + kMessagePopupName + " not found");
}

// The listener list is typed for the generic header, so a listener that does not implement the
// preset interface is passed over.
void PresetBrowserResultListHeader::TellFavoritesToggled(bool on, bool rebuild)
{
    TellListeners([&](ResultListHeader::IListener& listener) {
        if (auto* preset = dynamic_cast<IListener*>(&listener))
            preset->OnFavoritesToggled(on, rebuild);
    });
}

void PresetBrowserResultListHeader::TellFeaturedToggled(bool on, bool rebuild)
{
    TellListeners([&](ResultListHeader::IListener& listener) {
        if (auto* preset = dynamic_cast<IListener*>(&listener))
            preset->OnFeaturedToggled(on, rebuild);
    });
}

// No cast is needed here, because this call belongs to the generic interface and reaches each
// listener.
void PresetBrowserResultListHeader::TellColumnTypeChanged(uint64_t column, uint64_t option, bool refresh)
{
    TellListeners([&](ResultListHeader::IListener& listener) { listener.OnColumnTypeChanged(column, option, refresh); });
}

void PresetBrowserResultListHeader::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event)
{
    // The null check matters before the buttons are found: a null component would otherwise equal
    // a null button and the call below would dereference it.
    if (component != nullptr && component == mFavoritesButton)
    {
        GuardGui(*this, "favourites toggle", [&] { TellFavoritesToggled(mFavoritesButton->GetToggleState(), true); });
        return;
    }
    if (component != nullptr && component == mFeaturedButton)
    {
        GuardGui(*this, "featured toggle", [&] { TellFeaturedToggled(mFeaturedButton->GetToggleState(), true); });
        return;
    }
    // Whatever is not a toggle, such as a column's select button, is left to the generic header.
    ResultListHeader::onSmartComponentClicked(component, event);
}

// The selected count is ignored. Counts of 0 and 1 give "0 preset" and "1 preset"; the plural
// starts at "2 presets".
void PresetBrowserResultListHeader::SetPresetCount(size_t /*selected*/, size_t count)
{
    mCountText = std::to_string(count) + " preset" + (count >= 2 ? "s" : "");
    mShowResultsText = "Show results (" + std::to_string(count) + ")";
    juce::Component::SafePointer<juce::Component> self(this);
    // Both texts are stored before the first signal, so a receiver that calls the getters sees
    // matching values. If the header does not survive a signal, the rest is skipped, the repaint
    // included.
    if (!mNumSelectedText.Emit(*this, mCountText) || !mNumSelectedShowResultsText.Emit(*this, mShowResultsText))
        return;
    repaint();
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreatePresetBrowserResultListHeader(const SWidgetArgs& args)
{
    return PresetBrowserResultListHeader::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
