// The page's controls and drawing. Every figure it shows comes from lavra-exato's own run in
// the worker (the engine's text, parsed here); the page computes no result of its own.
'use strict';

var pagina = {
  arquivos: {},        // name in the engine's folder -> bytes
  planilhas: [],       // the spreadsheet's names, one or two, when the tables come from one
  nomes: 'as de exemplo',
  restricoes: {},      // "mine:option" (mine from 1, option from 0) -> 'fixada' | 'excluida'
  trabalhador: null,   // the worker of the run in progress
  ultimoProgresso: null, // the last progress line whose plan, if it has one, has arrived too
  ultimoPlano: null,     // that line's best plan so far, options from mine 1
  progressoSemPlano: null, // a progress line of the best fo whose plan line has not arrived yet
  relatorio: null,     // the text of the last HTML report, which the download link holds
};

function elemento(id) {
  return document.getElementById(id);
}

function bytesDoTexto(texto) {
  return new TextEncoder().encode(texto);
}

function usarExemplo() {
  pagina.arquivos = {
    'producao.txt': bytesDoTexto(elemento('exemplo-producao').textContent),
    'vpl.txt': bytesDoTexto(elemento('exemplo-vpl').textContent),
  };
  pagina.origens = { 'producao.txt': 'exemplo', 'vpl.txt': 'exemplo' };
  pagina.planilhas = [];
  pagina.nomes = 'as de exemplo';
  elemento('minas').value = '7';
  elemento('opcoes').value = '16';
  elemento('tabelas-escolhidas').textContent = 'Tabelas: as de exemplo.';
  desenharGrade();
}

function lerArquivo(arquivo) {
  return arquivo.arrayBuffer().then(function (dados) {
    return new Uint8Array(dados);
  });
}

// The two .txt tables keep the names lavra-exato reads from its folder; a spreadsheet keeps its
// own name, which lavra-exato's messages then quote.
function escolherTabela(campo, nome) {
  var arquivo = elemento(campo).files[0];
  if (!arquivo) {
    return;
  }
  lerArquivo(arquivo).then(function (bytes) {
    if (pagina.planilhas.length > 0) {
      pagina.arquivos = {};
      pagina.planilhas = [];
    }
    if (!pagina.origens['producao.txt']) {
      pagina.origens = { 'producao.txt': 'exemplo', 'vpl.txt': 'exemplo' };
    }
    pagina.arquivos[nome] = bytes;
    pagina.origens[nome] = arquivo.name;
    pagina.nomes = pagina.origens['producao.txt'] + ' e ' + pagina.origens['vpl.txt'];
    elemento('tabelas-escolhidas').textContent = 'Tabelas: producao.txt de ' +
      pagina.origens['producao.txt'] + ', vpl.txt de ' + pagina.origens['vpl.txt'] + '.';
  });
}

function escolherPlanilha() {
  var lista = Array.prototype.slice.call(elemento('arquivo-planilha').files, 0, 2);
  if (lista.length === 0) {
    return;
  }
  Promise.all(lista.map(lerArquivo)).then(function (conteudos) {
    pagina.arquivos = {};
    pagina.planilhas = [];
    lista.forEach(function (arquivo, i) {
      // Only the name's last part: the engine's folder has no subfolders.
      var nome = arquivo.name.replace(/^.*[\\/]/, '');
      pagina.arquivos[nome] = conteudos[i];
      pagina.planilhas.push(nome);
    });
    pagina.origens = {};
    pagina.nomes = pagina.planilhas.join(' e ');
    elemento('tabelas-escolhidas').textContent = 'Tabelas: da planilha ' + pagina.nomes + '.';
  });
}

// A decimal comma, as a planner types it, is the console's point.
function numeroDoCampo(id) {
  var texto = elemento(id).value.trim();
  return texto.indexOf('.') < 0 ? texto.replace(',', '.') : texto;
}

