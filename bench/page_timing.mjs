// The page's size in bytes and the time from opening it to the example's proven optimum on
// screen (fo-otimo filled), in headless Chromium, over RUNS openings: a measurement for
// bench/README.md, not a test. Run from the top of the tree after tests/browser/run.sh (which
// installs puppeteer-core):
//   node bench/page_timing.mjs [PAGE] [RUNS]
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';

const require = createRequire(path.resolve('tests/browser/package.json'));
const puppeteer = require('puppeteer-core');
const page_path = path.resolve(process.argv[2] || 'build/web/lavra.html');
const runs = Number(process.argv[3] || 5);
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox'],
});
const times = [];
for (let run = 0; run < runs; ++run) {
  const page = await browser.newPage();
  const start = performance.now();
  await page.goto(pathToFileURL(page_path).href);
  await page.waitForFunction(() => document.getElementById('fo-otimo').textContent !== '',
    { timeout: 60000, polling: 5 });
  times.push(performance.now() - start);
  await page.close();
}
await browser.close();
times.sort((a, b) => a - b);
console.log(`page: ${fs.statSync(page_path).size} bytes`);
console.log(`opening to the example's proven optimum: median ${times[Math.floor(runs / 2)].toFixed(0)} ms, ` +
  `fastest ${times[0].toFixed(0)} ms, slowest ${times[runs - 1].toFixed(0)} ms, ${runs} openings`);
