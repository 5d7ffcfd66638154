#pragma once

// An XY control for two parameters: drags move both values relative to where the press began,
// a double-click centres them, and the picture is one frame of a square grid of pre-rendered
// images chosen from the two values. "rotate" lays the grid's axes on the diagonals.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"
#include "basictools/math/mapping/PotardMapping.h"

#include <cstdint>
#include <string>
#include <vector>

class CLog;

namespace JuceKelvoraLib
{
class IMidiAssignmentManager;

class Joystick : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    // A strip larger than a 64 x 64 grid is refused.
    static constexpr int kMaxFrames = 4096;

    Joystick(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
             const std::vector<uint32_t>& paramIds, int frameCount, bool rotate);

    static Joystick* Create(const XmlTools::Node* node, const std::string& name, IMidiAssignmentManager* midi,
                            DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void enablementChanged() override;
    void PaintBackground(juce::Graphics& graphics) override;
    void SetSizeFromImage(const std::string& role) override;
    // The component's table with "image-nb" and "rotate"; writing them changes the member only.
    const AttributesMap& GetAttributesMap() const override;

    void OnParamValueChanged(uint32_t paramId) override;
    std::string GetParamValueText(uint32_t paramId) override;
    void GetParamInfos(std::vector<DeclarativeUI::SParamInfo>& infos) override;

    // The 1-based frame of the grid for these normalized values.
    int ComputeImageIndex(float x, float y) const;
    void UpdateImageIndex();
    int GetCurrentImageIndex() const { return mCurrentImageIndex; }
    int GetFrameCount() const { return mNbImages; }
    bool IsRotated() const { return mRotate; }
    const MappingTools::PotardMapping& GetMappingX() const { return mMappingX; }
    const MappingTools::PotardMapping& GetMappingY() const { return mMappingY; }

    // The frame count a strip's file name carries after its last '_', or -1 when none.
    static int FrameCountFromFileName(const std::string& path);

    // One axis of a drag under "gui_event" at notice; nothing is formatted while that is off.
    static void LogMouseDrag(CLog& log, const char* head, float oldValue, float paramValue, float sensitivity,
                             const char* diffName, float diff, const char* offsetName, float offset);

private:
    // A drag offset in pixels to a value offset in pixels: only the linear part of the point
    // transform, so that an unmoved drag moves nothing.
    void TransformOffset(float& dx, float& dy) const;
    float PlainOf(const MappingTools::PotardMapping& mapping, uint32_t paramId);
    bool IsLearningOrMapping() const;
    void Drag(const juce::MouseEvent& event);

    int mNbImages;
    float mGuiOldValueNormalizedX = 0.5f;
    float mGuiOldValueNormalizedY = 0.5f;
    int mCurrentImageIndex = 1;
    std::vector<uint32_t> mParamIds;
    MappingTools::PotardMapping mMappingX;
    MappingTools::PotardMapping mMappingY;
    bool mRotate;
};
} // namespace JuceKelvoraLib
