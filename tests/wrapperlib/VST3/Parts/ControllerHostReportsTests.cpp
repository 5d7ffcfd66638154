// The host's reports on fake controller hooks: what a change, a host call and the posted report
// tell the host, and when.

#include "ControllerTestSupport.h"

#include "wrapperlib/src/VST3/Parts/ControllerHostReports.h"
#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/ParamId.h"
#include "enginelib/src/Params/VstParam.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using WrapperLib::ControllerHostReports;
using WrapperLib::ParamValue;
using WrapperLib::VstParam;

constexpr uint32_t kFirstMoved = 3;
constexpr uint32_t kSecondMoved = 4;

class FakeReportsHooks : public WrapperLib::IHostReportsHooks
{
public:
    FakeReportsHooks()
    {
        for (const uint32_t id : {kFirstMoved, kSecondMoved})
        {
            mParams[id] = std::make_unique<VstParam>(id, false, "p" + std::to_string(id), "", 1, 0.5f,
                                                     std::vector<std::string>(), 0, MappingTools::PotardMapping());
            mParams[id]->setNormalized(id == kFirstMoved ? 0.25 : 0.75);
        }
    }

    Steinberg::Vst::IComponentHandler* HostHandler() override { return mHasHandler ? &mHost : nullptr; }
    bool MayReportValues() const override { return mMayReport; }
    const VstParam* ReportedHostParam(uint32_t paramId) override
    {
        const auto found = mParams.find(paramId);
        return found == mParams.end() ? nullptr : found->second.get();
    }
    std::string ReportedParamName(uint32_t paramId) const override { return "p" + std::to_string(paramId); }
    bool PostReport() override
    {
        ++mPosts;
        return true;
    }

    ControllerTest::HostRecorder mHost;
    bool mHasHandler = true;
    bool mMayReport = true;
    int mPosts = 0;
    std::map<uint32_t, std::unique_ptr<VstParam>> mParams;
};

std::vector<std::string> Gesture(uint32_t id, const std::string& value)
{
    const std::string text = std::to_string(id);
    return {"begin " + text, "perform " + text + " " + value, "end " + text};
}

std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

class HostReportsTest : public ::testing::Test
{
protected:
    void Move(uint32_t id)
    {
        mReports.NoteHostValueMoved(WrapperLib::kSourceMappingTarget, id, 0.5f, ParamValue(0.9f));
    }

    FakeReportsHooks mHooks;
    ControllerHostReports mReports{mHooks};
};

TEST_F(HostReportsTest, WhatAChangeMovedIsToldWithAGestureOnceTheOutermostChangeEnds)
{
    mReports.BeginChange();
    mReports.BeginChange();
    Move(kFirstMoved);
    Move(kFirstMoved);
    mReports.EndChange();
    EXPECT_TRUE(mHooks.mHost.mCalls.empty());
    mReports.EndChange();
    EXPECT_EQ(mHooks.mHost.mCalls, Gesture(kFirstMoved, "0.250000"));
    EXPECT_FALSE(mReports.HasUnreportedValues());
}

TEST_F(HostReportsTest, OnlyAMappingTargetsHostParameterThatChangedIsNoted)
{
    struct SCase
    {
        int32_t mSource;
        uint32_t mId;
        float mBefore;
        ParamValue mAfter;
        bool mNoted;
    };
    const SCase cases[] = {
        {WrapperLib::kSourceMappingTarget, kFirstMoved, 0.5f, ParamValue(0.9f), true},
        {WrapperLib::kSourceHost, kFirstMoved, 0.5f, ParamValue(0.9f), false},
        {WrapperLib::kSourceMappingTarget, kFirstMoved, 0.5f, ParamValue(0.5f), false},
        {WrapperLib::kSourceMappingTarget, WrapperLib::kInternalParamIdFlag | kFirstMoved, 0.5f, ParamValue(0.9f),
         false},
        {WrapperLib::kSourceMappingTarget, WrapperLib::kParamIdsPerSlot + kFirstMoved, 0.5f, ParamValue(0.9f), false},
    };
    for (const SCase& item : cases)
    {
        ControllerHostReports reports(mHooks);
        reports.NoteHostValueMoved(item.mSource, item.mId, item.mBefore, item.mAfter);
        EXPECT_EQ(reports.HasUnreportedValues(), item.mNoted) << item.mSource << " " << item.mId;
    }
}

