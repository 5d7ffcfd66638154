#pragma once

#include "jucekelvoralib/src/DeclarativeUI/IParamTooltips.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SResolution.h"
#include "jucekelvoralib/src/LookAndFeel/NamedConstants.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace rapidxml
{
template <class Ch>
class xml_node;
}

namespace JuceKelvoraLib
{
class ISamplesManager;
class MessageManager;
class ParamTooltipManager;
class TextTooltipManager;
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
class ISmartComponentListener;
class IUIHost;
class SmartComponent;
class UIBuilder;

// The build context handed to every XML-built component, action and widget factory. The
// builder owns it; the pointers here own nothing. Its string and colour constants are the
// named constants the colour readers take.
struct SShared : SNamedConstants
{
    using ParamIdLookup = std::function<uint32_t(const std::string& componentName,
                                                 const std::string& paramName, bool& isInternal)>;

    // Numeric constants; the layout placeholders are always present.
    std::map<std::string, double> mConstants{{"PW", 0.0},  {"PH", 0.0},  {"PXB", 0.0}, {"PXE", 0.0},
                                             {"PYB", 0.0}, {"PYE", 0.0}, {"FILL", 0.0}};
    // In file order.
    std::vector<SResolution> mResolutions;
    std::string mCurrentResolution;
    // Of the current resolution against the last one.
    float mScale = 1.0f;
    // 0 for the main instrument, else a part slot.
    int32_t mSlotIndex = 0;
    // Where resource lookups of the build start; the builder sets the shared-data folder.
    std::string mResourcesPath;
    std::string mSkin;
    // The size parameter's value text when the constants were read.
    std::string mSize;
    int32_t mSizeParamId = -1;
    bool mDebugToolbar = false;
    SmartComponent* mRootComponent = nullptr;
    MessageManager* mMessageManager = nullptr;
    IParamTooltips* mParamTooltipManager = nullptr;
    TextTooltipManager* mTextTooltipManager = nullptr;
    ISamplesManager* mSamplesManager = nullptr;
    // Style elements point into documents that live only during the build that read them.
    std::map<std::string, rapidxml::xml_node<char>*> mPredefinedStyles;
    std::map<std::string, SmartComponent*> mComponents;
    // Owned by the builder.
    std::map<std::string, ISmartComponentListener*> mActions;
    UIBuilder* mBuilder = nullptr;
    bool mRecordUsedComponents = false;
    std::set<std::string> mUsedComponents;
    ParamIdLookup mGetParamId;
    bool mStrictParamIds = false;
    bool mHosted = false;
    bool mNksHost = false;
    bool mStandalone = false;
    bool mCheckBounds = true;
    // Added for the parameter actions built outside a UI build: the controller whose slot
    // is being built; null otherwise.
    IUIHost* mController = nullptr;
};
} // namespace JuceKelvoraLib::DeclarativeUI
