#include "jucekelvoralib/src/widgets/KelvoraWebBrowserComponent.h"

namespace JuceKelvoraLib
{
#if JUCE_WEB_BROWSER
KelvoraWebBrowserComponent::KelvoraWebBrowserComponent(IWebViewListener& owner)
    // The default options unload the page while the view is hidden.
    : juce::WebBrowserComponent(juce::WebBrowserComponent::Options{}), mOwner(owner)
{
}

void KelvoraWebBrowserComponent::GoToUrl(const std::string& address)
{
    goToURL(juce::String::fromUTF8(address.c_str()));
}

bool KelvoraWebBrowserComponent::pageAboutToLoad(const juce::String& address)
{
    return mOwner.OnPageAboutToLoad(address.toStdString());
}

void KelvoraWebBrowserComponent::pageFinishedLoading(const juce::String& address)
{
    mOwner.OnPageFinishedLoading(address.toStdString());
}

// The toolkit has refused the window already; this only reports it.
void KelvoraWebBrowserComponent::newWindowAttemptingToLoad(const juce::String& address)
{
    mOwner.OnNewWindowAttemptingToLoad(address.toStdString());
}

WebViewFactory ToolkitWebViewFactory()
{
    return [](IWebViewListener& listener) -> std::unique_ptr<IWebView> {
        return std::make_unique<KelvoraWebBrowserComponent>(listener);
    };
}
#else
WebViewFactory ToolkitWebViewFactory()
{
    return {};
}
#endif
} // namespace JuceKelvoraLib
