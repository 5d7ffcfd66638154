#pragma once

// The base of every widget the layouts build: a component that paints through its drawable,
// has named signals and slots, keeps images by role, owns children placed relative to its
// own size and reports its events to listeners.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"
#include "jucekelvoralib/src/LookAndFeel/StretchedImages.h"
#include "jucekelvoralib/src/DeclarativeUI/Drawing/KDrawable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace JuceKelvoraLib::DeclarativeUI
{
// The render state of an OpenGL-drawn editor tree, owned by its root view.
struct OpenGLRenderState;
struct SShared;

// A colour field holding it is not painted and overrides nothing.
constexpr uint32_t kUnsetColour = 0x00FFFFFFu;

// A colour slot's text: hexadecimal ARGB with optional leading blanks and "0x" (six digits
// give alpha 0); anything else is the unset colour.
juce::Colour ParseSlotColour(const std::string& text);

class SmartComponent : public juce::Component, public KDrawable, public Slots, public Signals
{
public:
    // One child owned and placed by its parent.
    struct SRelativeChild
    {
        std::string mName;
        std::unique_ptr<SmartComponent> mChild;
        double mFx = 0, mFy = 0, mFw = 0, mFh = 0;
        double mAx = 0, mAy = 0, mAw = 0, mAh = 0;
    };
    struct SExcludedRegion
    {
        float x = 0, y = 0, w = 0, h = 0;
    };
    // Larger snapshots are refused: their memory would be the component's area times the scale.
    static constexpr int kMaxSnapshotSide = 16384;

    explicit SmartComponent(const std::string& name);
    ~SmartComponent() override;

    // ---- Virtual operations derived widgets override ----
    bool RegisterSignalImpl(const std::string& name) override;
    bool RegisterSlotImpl(const std::string& name) override;
    virtual void RenderOpenGLChildren(juce::Point<int> origin);
    virtual void UpdateAfterChildrenLoading() {}
    virtual void InitAfterAllGUILoaded(SmartComponent* /*rootView*/) {}
    virtual void InitAsynchronouslyAtTheEnd() {}
    virtual void PaintBackground(juce::Graphics& graphics);
    virtual void PaintDisabledOverlay(juce::Graphics& graphics);
    virtual void PaintOverlay(juce::Graphics& graphics);
    virtual void RenderOpenGLWithinParentContext() {}
    virtual void SetOpenGLRendering();
    virtual void ReleaseOpenGLResources();
    virtual bool IsOpenGLRendered() const { return mOpenGLRendered; }
    virtual void AttachToOpenGLRenderState();
    virtual void RequestOpenGLRepaint();
    virtual void ResizeDrawables();
    virtual void LayoutChildren();
    virtual void OnDisplayChanged();
    virtual void SetSkin(const std::string& skin);
    virtual void UpdateSkin();
    virtual void SetSize(int width, int height);
    virtual void SetHeight(int height);
    virtual void SetWidth(int width);
    virtual int GetAvailableDisplayHeight() const;
    virtual float GetScale() const;
    virtual juce::Rectangle<int> GetScaledBounds() const;
    virtual void UpdateOnColorChanged() {}
    virtual void OpenComponent(const std::string& effect);
    virtual void CloseComponent(const std::string& effect);
    virtual void OpenOrClose(int value);
    virtual void CloseOrOpen(int value);
    virtual juce::Colour GetHoverColour() const { return mHoverColour; }
    virtual void SetUrl(const std::string& url);
    void SetText(std::string_view text) override;
    void SetTextColour(const juce::Colour& colour) override;
    virtual bool ShouldSaveBounds() const { return mShouldSaveBounds; }
    virtual void SetShouldSaveBounds(bool save) { mShouldSaveBounds = save; }
    virtual void NotifyShowingChanged(bool showing);
    virtual void SetAlpha(float alpha, bool recursive);
    virtual bool IsHovered() const;
    // Whether a snapshot of the component must read OpenGL content back: its own, or that of
    // a visible relatively placed child.
    virtual bool HasOpenGLContent() const;
    // Message thread, before each OpenGL frame whose content is repainted: takes the
    // component's snapshot when one was requested, otherwise asks every visible child.
    virtual void UpdateSnapshots();
    virtual void SetSizeFromImage(const std::string& role);
    const AttributesMap& GetAttributesMap() const override;

    // ---- Toolkit overrides ----
    void mouseMove(const juce::MouseEvent& event) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void setVisible(bool visible) override;
    void enablementChanged() override;
    void paint(juce::Graphics& graphics) override;
    void paintOverChildren(juce::Graphics& graphics) override;
    void resized() override;
    void moved() override;

    // ---- Listeners ----
    void AddListener(ISmartComponentListener* listener);
    void RemoveListener(ISmartComponentListener* listener);
    bool HasListener(ISmartComponentListener* listener) const { return mListeners.count(listener) != 0; }
    void SetRegisterListener(IRegisterSignalSlotListener* listener) { mRegisterListener = listener; }

    // ---- Lookup and state ----
    SmartComponent* FindChild(const std::string& name, bool recursive);
    // FindChild without its report of a miss: for children a layout may leave out.
    SmartComponent* FindOptionalChild(const std::string& name, bool recursive) const;
    SmartComponent* FindSmartComponentParent() const;
    IDrawable* FindGraphic(const std::string& name) const;
    void SetHoverColour(const juce::Colour& colour);
    void SetHighlighted(bool highlighted);
    bool IsHighlighted() const { return mHighlighted; }
    void SetDropShadow(bool shadow);
    bool HasDropShadow() const { return mDropShadow != nullptr; }
    void SetReplacementImage(const juce::Image& image);
    std::pair<int, int> GetPopupPosition() const { return mPopupPosition; }
    void SetPopupPosition(int x, int y) { mPopupPosition = {x, y}; }
    void ApplyRequestedVisibility();
    bool GetRequestedVisible() const { return mRequestedVisible; }
    void SetForcedHover(bool forced) { mForcedHover = forced; }
    void SetFitHeightToText(bool fit);
    void SetFitWidthToText(bool fit);
    bool GetFitHeightToText() const { return mFitHeightToText; }
    bool GetFitWidthToText() const { return mFitWidthToText; }
    // Resize to the current text now (height: the text block; width: the text with a blank
    // on each side), then re-record the entry in the parent.
    void FitHeightToText();
    void FitWidthToText();
    void SetTextDisabledColour(const juce::Colour& colour);
    juce::Colour GetTextDisabledColour() const { return mTextDisabledColour; }
    juce::Colour GetEnabledTextColour() const { return mTextColour; }
    void SetForegroundColour(const juce::Colour& colour) { mForegroundColour = colour; }
    juce::Colour GetForegroundColour() const { return mForegroundColour; }
    void SetDisabledBackgroundColour(const juce::Colour& colour) { mDisabledBackgroundColour = colour; }
    void SetDisabledOverlayColour(const juce::Colour& colour) { mDisabledOverlayColour = colour; }
    juce::Colour GetDisabledOverlayColour() const { return mDisabledOverlayColour; }
    // The places left unpainted for what an OpenGL frame draws below the components.
    void SetExcludedRegion(const SExcludedRegion& region) { mExcludedRegions.assign(1, region); }
    void AddExcludedRegion(const SExcludedRegion& region) { mExcludedRegions.push_back(region); }
    const SExcludedRegion& GetExcludedRegion() const
    {
        static const SExcludedRegion kNone;
        return mExcludedRegions.empty() ? kNone : mExcludedRegions.front();
    }
    const std::vector<SExcludedRegion>& GetExcludedRegions() const { return mExcludedRegions; }
    void SetRotation(float degrees) { mRotation = degrees; }
    float GetRotation() const { return mRotation; }
    void SetPlacementMode(int mode) { mPlacementMode = mode; }
    int GetPlacementMode() const { return mPlacementMode; }
    void SetClickOnMouseDown(bool onDown) { mClickOnMouseDown = onDown; }
    bool IsClickOnMouseDown() const { return mClickOnMouseDown; }
    void SetEllipsize(bool ellipsize) { mEllipsize = ellipsize; }
    void SetClipBackgroundImageToCorners(bool clip) { mClipBackgroundImageToCorners = clip; }
    void SetBackgroundGradient(bool gradient) { mBackgroundGradient = gradient; }
    void SetForegroundGradient(bool gradient) { mForegroundGradient = gradient; }
    const std::string& GetUrl() const { return mUrl; }
    // The name of the child a parent widget looks up in this component (a picture's button).
    void SetLookupChildName(const std::string& name) { mLookupChildName = name; }
    const std::string& GetLookupChildName() const { return mLookupChildName; }
    const juce::Rectangle<int>& GetLayoutBounds() const { return mLayoutBounds; }
    void SetLayoutBounds(const juce::Rectangle<int>& bounds) { mLayoutBounds = bounds; }
    bool IsDisabled() const { return !isEnabled(); }
    void AddGraphic(std::unique_ptr<IDrawable> graphic) { mGraphics.push_back(std::move(graphic)); }
    const std::vector<std::unique_ptr<IDrawable>>& GetGraphics() const { return mGraphics; }
    OpenGLRenderState* GetOpenGLRenderState() const { return mOpenGLRenderState; }

    // ---- Images by role ----
    bool SetImage(const std::string& role, const std::string& path, bool warnIfMissing);
    void SetImagePath(const std::string& role, const std::string& path);
    bool SetImageStrip(const std::string& role, const std::string& path);
    void RemoveImage(const std::string& role);
    bool HasImage(const std::string& role) const;
    // The stored path, or empty.
    std::string GetImagePath(const std::string& role) const;
    juce::Image GetImage(const std::string& role) const;
    bool GetImageFileSize(const std::string& role, int& width, int& height) const;
    bool GetIndexedImageFileSize(const std::string& role, int index, int& width, int& height) const;
    juce::Image GetImageFromStrip(const std::string& role, int index) const;
    bool SetBackgroundImage(const std::string& path) { return SetImage("bg-image", path, true); }
    bool SetHoverBackgroundImage(const std::string& path) { return SetImage("bg-image-hover", path, true); }
    void RemoveBackgroundImage() { RemoveImage("bg-image"); }
    void RemoveHoverBackgroundImage() { RemoveImage("bg-image-hover"); }
    juce::Image GetBackgroundImage() const { return GetImage("bg-image"); }
    juce::Image GetHoverBackgroundImage() const { return GetImage("bg-image-hover"); }
    std::string GetBackgroundImagePath() const { return GetImagePath("bg-image"); }

    // ---- Children placed relative to this component ----
    // A child already in the list only has its entry re-recorded: it is owned once.
    void AddChildWithRelativeBounds(SmartComponent* child);
    SmartComponent* TakeChildWithRelativeBounds(const std::string& name);
    void ReleaseChildWithRelativeBounds(SmartComponent* child);
    void RemoveChildWithRelativeBounds(SmartComponent* child);
    void RemoveAllChildrenWithRelativeBounds();
    SmartComponent* GetChildWithRelativeBoundsAt(size_t index) const;
    size_t GetRelativeChildCount() const { return mRelativeChildren.size(); }
    const SRelativeChild* FindRelativeEntry(const SmartComponent* child) const;
    static void UpdateRelativeBounds(juce::Component* component);
    void UpdateChildRelativeBounds(SmartComponent* child, const juce::Rectangle<int>& bounds);
    void UpdateChildRelativeBounds(SmartComponent* child, const juce::Rectangle<float>& bounds);
    const std::string& GetLastRelativeChildName() const { return mLastRelativeChildName; }

    // ---- Reading the layout ----
    // The attributes every component element shares; raises CException at the first bad one,
    // leaving what was read before it.
    static void GetSmartComponentAttribute(const XmlTools::Node* node, SmartComponent& component, SShared& shared);
    // A copy of the same kind; CException for a kind it does not know.
    static std::unique_ptr<IDrawable> CopyDrawable(const IDrawable* drawable);
    const std::string& GetTooltipText() const { return mTooltip; }
    // The text tooltip managers show; they read it at every show, so a change takes effect then.
    void SetTooltipText(const std::string& text) { mTooltip = text; }
    bool GetCheckBounds() const { return mCheckBounds; }
    bool GetSkipAlphaHitTest() const { return mSkipAlphaHitTest; }
    float GetAlphaHitTestThreshold() const { return mAlphaHitTestThreshold; }
    bool GetEllipsize() const { return mEllipsize; }

    // ---- Mouse log, snapshots ----
    std::string DescribeForLog(int x, int y) const;
    void SetSnapshotMode(bool on);
    bool IsSnapshotMode() const { return mSnapshotMode; }
    juce::Image RenderToImage();
    void CreateSnapshot(juce::Image& target, const juce::Rectangle<int>& area);
    // Draws this component's OpenGL content (read back from the shared context) over an
    // image of the whole component; nothing without a context that has drawn.
    void AddOpenGLContent(juce::Image& image);

protected:
    friend struct SmartComponentTable;
    // Calls `call` on a snapshot of the listeners; false when the component was deleted
    // meanwhile (the caller must then return without touching `this`).
    template <class Call>
    bool NotifyListeners(Call&& call);
    // The built-in signals; each emission tells whether the component survived it.
    bool EmitVoid(const char* name);
    bool EmitInt(const char* name, int value);
    bool EmitString(const char* name, const std::string& value);
    void RefreshInSnapshotTree();
    // ---- The OpenGL pass, for components that walk their children their own way ----
    // Render thread: the pass may draw this component and its subtree (it has a render state
    // and shows no snapshot of itself or of an ancestor).
    bool MayRenderOpenGL();
    // The pass of each visible smart child, at origin plus the child's position.
    void RenderOpenGLSmartChildren(juce::Point<int> origin);
    // One descendant's pass at its origin in the root view, inside a clip of its bounds.
    void RenderOpenGLChild(SmartComponent& child, juce::Point<int> origin);
    // Pushes a clip of an area of the root view (its coordinates, y down); false, pushing
    // nothing, while no root view renders (its children then draw unclipped).
    bool PushOpenGLClip(const juce::Rectangle<int>& area);
    void ApplyTextColourForEnablement();
    void RerecordInParent();
    void OpenUrl() const;
    void LogMouse(const char* action, const juce::MouseEvent& event) const;

    bool mHighlighted = false;
    std::vector<SExcludedRegion> mExcludedRegions;
    bool mSnapshotMode = false;
    bool mSnapshotPending = false;
    bool mInSnapshotTree = false;
    juce::Image mSnapshot;
    juce::Image mReplacementImage;
    // The background image at the component's size, where it is drawn stretched.
    StretchedImages mStretchedBackground;
    juce::Colour mDisabledOverlayColour{0xD4555555u};
    juce::Colour mDisabledBackgroundColour{kUnsetColour};
    juce::Colour mForegroundColour{kUnsetColour};
    juce::Colour mHoverColour;
    juce::Colour mTextDisabledColour{kUnsetColour};
    juce::Colour mTextColour{kUnsetColour};
    bool mBackgroundGradient = false;
    bool mForegroundGradient = false;
    std::string mUrl;
    std::string mLookupChildName;
    float mRotation = 0;
    bool mCheckBounds = true;
    bool mSkipAlphaHitTest = false;
    float mAlphaHitTestThreshold = 64.0f / 255.0f;
    juce::Rectangle<int> mLayoutBounds;
    bool mShouldSaveBounds = true;
    bool mOpenGLRendered = false;
    bool mForcedHover = false;
    bool mRequestedVisible = true;
    std::unique_ptr<juce::DropShadowEffect> mDropShadow;
    bool mEllipsize = false;
    bool mClipBackgroundImageToCorners = false;
    bool mFitHeightToText = false;
    bool mFitWidthToText = false;
    std::pair<int, int> mPopupPosition{2147483647, 2147483647};
    std::vector<std::pair<std::string, std::string>> mImages;
    std::vector<std::unique_ptr<IDrawable>> mGraphics;
    bool mClickOnMouseDown = false;
    std::set<ISmartComponentListener*> mListeners;
    IRegisterSignalSlotListener* mRegisterListener = nullptr;
    std::vector<SRelativeChild> mRelativeChildren;
    OpenGLRenderState* mOpenGLRenderState = nullptr;
    int mPlacementMode = 1;
    std::string mLastRelativeChildName;
    std::string mTooltip;

private:
    struct SBuiltInSignals;
    std::unique_ptr<SBuiltInSignals> mBuiltInSignals;
    void RerecordEntry(SmartComponent* child, double x, double y, double w, double h);
    void ApplyRotation();
};

template <class Call>
bool SmartComponent::NotifyListeners(Call&& call)
{
    // A listener may remove itself (or be destroyed) or delete this component from its
    // callback: walk a copy, skip those gone meanwhile, stop when the component is gone.
    const std::vector<ISmartComponentListener*> listeners(mListeners.begin(), mListeners.end());
    juce::Component::SafePointer<juce::Component> self(this);
    for (ISmartComponentListener* listener : listeners)
    {
        if (self == nullptr)
            return false;
        if (mListeners.count(listener) == 0)
            continue;
        call(listener);
    }
    return self != nullptr;
}
} // namespace JuceKelvoraLib::DeclarativeUI
