#pragma once

// The "Featured" page: the loaded presets ("Source") on the left, the "Candidate" and the
// "Featured" lists beside it. It runs the drags between its lists; what "Source" gains or
// loses is counted in the panel of "Featured".

#include "jucekelvoralib/src/sounddesign/SoundDesignerModeController.h"
#include "jucekelvoralib/src/sounddesign/Views/DraggableList.h"
#include "jucekelvoralib/src/sounddesign/Views/FeaturedPresetList.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace JuceKelvoraLib::SoundDesignManager
{
class TabOrganize : public juce::Component, public ObserverSoundDesigner, public juce::DragAndDropContainer
{
public:
    static constexpr juce::uint32 kShadowColour = 0xFF808080;
    static constexpr int kShadowRadius = 3;

    explicit TabOrganize(SoundDesignerModeController& controller);
    ~TabOrganize() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void OnPresetListChanged() override {}
    // On the Featured tab's code: "Source" shows the loaded presets again.
    void OnStateChanged(const int& activeTab) override;

    DraggableListBox& GetSourceList() { return mSourceList; }
    FeaturedPresetList& GetFeaturedList() { return mFeaturedList; }
    FeaturedPresetList& GetCandidateList() { return mCandidateList; }

private:
    SoundDesignerModeController& mController;
    juce::DropShadow mShadow;
    DraggableListBoxModel mSourceModel;
    FeaturedPresetList mFeaturedList;
    FeaturedPresetList mCandidateList;
    DraggableListBox mSourceList;
};
} // namespace JuceKelvoraLib::SoundDesignManager
