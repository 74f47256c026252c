import { openBrowser, waitForShow } from './browser.mjs';
import { psnr, readStill } from './desktop_reference.mjs';
import { PNG } from 'pngjs';
import { writeFileSync } from 'node:fs';
const times = process.argv[2];
const b = await openBrowser();
const t0 = Date.now();
await b.page.goto(b.server.url + '?at=' + times + '&size=400x300');
await waitForShow(b.page, () => window.vantle.phase === 'ended' || window.vantle.phase === 'failed', 1800000, 'end');
console.log('took', Date.now() - t0, 'ms');
for (const t of times.split(',')) {
  const d = await b.page.evaluate((ms) => { const f = window.vantle.drawn[ms]; let s=''; for (let i=0;i<f.rgb.length;i+=0x8000) s+=String.fromCharCode(...f.rgb.subarray(i,i+0x8000)); return btoa(s); }, Number(t));
  const rgb = Buffer.from(d, 'base64');
  const ref = readStill(`/tmp/wt21t/ref/${t}.png`);
  const png = new PNG({ width: 400, height: 300 });
  for (let i = 0, j = 0; j < rgb.length; i += 4, j += 3) { png.data[i] = rgb[j]; png.data[i+1] = rgb[j+1]; png.data[i+2] = rgb[j+2]; png.data[i+3] = 255; }
  writeFileSync(`/tmp/wt21t/web_${t}.png`, PNG.sync.write(png));
  console.log(t, psnr(rgb, ref.rgb).toFixed(2));
}
console.log(b.complaints);
await b.close();
