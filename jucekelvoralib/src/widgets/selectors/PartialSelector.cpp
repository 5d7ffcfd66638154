/*
 * Shows a list of numbered partials whose looks follow a set of parameters, and writes the list's
 * selection back to them. Create reads the layout element, checks the parameter count and builds
 * the selector; after loading, InitAfterAllGUILoaded brings list, parameters and looks into line.
 * Slots, parameter changes, mouse moves and the blink timer then mostly end in UpdateItemStatus,
 * which derives one item's state from the parameters, signals it and sets its colour or image. The
 * parameter list is positional: the active partial, one selection flag per partial, then two
 * optional groups of per-partial flags.
 */
#include "jucekelvoralib/src/widgets/selectors/PartialSelector.h"

#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/widgets/effects/ComponentFlasher.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/selectors/SelectorAttributes.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
// A countdown loses one timer period per tick, so 800 at a period of 200 gives four blinking
// ticks, and the fifth restores the item's usual look.
constexpr int kBlinkMs = 800;
constexpr int kBlinkPeriodMs = 200;
constexpr int kBlinkActiveMs = 900;
constexpr int kBlinkActivePeriodMs = 300;

// Truncates towards zero before the range check, so 12.9 reads as 12 and 0.5 becomes 0 and fails.
// The count later sizes vectors and bounds parameter indices, so it must lie in 1..kMaxPartials.
uint32_t ReadPartialCount(const XmlTools::Node* node, const XmlTools::Node* style, SShared& shared)
{
    const auto [present, value] = Utils::EvaluateNumericAttribute("nb-partial", node, style, shared.mConstants);
    if (!present)
        return 12;
    const double whole = std::isfinite(value) ? std::trunc(value) : value;
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused here too; the message reports it as 0, since casting it to an integer would be
    // undefined.
    if (!(whole >= 1.0))
        THROW_EXCEPTION("attribute nb-partial too small: " + std::to_string(static_cast<long long>(
                                                                 std::isfinite(whole) ? whole : 0.0)) +
                        " (min 1)");
    if (whole > PartialSelector::kMaxPartials)
        THROW_EXCEPTION("attribute nb-partial too big: " +
                        (std::isfinite(whole) && whole < 1e15 ? std::to_string(static_cast<long long>(whole))
                                                              : std::string("inf")) +
                        " (max " + std::to_string(PartialSelector::kMaxPartials) + ")");
    return static_cast<uint32_t>(whole);
}
} // namespace

// Parameter ids are addressed by position. With 12 partials, index 0 is the active partial, 1 to
// 12 are the selection flags, 13 to 24 the first flag group and 25 to 36 the second. The groups
// may be absent, as ValueAt reads a missing id as 0.
PartialSelector::PartialSelector(const std::string& name, IParameterControllerGenerator* generator,
                                 const std::vector<uint32_t>& paramIds, SLook look)
    : SCList(name, false),
      IViewControlled(generator, paramIds, this),
      mParamIds(paramIds),
      mFirstGroupStart(look.mPartials + 1),
      mSecondGroupStart(2 * look.mPartials + 1),
      mItemStatusSignal(std::make_shared<SignalOf<e_void_int_int>>()),
      mLastActiveSignal(std::make_shared<SignalOf<e_void_int>>()),
      mLook(std::move(look))
{
    RegisterSlot("PartialSelect_LastActive", e_void_string_int,
                 SlotOf<e_void_string_int>([this](const std::string&, int index) {
                     GuardGui(*this, "PartialSelect_LastActive", [&] { SelectPartial(index); });
                 }));
    RegisterSlot("PartialSelect_UpdateItemStatus", e_void_int_int, SlotOf<e_void_int_int>([this](int index, int) {
                     GuardGui(*this, "PartialSelect_UpdateItemStatus", [&] { UpdateItemStatus(index); });
                 }));
    RegisterSlot("PartialSelect_SendAllStatus", e_void_void, SlotOf<e_void_void>([this] {
                     GuardGui(*this, "PartialSelect_SendAllStatus", [&] {
                         for (uint32_t i = 0; i < mLook.mPartials; ++i)
                             UpdateItemStatus(static_cast<int>(i));
                     });
                 }));
    RegisterSlot("PartialSelect_Blink", e_void_int, SlotOf<e_void_int>([this](int index) {
                     GuardGui(*this, "PartialSelect_Blink", [&] { Blink(index); });
                 }));
    RegisterSlot("PartialSelect_BlinkActive", e_void_void, SlotOf<e_void_void>([this] {
                     GuardGui(*this, "PartialSelect_BlinkActive", [&] { BlinkActive(); });
                 }));
    RegisterSignal("PartialSelect_ItemStatus", e_void_int_int, mItemStatusSignal.get());
    RegisterSignal("PartialSelect_LastActiveSignal", e_void_int, mLastActiveSignal.get());
    if (mLook.mUsesAlphas)
    {
        mSavedOverlayColours.assign(mLook.mPartials, juce::Colours::transparentWhite);
        mSavedBackgroundColours.assign(mLook.mPartials, juce::Colours::transparentWhite);
    }
}

