#include "enginelib/src/Params/VstParam.h"

#include "basictools/BlockPool.h"

#include "enginelib/src/Params/ItemIndex.h"
#include "enginelib/src/Params/Utf16Text.h"

#include "base/source/fstring.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace WrapperLib
{
namespace
{
// A host text up to and with its terminator. Most are short: one fixed-size copy of the first
// 32 units (the terminator and whatever zeros follow it) costs less than one sized to the text.
void CopyHostTextPrefix(char16_t* out, const char16_t* in, uint32_t length)
{
    constexpr uint32_t kShortUnits = 32;
    static_assert(kShortUnits <= kHostTextUnits, "the short copy stays inside the text");
    if (length < kShortUnits)
        std::memcpy(out, in, kShortUnits * sizeof(char16_t));
    else
        std::memcpy(out, in, (length + 1u) * sizeof(char16_t));
}

// The SDK's own clamp of a normalised value (NaN passes through, as there).
double SdkClamped(double value)
{
    if (value > 1.0)
        return 1.0;
    if (value < 0.0)
        return 0.0;
    return value;
}

// Fewer decimals the larger the number: 440, 12.3, 1.25, 0.500.
int DecimalsFor(double plain)
{
    const float magnitude = std::fabs(static_cast<float>(plain));
    if (magnitude >= 100.0f)
        return 0;
    if (magnitude >= 10.0f)
        return 1;
    if (magnitude >= 1.0f)
        return 2;
    return 3;
}

// NaN reads as 0.
double ClampUnit(double value)
{
    if (!(value > 0.0))
        return 0.0;
    return std::min(value, 1.0);
}

// Saturates instead of leaving an out-of-range conversion undefined.
float ToFloat(double value)
{
    constexpr double kMax = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -kMax, kMax));
}
} // namespace

VstParam::VstParam(uint32_t id, bool hasItems, const std::string& displayName,
                   const std::string& unit, int32_t vstFlags, float defaultValue,
                   const std::vector<std::string>& items, int32_t unitId,
                   const MappingTools::PotardMapping& mapping)
    : Steinberg::Vst::Parameter(),
      BaseParameter(id, displayName, hasItems, items, unit, defaultValue), mMapping(mapping)
{
    InitInfo(vstFlags, defaultValue, unitId, nullptr);
}

VstParam::VstParam(uint32_t id, bool hasItems, const SParamTexts& texts, int32_t vstFlags, float defaultValue,
                   int32_t unitId, const MappingTools::PotardMapping& mapping, const SWidenedHostTexts* widened)
    : Steinberg::Vst::Parameter(), BaseParameter(id, hasItems, texts, defaultValue), mMapping(mapping)
{
    InitInfo(vstFlags, defaultValue, unitId, widened);
}

void VstParam::InitInfo(int32_t vstFlags, float defaultValue, int32_t unitId, const SWidenedHostTexts* widened)
{
    // The SDK's constructor zeroed the info: a copied text needs no terminator of its own.
    info.id = mId;
    size_t titleLength = 0;
    if (widened != nullptr && !NameIsOwn())
    {
        titleLength = widened->mTitle.mLength;
        std::memcpy(info.title, widened->mTitle.mUnits, titleLength * sizeof(char16_t));
    }
    else
    {
        CopyUtf8ToHostText(*mName, info.title);
        titleLength = HostTextLength(info.title, kHostTextUnits);
    }
    static_assert(sizeof info.shortTitle == sizeof info.title, "the short title is the title");
    std::memcpy(info.shortTitle, info.title, titleLength * sizeof(char16_t));
    info.stepCount = mItems->empty() ? 0 : static_cast<int32_t>(mItems->size()) - 1;
    info.defaultNormalizedValue = defaultValue;
    info.flags = vstFlags;
    info.unitId = unitId;
    // What setNormalized(defaultValue) would leave, without its change notification: nothing
    // can depend on a parameter that is being made. The base already published the default.
    valueNormalized = SdkClamped(defaultValue);
    mValue.SetFloat(static_cast<float>(valueNormalized));
    if (static_cast<float>(valueNormalized) != defaultValue)
        PublishFloat(static_cast<float>(valueNormalized));
    mTitleLength = static_cast<uint8_t>(titleLength);
    if (widened != nullptr && !UnitIsOwn())
    {
        mUnitsLength = static_cast<uint8_t>(widened->mUnits.mLength);
        std::memcpy(info.units, widened->mUnits.mUnits, mUnitsLength * sizeof(char16_t));
    }
    else
    {
        CopyUtf8ToHostText(HostUnitsOf(*mUnit), info.units);
        mUnitsLength = static_cast<uint8_t>(HostTextLength(info.units, kHostTextUnits));
    }
}

void VstParam::CopyInfoTo(Steinberg::Vst::ParameterInfo& out) const
{
    // A host asks for every parameter's info several times as it loads; the texts are short and
    // the rest of each 128-unit array is nothing a host reads.
    out.id = info.id;
    CopyHostTextPrefix(out.title, info.title, mTitleLength);
    CopyHostTextPrefix(out.shortTitle, info.shortTitle, mTitleLength);
    CopyHostTextPrefix(out.units, info.units, mUnitsLength);
    out.stepCount = info.stepCount;
    out.defaultNormalizedValue = info.defaultNormalizedValue;
    out.unitId = info.unitId;
    out.flags = info.flags;
}

