#pragma once

// The tooltips as the view base registers the components it reads from a layout: the layout's
// tooltip managers, built on the base, implement them.

namespace JuceKelvoraLib::DeclarativeUI
{
class IViewControlled;
class SmartComponent;

class IParamTooltips
{
public:
    virtual ~IParamTooltips() = default;
    // A control registered before keeps its first view.
    virtual void RegisterControl(SmartComponent* owner, IViewControlled* view) = 0;
    // The owner's tooltip is shown here, its own text with its parameter's.
    virtual bool ServesControl(const SmartComponent* /*owner*/) const { return false; }
};

// The tooltips that show a component's own text.
class ITextTooltips
{
public:
    virtual ~ITextTooltips() = default;
    // A component registered before stays registered once.
    virtual void RegisterText(SmartComponent* component) = 0;
};
} // namespace JuceKelvoraLib::DeclarativeUI
