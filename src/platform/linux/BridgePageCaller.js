// The page's caller (WebView::pageCallerName), in every frame, called with its name. It runs
// in the page's world, because the function it calls and that function's `this` live there;
// it keeps what it uses from before the page's first script, in this closure. At call time it
// reads nothing the page can replace or wrap: no global and no method of a prototype (no
// RegExp, String or Array method; a primitive text's in-range characters and its length are the
// text's own), of objects only the own elements of the arguments array the host's script wrote;
// an Error would have its text asked of the page's Error.prototype.toString, so a refusal
// throws a text.
// A built-in, a bound function and a proxy print as "{ [native code] }"; a script function
// prints its source, which can never end so (a bracketed `native code` is no expression).
// Run again for the same document (a page that rewrites itself), it finds its name defined and
// leaves the first run's function in place.
(function (name) {
  'use strict';
  if (name in window) return;
  var apply = Reflect.apply, source = Function.prototype.toString;
  var spaces = '\t\n\v\f\r \u00a0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008' +
      '\u2009\u200a\u2028\u2029\u202f\u205f\u3000\ufeff';
  function space(c) {
    for (var i = 0; i < spaces.length; ++i) if (spaces[i] === c) return true;
    return false;
  }
  // Where the white space that ends text[0, end) starts.
  function trim(text, end) {
    while (end > 0 && space(text[end - 1])) --end;
    return end;
  }
  // Whether text[0, end) ends with `word`; every index read is within both texts.
  function endsWith(text, end, word) {
    if (end < word.length) return false;
    for (var i = 0; i < word.length; ++i) {
      if (text[end - word.length + i] !== word[i]) return false;
    }
    return true;
  }
  // Whether the text ends as /\{\s*\[native code\]\s*\}\s*$/ would match.
  function builtIn(text) {
    var end = trim(text, text.length);
    if (!endsWith(text, end, '}')) return false;
    end = trim(text, end - 1);
    if (!endsWith(text, end, '[native code]')) return false;
    return endsWith(text, trim(text, end - 13), '{');
  }
  function call(owner, fn, args) {
    if (typeof fn !== 'function' || builtIn(apply(source, fn, []))) {
      throw 'Not a function of the page';
    }
    apply(fn, owner, args);
  }
  Object.defineProperty(window, name, {__proto__: null, value: Object.freeze(call)});
})
