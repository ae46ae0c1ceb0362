// The page opened from disk in Debian's Chromium, headless: for a table of scenarios, set through
// the address, the controls and the file inputs, it must show what lavra-exato prints for the
// same scenario, to the last digit; Stop on a hard table gives an honest stopped answer; no
// request leaves the machine; and the screenshots at desktop and phone widths are not blank.
//
// node tests/browser/page_test.mjs PAGE LAVRA_EXATO SCREENSHOT_FOLDER
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const [pagePath, exatoPath, shotFolder] = process.argv.slice(2);
if (!pagePath || !exatoPath || !shotFolder) {
  console.error('uso: node page_test.mjs PAGINA LAVRA_EXATO PASTA_DAS_IMAGENS');
  process.exit(1);
}
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const examples = path.join(root, 'examples');
const pageUrl = pathToFileURL(path.resolve(pagePath)).href;

let failures = 0;
let checks = 0;
function check(condition, what) {
  ++checks;
  if (!condition) {
    ++failures;
    console.log('FALHOU: ' + what);
  }
}
function same(actual, expected, what) {
  check(actual === expected, what + '\n  pagina:  ' + JSON.stringify(actual) +
    '\n  console: ' + JSON.stringify(expected));
}

// lavra-exato in `folder`, as a planner runs it there.
function console_run(folder, args) {
  const run = spawnSync(path.resolve(exatoPath), args, { cwd: folder, encoding: 'utf8' });
  return { stdout: run.stdout, stderr: run.stderr, status: run.status };
}

// The report's lines without the time taken, which is no result.
function without_time(text) {
  return text.split('\n').filter((line) => !line.startsWith('Tempo de execucao')).join('\n')
    .trimEnd();
}

function console_optimum(stdout) {
  const plan = [...stdout.matchAll(/^Mina \d+=(\d+)/gm)].map((m) => m[1]).join(' ');
  const fo = (stdout.match(/^fo otimo =(\S+)/m) || [])[1] || '';
  const ties = ((stdout.match(/^Planos com esse valor = (.+?)\s*$/m) || [])[1]) || '';
  return { plan, fo, ties };
}

function console_best(stdout) {
  return [...stdout.matchAll(/^(\d+)\) ([\d ]+?) \| fo =(\S+) \|/gm)].map((m) => [m[1], m[2], m[3]]);
}

async function shown(page) {
  return page.evaluate(() => {
    const text = (id) => document.getElementById(id).textContent;
    const best = [...document.querySelectorAll('#melhores-planos tr')].slice(1).map((row) =>
      [...row.children].slice(0, 3).map((cell) => cell.textContent));
    return {
      fo: text('fo-otimo'), plan: text('plano-otimo'), ties: text('empates'),
      report: text('relatorio-texto'), messages: text('mensagens'), best,
      better: document.getElementById('melhores-que-o-plano') ?
        document.getElementById('melhores-que-o-plano').textContent : '',
      chart: document.querySelectorAll('#grafico svg').length,
      marker: (document.querySelector('#grafico [data-fo]:not(.ponto-fronteira) title') || {})
        .textContent || '',
      report_link: document.getElementById('baixar-relatorio').hidden ? '' :
        document.getElementById('baixar-relatorio').href,
      stopped: text('parada'), stopped_plan: text('plano-parado'), progress: text('progresso'),
      targets: [...document.querySelectorAll('#sensibilidade tr')].slice(1).map((row) =>
        [...row.children].map((cell, i) => i === 0 || i > 1 && i < 4 ?
          cell.firstChild.title : cell.textContent)),
    };
  });
}

async function finished(page, timeout = 60000) {
  await page.waitForFunction(() => {
    const line = document.getElementById('progresso').textContent;
    return line === 'Pronto.' || line.startsWith('Parado');
  }, { timeout });
}