function desenharGrade() {
  var minas = Math.min(Math.max(parseInt(elemento('minas').value, 10) || 1, 1), 60);
  var opcoes = Math.min(Math.max(parseInt(elemento('opcoes').value, 10) || 1, 1), 40);
  var tabela = document.createElement('table');
  var cabeca = document.createElement('tr');
  cabeca.appendChild(document.createElement('th'));
  for (var j = 0; j < opcoes; ++j) {
    var th = document.createElement('th');
    th.scope = 'col';
    th.textContent = String(j);
    cabeca.appendChild(th);
  }
  tabela.appendChild(cabeca);
  for (var i = 1; i <= minas; ++i) {
    var linha = document.createElement('tr');
    var rotulo = document.createElement('th');
    rotulo.scope = 'row';
    rotulo.textContent = 'Mina ' + i;
    linha.appendChild(rotulo);
    for (var o = 0; o < opcoes; ++o) {
      var celula = document.createElement('td');
      var botao = document.createElement('button');
      botao.type = 'button';
      botao.dataset.chave = i + ':' + o;
      botao.textContent = String(o);
      marcarBotao(botao);
      botao.addEventListener('click', alternarRestricao);
      celula.appendChild(botao);
      linha.appendChild(celula);
    }
    tabela.appendChild(linha);
  }
  var grade = elemento('grade');
  grade.textContent = '';
  grade.appendChild(tabela);
}

function marcarBotao(botao) {
  var estado = pagina.restricoes[botao.dataset.chave] || 'livre';
  var partes = botao.dataset.chave.split(':');
  botao.dataset.estado = estado;
  botao.setAttribute('aria-label', 'Mina ' + partes[0] + ', opção ' + partes[1] + ': ' +
    (estado === 'fixada' ? 'fixada' : estado === 'excluida' ? 'excluída' : 'livre'));
}

function alternarRestricao(evento) {
  var chave = evento.currentTarget.dataset.chave;
  var estado = pagina.restricoes[chave];
  if (!estado) {
    pagina.restricoes[chave] = 'fixada';
  } else if (estado === 'fixada') {
    pagina.restricoes[chave] = 'excluida';
  } else {
    delete pagina.restricoes[chave];
  }
  marcarBotao(evento.currentTarget);
  escreverEndereco();
}

// The scenario after '#': meta, falta, excesso, melhores and one fixar or excluir a constraint
// (MINA:OPCAO); never the tables.
function escreverEndereco() {
  var partes = [];
  ['meta', 'falta', 'excesso'].forEach(function (id) {
    partes.push(id + '=' + encodeURIComponent(elemento(id).value.trim()));
  });
  var k = elemento('melhores').value.trim();
  if (k !== '' && k !== '0') {
    partes.push('melhores=' + encodeURIComponent(k));
  }
  Object.keys(pagina.restricoes).forEach(function (chave) {
    partes.push((pagina.restricoes[chave] === 'fixada' ? 'fixar=' : 'excluir=') + chave);
  });
  history.replaceState(null, '', '#' + partes.join('&'));
}

