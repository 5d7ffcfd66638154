#include "SignalsTestSupport.h"

#include "../UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using namespace SignalsTest;

class SignalConnectorTest : public UiTest::UiLogTest
{
protected:
    Owner mSource;
    Owner mTarget;
    std::vector<std::string> mCalls;
};

TEST_F(SignalConnectorTest, EverySlotSignatureConnectsEmitsAndDisconnects)
{
    for (int type = 0; type < kFunctionTypeCount; ++type)
    {
        if (type == e_void_string_int_int)
            continue; // signals only
        SCOPED_TRACE(kFunctionTypeNames[type]);
        VisitFunctionType(type, [&](auto constant) {
            constexpr FunctionType kType = decltype(constant)::value;
            using Sig = typename FunctionSignature<kType>::Type;
            Owner source;
            Owner target;
            SignalOf<kType> signal;
            std::vector<std::string> calls;
            source.RegisterSignal("out", kType, &signal);
            target.RegisterSlot("in", kType, Call<Sig>::Recorder(calls));

            SignalConnector connector(&source, &target);
            ASSERT_TRUE(connector.Connect("out", "in"));
            Call<Sig>::Emit(signal);
            EXPECT_EQ(calls, std::vector<std::string>{Call<Sig>::Expected()});

            ASSERT_TRUE(connector.Disconnect("out", "in"));
            Call<Sig>::Emit(signal);
            EXPECT_EQ(calls.size(), 1u);
            EXPECT_TRUE(source.GetConnectionKeys().empty());
        });
    }
}

TEST_F(SignalConnectorTest, DifferentSignaturesAreRefused)
{
    SignalOf<e_void_int> signal;
    mSource.RegisterSignal("out", e_void_int, &signal);
    mTarget.RegisterSlot("in", e_void_double, Call<void(double)>::Recorder(mCalls));

    EXPECT_FALSE(SignalConnector(&mSource, &mTarget).Connect("out", "in"));
    signal(1);
    EXPECT_TRUE(mCalls.empty());
    EXPECT_TRUE(mSource.GetConnectionKeys().empty());
    EXPECT_EQ(signal.num_slots(), 0u);
    EXPECT_EQ(CountLogged("description", "error",
                          "Signals:136 [ CheckConnection ] The signal type e_void_int is not compatible with the "
                          "slot type e_void_double"),
              1);
}

TEST_F(SignalConnectorTest, AMissingSignalIsReportedWithoutAskingTheSlotOwner)
{
    mTarget.RegisterSlot("in", e_void_int, Call<void(int)>::Recorder(mCalls));
    EXPECT_FALSE(SignalConnector(&mSource, &mTarget).Connect("X", "in"));
    EXPECT_EQ(mTarget.mSlotRequests, 0);
    EXPECT_EQ(CountLogged("description", "error",
                          "Signals:127 [ CheckConnection ] The signal X does not exist in this component"),
              1);
}

TEST_F(SignalConnectorTest, AMissingSlotIsReported)
{
    SignalOf<e_void_int> signal;
    mSource.RegisterSignal("out", e_void_int, &signal);
    EXPECT_FALSE(SignalConnector(&mSource, &mTarget).Connect("out", "X"));
    EXPECT_EQ(CountLogged("description", "error",
                          "Signals:131 [ CheckConnection ] The slot X does not exist in this component"),
              1);
}

TEST_F(SignalConnectorTest, ASecondConnectIsRefusedAndTheSlotRunsOnce)
{
    SignalOf<e_void_int> signal;
    mSource.RegisterSignal("out", e_void_int, &signal);
    mTarget.RegisterSlot("in", e_void_int, Call<void(int)>::Recorder(mCalls));
    SignalConnector connector(&mSource, &mTarget);
    ASSERT_TRUE(connector.Connect("out", "in"));
    EXPECT_FALSE(connector.Connect("out", "in"));
    signal(4);
    EXPECT_EQ(mCalls, std::vector<std::string>{"4;"});
    EXPECT_EQ(CountLogged("internal", "error", "[SignalConnector::Connect] connection already exists out"), 1);
}

TEST_F(SignalConnectorTest, SlotsRunInConnectionOrderAndAReconnectedOneMovesToTheEnd)
{
    SignalOf<e_void_void> signal;
    mSource.RegisterSignal("out", e_void_void, &signal);
    Owner second;
    std::vector<std::string> order;
    mTarget.RegisterSlot("a", e_void_void, SlotOf<e_void_void>([&] { order.push_back("a"); }));
    mTarget.RegisterSlot("b", e_void_void, SlotOf<e_void_void>([&] { order.push_back("b"); }));
    second.RegisterSlot("a", e_void_void, SlotOf<e_void_void>([&] { order.push_back("second a"); }));

    SignalConnector toTarget(&mSource, &mTarget);
    SignalConnector toSecond(&mSource, &second);
    ASSERT_TRUE(toTarget.Connect("out", "a"));
    ASSERT_TRUE(toSecond.Connect("out", "a"));
    ASSERT_TRUE(toTarget.Connect("out", "b"));
    signal();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "second a", "b"}));

    order.clear();
    ASSERT_TRUE(toTarget.Disconnect("out", "a"));
    ASSERT_TRUE(toTarget.Connect("out", "a"));
    signal();
    EXPECT_EQ(order, (std::vector<std::string>{"second a", "b", "a"}));
}

TEST_F(SignalConnectorTest, DisconnectingAConnectionNeverMadeIsRefused)
{
    SignalOf<e_void_int> signal;
    mSource.RegisterSignal("out", e_void_int, &signal);
    mTarget.RegisterSlot("in", e_void_int, Call<void(int)>::Recorder(mCalls));
    EXPECT_FALSE(SignalConnector(&mSource, &mTarget).Disconnect("out", "in"));
    EXPECT_EQ(CountLogged("internal", "error", "[SignalConnector::Disconnect] connection does not exist out"), 1);
}

