// The page's side, in every frame. The world answers by cancelling the event; a message it
// leaves alone to a handler that exists was too large, and the page hears so at once, with the
// size and the limit the world told it of just before.
(function () {
  var target = document, dispatch = EventTarget.prototype.dispatchEvent, apply = Reflect.apply,
      listen = EventTarget.prototype.addEventListener, Custom = CustomEvent,
      clone = structuredClone, made = Object.create(null), refused = null;
  apply(listen, target, ['tarvo-bridge-refused', function (event) { refused = event.detail; }]);
  function send(type, detail) {
    return !apply(dispatch, target, [new Custom(type, {detail: detail, cancelable: true})]);
  }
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
  Object.defineProperty(window, 'webkit', {value: Object.freeze({messageHandlers: handlers})});
})
