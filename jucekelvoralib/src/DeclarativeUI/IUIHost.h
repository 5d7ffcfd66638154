#pragma once

#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
class IParameterController;
namespace DeclarativeUI
{
class IViewControlled;
class SmartComponent;

// What a built interface needs of the plug-in that hosts it: its parameters by name, a
// parameter controller for each bound widget, and the instrument's files and options. The
// plug-in controller implements it; the UI library knows the controller only through it.
// Message thread only.
class IUIHost
{
public:
    virtual ~IUIHost();

    // The full id of a parameter name in the slot (slot * 60000 + the slot-local id), or
    // 0xFFFFFFFF when the slot holds no parameter of that name.
    virtual uint32_t GetParamIdFromName(uint32_t slot, const std::string& name) = 0;
    // A new controller binding the view of the owner component to the parameter; the caller
    // owns it. Null when no parameter has the id. Owner and view may be null.
    virtual IParameterController* CreateParameterController(uint32_t paramId, SmartComponent* owner,
                                                            IViewControlled* view) = 0;

    // The instrument's layout description ("_gui.xml"), "" before the description files
    // were found.
    virtual const std::string& GetGUIXML() const = 0;
    // The folder of the user's files of this installation, "" before initialisation.
    virtual const std::string& GetDataFolder() const = 0;
    // The host application's name as the host gave it.
    virtual const std::string& GetHostName() const = 0;
    // The slot's editor is open.
    virtual bool IsSlotEditorOpen(uint32_t slot) const = 0;
};
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib
