#pragma once

// The developer toolbar a base view shows above its root view when the layout asks for it.

namespace JuceKelvoraLib::DeclarativeUI
{
class ISmartComponentListener;
class SmartComponent;

class IDebugToolbar
{
public:
    virtual ~IDebugToolbar() = default;
    // The toolbar's component, owned by the toolbar.
    virtual SmartComponent& GetComponent() = 0;
    // What the builder's view-component listener becomes while the toolbar is shown.
    virtual ISmartComponentListener& GetViewComponentListener() = 0;
    // Told of the toolbar's button clicks ("Rebuild_Button", "Save_Button").
    virtual void SetToolbarListener(ISmartComponentListener* listener) = 0;
    // The component picked in the toolbar, or none.
    virtual SmartComponent* GetCurrentComponent() const = 0;
};
} // namespace JuceKelvoraLib::DeclarativeUI
