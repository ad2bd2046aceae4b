// The page's side, in every frame, called with the name of the guard it defines and the counter
// of a text's UTF-8 size (BridgeUtf8Size.js). It stands in for WebKit's
// `window.webkit.messageHandlers` and holds its document's identity.
//
// It talks to the world's side on a channel of the world's, an event target no page script can
// reach: the world hands it over on the document while no page script has run yet, with the
// identity and the message limit, and never again. The handover goes as a "load" event, the one
// type whose path ends at the document and never reaches the window, so a listener on the
// window (a parent's, on a child frame's window it held before the child's document came)
// hears nothing of it; this side's listener goes first and stops it there.
// Every built-in, accessor and constructor this side uses it takes before the page's first
// script, so a page's replacement of one is never handed the channel or its events.
//
// What crosses to the world is text alone: the page's body is read here, into the text native
// code reads of it (an object as its JSON text), and sent with the handler's name as one string,
// so the world reads nothing a page getter, setter or prototype could see or change. Its size is
// counted as it is made, a lower bound of what JSON writes, so a body whose count passes the
// limit is refused before much more than the limit is built, whatever its getters and proxies
// answer. The finished text's size is then counted exactly: a body the lower bound let through
// (texts JSON escapes, counted a character each and written up to six; Number or Boolean
// wrappers disguised as objects) may be written whole here, several times the limit, before
// that refuses it, and none of it crosses. The page hears a RangeError with the size, or the
// least size it would have had. A body that cannot be read as JSON throws what reading it threw,
// and a message the world did not take throws an Error: a post that returns was sent.
//
// The guard, `NAME(identity, call)`, calls `call` only when given its own document's identity,
// and tells whether it did: a document that has gone (a reload, another page, one kept in the
// back-forward cache) runs no answer meant for another, and a page learns nothing by guessing.
// A document brought back from that cache, or rewritten (document.open()), is the same
// JavaScript document, with the same closure. WebKit runs this again when a page rewrites its
// document; that run finds the guard defined and leaves everything as the first run made it.
//
// Strict throughout: a page function this side calls (a getter of the body's) finds no caller.
(function (guard, utf8Size) {
  'use strict';
  if (guard in window) return;
  // Everything used once a page script may have run, taken now and called through `apply`: a
  // page that later replaces a global, a prototype's method or accessor is handed nothing.
  var apply = Reflect.apply, describe = Object.getOwnPropertyDescriptor, read = Reflect.get,
      dispatch = EventTarget.prototype.dispatchEvent,
      listen = EventTarget.prototype.addEventListener,
      unlisten = EventTarget.prototype.removeEventListener,
      cancel = Event.prototype.preventDefault,
      stop = Event.prototype.stopImmediatePropagation,
      detailOf = describe(CustomEvent.prototype, 'detail').get,
      relatedTargetOf = describe(FocusEvent.prototype, 'relatedTarget').get,
      stringify = JSON.stringify, isArray = Array.isArray, toText = String,
      stringValueOf = String.prototype.valueOf, numberValueOf = Number.prototype.valueOf,
      booleanValueOf = Boolean.prototype.valueOf, hasOwn = Object.prototype.hasOwnProperty,
      tagOf = Object.prototype.toString,
      Custom = CustomEvent, Plain = Event, Range = RangeError, Type = TypeError, Err = Error,
      freeze = Object.freeze, doc = document, made = Object.create(null), channel = null,
      identity = '', limit = 0, overLimit = freeze({__proto__: null});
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
    var target = null;
    try { target = apply(relatedTargetOf, event, []); } catch (e) {}  // no FocusEvent
    if (target === null) return;
    apply(stop, event, []);
    apply(cancel, event, []);
    apply(unlisten, doc, ['load', handedOver, true]);
    channel = target;
    apply(listen, channel, ['tarvo-bridge-identity', function (event) {
      var told = detailOfEvent(event);
      if (identity === '' && typeof told === 'string') identity = told;
    }]);
    apply(listen, channel, ['tarvo-bridge-limit', function (event) {
      var told = detailOfEvent(event);
      if (limit === 0 && typeof told === 'number') limit = told;
    }]);
    send('tarvo-bridge-identity-asked', null);
  }
  // Whichever of the two sides starts second completes the handover.
  apply(listen, doc, ['load', handedOver, true]);
  apply(dispatch, doc, [new Plain('load')]);
  function exists(name) {
    return typeof name === 'string' && send('tarvo-bridge-handler', name);
  }

  // Whether `value` is a wrapper of the kind whose `valueOf` this is: only such a wrapper has
  // what it reads, whatever the page made of its prototype. A refusal costs a thrown error, so
  // it is asked only of objects that may be one.
  function wraps(valueOf, value) {
    try {
      apply(valueOf, value, []);
      return true;
    } catch (e) {
      return false;
    }
  }
  // What JSON.stringify writes in place of a String, Number or Boolean wrapper, made here and
  // handed back, so the page's conversion runs once and what is counted is what is written. A
  // String wrapper always has its own `length`, so none is missed however it is disguised; a
  // Number or Boolean one is known by its tag, and one disguised is counted as an object,
  // at most the 24 characters of a number short.
  function unwrapped(value) {
    if (apply(hasOwn, value, ['length']) && wraps(stringValueOf, value)) return toText(value);
    var tag = apply(tagOf, value, []);
    if (tag === '[object Number]' && wraps(numberValueOf, value)) return +value;
    if (tag === '[object Boolean]' && wraps(booleanValueOf, value)) {
      return apply(booleanValueOf, value, []);
    }
    return value;
  }
  // An array's length as JSON.stringify takes it (a whole count up to 2**53 - 1; nothing else
  // is a length), read once for the count. A length past what the limit leaves is refused on
  // what it said; one within it is counted element by element as JSON.stringify writes them,
  // after reading the length again itself, so a length that changes leaves the count a lower
  // bound.
  function lengthOf(array) {
    var length = +array.length;
    if (!(length > 0)) return 0;
    return length < 9007199254740991 ? length - length % 1 : 9007199254740991;
  }
  // The least text JSON.stringify writes for a value other than a text or an array: an object's
  // closing brace is counted with its members' separators, one each.
  function leastOf(type, value) {
    if (type === 'number') return value - value === 0 ? ('' + value).length : 4;  // else null
    if (type === 'boolean') return value ? 4 : 5;
    return value === null ? 4 : 1;
  }

  // An object's JSON text, or `overLimit` once the text would pass the limit. `least` counts
  // what JSON.stringify writes as it goes, never more: a member its separator, a key its
  // quotes and colon, a text its quotes and characters (not the escapes JSON writes for some),
  // a number its digits, an array of n elements at least 2n + 1 characters, so a huge or sparse
  // array is refused before any element is written. A count that is not a whole number never
  // reaches it.
  function jsonOf(body) {
    var least = 0, root = true;
    function counted(key, value) {
      var member = !root, inArray = member && isArray(this), array = isArray(value);
      root = false;
      if (!array && typeof value === 'object' && value !== null) value = unwrapped(value);
      var type = typeof value,
          written = type !== 'undefined' && type !== 'function' && type !== 'symbol';
      if (inArray) least += written ? 1 : 5;  // a value JSON leaves out is null in an array
      else if (member && written) least += key.length + 4;
      if (type === 'string') {
        least += value.length + 2;
      } else if (array) {
        var length = lengthOf(value);
        // Its elements are counted as they are written, unless they cannot all fit.
        least += least + 2 * length + 1 > limit ? 2 * length + 1 : 1;
      } else if (written) {
        least += leastOf(type, value);
      }
      if (least > limit) throw overLimit;
      return value;
    }
    try {
      return apply(stringify, undefined, [body, counted]);
    } catch (e) {
      if (e === overLimit) return {__proto__: null, least: least};
      throw e;
    }
  }
  function tooLarge(name, size, least) {
    send('tarvo-bridge-message', (least ? 'R' : 'r') + name.length + ':' + name + size);
    return new Range('The message is larger than the bridge takes (' + (least ? 'at least ' : '') +
                     size + ' bytes; the limit is ' + limit + ')');
  }
  // Sent as KIND + the name's length + ':' + the name + the content: "t" a text, "j" an
  // object's JSON text, "v" a number, a boolean or null as its text; "r" a size refused, "R"
  // the least size of one refused.
  function post(name, body) {
    var type = typeof body, kind = 'v', content;
    if (body === null || type === 'undefined') {
      content = 'null';
    } else if (type === 'number') {
      content = body === 0 && 1 / body < 0 ? '-0' : '' + body;
    } else if (type === 'boolean') {
      content = body ? 'true' : 'false';
    } else if (type === 'string') {
      kind = 't';
      content = body;
    } else {
      kind = 'j';
      content = jsonOf(body);
      if (typeof content !== 'string') {
        if (content !== undefined) throw tooLarge(name, content.least, true);
        throw new Type('The message cannot be sent: it has no JSON text');
      }
    }
    var size = utf8Size(content, limit);
    if (size > limit) throw tooLarge(name, size, false);
    // The world may not have taken it: a handler removed meanwhile, or a listener out of stack.
    if (!send('tarvo-bridge-message', kind + name.length + ':' + name + content)) {
      throw new Err('The message was not sent');
    }
  }
  function handler(name) {
    return made[name] || (made[name] = freeze({postMessage: function (body) {
      post(name, body);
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
    if (identity === '' || expected !== identity) return false;
    apply(call, undefined, []);
    return true;
  }
  Object.defineProperty(window, 'webkit', {value: Object.freeze({messageHandlers: handlers})});
  Object.defineProperty(window, guard, {__proto__: null, value: Object.freeze(inDocument)});
})
