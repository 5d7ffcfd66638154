#pragma once

// The builder of one instrument slot's editor: it owns the build context, reads the sections
// of a layout file into it and builds the component tree and the actions under the root view.
// One build per builder: a rebuild makes a new builder.

#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/DeclarativeUI/ISampleMemory.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutIncludeChain.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SharedComponents.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
class ColorSelector;
class IMidiAssignmentManager;
class IPresetManager;
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
class IDisplayList;
class IWindowResizer;
class ElementTable;
struct SDisplay;
struct SWidgetArgs;

class UIBuilder : public IParameterControllerGenerator
{
public:
    // Without a table of elements the builder builds only its own classes and what its derived
    // builder's hooks make.
    UIBuilder(IPresetManager* presetManager, IMidiAssignmentManager* midiAssignmentManager,
              SmartComponent* rootComponent, int32_t slotIndex, const ElementTable* elements = nullptr);
    ~UIBuilder() override;

    UIBuilder(const UIBuilder&) = delete;
    UIBuilder& operator=(const UIBuilder&) = delete;

    IPresetManager* GetPresetManager() override { return mPresetManager; }

    // ---- The build ----
    // Builds the layout into the root view; false with the reason in GetLastError. Never
    // throws. A second call on the same builder answers false.
    virtual bool BuildUI(const std::string& path, const std::string& instrumentName, bool addResourceFolders);
    // An element of "sharedcomponents" the builder does not know; false fails the build.
    virtual bool CreateCustomSharedComponent(const XmlTools::Node* element);
    // Widgets of a derived builder, asked after the built-in names and the sliders.
    virtual SmartComponent* CreateCustomWidget(const XmlTools::Node* element, const std::string& componentName);
    virtual void* CreateCustomObject(const XmlTools::Node* element, const std::string& name, bool& handled);
    // Actions of a derived builder, asked for element names the actions node does not know.
    virtual ISmartComponentListener* CreateCustomAction(const XmlTools::Node* element, const std::string& title);
    // The slider elements, through the slider factory.
    virtual bool BuildSlider(SmartComponent*& result, const XmlTools::Node* element, const std::string& elementName,
                             const std::string& componentName);
    // The children of a components list or of a component element. False fails the build.
    virtual bool BuildComponentsNode(const XmlTools::Node* element, SmartComponent* parent, int depth);
    virtual void BuildComponentNode(const XmlTools::Node* element, SmartComponent* parent, int depth);
    virtual void BuildXMLFileComponentNode(SmartComponent* parent, int depth, const XmlTools::Node* element);
    // The registry: the widget an element names, or none.
    SmartComponent* CreateWidget(const XmlTools::Node* element, const std::string& elementName,
                                 const std::string& componentName, bool& buildChildren);
    void AddComponent(SmartComponent* parent, SmartComponent* component, const XmlTools::Node* element);
    // One child of an actions element.
    void BuildActionsNode(const XmlTools::Node* element);
    void BuildTabbedGroupActions(ISmartComponentListener* listener, const XmlTools::Node* element,
                                 const std::string& title);
    void BuildConnectNode(const XmlTools::Node* element, const std::string& title);
    void BuildMultiConnectNode(const XmlTools::Node* element, const std::string& title);
    // A discrete converter's input and output, from its element's attributes.
    void ConnectConverter(const XmlTools::Node* element, const std::string& title, ISmartComponentListener* converter);
    // The sources a part slot does not connect: placeholders there.
    static bool IsMainSlotOnlySource(const std::string& name);
    // Components first, then actions that have that side.
    Signals* FindSignalSource(const std::string& name) const;
    Slots* FindSlotTarget(const std::string& name) const;
    ISmartComponentListener* FindAction(const std::string& name) const;

    // ---- Layout files ----
    // Writes the component's position into the layout file that declares it (this one or
    // one it includes); true when a file was written.
    bool SaveComponentBoundsInFile(SmartComponent* component, const std::string& path);
    // The first element below this one titled as the component is named, as written.
    static const XmlTools::Node* FindComponentNodeByTitle(const SmartComponent* component,
                                                          const XmlTools::Node* element);
    // The included layout files below the element, found in the resource folders.
    void CollectXmlFileComponentPaths(const XmlTools::Node* element, std::vector<std::string>& paths) const;
    // Every tutorial of the "TutorialAction" loads and shows; the edited preset is kept.
    bool CheckTutorialsAreValid();

