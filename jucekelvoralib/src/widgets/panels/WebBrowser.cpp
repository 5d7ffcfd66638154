/*
 * Shows a web page through a view that lives only while the component is visible, and decides
 * which addresses that view may open. Becoming visible creates the view and sends it to the
 * current url; a new url or the end of child loading takes the same path, which does nothing while
 * there is no view, so the order of these calls does not matter. The view asks back before each
 * page it is about to load, and that address passes the same check. Exceptions in the visibility
 * and page-load callbacks end as log lines.
 */
#include "jucekelvoralib/src/widgets/panels/WebBrowser.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Log.h"
#include "basictools/Resources.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
const char* const kWebBrowserFile = "WebBrowser.cpp";

std::string Lower(std::string text)
{
    // Taking unsigned char matters: tolower is undefined for negative values, which plain char can
    // give for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Returns -1 for anything that is no hexadecimal digit, which callers test before using the value.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The local path of a "file:" address ("file:///p", "file://localhost/p", "file:/p"), its
// escapes decoded; empty when it names another host or no absolute path.
std::string LocalPathOf(const std::string& address)
{
    std::string rest = address.substr(5);
    if (rest.compare(0, 2, "//") == 0)
    {
        const size_t slash = rest.find('/', 2);
        const std::string host = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
        if (!host.empty() && Lower(host) != "localhost")
            return {};
        rest = slash == std::string::npos ? std::string() : rest.substr(slash);
    }
    // Query and fragment are cut before decoding, so an escaped "%23" or "%3F" stays part of the
    // file name.
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.empty() || rest.front() != '/')
        return {};
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i)
    {
        // Needs two valid digits after the percent sign; an incomplete escape is kept as written.
        // "%41" gives 4 * 16 + 1 = 65, the letter A.
        if (rest[i] == '%' && i + 2 < rest.size() && HexDigit(rest[i + 1]) >= 0 && HexDigit(rest[i + 2]) >= 0)
        {
            path += static_cast<char>(HexDigit(rest[i + 1]) * 16 + HexDigit(rest[i + 2]));
            i += 2;
        }
        else
        {
            path += rest[i];
        }
    }
    // A zero byte would end the path early for the toolkit and name another file.
    return path.find('\0') == std::string::npos ? path : std::string();
}

// Whether path lies inside folder once both are resolved (links, "..").
bool IsInside(const std::string& path, const std::string& folder)
{
    // The error_code overloads report failure without throwing, and a path that cannot be resolved
    // counts as outside.
    std::error_code error;
    const std::filesystem::path resolvedFolder = std::filesystem::weakly_canonical(folder, error);
    if (error || resolvedFolder.empty())
        return false;
    const std::filesystem::path resolvedPath = std::filesystem::weakly_canonical(path, error);
    if (error)
        return false;
    // Compares whole path parts, not characters: "/app/res2/x" begins with the text "/app/res" but
    // is not inside that folder.
    auto part = resolvedPath.begin();
    for (const std::filesystem::path& folderPart : resolvedFolder)
    {
        // A trailing separator of the folder gives an empty last part.
        if (folderPart.empty())
            continue;
        if (part == resolvedPath.end() || *part != folderPart)
            return false;
        ++part;
    }
    // At least one part must remain, so the folder itself does not count as inside.
    return part != resolvedPath.end();
}
} // namespace

WebBrowser::WebBrowser(const std::string& name, WebViewFactory factory)
    : SmartComponent(name), mFactory(std::move(factory))
{
    SetBgColour(juce::Colours::white);
    SetText("Loading...");
    RegisterSignal("newurl", e_void_string, &mNewUrlSignal);
    RegisterSignal("newurlfinished", e_void_string, &mNewUrlFinishedSignal);
}

WebBrowser::~WebBrowser()
{
    DeleteView();
}

// Creates or deletes the view only when visibility and view disagree, so a repeated notification
// changes nothing.
void WebBrowser::visibilityChanged()
{
    Guarded("visibilityChanged", [&] {
        if (isVisible() && mView == nullptr)
        {
            if (mFactory)
                mView = mFactory(*this);
            if (mView == nullptr)
            {
                // The factory is tried again each time the component is shown, but the warning is
                // written once per component.
                if (!mMissingViewLogged)
                    Log(CLog::kWarning, __LINE__, "visibilityChanged",
                        "webbrowser " + getName().toStdString() + ": no web view in this build");
                mMissingViewLogged = true;
                return;
            }
            juce::Component& page = mView->GetComponent();
            page.setOpaque(false);
            // Layout passes made before the view existed could not size it, so it takes the
            // present size here.
            page.setBounds(0, 0, getWidth(), getHeight());
            addAndMakeVisible(page);
            // Loads the url that was set while there was no view.
            Navigate();
        }
        else if (!isVisible() && mView != nullptr)
        {
            DeleteView();
        }
    });
}

