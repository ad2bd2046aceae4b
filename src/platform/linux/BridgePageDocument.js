// The page's half of its document's identity, in every frame, called with the name of the guard
// it defines. The world's side makes the identity, and whichever of the two scripts starts
// second completes the handover, before the page's first script runs; here it stays in this
// closure, out of every page script's reach. The guard, `NAME(identity, call)`, calls `call`
// only when given its own document's identity, and tells whether it did: a document that has
// gone (a reload, another page, one kept in the back-forward cache) runs no answer meant for
// another, and a page learns nothing by guessing. A document brought back from that cache is
// the same JavaScript document, with the same closure.
(function (name) {
  'use strict';
  var apply = Reflect.apply, identity = '';
  function heard(event) {
    if (identity !== '' || typeof event.detail !== 'string') return;
    identity = event.detail;
    event.preventDefault();
    document.removeEventListener('tarvo-bridge-document', heard);
  }
  document.addEventListener('tarvo-bridge-document', heard);
  document.dispatchEvent(new Event('tarvo-bridge-document-asked'));
  function inDocument(expected, call) {
    if (identity === '' || expected !== identity) return false;
    apply(call, undefined, []);
    return true;
  }
  Object.defineProperty(window, name, {__proto__: null, value: Object.freeze(inDocument)});
})