    // ---- After the build ----
    SmartComponent* FindComponent(const std::string& name) const;
    void SetRootComponent(SmartComponent* component);
    // The component an attribute names; none for an absent optional attribute.
    SmartComponent* GetWidgetFromAttribute(const XmlTools::Attribute* attribute, const std::string& attributeName,
                                           const std::string& nodeDescription, bool required);
    // Each listener is attached to every named component; setting another detaches the
    // previous one first.
    void SetViewComponentListener(ISmartComponentListener* listener);
    void SetGlobalComponentListener(ISmartComponentListener* listener);
    ISmartComponentListener* GetGlobalComponentListener() const { return mGlobalListener; }
    void OpenAboutBox();
    void FocusSearchBar();
    ISmartComponentListener* GetTutorialAction() const { return mTutorialAction; }
    SmartComponent* GetTutoZoneSelection() const { return mTutoZoneSelection.getComponent(); }
    juce::Component* GetSampleMissingPopup() const { return mSampleMissingPopup.getComponent(); }
    // The window resizers whose widgets are alive, in the order they were built.
    std::vector<IWindowResizer*> GetWindowResizers();
    // Tells every live window resizer that the resolution changed.
    void NotifyWindowResizers();
    const std::map<std::string, int32_t>& GetComponentLoadingTimes() const { return mComponentLoadingTimes; }
    const std::map<std::string, int32_t>& GetActionLoadingTimes() const { return mActionLoadingTimes; }
    MessageManager* GetMessageManager() const { return mSharedObjects.mMessageManager.get(); }
    TextTooltipManager* GetTextTooltipManager() const { return mSharedObjects.mTextTooltipManager.get(); }
    ParamTooltipManager* GetParamTooltipManager() const { return mSharedObjects.mParamTooltipManager.get(); }
    ColorSelector* GetColorSelector() const { return mSharedObjects.mColorSelector.get(); }
    const ElementTable* GetElementTable() const { return mElements; }
    SmartComponent* GetRootComponent() const { return mRootComponent; }
    const std::vector<std::unique_ptr<ISampleMemory>>& GetMultiSampleMemories() const
    {
        return mMultiSampleMemories;
    }
    // A "multi_sample_memory" of the shared components, kept for the life of the interface.
    void AddMultiSampleMemory(std::unique_ptr<ISampleMemory> memory) { mMultiSampleMemories.push_back(std::move(memory)); }
    const std::vector<ISmartComponentListener*>& GetLayouts() const { return mLayouts; }

    // ---- Resolutions ----
    // Applies a resolution: the size parameter, the image set, the root's size, the scale and
    // the default font, then the window resizers. A call made while one runs returns at once.
    virtual void SetResolution(const std::string& name);
    // Resizes the root and rescales the default font for the current resolution (slot 0 only).
    virtual void UpdateRootCompSize();
    // Picks the image set for the display under the root.
    virtual void SelectImageSizeForDisplay();
    // Sets the resolution that fits the display under the root.
    void FitToDisplay();
    // Sets the resolution that fits an area of that display's size and scale.
    void FitToDisplayArea(int width, int height, float scale);
    // False at the end of the list.
    bool SelectNextResolution();
    bool SelectPreviousResolution();
    // The displays the resolution rules see; none until set (then no display is known).
    void SetDisplayList(const IDisplayList* displays) { mDisplays = displays; }
    const IDisplayList* GetDisplayList() const { return mDisplays; }
    void SetAdaptImageSize(bool adapt) { mAdaptImageSize = adapt; }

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
    // The layout file of the build.
    const std::string& GetLayoutFilePath() const { return mXmlFilePath; }
    // The text the editor's error overlay shows; the caller's own checks may set it.
    void SetLastError(const std::string& text) { mLastError = text; }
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
    uint32_t GetParamIdFromName(const std::string& componentName, const std::string& paramName,
                                bool& isInternal) override;

