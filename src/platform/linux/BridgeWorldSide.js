// The world's side, in every frame, called with the message limit and the counter of a text's
// UTF-8 size (BridgeUtf8Size.js). It makes its document's
// identity and its channel to the page's side (BridgePageSide.js), and hands both over, with
// the limit, while no page script has run; it stamps each message with its frame, origin and
// identity, and in the main frame tells the view of the document on a channel of ours that
// pages do not see: as the document starts, when it enters the back-forward cache and when it
// comes back; on another it reports the main frame's scroll position.
//
// It reads of the page's side only strings, checked by typeof (BridgePageSide.js says how a
// message is written), so no page getter, setter or prototype is ever asked for a value here,
// and no page code runs with a function of this world's on its stack. Strict throughout: were
// one called, it would find no caller.
//
// WebKit runs this again when a page rewrites its document (document.open()), in this world's
// same global object: that run keeps the identity and the channel the first one made, tells
// nothing, and only puts back the window's listeners, which the rewrite took.
(function (limit, utf8Size) {
  'use strict';
  if (self.tarvoBridgeAttach) {
    self.tarvoBridgeAttach();
    return;
  }
  var handlers = window.webkit.messageHandlers, mainFrame = window === window.top,
      own = Object.prototype.hasOwnProperty, identity = '', channel = new EventTarget(),
      identityTold = false;
  crypto.getRandomValues(new Uint32Array(4)).forEach(function (word) {
    identity += (word + 0x100000000).toString(16).slice(1);
  });
  // A registered name is WebKit's object's own; `toString` and the other names it inherits are
  // no handlers.
  function pageHandler(name) {
    return typeof name === 'string' && name !== 'tarvoScrollOffset' && name !== 'tarvoDocument' &&
        own.call(handlers, name) ? handlers[name] : undefined;
  }
  function origin() {
    // WebKit makes a file: document's origin opaque; the web view compares it as "file://".
    return self.origin === 'null' && location.protocol === 'file:' ? 'file://' : self.origin;
  }
  channel.addEventListener('tarvo-bridge-handler', function (event) {
    if (pageHandler(event.detail)) event.preventDefault();
  });
  // KIND + the name's length + ':' + the name + the content, or null.
  function messageOf(detail) {
    if (typeof detail !== 'string') return null;
    var colon = detail.indexOf(':'), length = Number(detail.slice(1, colon));
    if (colon < 2 || !(length >= 0) || colon + 1 + length > detail.length) return null;
    return {kind: detail[0], name: detail.slice(colon + 1, colon + 1 + length),
            content: detail.slice(colon + 1 + length)};
  }
  function valueIn(content) {
    return content === 'null' ? null : content === 'true' ? true : content === 'false' ? false
                                                                               : Number(content);
  }
  // Each body native code reads as {text}, {json} or {value}, or {refused, atLeast} for one
  // refused, with what only this world knows: a refusal is admitted as its message would be.
  function stamped(key, content) {
    return {[key]: content, mainFrame: mainFrame, origin: origin(), document: identity};
  }
  function refusal(size, atLeast) {
    var body = stamped('refused', size);
    body.atLeast = atLeast;
    return body;
  }
  channel.addEventListener('tarvo-bridge-message', function (event) {
    var message = messageOf(event.detail), handler = message && pageHandler(message.name);
    if (!handler) return;
    var kind = message.kind, content = message.content;
    if (kind === 'r' || kind === 'R') {
      handler.postMessage(refusal(Number(content), kind === 'R'));
    } else if (kind === 't' || kind === 'j') {
      // The page's side counted it already; a text that passes the limit all the same came
      // from elsewhere (a parent that took the frame's channel through its realm) and goes no
      // further.
      var size = utf8Size(content, limit);
      if (size > limit) {
        handler.postMessage(refusal(size, false));
        return;
      }
      handler.postMessage(stamped(kind === 't' ? 'text' : 'json', content));
    } else if (kind === 'v') {
      handler.postMessage(stamped('value', valueIn(content)));
    } else {
      return;
    }
    event.preventDefault();
  });
  // Told once: the page's side asks as it takes the channel.
  channel.addEventListener('tarvo-bridge-identity-asked', function () {
    if (identityTold) return;
    identityTold = true;
    channel.dispatchEvent(new CustomEvent('tarvo-bridge-identity', {detail: identity}));
    channel.dispatchEvent(new CustomEvent('tarvo-bridge-limit', {detail: limit}));
  });
  // A "load" event on a document goes no further than the document: not to the window.
  function handOver() {
    return !document.dispatchEvent(
        new FocusEvent('load', {relatedTarget: channel, cancelable: true}));
  }
  if (!handOver()) {
    // The page's side has not started yet: it asks once it has.
    document.addEventListener('load', function asked() {
      document.removeEventListener('load', asked, true);
      handOver();
    }, true);
  }

  // The main frame's document, as the view follows it: shown, or hidden in the cache. Only
  // the browser's own page-transition events tell it: one a page makes is not trusted.
  function tell(cached) {
    handlers.tarvoDocument.postMessage({identity: identity, cached: cached});
  }
  function shown(event) {
    if (event.isTrusted && event.persisted) tell(false);
  }
  function hidden(event) {
    if (event.isTrusted && event.persisted) tell(true);
  }
  function scrolled() {
    handlers.tarvoScrollOffset.postMessage([window.scrollX, window.scrollY]);
  }
  // Added again, the same listener is not added twice.
  function attach() {
    if (!mainFrame) return;
    window.addEventListener('pageshow', shown, true);
    window.addEventListener('pagehide', hidden, true);
    window.addEventListener('scroll', scrolled, {passive: true});
  }
  Object.defineProperty(self, 'tarvoBridgeAttach', {value: attach});
  attach();
  if (mainFrame) tell(false);
})
