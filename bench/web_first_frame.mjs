// How soon the browser build draws and how long the main thread is held before the menu: the first drawn frame
// after navigation and the long tasks (over 50 ms, PerformanceObserver 'longtask') up to the menu, on loopback
// and on a slow phone link (1.6 Mbit/s down, 150 ms round trip, the browser's cache off, through Chromium's
// network conditions), each first visit with the service worker allowed and blocked, rounds interleaved, the best
// of each. A second site folder (say a build of the page that downloads everything before it starts) is measured
// in the same run beside the first.
//
// usage: node bench/web_first_frame.mjs [site folder] [other site folder] [--rounds N] [--shots DIR]
//   defaults: build-web/site, 2 rounds; --shots writes the throttled page's bar while it downloads and starts
//   FROSTING_BENCH_DETAIL=1: every visit's long tasks (start+length, ms) and when each file was in
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const here = path.dirname(new URL(import.meta.url).pathname);
const { chromium } = require(path.join(here, '../tools/node/node_modules/playwright-core'));

const args = process.argv.slice(2);
const option = (name, fallback) => {
    const i = args.indexOf(name);
    if (i < 0) return fallback;
    const v = args[i + 1];
    args.splice(i, 2);
    return v;
};
const rounds = Number(option('--rounds', 2));
const shots = option('--shots', null);
const sites = (args.length ? args : [path.join(here, '../build-web/site')]).map((d) => path.resolve(d));

const kSlow = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };
const kMenuTimeoutMs = 40_000;
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.svg': 'image/svg+xml', '.png': 'image/png', '.webmanifest': 'application/manifest+json' };

