#pragma once

// A bar bound to its parameters: the first is the progress (a number), an optional second the
// status (a data parameter holding text). Instantiated once, in StatusBarControlled.cpp, for
// the three bars.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/widgets/meters/StatusBar.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
template <class T>
class StatusBarControlled : public T, public DeclarativeUI::IViewControlled
{
public:
    static constexpr int kDefaultTimeToHideMs = 1000;

    // One id binds the progress; two bind the progress and the status.
    StatusBarControlled(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                        const std::vector<uint32_t>& paramIds, int timeToHideMs);

    void OnParamValueChanged(uint32_t paramId) override;

    int32_t GetProgressParamId() const { return mProgressParamId; }
    int32_t GetStatusParamId() const { return mStatusParamId; }
    int GetTimeToHideMs() const { return mTimeToHideMs; }

private:
    void Follow(uint32_t paramId);
    IParameterController* ControllerOf(uint32_t paramId) const;

    int32_t mProgressParamId;
    int32_t mStatusParamId;
    int mTimeToHideMs;
};

extern template class StatusBarControlled<StatusBar>;
extern template class StatusBarControlled<ProgressBar>;
extern template class StatusBarControlled<CircularStatusBar>;
} // namespace JuceKelvoraLib
