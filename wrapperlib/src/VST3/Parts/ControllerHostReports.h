#pragma once

// How the host hears of the values the plug-in moved itself, of the user's edits and of the
// restarts it asks for: the one road to the host's component handler (tests/hostroad checks that
// nothing else calls it).
// A host's call into the controller on the message thread (setState, setComponentState,
// setParamNormalized, getParamNormalized, getState) holds what the plug-in moves until the call
// ends, and never reports the parameter the host is setting; restarts wait until the call has
// returned. Message thread only, but for the restart flags, which a new host state trims from
// whichever thread it comes.

#include "wrapperlib/src/VST3/Parts/AudioMovedHostValues.h"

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
class IHostReportsView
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
    ~IHostReportsView() = default;
};

class ControllerHostReports
{
public:
    // A host's call into the controller on the message thread: what the plug-in moves during a
    // parameter call is told to the host when the call ends, inside it (begin, perform and end
    // edit, as the host's UI thread allows), never a value of the parameter the host is setting
    // other than the one it set.
    // Restarts it asks for wait until the call has returned; so does everything asked for inside
    // a state call (setState, setComponentState, getState), since some hosts hold a lock for the
    // whole of it.
    class HostCallScope
    {
    public:
        // reportAtEnd false: a query or a state call; what is left to tell is posted instead of
        // told in it.
        HostCallScope(ControllerHostReports& reports, uint32_t settingId, bool reportAtEnd)
            : mReports(reports), mPreviousSettingId(reports.mHostSettingId), mReportAtEnd(reportAtEnd)
        {
            ++mReports.mHostCallDepth;
            mReports.mHostSettingId = settingId;
        }
        ~HostCallScope();
        HostCallScope(const HostCallScope&) = delete;
        HostCallScope& operator=(const HostCallScope&) = delete;

    private:
        ControllerHostReports& mReports;
        uint32_t mPreviousSettingId;
        bool mReportAtEnd;
    };

    explicit ControllerHostReports(IHostReportsView& view) : mView(view) {}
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
    void NoteUnreportedHostValue(uint32_t paramId);
    // The host knows the parameter's value (it set or played it).
    void ForgetUnreportedValue(uint32_t paramId);
    // The audio side moved a host parameter: the block's output changes told the host, and a
    // host that hands them back to the controller only is told inside that call.
    // `before` is the value it held: a host may still deliver that one late.
    void NoteAudioMovedValue(uint32_t paramId, float value, float before)
    {
        mAudioMovedHostValues.Note(paramId, value, before);
    }
    // played: the host played the value in a block (after the moves), it did not hand it back.
    AudioMovedHostValues::EHandedBack TakeHandedBack(uint32_t paramId, double value, bool played)
    {
        return mAudioMovedHostValues.TakeHandedBack(paramId, value, played);
    }
    // The host handed back the value the plug-in moved it to: its own copy may be the old one,
    // so the latest is told, inside the host's call (it may never run the plug-in's loop). Told
    // once: the report takes it off the list, so a host that answers the edit with this same
    // value hears nothing more.
    void HandedBackMovedValue(uint32_t paramId, bool latest)
    {
        if (latest)
            NoteUnreportedHostValue(paramId);
        mHostSettingId = kInvalidParamId;
    }
    // The host set a value of its own: what the audio side moved before does not stand.
    void ForgetAudioMovedValues(uint32_t paramId) { mAudioMovedHostValues.Forget(paramId); }
    // Tells the host, with a gesture each, the host parameters the plug-in moved and has not
    // told yet, except the one the host is setting (that one waits for a posted report).
    void ReportMovedHostValues(uint32_t excluded = kInvalidParamId);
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

    IHostReportsView& mView;
    // Host parameters the plug-in moved and has not told the host of: the mappings' moves,
    // and what the road would report while the host is calling in. Once the outermost change
    // ends outside any host call, or the host's call ends, each is told with a gesture, or the
    // host would save and show what it set before the macros moved them. A request to read
    // every value again would overwrite what the host set and has not delivered yet.
    int32_t mChangeDepth = 0;
    std::vector<uint32_t> mUnreportedHostValues;
    // Host parameters the audio side moved, until the host hands them back; told from the
    // plug-in's own loop, an old move could overwrite what the host has set since.
    AudioMovedHostValues mAudioMovedHostValues;
    // Host calls in progress on the message thread and the parameter the host is setting, not
    // reported inside its own call unless the host set the very value the plug-in moved it to
    // (kInvalidParamId then).
    int32_t mHostCallDepth = 0;
    uint32_t mHostSettingId = kInvalidParamId;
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
