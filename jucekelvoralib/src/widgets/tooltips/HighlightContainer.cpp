/*
 * Lights a target control and its label according to four parameters and lets the user set or
 * clear the stored mark. Create reads the XML and registers with the overlay,
 * UpdateAfterChildrenLoading then finds the target, and InitAfterAllGUILoaded finds the label;
 * until those steps have run the pointers are null. From then on OnParamValueChanged recomputes
 * background, Edit button and highlight from the current parameter values. Mouse events only feed
 * SetHovered, which decides whether an unmarked area offers its button, and a click on that button
 * changes the mark. Target, label and overlay can vanish earlier than the container, so they are
 * fetched through safe pointers at each use.
 */
#include "jucekelvoralib/src/widgets/tooltips/HighlightContainer.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "jucekelvoralib/src/Support/FailureOf.h"
#include "jucekelvoralib/src/widgets/tooltips/HighlightOverlay.h"
#include "jucekelvoralib/src/widgets/sliders/Highlightable.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
const char* const kContainerUnit = "jucekelvoralib/src/widgets/HighlightContainer";
// A private-use glyph of the icon font: the pencil of the Edit button.
const char* const kEditGlyph = "\xEE\xA5\xBD";
// Written and compared as the same constant; -1 has an exact float value, so the plain equality
// tests in HasMark hold.
constexpr float kNoMarkBound = -1.0f;
const juce::Colour kUnlitBorder(0x00FFFFFFu);
const juce::Colour kHoverBackground(0x90000000u);
constexpr uint32_t kAllCorners = 15;

juce::Colour HighlightHalfAlpha(juce::Colour colour)
{
    // Rounds to the nearest step: an opaque colour with alpha 255 comes out at 128, one with alpha
    // 100 at 50.
    return colour.withAlpha(static_cast<uint8_t>(std::min(juce::roundToInt(colour.getAlpha() * 0.5), 255)));
}

// The drawable property of that name, through the component's attribute table.
const AttributesMap::Entry& DrawableEntry(const SmartComponent& component, const char* name)
{
    return component.GetAttributesMap().GetEntry(name);
}
AttributeValue ReadProperty(const SmartComponent& component, const char* name)
{
    return DrawableEntry(component, name).mGetter(component);
}
void WriteProperty(SmartComponent& component, const char* name, const AttributeValue& value)
{
    DrawableEntry(component, name).mSetter(component, value);
}
} // namespace

const std::vector<std::string>& HighlightContainer::RoleNames()
{
    // The order must follow ERole, because a role's index is used both for its name here and for
    // its parameter id.
    static const std::vector<std::string> names = {"highlight-on", "highlight-edit", "highlight-hover",
                                                   "highlighted-region"};
    return names;
}

HighlightContainer* HighlightContainer::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    // The node's own parameters win when it has a multiple_params child or when there is no style
    // to fall back on; otherwise they are read from the style.
    const bool ownParams = node->first_node("multiple_params") != nullptr || style == nullptr;
    const SParameterAttribute params =
        ParametersAttributes::ReadMultiParam(ownParams ? node : style, name, shared, "param");
    // A single parameter arrives in mParamId with an empty list, so it is wrapped into a list of
    // one; the name is treated the same way below.
    const std::vector<uint32_t> ids =
        params.mParamIds.empty() ? std::vector<uint32_t>{params.mParamId} : params.mParamIds;
    std::vector<std::string> names = params.mParamNames;
    if (params.mParamIds.empty() && names.empty())
        names.push_back(params.mName);
    // Held by the unique_ptr until the end, so an exception from the steps below destroys the
    // half-built container. On success the caller receives the raw pointer.
    auto container = std::make_unique<HighlightContainer>(name, shared.mBuilder, ids, names);

    std::string defaultTarget = name;
    // Strips each " bg" from the name to get the control it sits behind: "Cutoff bg" looks for
    // "Cutoff", and its label defaults to "Cutoff Text". The search resumes at the erased spot, so
    // a directly following " bg" is found too.
    for (size_t at = defaultTarget.find(" bg"); at != std::string::npos; at = defaultTarget.find(" bg", at))
        defaultTarget.erase(at, 3);
    container->mTargetName = Utils::GetStringAttribute("comp", node, style, shared.mStringConstants, defaultTarget);
    container->mLabelName =
        Utils::GetStringAttribute("label", node, style, shared.mStringConstants, container->mTargetName + " Text");
    for (size_t role = 0; role < kRoleCount; ++role)
        container->ThrowMissingParameter(name, role);

    Button& edit = container->mEditButton;
    edit.SetFont(CSingleton<KLookAndFeel>::Instance()->GetIconFont());
    edit.SetText(kEditGlyph);
    ButtonAttributes toggle;
    // These colours use the default highlight colour; ReadAttributes sets them again when the XML
    // gives another one.
    toggle.textColourActive = container->mHighlightColour;
    toggle.textColourHover = juce::Colour(0xFFFFFFFFu);
    Button::SetToggleAttributes(edit, toggle);
    edit.SetInactiveTextColour(HighlightHalfAlpha(container->mHighlightColour));
    edit.SetAlphaHitTest(false);

    container->ReadAttributes(node, style, name, shared);
    return container.release();
}

