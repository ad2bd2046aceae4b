// A micro-app's side of the classic frame's bridge. Besides doing what a micro-app does with
// each call, it hands everything it is given to the test's "report" handler.
function report(kind, first, second) {
  window.webkit.messageHandlers.report.postMessage(JSON.stringify([kind, first || '', second || '']));
}
function show(id, text) { document.getElementById(id).textContent = text; }

// What the frame calls in the page.
function executeReturnOperationSuccess(id, result) {
  report('success', id, result);
  try {
    var state = JSON.parse(result);
    if (state && typeof state.data === 'string') {
      show('answer', state.data);
      document.getElementById('saved').className = 'card answered';
    }
  } catch (e) { /* not every answer is a state */ }
}
function _onEvent_(name, payload) {
  report('event', name, payload);
  if (name === 'sendBootInformation') {
    var boot = JSON.parse(payload);
    show('greeting', 'Hola, ' + ((boot.profileInformation || {}).name || '?'));
  }
}
function nativeToJavascript(text) { report('native', text); }
function goBackAction() { report('goBackAction'); history.back(); }

// What the micro-app calls in the frame.
function callTopic(id, topic, parameters) {
  window.webkit.messageHandlers._tarvoBridge_.postMessage(JSON.stringify(
      {identifierFunction: id, operationName: topic, operationParameters: parameters}));
}
function reportLoaded(idApp) { window.webkit.messageHandlers.appLoadFinish.postMessage(idApp); }

// Also when going back brings the page from the back-forward cache.
window.addEventListener('pageshow', function () { report('page', document.title); });