function lerEndereco() {
  var texto = location.hash.replace(/^#/, '');
  if (texto === '') {
    return;
  }
  pagina.restricoes = {};
  texto.split('&').forEach(function (par) {
    var igual = par.indexOf('=');
    if (igual < 0) {
      return;
    }
    var chave = par.slice(0, igual);
    var valor = decodeURIComponent(par.slice(igual + 1));
    if (chave === 'meta' || chave === 'falta' || chave === 'excesso' || chave === 'melhores') {
      elemento(chave).value = valor;
    } else if ((chave === 'fixar' || chave === 'excluir') && /^\d+:\d+$/.test(valor)) {
      pagina.restricoes[valor] = chave === 'fixar' ? 'fixada' : 'excluida';
    }
  });
}

// lavra-exato's arguments for the scenario: those of the tables, then target, weights and
// constraints as the console takes them (MINA=OPCAO).
function argumentosBase() {
  var argumentos = [];
  if (pagina.planilhas.length > 0) {
    argumentos.push('--planilha');
    argumentos = argumentos.concat(pagina.planilhas);
  } else {
    argumentos.push('--minas', elemento('minas').value.trim(), '--opcoes',
      elemento('opcoes').value.trim());
  }
  argumentos.push('--meta', numeroDoCampo('meta'), '--falta', numeroDoCampo('falta'),
    '--excesso', numeroDoCampo('excesso'));
  if (elemento('escolha-aritmetica').value !== 'ambas') {
    argumentos.push('--aritmetica', elemento('escolha-aritmetica').value);
  }
  Object.keys(pagina.restricoes).sort().forEach(function (chave) {
    argumentos.push(pagina.restricoes[chave] === 'fixada' ? '--fixar' : '--excluir',
      chave.replace(':', '='));
  });
  return argumentos;
}

// The runs a calculation asks of the engine, in order: the optimum, the K best, the given plan's
// check and the curve.
function execucoesPedidas() {
  var base = argumentosBase();
  var lista = [{ tipo: 'otimo', argumentos: base, arquivos: {}, saidas: [] }];
  var k = elemento('melhores').value.trim();
  if (k !== '' && k !== '0') {
    lista.push({ tipo: 'melhores', argumentos: base.concat(['--melhores', k]), arquivos: {},
      saidas: [] });
  }
  var plano = elemento('plano').value.trim();
  if (plano !== '') {
    if (/Mina\s+\d+\s*=/.test(plano)) {
      lista.push({ tipo: 'plano', argumentos: base.concat(['--plano-de', 'relatorio-lavra.txt']),
        arquivos: { 'relatorio-lavra.txt': bytesDoTexto(plano + '\n') }, saidas: [] });
    } else {
      lista.push({ tipo: 'plano', argumentos: base.concat(['--plano']).concat(plano.split(/\s+/)),
        arquivos: {}, saidas: [] });
    }
  }
  var meta = Number(numeroDoCampo('meta'));
  if (elemento('curva').checked && isFinite(meta)) {
    // The optimum at targets around the planner's, ten units either side, as --metas gives it.
    lista.push({ tipo: 'metas', argumentos: base.concat(['--metas', String(meta - 10) + ':' +
      String(meta + 10) + ':2.5']), arquivos: {}, saidas: [] });
  }
  if (elemento('curva').checked) {
    lista.push({ tipo: 'curva', argumentos: base.concat(['--grafico', 'curva.svg', '--relatorio',
      'relatorio.html']), arquivos: {}, saidas: ['curva.svg', 'relatorio.html'] });
  }
  return lista;
}

function novoTrabalhador() {
  var fonte = new Blob([elemento('motor').textContent], { type: 'text/javascript' });
  var endereco = URL.createObjectURL(fonte);
  var trabalhador = new Worker(endereco);
  URL.revokeObjectURL(endereco);
  return trabalhador;
}

function executar(execucao, aoTerminar) {
  var trabalhador = novoTrabalhador();
  pagina.trabalhador = trabalhador;
  var arquivos = {};
  Object.keys(pagina.arquivos).forEach(function (nome) {
    arquivos[nome] = pagina.arquivos[nome];
  });
  Object.keys(execucao.arquivos).forEach(function (nome) {
    arquivos[nome] = execucao.arquivos[nome];
  });
  trabalhador.onmessage = function (evento) {
    var dados = evento.data;
    if (dados.kind === 'stderr') {
      guardarProgresso(dados.line);
      return;
    }
    trabalhador.terminate();
    pagina.trabalhador = null;
    aoTerminar(dados);
  };
  trabalhador.postMessage({ args: execucao.argumentos, files: arquivos, outputs: execucao.saidas });
}

// The engine prints the best plan on a line of its own after each progress line of the best fo;
// a Stop may come between the two, so a line of the best fo becomes the stopped answer only
// with its plan, and until then the previous pair stands.
var LINHA_DO_PLANO = /^lavra-exato: melhor plano ate agora: (.*)$/;

function guardarProgresso(linha) {
  var plano = linha.match(LINHA_DO_PLANO);
  if (plano) {
    if (pagina.progressoSemPlano !== null) {
      pagina.ultimoProgresso = pagina.progressoSemPlano;
      pagina.ultimoPlano = plano[1];
      pagina.progressoSemPlano = null;
    }
    return;
  }
  if (!/ s; /.test(linha)) {
    return;
  }
  if (/melhor fo ate agora/.test(linha)) {
    pagina.progressoSemPlano = linha;
  } else {
    pagina.ultimoProgresso = linha;
    pagina.ultimoPlano = null;
  }
  elemento('progresso').textContent = textoDoProgresso(linha);
}

function textoDoProgresso(linha) {
  return 'Em andamento: ' + linha.replace(/^lavra-exato: /, '');
}

function linhasDeMensagem(stderr) {
  return stderr.split('\n').filter(function (linha) {
    // The chart's and the report's files are the page's own, written inside the worker: no news to the planner.
    return linha !== '' && !/ s; /.test(linha) && !LINHA_DO_PLANO.test(linha) && !/^lavra-exato: gravados? (curva\.svg|relatorio\.html)( e (curva\.svg|relatorio\.html))?\.$/.test(linha);
  });
}

// A figure as Brazilian readers write it, with the console's exact text on hover.
function numeroBrasileiro(texto, casas) {
  var valor = Number(texto);
  var celula = document.createElement('span');
  celula.title = texto;
  celula.textContent = isFinite(valor) ?
    valor.toLocaleString('pt-BR', { minimumFractionDigits: casas, maximumFractionDigits: casas }) :
    texto;
  return celula;
}

function tabelaDeNumeros(titulo, cabecalhos, linhas) {
  var tabela = document.createElement('table');
  tabela.className = 'numeros';
  var legenda = document.createElement('caption');
  legenda.textContent = titulo;
  tabela.appendChild(legenda);
  var cabeca = document.createElement('tr');
  cabecalhos.forEach(function (texto) {
    var th = document.createElement('th');
    th.scope = 'col';
    th.textContent = texto;
    cabeca.appendChild(th);
  });
  tabela.appendChild(cabeca);
  linhas.forEach(function (campos) {
    var linha = document.createElement('tr');
    campos.forEach(function (campo) {
      var td = document.createElement('td');
      if (typeof campo === 'string') {
        td.textContent = campo;
      } else {
        td.appendChild(campo);
      }
      linha.appendChild(td);
    });
    tabela.appendChild(linha);
  });
  return tabela;
}

function primeiro(texto, padrao) {
  var achado = texto.match(padrao);
  return achado ? achado[1] : '';
}

function mostrarOtimo(dados) {
  var texto = dados.stdout;
  elemento('relatorio-texto').textContent = texto;
  var plano = [];
  var linhas = [];
  texto.split('\n').forEach(function (linha) {
    var opcao = linha.match(/^Mina (\d+)=(\d+)/);
    if (opcao) {
      plano.push(opcao[2]);
    }
    var figuras = linha.match(/^Mina (\d+): opcao (\d+), producao (\S+), VPL (\S+)/);
    if (figuras) {
      linhas.push([figuras[1], figuras[2], numeroBrasileiro(figuras[3], 3),
        numeroBrasileiro(figuras[4], 3)]);
    }
  });
  var fo = primeiro(texto, /^fo otimo =(\S+)/m);
  elemento('fo-otimo').textContent = fo;
  elemento('plano-otimo').textContent = plano.join(' ');
  elemento('empates').textContent = primeiro(texto, /^Planos com esse valor = (.+?)\s*$/m);
  elemento('aritmetica').textContent = primeiro(texto, /^Otimo comprovado na (.+?)\s*$/m);
  var penalidade = primeiro(texto, /^Penalidade .* = (\S+)/m);
  var celula = elemento('penalidade');
  celula.textContent = '';
  if (penalidade !== '') {
    celula.appendChild(numeroBrasileiro(penalidade, 3));
  }
  var lugar = elemento('plano-tabela');
  lugar.textContent = '';
  if (linhas.length > 0) {
    lugar.appendChild(tabelaDeNumeros('O plano ótimo, mina a mina',
      ['Mina', 'Opção', 'Produção', 'VPL'], linhas));
  }
}

function mostrarMelhores(dados) {
  var linhas = [];
  dados.stdout.split('\n').forEach(function (linha) {
    var achado = linha.match(/^(\d+)\) ([\d ]+?) \| fo =(\S+) \| producao (\S+) \| VPL (\S+)/);
    if (achado) {
      var fo = document.createElement('span');
      fo.className = 'fo';
      fo.textContent = achado[3];
      linhas.push([achado[1], achado[2], fo, numeroBrasileiro(achado[4], 3),
        numeroBrasileiro(achado[5], 3)]);
    }
  });
  var lugar = elemento('melhores-planos');
  lugar.textContent = '';
  lugar.appendChild(tabelaDeNumeros('Os melhores planos', ['Posição', 'Plano', 'fo', 'Produção',
    'VPL'], linhas));
}