HighlightContainer::HighlightContainer(const std::string& name, IParameterControllerGenerator* generator,
                                       const std::vector<uint32_t>& paramIds,
                                       const std::vector<std::string>& paramNames)
    : SmartComponent(name),
      IViewControlledWithParamList(generator, this, kRoleCount, RoleNames(), paramIds, paramNames),
      ISmartComponentListener(name),
      mEditButton(name + " Edit", true)
{
}

HighlightContainer::~HighlightContainer()
{
    // The desktop would otherwise call a freed listener at the next mouse move.
    juce::Desktop::getInstance().removeGlobalMouseListener(this);
    // Null when the overlay was destroyed first or when ReadAttributes failed before it was found.
    if (HighlightOverlay* overlay = mOverlay.getComponent())
        overlay->Unregister(this);
    // Undoes the listening begun in UpdateAfterChildrenLoading. It runs in the destructor body,
    // while the SmartComponent base that the walk relies on is still whole.
    ListenToDescendants(*this, false);
    // A member: the relative children must not delete it.
    ReleaseChildWithRelativeBounds(&mEditButton);
    // The name was registered only if the signal was created. It has to go now, because the signal
    // object itself is destroyed with the members after this body.
    if (mHasHighlightSignal != nullptr)
        UnregisterSignal("HasHighlight");
}