// The flasher was handed the list's items, so it is destroyed first, while the base classes are
// still whole.
PartialSelector::~PartialSelector()
{
    mFlasher.reset();
    stopTimer();
}

// Throws on a layout it cannot use. The selector is held by a unique_ptr until the last check has
// passed, so a failure frees it; the caller then owns the released pointer.
PartialSelector* PartialSelector::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const auto text = [&](const char* attribute, const std::string& fallback) {
        return Utils::GetStringAttribute(attribute, node, style, shared.mStringConstants, fallback);
    };
    const auto flag = [&](const char* attribute, const XmlTools::Node* from, bool fallback) {
        return Utils::GetBoolAttribute(attribute, node, from, fallback, shared.mConstants);
    };
    SLook look;
    look.mFolder = text("partial-img-path", "");
    look.mUsesImages = Utils::FindAttribute("partial-img-path", node, style) != nullptr;
    look.mPartials = ReadPartialCount(node, style, shared);
    look.mUsesAlphas = flag("uses-alphas", style, false);
    std::vector<uint32_t> ids = params.mParamIds;
    // A single parameter is turned into a list of one, so the count check below covers both forms.
    if (ids.empty() && params.mParamId != kCurrentParamId)
        ids.push_back(params.mParamId);
    // The active partial, then one selection flag per partial.
    if (ids.size() < look.mPartials + 1)
        THROW_EXCEPTION(name + ": partialselector needs " + std::to_string(look.mPartials + 1) + " parameters, got " +
                        std::to_string(ids.size()));
    if (look.mUsesImages)
    {
        if (Utils::FindAttribute("partial-default-img", node, style) == nullptr)
            THROW_EXCEPTION("Partial Editor - Missing default image suffix");
        // Only the default suffix is required; the other states fall back to it, so a set with one
        // image per partial works.
        look.mDefaultSuffix = text("partial-default-img", "");
        look.mSelectedSuffix = text("partial-selected-img", look.mDefaultSuffix);
        look.mDisabledSuffix = text("partial-disabled-img", look.mDefaultSuffix);
        look.mActiveSuffix = text("partial-active-img", look.mDefaultSuffix);
        for (const std::string* suffix :
             {&look.mDefaultSuffix, &look.mSelectedSuffix, &look.mDisabledSuffix, &look.mActiveSuffix})
            if (!Selectors::IsSinglePathComponent(*suffix))
                THROW_EXCEPTION(name + ": bad image suffix '" + *suffix + "'");
    }
    else
    {
        const auto colour = [&](const char* attribute) {
            const XmlTools::Attribute* found = Utils::FindAttribute(attribute, node, style);
            return found == nullptr ? juce::Colour(0u) : KColour::Instance()->GetColourFromAttribute(found, shared);
        };
        look.mDefaultColour = colour("partial-default-color");
        look.mHoverColour = colour("partial-hover-color");
        look.mSelectedColour = colour("partial-selected-color");
        look.mActiveColour = colour("partial-active-color");
    }
    const bool allowEmpty = flag("allow-empty-selection", style, true);
    const bool allowMultiple = flag("allow-multiple-selection", nullptr, true);
    const bool inOrder = flag("multi-select-order", style, false);
    look.mFlashPartial = flag("flash-partial", style, false);

    auto selector = std::make_unique<PartialSelector>(name, shared.mBuilder, ids, std::move(look));
    IParameterController* active = selector->GetParamController(ids.front());
    // SelectPartial divides by the item count minus one, and item 0 means no active partial, so at
    // least two items are needed.
    if (active == nullptr || active->GetItemCount() < 2)
        THROW_EXCEPTION(name + ": the active-partial parameter must be discrete");
    selector->SetAllowEmptySelection(allowEmpty);
    selector->SetAllowMultipleSelection(allowMultiple);
    selector->SetMultiSelectMode(inOrder ? 0 : 1);
    return selector.release();
}

