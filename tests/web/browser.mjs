// Browser test of the web build: serves the built folder on a loopback port, drives Debian's Chromium headless
// through playwright-core and checks that the game loads, draws, reaches the menu, opens the cake list on a tap
// of Play and keeps its preferences across a reload, and plays the whole game's input script (two rounds) and the
// ad test screen's script in the page's fast test mode. Screenshots go into the built folder.
//
// usage: node tests/web/browser.mjs [site folder] [output folder]   (exit code 0 when every check passed)
//   defaults: build-web/site (what is served) and build-web (screenshots, web-figures.json)
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const here = path.dirname(new URL(import.meta.url).pathname);
const root = path.resolve(process.argv[2] || path.join(here, '../../build-web/site'));
const out = path.resolve(process.argv[3] || path.dirname(root));
const { chromium } = require(path.join(here, '../../tools/node/node_modules/playwright-core'));

const kTotalBudgetMs = 170_000; // the whole run stops itself before three minutes
const kMenuTimeoutMs = 30_000;
// the game's files come in parts: the splash's first, the menu's next (tools/web_parts.py)
const kFirstPart = '/frosting-start.pack';
const kMenuPart = '/frosting-menu.pack';
const kDownloadBudgetBytes = 1_500_000; // what a first visit is sent (the server's own count of its replies)
// every file the site hosts in its gzip form, the home-screen icons included: what a server without brotli
// would send at most; above the first visit's figure, which goes out as brotli and leaves the icons behind
const kSiteGzipBudgetBytes = 1_600_000;
// wider than the game's 9:16 screen: the game's screen is the whole page, its camera as tall as at 9:16, wider
const kViewport = { width: 400, height: 640 };
const kScale = 2;
const kAdServer = process.env.FROSTING_AD_SERVER || 'https://ads.orvanestudio.example/'; // a high-density phone: the canvas must follow the device pixel ratio

// what the ad server answers after the reload: ads off for this run, so no full-screen ad covers the menu's buttons
const kAdDocument = '{"hide_ads": 1, "serving_affected_version": 0}';

const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript',
    '.wasm': 'application/wasm',
    '.pack': 'application/octet-stream',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
    '.webmanifest': 'application/manifest+json',
};

// Paths the server answers with 404, to stand for a failed download, paths it cuts short (a damaged one), and
// paths it holds back (answered once `release` is called: a part arriving late).
const missing = new Set();
const truncated = new Set();
const heldBack = new Map(); // path: the replies waiting
function release(rel) {
    const waiting = heldBack.get(rel) || [];
    heldBack.delete(rel);
    waiting.forEach((answer) => answer());
}

