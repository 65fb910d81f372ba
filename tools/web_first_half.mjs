// Measures which functions the browser program runs in its first seconds and writes their digests to
// tools/web-first-half.txt, the list tools/web_split.py keeps in the program's first half. Run it after a change
// to what the game does at start (the browser test says when a start-up needed the later half early):
//
//     scripts/play-web --build-only && node tools/web_first_half.mjs [build-web]
//
// It instruments the whole program (build-web/frosting-named.wasm, each function named by its digest), plays the
// page unsplit in several ways a first visit can go (phone and tablet, upright and on its side, slow link,
// another language, a returning visitor with saved cakes, the ad server answering or not) and takes what every
// one of them called up to a few seconds after its first frame.
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import crypto from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const here = path.dirname(new URL(import.meta.url).pathname);
const { chromium } = require(path.join(here, 'node/node_modules/playwright-core'));

const build = path.resolve(process.argv[2] || path.join(here, '../build-web'));
const listPath = path.join(here, 'web-first-half.txt');
// the later half is asked for once the splash's part is in, and takes well under a second on a slow phone link
const kAfterFirstFrameMs = 2500;
const kAdServer = 'https://ads.orvanestudio.example/';
const kAdDocument = JSON.stringify({ hide_ads: 0, serving_affected_version: 0, ad_show_mechanism: 'roundrobin',
    scenes: [{ name: 'MainMenu', banner_ad: 'admob', banner_ad_position: 1, interstitial_sequence: ['admob', 'unity'],
               rewarded_sequence: ['unity'] }] });

const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'frosting-first-half-'));
const site = path.join(tmp, 'site');
fs.cpSync(path.join(build, 'site'), site, { recursive: true });
for (const f of fs.readdirSync(site)) if (/\.(br|gz)$/.test(f) || f.startsWith('frosting-later.wasm')) fs.rmSync(path.join(site, f));
execFileSync('wasm-split', ['--enable-mutable-globals', '--instrument', path.join(build, 'frosting-named.wasm'),
    '-o', path.join(site, 'frosting.wasm')]);
// the page plays the whole program: the build table names no later half, and the program's new size and version
const page = path.join(site, 'index.html');
const wasm = fs.readFileSync(path.join(site, 'frosting.wasm'));
// (the page may be minified: its table is then a script's object, not JSON)
const entry = (name) => new RegExp(`,?"${name.replace('.', '\\.')}":\\{"?v"?:"[0-9a-f]+","?size"?:\\d+\\}`);
let text = fs.readFileSync(page, 'utf8');
if (!entry('frosting.wasm').test(text)) throw new Error('web_first_half: no build table in ' + page);
text = text.replace(entry('frosting-later.wasm'), '').replace(entry('frosting.wasm'), (m) =>
    `${m.startsWith(',') ? ',' : ''}"frosting.wasm":{"v":"${crypto.createHash('sha256').update(wasm).digest('hex').slice(0, 16)}",` +
    `"size":${wasm.length}}`);
fs.writeFileSync(page, text);
// the functions' digests, in the order the profile counts them
const names = fs.readFileSync(path.join(build, 'frosting-named.wasm.names'), 'utf8').split('\n');

const server = http.createServer((req, res) => {
    let rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.join(site, path.normalize(rel));
    if (!file.startsWith(site + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
        res.writeHead(404).end();
        return;
    }
    const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm' };
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
    fs.createReadStream(file).pipe(res);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;
const args = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args });

const phone = { viewport: { width: 400, height: 640 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
const ways = [
    { name: 'phone, slow link, ad server answers', ctx: phone, slow: true, ads: true },
    { name: 'phone, no ad server', ctx: phone },
    { name: 'tablet, French', ctx: { viewport: { width: 768, height: 1024 }, hasTouch: true, isMobile: true, locale: 'fr-FR' }, ads: true },
    { name: 'desktop on its side', ctx: { viewport: { width: 1280, height: 720 } } },
    { name: 'tall phone, Spanish, returning visitor', ctx: { ...phone, viewport: { width: 360, height: 800 }, locale: 'es-ES' },
      returning: true, ads: true },
];
const called = new Set();
async function profileOf(way) {
    const ctx = await browser.newContext({ ...way.ctx, serviceWorkers: 'block' });
    await ctx.route('**/*', (route) => {
        const u = route.request().url();
        if (u.startsWith(origin + '/')) return route.continue();
        if (way.ads && u.startsWith(kAdServer))
            return route.fulfill({ status: 200, contentType: 'application/json', body: kAdDocument,
                                   headers: { 'Access-Control-Allow-Origin': '*' } });
        return route.abort('blockedbyclient');
    });
    const tab = await ctx.newPage();
    const cdp = await ctx.newCDPSession(tab);
    await cdp.send('Network.enable');
    if (way.slow)
        await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8,
                                                             uploadThroughput: 0.75e6 / 8 });
    const open = async () => {
        await tab.goto(origin + '/', { waitUntil: 'commit' });
        await tab.waitForFunction(() => window.Module && window.Module.firstFrameAt > 0, null, { timeout: 60_000, polling: 5 });
    };
    if (way.returning) {
        // a first visit that plays on into the menu and saves, then the visit that is measured
        await open();
        await tab.waitForTimeout(9000);
    }
    await open();
    await tab.waitForTimeout(kAfterFirstFrameMs);
    const profile = Buffer.from(await tab.evaluate(() => {
        const ex = window.Module.asm;
        const memory = Object.values(ex).find((v) => v instanceof WebAssembly.Memory);
        const size = 1 << 20;
        const at = window.Module._malloc(size);
        const n = ex.__write_profile(at, size);
        return Array.from(new Uint8Array(memory.buffer, at, n));
    }));
    await ctx.close();
    // eight bytes of the module's digest, then for each function the moment it was first called (0: never)
    let count = 0;
    for (let i = 0; 8 + 4 * i + 4 <= profile.length; i++)
        if (profile.readUInt32LE(8 + 4 * i) && names[i]) {
            called.add(names[i]);
            count++;
        }
    console.log(`web_first_half: ${way.name}: ${count} functions`);
}
try {
    for (const way of ways) await profileOf(way);
} finally {
    await browser.close();
    server.close();
    fs.rmSync(tmp, { recursive: true, force: true });
}
fs.writeFileSync(listPath, '# digests of the functions the browser program runs in its first seconds (tools/web_first_half.mjs)\n' +
    [...called].sort().join('\n') + '\n');
console.log(`web_first_half: ${called.size} functions in ${path.relative(process.cwd(), listPath)}`);