void HighlightContainer::ReadAttributes(const XmlTools::Node* node, const XmlTools::Node* style,
                                        const std::string& name, SShared& shared)
{
    // Without the attribute the default colour stays, and so do the button colours from Create.
    if (Utils::FindAttribute("highlight-color", node, style) != nullptr)
    {
        mHighlightColour =
            CSingleton<KColour>::Instance()->GetColourAttributeOr("highlight-color", node, style, mHighlightColour, shared);
        mEditButton.SetStateTextColours(mHighlightColour, HighlightHalfAlpha(mHighlightColour));
        mEditButton.SetInactiveTextColour(HighlightHalfAlpha(mHighlightColour));
        // A button that is already on shows the full colour; the inactive colour set above would
        // not reach it.
        if (mEditButton.GetToggleState())
            mEditButton.SetTextColour(mHighlightColour);
    }
    const std::string method = Utils::GetStringAttribute("highlight-method", node, style, shared.mStringConstants, "");
    // An absent or empty attribute means knob. With "none" the target is left alone, but the label
    // still follows the highlight.
    if (method == "border")
        mMethod = kBorder;
    else if (method == "knob" || method.empty())
        mMethod = kKnob;
    else if (method == "none")
        mMethod = kNone;
    else
        throw CException(name + ": highlight-method unknown: " + method, kContainerUnit, 414);
    const std::string label =
        Utils::GetStringAttribute("label-highlight-method", node, style, shared.mStringConstants, "");
    if (label == "text-colour" || label.empty())
        mLabelMethod = kTextColour;
    else if (label == "toggle")
        mLabelMethod = kToggle;
    else if (label == "open-close")
        mLabelMethod = kOpenClose;
    else
        throw CException(name + ": highlight-method unknown: " + label, kContainerUnit, 427);

    mHoverOnly = Utils::GetBoolAttribute("hover-only", node, style, false, shared.mConstants);
    constexpr int kMax = 2147483647;
    // -1 marks a value the XML did not give; LayoutEditButton replaces it with its default.
    mEditX = Utils::CheckAttributeRange<int>("enable-x", node, style, -1, shared.mConstants, kMax);
    mEditY = Utils::CheckAttributeRange<int>("enable-y", node, style, -1, shared.mConstants, kMax);
    mEditW = Utils::CheckAttributeRange<int>("enable-w", node, style, -1, shared.mConstants, kMax);
    mEditH = Utils::CheckAttributeRange<int>("enable-h", node, style, -1, shared.mConstants, kMax);
    // Does nothing while the container has no size; UpdateAfterChildrenLoading repeats the layout.
    LayoutEditButton();

    const std::string quoted = std::string("\"") + HighlightOverlay::kName + "\"";
    auto found = shared.mComponents.find(HighlightOverlay::kName);
    // The second name is tried only when the first is not in the map. An entry that is present but
    // null ends in the exception below.
    if (found == shared.mComponents.end())
        found = shared.mComponents.find("SD Tips Overlay");
    if (found == shared.mComponents.end() || found->second == nullptr)
        throw CException("highlightcontainer: can't find component " + quoted, kContainerUnit, 448);
    auto* overlay = dynamic_cast<HighlightOverlay*>(found->second);
    if (overlay == nullptr)
        throw CException("highlightcontainer: component " + quoted + " doesn't have the right type.", kContainerUnit, 453);
    // Comes after every check that can throw here, so a failed read leaves no registration behind.
    overlay->Register(this);
    mOverlay = overlay;
}

void HighlightContainer::LayoutEditButton()
{
    if (getWidth() < 1 || getHeight() < 1)
        return;
    // Each value has its own default. With none given, the button is at 6, 6 with size 24 x 34,
    // its font height is 40.8, and the text box lies at -12, -17 with size 48 x 68.
    const int x = mEditX == -1 ? 6 : mEditX;
    const int y = mEditY == -1 ? 6 : mEditY;
    const int w = mEditW == -1 ? 24 : mEditW;
    const int h = mEditH == -1 ? 34 : mEditH;
    mEditButton.setBounds(x, y, w, h);
    mEditButton.SetFont(mEditButton.GetFont().withHeight(1.2f * static_cast<float>(h)));
    // Twice the button's size, centred on it: the glyph may overflow the button.
    WriteProperty(mEditButton, "text-x", AttributeValue(-(w / 2)));
    WriteProperty(mEditButton, "text-y", AttributeValue(-(h / 2)));
    WriteProperty(mEditButton, "text-w", AttributeValue(2 * w));
    WriteProperty(mEditButton, "text-h", AttributeValue(2 * h));
    // The entry appears only once UpdateAfterChildrenLoading has added the button as a relative
    // child; before that there are no stored bounds to refresh.
    if (FindRelativeEntry(&mEditButton) != nullptr)
        UpdateChildRelativeBounds(&mEditButton, mEditButton.getBounds());
}

