/*
 * Shows the target one mapping source is mapped to and lets the user change it. Create reads the
 * layout attributes, and the constructor registers the selector with the mapping manager, which
 * the destructor undoes. A click goes through Press, which opens the source's macro, leaves assign
 * mode, or builds a candidate list and shows it as a menu. The answer arrives later in OnChosen,
 * which writes the mapping by name, clears it through Reset or starts assign mode through Assign.
 * Own parameters are looked up in slot 0, whereas custom targets come from the current slot.
 */
#include "wrapperlib/src/GUI/ParamSelector.h"

#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "enginelib/src/Params/InstrumentParamDescProxy.h"
#include "enginelib/src/Params/ParamId.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/Support/MenuPresenter.h"

#include "basictools/Exception.h"
#include "basictools/Expression.h"
#include "basictools/Log.h"

#include <algorithm>
#include <cmath>

namespace WrapperLib
{
namespace
{
using JuceKelvoraLib::SMenuItem;
namespace DUI = JuceKelvoraLib::DeclarativeUI;

// The position in this table is also the index into mSignals, so the order and number of names
// must match that array.
constexpr const char* kSignalNames[] = {"SetParamDefined", "SetAssociatedMacroDefined", "SetNbDiscretizationSteps",
                                        "SetBipolar", "EnableClick"};
// Indexed by a candidate's mGroup: 0 is Main, 1 and 2 are the parts.
constexpr const char* kGroupNames[] = {"Main", "Part 1", "Part 2"};

// Drops the fraction towards zero and saturates, since casting an out-of-range double to int is
// undefined: -1.7 gives -1, 3e9 gives 2147483647, and NaN or infinity gives 0.
int32_t TruncatedInt(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<int32_t>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}
} // namespace

// Throws on a wrong root component, a missing manager or a bad mapping index, so a layout mistake
// surfaces while the interface is built. Attributes are searched on the element together with its
// predefined style, and those found on neither keep their SAttributes defaults.
ParamSelector* ParamSelector::Create(const XmlTools::Node* element, const std::string& name,
                                     ParamMappingMgr* mappingManager, DUI::SShared& shared)
{
    const JuceKelvoraLib::SParameterAttribute params =
        DUI::ParametersAttributes::ReadMultiParam(element, name, shared, "param");
    if (dynamic_cast<JucedViewComp*>(shared.mRootComponent) == nullptr)
        THROW_EXCEPTION("[ParamSelector] RootComponent should be a JucedViewComp");
    if (mappingManager == nullptr)
        THROW_EXCEPTION("[ParamSelector] no mapping manager for " + name);

    const std::string elementName = DUI::LayoutXml::NameOf(element);
    const XmlTools::Node* style = DUI::UIBuilderUtils::GetPredefinedStyleNode(
        element->first_attribute("predefined-style"), shared.mPredefinedStyles, shared.mStringConstants);
    auto find = [&](const char* attribute) { return DUI::UIBuilderUtils::FindAttribute(attribute, element, style); };
    auto number = [&](const XmlTools::Attribute* attribute) {
        return TruncatedInt(evaluate(DUI::LayoutXml::ValueOf(attribute), shared.mConstants));
    };
    SAttributes attributes;
    if (const XmlTools::Attribute* attribute = find("show-popup"))
        attributes.mShowPopup = XmlTools::GetBoolAttributeWithConstants(attribute, elementName, shared.mConstants);
    if (const XmlTools::Attribute* attribute = find("mapping-index"))
        attributes.mMappingIndex = number(attribute);
    // Held between 0 and the longest allowed chain instead of throwing, unlike a mapping-index
    // that is too large.
    if (const XmlTools::Attribute* attribute = find("indirection"))
        attributes.mIndirection = std::clamp(number(attribute), 0, ParamMappingMgr::kMaxMappingChain);
    if (const XmlTools::Attribute* attribute = find("show-prefix"))
        attributes.mShowPrefix = XmlTools::GetBoolAttributeWithConstants(attribute, elementName, shared.mConstants);
    if (const XmlTools::Attribute* attribute = find("arrow-color"))
        attributes.mArrowColour = JuceKelvoraLib::KColour::Instance()->GetColourFromAttribute(attribute, shared);

    // An index past the mappable's own mappings would write a mapping parameter of the next one.
    const std::string paramName = params.mName;
    uint32_t paramId = 0;
    const InstrumentParamDescProxy& descriptors = mappingManager->GetDescriptors();
    // With mNbMapping 4, the indices 0 to 3 pass and 4 throws. A negative index means none was
    // given to check, and a name without a parameter in slot 0 skips the test.
    if (attributes.mMappingIndex >= 0 && descriptors.FindSlotParamIdByName(0, paramName, paramId) &&
        attributes.mMappingIndex >= descriptors.GetDescriptorFromParamId(paramId).mNbMapping)
        THROW_EXCEPTION("[ParamSelector] mapping-index " + std::to_string(attributes.mMappingIndex) +
                        " out of range for " + paramName);
    return new ParamSelector(name, *mappingManager, paramName, attributes);
}

ParamSelector::ParamSelector(const std::string& name, ParamMappingMgr& mappingManager, std::string paramName,
                             const SAttributes& attributes)
    : SmartComponent(name), mMappingMgr(mappingManager), mParamName(std::move(paramName)), mAttributes(attributes),
      mMenuPresenter(JuceKelvoraLib::AsyncMenuPresenter())
{
    for (size_t i = 0; i < kSignalCount; ++i)
        RegisterSignal(kSignalNames[i], DUI::e_void_int, &mSignals[i]);
    RegisterSlot("Reset", DUI::e_void_void, DUI::SlotOf<DUI::e_void_void>([this] { Reset(); }));
    // A name without a parameter in slot 0 still gives a selector, only one the manager does not
    // know.
    uint32_t id = 0;
    if (FindOwnId(id))
        mMappingMgr.AddMappableComponent(0, id, this);
}

ParamSelector::~ParamSelector()
{
    // The manager was handed this object's address, so it has to drop it before the object goes.
    mMappingMgr.RemoveMappableComponent(this);
}

void ParamSelector::SetMenuPresenter(std::shared_ptr<JuceKelvoraLib::IMenuPresenter> presenter)
{
    mMenuPresenter = std::move(presenter);
}

// The index to pass when writing a mapping. A negative attribute goes through as its unsigned
// wrap, -1 becoming 4294967295; other values are translated by the manager for the selector's own
// parameter, or stay as they are when that parameter is not found.
uint32_t ParamSelector::WrittenMappingIndex()
{
    uint32_t paramId = 0;
    if (mAttributes.mMappingIndex < 0 || !FindOwnId(paramId))
        return static_cast<uint32_t>(mAttributes.mMappingIndex);
    return static_cast<uint32_t>(mMappingMgr.StoredMappingIndex(paramId, mAttributes.mMappingIndex));
}

bool ParamSelector::FindOwnId(uint32_t& outId) const
{
    return mMappingMgr.GetDescriptors().FindSlotParamIdByName(0, mParamName, outId);
}

void ParamSelector::SetTextWithoutNotification(const std::string& text)
{
    // The manager refreshes every selector often: an unchanged text costs nothing.
    if (GetText() != text)
        KDrawable::SetText(text);
}

void ParamSelector::SetText(const std::string& text)
{
    SmartComponent::SetText(std::string_view(text));
}

// Finds the signal by comparing names in table order. An unknown name asserts in debug builds and
// is logged, and nothing is emitted.
void ParamSelector::EmitSignal(const std::string& name, int value)
{
    for (size_t i = 0; i < kSignalCount; ++i)
        if (name == kSignalNames[i])
        {
            mSignals[i](value);
            return;
        }
    jassertfalse;
    CLog::Instance()->Log("gui", CLog::kError, "[param selector] no signal ", name, " on ", getName().toStdString());
}

// Does nothing while no macro panel is registered with the manager.
void ParamSelector::EmitPanel(const std::string& name, int value)
{
    if (IMacroContentPanel* panel = mMappingMgr.GetMacroContentPanel())
        panel->EmitPanelSignal(name, value);
}

void ParamSelector::UpdateAfterChildrenLoading()
{
    bool children = false;
    bool self = false;
    // JUCE fills the component's own flag first and the children's second; only the first is kept.
    getInterceptsMouseClicks(self, children);
    mClickable = self;
}

void ParamSelector::LayoutChildren()
{
    JuceKelvoraLib::GuardGui(*this, "LayoutChildren", [&] {
        SmartComponent::LayoutChildren();
        // Emptied before the colour test, so a fully transparent arrow leaves no old path for
        // PaintOverlay to fill.
        mArrowPath.clear();
        if (mAttributes.mArrowColour.getAlpha() == 0)
            return;
        const int w = getWidth();
        const int h = getHeight();
        SetTextW(static_cast<int>(static_cast<float>(w) * 0.9f));
        // Double-precision fractions: 100 * 0.02f truncates to 1, not 2, and moves the arrow.
        const int m = static_cast<int>(static_cast<double>(w) * 0.02) / 2;
        const int d = static_cast<int>(static_cast<double>(w) * 0.08) / 2;
        // A small triangle pointing down at the right edge. For a width of 100 and a height of 24,
        // m is 1, d is 4 and y0 is 10, giving the corners (91, 10), (99, 10) and (95, 14). Integer
        // division makes it vanish on very small components.
        const int y0 = h / 2 - h / 12;
        mArrowPath.addTriangle(static_cast<float>(w - m - 2 * d), static_cast<float>(y0),
                               static_cast<float>(w - m), static_cast<float>(y0), static_cast<float>(w - m - d),
                               static_cast<float>(y0 + h / 6));
    });
}

void ParamSelector::PaintOverlay(juce::Graphics& graphics)
{
    SmartComponent::PaintOverlay(graphics);
    bool children = false;
    bool self = false;
    // Asked again at each paint, so the arrow follows a later change of the click setting,
    // provided a repaint comes.
    getInterceptsMouseClicks(self, children);
    if (self && mParamDefined && !mArrowPath.isEmpty())
    {
        graphics.setColour(mAttributes.mArrowColour);
        graphics.fillPath(mArrowPath);
    }
}

void ParamSelector::mouseDown(const juce::MouseEvent& event)
{
    JuceKelvoraLib::GuardGui(*this, "mouseDown", [&] { Press(event); });
}

// Handles the click when the source itself belongs to a macro, and returns true so that Press
// stops there. A selector with a mapping index of 0 or more never takes this path, nor does a
// macro number of 0.
bool ParamSelector::OpenMacro(const juce::MouseEvent& event)
{
    uint32_t id = 0;
    uint32_t macro = 0;
    if (mAttributes.mMappingIndex >= 0 || !FindOwnId(id) || !mMappingMgr.GetMacroNumber(id, macro) || macro == 0)
        return false;
    mMappingMgr.SetMappingModeParam(false);
    if (mMappingMgr.GetMacroContentPanel() != nullptr)
    {
        EmitPanel("OpenEditViewPanel", static_cast<int>(mMappingMgr.GetCurrentPart()));
        EmitPanel("OpenMacroPanel", 0);
    }
    // Macro numbers count from 1 while the edited macro counts from 0: macro 3 is edited as 2.
    mMappingMgr.SetEditedMacro(static_cast<int32_t>(macro) - 1);
    if (const JuceKelvoraLib::IPresetManager* presets = mMappingMgr.GetPresetManager())
        if (presets->GetPartSelectionState().mConverted)
            mMappingMgr.SetMacroChosenAfterConversion();
    SmartComponent::mouseDown(event);
    return true;
}

// Tries the outcomes in order: open the macro, leave assign mode, then show the menu. Leaving
// assign mode can end the click or carry on to the menu, depending on what was selected.
void ParamSelector::Press(const juce::MouseEvent& event)
{
    // Taken before the calls below can alter the text. The menu ticks the entry with this label,
    // and Assign later tests it for being empty.
    const std::string captured = GetText();
    if (OpenMacro(event))
        return;
    if (mMappingMgr.IsMapAssignModeOn())
    {
        const int32_t selected = mMappingMgr.GetSelectedMappableId();
        if (selected != -1)
        {
            const uint32_t selectedId = static_cast<uint32_t>(selected);
            // When the selected source has fewer than two mappings and no macro behind it, the
            // click only ends assign mode. Otherwise the macro panel is closed as well and the
            // click goes on to the menu.
            if (mMappingMgr.GetDescriptors().GetDescriptorFromParamId(selectedId).mNbMapping < 2 &&
                !mMappingMgr.IsMappedToMacro(selectedId))
            {
                mMappingMgr.SetMappingModeParam(false);
                return;
            }
        }
        EmitPanel("CloseMacroPanel", 0);
        mMappingMgr.SetMappingModeParam(false);
    }
    if (!mAttributes.mShowPopup)
    {
        CLog::Instance()->Log("gui", CLog::kNotice, "[param selector] do not show popup");
        return;
    }
    std::vector<SelectorMenuItem> candidates = BuildCandidates();
    if (candidates.empty())
        return;
    // Must come before the callback is made, because candidates is moved into it. The ids in the
    // menu are positions in that same list, so a mapping page that changes while the menu is open
    // cannot shift them.
    const std::vector<SMenuItem> menu = BuildMenu(candidates, mMappingMgr.GetCurrentPart(), captured);
    // The menu may outlive the selector; the pointer is then null and the answer is dropped.
    juce::Component::SafePointer<ParamSelector> self(this);
    mMenuPresenter->Show(*this, menu, [self, candidates = std::move(candidates), captured](int id) {
        if (ParamSelector* selector = self.getComponent())
            JuceKelvoraLib::GuardGui(*selector, "menu", [&] { selector->OnChosen(id, candidates, captured); });
    });
}

// Collects the targets on offer: the current page of the source's family, followed by the current
// slot's custom targets. An unknown source, a source without a family, a slot above 2 or a page
// past the end gives an empty list, and Press then shows no menu.
std::vector<SelectorMenuItem> ParamSelector::BuildCandidates() const
{
    std::vector<SelectorMenuItem> items;
    uint32_t paramId = 0;
    const uint32_t slot = mMappingMgr.GetCurrentSlot();
    if (!FindOwnId(paramId) || slot > 2)
        return items;
    const SlotMappings& own = mMappingMgr.GetSlot(0);
    const auto entry = own.mMappables.find(paramId);
    if (entry == own.mMappables.end() || entry->second.mFamily == nullptr)
        return items;
    const MappingFamily& family = *entry->second.mFamily;
    const uint32_t page = mMappingMgr.GetCurrentMappingPage(family.mType);
    if (page >= family.mPages.size())
        return items;

    // A copy, because custom names are appended below and the family's own page must not grow.
    std::vector<Mapping> candidates = family.mPages[page];
    const SlotMappings& current = mMappingMgr.GetSlot(slot);
    const auto lists = current.mFamilyMappings.find(family.mName);
    if (lists != current.mFamilyMappings.end())
        for (const std::string& name : lists->second.mCustomTargetNames)
        {
            Mapping custom;
            custom.mName = name;
            candidates.push_back(std::move(custom));
        }

    // The slot in which target names are looked up. A fixed family slot is used as it is; for
    // "current" or "any" the source's mapped slot decides, and if that is negative the current
    // slot does. A mapped slot of -1 with current slot 2 gives 2.
    int32_t destination = family.mDestSlot;
    if (destination == kDestSlotCurrent || destination == kDestSlotAny)
    {
        destination = entry->second.mMappedSlot;
        if (destination < 0)
            destination = static_cast<int32_t>(slot);
    }
    const InstrumentParamDescProxy& descriptors = mMappingMgr.GetDescriptors();
    for (const Mapping& candidate : candidates)
    {
        if (!candidate.mSelectable || candidate.mName == "-")
            continue;
        // Counts accepted entries, not candidates read, so skipped ones do not use up the limit.
        if (items.size() == kMaxCandidates)
        {
            CLog::Instance()->Log("gui", CLog::kError, "[param selector] ", candidates.size(), " targets for ",
                                  mParamName, ": only the first ", kMaxCandidates, " are offered");
            break;
        }
        uint32_t target = 0;
        // The range test also guards the prefix lookup below, which uses destination as an index.
        // Names with no parameter in that slot are left out.
        if (destination < 0 || destination > 2 ||
            !descriptors.FindSlotParamIdByName(static_cast<uint32_t>(destination), candidate.mName, target))
            continue;
        std::string label = mAttributes.mShowPrefix ? family.mSlotPrefixes[static_cast<size_t>(destination)] : "";
        // The label is only for display and for the tick; the mapping is later written with the
        // candidate's own name.
        label += mMappingMgr.GetMappedParamName(target, mAttributes.mShowPrefix);
        if (label.empty())
            continue;
        const ParamDescriptor& descriptor = descriptors.GetDescriptorFromParamId(target);
        // A target that is itself mappable is grouped by its mapped slot, any other goes under
        // Main.
        items.push_back({descriptor.mMappable ? descriptor.mMappedSlot : 0, candidate.mName, std::move(label)});
    }
    return items;
}

// Sorts the candidates into submenus and adds the clear and assign entries. Main is included even
// when empty; part 0 shows both part groups, parts 1 and 2 only their own.
std::vector<SMenuItem> ParamSelector::BuildMenu(const std::vector<SelectorMenuItem>& candidates,
                                                uint32_t currentPart, const std::string& shownText)
{
    std::vector<SMenuItem> groups;
    for (size_t g = 0; g < 3; ++g)
    {
        SMenuItem group(0, kGroupNames[g]);
        group.mKind = SMenuItem::kSubMenu;
        groups.push_back(std::move(group));
    }
    for (size_t k = 0; k < candidates.size(); ++k)
    {
        const SelectorMenuItem& candidate = candidates[k];
        // Logged and skipped, since the group is used as an index below. The remaining ids keep
        // their values because they come from k.
        if (candidate.mGroup < 0 || candidate.mGroup > 2)
        {
            CLog::Instance()->Log("gui", CLog::kError, "Slot id = ", candidate.mGroup, ", should never happened");
            continue;
        }
        // The id is the list position plus one, whatever group the item lands in: candidates[4]
        // has id 5, and OnChosen turns it back into 4. Id 0 stays free for no choice.
        SMenuItem item(static_cast<int>(k + 1), candidate.mLabel);
        item.mTicked = candidate.mLabel == shownText;
        groups[static_cast<size_t>(candidate.mGroup)].mSubItems.push_back(std::move(item));
    }
    std::vector<SMenuItem> menu;
    menu.push_back(std::move(groups[0]));
    if (currentPart == 0 || currentPart == 1)
        menu.push_back(std::move(groups[1]));
    if (currentPart == 0 || currentPart == 2)
        menu.push_back(std::move(groups[2]));
    SMenuItem clear(kClearId, "-");
    clear.mTicked = shownText == "-";
    menu.push_back(std::move(clear));
    menu.emplace_back(kAssignId, "Assign");
    return menu;
}

// Works on the list and text captured when the menu was opened. The two fixed ids are tested
// before the range, so neither may coincide with a candidate's id.
void ParamSelector::OnChosen(int id, const std::vector<SelectorMenuItem>& candidates,
                             const std::string& capturedText)
{
    if (id == 0)
        return;
    if (id == kClearId)
    {
        Reset();
        return;
    }
    if (id == kAssignId)
    {
        Assign(capturedText);
        return;
    }
    if (id < 0 || static_cast<size_t>(id) > candidates.size())
        return;
    const SelectorMenuItem& item = candidates[static_cast<size_t>(id - 1)];
    // Shown at once, ahead of the write; if the write is refused, Reset replaces it.
    SetText(item.mLabel);
    repaint();
    // The manager looks the name up again: a list that went stale in the meantime resets.
    if (!mMappingMgr.SetMappingByName(mParamName, item.mName, WrittenMappingIndex(),
                                      mAttributes.mIndirection))
        Reset();
    CLog::Instance()->Log("gui", CLog::kNotice, "[param selector] update text to  ", GetText());
}

// Opens assign mode for this source and preselects what it is mapped to. An empty text on part 0
// is first written as the target "Empty".
void ParamSelector::Assign(const std::string& capturedText)
{
    const uint32_t part = mMappingMgr.GetCurrentPart();
    if (capturedText.empty() && part == 0)
    {
        mMappingMgr.SetMappingByName(mParamName, "Empty", WrittenMappingIndex(),
                                     mAttributes.mIndirection);
        SetText(std::string());
        repaint();
    }
    mMappingMgr.SetPresetEditedPart(static_cast<int32_t>(part));
    EmitPanel("OpenEditViewPanel", static_cast<int>(part));
    // The previous assignment is cleared with -1 before this selector's own selection is made.
    mMappingMgr.NotifyMacroAssignedParamIdChanged(-1, false);
    uint32_t paramId = 0;
    if (!FindOwnId(paramId))
        return;
    mMappingMgr.SetMappingModeParam(true);
    int32_t selected = mMappingMgr.SelectMappable(paramId);
    // A source already mapped to a macro ends with no mappable selected, and assign mode stays on.
    if (mMappingMgr.IsMappedToMacro(paramId))
    {
        mMappingMgr.SetSelectedMappableId(-1);
        return;
    }
    // For a plain target, its first mapped parameter becomes the selection, and so also the one
    // chosen for MIDI CC assignment below. Without a valid target, the result of SelectMappable
    // stands.
    if (mMappingMgr.IsMappedToPlainParam(paramId) && mMappingMgr.GetCurrentSlot() <= 2)
    {
        uint32_t target = kInvalidParamId;
        if (mMappingMgr.GetNthMappedParamId(paramId, target, 0) && target != kInvalidParamId)
        {
            mMappingMgr.SetSelectedMappableId(static_cast<int32_t>(paramId));
            selected = static_cast<int32_t>(target);
            mMappingMgr.SetSelectedParamId(selected);
        }
    }
    if (selected != -1)
        mMappingMgr.SelectForMidiCCAssignment(static_cast<uint32_t>(selected));
}

// Removes the mapping by writing the name "-". Used by the slot, by the menu's clear entry and
// when a chosen name is refused.
void ParamSelector::Reset()
{
    CLog::Instance()->Log("gui", CLog::kNotice, "[param selector] reset");
    // The removal has the manager write the empty text: "-" comes after it, unless a macro's
    // next target moved up into this selector.
    mMappingMgr.SetMappingByName(mParamName, "-", WrittenMappingIndex(),
                                 mAttributes.mIndirection);
    if (!IsParamDefined())
        SetText(std::string("-"));
    repaint();
}
} // namespace WrapperLib
