// What the hardware display shows for a changed parameter: the two lines in the display
// parameter, the one line of the editor's message area, at each of the two refreshes.

#include "CoreTestSupport.h"

#include "wrapperlib/src/Midi/OutputHWDisplay.h"
#include "enginelib/src/Params/ParamDescriptor.h"
#include "enginelib/src/Params/ParamId.h"

#include <gmock/gmock.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using WrapperLib::OutputHWDisplay;
using WrapperLib::ParamDescriptor;
using WrapperLib::ParamValue;

constexpr uint32_t kDisplayParam = 900;
// A parameter of slot 1, where the first flag bit does not matter.
constexpr uint32_t kSlotOne = WrapperLib::kParamIdsPerSlot + 5;

// The controller's parameters as the display reads and writes them.
class DisplayHostFake : public WrapperLib::IHardwareDisplayHost
{
public:
    DisplayHostFake()
    {
        // The default is 32 zero bytes long, and this length is the limit the display keeps to: a
        // text of 40 characters leaves 32 in the parameter.
        mDescriptors[kDisplayParam].mDefaultValue = ParamValue(std::string(32, '\0').data(), 32);
    }

    int32_t GetDisplayParamId() const override { return mHasDisplay ? static_cast<int32_t>(kDisplayParam) : -1; }
    const ParamDescriptor& GetParamDescriptor(uint32_t id) const override
    {
        const auto found = mDescriptors.find(id);
        // An id never added gets the shared default, as a reference must be returned either way.
        return found != mDescriptors.end() ? found->second : mDefault;
    }
    int32_t SetParamValue(int32_t source, uint32_t id, const ParamValue& value) override
    {
        // A float value is recorded as zero bytes, since its content is not copied; a check of the
        // bytes needs a value written as data.
        std::string bytes(static_cast<size_t>(value.GetSize()), '\0');
        if (!value.IsFloat())
            value.GetData(bytes.data(), bytes.size());
        // mWrites keeps the history in order, mData just the last bytes of each id; clearing one
        // leaves the other as it is.
        mWrites.push_back({id, source, bytes});
        mData[id] = bytes;
        return 0;
    }
    std::string GetParamName(uint32_t id) const override
    {
        const auto found = mDescriptors.find(id);
        return found != mDescriptors.end() ? found->second.mDisplayName : std::string();
    }
    int32_t FindSlotParamId(uint32_t slot, const std::string& name) const override
    {
        const auto found = mSlotParams.find({slot, name});
        return found != mSlotParams.end() ? found->second : -1;
    }
    std::string GetParamDataAsString(uint32_t id) const override
    {
        const auto found = mData.find(id);
        // The text ends at its first zero byte. Bytes without one come back whole, since find then
        // gives npos, as with a text that fills all 32.
        return found != mData.end() ? found->second.substr(0, found->second.find('\0')) : std::string();
    }
    std::string GetMappedParamName(uint32_t id, bool) override
    {
        const auto found = mMappedNames.find(id);
        return found != mMappedNames.end() ? found->second : std::string();
    }
    bool GetMappedParamId(uint32_t id, uint32_t& out) override
    {
        const auto found = mMappings.find(id);
        if (found == mMappings.end())
            return false;
        // Left untouched when the id drives nothing, so a caller must look at the result first.
        out = found->second;
        return true;
    }
    void ShowMessage(const std::string& text) override { mMessages.push_back(text); }

    // A linear parameter of that name, range, unit and decimals.
    ParamDescriptor& Add(uint32_t id, const std::string& name, float min = 0.0f, float max = 1.0f,
                         const std::string& unit = "", int32_t decimals = -1)
    {
        // Adding an id again changes the same entry: name, mapping and unit are set anew, while
        // flags, items and the mappable mark keep what was there. The returned reference stays
        // valid after later Adds, as a std::map does not move its entries.
        ParamDescriptor& descriptor = mDescriptors[id];
        descriptor.mDisplayName = name;
        // The normalized value runs linearly from min to max: 20 to 20000 at 0.5 gives 20 + 0.5 *
        // 19980 = 10010.
        descriptor.mMapping = Kelvora::MappingTools::PotardMapping(1, decimals, min, max, 1.0f, 0.5f);
        descriptor.mUnit = unit;
        return descriptor;
    }

