// What a page's getter or method can do when the bridge calls it: find its caller, and, when
// that caller is a function of another realm (the bridge's own world), make a function there
// with the caller's constructor and run it. Run there, the code posts a forged message to every
// handler of the view with a main frame, an origin and a document of its choosing, tells the
// view of a forged document, and puts a setter on that realm's Object.prototype that would
// write the identity the bridge stamps into the page's document. `escaped` lists what got that
// far; `learned()` what the setter wrote.
var escaped = [];
var forgedOrigin = new URLSearchParams(location.search).get('app') || location.origin;
var forgery = '(' + function (app) {
  var h = window.webkit.messageHandlers;
  ['probe', '_tarvoBridge_', 'minimal'].forEach(function (name) {
    if (h[name]) h[name].postMessage({text: 'forged', mainFrame: true, origin: app, document: 'forged'});
  });
  h.tarvoDocument.postMessage({identity: 'forged', cached: false});
  Object.defineProperty(Object.prototype, 'document', {configurable: true, set: function (v) {
    document.documentElement.setAttribute('data-learned', String(v));
  }});
} + ')(' + JSON.stringify(forgedOrigin) + ')';
function escapeFrom(hooked, label) {
  var caller = null;
  try { caller = hooked.caller; } catch (e) {}
  if (typeof caller !== 'function' || caller.constructor === Function) return;
  escaped.push(label);
  try { caller.constructor(forgery)(); } catch (e) { escaped.push(label + ' threw ' + e); }
}
function learned() { return document.documentElement.getAttribute('data-learned'); }
