#pragma once

// The objects of a layout's "sharedcomponents" section: the message manager and the tooltip
// managers and the developer colour window (widgets the catalogue makes, held here by type name
// only).

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"

#include "basictools/XmlTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>

namespace JuceKelvoraLib
{
class ColorSelector;
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
class SmartComponent;

// Deletes an object whose type its owner only declares: the maker, which knows the type, hands
// the deleting function over with the object.
struct SOpaqueDelete
{
    void (*mDelete)(void* object) = nullptr;
    void operator()(void* object) const
    {
        if (mDelete != nullptr)
            mDelete(object);
    }
};
template <class T>
using OpaqueOwner = std::unique_ptr<T, SOpaqueDelete>;

template <class T>
OpaqueOwner<T> OwnOpaque(std::unique_ptr<T> object)
{
    return OpaqueOwner<T>(object.release(), SOpaqueDelete{[](void* owned) { delete static_cast<T*>(owned); }});
}

// What the builder owns of the section, in the order it is released.
struct SSharedComponents
{
    OpaqueOwner<MessageManager> mMessageManager;
    // The message manager as a component of the tree; null without one.
    SmartComponent* mMessageManagerView = nullptr;
    std::string mMessageManagerParent;
    OpaqueOwner<ParamTooltipManager> mParamTooltipManager;
    // The window "text_tooltip" shows its tooltips in.
    std::unique_ptr<juce::Component> mTooltipWindow;
    OpaqueOwner<TextTooltipManager> mTextTooltipManager;
    // The text tooltip manager as the builder registers components with it; null without one.
    ITextTooltips* mTextTooltips = nullptr;
    OpaqueOwner<ColorSelector> mColorSelector;
};
} // namespace JuceKelvoraLib::DeclarativeUI
