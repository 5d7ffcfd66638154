#pragma once

// An effect chain drawn as a row of positions: position 0 shows one of the layout's "Pedal"
// pictures, positions 1 to N-1 the "Effect" picture their slot parameter chooses, and cable
// pictures join the occupied positions. Each effect sits in one slot at most.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
class EffectPedals : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    // Table sizes a layout may ask for ("nb-slots").
    static constexpr int kMaxSlots = 64;

    struct SImages
    {
        std::string mCableIn;
        std::vector<std::string> mCableOut;
        std::vector<std::string> mCableDirectOut;
        // Element s-1 for a cable that spans s positions.
        std::vector<std::string> mCableLink;
        std::string mCableNoStomp;
        std::string mCableNoStompDirect;
    };

    EffectPedals(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 const std::vector<uint32_t>& paramIds, int slotWidth, SImages images);

    static EffectPedals* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void OnParamValueChanged(uint32_t paramId) override;

    int GetNbPositions() const { return mNbPositions; }
    int GetSlotWidthPixels() const { return mSlotWidthPixels; }
    const std::vector<int>& GetActivePositions() const { return mActivePositions; }
    const std::vector<SmartComponent*>& GetPedals() const { return mPedals; }
    const std::vector<SmartComponent*>& GetEffects() const { return mEffects; }

protected:
    int StepOf(uint32_t id);
    // Creates and places the cables, once the widget has a width to take the fraction of.
    void PlaceCables();
    // A cable showing `image`, or null (logged) when the image cannot be had.
    SmartComponent* MakeCable(const std::string& name, const std::vector<std::string>& images, size_t index,
                              const char* kind);
    SmartComponent* MakeCable(const std::string& name, const std::string& image, const char* kind);
    void Place(SmartComponent* cable, int x, int y, int width, int height, bool behind);
    void Refresh();
    // One warning per picture a step cannot show.
    void WarnMissingPicture(const char* kind, int step);

    std::vector<SmartComponent*> mPedals;
    std::vector<SmartComponent*> mEffects;
    std::vector<int> mActivePositions;
    int mSlotWidthPixels;
    // The slot width as a fraction of the widget's width, once taken.
    float mSlotWidth = 0.0f;
    bool mChildrenLoaded = false;
    bool mCablesPlaced = false;
    int mNbPositions;
    SImages mImages;
    // Owned as children; null where the image is missing.
    std::vector<SmartComponent*> mInCables;
    std::vector<SmartComponent*> mOutCables;
    std::vector<SmartComponent*> mDirectOutCables;
    std::vector<std::vector<SmartComponent*>> mLinkCables;
    // Held here until they become children.
    std::unique_ptr<SmartComponent> mNoStompCableOwned;
    std::unique_ptr<SmartComponent> mNoStompDirectCableOwned;
    SmartComponent* mNoStompCable = nullptr;
    SmartComponent* mNoStompDirectCable = nullptr;
    uint32_t mRoutingParamId;
    uint32_t mPedalParamId;
    std::vector<uint32_t> mSlotParamIds;
    std::set<std::pair<std::string, int>> mReportedSteps;
};
} // namespace JuceKelvoraLib