double VstParam::toPlain(double normalized) const
{
    // Both conversions clamp to 0..1 first; doing it here keeps NaN out of them.
    const float position = static_cast<float>(ClampUnit(normalized));
    if (mHasItems)
        return ItemIndexFromNormalized(position, static_cast<int32_t>(mItems->size()));
    return mMapping.ToPlain(position);
}

double VstParam::toNormalized(double plain) const
{
    if (mHasItems)
    {
        const int32_t last = static_cast<int32_t>(mItems->size()) - 1;
        if (last <= 0)
            return 0.0;
        const double index = std::trunc(plain);
        if (!(index > 0.0))
            return 0.0;
        // An index beyond the list must not give the host a value above 1.
        if (index >= last)
            return 1.0;
        return static_cast<float>(index) / static_cast<float>(last);
    }
    if (std::isnan(plain))
        return 0.0;
    return mMapping.ToNormalized(ToFloat(plain));
}

void VstParam::toString(double normalized, Steinberg::Vst::String128 text) const
{
    if (text == nullptr)
        return;
    const double plain = toPlain(normalized);
    if (mHasItems)
    {
        const double index = std::trunc(plain);
        if (index >= 0.0 && index < static_cast<double>(mItems->size()))
            CopyUtf8ToHostText((*mItems)[static_cast<size_t>(index)], text);
        else
            CopyUtf8ToHostText(std::string(), text);
        return;
    }
    char buffer[kHostTextUnits];
    std::snprintf(buffer, sizeof buffer, "%.*lf", DecimalsFor(plain), plain);
    CopyUtf8ToHostText(buffer, text);
}

bool VstParam::ItemFromString(const Steinberg::Vst::TChar* text, double& normalized) const
{
    const size_t length = HostTextLength(text, kHostTextUnits);
    if (length == 0)
        return false;
    const size_t count = std::min(mItems->size(), static_cast<size_t>(info.stepCount) + 1);
    for (size_t i = 0; i < count; ++i)
    {
        const std::string& item = (*mItems)[i];
        if (item.size() != length)
            continue;
        bool same = true;
        for (size_t c = 0; c < length && same; ++c)
            same = text[c] == static_cast<unsigned char>(item[c]);
        if (same)
        {
            normalized = toNormalized(static_cast<double>(i));
            return true;
        }
    }
    // Not an item name: maybe an item number. Units outside ASCII end the number.
    char narrow[kHostTextUnits + 1];
    for (size_t c = 0; c < length; ++c)
        narrow[c] = text[c] < 0x80 ? static_cast<char>(text[c]) : '\x7f';
    narrow[length] = '\0';
    char* end = nullptr;
    const long index = std::strtol(narrow, &end, 10);
    if (end == narrow || index < 0 || index > info.stepCount)
        return false;
    normalized = toNormalized(static_cast<double>(index));
    return true;
}

bool VstParam::fromString(const Steinberg::Vst::TChar* text, double& normalized) const
{
    if (text == nullptr)
        return false;
    if (mHasItems)
        return ItemFromString(text, normalized);
    const Steinberg::String scanned(text, static_cast<Steinberg::int32>(HostTextLength(text, 4096)));
    double plain = 0.0;
    if (!scanned.scanFloat(plain) || std::isnan(plain))
        return false;
    normalized = toNormalized(plain);
    return true;
}

const ParamValue& VstParam::GetValue()
{
    // Kept in step by every write of the normalised value: a read writes nothing, so readers
    // on other threads (the process data's queries) never race one another.
    return mValue;
}

void VstParam::SetValue(const ParamValue& value, int32_t source)
{
    if (static_cast<uint32_t>(source) < 2)
    {
        valueNormalized = ClampUnit(value.GetFloat());
        StoreNormalized();
    }
    else
    {
        setNormalized(value.GetFloat());
    }
}

bool VstParam::setNormalized(Steinberg::Vst::ParamValue value)
{
    const bool changed = Steinberg::Vst::Parameter::setNormalized(value);
    StoreNormalized();
    return changed;
}

void VstParam::StoreNormalized()
{
    mValue.SetFloat(static_cast<float>(valueNormalized));
    PublishFloat(static_cast<float>(valueNormalized));
}

void VstParam::SetName(const std::string& name)
{
    StoreName(name.empty() ? std::string("Undefined") : name);
    CopyUtf8ToHostText(*mName, info.title);
    CopyUtf8ToHostText(*mName, info.shortTitle);
    mTitleLength = static_cast<uint8_t>(HostTextLength(info.title, kHostTextUnits));
}

namespace
{
BlockPool& VstParamPool()
{
    // Never destroyed: a parameter that an object of static lifetime frees at exit still
    // finds it. Its slabs go once no parameter is left.
    static BlockPool* const pool = new BlockPool(sizeof(VstParam));
    return *pool;
}
} // namespace

void* VstParam::operator new(size_t size)
{
    static_assert(alignof(VstParam) <= alignof(std::max_align_t), "the pool's blocks have the heap's alignment");
    return size == sizeof(VstParam) ? VstParamPool().Allocate() : ::operator new(size);
}

void VstParam::operator delete(void* block, size_t size) noexcept
{
    if (size == sizeof(VstParam))
        VstParamPool().Release(block);
    else
        ::operator delete(block);
}
} // namespace WrapperLib