    // The full path of a file named by a layout, or empty when not found. Only relative
    // names without ".." are looked up, under the resource folders.
    std::string FindIncludedFile(const std::string& name) const;

    // The bits of mOptions.
    enum : uint64_t
    {
        // A parameter name that no parameter has is an error, not a decimal id.
        kStrictParamIdsOption = 2,
        // A developer's recording build (the used components, the images' letter case, every
        // tutorial).
        kRecordingBuildOption = 4,
    };
    uint64_t mOptions = 0;

protected:
    // The parameter a constant element names with "param" (after the string constants);
    // a name no parameter has is an error in strict builds, else read as a decimal id.
    uint32_t ReadConstantParamId(const XmlTools::Node* element, const std::string& constantName);
    // A controller of that parameter for reading a constant; throws when none can be made.
    std::unique_ptr<IParameterController> CreateConstantController(uint32_t id, const std::string& constantName);
    // The "val" text of the child at the parameter's current step; the children must be as
    // many as its items.
    std::string ReadBoundConstantValue(const XmlTools::Node* element, const std::string& constantName);
    // The size parameter's controller, made on first need; null when none can be made.
    IParameterController* GetSizeParamController();

    // The root view's resize for a resolution; the root view of the editor has its own.
    virtual void ResizeRootForResolution(int width, int height, float scale);
    const SResolution* FindResolution(const std::string& name) const;
    // The index of the current resolution, the list's size when it names none.
    size_t CurrentResolutionIndex() const;
    // The display under the root's top-left corner, null without displays; the list is kept in
    // displays.
    const SDisplay* FindRootDisplay(std::vector<SDisplay>& displays) const;

    // The arguments a registry row gives its factory (a combination of the registry's bits).
    SWidgetArgs WidgetArgs(const XmlTools::Node* element, const std::string& elementName,
                           const std::string& componentName, unsigned given);
    bool BuildSections(bool addResourceFolders);
    void AddLayoutResourceFolders();
    void BuildSharedComponents(const XmlTools::Node* root);
    void AttachMessageManager();
    void RunAfterBuildPasses();
    void LogLoadingTimes();
    void WriteUsedComponents() const;
    void LogBuildError(const std::string& message) const;
    void SetListenerOnComponents(ISmartComponentListener*& member, ISmartComponentListener* listener);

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
    // The nodes made from the "array" and "for" templates of the predefined styles, all in one
    // document: a document of its own for each copy would cost a whole pool block per copy.
    std::unique_ptr<XmlTools::Document> mTemplateNodes;
    // The copies made so far in this build, nested templates included.
    int64_t mStyleTemplateCopies = 0;
    // The texts the documents of mDocuments are parsed in; stable addresses.
    std::list<std::string> mLoadedFiles;
    std::list<std::unique_ptr<XmlTools::Document>> mDocuments;
    // The merged copies of inherited styles.
    std::vector<XmlTools::Node*> mStyleNodes;
    IPresetManager* mPresetManager;
    IMidiAssignmentManager* mMidiAssignmentManager;
    const ElementTable* mElements;

    bool mBuildStarted = false;
    // The layout files being read, the main one first.
    LayoutIncludeChain mIncludes;
    std::vector<ISmartComponentListener*> mLayouts;
    // Each resizer with its widget, which the tree may delete at any time.
    std::vector<std::pair<IWindowResizer*, juce::Component::SafePointer<juce::Component>>> mWindowResizers;
    std::map<std::string, int32_t> mComponentLoadingTimes;
    std::map<std::string, int32_t> mActionLoadingTimes;
    // The objects of the "sharedcomponents" section.
    SSharedComponents mSharedObjects;
    std::vector<std::unique_ptr<ISampleMemory>> mMultiSampleMemories;
    juce::Component::SafePointer<juce::Component> mSampleMissingPopup;
    juce::Component::SafePointer<SmartComponent> mTutoZoneSelection;
    ISmartComponentListener* mTutorialAction = nullptr;
    ISmartComponentListener* mViewListener = nullptr;
    ISmartComponentListener* mGlobalListener = nullptr;
    const IDisplayList* mDisplays = nullptr;
    bool mSettingResolution = false;
    bool mAdaptImageSize = true;
};
} // namespace JuceKelvoraLib::DeclarativeUI
