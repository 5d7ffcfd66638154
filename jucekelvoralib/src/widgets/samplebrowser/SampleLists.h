#pragma once

// The two lists of the sample browser: the banks (folders) of the samples folder, factory and
// user ones, and the sample files of one bank. Each reports to its owner, the browser.

#include "jucekelvoralib/src/widgets/samplebrowser/SampleBrowserList.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}

class SampleBankList : public SampleBrowserList
{
public:
    class Owner
    {
    public:
        virtual void OnBankSelected(const std::string& name, bool isFactoryBank) = 0;
        virtual void OnRemoveBank(const std::string& name) = 0;

    protected:
        ~Owner() = default;
    };

    static constexpr const char* kIgnoreBanksAttribute = "ignore-banks";

    explicit SampleBankList(const std::string& name);
    // Reads "ignore-banks", "sample-type" and the two selected colours.
    static SampleBankList* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    int32_t LayoutItems() override;
    void Populate(bool flag1, bool flag2) override;
    void RemoveItem(const std::string& name) override;
    void SelectItem(SampleBrowserItem* item) override;
    std::string GetRemoveMessage(const std::string& name) override;

    // The bank folders of a folder by name, sorted by bytes, the ignored ones left out; when
    // the listing fails, those read before the failure in the order read.
    std::vector<std::string> CollectBankFolders(const std::filesystem::path& folder, std::error_code& error) const;

    Owner* mOwner = nullptr;
    std::string mDefaultUserBank;
    std::string mBankSubfolder;
    std::vector<std::string> mIgnoredBanks;
    bool mShowFactoryBanks = true;
    bool mShowUserBanks = true;

private:
    size_t PopulateFactoryBanks(const std::filesystem::path& factoryFolder);
    void PopulateUserBanks(const std::filesystem::path& userFolder, size_t defaultPosition);
};

class SampleList : public SampleBrowserList
{
public:
    class Owner
    {
    public:
        virtual void OnSampleSelected(const std::string& name, bool isEmptyEntry) = 0;
        virtual void OnRemoveSample(const std::string& name) = 0;
        virtual void OnSampleDoubleClicked(const std::string& name) = 0;
        // A row shows its remove button only when its entry can go.
        virtual bool CanRemoveSample(const std::string& path) const = 0;

    protected:
        ~Owner() = default;
    };

    static constexpr const char* kItemHeightAttribute = "item-height";
    static constexpr const char* kWildcardAttribute = "wildcard";
    static constexpr const char* kDefaultWildcard = "*.wav";
    static constexpr double kDefaultItemHeight = 30;
    static constexpr double kMaxItemHeight = 1000;
    static constexpr uint8_t kSeparatorAlpha = 0x19;

    explicit SampleList(const std::string& name);
    // Reads "item-height" (1 to 1000), "wildcard", "sample-type" and the two selected colours.
    static SampleList* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    int32_t LayoutItems() override;
    // flag1: the rows are locked; flag2: an extra first row named mEmptyEntryName.
    void Populate(bool flag1, bool flag2) override;
    void RemoveItem(const std::string& name) override;
    void SelectItem(SampleBrowserItem* item) override;
    std::string GetRemoveMessage(const std::string& name) override;
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    // The row separators: faint lines, the selected row's two in the selected text colour.
    void PaintBackground(juce::Graphics& graphics) override;

    // Marks the one row whose name (a full path, or mEmptyEntryName) is exactly this text.
    void SelectPath(const std::string& path);

    // ".wav;.aif" style: "*" removed, lower case, split at ";" with adjacent ones counted as one.
    static std::vector<std::string> ParseWildcard(const std::string& wildcard);

    float mItemHeight = static_cast<float>(kDefaultItemHeight);
    Owner* mOwner = nullptr;
    std::string mEmptyEntryName;
    std::vector<std::string> mExtensions;
};
} // namespace JuceKelvoraLib
