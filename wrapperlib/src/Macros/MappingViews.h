#pragma once

// What the mapping manager needs of the editor's widgets: the components bound to a
// mappable parameter (the parameter selectors) and the macro panel. The widgets implement
// these; the manager only references them.

#include <string>

namespace WrapperLib
{
struct FamilyMappings;

class IMappableComponent
{
public:
    virtual ~IMappableComponent() = default;
    // The shown text, set without telling the component's listeners.
    virtual void SetTextWithoutNotification(const std::string& text) = 0;
    // The shown text, with notification.
    virtual void SetText(const std::string& text) = 0;
    virtual void Repaint() = 0;
    // The mapping this component shows; -1: not chosen.
    virtual int GetMappingIndex() const = 0;
    virtual bool GetShowPrefix() const = 0;
    virtual void SetParamDefined(bool defined) = 0;
    virtual bool IsParamDefined() const = 0;
    // Whether the layout built the component to take mouse clicks at all.
    virtual bool IsClickable() const = 0;
    // Takes mouse clicks (itself and its children) or lets them through.
    virtual void SetInterceptsClicks(bool intercepts) = 0;
    // Emits the component's named int signal ("SetParamDefined", "SetAssociatedMacroDefined",
    // "SetBipolar", "SetNbDiscretizationSteps", "EnableClick").
    virtual void EmitSignal(const std::string& name, int value) = 0;
};

class IMacroContentPanel
{
public:
    virtual ~IMacroContentPanel() = default;
    virtual void RefreshRows() = 0;
    virtual void UpdateEnablement() = 0;
    // Binds the rows again to the mappings of a macro family (as many rows as both have).
    virtual void BindRowsToFamily(const FamilyMappings& family) = 0;
    // The panel's named signals the selectors raise: "OpenEditViewPanel" (with the part),
    // "OpenMacroPanel" and "CloseMacroPanel" (the value unused).
    virtual void EmitPanelSignal(const std::string& /*name*/, int /*value*/) {}
    // A short notice in the editor's message line.
    virtual void ShowMessage(const std::string& /*text*/) {}
};
} // namespace WrapperLib
