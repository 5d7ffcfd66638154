#pragma once

// A web page inside the editor: the page of the component's "url". The page view exists only
// while the component is visible, so a hidden panel costs nothing and the page loads again
// when the panel is shown. Navigation is reported through two signals and logged. Only
// "https:" pages and read-only pages shipped in the product's resources folder are loaded.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Support/FunctionRef.h"
#include "jucekelvoralib/src/widgets/panels/IWebView.h"

#include <memory>
#include <string>

namespace JuceKelvoraLib
{
class WebBrowser : public DeclarativeUI::SmartComponent, public IWebViewListener
{
public:
    // Without a factory (a build without web view) the component shows its text only.
    explicit WebBrowser(const std::string& name, WebViewFactory factory = ToolkitWebViewFactory());
    ~WebBrowser() override;

    void visibilityChanged() override;
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void SetUrl(const std::string& url) override;

    bool OnPageAboutToLoad(const std::string& address) override;
    void OnPageFinishedLoading(const std::string& address) override;
    void OnNewWindowAttemptingToLoad(const std::string& address) override;

    // Whether the page may load: "https:" anywhere, "file:" only inside the resources folder.
    static bool IsAllowedAddress(const std::string& address, const std::string& resourcesFolder);

    IWebView* GetWebView() const { return mView.get(); }

private:
    void Navigate();
    bool Allowed(const std::string& address) const;
    void DeleteView();
    void Guarded(const char* function, FunctionRef call) const;
    void Log(int level, int line, const char* function, const std::string& text) const;

    WebViewFactory mFactory;
    std::unique_ptr<IWebView> mView;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_string> mNewUrlSignal;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_string> mNewUrlFinishedSignal;
    bool mMissingViewLogged = false;
};
} // namespace JuceKelvoraLib
