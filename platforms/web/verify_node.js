// zentrove-verify under Node (the browser build's verifier, built by
// cmake/web.cmake). Given only the replay, it plays against the data folder
// beside this script, as the desktop's finds data/ beside its executable
// (which under Node would be Node's own folder). The .wasm beside it is read
// here: this emscripten would fetch() it, which Node's fetch refuses for a
// file path.
var path = require('path');
Module['arguments'] = process.argv.slice(2);
if (Module['arguments'].length === 1) Module['arguments'].push(path.join(__dirname, 'data'));
Module['wasmBinary'] = require('fs').readFileSync(path.join(__dirname, 'zentrove-verify.wasm'));
