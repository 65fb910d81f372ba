// The browser's background work: no threads of the game's own, so one job a frame; and the browser's image
// decoder, which decodes the renderer's late pages off the main thread.
#include <emscripten.h>

#include "engine/platform/Workers.h"

// The browser decodes a late page's PNG off the main thread (createImageBitmap): a frame then only uploads it. 0 when
// the browser has no such decoder (the page is decoded in a frame, as on a phone without threads).
// A page whose file is still on its way (the art comes a stage at a time) starts decoding once the page has written
// it.
EM_JS(int, frosting_page_decode_start, (const char* path, int slot), {
    if (typeof createImageBitmap != 'function' || typeof Blob != 'function')
        return 0;
    var pages = Module.frostingPages || (Module.frostingPages = {});
    var file = UTF8ToString(path);
    function decode(bytes) {
        createImageBitmap(new Blob([bytes],
                                   {
                                       type:
                                           'image/png'
                                   }),
                          {premultiplyAlpha : 'none', colorSpaceConversion : 'none'})
            .then(function(b) {
                if (pages[slot])
                    pages[slot] = {state : 1, bitmap : b};
                else
                    b.close(); // let go meanwhile (decoded in a frame after all)
            })
            .catch(function() { pages[slot] = {state : -1}; });
    }
    // the first page, decoded by the page as it arrived
    var first = Module.frostingFirstPage;
    if (first && first.bitmap && first.path == file) {
        Module.frostingFirstPage = null;
        pages[slot] = {state : 1, bitmap : first.bitmap};
        return 1;
    }
    var coming = Module.frostingPartState && Module.frostingWhenIn && Module.frostingPartState('file', file) == 1;
    if (coming) {
        pages[slot] = {state : 2};
        Module.frostingWhenIn(
            file, function() {
                var bytes;
                try {
                    bytes = FS.readFile(file);
                } catch (e) {
                    if (pages[slot])
                        pages[slot] = {state : -1}; // its part failed
                    return;
                }
                if (pages[slot]) {
                    pages[slot] = {state : 0};
                    decode(bytes);
                }
            });
        return 1;
    }
    var bytes;
    try {
        bytes = FS.readFile(file);
    } catch (e) {
        return 0;
    }
    pages[slot] = {state : 0};
    decode(bytes);
    return 1;
});
// 0 still decoding, 1 ready, -1 failed, 2 its file still on its way.
EM_JS(int, frosting_page_state, (int slot), {
    var p = (Module.frostingPages || {})[slot];
    return p ? p.state : -1;
});
// Copies the decoded page into a texture of its size, as decoded (straight alpha, no colour conversion).
EM_JS(int, frosting_page_upload, (int slot, int texture, int w, int h), {
    var p = (Module.frostingPages || {})[slot];
    var b = p && p.bitmap;
    if (!b || b.width != w || b.height != h || !GL.textures[texture])
        return 0;
    var gl = GLctx;
    gl.bindTexture(gl.TEXTURE_2D, GL.textures[texture]);
    gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
    gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, gl.RGBA, gl.UNSIGNED_BYTE, b);
    gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.BROWSER_DEFAULT_WEBGL);
    return 1;
});
// The alpha of `rows` rows from y0 of a decoded page, one byte a pixel, into dst (the picture shapes' strips).
EM_JS(int, frosting_page_alpha_rows, (int slot, int y0, int rows, uint8_t* dst), {
    var p = (Module.frostingPages || {})[slot];
    if (!p || !p.bitmap)
        return 0;
    var w = p.bitmap.width;
    // a canvas of one strip: each call draws only its rows, so no frame draws the whole page
    if (!p.ctx || p.ctx.canvas.height != rows) {
        var c = typeof OffscreenCanvas == 'function' ? new OffscreenCanvas(w, rows) : document.createElement('canvas');
        c.width = w;
        c.height = rows;
        p.ctx = c.getContext('2d', {willReadFrequently : true});
        if (!p.ctx)
            return 0;
    }
    p.ctx.clearRect(0, 0, w, rows);
    p.ctx.drawImage(p.bitmap, 0, y0, w, rows, 0, 0, w, rows);
    var px = p.ctx.getImageData(0, 0, w, rows).data;
    for (var i = 0, n = w * rows; i < n; ++i)
        HEAPU8[dst + i] = px[i * 4 + 3];
    return 1;
});
// Asked once, as the game starts: a first page still decoding then is no longer wanted (the game decodes it itself).
EM_JS(int, frosting_first_page_decoded, (), {
    var first = Module.frostingFirstPage;
    if (first && first.bitmap)
        return 1;
    Module.frostingFirstPageUnwanted = true;
    return 0;
});
EM_JS(void, frosting_page_release, (int slot), {
    var p = (Module.frostingPages || {})[slot];
    if (p && p.bitmap)
        p.bitmap.close();
    if (Module.frostingPages)
        delete Module.frostingPages[slot];
});

namespace engine {

namespace {
class BrowserImages final : public ImageDecoder {
public:
    bool Start(const char* path, int slot) override { return frosting_page_decode_start(path, slot) != 0; }
    State StateOf(int slot) override { return State(frosting_page_state(slot)); }
    bool Upload(int slot, unsigned texture, int w, int h) override {
        return frosting_page_upload(slot, int(texture), w, h) != 0;
    }
    bool AlphaRows(int slot, int y0, int rows, uint8_t* out) override {
        return frosting_page_alpha_rows(slot, y0, rows, out) != 0;
    }
    void Release(int slot) override { frosting_page_release(slot); }
    bool FirstPageDecoded() override { return frosting_first_page_decoded() != 0; }
};
} // namespace

std::unique_ptr<Workers> MakePlatformWorkers() {
    auto workers = std::make_unique<Workers>(Workers::Pumping::OneAFrame);
    workers->SetImages(std::make_unique<BrowserImages>());
    return workers;
}

} // namespace engine