void HighlightContainer::UpdateAfterChildrenLoading()
{
    // Looked up only now because the target is a descendant, which does not exist yet while Create
    // runs.
    SmartComponent* target = FindOptionalChild(mTargetName, true);
    if (target == nullptr)
        throw CException("HighlightContainer: can't find component '" + mTargetName + "'", kContainerUnit, 100);
    mTarget = target;
    if (mMethod == kKnob)
    {
        // The same object as mTarget seen through another interface, kept as a raw pointer; it is
        // valid only as long as mTarget is not null.
        mHighlightable = dynamic_cast<Highlightable*>(target);
        if (mHighlightable == nullptr)
            throw CException("HighlightContainer: comp '" + mTargetName + "' is not highlightable.", kContainerUnit, 116);
        // The slider knows which parameter holds its region, and that one replaces the id read
        // from the layout for the region role.
        const uint32_t regionId = mHighlightable->GetHighlightParamId();
        // A slider without a region parameter leaves the layout's own one in place.
        if (regionId != kCurrentParamId)
            SetParamIdForIndex(static_cast<int32_t>(mRoleParamIndices[kRegionRole]), regionId);
    }
    else if (mMethod == kBorder)
    {
        // An existing border lends its colour as the unlit state that ApplyHighlight returns to.
        if (ReadProperty(*target, "border").ToBool())
            mSavedBorderColour = ReadProperty(*target, "border-color").ToColourValue();
        else
        {
            // Otherwise a border is switched on with a fully transparent colour, so it stays
            // invisible until lit. A thickness of 0 becomes 2, since a lit border would not show
            // without one; a thickness already set is kept.
            WriteProperty(*target, "border", AttributeValue(true));
            if (ReadProperty(*target, "border-thickness").ToFloatValue() == 0.0f)
                WriteProperty(*target, "border-thickness", AttributeValue(2.0f));
            WriteProperty(*target, "border-color", AttributeValue(kUnlitBorder));
            mSavedBorderColour = kUnlitBorder;
        }
    }
    LayoutEditButton();
    mEditButton.UpdateAfterChildrenLoading();
    mEditButton.SetInactiveTextColour(HighlightHalfAlpha(mHighlightColour));
    // Added hidden: UpdateEditButton at the end decides whether it is shown.
    addChildComponent(mEditButton);
    AddChildWithRelativeBounds(&mEditButton);
    // Must follow the adding of the button, so that the walk includes it and its clicks reach
    // onSmartComponentClicked.
    ListenToDescendants(*this, true);
    UpdateBackground();
    UpdateEditButton();
}

// Walks the relative children recursively and adds or removes this container as their listener.
// The starting component itself is not included, and a component that is no SmartComponent ends
// its branch. Adding and removing use the same walk, so both reach the same children as long as
// the tree is unchanged.
void HighlightContainer::ListenToDescendants(juce::Component& component, bool listen)
{
    auto* smart = dynamic_cast<SmartComponent*>(&component);
    if (smart == nullptr)
        return;
    for (size_t i = 0; i < smart->GetRelativeChildCount(); ++i)
        if (SmartComponent* child = smart->GetChildWithRelativeBoundsAt(i))
        {
            if (listen)
                child->AddListener(this);
            else
                child->RemoveListener(this);
            ListenToDescendants(*child, listen);
        }
}

void HighlightContainer::InitAfterAllGUILoaded(SmartComponent* rootView)
{
    // The label may lie anywhere in the editor, so it is searched from the root. Without a name, a
    // root or a match, mLabel stays null and the label part of the highlight is skipped.
    if (mLabelName.empty() || rootView == nullptr)
        return;
    SmartComponent* label = rootView->FindOptionalChild(mLabelName, true);
    if (label == nullptr)
        return;
    mLabel = label;
    // The label's own colour is saved before the first recolouring, since it is both the unlit
    // colour and part of the lit mix. A button is read through its inactive text colour, the one
    // SetLabelColour writes.
    if (auto* button = dynamic_cast<Button*>(label))
        mSavedLabelColour = button->GetTextColourInactive();
    else
        mSavedLabelColour = label->GetTextColour();
    // The mark may already be stored when the editor opens, so the label starts in the right
    // state. The lit colour is four fifths highlight and one fifth label colour.
    SetLabelColour(IsLit() ? mHighlightColour.interpolatedWith(mSavedLabelColour, 0.2f) : mSavedLabelColour);
}

void HighlightContainer::SetLabelColour(juce::Colour colour)
{
    SmartComponent* label = mLabel.getComponent();
    if (label == nullptr)
        return;
    if (auto* button = dynamic_cast<Button*>(label))
        button->SetInactiveTextColour(colour);
    else
        label->SetTextColour(colour);
    label->repaint();
}

