// The page's side, in every frame, called with the name of the guard it defines. It stands in
// for WebKit's `window.webkit.messageHandlers` and holds its document's identity.
//
// It talks to the world's side on a channel of the world's, an event target no page script can
// reach: the world hands it over on the document while no page script has run yet, with the
// identity, and never again, so a listener a page adds anywhere hears nothing of the bridge. A
// message goes as an event on the channel; the world takes it by cancelling the event, and one
// it leaves alone to a handler that exists was too large: the page hears so at once, with the
// size and the limit the world told it of just before.
//
// The guard, `NAME(identity, call)`, calls `call` only when given its own document's identity,
// and tells whether it did: a document that has gone (a reload, another page, one kept in the
// back-forward cache) runs no answer meant for another, and a page learns nothing by guessing.
// A document brought back from that cache, or rewritten (document.open()), is the same
// JavaScript document, with the same closure. WebKit runs this again when a page rewrites its
// document; that run finds the guard defined and leaves everything as the first run made it.
(function (guard) {
  if (guard in window) return;
  var dispatch = EventTarget.prototype.dispatchEvent, apply = Reflect.apply,
      listen = EventTarget.prototype.addEventListener,
      unlisten = EventTarget.prototype.removeEventListener, Custom = CustomEvent,
      clone = structuredClone, made = Object.create(null), refused = null, channel = null,
      identity = '';
  function send(type, detail) {
    return channel !== null &&
        !apply(dispatch, channel, [new Custom(type, {detail: detail, cancelable: true})]);
  }
  function handedOver(event) {
    if (channel !== null || !(event.relatedTarget instanceof EventTarget)) return;
    channel = event.relatedTarget;
    event.preventDefault();
    apply(unlisten, document, ['tarvo-bridge-channel', handedOver]);
    apply(listen, channel, ['tarvo-bridge-refused', function (event) { refused = event.detail; }]);
    apply(listen, channel, ['tarvo-bridge-identity', function (event) {
      if (identity === '' && typeof event.detail === 'string') identity = event.detail;
    }]);
    send('tarvo-bridge-identity-asked', null);
  }
  // Whichever of the two sides starts second completes the handover.
  apply(listen, document, ['tarvo-bridge-channel', handedOver]);
  apply(dispatch, document, [new Event('tarvo-bridge-channel-asked')]);
  function exists(name) {
    return typeof name === 'string' && send('tarvo-bridge-handler', name);
  }
  function tooLarge() {
    var sizes = refused && typeof refused.size === 'number' && typeof refused.limit === 'number'
        ? ' (' + refused.size + ' bytes; the limit is ' + refused.limit + ')' : '';
    return new RangeError('The message is larger than the bridge takes' + sizes);
  }
  function handler(name) {
    return made[name] || (made[name] = Object.freeze({postMessage: function (body) {
      refused = null;
      if (!send('tarvo-bridge-message', {name: name, body: clone(body)}) && exists(name)) {
        throw tooLarge();
      }
    }}));
  }
  // A handler is found by its registered name alone; any other name reads as on a plain object
  // (`toString` is Object.prototype's, with no postMessage), as on WebKit's own object.
  var handlers = new Proxy({}, {
    __proto__: null,
    get: function (target, name) { return exists(name) ? handler(name) : target[name]; },
    has: function (target, name) { return exists(name) || name in target; }
  });
  function inDocument(expected, call) {
    'use strict';
    if (identity === '' || expected !== identity) return false;
    apply(call, undefined, []);
    return true;
  }
  Object.defineProperty(window, 'webkit', {value: Object.freeze({messageHandlers: handlers})});
  Object.defineProperty(window, guard, {__proto__: null, value: Object.freeze(inDocument)});
})