// What a host's parameter call moves, or the values the audio side played and moved, the host
// set, played or heard of in the block's output changes: neither told in the call nor posted.
TEST_F(HostReportsTest, WhatAHostsParameterCallOrAPlayedValueMovesIsNeverTold)
{
    for (const bool played : {false, true})
    {
        SCOPED_TRACE(played ? "played values applied" : "a host's parameter call");
        ControllerHostReports reports(mHooks);
        {
            const ControllerHostReports::HostCallScope call(reports, !played);
            if (played)
                reports.BeginPlayed();
            reports.NoteHostValueMoved(WrapperLib::kSourceMappingTarget, kFirstMoved, 0.5f, ParamValue(0.9f));
            reports.NoteUnreportedHostValue(kSecondMoved);
            if (played)
                reports.EndPlayed();
        }
        reports.ReportPostedHostValues();
        EXPECT_TRUE(mHooks.mHost.mCalls.empty());
        EXPECT_EQ(mHooks.mPosts, 0);
        EXPECT_FALSE(reports.HasUnreportedValues());
    }
}

TEST_F(HostReportsTest, AStateCallPostsWhatItMovedInsteadOfTellingIt)
{
    {
        const ControllerHostReports::HostCallScope call(mReports, false);
        Move(kSecondMoved);
    }
    EXPECT_TRUE(mHooks.mHost.mCalls.empty());
    EXPECT_EQ(mHooks.mPosts, 1);
    mReports.ReportPostedHostValues();
    EXPECT_EQ(mHooks.mHost.mCalls, Gesture(kSecondMoved, "0.750000"));
}

TEST_F(HostReportsTest, RestartsAskedForInAHostCallAreGatheredAndToldOnceAfterIt)
{
    {
        const ControllerHostReports::HostCallScope call(mReports, true);
        mReports.RestartHostComponent(Steinberg::Vst::kParamTitlesChanged);
        mReports.RestartHostComponent(Steinberg::Vst::kLatencyChanged);
    }
    EXPECT_TRUE(mHooks.mHost.mRestarts.empty());
    EXPECT_EQ(mHooks.mPosts, 1);
    mReports.ReportPostedHostValues();
    EXPECT_EQ(mHooks.mHost.mRestarts,
              std::vector<Steinberg::int32>{Steinberg::Vst::kParamTitlesChanged | Steinberg::Vst::kLatencyChanged});
    mReports.RestartHostComponent(Steinberg::Vst::kLatencyChanged);
    EXPECT_EQ(mHooks.mHost.mRestarts.size(), 2u);
}

// A gesture inside a host's query or state call is left out whole and its value told with a
// gesture of its own from the message loop once the call has returned; a gesture the host heard
// begin before the call ends from that posted report, after it.
TEST_F(HostReportsTest, AGestureInsideAHostCallReachesTheHostOnlyOnceTheCallEnds)
{
    {
        const ControllerHostReports::HostCallScope call(mReports, false);
        mReports.BeginEdit(kFirstMoved);
        EXPECT_TRUE(mReports.PerformEdit(kFirstMoved, 0.25));
        mReports.EndEdit(kFirstMoved);
        EXPECT_TRUE(mHooks.mHost.mCalls.empty());
    }
    EXPECT_TRUE(mHooks.mHost.mCalls.empty()) << "not inside the call's end either";
    EXPECT_EQ(mHooks.mPosts, 1);
    mReports.ReportPostedHostValues();
    EXPECT_EQ(mHooks.mHost.mCalls, Gesture(kFirstMoved, "0.250000"));

    mHooks.mHost.mCalls.clear();
    mReports.BeginEdit(kSecondMoved);
    {
        const ControllerHostReports::HostCallScope call(mReports, false);
        mReports.EndEdit(kSecondMoved);
    }
    EXPECT_EQ(mHooks.mHost.mCalls, std::vector<std::string>{"begin " + std::to_string(kSecondMoved)});
    EXPECT_EQ(mHooks.mPosts, 2);
    mReports.ReportPostedHostValues();
    EXPECT_EQ(mHooks.mHost.mCalls, (std::vector<std::string>{"begin " + std::to_string(kSecondMoved),
                                                             "end " + std::to_string(kSecondMoved)}));
}

TEST_F(HostReportsTest, AReadRequestThatANewStateDroppedIsNotTold)
{
    mReports.AskHostToRereadValues(true);
    mReports.DropPendingValuesRestart();
    mReports.ReportPostedHostValues();
    EXPECT_TRUE(mHooks.mHost.mRestarts.empty());
}

TEST_F(HostReportsTest, WhatMovedWhileNothingMayBeToldIsDropped)
{
    mHooks.mMayReport = false;
    Move(kFirstMoved);
    mReports.ReportMovedHostValues();
    mHooks.mMayReport = true;
    mReports.ReportMovedHostValues();
    EXPECT_TRUE(mHooks.mHost.mCalls.empty());
    EXPECT_FALSE(mReports.HasUnreportedValues());
}

TEST_F(HostReportsTest, AValueTheHostKnowsIsNotToldAgain)
{
    mReports.BeginChange();
    Move(kFirstMoved);
    Move(kSecondMoved);
    mReports.ForgetUnreportedValue(kFirstMoved);
    mReports.EndChange();
    EXPECT_EQ(mHooks.mHost.mCalls, Gesture(kSecondMoved, "0.750000"));
}
} // namespace