// A static server as a site would have: the build's precompressed forms when the browser takes them.
function serve(dir) {
    const server = http.createServer((req, res) => {
        let rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
        if (rel.endsWith('/')) rel += 'index.html';
        const file = path.join(dir, path.normalize(rel));
        if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
            res.writeHead(404).end();
            return;
        }
        const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
        const accepts = String(req.headers['accept-encoding'] || '');
        const encoding = ['br', 'gzip'].find((e) => accepts.includes(e) && fs.existsSync(file + (e === 'br' ? '.br' : '.gz')));
        if (encoding) headers['Content-Encoding'] = encoding;
        const body = encoding ? file + (encoding === 'br' ? '.br' : '.gz') : file;
        headers['Content-Length'] = fs.statSync(body).size;
        res.writeHead(200, headers);
        fs.createReadStream(body).pipe(res);
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Long tasks and the moment the menu opens, noted by the page itself from its first script on.
function watch() {
    window.frostingLongTasks = [];
    try {
        new PerformanceObserver((list) => {
            for (const e of list.getEntries()) window.frostingLongTasks.push({ at: e.startTime, ms: e.duration });
        }).observe({ type: 'longtask', buffered: true });
    } catch (e) {
        window.frostingLongTasks = null;
    }
    const info = console.info.bind(console);
    console.info = (...a) => {
        if (!window.frostingMenuAt && String(a[0]).includes('Loaded scene MainMenu')) window.frostingMenuAt = performance.now();
        info(...a);
    };
}

async function visit(browser, origin, { slow, worker, shotPrefix }) {
    const ctx = await browser.newContext({ viewport: { width: 400, height: 640 }, deviceScaleFactor: 2, hasTouch: true,
        isMobile: true, serviceWorkers: worker ? 'allow' : 'block' });
    // the game's own requests to its ad server fail at once, as with no network beyond the site
    await ctx.route((url) => !url.href.startsWith(origin + '/'), (route) => route.abort('blockedbyclient'));
    await ctx.addInitScript(watch);
    const page = await ctx.newPage();
    const cdp = await ctx.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    if (slow) await cdp.send('Network.emulateNetworkConditions', kSlow);
    try {
        await page.goto(origin + '/', { waitUntil: 'commit' });
        if (shotPrefix) {
            await page.waitForFunction(() => document.getElementById('loading-fill').style.width > '3', null, { timeout: 20_000 })
                .catch(() => undefined);
            await page.waitForTimeout(1500);
            await page.screenshot({ path: `${shotPrefix}-downloading.png` });
            await page.waitForFunction(() => document.getElementById('loading').className === 'starting', null,
                { timeout: 20_000, polling: 5 }).then(() => page.screenshot({ path: `${shotPrefix}-starting.png` }))
                .catch(() => undefined);
        }
        await page.waitForFunction(() => window.Module && window.Module.firstFrameAt > 0, null, { timeout: kMenuTimeoutMs });
        await page.waitForFunction(() => window.frostingMenuAt > 0, null, { timeout: kMenuTimeoutMs, polling: 100 });
        const r = await page.evaluate(() => {
            const menu = window.frostingMenuAt;
            const tasks = (window.frostingLongTasks || []).filter((t) => t.at < menu);
            return { firstFrame: window.Module.firstFrameAt, menu, tasks: tasks.length,
                     longest: tasks.reduce((m, t) => Math.max(m, t.ms), 0),
                     detail: tasks.map((t) => `${t.at.toFixed(0)}+${t.ms.toFixed(0)}`).join(' ') + '; files in: ' +
                         performance.getEntriesByType('resource').map((r) =>
                             `${r.name.split('/').pop().split('?')[0]} ${r.responseEnd.toFixed(0)}`).join(', ') };
        });
        if (process.env.FROSTING_BENCH_DETAIL) console.log(`  ${slow ? 'slow' : 'loopback'}: ${r.detail}; first frame ${r.firstFrame.toFixed(0)}`);
        return r;
    } finally {
        await ctx.close();
    }
}

async function main() {
    const servers = await Promise.all(sites.map(serve));
    const origins = servers.map((s) => `http://127.0.0.1:${s.address().port}`);
    const browserArgs = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];
    if (process.getuid && process.getuid() === 0) browserArgs.push('--no-sandbox');
    const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: browserArgs });
    const profiles = [
        { name: 'loopback', slow: false, worker: false },
        { name: 'slow link, worker blocked', slow: true, worker: false },
        { name: 'slow link, worker allowed', slow: true, worker: true },
    ];
    const best = new Map();
    try {
        if (shots) {
            fs.mkdirSync(shots, { recursive: true });
            await visit(browser, origins[0], { slow: true, worker: false, shotPrefix: path.join(shots, 'bar') });
        }
        // the browser's first WebGL context starts its GPU process (half a second here): a phone's browser has
        // one running already, so a visit of its own pays for that first
        await visit(browser, origins[0], { slow: false, worker: false });
        for (let round = 0; round < rounds; round++)
            for (const [i, origin] of origins.entries())
                for (const profile of profiles) {
                    const key = `${i}|${profile.name}`;
                    const r = await visit(browser, origin, profile).catch((e) => ({ error: String(e.message || e) }));
                    const was = best.get(key);
                    if (r.error) {
                        if (!was) best.set(key, r);
                        continue;
                    }
                    best.set(key, !was || was.error ? r : {
                        firstFrame: Math.min(was.firstFrame, r.firstFrame), menu: Math.min(was.menu, r.menu),
                        tasks: Math.min(was.tasks, r.tasks), longest: Math.min(was.longest, r.longest) });
                }
    } finally {
        await browser.close();
        for (const s of servers) s.close();
    }
    console.log(`first drawn frame and long tasks before the menu, best of ${rounds} rounds`);
    for (const [i, site] of sites.entries()) {
        console.log(site);
        for (const profile of profiles) {
            const r = best.get(`${i}|${profile.name}`);
            console.log(r.error ? `  ${profile.name}: ${r.error}` :
                `  ${profile.name}: first frame ${r.firstFrame.toFixed(0)} ms, menu ${r.menu.toFixed(0)} ms, ` +
                `${r.tasks} long tasks before it (longest ${r.longest.toFixed(0)} ms)`);
        }
    }
}

main().catch((e) => {
    console.log('web_first_frame: ' + (e && e.stack ? e.stack : e));
    process.exit(1);
});
