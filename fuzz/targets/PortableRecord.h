#pragma once

// The record the portable-binary target reads and the corpus maker writes: numbers of every
// width, texts, and vectors and maps of them.

#include <boost/serialization/map.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace VexoFuzz
{
struct SPortableRecord
{
    bool mFlag = false;
    int8_t mSmall = 0;
    uint16_t mShort = 0;
    int32_t mInt = 0;
    uint64_t mLong = 0;
    float mFloat = 0.0f;
    double mDouble = 0.0;
    std::string mText;
    std::vector<int32_t> mNumbers;
    std::vector<std::string> mTexts;
    std::map<std::string, float> mValues;
    std::vector<std::vector<uint8_t>> mBlocks;

    template <class Archive>
    void serialize(Archive& archive, unsigned int)
    {
        archive & mFlag & mSmall & mShort & mInt & mLong & mFloat & mDouble & mText & mNumbers & mTexts &
            mValues & mBlocks;
    }
};
} // namespace VexoFuzz
