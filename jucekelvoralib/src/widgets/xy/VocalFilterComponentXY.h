#pragma once

// An XY pad for two parameters: a dot dragged inside a circle around the centre, with a ring
// and a translucent disc from the centre out to the dot. X runs left to right, Y bottom to top.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class VocalFilterComponentXY : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    VocalFilterComponentXY(const std::string& name, const std::vector<uint32_t>& paramIds,
                           DeclarativeUI::IParameterControllerGenerator* generator);

    static VocalFilterComponentXY* Create(const XmlTools::Node* node, const std::string& name,
                                          DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void visibilityChanged() override;
    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& graphics) override;
    void LayoutChildren() override;

    void OnParamValueChanged(uint32_t paramId) override;
    // Its own parameters and those of its parameter-bound children go to their defaults.
    void ResetAllParams(bool notify) override;

    // The slot "initcurrentxy": moves a point still at the exact centre off it.
    void InitCurrentXY();

    float GetX() const { return mX; }
    float GetY() const { return mY; }
    int GetReferenceHeight() const { return mReferenceHeight; }

private:
    std::vector<uint32_t> mParamIds;
    float mX = 0.5f;
    float mY = 0.5f;
    bool mDragging = false;
    int mReferenceHeight = 0;
};
} // namespace JuceKelvoraLib
