#pragma once

// The developer toolbar a base view shows above its root view when the layout asks for it.

#include <functional>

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
    // The view that shows the toolbar (null when it stops): when it is a component listener,
    // it is told of the toolbar's button clicks ("Rebuild_Button", "Save_Button").
    virtual void SetRootComponent(SmartComponent* root) = 0;
    // The component picked in the toolbar, or none.
    virtual SmartComponent* GetCurrentComponent() const = 0;
    // Save_Button: hands the picked component to `save`, which writes its place into the
    // layout file; with none picked it logs and nothing is written.
    virtual void SaveGuiXml(const std::function<void(SmartComponent&)>& save) = 0;
};
} // namespace JuceKelvoraLib::DeclarativeUI
