#pragma once

// A smart panel whose values are image files: each item shows its file as its background.

#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SmartFilledComponent.h"

#include <functional>
#include <unordered_map>

namespace JuceKelvoraLib
{
class SmartFilledIcon : public SmartFilledComponent
{
public:
    // Larger files are not images a filter shows.
    static constexpr std::uintmax_t kMaxImageBytes = 16u * 1024u * 1024u;

    using SmartFilledComponent::SmartFilledComponent;

    static SmartFilledIcon* Create(const XmlTools::Node* node, const std::string& name,
                                   DeclarativeUI::SShared& shared);

    // True for a regular file (links followed) the loader may read; tests count the calls.
    using FileCheck = std::function<bool(const std::string& path)>;
    void SetFileCheck(FileCheck check) { mIsLoadable = std::move(check); }
    static bool IsLoadableImageFile(const std::string& path);

    void OnItemUpdated(EditableButton* item, const std::string& name, bool selected, bool matching) override;

private:
    FileCheck mIsLoadable = &IsLoadableImageFile;
    // The check's answer per name: a name seen before costs no file access.
    std::unordered_map<std::string, bool> mLoadable;
};
} // namespace JuceKelvoraLib