function mostrarConferencia(dados) {
  var texto = dados.stdout;
  var lugar = elemento('conferencia');
  lugar.textContent = '';
  var titulo = document.createElement('h3');
  titulo.textContent = 'O plano dado';
  lugar.appendChild(titulo);
  var lista = document.createElement('dl');
  lista.className = 'figuras';
  var melhores = primeiro(texto, /^Planos melhores que o dado = (\S+)/m);
  var posicao = melhores === '' ? '' : (BigInt(melhores) + 1n).toString();
  [['fo do plano', primeiro(texto, /^fo =(\S+)/m), 'fo-plano'],
   ['Diferença para o ótimo', primeiro(texto, /^Diferenca para o otimo = (.+?)\s*$/m), 'diferenca-plano'],
   ['Planos melhores que o dado', primeiro(texto, /^Planos melhores que o dado = (.+?)\s*$/m),
    'melhores-que-o-plano'],
   ['Posição do plano', posicao, 'posicao-plano']].forEach(function (par) {
    var dt = document.createElement('dt');
    dt.textContent = par[0];
    var dd = document.createElement('dd');
    dd.id = par[2];
    dd.textContent = par[1];
    lista.appendChild(dt);
    lista.appendChild(dd);
  });
  lugar.appendChild(lista);
}

