/*
 * Turns block-start-param templates into a first id and a size by resolving each template for two
 * consecutive block numbers. SBlockIdxScope puts the number into the shared string constants,
 * ResolveParamId substitutes it and looks up the id, and ReadBlocks takes the difference. The
 * macro exists in the shared constants only while a scope is alive.
 */
#include "jucekelvoralib/src/actions/paramblocks/ParamBlocks.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"

#include "basictools/Exception.h"

#include <climits>

namespace JuceKelvoraLib::ParamBlocks
{
using namespace DeclarativeUI;

int32_t ReadStartValue(const XmlTools::Node* element, SShared& shared)
{
    return UIBuilderUtils::CheckAttributeRange<int>("start-value", element, nullptr, 1, shared.mConstants, INT_MAX);
}

std::string BlockNumberText(int64_t number)
{
    // 48 is the character code of '0', so numbers 0 to 9 give their own digit.
    return std::string(1, static_cast<char>(static_cast<unsigned char>((48 + number) & 0xFF)));
}

SBlockIdxScope::SBlockIdxScope(SShared& shared, const std::string& name) : mShared(shared)
{
    // Refusing an existing macro is what lets the destructor erase without a check: whatever it
    // removes was set through this scope. When this throws, the destructor does not run and the
    // existing constant stays.
    if (mShared.mStringConstants.count(kBlockIdx) != 0)
        throw CException(name + ": macro " + kBlockIdx + " is already defined. Can't use param_block_selector :(",
                         __FILE__, __LINE__);
}

SBlockIdxScope::~SBlockIdxScope()
{
    mShared.mStringConstants.erase(kBlockIdx);
}

// The constructor defines nothing, so this must be called before a name is resolved. A later call
// replaces the number.
void SBlockIdxScope::Set(int64_t number)
{
    mShared.mStringConstants[kBlockIdx] = BlockNumberText(number);
}

uint32_t ResolveParamId(const std::string& text, const std::string& name, SShared& shared, std::string* resolved)
{
    const std::string paramName = ResolveConstant(text, shared.mStringConstants);
    // Filled before the lookup, so the caller has the name for its error text whatever id comes
    // back.
    if (resolved != nullptr)
        *resolved = paramName;
    bool internal = false;
    return shared.mGetParamId ? shared.mGetParamId(name, paramName, internal) : 0xFFFFFFFFu;
}

void CheckBoundCount(const std::string& name, int64_t count)
{
    if (count > kMaxBoundIds)
        throw CException(name + ": too many parameters bound (" + std::to_string(count) + ", max " +
                             std::to_string(kMaxBoundIds) + ")",
                         __FILE__, __LINE__);
}

namespace
{
size_t Occurrences(const std::string& text, const std::string& macro)
{
    size_t count = 0;
    // Steps past each match by the macro's length, so the macro must not be empty or the search
    // would never advance.
    for (size_t at = text.find(macro); at != std::string::npos; at = text.find(macro, at + macro.size()))
        ++count;
    return count;
}
} // namespace

// With start value 1, a template that resolves to id 40 for block 1 and id 52 for block 2 gives
// first id 40 and size 12.
std::vector<SParamBlock> ReadBlocks(const XmlTools::Node* element, const std::string& name, int32_t startValue,
                                    SShared& shared)
{
    std::vector<SParamBlock> blocks;
    for (const XmlTools::Attribute* attribute = element->first_attribute(kBlockStartParam); attribute != nullptr;
         attribute = attribute->next_attribute(kBlockStartParam))
    {
        const std::string text = LayoutXml::ValueOf(attribute);
        const size_t count = Occurrences(text, kBlockIdx);
        if (count == 0)
            throw CException(name + ": " + kBlockStartParam + " attribute MUST contain the " + kBlockIdx +
                                 " macro. It's required to compute the block size.",
                             __FILE__, __LINE__);
        if (count > 1)
            throw CException(name + ": " + kBlockStartParam + " attribute must contain the " + kBlockIdx +
                                 " macro ONLY ONCE.",
                             __FILE__, __LINE__);
        std::string name1;
        std::string name2;
        uint32_t id1 = 0;
        uint32_t id2 = 0;
        {
            // The inner braces end the scope before the next attribute, whose own scope would
            // otherwise find the macro defined and throw.
            SBlockIdxScope scope(shared, name);
            scope.Set(startValue);
            id1 = ResolveParamId(text, name, shared, &name1);
            // Added in 64 bits, as a start value of INT_MAX would overflow an int.
            scope.Set(static_cast<int64_t>(startValue) + 1);
            id2 = ResolveParamId(text, name, shared, &name2);
        }
        // Equal ids are refused too, so the unsigned subtraction below cannot wrap and each size
        // is at least 1. Without a lookup function both ids are 0xFFFFFFFF and end here.
        if (id1 >= id2)
            throw CException(name + ": bad parameter. '" + name1 + "' is greater than '" + name2 + "'", __FILE__,
                             __LINE__);
        blocks.push_back({id1, id2 - id1, text});
    }
    if (blocks.empty())
        throw CException(name + ": param_block_selector needs at least one " + std::string(kBlockStartParam) +
                             " attribute.",
                         __FILE__, __LINE__);
    return blocks;
}
} // namespace JuceKelvoraLib::ParamBlocks
