#pragma once

// The toolkit's web view behind IWebView: it unloads its page while hidden and passes its
// navigation on to the widget that made it. Compiled only with the toolkit's web browser.

#include "jucekelvoralib/src/widgets/panels/IWebView.h"

#include <juce_gui_extra/juce_gui_extra.h>

#if JUCE_WEB_BROWSER
namespace JuceKelvoraLib
{
class KelvoraWebBrowserComponent : public juce::WebBrowserComponent, public IWebView
{
public:
    explicit KelvoraWebBrowserComponent(IWebViewListener& owner);

    juce::Component& GetComponent() override { return *this; }
    void GoToUrl(const std::string& address) override;

    bool pageAboutToLoad(const juce::String& address) override;
    void pageFinishedLoading(const juce::String& address) override;
    void newWindowAttemptingToLoad(const juce::String& address) override;

private:
    IWebViewListener& mOwner;
};
} // namespace JuceKelvoraLib
#endif