// Each scenario: how the page gets it (an address, or actions on the controls), and the
// console's arguments for the same scenario.
const cases = [
  { name: 'o exemplo, sem cenario', hash: '', args: [] },
  { name: 'o endereco do enunciado', hash: '#meta=85&falta=2&excesso=10&fixar=3:7&excluir=5:0',
    args: ['--meta', '85', '--falta', '2', '--excesso', '10', '--fixar', '3=7', '--excluir', '5=0'] },
  { name: 'falta de graca e os 5 melhores', hash: '#meta=100&falta=0&excesso=15&melhores=5',
    args: ['--meta', '100', '--falta', '0'], k: 5 },
  { name: 'excesso de graca, duas exclusoes, uma chave repetida',
    hash: '#meta=60&falta=4&excesso=0&excluir=1:10&excluir=7:12&melhores=3',
    args: ['--meta', '60', '--falta', '4', '--excesso', '0', '--excluir', '1=10', '--excluir', '7=12'],
    k: 3 },
  { name: 'meta com virgula e uma mina fixada pela grade',
    controls: async (page) => {
      await page.$eval('#meta', (field) => { field.value = ''; });
      await page.type('#meta', '70,5');
      await page.click('button[data-chave="2:4"]');
      await page.click('button[data-chave="6:0"]');
      await page.click('button[data-chave="6:0"]');
    },
    args: ['--meta', '70.5', '--fixar', '2=4', '--excluir', '6=0'] },
  { name: 'um plano dado a conferir',
    controls: async (page) => {
      await page.type('#plano', '1 2 3 4 5 6 7');
    },
    args: [], plan: ['1', '2', '3', '4', '5', '6', '7'] },
  { name: 'uma meta que nao e numero', hash: '#meta=noventa', args: ['--meta', 'noventa'],
    refused: true },
];

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--allow-file-access-from-files'],
});
const outside = [];
async function new_page(width) {
  const page = await browser.newPage();
  await page.setViewport({ width, height: 900 });
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    const url = request.url();
    if (/^(file|data|blob):/.test(url)) {
      request.continue();
    } else {
      outside.push(url);
      request.abort();
    }
  });
  page.on('pageerror', (error) => check(false, 'erro na pagina: ' + error.message));
  return page;
}

