#pragma once

// How the host hears of the values the plug-in moved itself, of the user's edits and of the
// restarts it asks for: the one road to the host's component handler (tests/hostroad checks that
// nothing else calls it). Only the plug-in's own edits (the editor, hardware, the console) reach
// the host as edits, each in its gesture, outside any host call. A host's call into the
// controller on the message thread holds them until it ends: what a host's parameter call moves
// is the host's (it is never told, inside the call or later), what a query or a state call moves
// is told from the message loop once the call has returned, and so are restarts. What the audio
// side moved reached the host in its block's output changes; what it played, the host played.
// Message thread only, but for the restart flags, which a new host state trims from whichever
// thread it comes.

#include "enginelib/src/Params/ParamId.h"
#include "enginelib/src/Params/ParamValue.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace WrapperLib
{
class VstParam;

// What the reports need of the controller.
class IHostReportsHooks
{
public:
    // The host's handler; null before the host gave one.
    virtual Steinberg::Vst::IComponentHandler* HostHandler() = 0;
    // False while nothing moved may be told one value at a time: a state is restored, the
    // controller is not initialised or terminating, a preset loads (a load asks the host to
    // read every value once it ends; a host state is read back by the host).
    virtual bool MayReportValues() const = 0;
    // The main slot's host parameter; null for an id without one.
    virtual const VstParam* ReportedHostParam(uint32_t paramId) = 0;
    virtual std::string ReportedParamName(uint32_t paramId) const = 0;
    // Posts the report to the next turn of the message loop; false when it could not be posted.
    virtual bool PostReport() = 0;

protected:
    ~IHostReportsHooks() = default;
};

class ControllerHostReports
{
public:
    // A host's call into the controller on the message thread. hostsValue: the host sets a
    // value (setParamNormalized); what the call moves is the host's own and never told. Else a
    // query or a state call (setState, setComponentState, getState, getParamNormalized), which
    // some hosts hold a lock across: what is left to tell is posted. Restarts asked for inside
    // either wait until the call has returned.
    class HostCallScope
    {
    public:
        HostCallScope(ControllerHostReports& reports, bool hostsValue) : mReports(reports), mHostsValue(hostsValue)
        {
            ++mReports.mHostCallDepth;
            if (mHostsValue)
                ++mReports.mHostValueDepth;
        }
        ~HostCallScope();
        HostCallScope(const HostCallScope&) = delete;
        HostCallScope& operator=(const HostCallScope&) = delete;

    private:
        ControllerHostReports& mReports;
        bool mHostsValue;
    };

    explicit ControllerHostReports(IHostReportsHooks& hooks) : mHooks(hooks) {}
    ControllerHostReports(const ControllerHostReports&) = delete;
    ControllerHostReports& operator=(const ControllerHostReports&) = delete;

    // A change on the change road: once the outermost ends outside any host call, what it moved
    // is told with a gesture each.
    void BeginChange() { ++mChangeDepth; }
    void EndChange();
    // Ends a change whose moves are not told one at a time (a host state's application).
    void EndChangeUntold()
    {
        --mChangeDepth;
        mUnreportedHostValues.clear();
    }
    // Values the audio side took care of are being applied: the host heard of them there.
    void BeginPlayed() { ++mPlayedDepth; }
    void EndPlayed() { --mPlayedDepth; }
    bool IsApplyingPlayed() const { return mPlayedDepth > 0; }
    bool IsInHostCall() const { return mHostCallDepth > 0; }
    bool HasUnreportedValues() const { return !mUnreportedHostValues.empty(); }

    // A mapping target moved from before to after: told later unless the value stayed.
    void NoteHostValueMoved(int32_t source, uint32_t paramId, float before, const ParamValue& after);
    // Nothing is noted inside a host's parameter call or while played values are applied: the
    // host set or played those values, or heard of them in the block's output changes.
    void NoteUnreportedHostValue(uint32_t paramId);
    // The host knows the parameter's value (it set or played it).
    void ForgetUnreportedValue(uint32_t paramId);
    // Tells the host, with a gesture each, the host parameters the plug-in moved and has not
    // told yet.
    void ReportMovedHostValues();
    // The posted report: the host parameters moved during a host call, and its restarts.
    void ReportPostedHostValues();
    // Asks the host to read every parameter value again; what the mappings moved is then told.
    // Inside a host's call, or later, it waits for the next turn of the message loop.
    void AskHostToRereadValues(bool later = false);
    // restartComponent(flags), at once outside the host's calls; inside one, or later, the
    // flags wait (gathered, told once) for the next turn of the message loop.
    void RestartHostComponent(Steinberg::int32 flags, bool later = false);
    // A new host state drops the request to read the values of the state it replaces (its own
    // application asks again). Any thread.
    void DropPendingValuesRestart() { mPendingRestartFlags.fetch_and(~Steinberg::Vst::kParamValuesChanged); }

    // A gesture of the editor's (or of the controller's on a user's behalf) and its values.
    // Inside a host's call the host hears none of it: the gesture is left out, whole, and a
    // value waits for the call's end, told then with a gesture of its own.
    void BeginEdit(uint32_t paramId);
    // False when the host refused the value.
    bool PerformEdit(uint32_t paramId, double normalised);
    void EndEdit(uint32_t paramId);

private:
    void PostMovedHostValuesReport();

    IHostReportsHooks& mHooks;
    // Host parameters the plug-in's own edits moved and the host has not been told of: the
    // mappings' moves, and what the road would report while a query or a state call runs. Once
    // the outermost change ends outside any host call, or from the message loop after the
    // host's call, each is told with a gesture, or the host would save and show what it set
    // before the edit's macros moved them. A request to read
    // every value again would overwrite what the host set and has not delivered yet.
    int32_t mChangeDepth = 0;
    std::vector<uint32_t> mUnreportedHostValues;
    // Host calls in progress on the message thread, and the host's parameter calls among them.
    int32_t mHostCallDepth = 0;
    int32_t mHostValueDepth = 0;
    // Restart flags asked for inside a host call, told by the posted report.
    std::atomic<Steinberg::int32> mPendingRestartFlags{0};
    int32_t mPlayedDepth = 0;
    bool mReportPosted = false;
    // Gestures begun inside a host's call, by parameter: their ends are left out too.
    std::map<uint32_t, int> mUntoldGestures;
    // Gestures the host heard begin whose ends came inside one of its calls: told by the posted
    // report.
    std::vector<uint32_t> mPendingEnds;
};
} // namespace WrapperLib
