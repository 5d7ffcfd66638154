#include "enginelib/src/KelvoraProcessor/AudioSampleForm.h"

#include "enginelib/src/KelvoraProcessor/StoredRecordArchive.h"

#include <boost/serialization/tracking.hpp>

#include <algorithm>
#include <cstring>

namespace WrapperLib
{
namespace
{
// The record as stored.
struct StoredSample
{
    char mName[AudioSampleForm::kNameSize] = {};
    uint64_t mNameLength = 0;
    int32_t mIndexerId = -1;
    int32_t mPathIndex = -1;

    template <class Archive>
    void serialize(Archive& archive, unsigned int)
    {
        StoredRecordArchive::RawBytes(archive, mName);
        archive & mNameLength & mIndexerId & mPathIndex;
    }

    // A stored name may lack its terminator and a stored length may exceed the array: the
    // name ends at whichever comes first.
    std::string Name() const
    {
        const std::size_t terminated = strnlen(mName, AudioSampleForm::kNameSize - 1);
        return std::string(mName, static_cast<std::size_t>(std::min<uint64_t>(mNameLength, terminated)));
    }
};
} // namespace
} // namespace WrapperLib

// Never written through pointers: no object ids in the stored form.
BOOST_CLASS_TRACKING(WrapperLib::StoredSample, boost::serialization::track_never)

namespace WrapperLib
{
std::string AudioSampleForm::CutName(const std::string& name)
{
    return std::string(name.c_str(), strnlen(name.c_str(), std::min(name.size(), kNameSize - 1)));
}

std::string AudioSampleForm::Save(const std::string& name, int32_t indexerId, int32_t pathIndex)
{
    StoredSample stored;
    const std::string kept = CutName(name);
    std::memcpy(stored.mName, kept.data(), kept.size());
    stored.mNameLength = kept.size();
    stored.mIndexerId = indexerId;
    stored.mPathIndex = pathIndex;
    return StoredRecordArchive::Save(stored);
}

void AudioSampleForm::Read(const void* bytes, uint32_t size, std::string& name, int32_t& indexerId,
                           int32_t& pathIndex)
{
    StoredSample stored;
    StoredRecordArchive::Read(bytes, size, stored, "[AudioSample]: Unable to deserialize audio sample data");
    name = stored.Name();
    indexerId = stored.mIndexerId;
    pathIndex = stored.mPathIndex;
}
} // namespace WrapperLib
