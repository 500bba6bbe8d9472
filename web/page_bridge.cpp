// SPDX-License-Identifier: MIT
// The functions the page calls while the program yields: keys, text, STOP,
// and the screen as the capture's JSON for whoever checks the page.
#include <emscripten.h>

#include <string>

#include "platform/capture/capture_json.h"
#include "platform/keyboard/text_keys.h"
#include "platform/screen/screen_model.h"
#include "web/canvas_presenter.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE void tarvenoxPageKey(const char* code, const char* key, int shift, int ctrl, int alt) {
    tarvenox::queuePageAction(tarvenox::translatePageKey(code, key, shift != 0, ctrl != 0, alt != 0));
}

EMSCRIPTEN_KEEPALIVE void tarvenoxPageText(const char* utf8) {
    tarvenox::queuePageAction({false, tarvenox::typedTextKeys(utf8)});
}

EMSCRIPTEN_KEEPALIVE void tarvenoxPageStop() { tarvenox::queuePageAction({true, {}}); }

// Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* tarvenoxPageScreenJson() {
    static std::string json;
    json = tarvenox::captureJson(tarvenox::screenModel());
    return json.c_str();
}
}