try {
  for (const c of cases) {
    const page = await new_page(1280);
    await page.goto(pageUrl + (c.hash || ''));
    await finished(page);
    if (c.controls) {
      await c.controls(page);
      await page.click('#calcular');
      await finished(page);
    }
    const got = await shown(page);
    const expected = console_run(examples, c.args);
    if (c.refused) {
      same(expected.status, 1, c.name + ': o console recusa');
      same(got.messages, expected.stderr.trim(), c.name + ': as mensagens');
      same(got.fo, '', c.name + ': sem fo');
      await page.close();
      continue;
    }
    // The files the page asks lavra-exato for are its own, no news to the planner. (The other
    // messages depend on how far each run got in its time, here and on the console alike.)
    check(!/gravados? /.test(got.messages), c.name + ': sem o aviso dos arquivos da pagina: ' + got.messages);
    const optimum = console_optimum(expected.stdout);
    same(got.fo, optimum.fo, c.name + ': fo-otimo');
    same(got.plan, optimum.plan, c.name + ': plano-otimo');
    same(got.ties, optimum.ties, c.name + ': empates');
    same(without_time(got.report), without_time(expected.stdout), c.name + ': o relatorio');
    check(got.chart === 1, c.name + ': a curva desenhada');
    check(got.marker.includes(optimum.plan + ':') && got.marker.endsWith('fo ' + optimum.fo),
      c.name + ': o otimo do grafico diz o seu plano e fo: ' + got.marker);
    // The targets ten units either side of the case's, as the page asks for them.
    const target = c.args.includes('--meta') ? Number(c.args[c.args.indexOf('--meta') + 1]) : 90;
    const around = console_run(examples, c.args.concat(['--metas',
      `${target - 10}:${target + 10}:2.5`]));
    const targets = [...around.stdout.matchAll(
      /^meta (\S+): fo =(\S+) \| producao (\S+) \| VPL (\S+) \| penalidade \S+ \| plano ([\d ]+?) \| minas que mudam: (.*?)\s*$/gm)]
      .map((m) => m.slice(1, 7));
    check(targets.length > 0, c.name + ': o console deu as metas');
    // The HTML report is lavra-exato's --relatorio for the same scenario, byte for byte (the page's
    // policy lets no fetch read the link's blob, so the text is read where the page keeps it).
    check(got.report_link.startsWith('blob:'), c.name + ': a ligacao do relatorio HTML');
    const html = await page.evaluate(() => pagina.relatorio);
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'lavra-relatorio-'));
    for (const name of ['producao.txt', 'vpl.txt']) {
      fs.copyFileSync(path.join(examples, name), path.join(folder, name));
    }
    console_run(folder, c.args.concat(['--grafico', 'curva.svg', '--relatorio', 'relatorio.html']));
    same(html, fs.readFileSync(path.join(folder, 'relatorio.html'), 'utf8'), c.name + ': o relatorio HTML');
    fs.rmSync(folder, { recursive: true, force: true });
    same(JSON.stringify(got.targets), JSON.stringify(targets), c.name + ': as metas ao redor');
    if (c.k) {
      const best = console_run(examples, c.args.concat(['--melhores', String(c.k)]));
      same(JSON.stringify(got.best), JSON.stringify(console_best(best.stdout)),
        c.name + ': os K melhores');
    }
    if (c.plan) {
      const checked = console_run(examples, c.args.concat(['--plano'], c.plan));
      same(got.better, (checked.stdout.match(/^Planos melhores que o dado = (.+?)\s*$/m) || [])[1],
        c.name + ': planos melhores que o dado');
    }
    await page.close();
  }

  // The frontier's points: each, hovered or focused, says the plan lavra-exato gives at the
  // target it is optimal for; the zoom shows the panel near the target and back.
  for (const c of [cases[0], cases[1]]) {
    const page = await new_page(1280);
    await page.goto(pageUrl + (c.hash || ''));
    await finished(page);
    const marks = await page.$$('#grafico svg .ponto-fronteira');
    check(marks.length >= 4, c.name + ': pontos da fronteira: ' + marks.length);
    const picked = [0, Math.floor(marks.length / 2), marks.length - 1];
    for (let q = 0; q < picked.length; ++q) {
      const mark = marks[picked[q]];
      if (q === 1) {
        await mark.hover();
      } else {
        await mark.evaluate((m) => m.focus());
      }
      const said = await page.evaluate(() => {
        const p = document.getElementById('ponto-escolhido');
        return { text: p.textContent, plan: p.dataset.plano || '', target: p.dataset.meta || '' };
      });
      // The frontier's marks overlap where its points crowd: the pointer is over the topmost
      // one at the hovered mark's centre, and that is the one the page must say.
      const own = await mark.evaluate((m, hovered) => {
        const box = m.getBoundingClientRect();
        const under = hovered ?
          document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2) : m;
        return { target: under.dataset.meta, label: under.getAttribute('aria-label') || '',
          tab: under.getAttribute('tabindex') };
      }, q === 1);
      same(said.target, own.target, c.name + ': o ponto ' + picked[q] + ' mostrado');
      const console_args = c.args.filter((a, k) => a !== '--meta' && c.args[k - 1] !== '--meta');
      const optimum = console_optimum(console_run(examples,
        console_args.concat(['--meta', said.target])).stdout);
      same(said.plan, optimum.plan, c.name + ': o plano do ponto da meta ' + said.target);
      check(said.text.endsWith('plano ' + optimum.plan), c.name + ': o texto diz o plano: ' +
        said.text);
      check(own.label === said.text && own.tab === '0', c.name + ': rotulo e foco do ponto');
    }
    // The keyboard: one mark in the tab order, the arrows move along the frontier.
    await marks[0].evaluate((m) => m.focus());
    await page.keyboard.press('ArrowRight');
    const moved = await page.evaluate(() => [document.activeElement.dataset.meta,
      document.getElementById('ponto-escolhido').dataset.meta,
      document.querySelectorAll('#grafico .ponto-fronteira[tabindex="0"]').length].join(' '));
    const second = await marks[1].evaluate((m) => m.dataset.meta);
    same(moved, second + ' ' + second + ' 1', c.name + ': a seta leva ao ponto seguinte');
    const zoom = async () => page.evaluate(() => [
      document.querySelector('#grafico svg').getAttribute('viewBox'),
      document.getElementById('ampliar-grafico').getAttribute('aria-pressed')].join(' | '));
    const before = await zoom();
    await page.click('#ampliar-grafico');
    const zoomed = await zoom();
    await page.click('#ampliar-grafico');
    same([before, zoomed, await zoom()].join(' / '),
      '0 0 900 900 | false / 0 380 900 520 | true / 0 0 900 900 | false', c.name + ': o zoom');
    await page.close();
  }

  // The tables through the file inputs: the two .txt tables, and a workbook.
  const tablesRead = console_optimum(console_run(examples, []).stdout);
  const uploads = [
    { name: 'as duas tabelas .txt', files: [['#arquivo-producao', path.join(examples, 'producao.txt')],
      ['#arquivo-vpl', path.join(examples, 'vpl.txt')]] },
    { name: 'a planilha .xlsx', files: [['#arquivo-planilha',
      path.join(root, 'tests', 'fixtures', 'planilhas.xlsx')]] },
    { name: 'a planilha .ods', files: [['#arquivo-planilha',
      path.join(root, 'tests', 'fixtures', 'planilhas.ods')]] },
  ];
  for (const u of uploads) {
    const page = await new_page(1280);
    await page.goto(pageUrl + '#meta=80');
    await finished(page);
    for (const [field, file] of u.files) {
      const input = await page.$(field);
      await input.uploadFile(file);
    }
    const last = path.basename(u.files[u.files.length - 1][1]);
    await page.waitForFunction((name) =>
      document.getElementById('tabelas-escolhidas').textContent.includes(' de ' + name) ||
      document.getElementById('tabelas-escolhidas').textContent.includes('planilha ' + name), {}, last);
    await page.click('#calcular');
    await finished(page);
    const got = await shown(page);
    const expected = u.files[0][0] === '#arquivo-planilha' ?
      console_run(path.dirname(u.files[0][1]), ['--planilha', path.basename(u.files[0][1]),
        '--meta', '80']) :
      console_run(examples, ['--meta', '80']);
    const optimum = console_optimum(expected.stdout);
    same(got.fo, optimum.fo, u.name + ': fo-otimo');
    same(got.plan, optimum.plan, u.name + ': plano-otimo');
    same(without_time(got.report), without_time(expected.stdout), u.name + ': o relatorio');
    check(got.fo !== tablesRead.fo, u.name + ': a meta do endereco valeu');
    await page.close();
  }

  // Stop on a hard table: the answer is the last progress line's, a fo met below a proven bound,
  // said to be unproven, with the plan of that fo, which the console values at the same fo; the
  // bound holds the fo the console meets in a few seconds.
  const hard = fs.mkdtempSync(path.join(os.tmpdir(), 'lavra-pagina-'));
  const target = execFileSync('python3', [path.join(root, 'bench', 'scaling', 'tables.py'),
    'realistic', '1000', '16', '1', hard], { encoding: 'utf8' }).trim().split('\n').pop();
  {
    const page = await new_page(1280);
    await page.goto(pageUrl + '#meta=' + target);
    await finished(page);
    await page.$eval('#curva', (box) => { box.checked = false; });
    await page.select('#escolha-aritmetica', 'float');
    await page.$eval('#minas', (field) => { field.value = '1000'; });
    await (await page.$('#arquivo-producao')).uploadFile(path.join(hard, 'producao.txt'));
    await page.waitForFunction(() => /producao\.txt de producao\.txt/.test(
      document.getElementById('tabelas-escolhidas').textContent));
    await (await page.$('#arquivo-vpl')).uploadFile(path.join(hard, 'vpl.txt'));
    await page.waitForFunction(() => /vpl\.txt de vpl\.txt/.test(
      document.getElementById('tabelas-escolhidas').textContent));
    await page.click('#calcular');
    await page.waitForFunction(() =>
      /melhor fo ate agora/.test(document.getElementById('progresso').textContent),
      { timeout: 120000 });
    await page.click('#parar');
    await finished(page);
    const got = await shown(page);
    const answer = got.stopped.match(/melhor fo achado (\S+); limite superior comprovado do otimo (\S+);/);
    check(answer !== null, 'Parar: a resposta parada: ' + got.stopped + ' / ' + got.progress + ' / ' + got.messages);
    check(/nao esta comprovado/.test(got.stopped), 'Parar: diz que nao esta comprovado');
    same(got.fo, '', 'Parar: nenhum fo-otimo comprovado');
    if (answer) {
      const found = Number(answer[1]);
      const bound = Number(answer[2]);
      check(found <= bound, 'Parar: o fo achado fica abaixo do limite');
      const shownPlan = got.stopped_plan.match(/^Melhor plano achado \(nao comprovado otimo;.*\), de fo (\S+): ([\d ]+)$/);
      check(shownPlan !== null, 'Parar: o plano parado: ' + got.stopped_plan.slice(0, 200));
      same(got.plan, '', 'Parar: nenhum plano-otimo comprovado');
      if (shownPlan) {
        same(shownPlan[1], answer[1], 'Parar: o plano parado e o do fo achado');
        const options = shownPlan[2].split(' ');
        check(options.length === 1000 && options.every((o) => Number(o) >= 0 && Number(o) < 16),
          'Parar: o plano parado tem uma opcao de 0 a 15 para cada uma das 1000 minas');
        const valued = console_run(hard, ['--minas', '1000', '--meta', target, '--aritmetica', 'float',
          '--limite-tempo', '1', '--plano', ...options]);
        const valuedFo = (valued.stdout.match(/^fo =(\S+)/m) || [])[1];
        same(valuedFo, answer[1], 'Parar: o console da ao plano parado o fo achado');
        check(Number(valuedFo) <= bound, 'Parar: o fo do plano parado fica abaixo do limite');
      }
      const stopped = console_run(hard, ['--minas', '1000', '--meta', target, '--limite-tempo', '3',
        '--aritmetica', 'float']);
      const met = Number((stopped.stdout.match(/^fo =([-\d.]+)/m) || [])[1]);
      check(Number.isFinite(met) && met <= bound, 'Parar: o limite da pagina cobre o fo do console (' +
        met + ' <= ' + bound + ')');
    }
    await page.close();
  }
  fs.rmSync(hard, { recursive: true, force: true });

  // Screenshots at desktop and phone widths, each with more than one colour in it.
  fs.mkdirSync(shotFolder, { recursive: true });
  for (const [width, name] of [[1280, 'page-desktop.png'], [390, 'page-phone.png']]) {
    const page = await new_page(width);
    await page.goto(pageUrl);
    await finished(page);
    const file = path.join(shotFolder, name);
    await page.screenshot({ path: file, fullPage: true });
    const colours = await page.evaluate(async (data) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + data;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const pixels = context.getImageData(0, 0, image.width, image.height).data;
      const seen = new Set();
      for (let i = 0; i < pixels.length && seen.size < 50; i += 4 * 97) {
        seen.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
      }
      return seen.size;
    }, fs.readFileSync(file).toString('base64'));
    check(colours > 5, name + ': a imagem nao esta em branco (' + colours + ' cores)');
    const overflow = await page.evaluate(() =>
      document.documentElement.scrollWidth - document.documentElement.clientWidth);
    check(overflow <= 0, name + ': a pagina cabe na largura (' + overflow + ' px a mais)');
    await page.close();
  }

  // Every control has a label, and the results are announced.
  {
    const page = await new_page(1280);
    await page.goto(pageUrl);
    await finished(page);
    const unlabelled = await page.evaluate(() =>
      [...document.querySelectorAll('input, textarea, button')].filter((control) =>
        !(control.labels && control.labels.length > 0) && !control.getAttribute('aria-label') &&
        control.textContent.trim() === '').map((control) => control.id || control.outerHTML));
    same(JSON.stringify(unlabelled), '[]', 'todo controle tem rotulo');
    const live = await page.evaluate(() =>
      document.getElementById('resultado').getAttribute('aria-live'));
    same(live, 'polite', 'o resultado e anunciado');
    // WCAG AA: 4.5:1 between each text's colour and the background it is drawn on.
    const contrasts = await page.evaluate(() => {
      const channel = (c) => {
        const v = c / 255;
        return v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4);
      };
      const luminance = (rgb) => {
        const [r, g, b] = rgb.match(/\d+(\.\d+)?/g).map(Number);
        return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
      };
      const background = (element) => {
        for (let e = element; e; e = e.parentElement) {
          const colour = getComputedStyle(e).backgroundColor;
          if (colour !== 'rgba(0, 0, 0, 0)' && colour !== 'transparent') {
            return colour;
          }
        }
        return 'rgb(255, 255, 255)';
      };
      const selectors = ['body', 'h1', 'h2', 'label', '#calcular', '#parar', '.mensagens',
        '.versao', '.grade button', '.grade button[data-estado]', 'dt', 'dd', 'caption', 'pre'];
      return selectors.map((selector) => {
        const element = document.querySelector(selector);
        if (!element) {
          return [selector, 0];
        }
        const a = luminance(getComputedStyle(element).color);
        const b = luminance(background(element));
        return [selector, (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05)];
      });
    });
    for (const [selector, ratio] of contrasts) {
      check(ratio >= 4.5, 'contraste de ' + selector + ': ' + ratio.toFixed(2) + ':1');
    }
    // A click fixes an option, a second excludes it, and the address follows.
    await page.click('button[data-chave="1:0"]');
    await page.click('button[data-chave="1:1"]');
    await page.click('button[data-chave="1:1"]');
    const states = await page.evaluate(() => ['1:0', '1:1'].map((key) => {
      const button = document.querySelector('button[data-chave="' + key + '"]');
      return [button.dataset.estado, getComputedStyle(button).color,
        getComputedStyle(button).backgroundColor, button.getAttribute('aria-label')];
    }));
    same(states[0][0], 'fixada', 'um clique fixa a opcao');
    same(states[1][0], 'excluida', 'dois cliques excluem a opcao');
    check(/excluída/.test(states[1][3]), 'o estado da opcao e dito ao leitor de tela');
    same(await page.evaluate(() => location.hash.includes('fixar=1:0') &&
      location.hash.includes('excluir=1:1')), true, 'a grade vai para o endereco');
    await page.close();
  }
} finally {
  await browser.close();
}
same(JSON.stringify(outside), '[]', 'nenhum pedido saiu da maquina');
console.log(`${checks - failures} de ${checks} verificacoes passaram`);
process.exit(failures === 0 ? 0 : 1);
