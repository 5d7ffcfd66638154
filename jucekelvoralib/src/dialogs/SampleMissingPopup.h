#pragma once

// The editor's list of samples that the samples managers report missing: one row per sample
// with its expected path and a button that lets the user locate the file (or, in copy mode,
// re-import a copy of it where it was expected). It opens itself on a missing sample and
// closes itself when its last row goes.
//
// The expected paths come from presets, so from anyone: copy mode writes only below an
// absolute, lexically normal expected path whose folder is no symbolic link; for any other
// the chosen file's own path is handed on.

#include "jucekelvoralib/src/SampleBrowser/ISampleMissingPopup.h"
#include "jucekelvoralib/src/SampleBrowser/ISamplesManager.h"
#include "jucekelvoralib/src/Support/FileChooser.h"
#include "jucekelvoralib/src/widgets/panels/KTopLevelComponent.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class Button;
class TextBox;

// Asks the popup to run the file chooser for one row, after the click has been handled.
class LocateMessage : public juce::Message
{
public:
    LocateMessage(uint32_t sampleId, std::string path) : mSampleId(sampleId), mPath(std::move(path)) {}
    const uint32_t mSampleId;
    const std::string mPath;
};

class SampleMissingPopup : public KTopLevelComponent,
                           public ISampleMissingPopup,
                           public ISamplesManager::IListener,
                           public juce::MessageListener
{
public:
    static constexpr uint8_t kOptions = kDarkenParent | kCenterOnOpening;
    static constexpr const char* kTitle = "SampleMissingPopup";
    // A row's height at the width the popup is attached at.
    static constexpr float kRowHeight = 100.0f;

    struct SAppearance
    {
        juce::Colour mTextColour{0u};
        juce::Colour mBackgroundColour{0u};
        juce::Colour mButtonHoverColour{0u};
        juce::Font mTextFont;
        juce::Font mButtonFont;
        bool mCopyNoRelocate = false;
    };

    SampleMissingPopup(const std::string& name, const SAppearance& appearance);
    ~SampleMissingPopup() override;

    // Throws CException for a wrong title; a missing required font size throws from its reader.
    static SampleMissingPopup* Create(const XmlTools::Node* node, const std::string& name,
                                      DeclarativeUI::SShared& shared);

    void AddSamplesManager(ISamplesManager* samplesManager) override;
    void RemoveComponent(ISamplesManager* samplesManager) override;

    // Events from another thread are posted to the message thread.
    void OnSampleChanged(uint32_t sampleId, int status, const std::string& path) override;
    void RemoveSample(uint32_t sampleId);
    // Launches the file chooser for the rows expecting path; ignored while one is open.
    void LocateSample(uint32_t sampleId, const std::string& path);
    void handleMessage(const juce::Message& message) override;

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;

    // The chooser LocateSample launches (the toolkit's asynchronous one unless replaced).
    void SetFileChooser(std::unique_ptr<IFileChooser> chooser) { mFileChooser = std::move(chooser); }

    // The new path a chosen file gives for a row expecting expected: the chosen path, or in
    // copy mode the copy's path when the copy was made.
    std::string NewPathFor(const std::string& chosen, const std::string& expected) const;

    struct SRow
    {
        uint32_t mSampleId = 0;
        std::string mPath;
        std::unique_ptr<Button> mButton;
        std::unique_ptr<TextBox> mBox;
    };
    const std::vector<SRow>& GetRows() const { return mRows; }
    bool GetCopyNoRelocate() const { return mAppearance.mCopyNoRelocate; }
    float GetRowRatio() const { return mRowRatio; }
    bool HasRatios() const { return mHasRatios; }
    // The height the popup takes at rest for its width and row count.
    int RestHeight() const;
    // LayoutChildren calls that placed the rows (benchmarks watch their growth).
    size_t GetLayoutCount() const { return mLayoutCount; }

private:
    struct SManager
    {
        ISamplesManager* mManager = nullptr;
        std::vector<uint32_t> mSampleIds;
    };
    void HandleStatus(uint32_t sampleId, int status, const std::string& path);
    void AddRow(uint32_t sampleId, const std::string& path);
    ISamplesManager* OwnerOf(uint32_t sampleId) const;
    void TakeRatios();
    void OnChosen(const std::string& expected, const std::string& chosen);

    SAppearance mAppearance;
    std::vector<SRow> mRows;
    std::vector<SManager> mManagers;
    DeclarativeUI::SmartComponent* mTop = nullptr;
    DeclarativeUI::SmartComponent* mBottom = nullptr;
    Button* mOkButton = nullptr;
    float mTopRatio = 0.0f;
    float mBottomRatio = 0.0f;
    float mRowRatio = 0.0f;
    float mTextFontRatio = 1.0f;
    float mButtonFontRatio = 1.0f;
    // The ratios come from a positive width: a popup attached at width 0 takes them at its
    // first layout with one, and lays out nothing before.
    bool mHasRatios = false;
    bool mLayoutInProgress = false;
    // Set by every status event: tells whether a manager notified during SetSample.
    bool mNotified = false;
    size_t mLayoutCount = 0;
    std::unique_ptr<IFileChooser> mFileChooser;
};
} // namespace JuceKelvoraLib