function mostrarMetas(dados) {
  var linhas = [];
  dados.stdout.split('\n').forEach(function (linha) {
    var achado = linha.match(
      /^meta (\S+): fo =(\S+) \| producao (\S+) \| VPL (\S+) \| penalidade \S+ \| plano ([\d ]+?) \| minas que mudam: (.*?)\s*$/);
    if (achado) {
      var fo = document.createElement('span');
      fo.className = 'fo';
      fo.textContent = achado[2];
      linhas.push([numeroBrasileiro(achado[1], 1), fo, numeroBrasileiro(achado[3], 3),
        numeroBrasileiro(achado[4], 3), achado[5], achado[6]]);
    }
  });
  var lugar = elemento('sensibilidade');
  lugar.textContent = '';
  lugar.appendChild(tabelaDeNumeros('O plano ótimo de cada meta perto da sua: o fo de cada ' +
    'linha é o da meta dessa linha', ['Meta', 'fo nessa meta', 'Produção', 'VPL', 'Plano',
    'Minas que mudam'], linhas));
}

// The frontier's marks, each the optimum at its own production: hovering or focusing one says
// its figures and plan below the chart. The chart's view box is the zoom: the lower panel, near
// the target, fills the figure when the button is pressed.
var VISTA_INTEIRA = '0 0 900 900';
var VISTA_PERTO_DA_META = '0 380 900 520';

// Three decimals with the decimal comma; the exact figures stay in the mark's title.
function emPortugues(texto) {
  return Number(texto).toLocaleString('pt-BR', { minimumFractionDigits: 3,
    maximumFractionDigits: 3 });
}

