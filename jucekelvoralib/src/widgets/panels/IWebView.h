#pragma once

// The page view a web browser widget embeds. The toolkit's web view exists only in builds with
// the web browser on (VEXO_WEB_BROWSER); tests put a view of their own in its place.

#include <functional>
#include <memory>
#include <string>

namespace juce
{
class Component;
}

namespace JuceKelvoraLib
{
// What a view reports of its navigation, on the message thread; nothing leaves these calls.
class IWebViewListener
{
public:
    virtual ~IWebViewListener() = default;
    // False refuses the load.
    virtual bool OnPageAboutToLoad(const std::string& address) = 0;
    virtual void OnPageFinishedLoading(const std::string& address) = 0;
    // No window is ever opened.
    virtual void OnNewWindowAttemptingToLoad(const std::string& address) = 0;
};

class IWebView
{
public:
    virtual ~IWebView() = default;
    // The component that shows the page, owned by the view.
    virtual juce::Component& GetComponent() = 0;
    virtual void GoToUrl(const std::string& address) = 0;
};

// Makes a view reporting to the listener, which outlives it.
using WebViewFactory = std::function<std::unique_ptr<IWebView>(IWebViewListener& listener)>;

// The build's web view; empty in builds without one.
WebViewFactory ToolkitWebViewFactory();
} // namespace JuceKelvoraLib
