// The UTF-8 size of a text, as native code will read it, handed to both sides of the bridge
// (BridgePageSide.js, BridgeWorldSide.js): counted exactly only where it may pass `limit`, since
// a UTF-16 unit is at most three bytes. It uses no built-in, only a primitive text's own
// length and units and the operators, so no page replacement is ever called from it.
(function (text, limit) {
  'use strict';
  if (text.length * 3 <= limit) return text.length;
  var size = text.length;
  for (var i = 0; i < text.length; ++i) {
    var unit = text[i];
    if (unit < '\u0080') continue;
    if (unit < '\u0800') { size += 1; continue; }
    size += 2;  // a lone surrogate becomes U+FFFD; a pair, four bytes for two units
    if (unit >= '\ud800' && unit < '\udc00' && i + 1 < text.length &&
        text[i + 1] >= '\udc00' && text[i + 1] < '\ue000') {
      ++i;
    }
  }
  return size;
})