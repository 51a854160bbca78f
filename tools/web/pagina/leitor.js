// The reader page: sends the reader's clicks and keys with the game's sealed state, and shows
// what the server answers: the screen's picture, the page's text, the choices, the panel, and the
// dice's animation as a timeline of frames played at the book's own tempo.
'use strict';
(function () {
  const corpo = document.body;
  const local = corpo.dataset.local;
  const endereco = '/ler/' + local.split('/').map(encodeURIComponent).join('/');
  const chave = 'quelar:' + local;
  const $ = (id) => document.getElementById(id);
  const rotulos = ['LabTit', 'LabPag', 'LabPer', 'LabDf', 'LabAt', 'LbnOgro', 'LbfOgro', 'Lb2', 'Lb3', 'Lb4'];
  const medidores = ['forca', 'poder', 'sorte', 'ogro'];
  const ErroServidor = 'Não consegui falar com o servidor.';
  let estado = localStorage.getItem(chave);
  let figurasId = '';
  let animando = false;
  let ocupado = false;
  let pedidosDeTela = 0;
  const jogadores = [null, null, null];

  function mostraErro(texto) {
    $('erro').textContent = texto || '';
    $('erro').hidden = !texto;
  }

  function aplicaPainel(p) {
    for (const nome of medidores) {
      const el = document.querySelector('[data-atributo="' + nome + '"]');
      if (nome in p) el.dataset.valor = p[nome];
      if ((nome + 'Max') in p) el.dataset.maximo = p[nome + 'Max'];
      if ((nome + 'Largura') in p) el.style.width = p[nome + 'Largura'] + 'px';
      if ((nome + 'Visivel') in p) el.hidden = !p[nome + 'Visivel'];
      const max = Number(el.dataset.maximo);
      el.firstElementChild.style.width = (max > 0 ? Math.min(100, 100 * Number(el.dataset.valor) / max) : 0) + '%';
    }
    for (const nome of rotulos) {
      const el = $(nome);
      if (nome in p) el.textContent = p[nome];
      if ((nome + 'Visivel') in p) el.hidden = !p[nome + 'Visivel'];
      if ((nome + 'Cor') in p) el.style.color = p[nome + 'Cor'];
    }
    for (const dado of ['ataque', 'defesa']) {
      const el = document.querySelector('[data-dado="' + dado + '"]');
      if ((dado + 'X') in p) el.style.backgroundPosition = (-p[dado + 'X']) + 'px 0';
      if ((dado + 'Face') in p) el.dataset.face = p[dado + 'Face'];
      if ((dado + 'Visivel') in p) el.parentElement.hidden = !p[dado + 'Visivel'];
    }
    if ('muda' in p) $('muda').disabled = !p.muda;
  }

  function toca(ev) {
    if ('fecha' in ev && jogadores[ev.fecha]) {
      jogadores[ev.fecha].pause();
      jogadores[ev.fecha] = null;
    }
    if ('som' in ev) {
      const audio = new Audio(endereco + '?arquivo=' + encodeURIComponent(ev.som));
      jogadores[ev.jogador] = audio;
      audio.play().catch(() => {}); // a browser that refuses to play leaves the game as it is
    }
  }

  function mostraTexto(linhas) {
    const texto = $('texto');
    texto.replaceChildren();
    let paragrafo = null;
    for (const linha of linhas) {
      if (linha.trim() === '') { paragrafo = null; continue; }
      if (!paragrafo) { paragrafo = document.createElement('p'); texto.appendChild(paragrafo); }
      else paragrafo.appendChild(document.createElement('br'));
      paragrafo.appendChild(document.createTextNode(linha));
    }
  }

  function mostraEscolhas(escolhas) {
    const lista = $('escolhas');
    lista.replaceChildren();
    for (const e of escolhas) {
      const item = document.createElement('li');
      const botao = document.createElement('button');
      botao.type = 'button';
      botao.dataset.escolha = e.k;
      botao.textContent = e.legenda;
      botao.style.fontFamily = '"' + e.fonte.nome + '", serif';
      botao.style.fontSize = e.fonte.px + 'px';
      botao.style.fontWeight = e.fonte.negrito ? 'bold' : 'normal';
      botao.style.fontStyle = e.fonte.italico ? 'italic' : 'normal';
      botao.style.color = e.fonte.cor;
      botao.addEventListener('click', () => joga('escolha:' + e.k));
      item.appendChild(botao);
      lista.appendChild(item);
    }
  }

  function mostraWeb(w) {
    const quadro = $('web');
    if (w.visivel && w.endereco) {
      if (quadro.getAttribute('src') !== w.endereco) quadro.src = w.endereco;
      quadro.style.left = (100 * w.x / 640) + '%';
      quadro.style.top = (100 * w.y / 425) + '%';
      quadro.style.width = (100 * w.largura / 640) + '%';
      quadro.style.height = (100 * w.altura / 425) + '%';
    }
    quadro.hidden = !w.visivel;
  }

  // The screen's picture is posted for with the state that draws it, so a long state needs no
  // long address; nginx keeps one copy per name. Only the latest picture asked for is shown.
  async function mostraTela(endereco, estadoDaTela) {
    const este = ++pedidosDeTela;
    const dados = new FormData();
    dados.append('estado', estadoDaTela);
    try {
      const resposta = await fetch(endereco, { method: 'POST', body: dados });
      if (!resposta.ok) throw new Error(resposta.statusText);
      const figura = await resposta.blob();
      if (este !== pedidosDeTela) return;
      const tela = $('tela');
      if (tela.src.startsWith('blob:')) URL.revokeObjectURL(tela.src);
      tela.src = URL.createObjectURL(figura);
      tela.dataset.tela = endereco;
    } catch (e) {
      mostraErro(ErroServidor);
    }
  }

  function mostraFinal(r) {
    if (r.tela) mostraTela(r.tela, r.estado);
    if (r.figuras) {
      $('retrato').src = 'data:image/png;base64,' + r.figuras.retrato;
      document.querySelector('[data-dado="ataque"]').style.backgroundImage = 'url(data:image/png;base64,' + r.figuras.ataque + ')';
      document.querySelector('[data-dado="defesa"]').style.backgroundImage = 'url(data:image/png;base64,' + r.figuras.defesa + ')';
    }
    figurasId = r.figurasId;
    aplicaPainel(r.painel);
    mostraTexto(r.texto);
    mostraEscolhas(r.escolhas);
    mostraWeb(r.web);
    r.variaveis.forEach((v, i) => { $('Label' + (2 * i + 2)).textContent = v; });
    corpo.dataset.pagina = r.pagina;
    mostraErro(r.erro);
  }

  // The frames of a fight or a test, each after its wait, then the page as it ends.
  function anima(r) {
    const eventos = r.linhaDoTempo;
    if (eventos.length === 0 && r.esperaFinal === 0) { mostraFinal(r); return; }
    animando = true;
    corpo.dataset.animando = '1';
    let i = 0;
    const proximo = () => {
      if (i < eventos.length) {
        const ev = eventos[i++];
        setTimeout(() => {
          if (ev.painel) aplicaPainel(ev.painel);
          toca(ev);
          proximo();
        }, ev.espera);
      } else {
        setTimeout(() => {
          mostraFinal(r);
          animando = false;
          corpo.dataset.animando = '0';
        }, r.esperaFinal);
      }
    };
    proximo();
  }

  function comeca() {
    $('palco').hidden = true;
    $('jogo').hidden = false;
  }

  async function pede(campos) {
    const dados = new FormData();
    for (const [nome, valor] of Object.entries(campos)) dados.append(nome, valor);
    if (estado) dados.append('estado', estado);
    dados.append('figuras', figurasId);
    return fetch(endereco, { method: 'POST', body: dados });
  }

  async function joga(acao, extra) {
    if (animando || ocupado) return;
    ocupado = true;
    try {
      const resposta = await pede(Object.assign({ acao: acao }, extra || {}));
      if (acao === 'grava' && resposta.ok) {
        const url = URL.createObjectURL(await resposta.blob());
        const a = document.createElement('a');
        a.href = url;
        a.download = 'jogo.rec';
        a.click();
        setTimeout(() => URL.revokeObjectURL(url), 1000);
        return;
      }
      const tipo = resposta.headers.get('Content-Type') || '';
      if (!tipo.startsWith('application/json')) {
        // A state this server cannot take back starts the reader over at the opening picture.
        const pagina = new DOMParser().parseFromString(await resposta.text(), 'text/html');
        mostraErro(pagina.querySelector('p') ? pagina.querySelector('p').textContent : resposta.statusText);
        if (acao === 'mostra') recomeca(false);
        return;
      }
      const r = await resposta.json();
      estado = r.estado;
      localStorage.setItem(chave, estado);
      comeca();
      anima(r);
    } catch (e) {
      mostraErro(ErroServidor);
    } finally {
      ocupado = false;
    }
  }

  function recomeca(limpaErro) {
    estado = null;
    localStorage.removeItem(chave);
    $('jogo').hidden = true;
    $('palco').hidden = false;
    corpo.dataset.pagina = '';
    if (limpaErro) mostraErro('');
  }

  $('abertura').addEventListener('click', () => joga('abrir'));
  $('abertura').addEventListener('keydown', (e) => { if (e.key === 'Enter') joga('abrir'); });
  $('muda').addEventListener('click', () => joga('muda'));
  $('grava').addEventListener('click', () => joga('grava'));
  $('recupera').addEventListener('change', async (e) => {
    const arquivo = e.target.files[0];
    e.target.value = '';
    if (arquivo) joga('recupera', { arquivo: arquivo });
  });
  $('mostraVariaveis').addEventListener('click', () => { $('variaveis').hidden = !$('variaveis').hidden; });
  $('recomeca').addEventListener('click', () => recomeca(true));
  document.addEventListener('keydown', (e) => {
    if (e.altKey || e.ctrlKey || e.metaKey || !/^[1-4]$/.test(e.key) || $('jogo').hidden) return;
    const botao = document.querySelector('[data-escolha="' + e.key + '"]');
    if (botao) botao.click();
  });

  if (estado) joga('mostra');
})();
