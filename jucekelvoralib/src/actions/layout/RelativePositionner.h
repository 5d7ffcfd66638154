#pragma once

// Keeps one component beside another: above, below, left or right of a reference, at an
// offset proportional to its own size, optionally taking the reference's breadth and
// visibility. The first of its rules whose gate is visible wins; they apply again whenever a
// listened component moves, resizes, shows or hides, and on the slot "reposition".

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"

#include "basictools/XmlTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
class SmartComponent;
struct SShared;
} // namespace DeclarativeUI

class RelativePositionner : public DeclarativeUI::ISmartComponentListener, public DeclarativeUI::Slots
{
public:
    struct SRelativePositionnerInfo
    {
        DeclarativeUI::SmartComponent* mReferenceComp = nullptr;
        // 0 top, 1 bottom, 2 left, 3 right.
        int32_t mDirection = 0;
        float mOffset = 0.0f;
        bool mAdaptSize = false;
        bool mAdaptVisibility = true;
        DeclarativeUI::SmartComponent* mIfComp = nullptr;
    };

    static RelativePositionner* Create(const XmlTools::Node* element, const std::string& name,
                                       DeclarativeUI::SShared& shared);
    static SRelativePositionnerInfo GetInfo(const XmlTools::Node* node, const std::string& name,
                                            DeclarativeUI::SShared& shared);

    RelativePositionner(const std::string& name, DeclarativeUI::SmartComponent* target,
                        const std::vector<SRelativePositionnerInfo>& rules);
    ~RelativePositionner() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentResized(DeclarativeUI::SmartComponent*) override { Reposition(); }
    void onSmartComponentExternalChange(DeclarativeUI::SmartComponent*) override { Reposition(); }
    void onSmartComponentMoved(DeclarativeUI::SmartComponent*) override { Reposition(); }
    void onSmartComponentShowingChanged(DeclarativeUI::SmartComponent*, bool) override { Reposition(); }
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void onAllGUILoaded() override { Reposition(); }

    // True when the rule applied: the target was placed, or found hidden.
    bool ApplyInfo(const SRelativePositionnerInfo& rule);
    void Reposition();

    bool IsDead() const { return mDead; }
    const std::vector<SRelativePositionnerInfo>& GetInfos() const { return mInfos; }

private:
    // The target is not listened to: it may go before the positionner.
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mTarget;
    std::vector<SRelativePositionnerInfo> mInfos;
    bool mDead = false;
};
} // namespace JuceKelvoraLib