std::pair<float, float> HighlightContainer::GetRegion()
{
    // Starts as "no mark", so an unbound role, a missing controller or data of the wrong size all
    // give the same answer.
    std::pair<float, float> region{kNoMarkBound, kNoMarkBound};
    if (!IsBound(kRegionRole))
        return region;
    // Finds the controller by the region role's current id, which UpdateAfterChildrenLoading may
    // have replaced with the slider's. The first match ends the search, even if its data is
    // unusable.
    for (const SControlledParam& entry : GetControlledParams())
        if (entry.mParamId == mRoleParamIds[kRegionRole] && entry.mController != nullptr)
        {
            const void* bytes = nullptr;
            uint64_t size = 0;
            entry.mController->GetData(bytes, size);
            // Any other size is no mark.
            if (bytes != nullptr && size == 2 * sizeof(float))
            {
                float values[2];
                // Copied rather than cast, since the controller's raw bytes need not be aligned
                // for a float.
                std::memcpy(values, bytes, sizeof values);
                region = {values[0], values[1]};
            }
            break;
        }
    return region;
}

bool HighlightContainer::HasMark()
{
    const auto [low, high] = GetRegion();
    // One bound other than -1 is enough: (0, 1) and (-1, 0.5) are marks, (-1, -1) is not.
    return low != kNoMarkBound || high != kNoMarkBound;
}

// Normally tips show when they are switched on or previewed. With hover-only set, the on switch
// counts only in edit mode: on = 1, edit = 0, hover = 0 gives false, and edit = 1 turns that into
// true.
bool HighlightContainer::IsVisibleByRule()
{
    const float hover = GetRoleValue(kHoverRole);
    if (mHoverOnly && !(GetRoleValue(kEditRole) > 0.5f))
        return hover > 0.5f;
    return hover > 0.5f || GetRoleValue(kOnRole) > 0.5f;
}

void HighlightContainer::WriteRegion(float low, float high)
{
    const float values[2] = {low, high};
    // Two floats, the exact size GetRegion accepts.
    SetParamDataById(mRoleParamIds[kRegionRole], values, sizeof values, true);
}

void HighlightContainer::RemoveMark()
{
    WriteRegion(kNoMarkBound, kNoMarkBound);
    repaint();
}

void HighlightContainer::UpdateBackground()
{
    // The entries are looked up once: the table never changes after it is built.
    if (mBackgroundEntry == nullptr)
    {
        mBackgroundEntry = &DrawableEntry(*this, "bg-color");
        mCornersEntry = &DrawableEntry(*this, "rounded-corners");
    }
    // Any preview value above zero darkens a marked area, whereas IsVisibleByRule asks for more
    // than 0.5. Otherwise the background is transparent and the corners are rounded again.
    const bool darkened = GetRoleValue(kHoverRole) > 0.0f && HasMark();
    mBackgroundEntry->mSetter(*this, AttributeValue(darkened ? kHoverBackground : juce::Colour(0x00000000u)));
    mCornersEntry->mSetter(*this, AttributeValue(darkened ? 0u : kAllCorners));
    repaint();
}

void HighlightContainer::UpdateEditButton()
{
    // In edit mode a marked area keeps its button in view so the mark can be removed; an unmarked
    // one offers it only under the mouse.
    const bool shown = IsVisibleByRule() && GetRoleValue(kEditRole) > 0.5f && (HasMark() || mHovered);
    mEditButton.setVisible(shown);
    repaint();
}

// Brings target and label in line with IsLit, and can be called repeatedly because both states are
// set in full from saved colours. Only the border method changes the target here.
void HighlightContainer::ApplyHighlight()
{
    const bool lit = IsLit();
    SmartComponent* target = mTarget.getComponent();
    if (mMethod == kBorder && target != nullptr)
    {
        WriteProperty(*target, "border-color", AttributeValue(lit ? mHighlightColour : mSavedBorderColour));
        target->repaint();
    }
    SmartComponent* label = mLabel.getComponent();
    if (label == nullptr)
        return;
    const juce::Colour mix = mHighlightColour.interpolatedWith(mSavedLabelColour, 0.2f);
    // The toggle method acts only on a label that is a button; any other label is just repainted.
    if (mLabelMethod == kOpenClose)
        label->OpenOrClose(lit ? 1 : 0);
    else if (mLabelMethod == kTextColour)
        SetLabelColour(lit ? mix : mSavedLabelColour);
    else if (auto* button = dynamic_cast<Button*>(label))
        button->SetToggleState(lit);
    // Opening or toggling can run other code that deletes the label, so the safe pointer is asked
    // again instead of using the earlier raw one.
    if (SmartComponent* still = mLabel.getComponent())
        still->repaint();
}

