#pragma once

// Lets the user pick a file, several files or a folder with the system's file dialog and
// reports the choice through named signals. It remembers where the user last browsed in a
// 256-byte data parameter (so the place is saved and restored with it), or in memory when the
// layout binds none. It only passes paths on: it opens, reads and writes no file itself.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Support/FileChooser.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
class IParameterControllerGenerator;
}

class FileNavigator : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    // The bytes of the location parameter; a location must leave room for its closing zero.
    static constexpr size_t kLocationSize = 256;

    enum class EDialog
    {
        kFile,
        kMultipleFiles,
        kFolder,
    };

    // Bound to paramId when a generator is given; without one the location stays in memory.
    FileNavigator(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                  uint32_t paramId);
    ~FileNavigator() override;

    static FileNavigator* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;

    // Each starts its dialog and returns whether one was started; the choice, when the user
    // accepts one, shows later in the signals (when notify is set) and in GetLastPath.
    bool OpenFileBrowser(bool notify);
    bool OpenMultiFileBrowser(bool notify);
    bool OpenFolderBrowser(bool notify);

    // The chooser the dialogs go through; the toolkit's until one is set.
    void SetFileChooser(std::unique_ptr<IFileChooser> chooser);

    // Where the next dialog starts.
    std::string GetStartLocation() const;
    const std::string& GetCurrentLocation() const { return mCurrentLocation; }
    const std::string& GetDefaultLocation() const { return mDefaultLocation; }
    const std::string& GetLastPath() const { return mLastPath; }
    // Whether the last answered dialog ended with an accepted choice.
    bool GetLastChoiceAccepted() const { return mLastChoiceAccepted; }
    bool IsBound() const { return mBinding != nullptr; }
    bool GetUseDefaultPath() const { return mUseDefaultPath; }

    // The bound parameter changed: a saved or restored location takes effect.
    void OnLocationParameterChanged(uint32_t paramId);

private:
    class Binding;

    void RegisterSignalsAndSlots();
    void ReadAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared);
    bool Open(EDialog dialog, bool notify);
    bool ApplyChoice(EDialog dialog, const std::vector<std::string>& paths, bool notify);
    void RememberLocation(const std::string& folder);
    // Takes a location that comes from outside (a parameter, a preset, a host's state) only
    // when it is an absolute path of an existing folder.
    void ApplyLocation(const std::string& location);
    void LogWarning(int line, const char* function, const std::string& text) const;
    void LogFailure(const char* function, const std::string& what) const;

    std::unique_ptr<Binding> mBinding;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mSelector;
    std::string mSelectorName;
    std::string mFileTitle = "Please select a file to load...";
    std::string mMultiFileTitle = "Please select one or multiple files to load...";
    std::string mFolderTitle = "Please select a folder to load...";
    std::string mDefaultLocation;
    std::string mCurrentLocation;
    std::string mWildcard = "*";
    std::string mLastPath;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_string> mFileChanged;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_string> mMultiFileChanged;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_string> mFolderChanged;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_void> mFileChangedVoid;
    bool mUseDefaultPath = false;
    bool mLastChoiceAccepted = false;
    std::unique_ptr<IFileChooser> mChooser;
};
} // namespace JuceKelvoraLib
