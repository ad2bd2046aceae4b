// The page's side, in every frame, called with the name of the guard it defines. It stands in
// for WebKit's `window.webkit.messageHandlers` and holds its document's identity.
//
// It talks to the world's side on a channel of the world's, an event target no page script can
// reach: the world hands it over on the document while no page script has run yet, with the
// identity, and never again, so a listener a page adds anywhere hears nothing of the bridge;
// every built-in, accessor and constructor this side uses it takes before the page's first
// script, so a page's replacement of one is never handed the channel or its events. A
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
  // Everything used once a page script may have run, taken now and called through `apply`: a
  // page that later replaces a global, a prototype's method or accessor is handed nothing.
  var apply = Reflect.apply, describe = Object.getOwnPropertyDescriptor, read = Reflect.get,
      dispatch = EventTarget.prototype.dispatchEvent,
      listen = EventTarget.prototype.addEventListener,
      unlisten = EventTarget.prototype.removeEventListener,
      cancel = Event.prototype.preventDefault,
      detailOf = describe(CustomEvent.prototype, 'detail').get,
      relatedTargetOf = describe(FocusEvent.prototype, 'relatedTarget').get,
      Custom = CustomEvent, Range = RangeError, freeze = Object.freeze, clone = structuredClone,
      doc = document, made = Object.create(null), refused = null, channel = null, identity = '';
  // The event's options have no prototype, so its constructor reads no page property.
  function send(type, detail) {
    return channel !== null &&
        !apply(dispatch, channel,
               [new Custom(type, {__proto__: null, detail: detail, cancelable: true})]);
  }
  function detailOfEvent(event) {
    return apply(detailOf, event, []);
  }
  function handedOver(event) {
    if (channel !== null) return;
    var target = null;
    try { target = apply(relatedTargetOf, event, []); } catch (e) {}  // no FocusEvent
    if (target === null) return;
    channel = target;
    apply(cancel, event, []);
    apply(unlisten, doc, ['tarvo-bridge-channel', handedOver]);
    apply(listen, channel, ['tarvo-bridge-refused', function (event) {
      refused = detailOfEvent(event);
    }]);
    apply(listen, channel, ['tarvo-bridge-identity', function (event) {
      var told = detailOfEvent(event);
      if (identity === '' && typeof told === 'string') identity = told;
    }]);
    send('tarvo-bridge-identity-asked', null);
  }
  // Whichever of the two sides starts second completes the handover.
  apply(listen, doc, ['tarvo-bridge-channel', handedOver]);
  apply(dispatch, doc, [new Event('tarvo-bridge-channel-asked')]);
  function exists(name) {
    return typeof name === 'string' && send('tarvo-bridge-handler', name);
  }
  function tooLarge() {
    var sizes = refused && typeof refused.size === 'number' && typeof refused.limit === 'number'
        ? ' (' + refused.size + ' bytes; the limit is ' + refused.limit + ')' : '';
    return new Range('The message is larger than the bridge takes' + sizes);
  }
  function handler(name) {
    return made[name] || (made[name] = freeze({postMessage: function (body) {
      refused = null;
      var message = {__proto__: null, name: name, body: clone(body)};
      if (!send('tarvo-bridge-message', message) && exists(name)) throw tooLarge();
    }}));
  }
  // A handler is found by its registered name alone; any other name reads as on a plain object
  // (`toString` is Object.prototype's, with no postMessage), as on WebKit's own object; an
  // inherited getter is handed the page's own object, never the one behind it.
  var handlers = new Proxy({}, {
    __proto__: null,
    get: function (target, name, receiver) {
      return exists(name) ? handler(name) : apply(read, undefined, [target, name, receiver]);
    },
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
