#pragma once

// What the envelope and MSEG panel managers share: a selector parameter picks one of N
// envelopes, and a parameter of the selected envelope picks the panel to show. The
// parameters are [selector, envelope 1, ..., envelope N].

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/actions/layout/PanelList.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class SelectorPanelManager : public DeclarativeUI::IViewControlled, public DeclarativeUI::ISmartComponentListener
{
public:
    // The largest envelope count a layout may give.
    static constexpr size_t kMaxEnvelopes = 256;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onAllGUILoaded() override;
    void OnParamValueChanged(uint32_t paramId) override;

    int GetNbEnvelopes() const { return mNbEnvelopes; }
    int GetSelectedMinusOne() const { return mSelectedMinusOne; }
    int GetCurrentPanel() const { return mCurrentPanel; }
    const std::vector<uint32_t>& GetParamIds() const { return mParamIds; }
    const PanelList& GetPanels() const { return mPanels; }

protected:
    // The parameters of the element; the count attribute (0 to kMaxEnvelopes) gives N, and
    // the list must hold N + 1 parameters.
    struct SRead
    {
        std::vector<uint32_t> mParamIds;
        int mNbEnvelopes = 0;
    };
    static SRead ReadParameters(const XmlTools::Node* element, const std::string& name,
                                DeclarativeUI::SShared& shared, const char* countAttribute);

    SelectorPanelManager(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                         const SRead& read);

    // The parameter whose value chooses the panel after a change of that id; none when the
    // change concerns no shown envelope.
    std::optional<uint32_t> ChosenParameter(uint32_t paramId);
    virtual void ShowFor(uint32_t chosenParamId) = 0;

    int mNbEnvelopes;
    int mSelectedMinusOne = 0;
    int mCurrentPanel = 0;
    PanelList mPanels;
    std::vector<uint32_t> mParamIds;
};
} // namespace JuceKelvoraLib
