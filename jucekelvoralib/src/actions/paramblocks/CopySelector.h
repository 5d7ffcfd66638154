#pragma once

// The row of copy icons of repeated parameter blocks: a first click copies the clicked block,
// the icons then become paste targets and a click on another pastes there; "PasteDone" ends
// the paste and the row returns to copy mode. The selector only writes which icon was clicked
// into parameters and fires "TrigCopy" and "TrigPaste"; an undo step spans the paste.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class ICopyIcon;

namespace DeclarativeUI
{
struct SShared;
}

class CopySelector : public DeclarativeUI::ISmartComponentListener,
                     public DeclarativeUI::IViewControlled,
                     public DeclarativeUI::Signals,
                     public DeclarativeUI::Slots
{
public:
    static constexpr int64_t kMaxComponents = 4096;
    // One tick of an icon's flash.
    static constexpr int kFlashTickMs = 20;

    struct STexts
    {
        std::string mCopy;
        std::string mCopied;
        std::string mPaste;
    };

    // Throws CException for every configuration error.
    static CopySelector* Create(const XmlTools::Node* element, const std::string& name,
                                DeclarativeUI::SShared& shared);

    CopySelector(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 const std::vector<uint32_t>& ids, int64_t componentCount, bool showOnCopy);
    ~CopySelector() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void OnParamValueChanged(uint32_t paramId) override;

    void AddIcon(DeclarativeUI::SmartComponent* component, ICopyIcon* icon);
    void Click(ICopyIcon& icon);
    void PasteDone();

    int GetMode() const { return mMode; }
    uint64_t GetCurrent() const { return mCurrent; }
    bool IsGroupOpen() const { return mGroupOpen; }

private:
    struct SIcon
    {
        DeclarativeUI::SmartComponent* mComponent = nullptr;
        ICopyIcon* mIcon = nullptr;
    };

    void SelectIndex(uint64_t index);
    void RefreshIcons();
    void FlashAndHide();
    bool Marked(uint64_t bit) const { return bit < mMarked.size() && mMarked[bit]; }
    std::string TransactionName(uint64_t index) const;

    std::vector<uint32_t> mIds;
    uint64_t mCurrent = 0;
    int mMode = 0;
    std::vector<SIcon> mIcons;
    STexts mTexts;
    int64_t mComponentCount;
    std::vector<bool> mMarked;
    bool mGroupOpen = false;
    std::string mTransactionName;
    bool mShowOnCopy;
    bool mResetToFirst = true;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_void> mTrigCopy;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_void> mTrigPaste;
};
} // namespace JuceKelvoraLib
