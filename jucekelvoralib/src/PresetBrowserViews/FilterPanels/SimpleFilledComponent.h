#pragma once

// The base of the browser's filter panels: one toggle button per value, laid out in rows that
// wrap at the panel's width or in a grid of columns (one paged row of it, optionally). The
// selection lives in the toggle states; the panel reports it through named signals and the
// layout drives it through named slots. The browser's category controllers reach it as an
// IFilterPanel.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/PresetBrowser/Model/BrowserViewInterfaces.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include "basictools/XmlTools.h"

#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class EditableButton;
class MessagePopup;

class SimpleFilledComponent : public DeclarativeUI::SmartComponent,
                              public DeclarativeUI::ISmartComponentListener,
                              public IFilterPanel
{
public:
    enum ENotMatching : int32_t
    {
        kShow = 0,
        kObscure = 1,
        kHide = 2,
    };

    // The panel's attributes, read once from its layout element.
    struct SFilledComponentData
    {
        int32_t mElemByRow = 0;
        bool mOneRowOnly = false;
        int32_t mPadding = 0;
        bool mBottomPadding = false;
        juce::Colour mItemActiveColour{DeclarativeUI::kUnsetColour};
        juce::Colour mTextColourHover{DeclarativeUI::kUnsetColour};
        juce::Colour mTextColourActive{DeclarativeUI::kUnsetColour};
        juce::Colour mBorderColourActive{DeclarativeUI::kUnsetColour};
        juce::Colour mItemHoverColour{DeclarativeUI::kUnsetColour};
        juce::Colour mItemBgColour{DeclarativeUI::kUnsetColour};
        juce::Colour mItemDisableColour{DeclarativeUI::kUnsetColour};
        juce::Colour mTitleTextColour{DeclarativeUI::kUnsetColour};
        juce::Colour mTitleTextSelectedColour{DeclarativeUI::kUnsetColour};
        std::string mItemBgImgOn;
        std::string mItemBgImgOff;
        std::string mItemBgImgOnHover;
        std::string mItemBgImgOffHover;
        std::string mItemBgImgDisable;
        std::string mDefaultSelected;
        bool mLastElement = false;
        std::string mLastElementName;
        int32_t mNotMatching = kObscure;
        ButtonIconAttributes mIconAttributes;
        int32_t mItemHeight = 0;
        bool mMultipleSelection = true;
        bool mMultipleSelectionUsingCommand = true;
        bool mEnableIcon = false;
        int32_t mNbCharBeforeEllipsize = 0;
        bool mDynamicWidth = false;
        bool mDisplayTitleOutOfElement = false;
        std::string mTitleBounds;
        float mTitleFontsizeRatio = 1.0f;
        int32_t mTitleJustification = 36;
        bool mElementResize = false;
        std::string mElementBounds;
        std::string mImagePath;
        std::string mImageType = "png";
        bool mSeparator = false;
        bool mCross = false;
        juce::Colour mSeparatorColour{DeclarativeUI::kUnsetColour};
    };

    // Limits of the numbers that size and count things.
    static constexpr int kMaxElemByRow = 64;
    static constexpr int kMaxItemHeight = 4096;
    static constexpr int kMaxPadding = 4096;
    static constexpr int kMaxEllipsize = 1024;
    static constexpr int kMaxBound = 16384;
    // How fast a zoomable view scrolls towards the keyboard-highlighted item.
    static constexpr int kHighlightScrollSpeed = 10000;

    // Finds an image file by name: true with the path.
    using ImageLookup = std::function<bool(const std::string& name, std::string& path)>;

    SimpleFilledComponent(const std::string& name, const SFilledComponentData& data);
    ~SimpleFilledComponent() override;

    // Reads the record; what the readers throw goes to the builder.
    static SFilledComponentData GetFilledComponentData(const XmlTools::Node* node, DeclarativeUI::SShared& shared);
    static SimpleFilledComponent* Create(const XmlTools::Node* node, const std::string& name,
                                         DeclarativeUI::SShared& shared);

    // ---- Smart component ----
    bool RegisterSignalImpl(const std::string& name) override;
    bool RegisterSlotImpl(const std::string& name) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* rootView) override;
    void LayoutChildren() override;

    // ---- The panel's operations ----
    virtual std::vector<std::string> GetSelectedNames();
    virtual std::vector<std::string> GetNames();
    virtual bool IsMatching(const std::string& name);
    virtual bool IsSelected(const std::string& name);
    virtual bool IsDisabled(const std::string& name);
    virtual void AddName(const std::string& name);
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component,
                                       const juce::MouseEvent& event) override;
    virtual void FillWithNames(const std::vector<std::string>& names, bool keepToggleHistory,
                               bool clearToggleHistory);
    // Throws std::out_of_range for an index beyond the items held.
    virtual void UpdateItem(size_t index);
    virtual std::string GetAdditionalElementText() const { return " + "; }
    virtual void SetNameToggled(bool toggled, const std::string& name, bool commandDown, bool notify);
    virtual void SetNamesToggled(const std::vector<std::string>& names, bool commandDown, bool notify);
    virtual void ClearSelection();
    virtual juce::Colour GetItemBackgroundColour(size_t index, bool selected);
    std::string GetItemImagePath(const std::string& name, bool hover) override;
    virtual void LayoutElement(size_t index);
    virtual void OnItemUpdated(EditableButton* /*item*/, const std::string& /*name*/, bool /*selected*/,
                               bool /*matching*/)
    {
    }

    void RebuildItems() override;
    void ApplyItemStyle(EditableButton& item);
    void SelectNames(const std::vector<std::string>& names, bool silent) override;
    void UpdateListenersColour();
    void LayoutSeparators() override;
    void ScrollPrevious();
    void ScrollNext();
    void SetTextColourActive(const std::string& text);

    // ---- What the browser's controllers ask ----
    void SetItems(const std::vector<std::string>& items, int first, bool notify) override;
    int GetItemCount() const override { return static_cast<int>(mNbItems); }
    void UpdateItem(int index) override;
    void RemoveFromParent() override;
    bool IsEnabledInTree() const override { return isEnabled(); }
    void ShowPanel(bool shown) override { setVisible(shown); }
    void SetPanelVisible(bool visible) override { setVisible(visible); }
    void SetShowOnlySelected(bool only) override { mShowSelectedOnly = only; }
    void RepaintPanel() override { repaint(); }
    std::vector<std::string> GetItemNames() const override;
    std::vector<std::string> GetSelectedNames() const override;
    // The highlighted item shows as hovered; a zoomable third ancestor scrolls it into view.
    void SetHighlighted(int index) override;
    SScreenRect GetItemScreenBounds(int index) const override;
    void UpdateTitleColour() override { UpdateListenersColour(); }
    bool IsNameDisabled(const std::string& name) override { return IsDisabled(name); }
    bool IsNameSelected(const std::string& name) override { return IsSelected(name); }

    // ---- State other code and tests read ----
    EditableButton* GetItem(size_t index) const;
    size_t GetItemsHeld() const { return mItems.size(); }
    size_t GetNbItems() const { return mNbItems; }
    DeclarativeUI::SmartComponent* GetSeparator(size_t index) const;
    size_t GetSeparatorCount() const { return mSeparators.size(); }
    int GetFirstVisibleIndex() const { return mFirstVisibleIndex; }
    int32_t GetNotMatching() const { return mNotMatching; }
    float GetLayoutScale() const { return mScale; }
    const std::array<int, 4>* GetTitleBounds() const { return mHasTitleBounds ? &mTitleBounds : nullptr; }
    const std::array<int, 4>* GetElementBounds() const { return mHasElementBounds ? &mElementBounds : nullptr; }
    MessagePopup* GetMessagePopup() const { return mMessagePopup; }
    void SetImageLookup(ImageLookup lookup) { mFindImage = std::move(lookup); }
    void SetAllowCommandClick(bool allow) { mAllowCommandClick = allow; }
    void SetKeepToggleHistory(bool keep) { mKeepToggleHistory = keep; }
    // The names a user may type into the panel: their length and characters. Kept for the
    // in-place editor of its items.
    void SetItemNameRestrictions(int maxLength, std::string allowed)
    {
        mItemNameMaxLength = maxLength;
        mItemNameCharacters = std::move(allowed);
    }
    int GetItemNameMaxLength() const { return mItemNameMaxLength; }
    const std::string& GetItemNameCharacters() const { return mItemNameCharacters; }
    // The panel's names may be changed by the user.
    void SetNamesEditable(bool editable) { mNamesEditable = editable; }
    bool AreNamesEditable() const { return mNamesEditable; }

    struct SToggleRecord
    {
        std::string mName;
        bool mToggled = false;
    };
    const std::vector<SToggleRecord>& GetToggleHistory() const { return mToggleHistory; }

