// Runs first and in any browser, so it keeps to the oldest JavaScript: a browser that lacks
// what the game needs gets a plain page that says what, and only one that has it all loads
// the game's page script.
(function () {
  'use strict';
  var missing = [];
  // A module that uses one SIMD instruction: the renderer is built with them.
  var simd = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0,
                             10, 10, 1, 8, 0, 65, 0, 253, 15, 253, 98, 11]);
  if (typeof WebAssembly !== 'object') missing.push('WebAssembly');
  else if (!WebAssembly.validate(simd)) missing.push('WebAssembly SIMD');
  if (!(window.AudioContext || window.webkitAudioContext)) missing.push('Web Audio');

  if (missing.length) {
    document.getElementById('unsupported-what').textContent = missing.join(' and ');
    document.getElementById('unsupported').hidden = false;
    document.getElementById('loading').hidden = true;
    return;
  }
  var script = document.createElement('script');
  script.src = 'host.js';
  document.head.appendChild(script);
})();
