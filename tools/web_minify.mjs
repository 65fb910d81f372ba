// Shrinks what the browser downloads before the first frame, in place.
//
//   node web_minify.mjs js FILE     the program's loader (frosting.js): library members nothing reaches and the
//                                   runtime's calls the page never makes go, then every name is shortened
//                                   (the page reaches the loader only through `Module`)
//   node web_minify.mjs html FILE   the page: its inline script and style, and the blanks between its tags
//
// The parser and the minifier come from the npm tools in tools/node.
import { createRequire } from 'node:module';
import fs from 'node:fs';

const require = createRequire(new URL('./node/package.json', import.meta.url));
const acorn = require('acorn');
const { minify } = require('terser');

// What the loader hands the page on `Module` that neither the page nor the game ever calls: the file system's
// preloading and device calls and the main loop's and canvas' helpers, kept for pages the build does not make.
const kUnusedModuleCalls = new Set([
    'FS_createPreloadedFile', 'FS_createLazyFile', 'FS_createDevice', 'FS_unlink', 'requestFullscreen',
    'requestAnimationFrame', 'setCanvasSize', 'pauseMainLoop', 'resumeMainLoop', 'getUserMedia', 'createContext',
]);

function walk(node, visit, parent) {
    visit(node, parent);
    for (const key in node) {
        const value = node[key];
        if (Array.isArray(value)) {
            for (const child of value) if (child && typeof child.type === 'string') walk(child, visit, node);
        } else if (value && typeof value.type === 'string') {
            walk(value, visit, node);
        }
    }
}

const isString = (node) => node.type === 'Literal' && typeof node.value === 'string';
const keyName = (property) => (property.key.type === 'Identifier' ? property.key.name : String(property.key.value));
// `X.name` or `X["name"]`: the member's name, else null
function memberName(node) {
    if (node.type !== 'MemberExpression') return null;
    if (!node.computed && node.property.type === 'Identifier') return node.property.name;
    return node.computed && isString(node.property) ? node.property.value : null;
}

// One pass: the `Module["name"] = ...` statements of kUnusedModuleCalls, and each member of a top-level object
// (`var FS = {...}`) that nothing names: not `FS.member`, `FS["member"]`, nor `this.member` anywhere. An object
// whose name is used any other way (handed on, indexed by a computed key, as the program's imports are) may have
// any member read, and keeps them all. Returns the source without them and how many went.
function pruneOnce(source) {
    const ast = acorn.parse(source, { ecmaVersion: 2022 });
    const objects = new Map(); // name -> its ObjectExpression
    const cuts = [];
    for (const statement of ast.body) {
        if (statement.type === 'VariableDeclaration') {
            for (const d of statement.declarations)
                if (d.id.type === 'Identifier' && d.init && d.init.type === 'ObjectExpression') objects.set(d.id.name, d.init);
        } else if (statement.type === 'ExpressionStatement' && statement.expression.type === 'AssignmentExpression') {
            const target = statement.expression.left;
            if (target.type === 'MemberExpression' && target.object.type === 'Identifier' &&
                target.object.name === 'Module' && kUnusedModuleCalls.has(memberName(target)))
                cuts.push([statement.start, statement.end]);
        }
    }
    const cutStatement = (node) => cuts.some(([s, e]) => node.start >= s && node.end <= e);
    const escaped = new Set();
    const named = new Map(); // object name -> the member names used on it
    const onThis = new Set();
    walk(ast, (node, parent) => {
        if (cutStatement(node)) return;
        if (node.type === 'MemberExpression') {
            const name = memberName(node);
            if (node.object.type === 'ThisExpression' && name !== null) onThis.add(name);
            if (node.object.type === 'Identifier' && objects.has(node.object.name)) {
                if (name === null) escaped.add(node.object.name);
                else {
                    if (!named.has(node.object.name)) named.set(node.object.name, new Set());
                    named.get(node.object.name).add(name);
                }
            }
            return;
        }
        if (node.type !== 'Identifier' || !objects.has(node.name) || !parent) return;
        if (parent.type === 'MemberExpression' && parent.object === node) return; // counted above
        if (parent.type === 'MemberExpression' && parent.property === node && !parent.computed) return;
        if (parent.type === 'Property' && parent.key === node && !parent.computed && !parent.shorthand) return;
        if (parent.type === 'VariableDeclarator' && parent.id === node) return;
        if (parent.type === 'UnaryExpression' && parent.operator === 'typeof') return;
        escaped.add(node.name);
    });
    for (const [name, object] of objects) {
        if (escaped.has(name)) continue;
        const used = named.get(name) || new Set();
        for (const p of object.properties) {
            if (p.type !== 'Property' || p.computed || used.has(keyName(p)) || onThis.has(keyName(p))) continue;
            const after = /^\s*,/.exec(source.slice(p.end));
            cuts.push([p.start, p.end + (after ? after[0].length : 0)]);
        }
    }
    cuts.sort((a, b) => b[0] - a[0]);
    let out = source;
    for (const [start, end] of cuts) out = out.slice(0, start) + out.slice(end);
    return [out, cuts.length];
}

async function minifyLoader(file) {
    let source = fs.readFileSync(file, 'utf8');
    const before = source.length;
    // what one pass takes away can leave another member unnamed: again until nothing goes
    for (let pass = 0; pass < 20; pass++) {
        const [out, removed] = pruneOnce(source);
        source = out;
        if (!removed) break;
    }
    const result = await minify(source, {
        ecma: 2017,
        toplevel: true,
        compress: { passes: 2 },
        mangle: { reserved: ['Module'] },
        format: { comments: false },
    });
    fs.writeFileSync(file, result.code);
    console.log(`web_minify: ${file}: ${before} -> ${result.code.length} bytes`);
}

function minifyStyle(css) {
    return css
        .replace(/\/\*[\s\S]*?\*\//g, '')
        .replace(/\s+/g, ' ')
        .replace(/\s*([{};,>])\s*/g, '$1')
        .replace(/:\s+/g, ':')
        .replace(/;}/g, '}')
        .trim();
}

async function minifyPage(file) {
    const page = fs.readFileSync(file, 'utf8');
    const pieces = [];
    const pattern = /(<script>)([\s\S]*?)(<\/script>)|(<style>)([\s\S]*?)(<\/style>)/g;
    let at = 0;
    for (let m; (m = pattern.exec(page));) {
        pieces.push(page.slice(at, m.index).replace(/>\s+</g, '><').replace(/^\s+|\s+$/g, ''));
        if (m[1]) {
            // the build table stays a line of its own, as the build wrote it (tools that play the page with
            // another program swap it): taken out before and put back in front, where the script finds it
            let table = '';
            const script = m[2].replace(/^[ \t]*(var build = \{.*?\};\n)/m, (_, line) => {
                table = line;
                return '';
            });
            const result = await minify(script, { ecma: 2017, compress: { passes: 2 }, mangle: true,
                                                  format: { comments: false } });
            pieces.push(m[1] + table + result.code + m[3]);
        } else {
            pieces.push(m[4] + minifyStyle(m[5]) + m[6]);
        }
        at = m.index + m[0].length;
    }
    pieces.push(page.slice(at).replace(/>\s+</g, '><').trim());
    const out = pieces.join('') + '\n';
    fs.writeFileSync(file, out);
    console.log(`web_minify: ${file}: ${page.length} -> ${out.length} bytes`);
}

const [kind, file] = process.argv.slice(2);
if (kind === 'js' && file) await minifyLoader(file);
else if (kind === 'html' && file) await minifyPage(file);
else {
    console.error('usage: web_minify.mjs js|html FILE');
    process.exit(2);
}