// Runs the base step first, then takes the items' own colours as they stand after loading. With
// alphas, the foreground acts as an overlay that only the active partial shows, so each one is
// saved and hidden until UpdateItemStatus restores it.
void PartialSelector::UpdateAfterChildrenLoading()
{
    SCList::UpdateAfterChildrenLoading();
    if (mLook.mUsesAlphas)
        for (size_t i = 0; i < mLook.mPartials && i < GetItemCount(); ++i)
        {
            SmartComponent* item = GetItem(static_cast<int>(i));
            mSavedOverlayColours[i] = item->GetForegroundColour();
            mSavedBackgroundColours[i] = item->GetBgColour();
            item->SetForegroundColour(juce::Colours::transparentWhite);
        }
    if (mLook.mFlashPartial)
    {
        ComponentFlasherAttributes attributes;
        attributes.mFlashColour = juce::Colours::white;
        attributes.mFlashAlpha = 1.0f;
        attributes.mFadeInSteps = 2;
        attributes.mFadeOutSteps = 4;
        attributes.mRefreshRate = 20;
        attributes.mCurrentStep = 0;
        attributes.mFadingIn = true;
        mFlasher = std::make_unique<ComponentFlasher>("flash-box-opt-" + getName().toStdString(), attributes);
        for (size_t i = 0; i < GetItemCount(); ++i)
            mFlasher->AddComponent(GetItem(static_cast<int>(i)), ComponentFlasher::kBackground,
                                   juce::Colour(ComponentFlasher::kOwnColour));
    }
}

// Order matters: the list is given the active item first, because SelectPartial copies the list's
// selection into the flags; the looks come last, once the parameters have been written.
void PartialSelector::InitAfterAllGUILoaded(SmartComponent* /*rootView*/)
{
    GuardGui(*this, "InitAfterAllGUILoaded", [&] {
        juce::Component::SafePointer<juce::Component> self(this);
        const int active = ActiveItem();
        SelectIndex(active, true);
        if (self == nullptr)
            return;
        SelectPartial(active);
        for (uint32_t i = 0; i < mLook.mPartials && self != nullptr; ++i)
            UpdateItemStatus(static_cast<int>(i));
    });
}

// Item 0 of the parameter stands for no active partial, so the index is shifted by one: item 0
// gives -1 and item 5 gives index 4. Without a controller the answer is also -1.
int PartialSelector::ActiveItem()
{
    IParameterController* active = GetParamController(mParamIds.front());
    return active == nullptr ? -1 : active->GetItemIndex() - 1;
}

// Missing ids and missing controllers read as 0, which makes the two flag groups optional: with 12
// partials and 13 ids, index 13 gives 0 and disables nothing.
float PartialSelector::ValueAt(size_t idIndex)
{
    if (idIndex >= mParamIds.size())
        return 0.0f;
    IParameterController* controller = GetParamController(mParamIds[idIndex]);
    return controller == nullptr ? 0.0f : controller->GetValue();
}

// The signal goes out before the parameters are written here, so a listener that reads them does
// not yet see this change.
void PartialSelector::SelectPartial(int index)
{
    if (index < -1 || index >= static_cast<int>(mLook.mPartials))
        return;
    juce::Component::SafePointer<juce::Component> self(this);
    // The local shared pointer keeps the signal object alive while it runs, even if a listener
    // destroys the selector.
    const auto signal = mLastActiveSignal;
    (*signal)(index);
    if (self == nullptr)
        return;
    IParameterController* active = GetParamController(mParamIds.front());
    const int32_t values = active == nullptr ? 0 : active->GetItemCount();
    // Normalised over the item count: with 13 items, index 3 gives 4 / 12 = 0.333 and -1 gives 0.
    // A missing controller or a single item gives 0 instead of a division by zero.
    const float value = values <= 1 ? 0.0f : static_cast<float>(index + 1) / static_cast<float>(values - 1);
    SetParamValueById(mParamIds.front(), true, value);
    const std::vector<int> selected = GetSelectedIndexes();
    for (uint32_t i = 0; i < mLook.mPartials && self != nullptr; ++i)
    {
        const bool on = std::find(selected.begin(), selected.end(), static_cast<int>(i)) != selected.end();
        SetParamValueById(mParamIds[1 + i], true, on ? 1.0f : 0.0f);
    }
}