void HighlightContainer::OnParamValueChanged(uint32_t paramId)
{
    // An id shared by several roles is taken as the first of them. The id kCurrentParamId stands
    // for an unbound role and must not match one.
    const auto role = std::find(mRoleParamIds.begin(), mRoleParamIds.end(), paramId);
    if (paramId == kCurrentParamId || role == mRoleParamIds.end())
        return;
    const size_t index = static_cast<size_t>(role - mRoleParamIds.begin());
    if (index == kOnRole || index == kHoverRole || index == kEditRole)
    {
        // Through SetHovered: the global mouse listener goes with the flag.
        SetHovered(false);
        UpdateBackground();
        UpdateEditButton();
        // The edit parameter enters the lit rule only with hover-only set, so otherwise the
        // highlight cannot have changed.
        if (index != kEditRole || mHoverOnly)
            ApplyHighlight();
    }
    else
    {
        UpdateBackground();
        UpdateEditButton();
        // The mark can change without a click, for instance through RemoveMark, so the button's
        // toggle state is brought into line with the stored data.
        const bool mark = HasMark();
        if (mEditButton.GetToggleState() != mark)
            mEditButton.SetToggleState(mark);
        ApplyHighlight();
    }
    const bool hoverNonZero = IsBound(kHoverRole) && GetRoleValue(kHoverRole) != 0.0f;
    // Narrower than IsLit: a marked area with tips on, edit off and no preview is lit, yet counts
    // as having no highlight here. The signal needs a preview or visible tips in edit mode.
    const bool hasHighlight = HasMark() && (hoverNonZero || (IsVisibleByRule() && GetRoleValue(kEditRole) > 0.5f));
    if (hasHighlight != mHasHighlight)
    {
        // Stored before the signal is sent, so a receiver that causes another parameter change
        // compares against the new state. The signal goes out only on a change.
        mHasHighlight = hasHighlight;
        if (mHasHighlightSignal != nullptr)
            (*mHasHighlightSignal)(hasHighlight ? 1 : 0);
    }
}

void HighlightContainer::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    if (component != &mEditButton)
        return;
    Guarded("Edit", [&] {
        // The toggle state is read as the wish of the user: on adds a mark, off removes it.
        if (mEditButton.GetToggleState())
        {
            if (mMethod == kKnob)
            {
                // A knob sets up its own first mark. mTarget is tested as well because
                // mHighlightable is a raw pointer and does not turn null when the control is
                // destroyed.
                if (mHighlightable != nullptr && mTarget != nullptr)
                    mHighlightable->InitHighlight();
                return;
            }
            // The other methods have no range to choose, so the mark covers 0 to 1.
            WriteRegion(0.0f, 1.0f);
        }
        else
            WriteRegion(kNoMarkBound, kNoMarkBound);
        repaint();
    });
}

void HighlightContainer::onSmartComponentMouseEnter(SmartComponent* /*component*/, const juce::MouseEvent& /*event*/)
{
    SetHovered(true);
}

void HighlightContainer::onSmartComponentMouseExit(SmartComponent* /*component*/, const juce::MouseEvent& event)
{
    // Leaving a child does not mean leaving the container, so the new place decides. If the
    // pointer is directly over another HighlightContainer, that one takes over, even where it lies
    // within this one's bounds.
    juce::Component* under = event.source.getComponentUnderMouse();
    if (under != this && dynamic_cast<HighlightContainer*>(under) != nullptr)
    {
        SetHovered(false);
        return;
    }
    const juce::MouseEvent local = event.getEventRelativeTo(this);
    const int x = local.x;
    const int y = local.y;
    // Leaves out a one-pixel edge: a width of 100 accepts x from 1 to 98. A width below 3 accepts
    // x = 1 at most when it is exactly 3 or more, and nothing at 0.
    SetHovered(1 <= x && x <= std::max(getWidth() - 2, 0) && 1 <= y && y <= std::max(getHeight() - 2, 0));
}

