#pragma once

// The handle the user grabs in the envelope, curve and EQ editors. It draws itself, grows
// while hovered and turns the mouse into calls on its owner; it never moves itself: the owner
// decides what each gesture means, places the point and writes the parameters.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "jucekelvoralib/src/Support/FunctionRef.h"

#include "basictools/XmlTools.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <string>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}

// The look of all the points of one owner.
struct SDraggablePointAttributes
{
    static constexpr int kCircle = 0;
    static constexpr int kSquare = 1;

    int mShape = kCircle;
    bool mFill = false;
    juce::Colour mHighlightColour{0xFFFFFFFFu};
    // Unset: the point fills with its highlight colour.
    juce::Colour mFillColour{DeclarativeUI::kUnsetColour};
    bool mCircled = false;
    std::string mImagePath;
    bool mDisplayImage = false;
    bool mDisplayOnHover = false;
    bool mShadow = false;
};

class DraggablePoint : public DeclarativeUI::SmartComponent, public juce::Timer
{
public:
    // A widget that owns points; it must also be a component, whose size bounds the positions
    // its points report.
    class Owner
    {
    public:
        virtual ~Owner() = default;
        // Positions are centres in the owner's coordinates, clamped to its size.
        virtual void OnPointDragged(DraggablePoint* point, int index, juce::Point<int> position,
                                    const juce::MouseEvent& event) = 0;
        virtual void OnPointUp(DraggablePoint*, int, juce::Point<int>, const juce::MouseEvent&) {}
        virtual void OnPointDown(DraggablePoint*, int, juce::Point<int>, const juce::MouseEvent&) {}
        virtual void OnPointDoubleClicked(DraggablePoint*, int, const juce::MouseEvent&) {}
        virtual void OnPointEnter(DraggablePoint*, int, const juce::MouseEvent&) {}
        virtual void OnPointExit(DraggablePoint*, int, const juce::MouseEvent&) {}
        // Read by the auto-zoom of several editors, which keeps the largest.
        virtual float GetAutoZoomValue() { return 0.0f; }

        SDraggablePointAttributes mPointAttributes;
    };

    static constexpr int kReferenceSize = 26;
    static constexpr int kHoverIntervalMs = 20;

    DraggablePoint(const std::string& name, Owner* owner, int index, juce::Point<int> centre);
    ~DraggablePoint() override;

    void SetPointAttributes(const SDraggablePointAttributes& attributes);
    // The nine point attributes of the element (else of its style) into the owner's record;
    // an absent boolean reads as false.
    static void ReadAttributes(Owner* owner, const XmlTools::Node* node, DeclarativeUI::SShared& shared);

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    bool hitTest(int x, int y) override;
    void PaintBackground(juce::Graphics& graphics) override;
    void resized() override;
    void timerCallback() override;

    int GetIndex() const { return mIndex; }
    // Owners that keep their points in one ordered list renumber them after each change.
    void SetIndex(int index) { mIndex = index; }
    juce::Point<int> GetCentre() const { return {getX() + getWidth() / 2, getY() + getWidth() / 2}; }
    float GetRadius() const { return mDiameter / 2.0f; }
    float GetRestDiameter() const { return 0.4f * static_cast<float>(getHeight()); }
    float GetHoverDiameter() const { return 0.6f * static_cast<float>(getHeight()); }
    void SetCircled(bool circled);
    bool IsCircled() const { return mCircled; }
    // One point of an owner drawn with the image (a sustain point), or in its own colour.
    void SetDisplayImage(bool display);
    bool IsDisplayImage() const { return mDisplayImage; }
    void SetHighlightColour(juce::Colour colour);
    juce::Colour GetHighlightColour() const { return mHighlightColour; }
    // Hovered, or a button held on it.
    bool IsActive() const { return mHovered || mPressed; }

    // The centre when the mouse was pressed, in the owner's coordinates; the auto-scroll
    // shifts its x by what it scrolled.
    int mDragStartX = 0;
    int mDragStartY = 0;
    float mDiameter = 0.0f;

private:
    juce::Point<int> Clamped(juce::Point<int> position) const;
    void PaintCircle(juce::Graphics& graphics, float margin, float lineWidth, juce::Colour fill);
    void PaintSquare(juce::Graphics& graphics, float margin, float lineWidth, juce::Colour fill);
    void PaintText(juce::Graphics& graphics);
    // An owner call from a mouse handler: what it throws is logged and goes no further.
    void Guarded(const char* where, FunctionRef call);

    Owner* mOwner;
    const juce::Component* mOwnerComponent;
    int mIndex;
    float mLineThickness = 2.0f;
    juce::Colour mHighlightColour{0xFFFFFFFFu};
    int mShape = SDraggablePointAttributes::kCircle;
    bool mFill = false;
    juce::Colour mFillColour{DeclarativeUI::kUnsetColour};
    bool mCircled = false;
    bool mDisplayOnHover = false;
    bool mDisplayImage = false;
    bool mShadow = false;
    bool mGrowing = false;
    bool mShrinking = false;
    // Kept here rather than asked of the mouse sources, so that synthetic events count too.
    bool mHovered = false;
    bool mPressed = false;
};

// A widget whose dragged point the auto-scroll can follow and replay.
class IMouseBoundsScrollComp
{
public:
    virtual ~IMouseBoundsScrollComp() = default;
    // The point of that index, or null.
    virtual DraggablePoint* GetScrolledPoint(int index) = 0;

    int mLastDragX = 0;
    int mDraggedIndex = -1;
    std::unique_ptr<juce::MouseEvent> mLastDragEvent;
};
} // namespace JuceKelvoraLib
