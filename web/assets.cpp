// The built-in assets. The script only makes the pages nicer: every page works without it.
// It asks for the shop's version every second and, when it has changed, fetches the page
// again and puts its new main part in place of the old one, whole.
#include "web/assets.h"

namespace qs::web {

namespace {

// The table cells do not wrap, so a wide table can exceed a narrow window; .scroll gives such
// content a box that scrolls sideways by itself.
constexpr std::string_view kStyle = R"css(
*{box-sizing:border-box}
body{font-family:system-ui,sans-serif;margin:0;padding:0 0.75rem;max-width:100%;line-height:1.4}
header nav{display:flex;flex-wrap:wrap;gap:0.75rem;padding:0.5rem 0;border-bottom:1px solid #999}
h1{font-size:1.3rem}
h2{font-size:1.1rem}
.scroll{overflow-x:auto;max-width:100%;margin-bottom:1rem}
table{border-collapse:collapse}
caption{text-align:left;font-weight:bold;padding:0.25rem 0}
th,td{border:1px solid #bbb;padding:0.2rem 0.4rem;text-align:left;white-space:nowrap}
th a{color:inherit}
form.search{display:flex;flex-wrap:wrap;gap:0.4rem;align-items:center;margin-bottom:0.5rem}
form.search input{max-width:100%;min-width:0}
.note{background:#ffd;padding:0.4rem}
[aria-current]{font-weight:bold}
)css";

// The script must run once main has been parsed, or it stops at its first check. Each tick
// compares the served version with the data-version of the current main, so a fetched main must
// carry data-version and data-shop itself. A focused form field in main puts the replacement off,
// because swapping main would discard what is being typed. The next tick is timed only after the
// whole chain has ended, failures included, so requests do not overlap and one failed fetch does
// not stop the polling.
constexpr std::string_view kLive = R"js(
(function () {
  'use strict';
  var main = document.querySelector('main');
  if (!main || !window.fetch || !window.DOMParser) return;
  function busy() {
    var active = document.activeElement;
    return active && main.contains(active) && /^(INPUT|SELECT|TEXTAREA)$/.test(active.tagName);
  }
  function versionAddress() {
    var shop = main.getAttribute('data-shop');
    return '/api/version' + (shop ? '?shop=' + encodeURIComponent(shop) : '');
  }
  function replace(text) {
    var fresh = new DOMParser().parseFromString(text, 'text/html').querySelector('main');
    if (fresh) {
      main.replaceWith(fresh);
      main = fresh;
    }
  }
  function tick() {
    fetch(versionAddress(), {cache: 'no-store', credentials: 'same-origin'})
      .then(function (r) { return r.ok ? r.json() : null; })
      .then(function (v) {
        if (!v || v.version === main.getAttribute('data-version') || busy()) return null;
        return fetch(location.href, {cache: 'no-store', credentials: 'same-origin'})
          .then(function (r) { return r.ok ? r.text() : null; })
          .then(function (t) { if (t) replace(t); });
      })
      .catch(function () {})
      .then(function () { setTimeout(tick, 500); });
  }
  setTimeout(tick, 500);
})();
)js";

}  // namespace

// Matches the whole path exactly. Both views point at constants that live as long as the program,
// so the caller may keep them without a copy.
bool Asset(std::string_view path, std::string_view& body, std::string_view& content_type) {
  if (path == "/assets/style.css") {
    body = kStyle;
    content_type = "text/css; charset=utf-8";
    return true;
  }
  if (path == "/assets/live.js") {
    body = kLive;
    content_type = "text/javascript; charset=utf-8";
    return true;
  }
  // Neither output is assigned here, so the caller must not use them after false.
  return false;
}

}  // namespace qs::web