void WebBrowser::UpdateAfterChildrenLoading()
{
    Navigate();
}

void WebBrowser::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if (mView != nullptr)
        mView->GetComponent().setBounds(0, 0, getWidth(), getHeight());
}

void WebBrowser::SetUrl(const std::string& url)
{
    // The base class goes first because Navigate reads the address back through GetUrl.
    SmartComponent::SetUrl(url);
    Navigate();
}

void WebBrowser::Navigate()
{
    // The address check comes last because it logs refusals: a hidden component or one without a
    // url logs nothing.
    if (mView == nullptr || GetUrl().empty() || !Allowed(GetUrl()))
        return;
    mView->GoToUrl(GetUrl());
    mView->GetComponent().repaint();
}

// The result stays false if the check itself throws, so the page is refused. It becomes true
// before the signal is raised, so a listener that throws is logged but does not stop the page.
bool WebBrowser::OnPageAboutToLoad(const std::string& address)
{
    bool allowed = false;
    Guarded("pageAboutToLoad", [&] {
        if (!Allowed(address))
            return;
        allowed = true;
        Log(CLog::kError, __LINE__, "pageAboutToLoad", "[WebBrowser] Trying to load url " + address);
        mNewUrlSignal(address);
    });
    return allowed;
}

void WebBrowser::OnPageFinishedLoading(const std::string& address)
{
    Guarded("pageFinishedLoading", [&] {
        // The toolkit's own blank page, shown before and between pages, was never asked for.
        if (!IsAllowedAddress(address, CSingleton<Kelvora::Resources>::Instance()->GetResourcesFolder()))
            return;
        Log(CLog::kError, __LINE__, "pageFinishedLoading", "[WebBrowser] Finished to load url " + address);
        mNewUrlFinishedSignal(address);
    });
}

// Only logs the request; no window or view is opened for it here.
void WebBrowser::OnNewWindowAttemptingToLoad(const std::string& address)
{
    Log(CLog::kError, __LINE__, "newWindowAttemptingToLoad", "[WebBrowser] Trying to load window " + address);
}

bool WebBrowser::IsAllowedAddress(const std::string& address, const std::string& resourcesFolder)
{
    const size_t colon = address.find(':');
    if (colon == std::string::npos)
        return false;
    const std::string scheme = Lower(address.substr(0, colon));
    if (scheme == "https")
        return address.compare(colon, 3, "://") == 0 && address.size() > colon + 3;
    if (scheme != "file" || resourcesFolder.empty())
        return false;
    const std::string path = LocalPathOf(address);
    return !path.empty() && IsInside(path, resourcesFolder);
}

bool WebBrowser::Allowed(const std::string& address) const
{
    // The layout's address and the links of the page alike: a page must not reach the
    // machine's files, nor run a script or another scheme's handler.
    if (IsAllowedAddress(address, CSingleton<Kelvora::Resources>::Instance()->GetResourcesFolder()))
        return true;
    Log(CLog::kWarning, __LINE__, "Allowed", "webbrowser " + getName().toStdString() + ": refused to load " + address);
    return false;
}

// The page belongs to the view, so it leaves the child list while it still exists. Calling this
// without a view is allowed, as the destructor may do.
void WebBrowser::DeleteView()
{
    if (mView == nullptr)
        return;
    removeChildComponent(&mView->GetComponent());
    mView.reset();
}

void WebBrowser::Guarded(const char* function, FunctionRef call) const
{
    // Toolkit callbacks, and the page view's reports, which come from the toolkit: nothing may
    // leave them.
    if (const std::optional<std::string> failure = FailureOf(call))
        Log(CLog::kError, __LINE__, function, "webbrowser " + getName().toStdString() + ": " + *failure);
}

void WebBrowser::Log(int level, int line, const char* function, const std::string& text) const
{
    CLog::Instance()->Log("gui", level, kWebBrowserFile, ":", line, " [ ", function, " ] ",
                          text);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
// Uses the default factory of the constructor; the caller receives a raw pointer to the new
// component.
SmartComponent* CreateWebBrowser(const SWidgetArgs& args)
{
    return new WebBrowser(args.mComponentName);
}
} // namespace JuceKelvoraLib::DeclarativeUI
