// The browser page's file services: a download (a Blob behind an <a download> the
// program clicks) and the page's file picker (an <input type=file> kept in the page,
// id "gb-file-input", so the page's own tests can hand it a file too). In node (the
// headless commands) there is no document: nothing is offered there.
//
// Browsers open a picker only soon after a press of the player's; the game asks for it
// from the button's click, handled in the next frame, well inside that allowance.
//
// The picked file's bytes come back through gb_web_file_buffer (the program's buffer
// of the announced size, which the page fills) and gb_web_file_picked (the answer).
// A file over the limit is not read at all. One pick is pending at a time: a new one
// replaces the callback of the last, whose file, if it still comes, goes to the new.
#include <cstddef>
#include <string>
#include <utility>

#include <emscripten/emscripten.h>

#include "engine/core/FileExchange.h"

namespace {

std::string pickedBytes;
std::function<void(eng::PickedFile)> pickDone;

// clang-format off
EM_JS(int, gb_web_has_document, (), {
    return typeof document !== "undefined" && typeof Blob !== "undefined" ? 1 : 0;
});

EM_JS(int, gb_web_save_file, (const char* name, const char* bytes, int size), {
    try {
        var data = HEAPU8.slice(bytes, bytes + size);
        var url = URL.createObjectURL(new Blob([data], {type: "application/octet-stream"}));
        var a = document.createElement("a");
        a.href = url;
        a.download = UTF8ToString(name);
        a.style.display = "none";
        document.body.appendChild(a);
        a.click();
        document.body.removeChild(a);
        // The download has its own copy once started; the address can go a moment later.
        setTimeout(function() { URL.revokeObjectURL(url); }, 10000);
        if (Module["gbOnFileSaved"]) Module["gbOnFileSaved"](a.download, size);
        return 1;
    } catch (e) {
        console.error("The download could not start: " + e);
        return 0;
    }
});

EM_JS(int, gb_web_pick_file, (const char* suffix, double maxBytes), {
    var input = document.getElementById("gb-file-input");
    if (!input) {
        input = document.createElement("input");
        input.type = "file";
        input.id = "gb-file-input";
        input.style.display = "none";
        input.addEventListener("change", function() {
            var file = input.files && input.files[0];
            input.value = "";  // the same file may be picked again
            if (!file) return;
            var limit = Number(input.dataset.maxBytes);
            if (file.size > limit) { _gb_web_file_picked(0, 1); return; }
            file.arrayBuffer().then(function(buffer) {
                var bytes = new Uint8Array(buffer);
                var at = _gb_web_file_buffer(bytes.length);
                HEAPU8.set(bytes, at);
                _gb_web_file_picked(bytes.length, 0);
            }, function() { _gb_web_file_picked(0, 2); });
        });
        document.body.appendChild(input);
    }
    input.accept = UTF8ToString(suffix);
    input.dataset.maxBytes = String(maxBytes);
    try { input.click(); } catch (e) { return 0; }
    return 1;
});
// clang-format on

}  // namespace

extern "C" {

/// The buffer the page writes a picked file of `size` bytes into.
EMSCRIPTEN_KEEPALIVE char* gb_web_file_buffer(int size) {
    pickedBytes.assign(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    return pickedBytes.data();
}

/// The page's answer: `problem` 0 with the buffer's first `size` bytes, 1 too big, 2
/// unreadable.
EMSCRIPTEN_KEEPALIVE void gb_web_file_picked(int size, int problem) {
    eng::PickedFile file;
    if (problem == 1) file.problem = "the file is too big";
    else if (problem == 2) file.problem = "the file could not be read";
    else file.bytes = pickedBytes.substr(0, static_cast<std::size_t>(size > 0 ? size : 0));
    pickedBytes.clear();
    if (pickDone) pickDone(std::move(file));
}

}  // extern "C"

namespace eng {

FileExchange PlatformFileExchange() {
    FileExchange exchange;
    if (!gb_web_has_document()) return exchange;
    exchange.save = [](const std::string& name, std::string_view bytes) {
        const std::string copy(bytes);
        return gb_web_save_file(name.c_str(), copy.data(), static_cast<int>(copy.size())) != 0;
    };
    exchange.pick = [](const std::string& suffix, std::size_t maxBytes, std::function<void(PickedFile)> done) {
        pickDone = std::move(done);
        return gb_web_pick_file(suffix.c_str(), static_cast<double>(maxBytes)) != 0;
    };
    return exchange;
}

}  // namespace eng
