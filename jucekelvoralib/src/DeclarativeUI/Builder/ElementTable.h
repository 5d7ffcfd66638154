#pragma once

// The elements a builder builds beyond its own: each widget and action element name with its
// factory, and the few calls the builder makes into the classes built on it. The catalogue,
// above every widget library, fills it (Catalogue::BuiltInElements()); whoever makes a builder
// hands it one, so that the builder knows no widget.

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/ComponentRegistry.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"

#include "basictools/XmlTools.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace JuceKelvoraLib::DeclarativeUI
{
class ISmartComponentListener;
class SmartComponent;
class UIBuilder;
struct SSharedComponents;

// What a widget row hands its factory besides the element and the component name.
enum : unsigned
{
    kGivesShared = 1,
    kGivesPreset = 2,
    kGivesMidi = 4,
    kGivesBuilder = 8,
};
constexpr unsigned kGivesSharedPreset = kGivesShared | kGivesPreset;
constexpr unsigned kGivesSharedMidi = kGivesShared | kGivesMidi;
constexpr unsigned kGivesSharedPresetMidi = kGivesShared | kGivesPreset | kGivesMidi;
constexpr unsigned kGivesSharedPresetBuilder = kGivesShared | kGivesPreset | kGivesBuilder;

// Where a widget row's element stands for nothing: an empty component whose children are not
// built (a part slot has no browser, MIDI toolbar or project panel of its own).
enum class EPlaceholderIn
{
    kNowhere,
    kPartSlot,
    kKlavroPartSlot,
};

struct SWidgetRow
{
    std::string_view mName;
    unsigned mGiven = 0;
    bool mBuildChildren = true;
    // Null for the builder's own elements.
    WidgetFactory mCreate = nullptr;
    // Built instead in a part slot of the Klavro instrument, when set.
    WidgetFactory mCreateInKlavroPart = nullptr;
    // The builder applies a rule of its own to this element (an argument it makes, a table it
    // keeps): it calls the factory itself.
    bool mTelling = false;
    EPlaceholderIn mPlaceholderIn = EPlaceholderIn::kNowhere;
};

struct SActionRow
{
    std::string_view mName;
    ActionFactory mCreate = nullptr;
    // A tabbed group whose "default" child names a parameter is built by this one.
    ActionFactory mCreateControlled = nullptr;
    // The builder applies a rule of its own to this element.
    bool mTelling = false;
};

// The calls into classes built on the base that the builder makes.
struct SElementHooks
{
    // The slider elements ("slider", "softbar", ...) and their factory.
    bool (*mIsSliderElementName)(const std::string& name) = nullptr;
    WidgetFactory mCreateSlider = nullptr;
    // False when the component is of another class.
    bool (*mOpenIfAboutPanel)(SmartComponent* component) = nullptr;
    bool (*mFocusIfSearchBar)(SmartComponent* component) = nullptr;
    // A discrete converter's input and output; false when the owner has no such signal or slot.
    bool (*mConnectConverterSource)(ISmartComponentListener* converter, Signals* owner,
                                    const std::string& signal) = nullptr;
    bool (*mConnectConverterDestination)(ISmartComponentListener* converter, Slots* owner,
                                         const std::string& slot) = nullptr;
    // A tabbed group's controllers and default tab, from its element.
    void (*mBuildTabbedGroup)(UIBuilder& builder, ISmartComponentListener* listener, const XmlTools::Node* element,
                              const std::string& title) = nullptr;
    // An element of "sharedcomponents" whose objects are widgets; false when it names none.
    bool (*mBuildSharedComponent)(UIBuilder& builder, const XmlTools::Node* element, const std::string& name,
                                  SSharedComponents& objects) = nullptr;
};

class ElementTable
{
public:
    ElementTable(std::vector<SWidgetRow> widgets, std::vector<SActionRow> actions, SElementHooks hooks);

    // Null for a name the table does not hold.
    const SWidgetRow* FindWidget(std::string_view name) const;
    const SActionRow* FindAction(std::string_view name) const;
    const SElementHooks& Hooks() const { return mHooks; }
    const std::vector<SWidgetRow>& Widgets() const { return mWidgets; }
    const std::vector<SActionRow>& Actions() const { return mActions; }

private:
    std::vector<SWidgetRow> mWidgets;
    std::vector<SActionRow> mActions;
    SElementHooks mHooks;
    // By the name's key (ComponentRegistry.h); the catalogue checks the keys are distinct.
    std::unordered_map<uint64_t, size_t> mWidgetIndex;
    std::unordered_map<uint64_t, size_t> mActionIndex;
};
} // namespace JuceKelvoraLib::DeclarativeUI
