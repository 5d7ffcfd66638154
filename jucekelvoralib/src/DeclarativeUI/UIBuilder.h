#pragma once

// The builder of one instrument slot's editor: it owns the build context and reads the
// sections of a layout file into it. This part reads the constants, the resolutions and the
// predefined styles, and the files those sections include.

#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/DeclarativeUI/SShared.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class IMidiAssignmentManager;
class IPresetManager;
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
class UIBuilder : public IParameterControllerGenerator
{
public:
    UIBuilder(IPresetManager* presetManager, IMidiAssignmentManager* midiAssignmentManager,
              SmartComponent* rootComponent, int32_t slotIndex);
    ~UIBuilder() override;

    UIBuilder(const UIBuilder&) = delete;
    UIBuilder& operator=(const UIBuilder&) = delete;

    IPresetManager* GetPresetManager() override { return mPresetManager; }

    // Sets the seven layout placeholders to 0.
    void ResetPlaceholders();

    // Reads a "constants" node (or none) into the context. With reset, the placeholders and
    // the macros are entered first. False when an element of unknown type stopped the node,
    // here or in an included file. Throws CException for the other errors.
    bool BuildConstantsAndMacrosNode(const XmlTools::Node* element, bool reset);
    // Appends the resolutions of a "resolutions" node (or none).
    void BuildResolutionsNode(const XmlTools::Node* element);
    void BuildPredefinedStylesNode(const XmlTools::Node* element);
    void BuildPredefinedStyle(const XmlTools::Node* element);
    // Removes the styles that a "predefined-styles" element defines.
    void CleanPredefinedStylesFromNode(const XmlTools::Node* element);

    // An "xmlfile" element: the constants and resolutions of another layout file. False
    // when that file's constants node was stopped by an unknown element.
    static bool ReadConstantsAndResolutionsFile(UIBuilder& builder, const XmlTools::Node* element);
    // A "predef-xml-file" element: the predefined styles of another layout file, whose
    // document lives until the end of the build.
    static void ReadPredefinedStylesFile(UIBuilder& builder, const XmlTools::Node* element);

    // The value of a string constant; throws CException when there is none.
    static std::string GetConstStringAlias(const SShared& shared, const std::string& name);

    // The end of a build: the documents read for it are released, and with them every
    // style element that points into them.
    void ReleaseBuildDocuments();

    SShared& GetShared() { return mShared; }
    const SShared& GetShared() const { return mShared; }
    const std::string& GetLastError() const { return mLastError; }
    std::vector<SResolution> GetResolutions() const { return mShared.mResolutions; }
    const std::string& GetCurrentResolution() const { return mShared.mCurrentResolution; }
    uint32_t GetConstantsLoadingTime() const { return mConstantsLoadingTime; }

    void SetHosted(bool hosted) { mShared.mHosted = hosted; }
    void SetStandalone(bool standalone) { mShared.mStandalone = standalone; }
    void SetNksHost(bool nksHost) { mShared.mNksHost = nksHost; }
    bool IsNksHost() const { return mShared.mNksHost; }
    void SetResourcesPath(const std::string& path) { mShared.mResourcesPath = path; }
    void SetSamplesManager(ISamplesManager* manager) { mShared.mSamplesManager = manager; }

    // The parameter name read as a decimal integer; the plug-in's builder looks it up.
    virtual uint32_t GetParamIdFromName(const std::string& componentName, const std::string& paramName,
                                        bool& isInternal);

    // The full path of a file named by a layout, or empty when not found. Only relative
    // names without ".." are looked up, under the resource folders.
    std::string FindIncludedFile(const std::string& name) const;

    uint64_t mOptions = 0;

protected:
    // The instrument entries of the preset manager's current preset state; false when there
    // is no current state. Each entry is a text beginning with a decimal number.
    virtual bool GetPresetStateInstruments(std::vector<std::string>& entries);

    std::string mXmlFilePath;
    std::string mInstrumentName;
    std::string mLastError;
    SmartComponent* mRootComponent;
    SShared mShared;
    uint32_t mConstantsLoadingTime = 0;
    std::unique_ptr<IParameterController> mSizeParamController;
    // Nodes made from "array" and "for" templates of the predefined styles, each in its own
    // document.
    std::list<std::unique_ptr<XmlTools::Document>> mTemplateNodes;
    // The texts the documents of mDocuments are parsed in; stable addresses.
    std::list<std::string> mLoadedFiles;
    std::list<std::unique_ptr<XmlTools::Document>> mDocuments;
    // The merged copies of inherited styles.
    std::vector<XmlTools::Node*> mStyleNodes;
    IPresetManager* mPresetManager;
    IMidiAssignmentManager* mMidiAssignmentManager;
};
} // namespace JuceKelvoraLib::DeclarativeUI
