#pragma once

// Edits of whole repeated parameter blocks through slots: reset one block, copy or move one
// block onto another, swap two. Chosen parameters of a block may be left out of copies and
// moves ("copy_ignore") or swaps ("swap_ignore").

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"
#include "jucekelvoralib/src/actions/paramblocks/ParamBlocks.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}

class ParamBlockModifier : public DeclarativeUI::ISmartComponentListener,
                           public DeclarativeUI::IViewControlled,
                           public DeclarativeUI::Slots
{
public:
    struct SBlock : ParamBlocks::SParamBlock
    {
        // Block-0 ids, sorted.
        std::vector<uint32_t> mCopyIgnore;
        std::vector<uint32_t> mSwapIgnore;
    };

    // Throws CException for every configuration error.
    static ParamBlockModifier* Create(const XmlTools::Node* element, const std::string& name,
                                      DeclarativeUI::SShared& shared);

    ParamBlockModifier(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       std::vector<SBlock> blocks, int32_t maxBlock);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void OnParamValueChanged(uint32_t) override {}

    void ResetBlock(int32_t index);
    void CopyPasteBlock(int32_t source, int32_t destination);
    void CutPasteBlock(int32_t source, int32_t destination);
    void SwapBlock(int32_t left, int32_t right);

    int32_t GetMaxIndex() const { return mMaxIndex; }

private:
    bool InRange(int32_t index) const;
    bool CheckPair(int32_t a, int32_t b, const char* first, const char* second) const;
    void ResetParam(uint32_t id);
    void CopyParam(uint32_t from, uint32_t to);
    void Paste(int32_t source, int32_t destination, bool cut);
    static bool Ignored(const std::vector<uint32_t>& list, uint32_t id);
    IParameterController* BlockController(size_t family, uint32_t block, uint32_t k);

    std::vector<SBlock> mBlocks;
    int32_t mMaxIndex = -1;
    // Where each family's entries begin in the binding.
    std::vector<size_t> mFamilyStarts;
    std::vector<std::pair<IParameterController*, float>> mSwapValues;
    std::vector<std::pair<IParameterController*, std::vector<uint8_t>>> mSwapData;
};
} // namespace JuceKelvoraLib
