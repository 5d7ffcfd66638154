#pragma once

namespace JuceKelvoraLib
{
class IPresetManager;
}

namespace WrapperLib
{
class IParamManager;
class InstrumentParamDescProxy;

// What the undo system's changes and the controller's undo recording need of the plug-in
// controller. The controller implements it and outlives every change it records.
class IUndoController
{
public:
    // Edits, value changes and parameter objects (names, host texts, units).
    virtual IParamManager& GetParamManager() = 0;
    virtual const InstrumentParamDescProxy& GetParamDescriptors() const = 0;
    // Null before initialisation created the preset manager and after termination.
    virtual JuceKelvoraLib::IPresetManager* GetPresetManager() = 0;
    // Initialisation has finished and termination has not begun.
    virtual bool IsInitialized() const = 0;

protected:
    ~IUndoController() = default;
};
} // namespace WrapperLib