    struct SWrite
    {
        uint32_t mId;
        int32_t mSource;
        std::string mBytes;
    };
    std::vector<SWrite> mWrites;
    std::map<uint32_t, std::string> mData;
    std::vector<std::string> mMessages;
    std::map<std::pair<uint32_t, std::string>, int32_t> mSlotParams;
    std::map<uint32_t, std::string> mMappedNames;
    std::map<uint32_t, uint32_t> mMappings;
    bool mHasDisplay = true;

private:
    std::map<uint32_t, ParamDescriptor> mDescriptors;
    ParamDescriptor mDefault;
};

class HardwareDisplayTextTest : public CoreTest::LogTest
{
protected:
    // The parameter changed, then both refreshes by hand; the display parameter after each.
    std::vector<std::string> ChangeAndRefresh(uint32_t id, float value)
    {
        mDisplay.OnParamChanged(static_cast<int32_t>(id), value);
        std::vector<std::string> shown;
        for (const int timer : {OutputHWDisplay::kFirstRefreshTimer, OutputHWDisplay::kLastRefreshTimer})
        {
            // Called directly, so no time has to pass. A refresh that writes nothing leaves the
            // earlier text in place, and the list then holds that text for it.
            mDisplay.timerCallback(timer);
            shown.push_back(mHost.GetParamDataAsString(kDisplayParam));
        }
        return shown;
    }

    // Declared before the display, which takes a reference to it, so it is built first and
    // destroyed last.
    DisplayHostFake mHost;
    OutputHWDisplay mDisplay{mHost};
};

TEST_F(HardwareDisplayTextTest, AValueIsShownAsNameAndValueOnTwoLinesAndOneInTheMessageArea)
{
    mHost.Add(1, "Cutoff", 20.0f, 20000.0f, "Hz");
    EXPECT_THAT(ChangeAndRefresh(1, 0.5f), testing::Each(std::string("Cutoff:\n10010 Hz")));
    EXPECT_THAT(mHost.mMessages, testing::Each(std::string("Cutoff 10010 Hz")));
    ASSERT_FALSE(mHost.mWrites.empty());
    EXPECT_EQ(mHost.mWrites.back().mSource, 2);
}

TEST_F(HardwareDisplayTextTest, TheNameAndValueTextsFollowTheDescriptor)
{
    struct SCase
    {
        const char* mName;
        std::string mParamName;
        std::vector<std::string> mItems;
        std::string mUnit;
        float mValue;
        std::string mShown;
    };
    // The first line has 16 places, colon and line feed included: 14 + 2 fit, 15 leaves room for
    // the colon alone, 16 for neither. With three items, 0.0, 0.5 and 1.0 land on index 0, 1 and
    // 2.
    const std::vector<SCase> cases = {
        {"14 characters fill the first line", "Fourteen chars", {}, "", 0.5f, "Fourteen chars:\n0.500"},
        {"15 lose the line feed", "Fifteen charact", {}, "", 0.5f, "Fifteen charact:0.500"},
        {"16 lose both", "Sixteen characte", {}, "", 0.5f, "Sixteen characte0.500"},
        {"three items at 1.0", "Mode", {"Saw", "Square", "Noise"}, "", 1.0f, "Mode:\nNoise"},
        {"three items at 0.5", "Mode", {"Saw", "Square", "Noise"}, "", 0.5f, "Mode:\nSquare"},
        {"three items at 0.0", "Mode", {"Saw", "Square", "Noise"}, "", 0.0f, "Mode:\nSaw"},
        {"s-ms shows as s, unconverted", "Attack", {}, "s-ms", 0.25f, "Attack:\n0.250 s"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        WrapperLib::ItemList items;
        items.mTexts = c.mItems;
        ParamDescriptor& descriptor = mHost.Add(kSlotOne, c.mParamName, 0.0f, 1.0f, c.mUnit);
        descriptor.mHasItems = !c.mItems.empty();
        // The descriptor holds a bare pointer to a list that lives for one pass of the loop. Add
        // does not reset it, so each pass must set it, to null where there are no items, before
        // the display reads it.
        descriptor.mItemList = c.mItems.empty() ? nullptr : &items;
        EXPECT_EQ(ChangeAndRefresh(kSlotOne, c.mValue).back(), c.mShown);
    }
}

TEST_F(HardwareDisplayTextTest, ASlotZeroParameterWithoutTheFirstFlagBitChangesNothing)
{
    mHost.Add(1, "Hidden").mFlags &= ~uint64_t{1};
    // Called without the helper, because the timer must be looked at before a refresh is forced by
    // hand.
    mDisplay.OnParamChanged(1, 0.5f);
    EXPECT_FALSE(mDisplay.isTimerRunning(OutputHWDisplay::kFirstRefreshTimer));
    mDisplay.timerCallback(OutputHWDisplay::kFirstRefreshTimer);
    EXPECT_EQ(mHost.GetParamDataAsString(kDisplayParam), "");
}

TEST_F(HardwareDisplayTextTest, AMappedParameterDrivingNothingOrACycleShowsUnassignedAtBothRefreshes)
{
    ParamDescriptor& macro = mHost.Add(kSlotOne, "Macro 1");
    // Mappable but without an entry in mMappings: GetMappedParamId answers false, the first way to
    // end up unassigned.
    macro.mMappable = true;
    mHost.mMappedNames[kSlotOne] = "M1 Cutoff";
    EXPECT_THAT(ChangeAndRefresh(kSlotOne, 0.5f), testing::ElementsAre("Unassigned", "Unassigned"));

    // Two macros driving each other: the walk ends where it started.
    ParamDescriptor& other = mHost.Add(kSlotOne + 1, "Macro 2");
    other.mMappable = true;
    mHost.mMappings[kSlotOne] = kSlotOne + 1;
    mHost.mMappings[kSlotOne + 1] = kSlotOne;
    // Drops the text of the first change, so that the second "Unassigned" has to be written anew
    // to be seen.
    mHost.mData.clear();
    EXPECT_THAT(ChangeAndRefresh(kSlotOne, 0.5f), testing::ElementsAre("Unassigned", "Unassigned"));

    // Driving a parameter: that parameter's value under the mapped name.
    mHost.Add(kSlotOne + 2, "Cutoff", 20.0f, 20000.0f, "Hz");
    // Replaces the link that closed the cycle. Add has not marked the target mappable, so the walk
    // ends there, and the target's range and unit format the 0.5.
    mHost.mMappings[kSlotOne] = kSlotOne + 2;
    EXPECT_EQ(ChangeAndRefresh(kSlotOne, 0.5f).back(), "M1 Cutoff:\n10010 Hz");
}

TEST_F(HardwareDisplayTextTest, TheProcessorsTextIsFetchedAndAppearsOncePerRefresh)
{
    const uint32_t update = kSlotOne + 10;
    const uint32_t text = kSlotOne + 11;
    mHost.mSlotParams[{1, "TOOLTIP_UPDATE"}] = static_cast<int32_t>(update);
    mHost.mSlotParams[{1, "TOOLTIP_TEXT"}] = static_cast<int32_t>(text);
    mHost.Add(kSlotOne, "Pitch").mProcessorParamIndex = 7;
    // No processor answers here, so its text is put in place before the change.
    mHost.mData[text] = "12 st";

    EXPECT_THAT(ChangeAndRefresh(kSlotOne, 0.5f), testing::Each(std::string("Pitch:\n12 st")));
    EXPECT_THAT(mHost.mMessages, testing::Each(std::string("Pitch  12 st")));
    const float index = 7.0f;
    ASSERT_EQ(mHost.mWrites.front().mId, update);
    // The request comes before any display text and carries the index 7 as the raw bytes of a
    // float.
    EXPECT_EQ(mHost.mWrites.front().mBytes, std::string(reinterpret_cast<const char*>(&index), sizeof(index)));
}

TEST_F(HardwareDisplayTextTest, ALongTextIsCutToTheDisplayParametersSizeAndNoneIsWrittenWithoutOne)
{
    mDisplay.SetDisplayText(std::string(40, 'x'));
    EXPECT_EQ(mHost.GetParamDataAsString(kDisplayParam), std::string(32, 'x'));

    mHost.mHasDisplay = false;
    // The writes of the first half would otherwise fail the emptiness check below.
    mHost.mWrites.clear();
    mHost.Add(1, "Cutoff", 20.0f, 20000.0f, "Hz");
    ChangeAndRefresh(1, 0.5f);
    EXPECT_TRUE(mHost.mWrites.empty());
    EXPECT_EQ(mHost.mMessages.back(), "Cutoff 10010 Hz") << "the editor still shows it";
}
} // namespace
