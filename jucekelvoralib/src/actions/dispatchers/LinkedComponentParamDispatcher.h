#pragma once

// Links a numbered family of parameters (prefix, number, suffix): moving the master moves the
// members that are linked, to the master's value (absolute), keeping their difference to it,
// or by the same amount (relative). A status slot says which member is master or linked; the
// new values are written or sent out as a signal.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace JuceKelvoraLib::DeclarativeUI
{
struct SShared;
}

namespace JuceKelvoraLib
{
class LinkedComponentParamDispatcher : public DeclarativeUI::ISmartComponentListener,
                                       public DeclarativeUI::IViewControlled,
                                       public DeclarativeUI::Signals,
                                       public DeclarativeUI::Slots
{
public:
    enum UpdateMode
    {
        e_update_direct = 0,
        e_update_signal = 1,
    };
    static constexpr uint32_t kNoParam = 0xFFFFFFFFu;
    // "params_count" beyond this is a layout error.
    static constexpr int kMaxMembers = 4096;

    static LinkedComponentParamDispatcher* Create(const XmlTools::Node* element, const std::string& name,
                                                  DeclarativeUI::SShared& shared);

    // The member ids in number order; kNoParam for a member whose parameter does not exist,
    // which keeps its index and is never read, linked or written.
    LinkedComponentParamDispatcher(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                   const std::vector<unsigned int>& memberIds, UpdateMode mode, bool absoluteLink,
                                   bool keepDifference);

    void OnParamValueChanged(uint32_t paramId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}

    // 3 makes the member the master, 1 links it, 0 unlinks it.
    void SetStatus(int index, int status);
    void ParamChanged(uint32_t paramId, float value);

    uint32_t GetMaster() const { return mMaster; }
    const std::unordered_map<unsigned int, float>& GetLinkedDifferences() const { return mLinkedDifferences; }
    float GetReferenceValue() const { return mReferenceValue; }

private:
    float ValueOf(uint32_t paramId);

    std::vector<unsigned int> mMemberIds;
    uint32_t mMaster = kNoParam;
    std::unordered_map<unsigned int, float> mLinkedDifferences;
    bool mKeepDifference;
    float mReferenceValue = -1.0f;
    UpdateMode mUpdateMode;
    bool mAbsoluteLink;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_int_float> mUpdateSignal;
};
} // namespace JuceKelvoraLib
