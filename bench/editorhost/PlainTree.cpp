/*
 * Builds a static component tree from named layout constants and two image files, and counts the
 * components in such a tree. Add places every component below the root: it hands ownership to the
 * root's array and links the component to its visual parent. Parents are added before their
 * children, and teardown relies on that order. Painting needs nothing beyond the values each
 * component was constructed with.
 */
#include "PlainTree.h"

#include <string>
#include <vector>

namespace EditorHostBench
{
namespace
{
// A filled, optionally rounded box with an optional text.
class Box : public juce::Component
{
public:
    Box(juce::Colour fill, float corner, juce::String text, juce::Colour ink, float fontHeight,
        juce::Justification justification)
        : mFill(fill), mCorner(corner), mText(std::move(text)), mInk(ink), mFontHeight(fontHeight),
          mJustification(justification)
    {
    }
    void paint(juce::Graphics& graphics) override
    {
        // A transparent fill skips the background, so text-only boxes let their parent show
        // through.
        if (!mFill.isTransparent())
        {
            graphics.setColour(mFill);
            if (mCorner > 0.0f)
                graphics.fillRoundedRectangle(getLocalBounds().toFloat(), mCorner);
            else
                graphics.fillAll();
        }
        if (mText.isNotEmpty())
        {
            graphics.setColour(mInk);
            graphics.setFont(mFontHeight);
            graphics.drawText(mText, getLocalBounds(), mJustification);
        }
    }

private:
    juce::Colour mFill;
    float mCorner;
    juce::String mText;
    juce::Colour mInk;
    float mFontHeight;
    juce::Justification mJustification;
};

class Picture : public juce::Component
{
public:
    explicit Picture(juce::Image image) : mImage(std::move(image)) {}
    // The image is stretched to the component's bounds, so its proportions follow the layout
    // rather than the file.
    void paint(juce::Graphics& graphics) override { graphics.drawImage(mImage, getLocalBounds().toFloat()); }

private:
    juce::Image mImage;
};

// mLeft and mFill hold names of layout constants, looked up while the tree is built; mTitle and
// mParameters are the texts shown.
struct SPanel
{
    const char* mTitle;
    const char* mLeft;
    const char* mFill;
    std::vector<const char*> mParameters;
};

// The root keeps every component of the tree and deletes the deepest first.
class Root : public Box
{
public:
    using Box::Box;
    // OwnedArray deletes from its end, so children added after their parent go before it.
    ~Root() override { mOwned.clear(); }

    // Takes ownership of child, so callers pass a fresh allocation and must not delete it. Bounds
    // are relative to parent, and the returned reference stays valid as long as the root keeps the
    // child.
    juce::Component& Add(juce::Component& parent, juce::Component* child, juce::Rectangle<int> bounds)
    {
        mOwned.add(child);
        child->setBounds(bounds);
        parent.addAndMakeVisible(child);
        return *child;
    }

private:
    juce::OwnedArray<juce::Component> mOwned;
};
} // namespace

std::unique_ptr<juce::Component> MakePlainTree(const DemoHost::SLayoutConstants& c, const juce::File& resources)
{
    // The cast drops any fraction: a constant of 12.7 places a component at 12.
    auto n = [&](const char* name) { return static_cast<int>(c.Number(name)); };
    const juce::Justification left = juce::Justification::centredLeft;
    auto root = std::make_unique<Root>(c.Colour("BG_EDITOR"), 0.0f, juce::String(), juce::Colour(), 0.0f, left);
    root->setSize(n("EDITOR_W"), n("EDITOR_H"));
    auto Add = [&root](juce::Component& parent, juce::Component* child, juce::Rectangle<int> bounds) -> juce::Component& {
        return root->Add(parent, child, bounds);
    };

    juce::Component& header =
        Add(*root, new Picture(juce::ImageFileFormat::loadFrom(resources.getChildFile("images/header.png"))),
            {0, 0, n("EDITOR_W"), n("HEADER_H")});
    Add(header, new Picture(juce::ImageFileFormat::loadFrom(resources.getChildFile("images/logo.png"))),
        {n("LOGO_LEFT"), n("LOGO_TOP"), n("LOGO_SIDE"), n("LOGO_SIDE")});
    Add(header,
        new Box(juce::Colours::transparentBlack, 0.0f, "Vexo V", c.Colour("INK_BRIGHT"),
                static_cast<float>(c.Number("NAME_FONT")), left),
        {n("NAME_LEFT"), 0, n("NAME_W"), n("HEADER_H")});

    const SPanel panels[] = {
        {"Oscillator", "OSC_LEFT", "BG_OSC", {"Waveform", "Unison", "Detune"}},
        {"Filter", "FILTER_LEFT", "BG_FILTER", {"Cutoff", "Resonance"}},
        {"Envelope", "ENV_LEFT", "BG_ENV", {"Attack", "Decay", "Sustain", "Release"}},
        {"Output", "OUT_LEFT", "BG_OUT", {"Volume"}},
    };
    const float corner = static_cast<float>(c.Number("CORNER"));
    for (const SPanel& each : panels)
    {
        // The bare group paints nothing and only positions the panel, which fills it from its own
        // origin.
        juce::Component& group = Add(*root, new juce::Component, {n(each.mLeft), n("PANEL_TOP"), n("PANEL_W"), n("PANEL_H")});
        juce::Component& panel = Add(
            group, new Box(c.Colour(each.mFill), corner, juce::String(), juce::Colour(), 0.0f, left), group.getLocalBounds());
        Add(panel,
            new Box(c.Colour("BG_TITLEBAR"), corner, each.mTitle, c.Colour("INK_BRIGHT"),
                    static_cast<float>(c.Number("TITLE_FONT")), juce::Justification::centred),
            {0, 0, n("PANEL_W"), n("TITLE_H")});
        // Rows stack downwards from ROW_TOP: with a top of 30 and a height of 20, four rows start
        // at 30, 50, 70 and 90. Nothing here checks that they fit within PANEL_H.
        int y = n("ROW_TOP");
        for (const char* parameter : each.mParameters)
        {
            juce::Component& row = Add(panel, new juce::Component, {0, y, n("PANEL_W"), n("ROW_H")});
            Add(row,
                new Box(juce::Colours::transparentBlack, 0.0f, parameter, c.Colour("INK_LABEL"),
                        static_cast<float>(c.Number("LABEL_FONT")), left),
                {n("LABEL_LEFT"), 0, n("LABEL_W"), n("ROW_H")});
            y += n("ROW_H");
        }
    }
    return root;
}

// Includes the root itself, so a childless component gives 1. For the tree above: the root,
// header, logo and name make 4, four panels with 3 components each add 12, and ten rows with their
// labels add 20, giving 36.
int CountComponents(const juce::Component& root)
{
    int count = 1;
    for (const juce::Component* child : root.getChildren())
        count += CountComponents(*child);
    return count;
}
} // namespace EditorHostBench
