#include "jucekelvoralib/src/widgets/KelvoraWebBrowserComponent.h"

#include "jucekelvoralib/src/widgets/FailureOf.h"

#include "basictools/Log.h"

#include <optional>

namespace JuceKelvoraLib
{
#if JUCE_WEB_BROWSER
namespace
{
// The toolkit calls these from its own event handling: nothing may leave them.
template <class Call>
void Guarded(const char* function, Call&& call)
{
    if (const std::optional<std::string> failure = FailureOf(call))
        CLog::Instance()->Log("gui", CLog::kError, "KelvoraWebBrowserComponent.cpp [ ", function, " ] ", *failure);
}
} // namespace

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
    bool allowed = false;
    Guarded("pageAboutToLoad", [&] { allowed = mOwner.OnPageAboutToLoad(address.toStdString()); });
    return allowed;
}

void KelvoraWebBrowserComponent::pageFinishedLoading(const juce::String& address)
{
    Guarded("pageFinishedLoading", [&] { mOwner.OnPageFinishedLoading(address.toStdString()); });
}

bool KelvoraWebBrowserComponent::newWindowAttemptingToLoad(const juce::String& address)
{
    Guarded("newWindowAttemptingToLoad", [&] { mOwner.OnNewWindowAttemptingToLoad(address.toStdString()); });
    return false;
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
