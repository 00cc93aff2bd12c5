// tests/render/script_site.h — a loopback site whose pages are built by
// their scripts: the start page fetches a JSON answer and puts together
// from it the addresses of five pages and five pictures (no file holds
// them as text), and each of those pages fetches its own text. Beside it: a
// page whose scripts never let the network rest, and one whose picture
// never comes.
//
//   test::TestHttpServer server;
//   ServeScriptSite(server);
//   server.Url("/site/index.htm")
#pragma once

#include "tests/support/test_http_server.h"

#include <string>

namespace ks::test {

inline constexpr int kBuiltPages = 5;

inline std::string BuiltCaption(int n)
{
    return "Built page " + std::to_string(n);
}

inline std::string BuiltText(int n)
{
    return "Text of page " + std::to_string(n) + " from its data";
}

inline void ServeScriptSite(TestHttpServer& server)
{
    server.Serve("/site/index.htm", { .body = R"(<!DOCTYPE html>
<html><head><title>Shell</title></head>
<body onload="void 0"><h1 id="heading"></h1><ul id="list"></ul><div id="pictures"></div>
<script>
fetch('data/menu.json').then(answer => answer.json()).then(menu => {
  document.getElementById('heading').textContent = menu.heading;
  for (const entry of menu.entries) {
    const link = document.createElement('a');
    link.href = [menu.folder, entry.slug].join('/') + '.' + menu.pageType;
    link.textContent = entry.caption;
    const item = document.createElement('li');
    item.appendChild(link);
    document.getElementById('list').appendChild(item);
    const picture = document.createElement('img');
    picture.src = [menu.pictures, entry.slug].join('/') + '.' + menu.pictureType;
    document.getElementById('pictures').appendChild(picture);
  }
});
</script></body></html>)" });
    std::string entries;
    for (int n = 1; n <= kBuiltPages; ++n) {
        const std::string slug = "n" + std::to_string(n);
        entries
            += (n > 1 ? "," : "") + std::string("{\"slug\":\"") + slug + "\",\"caption\":\"" + BuiltCaption(n) + "\"}";
        server.Serve("/site/built/" + slug + ".htm", { .body = R"(<!DOCTYPE html>
<html><head><title>Built</title></head><body><p id="text"></p>
<script>
const data = location.pathname.split('/').pop().replace('.htm', '.json');
fetch('../data/' + data).then(answer => answer.json()).then(page => {
  document.getElementById('text').textContent = page.text;
});
</script></body></html>)" });
        server.Serve("/site/data/" + slug + ".json",
            { .body = "{\"text\":\"" + BuiltText(n) + "\"}", .contentType = "application/json" });
        server.Serve("/site/art/" + slug + ".gif", { .body = "GIF89a" + slug, .contentType = "image/gif" });
    }
    server.Serve("/site/data/menu.json",
        { .body = R"({"heading":"Rendered heading","folder":"built","pageType":"htm","pictures":"art",)"
                  R"("pictureType":"gif","entries":[)"
                + entries + "]}",
            .contentType = "application/json" });

    // Asks the network something every tenth of a second, for ever.
    server.Serve("/site/busy.htm", { .body = R"(<!DOCTYPE html>
<html><head><title>Busy</title></head><body><p id="ticks">none</p>
<script>
let ticks = 0;
setInterval(() => fetch('tick.json?' + (++ticks)).then(() => {
  document.getElementById('ticks').textContent = 'ticks seen';
}), 100);
</script></body></html>)" });
    server.Serve("/site/tick.json", { .body = "{}", .contentType = "application/json" });

    // Its picture never comes: the page never finishes loading.
    server.Serve("/site/slow.htm",
        { .body = "<!DOCTYPE html><html><head><title>Slow</title></head><body><p>Slow page as served</p>"
                  "<script>document.title = 'changed';</script><img src=\"slow.gif\"></body></html>" });
    server.Serve("/site/slow.gif", { .contentType = "image/gif", .neverAnswers = true });
}

} // namespace ks::test
