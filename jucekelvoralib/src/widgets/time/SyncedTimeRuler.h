#pragma once

// Time rulers of tempo-synced editors: they count the steps of a musical grid and label them
// as bar, bar.beat or bar.beat.sub, and draw grid lines below the band whose strength follows
// the step's level. They zoom and scroll as the plain ruler does. One factory builds the fixed
// grid, the grid whose division follows a parameter, or the ruler a switch parameter turns
// from plain time to the grid.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/widgets/time/SyncedTimeGrid.h"
#include "jucekelvoralib/src/widgets/time/TimeRuler.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class SyncedTimeRuler : public TimeRuler
{
public:
    // The maximum time and the maximum zoom start at the length.
    SyncedTimeRuler(const std::string& name, int rulerHeight, float defaultZoom, int stepsPerBar, int length);
    ~SyncedTimeRuler() override;

    static DeclarativeUI::SmartComponent* Create(const XmlTools::Node* node, const std::string& name,
                                                 DeclarativeUI::SShared& shared);

    void PaintBackground(juce::Graphics& graphics) override;
    void LayoutChildren() override;

    // Both level tables for the current width, steps and font.
    void UpdateLevels();
    int GetStepsPerBar() const { return mStepsPerBar; }
    int GetLength() const { return mLength; }
    const SyncedTimeGrid::SLevels& GetLabelLevels() const { return mLabelLevels; }
    const SyncedTimeGrid::SLevels& GetTickLevels() const { return mTickLevels; }
    // What the grid is painted from at the current size, steps and font.
    SyncedTimeGrid::SSyncedScale GetSyncedScale() const;
    // The widths of "XX.X" and "X.X.X" in the current font, rounded up.
    int GetBarBeatWidth() const;
    int GetSubBeatWidth() const;

protected:
    void PaintSyncedGrid(juce::Graphics& graphics);

    int mStepsPerBar;
    int mLength;
    SyncedTimeGrid::SLevels mLabelLevels{};
    SyncedTimeGrid::SLevels mTickLevels{};
};

// The steps per bar follow a division parameter: its index 0 .. 6 gives 32, 24, 16, 12, 8,
// 6, 4 steps per bar; the length counts thirty-second notes.
class SyncedTimeRulerControlled : public SyncedTimeRuler, public DeclarativeUI::IViewControlled
{
public:
    SyncedTimeRulerControlled(const std::string& name, int rulerHeight, float defaultZoom, int length,
                              DeclarativeUI::IParameterControllerGenerator* generator, uint32_t paramId);
    ~SyncedTimeRulerControlled() override;

    // Whatever parameter reports: the division is read again.
    void OnParamValueChanged(uint32_t paramId) override;
    void ApplyDivision();
};

// Plain time until the first parameter of its list has a non-zero index, the grid then.
class SyncableTimeRuler : public SyncedTimeRuler, public DeclarativeUI::IViewControlled
{
public:
    SyncableTimeRuler(const std::string& name, int rulerHeight, float defaultZoom, int stepsPerBar, int length,
                      DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<uint32_t>& paramIds);
    ~SyncableTimeRuler() override;

    void PaintBackground(juce::Graphics& graphics) override;
    void OnParamValueChanged(uint32_t paramId) override;
    bool IsSynced() const { return mSynced; }

private:
    std::vector<uint32_t> mSyncParamIds;
    bool mSynced = false;
};
} // namespace JuceKelvoraLib