void HighlightContainer::SetHovered(bool hovered)
{
    // Repeated calls cost nothing, and the listener is not added twice.
    if (hovered == mHovered)
        return;
    mHovered = hovered;
    // While hovered, the container follows the mouse over all components, because the pointer can
    // leave without an exit event from a watched child. The listener is dropped as soon as
    // hovering ends.
    if (hovered && !mGlobalListener)
        juce::Desktop::getInstance().addGlobalMouseListener(this);
    else if (!hovered && mGlobalListener)
        juce::Desktop::getInstance().removeGlobalMouseListener(this);
    mGlobalListener = hovered;
    UpdateEditButton();
}

void HighlightContainer::mouseEnter(const juce::MouseEvent& event)
{
    if (mHovered)
        SetHovered(0 <= event.x && event.x < getWidth() && 0 <= event.y && event.y < getHeight());
    else
        SetHovered(true);
    if (event.eventComponent == this)
        SmartComponent::mouseEnter(event);
}

void HighlightContainer::mouseExit(const juce::MouseEvent& event)
{
    const int x = event.x;
    const int y = event.y;
    // A hovered container uses its full size, otherwise the one-pixel edge is left out: for a
    // width of 100 that is 0 to 99 against 1 to 98.
    const bool inside = mHovered ? (0 <= x && x < getWidth() && 0 <= y && y < getHeight())
                                 : (1 <= x && x < 1 + std::max(getWidth() - 2, 0) && 1 <= y &&
                                    y < 1 + std::max(getHeight() - 2, 0));
    SetHovered(inside);
    if (event.eventComponent == this)
        SmartComponent::mouseExit(event);
}

// Events that reach the container through the global listener belong to other components.
void HighlightContainer::mouseMove(const juce::MouseEvent& event)
{
    if (event.eventComponent == this)
        SmartComponent::mouseMove(event);
}
void HighlightContainer::mouseDown(const juce::MouseEvent& event)
{
    if (event.eventComponent == this)
        SmartComponent::mouseDown(event);
}
void HighlightContainer::mouseDrag(const juce::MouseEvent& event)
{
    if (event.eventComponent == this)
        SmartComponent::mouseDrag(event);
}
void HighlightContainer::mouseUp(const juce::MouseEvent& event)
{
    if (event.eventComponent == this)
        SmartComponent::mouseUp(event);
}
void HighlightContainer::mouseDoubleClick(const juce::MouseEvent& event)
{
    if (event.eventComponent == this)
        SmartComponent::mouseDoubleClick(event);
}

void HighlightContainer::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // The wheel goes to the parent with the position converted to its coordinates, so turning it
    // over the container acts on what surrounds it. Wheel events from the global listener are
    // dropped, or the parent would react to turns made elsewhere.
    juce::Component* parent = getParentComponent();
    if (event.eventComponent == this && parent != nullptr)
        parent->mouseWheelMove(event.getEventRelativeTo(parent), wheel);
}

bool HighlightContainer::RegisterSignalImpl(const std::string& name)
{
    if (name != "HasHighlight")
        return false;
    // Created on first request and kept for later ones. Ownership stays with the container;
    // RegisterSignal receives a plain pointer, which the destructor unregisters.
    if (mHasHighlightSignal == nullptr)
        mHasHighlightSignal = std::make_unique<SignalOf<e_void_int>>();
    RegisterSignal(name, e_void_int, mHasHighlightSignal.get());
    return true;
}

bool HighlightContainer::RegisterSlotImpl(const std::string& name)
{
    if (name != "RemoveHighlight")
        return false;
    // The slot captures this container, so it must not be called after the container is gone.
    RegisterSlot(name, e_void_void, SlotOf<e_void_void>([this] { Guarded("RemoveHighlight", [&] { RemoveMark(); }); }));
    return true;
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateHighlightContainer(const SWidgetArgs& args)
{
    // mShared is dereferenced without a test and must be set. The caller receives the pointer that
    // Create released.
    return HighlightContainer::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