TEST_F(SignalConnectorTest, ANullSignalOrAnEmptyCallableIsRefused)
{
    mSource.RegisterSignal("null", e_void_int, static_cast<SignalOf<e_void_int>*>(nullptr));
    SignalOf<e_void_int> signal;
    mSource.RegisterSignal("out", e_void_int, &signal);
    mTarget.RegisterSlot("in", e_void_int, Call<void(int)>::Recorder(mCalls));
    mTarget.RegisterSlot("empty", e_void_int, SlotOf<e_void_int>());

    SignalConnector connector(&mSource, &mTarget);
    EXPECT_FALSE(connector.Connect("null", "in"));
    EXPECT_FALSE(connector.Connect("out", "empty"));
    EXPECT_EQ(CountLogged("internal", "error", "[SignalConnector::Connect] any_cast<boost::signals2::signal<??? *> failed "),
              1);
    EXPECT_EQ(CountLogged("internal", "error", "[SignalConnector::Connect] any_cast<boost::signals2::slot<??? *> failed "),
              1);
    EXPECT_TRUE(mSource.GetConnectionKeys().empty());
}

TEST_F(SignalConnectorTest, DisconnectConnectionOnlyForItsOwnKeysWithASlotOwner)
{
    SignalOf<e_void_int> signal;
    mSource.RegisterSignal("out", e_void_int, &signal);
    mTarget.RegisterSlot("in", e_void_int, Call<void(int)>::Recorder(mCalls));
    ASSERT_TRUE(SignalConnector(&mSource, &mTarget).Connect("out", "in"));

    const std::set<SignalConnectionKey> keys = mSource.GetConnectionKeys();
    ASSERT_EQ(keys.size(), 1u);
    const SignalConnectionKey key = *keys.begin();
    EXPECT_EQ(key.mSignalName, "out");
    EXPECT_EQ(key.mSlotOwner, static_cast<Slots*>(&mTarget));

    Owner other;
    EXPECT_FALSE(other.DisconnectConnection(key));
    SignalConnectionKey withoutSlotOwner = key;
    withoutSlotOwner.mSlotOwner = nullptr;
    EXPECT_FALSE(mSource.DisconnectConnection(withoutSlotOwner));
    signal(1);
    EXPECT_EQ(mCalls.size(), 1u);

    EXPECT_TRUE(mSource.DisconnectConnection(key));
    signal(2);
    EXPECT_EQ(mCalls.size(), 1u);
    EXPECT_TRUE(mSource.GetConnectionKeys().empty());
}

TEST_F(SignalConnectorTest, WithDescriptionOffTheResultsStayAndNothingIsWritten)
{
    Configure("LogInRelease 1\ndescription assert\ninternal debug\n");
    const size_t before = Logged().size();
    SignalOf<e_void_int> signal;
    mSource.RegisterSignal("out", e_void_int, &signal);
    mTarget.RegisterSlot("in", e_void_double, Call<void(double)>::Recorder(mCalls));
    SignalConnector connector(&mSource, &mTarget);
    EXPECT_FALSE(connector.Connect("out", "in"));
    EXPECT_FALSE(connector.Connect("missing", "in"));
    const std::vector<UiTest::SLogLine> lines = Logged();
    for (size_t i = before; i < lines.size(); ++i)
        EXPECT_NE(lines[i].mCategory, "description") << lines[i].mText;
    EXPECT_EQ(CountLogged("internal", "warning", "Signals:91 [ GetSignal ] this signal has not been created: missing"),
              1);
}

TEST_F(SignalConnectorTest, ASlotOwnerDestroyedFirstIsNeverCalledAgain)
{
    SignalOf<e_void_int> signal;
    mSource.RegisterSignal("out", e_void_int, &signal);
    int externalCalls = 0;
    {
        auto target = std::make_unique<Owner>();
        Owner* self = target.get();
        target->RegisterSlot("in", e_void_int, SlotOf<e_void_int>([self, &externalCalls](int value) {
                                 self->mMadeValues.push_back(value);
                                 ++externalCalls;
                             }));
        ASSERT_TRUE(SignalConnector(&mSource, target.get()).Connect("out", "in"));
        signal(1);
        EXPECT_EQ(externalCalls, 1);
    }
    signal(2);
    EXPECT_EQ(externalCalls, 1);
    EXPECT_EQ(signal.num_slots(), 0u);
}
TEST_F(SignalConnectorTest, LiveConnectionsEndWithTheSlotOwnerAfterManyOthersEnded)
{
    constexpr int kSignals = 40;
    std::vector<SignalOf<e_void_int>> signals(kSignals);
    for (int i = 0; i < kSignals; ++i)
        mSource.RegisterSignal("out" + std::to_string(i), e_void_int, &signals[i]);
    int calls = 0;
    {
        Owner target;
        target.RegisterSlot("in", e_void_int, SlotOf<e_void_int>([&calls](int) { ++calls; }));
        SignalConnector connector(&mSource, &target);
        for (int i = 0; i < kSignals; ++i)
        {
            ASSERT_TRUE(connector.Connect("out" + std::to_string(i), "in"));
            if (i % 4 != 0)
            {
                ASSERT_TRUE(connector.Disconnect("out" + std::to_string(i), "in"));
            }
        }
        for (auto& signal : signals)
            signal(1);
        EXPECT_EQ(calls, kSignals / 4);
    }
    for (auto& signal : signals)
        signal(1);
    EXPECT_EQ(calls, kSignals / 4);
}
} // namespace