const encodedSent = new Set(); // the precompressed files the server sent
// What the server sent, one entry a reply: the address, the status and the bytes written (headers and body).
const sent = [];
function serve(dir) {
    // a reply as a static server gives it
    const answer = (req, res, rel) => {
        if (missing.has(rel)) {
            res.writeHead(404).end();
            return;
        }
        if (rel.endsWith('/')) rel += 'index.html';
        const file = path.join(dir, path.normalize(rel));
        if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
            res.writeHead(404).end();
            return;
        }
        // as a static server does: the browser may keep a copy and ask whether it changed (304: it did not)
        const stat = fs.statSync(file);
        const tag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
        const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                          'Cache-Control': 'no-cache', ETag: tag };
        if (truncated.has(rel)) {
            const half = fs.readFileSync(file).subarray(0, Math.floor(fs.statSync(file).size / 2));
            res.writeHead(200, { ...headers, 'Content-Length': half.length }).end(half);
            return;
        }
        if (req.headers['if-none-match'] === tag) {
            res.writeHead(304, { ETag: tag, 'Cache-Control': 'no-cache' }).end();
            return;
        }
        // the compressed form the build wrote beside the file, when the browser takes it (as a static server
        // configured for the site would send it)
        const accepts = String(req.headers['accept-encoding'] || '');
        const encoding = ['br', 'gzip'].find((e) => accepts.includes(e) && fs.existsSync(file + (e === 'br' ? '.br' : '.gz')));
        if (encoding) {
            headers['Content-Encoding'] = encoding;
            headers['Vary'] = 'Accept-Encoding';
            encodedSent.add(`${rel.slice(1)}.${encoding === 'br' ? 'br' : 'gz'}`);
        }
        res.writeHead(200, headers);
        fs.createReadStream(encoding ? file + (encoding === 'br' ? '.br' : '.gz') : file).pipe(res);
    };
    const server = http.createServer((req, res) => {
        const url = new URL(req.url, 'http://x');
        const before = req.socket.bytesWritten;
        res.on('finish', () => sent.push({ url: req.url, status: res.statusCode, bytes: req.socket.bytesWritten - before }));
        const rel = decodeURIComponent(url.pathname);
        if (heldBack.has(rel)) heldBack.get(rel).push(() => answer(req, res, rel));
        else answer(req, res, rel);
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const failures = [];
let passes = 0;
function check(ok, what) {
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
    if (ok) passes++;
    else failures.push(what);
}

// Reads a PNG screenshot's pixels inside the page (the browser decodes it) and summarises a region.
async function regionStats(page, png, region) {
    return page.evaluate(
        async ({ data, region }) => {
            const img = new Image();
            img.src = 'data:image/png;base64,' + data;
            await img.decode();
            const c = document.createElement('canvas');
            c.width = img.width;
            c.height = img.height;
            const g = c.getContext('2d');
            g.drawImage(img, 0, 0);
            const x = Math.round(region.x * img.width), y = Math.round(region.y * img.height);
            const w = Math.round(region.w * img.width), h = Math.round(region.h * img.height);
            const px = g.getImageData(x, y, w, h).data;
            const colours = new Set();
            let lit = 0, cream = 0;
            for (let i = 0; i < px.length; i += 4) {
                colours.add(((px[i] >> 3) << 10) | ((px[i + 1] >> 3) << 5) | (px[i + 2] >> 3));
                if (px[i] + px[i + 1] + px[i + 2] > 60) lit++;
                // the messages' cream background, #FFF4E0
                if (Math.abs(px[i] - 255) + Math.abs(px[i + 1] - 244) + Math.abs(px[i + 2] - 224) < 24) cream++;
            }
            const n = px.length / 4;
            return { colours: colours.size, litFraction: lit / n, creamFraction: cream / n, width: img.width,
                     height: img.height };
        },
        { data: png.toString('base64'), region },
    );
}

// Fraction of pixels that differ clearly between two screenshots of the same size.
async function difference(page, a, b) {
    return page.evaluate(
        async ({ a, b }) => {
            async function pixels(data) {
                const img = new Image();
                img.src = 'data:image/png;base64,' + data;
                await img.decode();
                const c = document.createElement('canvas');
                c.width = img.width;
                c.height = img.height;
                const g = c.getContext('2d');
                g.drawImage(img, 0, 0);
                return g.getImageData(0, 0, img.width, img.height).data;
            }
            const pa = await pixels(a), pb = await pixels(b);
            let changed = 0;
            for (let i = 0; i < pa.length; i += 4)
                if (Math.abs(pa[i] - pb[i]) + Math.abs(pa[i + 1] - pb[i + 1]) + Math.abs(pa[i + 2] - pb[i + 2]) > 48)
                    changed++;
            return changed / (pa.length / 4);
        },
        { a: a.toString('base64'), b: b.toString('base64') },
    );
}

function gzipSize(file) {
    return zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
}

// Raw, gzip and brotli bytes of every file a server hosts from the site folder, largest first.
function siteSizes(dir) {
    const files = [];
    for (const name of fs.readdirSync(dir).sort()) {
        const file = path.join(dir, name);
        if (name.endsWith('.gz') || name.endsWith('.br') || !fs.statSync(file).isFile()) continue;
        const beside = (ext, make) => (fs.existsSync(file + ext) ? fs.statSync(file + ext).size : make());
        files.push({
            name,
            raw: fs.statSync(file).size,
            gzip: beside('.gz', () => gzipSize(file)),
            brotli: beside('.br', () => zlib.brotliCompressSync(fs.readFileSync(file), {
                params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length),
        });
    }
    files.sort((a, b) => b.gzip - a.gzip);
    const sum = (k) => files.reduce((n, f) => n + f[k], 0);
    return { files, raw: sum('raw'), gzip: sum('gzip'), brotli: sum('brotli') };
}

// The whole game, two rounds on a fresh install, played by the shipped input script in the page's test mode
// (?fast=N: the fixed steps of a headless run, N a drawn frame; full-screen ads close by themselves): every scene
// load, both rounds' analytics, the first contest won, and both saved cakes in local storage at the end.
// Screenshots of the contest and its result are taken by the page when the script asks for them.
const kWholeGameScript = 'WholeGame.script';
// the whole game is played on a 20:9 phone held up, with touch, and in a desktop browser's landscape window
const kWholeGameDevices = [
    { name: 'phone 412x915', viewport: { width: 412, height: 915 }, deviceScaleFactor: 1, hasTouch: true,
      isMobile: true },
    { name: 'desktop 1280x800', viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1, hasTouch: false,
      isMobile: false },
];
const kFastSteps = 60;
const kWholeGameTimeoutMs = 120_000;
const kWholeGameShots = ['round1_contest0.png', 'round1_result0.png', 'round2_eaten1.png'];
const kWholeGameLoads = ['Splash', 'MainMenu', 'CakeGamePlay', 'Loading', 'DollCakeGamePlay', // round 1
    'Loading', 'CakeGamePlay', 'Loading', 'MainMenu', // Next, then Home from the kitchen
    'CakeGamePlay', 'Loading', 'DollCakeGamePlay', 'Loading', 'MainMenu']; // round 2, Home in the contest
const kWholeGameEvents = ['making_0_start making_0_start=started', 'doll_0_start doll_0_start=started',
    'doll_0_end doll_0_end=completed', 'making_1_start making_1_start=started',
    'making_1_end making_1_end=completed', 'making_1_start making_1_start=started',
    'doll_1_start doll_1_start=started', 'doll_end doll_end=completed'];

// Plays an input script in a fresh page of its own (no service worker; every address outside the page aborted, so
// the ad server is out of reach as in a headless run and the game starts its networks without a configuration).
// The page takes the screenshots in `wanted` when the script asks for them (each into web-<name>); the run ends
// when `done(game)` holds, `game` being the game's log lines without their time and level. Returns the page (open
// until `close`), the console lines, the game's lines, the shots taken with the game lines seen before each, and
// the wall seconds.
const gameLines = (lines) => lines.map((l) => /^\d+\.\d{3} \[\w+\] (.*)$/.exec(l)).filter(Boolean).map((m) => m[1]);
async function playScript(browser, origin, address, wanted, done, timeoutMs, locale = 'en-US', device = null) {
    const started = Date.now();
    const screen = device ? { viewport: device.viewport, deviceScaleFactor: device.deviceScaleFactor,
                              hasTouch: device.hasTouch, isMobile: device.isMobile }
                          : { viewport: kViewport, deviceScaleFactor: kScale, hasTouch: true, isMobile: true };
    const ctx = await browser.newContext({ ...screen, serviceWorkers: 'block', locale });
    await ctx.route('**/*', (route) => (route.request().url().startsWith(origin + '/') ? route.continue()
                                                                                         : route.abort('blockedbyclient')));
    const page = await ctx.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    page.on('pageerror', (e) => lines.push('page error: ' + e.message));
    const shots = [];
    try {
        await page.goto(origin + address, { waitUntil: 'load' });
        await page.waitForFunction(() => window.Module, null, { timeout: 30_000 });
        await page.evaluate((wanted) => {
            window.frostingShots = [];
            window.Module.onGameScreenshot = (name) => wanted.includes(name) && window.frostingShots.push(name) > 0;
        }, wanted);
        for (const until = Date.now() + timeoutMs; Date.now() < until && !done(gameLines(lines));) {
            await page.waitForTimeout(50);
            const asked = await page.evaluate(() => window.frostingShots.splice(0)).catch(() => []);
            for (const name of asked) {
                const file = path.join(out, 'web-' + (device ? device.name.split(' ')[0] + '-' : '') + path.basename(name));
                const before = gameLines(lines);
                await page.screenshot({ path: file });
                shots.push({ name: path.basename(file), before });
                await page.evaluate(() => window.Module.frostingApp.resume());
            }
            if (lines.some((l) => l.startsWith('page error'))) break;
        }
    } catch (e) {
        await ctx.close();
        throw e;
    }
    return { page, lines, game: () => gameLines(lines), shots, seconds: (Date.now() - started) / 1000,
             close: () => ctx.close() };
}

async function playWholeGame(browser, origin, device) {
    const run = await playScript(browser, origin, `/?script=${kWholeGameScript}&fast=${kFastSteps}`, kWholeGameShots,
        (game) => game.filter((l) => l === 'Loaded scene MainMenu').length >= 3, kWholeGameTimeoutMs, 'en-US', device);
    const { page, lines, game } = run;
    const count = (text) => game().filter((l) => l === text).length;
    const shots = run.shots.map((s) => s.name);
    try {
        const seconds = run.seconds.toFixed(1);
        const gameSeconds = await page.evaluate(() => window.Module.frostingApp.gameTime()).catch(() => 0);
        console.log(`whole game, ${device.name}: ${gameSeconds.toFixed(0)} game seconds in ${seconds} s ` +
                    `(${kFastSteps} steps a frame); screenshots ${shots.join(' ') || 'none'}`);
        // the game's screen is the whole canvas: no bands above and below, the banner on the bottom edge
        const want = [Math.round(device.viewport.width * device.deviceScaleFactor),
                      Math.round(device.viewport.height * device.deviceScaleFactor)];
        const screen = await page.evaluate(() => window.Module.frostingApp.screen()).catch(() => [0, 0]);
        check(screen[0] === want[0] && screen[1] === want[1],
              `${device.name}: the game's screen is the whole viewport (${screen.join('x')}, the canvas ${want.join('x')})`);
        const refused = game().filter((l) => / is (off the screen|under )/.test(l));
        check(refused.length === 0, `${device.name}: every press of the script reached what it aimed at${refused.map((l) => ': ' + l).join('')}`);
        const loads = game().filter((l) => l.startsWith('Loaded scene ')).map((l) => l.slice(13));
        check(loads.join(' ') === kWholeGameLoads.join(' '),
              `${device.name}: the whole game's script plays two rounds, every scene loaded in order (${loads.join(' ')})`);
        const events = game().filter((l) => l.startsWith('analytics ')).map((l) => l.slice(10));
        check(events.join('|') === kWholeGameEvents.join('|'),
              `the analytics events of both rounds (${events.length}: ${events.join(', ')})`);
        const results = game().filter((l) => l === 'player1 won' || l === 'player2 won');
        check(results.length === 4 && results[0] === 'player1 won' && results[1] === 'player1 won' &&
              count('Cake eaten up') === 2, `the first contest is won and both cakes are eaten up (${results.join(', ')})`);
        const prefs = await page.evaluate(() => JSON.parse(window.localStorage.getItem('frosting.prefs') || '{}'));
        const cakeKeys = [];
        for (const cake of [0, 1])
            for (const layer of [0, 1, 2])
                for (const slot of [0, 1, 2]) cakeKeys.push(`BakeCake${layer}_${slot}_${cake}`);
        const missingKeys = cakeKeys.filter((k) => !Number.isInteger(prefs[k]));
        check(prefs.BakeCakeTotal === 2 && missingKeys.length === 0 && prefs.CurrentCake === 1,
              `${device.name}: local storage holds both saved cakes and "CurrentCake" 1 (BakeCakeTotal ${prefs.BakeCakeTotal}, ` +
              `CurrentCake ${prefs.CurrentCake}${missingKeys.length ? ', missing ' + missingKeys.join(' ') : ''})`);
        check(shots.length === kWholeGameShots.length, `the page took the script's contest screenshots (${shots.length})`);
        const problems = game().filter((l) => l.includes('scenes/') || l.startsWith('page address') ||
                                             l.includes('input script'));
        const errors = lines.filter((l) => l.startsWith('page error'));
        check(problems.length === 0 && errors.length === 0,
              `no scene problem, refused argument or script error in the playthrough${[...problems, ...errors].map((l) => ': ' + l).join('')}`);
        if (process.env.FROSTING_WEB_LOG) for (const l of lines) console.log('  | ' + l);
    } finally {
        await run.close();
    }
}

// The ad test screen opened on its own, played by its shipped script with its simulated networks: round robin's
// two interstitials (one from each network) and a rewarded video before the inspector's picture, a typed
// placement that is not a number refused, offline the no-network panel with Retry alone (a page cannot quit),
// and Retry online back to the splash with the screen's manager the only one (a second would start its networks
// again).
const kAdScreenFastSteps = 30;
const kAdScreenAddress = `/?scene=AdDemo&script=AdDemo.script&ad-sim=AdDemo.adsim&fast=${kAdScreenFastSteps}`;
const kAdScreenTimeoutMs = 60_000;
const kAdScreenShots = ['addemo_inspector.png', 'addemo_offline.png'];
const kAdScreenAfterSplash = 2; // game seconds the splash plays before the managers are counted
const kRewardLine = 'Rewarded Video Completed! Here is the Reward!';
const kManagerStarts = 'Initialization Start';
// the configuration request aborted (no ad server here) is the one error the run expects
const kExpectedErrors = ["ERROR: Couldn't download the json. the request failed (no reply)"];

async function playAdTestScreen(browser, origin) {
    const started = Date.now();
    // in a Spanish browser: the game speaks the family's language (the ad test screen itself stays QA's English)
    const run = await playScript(browser, origin, kAdScreenAddress, kAdScreenShots,
        (game) => game.includes('Loaded scene Splash'), kAdScreenTimeoutMs, 'es-ES');
    const { page, lines, game } = run;
    const count = (text) => game().filter((l) => l === text).length;
    const starts = () => game().filter((l) => l.startsWith(kManagerStarts)).length;
    try {
        // a second manager would start its networks within its first frames on the splash: give it the time
        const splash = lines.map((l) => /^(\d+\.\d{3}) \[\w+\] Loaded scene Splash$/.exec(l)).find(Boolean);
        const gameTime = () => page.evaluate(() => window.Module.frostingApp.gameTime()).catch(() => 0);
        for (const until = Date.now() + 10_000; splash && Date.now() < until;) {
            if ((await gameTime()) >= Number(splash[1]) + kAdScreenAfterSplash) break;
            await page.waitForTimeout(50);
        }
        const language = await page.evaluate(() => window.Module.frostingLanguage).catch(() => undefined);
        check(language === 'es', `a browser asking for Spanish gets the Spanish texts (${language})`);
        const shots = run.shots.map((s) => s.name);
        console.log(`ad test screen: ${(await gameTime()).toFixed(0)} game seconds in ${((Date.now() - started) / 1000).toFixed(1)} s ` +
                    `(${kAdScreenFastSteps} steps a frame); screenshots ${shots.join(' ') || 'none'}`);
        check(count(kRewardLine) === 1 && count('"0x" is not a placement number: nothing was asked') === 1,
              'the ad test screen pays the rewarded video and refuses the typed placement "0x"');
        // the inspector's picture comes after round robin's interstitial from each network and the reward
        const inspector = run.shots.find((s) => s.name === 'web-addemo_inspector.png');
        const shown = (inspector ? inspector.before : []).filter((l) => l.startsWith('SUCCESS: Showing interstitial ad'));
        const drawn = inspector ? await regionStats(page, fs.readFileSync(path.join(out, inspector.name)),
                                                    { x: 0.1, y: 0.1, w: 0.8, h: 0.8 }) : { colours: 0 };
        check(inspector && inspector.before.includes('RoundRobin') && inspector.before.includes(kRewardLine) &&
              shown.length === 2 && shown[0].includes('Admob') && shown[1].includes('Unity') && drawn.colours > 8,
              `the inspector's screenshot is taken after two round-robin interstitials ` +
              `(${shown.map((l) => l.split(' ')[4]).join(', ')}) and the rewarded video (${drawn.colours} colours)`);
        const panel = game().filter((l) => l.startsWith('No network: '));
        check(panel.length === 1 && panel[0] === 'No network: the panel offers Retry alone' &&
              shots.includes('web-addemo_offline.png'),
              `offline the no-network panel shows Retry alone, no Quit in a page (${panel.join(' | ') || 'no panel'})`);
        const loads = game().filter((l) => l.startsWith('Loaded scene ')).map((l) => l.slice(13));
        check(loads[0] === 'AdDemo' && loads[1] === 'Splash' && starts() === 1,
              `Retry online goes back to the splash with one ad manager (${loads.join(' ')}; ` +
              `${starts()} network start-up)`);
        const errors = lines.filter((l) => l.startsWith('page error') || / \[error\] /.test(l))
            .filter((l) => !kExpectedErrors.some((e) => l.endsWith('[error] ' + e)));
        const problems = game().filter((l) => l.includes('scenes/') || l.startsWith('page address') ||
                                             l.includes('input script') || l.includes('script line'));
        check(errors.length === 0 && problems.length === 0,
              `no error, refused argument or script problem on the ad test screen${[...errors, ...problems].map((l) => ': ' + l).join('')}`);
        if (process.env.FROSTING_WEB_LOG) for (const l of lines) console.log('  | ' + l);
    } finally {
        await run.close();
    }
}

// A first visit and a second one online in a fresh profile, as on a phone (no routes here: they would switch the
// browser's own cache off), counted in what the server actually wrote: every address sent once on the first visit
// (a 304 carries no file), under the download budget, and next to nothing on the second while nothing changed.
const kSecondVisitBudgetBytes = 50_000;
const kFirstPartBudgetBytes = 300_000;
const packs = () => fs.readdirSync(root).filter((f) => /^frosting-\w+\.pack$/.test(f));
async function countDownloads(browser, origin) {
    const ctx = await browser.newContext({ viewport: kViewport, deviceScaleFactor: kScale, hasTouch: true, isMobile: true });
    const page = await ctx.newPage();
    const drawn = async () => {
        await page.waitForFunction(() => window.Module && window.Module.firstFrameAt > 0, null, { timeout: 30_000 });
        return page.evaluate(() => window.Module.firstFrameAt);
    };
    const visit = async () => {
        sent.length = 0;
        await page.goto(origin + '/', { waitUntil: 'load' });
        const ms = await drawn();
        // the worker registers once the game draws; the visit is over when it has kept the page's files
        await page.evaluate(async (wanted) => {
            await navigator.serviceWorker.ready;
            for (let i = 0; i < 100; i++) {
                const keys = await (await caches.open('frosting-files')).keys();
                // every part in (a scene not in the table needs them all), each big file kept
                if (window.Module.frostingPartState('scene', '') === 0 &&
                    keys.filter((k) => k.url.includes('?v=')).length >= wanted && keys.length >= wanted + 6) return;
                await new Promise((r) => setTimeout(r, 50));
            }
        }, 2 + packs().length);
        await page.waitForTimeout(200);
        return { ms, replies: sent.splice(0) };
    };
    try {
        const first = await visit();
        const second = await visit();
        const total = (replies) => replies.reduce((n, r) => n + r.bytes, 0);
        const withBody = first.replies.filter((r) => r.status === 200).map((r) => r.url);
        const twice = withBody.filter((u, i) => withBody.indexOf(u) !== i);
        console.log(`first visit: ${first.replies.length} replies, ${(total(first.replies) / 1e6).toFixed(3)} MB, ` +
                    `first frame ${first.ms.toFixed(0)} ms; second visit: ${second.replies.length} replies ` +
                    `(${second.replies.map((r) => `${r.url} ${r.status} ${r.bytes}`).join(', ')}), first frame ${second.ms.toFixed(0)} ms`);
        check(twice.length === 0 && total(first.replies) < kDownloadBudgetBytes,
              `a first visit sends every file once (${withBody.length} files, ${(total(first.replies) / 1e6).toFixed(2)} MB sent` +
              `${twice.length ? '; twice: ' + twice.join(' ') : ''})`);
        const firstPart = first.replies.find((r) => r.url.startsWith(kFirstPart + '?') && r.status === 200);
        check(firstPart && firstPart.bytes < kFirstPartBudgetBytes,
              `the splash's part is under ${kFirstPartBudgetBytes / 1000} KB (${firstPart ? firstPart.bytes : 'none'} bytes sent)`);
        const big = second.replies.filter((r) => /frosting(\.js|\.wasm|-\w+\.pack)/.test(r.url));
        check(total(second.replies) < kSecondVisitBudgetBytes && big.length === 0,
              `a second visit online sends next to nothing while nothing changed (${total(second.replies)} bytes)`);
        return { first: total(first.replies), second: total(second.replies) };
    } finally {
        await ctx.close();
    }
}

async function main() {
    for (const f of ['index.html', 'frosting.js', 'frosting.wasm', kFirstPart.slice(1)])
        if (!fs.existsSync(path.join(root, f))) throw new Error(`${f} is missing in ${root}: build the web version first`);

    const server = await serve(root);
    const origin = `http://127.0.0.1:${server.address().port}`;
    const args = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox'); // Chromium's sandbox refuses root
    const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
    const watchdog = setTimeout(() => {
        console.log('FAIL the browser test ran out of time');
        process.exit(1);
    }, kTotalBudgetMs);

    try {
        const context = await browser.newContext({ viewport: kViewport, deviceScaleFactor: kScale, hasTouch: true,
            isMobile: true });
        const page = await context.newPage();
        const log = [];
        const outside = [];
        const fetched = new Set();
        const adRequests = [];
        let adMode = 'hang';
        const consoleKinds = new Set();
        page.on('console', (m) => {
            log.push(m.text());
            if (/^\d+\.\d{3} \[/.test(m.text())) consoleKinds.add(m.type());
        });
        page.on('pageerror', (e) => log.push('page error: ' + e.message));
        // The page's code and data come from the served folder only. The game's own requests to its ad server
        // (XHR from the fetch client) are expected; they are answered here with a failure so the run stays offline.
        // Addresses the game opens in a new tab are recorded and not loaded.
        const opened = [];
        await context.route('**/*', (route) => {
            const r = route.request();
            const u = r.url();
            // the page's own files, also when its service worker asks for them
            if (u.startsWith(origin + '/')) return route.continue();
            let owner = null;
            try {
                owner = r.frame().page();
            } catch {
                // a new tab's first navigation comes before its frame exists
            }
            if (owner !== page) {
                opened.push(u);
                return route.abort('blockedbyclient');
            }
            if (u.startsWith(origin + '/') || u.startsWith('data:')) return route.continue();
            const adServer = r.resourceType() === 'xhr' && u.startsWith(kAdServer);
            if (!adServer) {
                outside.push(u);
                return route.abort('blockedbyclient');
            }
            adRequests.push(u);
            // first load: the server never answers (the request's time-out); after the reload it answers
            if (adMode === 'hang') return undefined;
            return route.fulfill({ status: 200, contentType: 'application/json', body: kAdDocument,
                headers: { 'Access-Control-Allow-Origin': '*' } });
        });
        page.on('request', (r) => {
            if (r.url().startsWith(origin + '/')) fetched.add(new URL(r.url()).pathname);
        });
        // waits for game time, not wall time: a busy machine draws fewer frames
        const waitGame = async (seconds) => {
            const t0 = await page.evaluate(() => window.Module.frostingApp.gameTime());
            for (const until = Date.now() + 20_000; Date.now() < until;) {
                await page.waitForTimeout(100);
                const t = await page.evaluate(() => window.Module.frostingApp.gameTime()).catch(() => t0);
                if (t >= t0 + seconds) return;
            }
        };
        const waitLog = async (text, timeout) => {
            for (const until = Date.now() + timeout; Date.now() < until;) {
                if (log.some((l) => l.includes(text))) return true;
                await page.waitForTimeout(100);
            }
            return false;
        };

        // --- the page loads and draws ---------------------------------------------------------------------
        // an address carrying a tracking tag and a script named by a path: both left out, the game plays as usual
        await page.goto(origin + '/?utm_source=newsletter&script=..%2Fprefs.script', { waitUntil: 'load' });
        await page.waitForFunction(() => window.Module && window.Module.firstFrameAt > 0, null, { timeout: 30_000 });
        const firstFrameMs = await page.evaluate(() => window.Module.firstFrameAt);
        const canvasSize = await page.evaluate(() => {
            const c = document.getElementById('canvas');
            return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight, dpr: devicePixelRatio };
        });
        check(canvasSize.w === Math.round(canvasSize.cssW * canvasSize.dpr) &&
              canvasSize.h === Math.round(canvasSize.cssH * canvasSize.dpr),
              `canvas drawing buffer follows the window and pixel ratio (${canvasSize.w}x${canvasSize.h})`);
        await page.waitForTimeout(700);
        const splash = await page.screenshot({ path: path.join(out, 'web-splash.png') });
        const splashStats = await regionStats(page, splash, { x: 0.1, y: 0.1, w: 0.8, h: 0.8 });
        check(splashStats.colours > 8 && splashStats.litFraction > 0.2,
              `the splash draws (${splashStats.colours} colours, ${(splashStats.litFraction * 100).toFixed(0)}% lit)`);
        check(await page.evaluate(() => document.getElementById('loading').offsetParent === null),
              'the loading bar is gone once the game draws');

        // --- the menu opens after the intro --------------------------------------------------------------
        check(await waitLog('Loaded scene MainMenu', kMenuTimeoutMs), 'the menu opens after the intro');
        // the program's later half came after the splash's part; nothing the start-up ran was missing from the
        // first half (if this fails, the start-up changed: node tools/web_first_half.mjs measures it again)
        const early = log.filter((l) => l.includes('the later program was needed before it was made'));
        check(fetched.has('/frosting-later.wasm') && early.length === 0,
              `the start-up runs on the program's first half alone${early.map((l) => ': ' + l).join('')}`);
        const leftOut = log.filter((l) => l.includes('page address: '));
        check(leftOut.length === 2 && leftOut.some((l) => l.includes("'utm_source'")) &&
              leftOut.some((l) => l.includes("'script'")) && ![...fetched].some((p) => p.includes('prefs')),
              `an address's unknown option and a script named by a path are left out, nothing fetched for them (${leftOut.length} lines)`);
        await waitGame(3.2); // the buttons grow in
        if (process.env.FROSTING_WEB_LOG) for (const l of log) console.log('  | ' + l);
        const after = (first, second) => {
            const i = log.findIndex((l) => l.includes(first));
            return i >= 0 && log.slice(i + 1).some((l) => l.includes(second));
        };
        check(after('TIME OUT FETCHING JSON', 'Initialization Start'),
              'the ad start-up goes on when the configuration request times out');
        const menu = await page.screenshot({ path: path.join(out, 'web-menu.png') });

        // --- a tap on Play shows the cake list -----------------------------------------------------------
        // Play sits at (0, -1.5) world units of a camera 12.28 units tall each way: just below the centre
        const playY = 0.5 + 1.5 / (2 * 12.28);
        const soundBefore = await page.evaluate(() => window.Module.frostingAudio(true));
        await page.touchscreen.tap(kViewport.width * 0.5, kViewport.height * playY);
        await page.waitForTimeout(200);
        const soundAfter = await page.evaluate(() => window.Module.frostingAudio());
        check(soundBefore.includes('suspended') && soundAfter === 'running',
              `the first tap starts the sound (${soundBefore} -> ${soundAfter})`);
        await page.waitForTimeout(1200);
        const cakes = await page.screenshot({ path: path.join(out, 'web-cakes.png') });
        const changed = await difference(page, menu, cakes);
        check(changed > 0.1, `a tap on Play shows the cake list (${(changed * 100).toFixed(0)}% of the screen changed)`);

        // --- focus and reachability follow the page -----------------------------------------------------
        const app = () => page.evaluate(() => [window.Module.frostingApp.hasFocus(), window.Module.frostingApp.reachable()]);
        const before = await app();
        await context.setOffline(true);
        await page.waitForTimeout(100);
        const offline = await app();
        await context.setOffline(false);
        await page.waitForTimeout(100);
        const online = await app();
        check(before[1] && !offline[1] && online[1], `reachability follows the browser's network (${before[1]}, ${offline[1]}, ${online[1]})`);
        const setHidden = (hidden) => page.evaluate((hidden) => {
            Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
            Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
            document.dispatchEvent(new Event('visibilitychange'));
        }, hidden);
        const held = () => page.evaluate(() => window.Module.frostingApp.soundHeld());
        const heldBefore = await held();
        await setHidden(true);
        const hiddenFocus = (await app())[0];
        const heldHidden = await held();
        await page.screenshot({ path: path.join(out, 'web-hidden.png') });
        await setHidden(false);
        const shownFocus = (await app())[0];
        const heldShown = await held();
        check(!heldBefore && heldHidden && !heldShown,
              `a hidden tab holds every sound, which goes on when it shows again (${heldBefore}, ${heldHidden}, ${heldShown})`);
        await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
        const blurFocus = (await app())[0];
        await page.evaluate(() => window.dispatchEvent(new FocusEvent('focus')));
        const backFocus = (await app())[0];
        check(before[0] && !hiddenFocus && shownFocus && !blurFocus && backFocus,
              `focus follows page visibility and window focus (${before[0]}, ${hiddenFocus}, ${shownFocus}, ${blurFocus}, ${backFocus})`);

        // --- a reload keeps the preferences --------------------------------------------------------------
        await page.evaluate(() => window.Module.frostingPrefs.set('WebCheck', 42));
        await page.waitForTimeout(300);
        const saved = await page.evaluate(() => window.localStorage.getItem('frosting.prefs'));
        check(saved !== null && JSON.parse(saved).WebCheck === 42, 'the game writes its preferences to local storage');
        // a value put into the storage by hand must reach the game after the reload too
        await page.evaluate(() => {
            const doc = JSON.parse(window.localStorage.getItem('frosting.prefs') || '{}');
            doc.WebHand = 7;
            doc.WebBad = true; // not a whole number: dropped alone, the rest kept
            window.localStorage.setItem('frosting.prefs', JSON.stringify(doc));
        });
        log.length = 0;
        adMode = 'answer';
        await page.reload({ waitUntil: 'load' });
        await page.waitForFunction(() => window.Module && window.Module.frostingPrefs, null, { timeout: 30_000 });
        const kept = await page.evaluate(() => [window.Module.frostingPrefs.get('WebCheck', -1),
            window.Module.frostingPrefs.get('WebHand', -1)]);
        check(kept[0] === 42 && kept[1] === 7, `a reload keeps the preferences (read back ${kept.join(', ')})`);
        const badKey = await page.evaluate(() => [window.Module.frostingPrefs.get('WebBad', -1),
            window.localStorage.getItem('frosting.prefs.damaged') !== null]);
        check(badKey[0] === -1 && badKey[1], 'a saved value that is not a whole number is dropped alone, and the saved text is kept aside');
        const fetchedDoc = await waitLog(`Fetched the ad configuration (${kAdDocument.length} bytes)`, 10_000);
        check(fetchedDoc && after('Fetched the ad configuration', 'Initialization Start'),
              'the ad start-up goes on with the configuration the server sent');

        // --- the mouse works as well as touch --------------------------------------------------------------
        check(await waitLog('Loaded scene MainMenu', kMenuTimeoutMs), 'the menu opens again after the reload');
        await waitGame(3.2);
        const menu2 = await page.screenshot();
        await page.mouse.click(kViewport.width * 0.5, kViewport.height * playY);
        await page.waitForTimeout(1200);
        const cakes2 = await page.screenshot({ path: path.join(out, 'web-cakes-mouse.png') });
        const changed2 = await difference(page, menu2, cakes2);
        check(changed2 > 0.1, `a mouse click on Play shows the cake list (${(changed2 * 100).toFixed(0)}% changed)`);

        // --- the privacy-policy link opens in a new tab ------------------------------------------------------
        // its button rests near (-4.2, -8.8) world units (kept clear of the banner), its lower part below the open cake
        // list; the game's screen is the page, 12.28 units up and down from the middle
        const halfWidth = 12.28 * kViewport.width / kViewport.height;
        const tabs = [];
        context.on('page', (p) => tabs.push(p));
        const atWorld = (x, y) => [kViewport.width * (0.5 + x / (2 * halfWidth)), kViewport.height * (0.5 - y / (2 * 12.28))];
        log.length = 0;
        await page.mouse.click(...atWorld(-4.2, -9.4));
        // a grown-up's gate stands first: its three number buttons sit at x -3, 0, 3 and y -1.6 world units
        check(await waitLog("grown-up's gate: numbers", 3000) && opened.length === 0,
              'the privacy-policy link asks the grown-up\'s gate first and opens nothing yet');
        await page.waitForTimeout(300);
        await page.screenshot({ path: path.join(out, 'web-gate.png') });
        const gateLine = log.find((l) => l.includes("grown-up's gate: numbers")) || '';
        const g = /numbers (\d) (\d) (\d), the one asked for is (\d)/.exec(gateLine);
        const right = g ? [g[1], g[2], g[3]].indexOf(g[4]) : 1;
        await page.mouse.click(...atWorld([-3, 0, 3][right], -1.6));
        for (let i = 0; i < 50 && (opened.length === 0 || tabs.length === 0); i++) await page.waitForTimeout(100);
        const opener = tabs.length ? await tabs[0].evaluate(() => window.opener === null).catch(() => null) : null;
        check(opened.some((u) => u.startsWith('https://orvanestudio.example/privacy')) && tabs.length === 1,
              `the grown-up's right answer opens the privacy-policy page in a new tab (${opened.join(' ') || 'nothing opened'}; opener cut: ${opener})`);
        for (const t of tabs) await t.close();
        await page.bringToFront(); // a tab left in front would stop this page's frames

        // --- the page: favicon, manifest, plain console lines ---------------------------------------------------
        check(fetched.has('/favicon.svg') || (await page.evaluate(() => fetch('favicon.svg').then((r) => r.ok))),
              'the page has a favicon');
        const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()).catch(() => null));
        check(manifest && manifest.display === 'fullscreen' && manifest.orientation === 'portrait' &&
              manifest.icons.length >= 2, 'the page has a web app manifest (full screen, portrait, icons)');
        check(consoleKinds.size === 1 && consoleKinds.has('info') && !log.some((l) => l.includes('<color')),
              `game log lines reach the console as plain info lines (${[...consoleKinds].join(', ')})`);

        // --- a lost WebGL context shows a message, and comes back drawing ------------------------------------------
        await page.evaluate(() => {
            window.frostingLose = document.getElementById('canvas').getContext('webgl').getExtension('WEBGL_lose_context');
            window.frostingLose.loseContext();
        });
        await page.waitForTimeout(400);
        const lostShot = await page.screenshot({ path: path.join(out, 'web-context-lost.png') });
        const lostStats = await regionStats(page, lostShot, { x: 0, y: 0, w: 1, h: 1 });
        const lostKind = await page.evaluate(() => !document.getElementById('message').hidden &&
            document.getElementById('message').dataset.kind);
        check(lostKind === 'lost' && lostStats.creamFraction > 0.5,
              `a lost WebGL context shows its message (${lostKind}, ${(lostStats.creamFraction * 100).toFixed(0)}% message)`);
        const linesBeforeRestore = log.length;
        await page.evaluate(() => window.frostingLose.restoreContext());
        await page.waitForTimeout(1200);
        const foreign = log.slice(linesBeforeRestore).filter((l) => l.includes('does not belong to this context'));
        check(foreign.length === 0,
              `the restored context draws without touching the lost one's objects (${foreign.length} warnings${foreign.length ? ': ' + foreign[0] : ''})`);
        const backShot = await page.screenshot({ path: path.join(out, 'web-context-restored.png') });
        const backStats = await regionStats(page, backShot, { x: 0.1, y: 0.1, w: 0.8, h: 0.8 });
        const messageGone = await page.evaluate(() => document.getElementById('message').hidden);
        check(messageGone && backStats.colours > 8 && backStats.creamFraction < 0.5,
              `the restored context draws the game again (${backStats.colours} colours, message hidden: ${messageGone})`);

        // --- a second visit with the network cut off still plays ------------------------------------------------
        const keptFiles = await page.evaluate(async () => {
            await navigator.serviceWorker.ready;
            for (let i = 0; i < 50; i++) {
                const c = await caches.open('frosting-files');
                const keys = await c.keys();
                if (keys.length >= 6) return keys.length;
                await new Promise((r) => setTimeout(r, 100));
            }
            return 0;
        }).catch(() => 0);
        check(keptFiles >= 6, `the service worker keeps the game's files (${keptFiles})`);
        log.length = 0;
        adMode = 'hang';
        await context.setOffline(true);
        await page.reload({ waitUntil: 'load' }).catch(() => undefined);
        const offlinePlays = await waitLog('Loaded scene MainMenu', kMenuTimeoutMs);
        const offlineShot = await page.screenshot({ path: path.join(out, 'web-offline.png') });
        const offlineStats = await regionStats(page, offlineShot, { x: 0.1, y: 0.1, w: 0.8, h: 0.8 });
        check(offlinePlays && offlineStats.colours > 8,
              `a second visit with the network off loads from the kept files and plays (${offlineStats.colours} colours)`);
        await context.setOffline(false);

        // --- the page's failure messages --------------------------------------------------------------------------
        const failure = async (what, prepare, expectKind, retry) => {
            const ctx = await browser.newContext({ viewport: kViewport, deviceScaleFactor: kScale, serviceWorkers: 'block' });
            const p = await ctx.newPage();
            await prepare(ctx, p);
            await p.goto(origin + '/', { waitUntil: 'load' });
            await p.waitForTimeout(1500);
            const shot = await p.screenshot({ path: path.join(out, `web-fail-${expectKind}.png`) });
            const stats = await regionStats(p, shot, { x: 0, y: 0, w: 1, h: 1 });
            const state = await p.evaluate(() => {
                const m = document.getElementById('message');
                return { shown: !m.hidden, kind: m.dataset.kind, retry: !document.getElementById('retry').hidden,
                         title: document.getElementById('message-title').textContent,
                         bar: document.getElementById('loading').offsetParent !== null };
            });
            check(state.shown && state.kind === expectKind && state.retry === retry && !state.bar &&
                  stats.creamFraction > 0.5,
                  `${what}: "${state.title}" shown${retry ? ' with a retry' : ''}, no loading bar left (${(stats.creamFraction * 100).toFixed(0)}% message)`);
            await ctx.close();
        };
        await failure('WebGL disabled', (ctx) => ctx.addInitScript(() => {
            const get = HTMLCanvasElement.prototype.getContext;
            HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
                return /webgl/.test(kind) ? null : get.call(this, kind, ...rest);
            };
        }), 'webgl', false);
        missing.add(kFirstPart);
        await failure("the splash's part missing", async () => {}, 'download', true);
        missing.clear();
        truncated.add(kFirstPart);
        await failure("the splash's part cut short", async () => {}, 'damaged', true);
        truncated.clear();
        truncated.add('/frosting.wasm');
        await failure('the program cut short', async () => {}, 'damaged', true);
        truncated.clear();

        // --- a part arriving late: the splash waits for the menu's; one that never comes is said so, with a retry --
        {
            const ctx = await browser.newContext({ viewport: kViewport, deviceScaleFactor: kScale, hasTouch: true,
                isMobile: true, serviceWorkers: 'block' });
            const p = await ctx.newPage();
            const lines = [];
            p.on('console', (m) => lines.push(m.text()));
            const menus = () => gameLines(lines).filter((l) => l === 'Loaded scene MainMenu').length;
            heldBack.set(kMenuPart, []);
            // ten steps a frame: the splash's 6.1 s are over in well under a second
            await p.goto(origin + '/?fast=10', { waitUntil: 'load' });
            await p.waitForFunction(() => window.Module && window.Module.firstFrameAt > 0, null, { timeout: 30_000 });
            await p.waitForTimeout(2000);
            const waitShot = await p.screenshot({ path: path.join(out, 'web-part-waiting.png') });
            const waitStats = await regionStats(p, waitShot, { x: 0.1, y: 0.1, w: 0.8, h: 0.8 });
            const waited = menus() === 0 && gameLines(lines).includes('Loaded scene Splash');
            // the held reply and every retry answered with nothing
            missing.add(kMenuPart);
            release(kMenuPart);
            const said = await p.waitForFunction(() => document.getElementById('message').dataset.kind === 'download',
                null, { timeout: 15_000 }).then(() => true, () => false);
            const failShot = await p.screenshot({ path: path.join(out, 'web-part-failed.png') });
            const failStats = await regionStats(p, failShot, { x: 0, y: 0, w: 1, h: 1 });
            const retry = await p.evaluate(() => !document.getElementById('retry').hidden);
            missing.clear();
            await p.click('#retry');
            for (let i = 0; i < 200 && menus() === 0; i++) await p.waitForTimeout(100);
            check(waited && waitStats.colours > 8,
                  `the splash waits for a part that is late, still drawn (${waitStats.colours} colours), no menu before it`);
            check(said && retry && failStats.creamFraction > 0.5 && menus() === 1,
                  `a part that never comes shows "the game did not arrive" with a retry (${(failStats.creamFraction * 100).toFixed(0)}% message), ` +
                  `and the retry plays on to the menu`);
            await ctx.close();
        }

        // --- the program's later half held back: the splash's first seconds run on the first half alone ---------
        // (a start-up path missing from tools/web-first-half.txt would make the page fetch the later half itself)
        {
            const ctx = await browser.newContext({ viewport: kViewport, deviceScaleFactor: kScale, hasTouch: true,
                isMobile: true, serviceWorkers: 'block' });
            const p = await ctx.newPage();
            const lines = [];
            p.on('console', (m) => lines.push(m.text()));
            heldBack.set('/frosting-later.wasm', []);
            await p.goto(origin + '/', { waitUntil: 'load' });
            // a page that needs the later half waits for it (the server holds it): asked only while it answers
            const early = () => lines.filter((l) => l.includes('the later program was needed before it was made'));
            const drawnAt = async () => Promise.race([
                p.evaluate(() => (window.Module && window.Module.firstFrameAt) || 0).catch(() => 0),
                new Promise((resolve) => setTimeout(() => resolve(0), 300))]);
            let drawn = 0;
            for (const until = Date.now() + 30_000; !early().length && !drawn && Date.now() < until;) {
                drawn = await drawnAt();
                if (!drawn) await p.waitForTimeout(100);
            }
            for (const until = Date.now() + 2000; drawn && !early().length && Date.now() < until;)
                await p.waitForTimeout(100);
            release('/frosting-later.wasm');
            check(drawn > 0 && early().length === 0 && gameLines(lines).includes('Loaded scene Splash'),
                  `the splash plays its first seconds before the program's later half has come${early().map((l) => ': ' + l).join('')}`);
            await ctx.close();
        }

        // --- JavaScript off: the page says what it needs -------------------------------------------------------
        {
            const ctx = await browser.newContext({ viewport: kViewport, javaScriptEnabled: false });
            const p = await ctx.newPage();
            await p.goto(origin + '/', { waitUntil: 'load' });
            const shot = await p.screenshot({ path: path.join(out, 'web-noscript.png') });
            const stats = await regionStats(page, shot, { x: 0, y: 0, w: 1, h: 1 });
            // without its message the page would be the bare canvas and a loading bar on a beige ground
            check(stats.creamFraction > 0.5,
                  `with JavaScript off the page says it needs it (${(stats.creamFraction * 100).toFixed(0)}% message)`);
            await ctx.close();
        }

        // --- a phone held sideways plays sideways, and turned upright mid-play the game follows ------------------
        {
            const ctx = await browser.newContext({ viewport: { width: 740, height: 360 }, deviceScaleFactor: 2,
                hasTouch: true, isMobile: true, serviceWorkers: 'block' });
            const p = await ctx.newPage();
            await p.goto(origin + '/', { waitUntil: 'load' });
            await p.waitForFunction(() => window.Module && window.Module.firstFrameAt > 0, null, { timeout: 30_000 });
            const sideways = await p.evaluate(() => window.Module.frostingApp.screen());
            await p.screenshot({ path: path.join(out, 'web-landscape.png') });
            await p.setViewportSize({ width: 360, height: 740 });
            await p.waitForFunction(() => window.Module.frostingApp.screen()[1] === 1480, null, { timeout: 5_000 })
                .catch(() => undefined);
            const upright = await p.evaluate(() => window.Module.frostingApp.screen());
            const reloads = await p.evaluate(() => performance.getEntriesByType('navigation').length);
            check(sideways.join('x') === '1480x720' && upright.join('x') === '720x1480' && reloads === 1,
                  `a phone plays held sideways and follows a turn upright without a reload (${sideways.join('x')}, then ${upright.join('x')})`);
            await ctx.close();
        }

        // --- each file downloaded once, and not again while it is unchanged --------------------------------------
        const bytesSent = await countDownloads(browser, origin);

        // --- the whole game, two rounds, in the page's test mode ------------------------------------------------
        for (const device of kWholeGameDevices)
            await playWholeGame(browser, origin, device);

        // --- the ad test screen, opened on its own, in the page's test mode -------------------------------------
        await playAdTestScreen(browser, origin);

        // --- nothing from outside, the figures ------------------------------------------------------------
        check(outside.length === 0, `nothing downloads from outside the served folder${outside.length ? ': ' + outside.join(' ') : ''}`);
        check(adRequests.length > 0, 'the game asks its ad server for the configuration through the fetch client');
        const errors = log.filter((l) => l.startsWith('page error'));
        check(errors.length === 0, `no script errors${errors.length ? ': ' + errors.join(' | ') : ''}`);
        // the site's size as a visitor downloads it: every hosted file, raw, gzip and brotli (the .gz and .br
        // forms beside the files when the build made them)
        const sizes = siteSizes(root);
        const mib = (n) => (n / 1048576).toFixed(2);
        console.log(`site size: raw ${mib(sizes.raw)} MiB, gzip ${mib(sizes.gzip)} MiB, brotli ${mib(sizes.brotli)} MiB`);
        for (const f of sizes.files)
            console.log(`  ${f.name}: raw ${(f.raw / 1024).toFixed(0)} KiB, gzip ${(f.gzip / 1024).toFixed(0)} KiB, brotli ${(f.brotli / 1024).toFixed(0)} KiB`);
        console.log(`fetched: ${[...fetched].join(' ')}; sent precompressed: ${[...encodedSent].sort().join(' ') || 'none'}`);
        const total = sizes.gzip;
        // what a visitor on a phone waits for: every art page and sound included, it stays under this as art grows
        check(total < kSiteGzipBudgetBytes,
              `the site is under ${(kSiteGzipBudgetBytes / 1e6).toFixed(1)} MB gzip (${(total / 1e6).toFixed(2)} MB)`);
        console.log(`first drawn frame: ${firstFrameMs.toFixed(0)} ms after navigation`);
        fs.writeFileSync(path.join(out, 'web-figures.json'),
            JSON.stringify({ gzipBytes: total, brotliBytes: sizes.brotli, rawBytes: sizes.raw,
                             firstFrameMs: Math.round(firstFrameMs), firstVisitSentBytes: bytesSent.first,
                             secondVisitSentBytes: bytesSent.second }, null, 1) + '\n');
        if (failures.length) {
            console.log('--- page log ---');
            for (const l of log.slice(-40)) console.log(l);
        }
    } finally {
        clearTimeout(watchdog);
        await browser.close();
        server.close();
    }
    console.log(`browser: ${passes} passed, ${failures.length} failed`);
    if (failures.length) process.exit(1);
}

main().catch((e) => {
    console.log('FAIL ' + (e && e.stack ? e.stack : e));
    process.exit(1);
});