protected:
    // A types panel styles the subtype panels it makes inside its items.
    friend class SmartFilledTypes;

    // The panel's own signals, created when a connection asks for them.
    template <DeclarativeUI::FunctionType kType>
    using SignalPtr = std::shared_ptr<DeclarativeUI::SignalOf<kType>>;
    struct SPanelSignals
    {
        SignalPtr<DeclarativeUI::e_void_string> mUpdateListenersColor;
        SignalPtr<DeclarativeUI::e_void_int> mIsEmpty;
        SignalPtr<DeclarativeUI::e_void_void> mReorganized;
        SignalPtr<DeclarativeUI::e_void_void> mElementClicked;
        SignalPtr<DeclarativeUI::e_void_void> mLastAdditionalElementClicked;
        SignalPtr<DeclarativeUI::e_void_string_int> mAddOrRemoveNames;
        SignalPtr<DeclarativeUI::e_void_string> mSelectedNames;
        SignalPtr<DeclarativeUI::e_void_int> mDisablePrevious;
        SignalPtr<DeclarativeUI::e_void_int> mDisableNext;
        SignalPtr<DeclarativeUI::e_void_string> mComponentChanged;
    };

    // Emits a signal that exists; false when the panel did not survive the emission.
    template <class Signal, class... Args>
    bool Emit(const Signal& signal, Args&&... args);

    EditableButton* CreateItem(size_t index);
    // The element's drawables measured in one grid cell instead of the whole panel, so that
    // each item draws them where the layout put them in a cell (SimpleFilledItemLook.cpp).
    void RebaseItemDrawables();
    // The icon at the layout's share of the item's side, at the panel's current scale.
    void ApplyIconSize(EditableButton& item);
    void EmitPaging();
    void UpdateTitle(EditableButton& item, const std::string& name, bool selected, bool matching);
    std::string JoinedSelection();
    void ApplyBorderColours(EditableButton& item, juce::Colour fallback);
    int ScaledItemHeight() const;
    // The items' font at the current scale, and a title's after the item's.
    juce::Font ItemFont() const;
    juce::Font TitleFont(const EditableButton& item) const;
    // Transparent white: a colour the layout did not set.
    static bool IsUnset(juce::Colour colour) { return colour.getARGB() == DeclarativeUI::kUnsetColour; }
    // The item's bounds from its cell: the element offsets are applied to the cell, never to
    // the item's current position, so a second update does not move it again.
    juce::Rectangle<int> ElementBoundsOf(size_t index) const;

    MessagePopup* mMessagePopup = nullptr;
    int32_t mEditWidth = 100;
    bool mAllowCommandClick = true;
    int32_t mElemByRow;
    int mFirstVisibleIndex = -1;
    std::vector<std::unique_ptr<EditableButton>> mItems;
    // Where the layout placed each item, before its element offsets.
    std::vector<juce::Rectangle<int>> mCells;
    std::vector<std::unique_ptr<DeclarativeUI::SmartComponent>> mSeparators;
    size_t mNbItems = 0;
    int32_t mItemHeight;
    float mReferenceWidth = 1.0f;
    float mScale = 1.0f;
    bool mReferenceWidthSet = false;
    int32_t mPadding;
    bool mBottomPadding;
    juce::Colour mItemActiveColour;
    juce::Colour mItemBgColour;
    juce::Colour mItemHoverColour;
    juce::Colour mItemDisableColour;
    juce::Colour mTitleTextColour;
    juce::Colour mTitleTextSelectedColour;
    juce::Colour mTextColourHover;
    juce::Colour mTextColourActive;
    juce::Colour mBorderColourActive;
    ButtonIconAttributes mIconAttributes;
    bool mIconSizeAdjusted = false;
    std::string mItemBgImgOn;
    std::string mItemBgImgOff;
    std::string mItemBgImgOnHover;
    std::string mItemBgImgOffHover;
    std::string mItemBgImgDisable;
    std::string mDefaultSelected;
    int32_t mNotMatching;
    bool mMultipleSelection;
    bool mMultipleSelectionUsingCommand;
    bool mEnableIcon;
    int32_t mNbCharBeforeEllipsize;
    bool mIsRebuilding = false;
    bool mIsUpdatingItem = false;
    bool mKeepToggleHistory = false;
    int mItemNameMaxLength = 0;
    std::string mItemNameCharacters;
    bool mNamesEditable = false;
    std::vector<SToggleRecord> mToggleHistory;
    bool mLastElement;
    std::string mLastElementName;
    bool mDynamicWidth;
    // An option that needs four bounds acts as off without them.
    bool mDisplayTitleOutOfElement;
    std::array<int, 4> mTitleBounds{};
    bool mHasTitleBounds = false;
    float mTitleFontsizeRatio;
    int32_t mTitleJustification;
    bool mElementResize;
    std::array<int, 4> mElementBounds{};
    bool mHasElementBounds = false;
    std::string mImagePath;
    std::unordered_map<std::string, std::string> mImagePathCache;
    std::string mImageType;
    bool mSeparator;
    juce::Colour mSeparatorColour;
    bool mCross;
    bool mShowSelectedOnly = false;
    std::vector<std::unique_ptr<IDrawable>> mItemDrawables;
    // The panel's font at its layout height, before its rows change that height.
    std::optional<juce::Font> mItemBaseFont;
    // The icon's font height over the first item's side; unset without an icon size.
    std::optional<float> mIconShareOfSide;
    SPanelSignals mPanelSignals;
    ImageLookup mFindImage;
};

template <class Signal, class... Args>
bool SimpleFilledComponent::Emit(const Signal& signal, Args&&... args)
{
    if (signal == nullptr)
        return true;
    // A copy: a slot may replace the signal or delete the panel.
    auto keep = signal;
    juce::Component::SafePointer<juce::Component> self(this);
    (*keep)(std::forward<Args>(args)...);
    return self != nullptr;
}
} // namespace JuceKelvoraLib
