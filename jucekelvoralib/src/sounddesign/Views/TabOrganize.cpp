// The featured page's columns.

#include "jucekelvoralib/src/sounddesign/Views/TabOrganize.h"

#include <algorithm>

namespace JuceKelvoraLib::SoundDesignManager
{
// Members are built in the order the class declares them, not in the order listed here:
// mFeaturedList is complete when mSourceList takes its GetInfo(), and must stay declared before
// it.
TabOrganize::TabOrganize(SoundDesignerModeController& controller)
    : juce::Component("Featured"), mController(controller),
      mShadow(juce::Colour(kShadowColour), kShadowRadius, {0, 0}), mSourceModel(mSourceList, controller.mLoadedPresets),
      mFeaturedList(controller, "Featured"), mCandidateList(controller, "Candidate"),
      mSourceList(controller, mFeaturedList.GetInfo())
{
    mSourceList.getViewport()->setScrollBarThickness(FeaturedPresetList::kScrollBarThickness);
    mSourceList.setModel(&mSourceModel);
    mSourceList.setRowHeight(FeaturedPresetList::kRowHeight);
    mSourceList.updateContent();
    mSourceList.setComponentID("Source");
    addAndMakeVisible(mSourceList);
    addAndMakeVisible(mFeaturedList);
    addAndMakeVisible(mCandidateList);
    mController.AddObserver(this);
}

TabOrganize::~TabOrganize()
{
    mController.RemoveObserver(this);
    mSourceList.setModel(nullptr);
}

void TabOrganize::paint(juce::Graphics& g)
{
    // Drawn by the page, so the shadows lie behind the lists and show only in the margins that
    // resized() leaves around them.
    for (const juce::Component* list : {static_cast<juce::Component*>(&mSourceList),
                                        static_cast<juce::Component*>(&mFeaturedList),
                                        static_cast<juce::Component*>(&mCandidateList)})
        mShadow.drawForRectangle(g, list->getBounds());
}

void TabOrganize::resized()
{
    const int width = getWidth();
    const int height = getHeight();
    const int third = width / 3;
    const int margin = width / 64;
    const auto inset = [&](int x, int column) {
        return juce::Rectangle<int>(x + margin, margin, std::max(0, column - 2 * margin),
                                    std::max(0, height - 2 * margin));
    };
    // Source takes the left, then Featured the far right, and Candidate what is between. At width
    // 640 a column is 213 and the margin 10: the lists start at 10, 437 and 224, each 193 wide.
    int left = 0;
    int right = width;
    const int source = std::min(third, right - left);
    mSourceList.setBounds(inset(left, source));
    left += source;
    const int featured = std::min(third, right - left);
    right -= featured;
    mFeaturedList.setBounds(inset(right, featured));
    const int candidate = std::min(third, right - left);
    right -= candidate;
    mCandidateList.setBounds(inset(right, candidate));
}

void TabOrganize::OnStateChanged(const int& activeTab)
{
    if (activeTab != SoundDesignerModeController::kTabFeatured)
        return;
    mSourceList.updateContent();
    // Called directly because the bounds have not changed, and JUCE calls resized() by itself only
    // when the size does.
    mFeaturedList.resized();
    mCandidateList.resized();
}
} // namespace JuceKelvoraLib::SoundDesignManager
