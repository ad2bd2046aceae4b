// The world's side, in every frame, called with the message limit. It makes its document's
// identity and its channel to the page's side (BridgePageSide.js), and hands both over while no
// page script has run; it sends the identity with each message, and in the main frame tells the
// view of it on a channel of ours that pages do not see: as the document starts, when it enters
// the back-forward cache and when it comes back; on another it reports the main frame's scroll
// position. A body goes on as the text native code reads of it (an object as its JSON text), so
// its size is known before it leaves the page's process: one past the limit goes no further
// than a note of its size.
//
// WebKit runs this again when a page rewrites its document (document.open()), in this world's
// same global object: that run keeps the identity and the channel the first one made, tells
// nothing, and only puts back the window's listeners, which the rewrite took.
(function (limit) {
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
  // The text's size in UTF-8, counted only where it may pass the limit: a unit is at most three
  // bytes.
  function sizeOf(text) {
    if (text.length * 3 <= limit) return text.length;
    var size = text.length;
    for (var i = 0; i < text.length; ++i) {
      var unit = text.charCodeAt(i);
      if (unit < 0x80) continue;
      if (unit < 0x800) { size += 1; continue; }
      size += 2;  // a lone surrogate becomes U+FFFD; a pair, four bytes for two units
      if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.length &&
          (text.charCodeAt(i + 1) & 0xFC00) === 0xDC00) {
        ++i;
      }
    }
    return size;
  }
  // {text}, {json} or {value}: how native code reads the body.
  function content(body) {
    if (typeof body === 'string') return {text: body};
    if (body === null || typeof body !== 'object') return {value: body};
    var json;
    try { json = JSON.stringify(body); } catch (e) {}
    if (typeof json === 'string') return {json: json};
    try { return {text: String(body)}; } catch (e) { return {text: ''}; }
  }
  channel.addEventListener('tarvo-bridge-message', function (event) {
    var message = event.detail, handler = message && pageHandler(message.name);
    if (!handler) return;
    var body = content(message.body), text = 'value' in body ? '' : body.text || body.json || '';
    var size = sizeOf(text);
    if (size > limit) {
      channel.dispatchEvent(new CustomEvent('tarvo-bridge-refused',
                                            {detail: {size: size, limit: limit}}));
      handler.postMessage({refused: size});
      return;
    }
    event.preventDefault();
    body.mainFrame = mainFrame;
    body.origin = origin();
    body.document = identity;
    handler.postMessage(body);
  });
  // Told once: the page's side asks as it takes the channel.
  channel.addEventListener('tarvo-bridge-identity-asked', function () {
    if (identityTold) return;
    identityTold = true;
    channel.dispatchEvent(new CustomEvent('tarvo-bridge-identity', {detail: identity}));
  });
  function handOver() {
    return !document.dispatchEvent(
        new FocusEvent('tarvo-bridge-channel', {relatedTarget: channel, cancelable: true}));
  }
  if (!handOver()) {
    // The page's side has not started yet: it asks once it has.
    document.addEventListener('tarvo-bridge-channel-asked', function asked() {
      document.removeEventListener('tarvo-bridge-channel-asked', asked);
      handOver();
    });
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