void PartialSelector::EmitStatus(int index, int status)
{
    const auto signal = mItemStatusSignal;
    (*signal)(index, status);
}

// Files are numbered from 1: index 0 with suffix _on in folder img gives img/1_on.png.
void PartialSelector::WriteImage(SmartComponent& item, int index, const std::string& suffix)
{
    item.SetImage("bg-image", mLook.mFolder + "/" + std::to_string(index + 1) + suffix + ".png", false);
}

// Priority decides the state: active, then selected, then disabled, then hovered, else normal.
// Indices without both an item and a partial are ignored, so callers may pass the -1 of ActiveItem
// or ItemIndexOf.
void PartialSelector::UpdateItemStatus(int index)
{
    if (index < 0 || index >= static_cast<int>(GetItemCount()) || index >= static_cast<int>(mLook.mPartials))
        return;
    const size_t i = static_cast<size_t>(index);
    SmartComponent* item = GetItem(index);
    const bool active = ActiveItem() == index;
    const float selected = ValueAt(1 + i);
    const float firstDisabling = ValueAt(mFirstGroupStart + i);
    const float secondDisabling = ValueAt(mSecondGroupStart + i);

    int status = kNormal;
    juce::Colour colour = mLook.mDefaultColour;
    const std::string* suffix = &mLook.mDefaultSuffix;
    if (mLook.mUsesAlphas && !active)
    {
        item->SetForegroundColour(juce::Colours::transparentWhite);
        item->SetForegroundGradient(false);
    }
    if (active)
    {
        status = kActive;
        if (mLook.mUsesAlphas)
        {
            const juce::Colour saved = mSavedOverlayColours[i];
            item->SetForegroundColour(saved);
            item->SetForegroundGradient(true);
            // Three quarters of the saved opacity: 255 gives 191.25, rounded to 191.
            const int alpha = std::min(255, static_cast<int>(std::lround(saved.getAlpha() * 0.75)));
            item->SetGradient(KDrawable::kGradientDown, true, saved.withAlpha(static_cast<uint8_t>(alpha)), 1.0f,
                              false);
        }
        else
        {
            colour = mLook.mActiveColour;
            suffix = &mLook.mActiveSuffix;
        }
    }
    else if (selected != 0.0f)
    {
        status = kSelected;
        colour = mLook.mUsesAlphas ? mSavedBackgroundColours[i] : mLook.mSelectedColour;
        suffix = &mLook.mSelectedSuffix;
    }
    else if (secondDisabling == 0.0f && (firstDisabling != 0.0f || mExclusive))
    {
        // A nonzero second flag exempts the partial; without it, either its first flag or
        // exclusive mode disables it. If only partial 3 has its second flag at 1, the others that
        // are neither active nor selected land here. The status stays kNormal and the colour stays
        // the default; only the image suffix differs.
        suffix = &mLook.mDisabledSuffix;
    }
    else if (item->IsHovered())
    {
        status = kHovered;
        colour = mLook.mHoverColour;
    }
    // Watches the item, not the selector: a listener may remove it, and the drawing steps after
    // the signal use it.
    juce::Component::SafePointer<juce::Component> self(item);
    EmitStatus(index, status);
    if (self == nullptr)
        return;
    if (mLook.mUsesImages)
        WriteImage(*item, index, *suffix);
    else
        item->SetBgColour(colour);
    item->repaint();
}