function prepararFronteira(lugar) {
  var svg = lugar.querySelector('svg');
  var escolhido = document.createElement('p');
  escolhido.id = 'ponto-escolhido';
  escolhido.setAttribute('aria-live', 'polite');
  escolhido.textContent = 'Passe o cursor ou o foco por um ponto da fronteira para ver o seu plano.';
  var ampliar = document.createElement('button');
  ampliar.type = 'button';
  ampliar.id = 'ampliar-grafico';
  ampliar.textContent = 'Ampliar perto da meta';
  ampliar.setAttribute('aria-pressed', 'false');
  ampliar.setAttribute('aria-controls', 'grafico');
  ampliar.addEventListener('click', function () {
    var perto = ampliar.getAttribute('aria-pressed') !== 'true';
    svg.setAttribute('viewBox', perto ? VISTA_PERTO_DA_META : VISTA_INTEIRA);
    ampliar.setAttribute('aria-pressed', perto ? 'true' : 'false');
    ampliar.textContent = perto ? 'Ver a curva inteira' : 'Ampliar perto da meta';
  });
  lugar.insertBefore(ampliar, svg);
  lugar.appendChild(escolhido);
  // One mark at a time is in the tab order (the last shown), and the arrow keys move along the
  // frontier, so that a keyboard passes the chart's many marks in one Tab.
  var pontos = lugar.querySelectorAll('.ponto-fronteira');
  var atual = pontos[0];
  Array.prototype.forEach.call(pontos, function (ponto, posicao) {
    var texto = 'Ótimo para a meta ' + emPortugues(ponto.dataset.meta) + ': produção ' +
      emPortugues(ponto.dataset.producao) + ', VPL ' + emPortugues(ponto.dataset.vpl) +
      ', fo na meta do cálculo ' + emPortugues(ponto.dataset.fo) + '; plano ' +
      ponto.dataset.plano;
    ponto.setAttribute('tabindex', ponto === atual ? '0' : '-1');
    ponto.setAttribute('role', 'button');
    ponto.setAttribute('aria-label', texto);
    var mostrar = function () {
      escolhido.textContent = texto;
      escolhido.dataset.plano = ponto.dataset.plano;
      escolhido.dataset.meta = ponto.dataset.meta;
      atual.setAttribute('tabindex', '-1');
      ponto.setAttribute('tabindex', '0');
      atual = ponto;
    };
    ponto.addEventListener('mouseenter', mostrar);
    ponto.addEventListener('focus', mostrar);
    ponto.addEventListener('keydown', function (evento) {
      var passo = evento.key === 'ArrowRight' || evento.key === 'ArrowUp' ? 1 :
        evento.key === 'ArrowLeft' || evento.key === 'ArrowDown' ? -1 : 0;
      var vizinho = pontos[posicao + passo];
      if (passo !== 0 && vizinho) {
        evento.preventDefault();
        vizinho.focus();
      }
    });
  });
}

function mostrarCurva(dados) {
  var svg = dados.outputs['curva.svg'];
  var lugar = elemento('grafico');
  lugar.textContent = '';
  if (!svg) {
    return;
  }
  lugar.innerHTML = svg.replace(/^<\?xml[^>]*>\s*/, '');
  // The marks that carry their figures say them on hover and to a screen reader, with the plan.
  var plano = elemento('plano-otimo').textContent;
  Array.prototype.forEach.call(lugar.querySelectorAll('[data-fo]:not(.ponto-fronteira)'),
    function (marca) {
    var titulo = document.createElementNS('http://www.w3.org/2000/svg', 'title');
    titulo.textContent = 'Plano ótimo ' + plano + ': produção ' + marca.dataset.producao +
      ', VPL ' + marca.dataset.vpl + ', fo ' + marca.dataset.fo;
    marca.appendChild(titulo);
    marca.setAttribute('tabindex', '0');
  });
  prepararFronteira(lugar);
  var legenda = document.createElement('figcaption');
  legenda.textContent = 'Cada ponto é uma produção total e o maior VPL que um plano alcança com ' +
    'ela; os pontos fortes, ligados, são a fronteira, os ótimos para alguma meta, e os claros ' +
    'nunca são ótimos; as linhas laranja são os planos de fo igual ao ótimo, e o losango é o plano ótimo, o ' +
    'de maior VPL depois da penalidade pela distância à meta (o quadro de baixo é a parte perto ' +
    'da meta).';
  lugar.appendChild(legenda);
  var relatorio = dados.outputs['relatorio.html'];
  var ligacao = elemento('baixar-relatorio');
  if (relatorio) {
    if (ligacao.href) {
      URL.revokeObjectURL(ligacao.href);
    }
    pagina.relatorio = relatorio;
    ligacao.href = URL.createObjectURL(new Blob([relatorio], { type: 'text/html' }));
    ligacao.hidden = false;
  }
}

function limparResultado() {
  elemento('baixar-relatorio').hidden = true;
  ['mensagens', 'parada', 'plano-parado', 'fo-otimo', 'plano-otimo', 'empates', 'aritmetica', 'penalidade', 'plano-tabela',
   'melhores-planos', 'conferencia', 'sensibilidade', 'grafico', 'relatorio-texto', 'data', 'progresso']
    .forEach(function (id) {
      elemento(id).textContent = '';
    });
}

function terminarCalculo(mensagem) {
  elemento('calcular').disabled = false;
  elemento('parar').disabled = true;
  elemento('progresso').textContent = mensagem;
}

