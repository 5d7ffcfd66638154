#pragma once

// Repeated parameter blocks named in a layout: "block-start-param" names the first parameter
// of a block with "BLOCK_IDX" where the block number stands; the ids of blocks 0 and 1 give
// the block's first id and its size. Shared by the block selector and the block modifier.

#include "basictools/XmlTools.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib::DeclarativeUI
{
struct SShared;
}

namespace JuceKelvoraLib::ParamBlocks
{
constexpr const char* kBlockIdx = "BLOCK_IDX";
constexpr const char* kBlockStartParam = "block-start-param";
// The most parameter ids one action may bind.
constexpr int64_t kMaxBoundIds = 65536;

struct SParamBlock
{
    uint32_t mFirst = 0;
    uint32_t mSize = 0;
    // The attribute as written, which the ignore lists name.
    std::string mText;
};

// "start-value": the block number of block 0 in the names; 1 when absent.
int32_t ReadStartValue(const XmlTools::Node* element, DeclarativeUI::SShared& shared);

// Every "block-start-param" of the element, in document order; throws CException (prefixed
// with the action's name) for a malformed template, a defined "BLOCK_IDX", ids out of order
// or no attribute at all.
std::vector<SParamBlock> ReadBlocks(const XmlTools::Node* element, const std::string& name, int32_t startValue,
                                    DeclarativeUI::SShared& shared);

// The one-character block number text of a block number.
std::string BlockNumberText(int64_t number);

// Defines "BLOCK_IDX" for its lifetime and erases it on every way out.
class SBlockIdxScope
{
public:
    SBlockIdxScope(DeclarativeUI::SShared& shared, const std::string& name);
    ~SBlockIdxScope();
    SBlockIdxScope(const SBlockIdxScope&) = delete;
    SBlockIdxScope& operator=(const SBlockIdxScope&) = delete;
    void Set(int64_t number);

private:
    DeclarativeUI::SShared& mShared;
};

// The parameter's id through the build's name lookup, after constant substitution.
uint32_t ResolveParamId(const std::string& text, const std::string& name, DeclarativeUI::SShared& shared,
                        std::string* resolved = nullptr);

// Refuses more than kMaxBoundIds ids.
void CheckBoundCount(const std::string& name, int64_t count);
} // namespace JuceKelvoraLib::ParamBlocks