// The position of the id in the list tells what changed. Position 0 refreshes the active item, 1
// to mPartials the one partial behind that flag, and later positions all partials; unknown ids are
// ignored.
void PartialSelector::OnParamValueChanged(uint32_t paramId)
{
    GuardGui(*this, "OnParamValueChanged", [&] {
        const auto found = std::find(mParamIds.begin(), mParamIds.end(), paramId);
        if (found == mParamIds.end())
            return;
        const size_t idIndex = static_cast<size_t>(found - mParamIds.begin());
        juce::Component::SafePointer<juce::Component> self(this);
        if (idIndex == 0)
            UpdateItemStatus(ActiveItem());
        else if (idIndex <= mLook.mPartials)
            UpdateItemStatus(static_cast<int>(idIndex - 1));
        else
        {
            // Exclusive mode holds while any second-group flag equals 1. One flag can therefore
            // change the look of other partials, so mExclusive is settled before the refresh loop
            // reads it.
            mExclusive = false;
            for (uint32_t i = 0; i < mLook.mPartials; ++i)
                mExclusive = mExclusive || ValueAt(mSecondGroupStart + i) == 1.0f;
            for (uint32_t i = 0; i < mLook.mPartials && self != nullptr; ++i)
                UpdateItemStatus(static_cast<int>(i));
        }
        if (self != nullptr)
            repaint();
    });
}

int PartialSelector::ItemIndexOf(const SmartComponent* item) const
{
    for (size_t i = 0; i < GetItemCount(); ++i)
        if (GetItem(static_cast<int>(i)) == item)
            return static_cast<int>(i);
    return -1;
}

void PartialSelector::onSmartComponentMouseEnter(SmartComponent* item, const juce::MouseEvent& /*event*/)
{
    GuardGui(*this, "onSmartComponentMouseEnter", [&] {
        const int index = ItemIndexOf(item);
        if (index != GetLastActiveIndex())
            UpdateItemStatus(index);
    });
}

void PartialSelector::onSmartComponentMouseExit(SmartComponent* item, const juce::MouseEvent& /*event*/)
{
    GuardGui(*this, "onSmartComponentMouseExit", [&] {
        const int index = ItemIndexOf(item);
        if (index != GetLastActiveIndex())
            UpdateItemStatus(index);
    });
}

// A running timer keeps its period, so a second blink request joins the pace of the first.
void PartialSelector::StartBlinking(int periodMs)
{
    if (!isTimerRunning())
        startTimer(periodMs);
}

// Restarts the countdown if the item is already blinking. There are kBlinkingItems countdowns, so
// partials beyond the twelfth are ignored.
void PartialSelector::Blink(int index)
{
    if (index < 0 || index >= static_cast<int>(kBlinkingItems))
        return;
    mBlinkCountdowns[static_cast<size_t>(index)] = kBlinkMs;
    StartBlinking(kBlinkPeriodMs);
}

void PartialSelector::BlinkActive()
{
    const int index = ActiveItem();
    if (index < 0 || index >= static_cast<int>(kBlinkingItems))
        return;
    mBlinkCountdowns[static_cast<size_t>(index)] = kBlinkActiveMs;
    StartBlinking(kBlinkActivePeriodMs);
}

// Serves all countdowns with one timer. Idle entries are refreshed on each tick, which also
// restores an item whose countdown has just run out; the timer stops on the first tick that finds
// none running.
void PartialSelector::timerCallback()
{
    GuardGui(*this, "timerCallback", [&] {
        const int period = std::max(1, getTimerInterval());
        bool blinking = false;
        juce::Component::SafePointer<juce::Component> self(this);
        for (size_t i = 0; i < kBlinkingItems && self != nullptr; ++i)
        {
            int32_t& countdown = mBlinkCountdowns[i];
            if (countdown <= 0)
            {
                UpdateItemStatus(static_cast<int>(i));
                continue;
            }
            blinking = true;
            if (i < GetItemCount())
            {
                SmartComponent* item = GetItem(static_cast<int>(i));
                if (mLook.mFlashPartial && mFlasher != nullptr)
                    mFlasher->Flash(item);
                // Alternates images by the parity of the periods left: at a period of 200,
                // countdowns 800 and 400 give the disabled image, 600 and 200 the active one.
                if (mLook.mUsesImages)
                    WriteImage(*item, static_cast<int>(i),
                               countdown % (2 * period) != 0 ? mLook.mActiveSuffix : mLook.mDisabledSuffix);
                item->repaint();
            }
            // Falls even when there is no item at this index, so the timer can still stop.
            countdown -= period;
        }
        if (!blinking && self != nullptr)
            stopTimer();
    });
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreatePartialSelector(const SWidgetArgs& args)
{
    return PartialSelector::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