function calcular() {
  escreverEndereco();
  limparResultado();
  pagina.ultimoProgresso = null;
  pagina.ultimoPlano = null;
  pagina.progressoSemPlano = null;
  elemento('calcular').disabled = true;
  elemento('parar').disabled = false;
  elemento('progresso').textContent = 'Em andamento.';
  var lista = execucoesPedidas();
  var mensagens = [];
  var seguinte = function (indice) {
    if (indice >= lista.length) {
      var agora = new Date();
      elemento('data').textContent = 'Calculado em ' + agora.toLocaleString('pt-BR') +
        ' com as tabelas ' + pagina.nomes + '.';
      terminarCalculo('Pronto.');
      return;
    }
    var execucao = lista[indice];
    executar(execucao, function (dados) {
      linhasDeMensagem(dados.stderr).forEach(function (linha) {
        if (mensagens.indexOf(linha) < 0) {
          mensagens.push(linha);
        }
      });
      elemento('mensagens').textContent = mensagens.join('\n');
      if (dados.stdout === '' && dados.status !== 0) {
        terminarCalculo('Parado: o lavra-exato recusou o pedido (status ' + dados.status + ').');
        return;
      }
      if (execucao.tipo === 'otimo') {
        mostrarOtimo(dados);
      } else if (execucao.tipo === 'melhores') {
        mostrarMelhores(dados);
      } else if (execucao.tipo === 'plano') {
        mostrarConferencia(dados);
      } else if (execucao.tipo === 'metas') {
        mostrarMetas(dados);
      } else {
        mostrarCurva(dados);
      }
      seguinte(indice + 1);
    });
  };
  seguinte(0);
}

// Stop ends the worker, whose WebAssembly reads no message while it searches; the answer is the
// last progress line it posted, which holds the best fo met and the bound proven on the optimum,
// with the plan of that fo the engine printed after it, worded as the console's stop: found,
// bounded, not proven. The plan goes to an element of its own, apart from the proven optimum's.
function parar() {
  if (pagina.trabalhador === null) {
    return;
  }
  pagina.trabalhador.terminate();
  pagina.trabalhador = null;
  var linha = pagina.ultimoProgresso;
  var resposta = 'Busca interrompida antes do fim: nenhum plano achado ainda; nada comprovado.';
  var achado = linha && linha.match(
    /melhor fo ate agora (\S+); limite superior (\S+); diferenca (\S+) %; (\S+) % da arvore/);
  if (achado) {
    resposta = 'Busca interrompida antes do fim: melhor fo achado ' + achado[1] +
      '; limite superior comprovado do otimo ' + achado[2] + '; diferenca de ate ' + achado[3] +
      ' %; ' + achado[4] + ' % da arvore resolvida. O otimo nao esta comprovado.';
  }
  elemento('parada').textContent = resposta;
  elemento('plano-parado').textContent = achado && pagina.ultimoPlano !== null ?
    'Melhor plano achado (nao comprovado otimo; opcoes da mina 1 a ultima), de fo ' + achado[1] +
      ': ' + pagina.ultimoPlano : '';
  terminarCalculo('Parado.');
}

function iniciar() {
  usarExemplo();
  lerEndereco();
  desenharGrade();
  elemento('usar-exemplo').addEventListener('click', usarExemplo);
  elemento('arquivo-producao').addEventListener('change', function () {
    escolherTabela('arquivo-producao', 'producao.txt');
  });
  elemento('arquivo-vpl').addEventListener('change', function () {
    escolherTabela('arquivo-vpl', 'vpl.txt');
  });
  elemento('arquivo-planilha').addEventListener('change', escolherPlanilha);
  elemento('minas').addEventListener('change', desenharGrade);
  elemento('opcoes').addEventListener('change', desenharGrade);
  ['meta', 'falta', 'excesso', 'melhores'].forEach(function (id) {
    elemento(id).addEventListener('change', escreverEndereco);
  });
  elemento('calcular').addEventListener('click', calcular);
  elemento('parar').addEventListener('click', parar);
  window.addEventListener('hashchange', function () {
    lerEndereco();
    desenharGrade();
  });
  // The example's optimum, or the scenario of the address, as soon as the page opens.
  calcular();
}

iniciar();
