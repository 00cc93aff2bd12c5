// engine/crawl/page_renderer.h — TPageRenderer, what the crawl knows of a
// browser engine: a page it has stored is handed over by its address, and
// comes back as the document the browser holds once the page's scripts have
// run, made inert (no scripts, no handlers, no refreshes), with the
// addresses of what the page requested meanwhile. The front ends hand the
// engine a renderer (render/) when a project asks for rendering; without
// one the crawl never loads a browser engine.
//
//   TRenderedPage page = renderer.Render({ .address = "http://h/a.htm" }, [] { return false; });
//   if (page.rendered) store(page.document); else log(page.failure);
//
// Render blocks the calling thread (a connection worker) until the page is
// rendered, has failed, or cancelled() turns true; it may be called from
// several threads at once. It never throws.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ks {

struct TRenderRequest {
    std::string address;
    std::string cookieFile; // Netscape cookies.txt for the browser; empty: none
};

struct TRenderedPage {
    bool rendered = false;
    bool settled = true; // false: the page was taken at its time limit
    std::string failure; // why not rendered: the page is stored as fetched
    std::string document; // UTF-8, doctype included
    std::vector<std::string> resources; // absolute addresses, in the order first requested
};

// A page that was not rendered, and why.
inline TRenderedPage NotRendered(std::string reason)
{
    TRenderedPage page;
    page.failure = std::move(reason);
    return page;
}

class TPageRenderer {
public:
    virtual ~TPageRenderer() = default;
    virtual TRenderedPage Render(const TRenderRequest& request, const std::function<bool()>& cancelled) = 0;
};

} // namespace ks
