#pragma once

// A row of organ drawbars, one image and one parameter each: a drawbar slides down as its value
// falls, spreading slightly sideways for depth. Sweeping the mouse across the row sets the
// drawbar nearest the pointer to the pointer's height; Ctrl (Command) holds the first drawbar
// touched; a double click resets the drawbar at the pointer, with Shift all of them. With
// fewer or more parameters than drawbars the row only shows, every drawbar at mid height.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class OrgeloWaveDrawer : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr int kMaxSliders = 128;

    OrgeloWaveDrawer(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                     const std::vector<uint32_t>& paramIds, int nbSliders, const std::string& imageFolder);

    static OrgeloWaveDrawer* Create(const XmlTools::Node* node, const std::string& name,
                                    DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void enablementChanged() override;
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void OnParamValueChanged(uint32_t paramId) override;

    bool IsDisplayOnly() const { return mDisplayOnly; }
    int GetReferenceWidth() const { return mReferenceWidth; }
    // The drawbar nearest the point, or -1 on a drawer of no width.
    int DrawbarAt(juce::Point<float> position) const;
    DeclarativeUI::SmartComponent* GetDrawbar(int index) const;

private:
    void TakeReferenceWidth();
    void UpdateSlider(size_t index);
    int ChooseDrawbar(const juce::MouseEvent& event);
    void SetFromHeight(const juce::MouseEvent& event);

    std::vector<uint32_t> mSliderKeys;
    int mNbSliders;
    bool mChildrenCreated = false;
    bool mDisplayOnly;
    int mReferenceWidth = 0;
    std::string mImageFolder;
    std::vector<std::unique_ptr<DeclarativeUI::SmartComponent>> mSliders;
    std::vector<int> mSliderX;
    int mLockedSlider = -1;
};
} // namespace JuceKelvoraLib
