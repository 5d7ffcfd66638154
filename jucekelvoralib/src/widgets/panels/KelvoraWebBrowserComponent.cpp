#include "jucekelvoralib/src/widgets/panels/KelvoraWebBrowserComponent.h"

#include <dlfcn.h>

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

namespace
{
// The toolkit opens GTK and WebKit in this process too and closes them when its GUI shuts
// down, while the threads they started still run: they would then run in unmapped code. Held
// for the life of the process instead.
void KeepWebLibrariesLoaded()
{
    static void* const gtk = dlopen("libgtk-3.so", RTLD_LAZY | RTLD_NODELETE);
    static void* const webkit = dlopen("libwebkit2gtk-4.0.so", RTLD_LAZY | RTLD_NODELETE);
    (void)gtk;
    (void)webkit;
}
} // namespace

WebViewFactory ToolkitWebViewFactory()
{
    return [](IWebViewListener& listener) -> std::unique_ptr<IWebView> {
        KeepWebLibrariesLoaded();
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
