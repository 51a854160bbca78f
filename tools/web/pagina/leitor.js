// The reader page: sends the reader's clicks and keys with the game's sealed state, and shows
// what the server answers: the screen's picture, the page's text, the choices, the panel, and the
// dice's animation as a timeline of frames played at the book's own tempo. Each step is an
// entry of the browser's history holding the sealed state after it, so Back and Forward (and
// the page's own buttons) take a step back and redo it; the named games live in the browser.
'use strict';
(function () {
  const corpo = document.body;
  const local = corpo.dataset.local;
  const endereco = '/ler/' + local.split('/').map(encodeURIComponent).join('/');
  const chave = 'quelar:' + local;
  const chaveSalvos = 'quelar-salvos:' + local;
  const chavePassos = 'quelar-passos:' + local;
  const $ = (id) => document.getElementById(id);

  // The browser's storage may be full, or refused (touching `localStorage` itself can throw):
  // every use is guarded, and the game plays on without it.
  const Guardado = 'guardado';
  const Cheio = 'cheio';
  const Recusado = 'recusado';
  function area(nome) {
    try {
      return window[nome] || null;
    } catch (e) {
      return null;
    }
  }
  const duravel = area('localStorage');
  const sessao = area('sessionStorage');
  function le(onde, k) {
    try {
      return onde ? onde.getItem(k) : null;
    } catch (e) {
      return null;
    }
  }
  function escreve(onde, k, v) {
    if (!onde) return Recusado;
    try {
      onde.setItem(k, v);
      return Guardado;
    } catch (e) {
      return e && (e.name === 'QuotaExceededError' || e.name === 'NS_ERROR_DOM_QUOTA_REACHED') ? Cheio : Recusado;
    }
  }
  function tira(onde, k) {
    try {
      if (onde) onde.removeItem(k);
    } catch (e) {
      // Nothing to free in a storage the browser refuses.
    }
  }
  function chaves(onde) {
    try {
      return onde ? Object.keys(onde) : [];
    } catch (e) {
      return [];
    }
  }
  const rotulos = ['LabTit', 'LabPag', 'LabPer', 'LabDf', 'LabAt', 'LbnOgro', 'LbfOgro', 'Lb2', 'Lb3', 'Lb4'];
  const medidores = ['forca', 'poder', 'sorte', 'ogro'];
  const ErroServidor = 'Não consegui falar com o servidor.';
  let estado = null;
  let estadoRecusado = null; // a state of an older version of the book, offered to carry on
  let geracao = 0; // bumped when the reader moves in the history: older answers and frames drop
  let figurasId = '';
  let animando = false;
  let ocupado = false;
  let pedidosDeTela = 0;
  const jogadores = [null, null, null];

  // A book's colour made readable on its background (WCAG AA, 4.5:1): moved toward white on a
  // dark background, toward black on a light one, only as far as it takes.
  const FundoPainel = '#282830';
  const FundoEscolha = '#c0c0c0';
  function componentes(cor) {
    const m = /^#([0-9a-f]{6})$/i.exec(cor);
    if (!m) return null;
    const n = parseInt(m[1], 16);
    return [n >> 16, (n >> 8) & 255, n & 255];
  }
  function luminancia(c) {
    const l = c.map((v) => { v /= 255; return v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4); });
    return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
  }
  function contraste(a, b) {
    const la = luminancia(a), lb = luminancia(b);
    return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
  }
  function legivel(cor, fundo) {
    const c = componentes(cor), f = componentes(fundo);
    if (!c) return cor;
    const alvo = luminancia(f) < 0.2 ? 255 : 0;
    for (let t = 0; t <= 1.0001; t += 0.05) {
      const m = c.map((v) => Math.round(v + (alvo - v) * t));
      if (contraste(m, f) >= 4.6) return 'rgb(' + m.join(',') + ')';
    }
    return alvo ? '#fff' : '#000';
  }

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
      el.setAttribute('aria-valuenow', el.dataset.valor);
      el.setAttribute('aria-valuemax', Math.max(1, max, Number(el.dataset.valor)));
      el.firstElementChild.style.width = (max > 0 ? Math.min(100, 100 * Number(el.dataset.valor) / max) : 0) + '%';
    }
    for (const nome of rotulos) {
      const el = $(nome);
      if (nome in p) el.textContent = p[nome];
      if ((nome + 'Visivel') in p) el.hidden = !p[nome + 'Visivel'];
      if ((nome + 'Cor') in p) el.style.color = legivel(p[nome + 'Cor'], FundoPainel);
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
      // A player plays one file at a time, as the program's do; without animation a round's
      // sounds come one right after the other.
      if (jogadores[ev.jogador]) jogadores[ev.jogador].pause();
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
    const escolhia = lista.contains(document.activeElement);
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
      botao.style.color = legivel(e.fonte.cor, FundoEscolha);
      botao.addEventListener('click', () => joga('escolha:' + e.k));
      item.appendChild(botao);
      lista.appendChild(item);
    }
    // A reader choosing by keyboard stays among the choices.
    if (escolhia && lista.querySelector('button')) lista.querySelector('button').focus();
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

  // How the dice roll ("Dados"): the reader's choice for every book, kept in this browser. The
  // answer is the same for the three; only the waiting between its frames changes.
  const chaveDados = 'quelar-dados';
  const escolhaDados = $('ritmoDados');
  const dadosGuardados = le(duravel, chaveDados);
  if (Array.from(escolhaDados.options).some((o) => o.value === dadosGuardados)) escolhaDados.value = dadosGuardados;
  escolhaDados.addEventListener('change', () => escreve(duravel, chaveDados, escolhaDados.value));
  const SemAnimacao = 'sem animação';
  // A frame's wait at the chosen pace: a quarter of it when quick.
  function esperaDe(ms) {
    return escolhaDados.value === 'rápidos' ? ms / 4 : ms;
  }

  // The frames of a fight or a test, each after its wait, then the page as it ends. Without
  // animation only the frames' sounds play, and the page shows at once.
  function anima(r) {
    const g = geracao;
    const eventos = r.linhaDoTempo;
    if (escolhaDados.value === SemAnimacao) {
      eventos.forEach(toca);
      mostraFinal(r);
      return;
    }
    if (eventos.length === 0 && r.esperaFinal === 0) { mostraFinal(r); return; }
    animando = true;
    corpo.dataset.animando = '1';
    let i = 0;
    const proximo = () => {
      if (i < eventos.length) {
        const ev = eventos[i++];
        setTimeout(() => {
          if (g !== geracao) return;
          if (ev.painel) aplicaPainel(ev.painel);
          toca(ev);
          proximo();
        }, esperaDe(ev.espera));
      } else {
        setTimeout(() => {
          if (g !== geracao) return;
          mostraFinal(r);
          animando = false;
          corpo.dataset.animando = '0';
        }, esperaDe(r.esperaFinal));
      }
    };
    proximo();
  }

  function comeca() {
    $('palco').hidden = true;
    $('jogo').hidden = false;
  }

  // `enviado` is the state sent with the request: the one on screen unless said otherwise.
  async function pede(campos, enviado) {
    const dados = new FormData();
    for (const [nome, valor] of Object.entries(campos)) dados.append(nome, valor);
    const e = enviado === undefined ? estado : enviado;
    if (e) dados.append('estado', e);
    dados.append('figuras', figurasId);
    return fetch(endereco, { method: 'POST', body: dados });
  }

  // The message of an answer that is not the game's JSON.
  async function mensagemDe(resposta) {
    const tipo = resposta.headers.get('Content-Type') || '';
    if (tipo.startsWith('application/json')) return (await resposta.json()).erro || resposta.statusText;
    const pagina = new DOMParser().parseFromString(await resposta.text(), 'text/html');
    return pagina.querySelector('p') ? pagina.querySelector('p').textContent : resposta.statusText;
  }

  // The history's step on screen, and the last one taken in this tab. The browser keeps a few
  // dozen entries of a tab's history; the tab's storage keeps the last `PassosGuardados` steps'
  // states too, by number, so the page's own buttons go back further than the browser does.
  const PassosGuardados = 1000;
  const passoAtual = () => (history.state && history.state.passo) || 0;
  let ultimoPasso = 0; // also in the tab's storage, for a reload
  const chaveDoPasso = (n) => chavePassos + ':' + n;
  const temPasso = (n) => n === 0 || vizinhoTem(n) || le(sessao, chaveDoPasso(n)) !== null;

  // Whether the browser's own history holds step `n` next to the entry on screen (the Navigation
  // API tells the page its neighbours' states).
  function vizinhoTem(n) {
    const nav = window.navigation;
    if (!nav || !nav.currentEntry) return false;
    const vizinho = nav.entries()[nav.currentEntry.index + (n < passoAtual() ? -1 : 1)];
    const s = vizinho && vizinho.sameDocument ? vizinho.getState() : null;
    return Boolean(s) && s.passo === n;
  }

  function atualizaPassos() {
    const n = passoAtual();
    document.querySelector('[data-acao="voltar"]').disabled = n === 0 || !temPasso(n - 1);
    document.querySelector('[data-acao="avancar"]').disabled = n >= ultimoPasso || !temPasso(n + 1);
  }

  // A step that does not fit drops the oldest steps kept until it does; with none left the
  // browser's own history still holds the last few dozen.
  function guardaPasso(n, novo) {
    let k = Math.max(0, n - PassosGuardados);
    while (escreve(sessao, chaveDoPasso(n), novo || '') !== Guardado) {
      while (k < n && le(sessao, chaveDoPasso(k)) === null) k++;
      if (k >= n) return;
      tira(sessao, chaveDoPasso(k));
    }
  }

  // The state on screen kept: as a new step of the history, or in place of the step on screen.
  function guarda(novo, passo) {
    estado = novo;
    if (passo) {
      const n = passoAtual() + 1;
      // A step taken after going back drops the steps ahead, as the browser does.
      for (let k = ultimoPasso; k > n; k--) tira(sessao, chaveDoPasso(k));
      tira(sessao, chaveDoPasso(n - PassosGuardados));
      history.pushState({ estado: novo, passo: n }, '');
      marca(n);
      ultimoPasso = n;
      guardaPasso(n, novo);
      escreve(sessao, chavePassos, String(n));
    } else {
      history.replaceState({ estado: novo, passo: passoAtual() }, '');
      guardaPasso(passoAtual(), novo);
    }
    // Not kept, a new visit starts from the step kept last, or from the opening picture.
    if (novo) escreve(duravel, chave, novo);
    else tira(duravel, chave);
    atualizaPassos();
  }

  // Each entry's step number also in the Navigation API's state, where the page can read its
  // neighbours' (history.state is only the current entry's).
  function marca(n) {
    try {
      if (window.navigation && navigation.updateCurrentEntry) navigation.updateCurrentEntry({ state: { passo: n } });
    } catch (e) {
      // Without it the page's buttons use the browser's Back and Forward alone.
    }
  }

  // The page's Voltar and Avançar: the browser's Back and Forward while its history holds the
  // step next to this one, else the step's state from the tab's storage, shown in place of the
  // step on screen.
  function vaiPara(n) {
    if (n < 0 || !temPasso(n)) return;
    if (!window.navigation || !navigation.currentEntry || vizinhoTem(n)) {
      if (n < passoAtual()) history.back();
      else history.forward();
      return;
    }
    const passo = { estado: le(sessao, chaveDoPasso(n)) || null, passo: n };
    history.replaceState(passo, '');
    marca(n);
    vaiAoPasso(passo);
  }

  // A state of an older version of the book: the page says so and offers to carry on from the
  // same page with the same values, when that page is still in the book, or to start again.
  function ofereceContinuar(r, recusado) {
    estadoRecusado = recusado;
    const caixa = $('livroMudou');
    caixa.querySelector('p').textContent = r.erro;
    const continuar = caixa.querySelector('[data-acao="continuar"]');
    continuar.hidden = !r.livroMudou.existe;
    continuar.textContent = 'Continuar da página ' + r.livroMudou.pagina;
    caixa.hidden = false;
    (r.livroMudou.existe ? continuar : caixa.querySelector('[data-acao="recomecar"]')).focus();
  }

  // Every action but saving a named game; `passo` says whether it is a step of the history (by
  // default every action but showing the state on screen again is).
  async function joga(acao, extra, opcoes) {
    const o = opcoes || {};
    if (!o.forca && (animando || ocupado)) return false;
    const g = geracao;
    ocupado = true;
    try {
      const resposta = await pede(Object.assign({ acao: acao }, extra || {}), o.enviado);
      if (g !== geracao) return false;
      if (acao === 'grava' && resposta.ok) {
        baixa(await resposta.blob(), 'jogo.rec');
        return true;
      }
      const tipo = resposta.headers.get('Content-Type') || '';
      if (!tipo.startsWith('application/json')) {
        mostraErro(await mensagemDe(resposta));
        // A state this server cannot take back starts the reader over at the opening picture.
        if (acao === 'mostra' && !o.seFalhar) recomeca(false);
        return false;
      }
      const r = await resposta.json();
      if (g !== geracao) return false;
      if (resposta.status === 409 && r.livroMudou) {
        ofereceContinuar(r, o.enviado === undefined ? estado : o.enviado);
        return true;
      }
      if (!resposta.ok) {
        mostraErro(r.erro || resposta.statusText);
        return false;
      }
      $('livroMudou').hidden = true;
      guarda(r.estado, o.passo !== undefined ? o.passo : acao !== 'mostra');
      comeca();
      anima(r);
      return true;
    } catch (e) {
      if (g === geracao) mostraErro(ErroServidor);
      return false;
    } finally {
      if (g === geracao) ocupado = false;
    }
  }

  function baixa(blob, nome) {
    const url = URL.createObjectURL(blob);
    const a = document.createElement('a');
    a.href = url;
    a.download = nome;
    a.click();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
  }

  function recomeca(limpaErro) {
    estado = null;
    tira(duravel, chave);
    $('jogo').hidden = true;
    $('palco').hidden = false;
    corpo.dataset.pagina = '';
    $('livroMudou').hidden = true;
    if (limpaErro) mostraErro('');
    if (history.state && history.state.estado) {
      history.replaceState({ estado: null, passo: passoAtual() }, '');
      guardaPasso(passoAtual(), '');
    }
    atualizaPassos();
  }

  // Back or Forward: the step's state shown again as it was, its dice not drawn yet.
  function vaiAoPasso(s) {
    geracao++;
    animando = false;
    ocupado = false;
    corpo.dataset.animando = '0';
    $('livroMudou').hidden = true;
    atualizaPassos();
    if (!s || !s.estado) {
      estado = null;
      tira(duravel, chave);
      $('jogo').hidden = true;
      $('palco').hidden = false;
      corpo.dataset.pagina = '';
      return;
    }
    estado = s.estado;
    joga('mostra', {}, { forca: true });
  }

  // Named games: each the game's sealed state, its saved-game file ("jogo.rec"'s format), page,
  // character, date and a small picture of its screen, kept in this browser for this book.
  function salvos() {
    try {
      const lista = JSON.parse(le(duravel, chaveSalvos) || '[]');
      return Array.isArray(lista) ? lista : [];
    } catch (e) {
      return [];
    }
  }

  // The list kept newest first; false, with the reader told why, when the browser keeps nothing.
  function guardaSalvos(lista) {
    lista.sort((a, b) => (a.data < b.data ? 1 : a.data > b.data ? -1 : a.nome.localeCompare(b.nome)));
    const resultado = escreve(duravel, chaveSalvos, JSON.stringify(lista));
    if (resultado !== Guardado) {
      avisaQueNaoCoube(resultado);
      return false;
    }
    mostraSalvos();
    return true;
  }

  function avisa(texto) {
    $('avisoSalvos').textContent = texto;
  }

  // The names marked in the list as the oldest, once a named game did not fit.
  let antigos = [];
  const MaisAntigos = 3;

  function enumera(nomes) {
    const aspas = nomes.map((n) => '"' + n + '"');
    return aspas.length < 2 ? aspas.join('') : aspas.slice(0, -1).join(', ') + ' e ' + aspas[aspas.length - 1];
  }

  // A full storage names this book's oldest games, which the list marks and can delete.
  function avisaQueNaoCoube(resultado) {
    if (resultado !== Cheio) {
      avisa('Este navegador não deixa a página guardar jogos salvos: use GRV para baixar o jogo.');
      return;
    }
    antigos = salvos().slice(-MaisAntigos).reverse().map((s) => s.nome);
    mostraSalvos();
    avisa('Os jogos salvos encheram o espaço do navegador: apague alguns jogos antigos para salvar este. ' +
      (antigos.length ? 'Os mais antigos: ' + enumera(antigos) + '.' : 'Este livro não tem nenhum: apague os de outros livros.'));
  }

  function poeSalvo(salvo, estadoSalvo) {
    const lista = salvos().filter((s) => s.nome !== salvo.nome);
    lista.push(Object.assign({}, salvo, { estado: estadoSalvo, data: new Date().toISOString() }));
    antigos = [];
    if (!guardaSalvos(lista)) return false;
    avisa('Jogo "' + salvo.nome + '" salvo.');
    return true;
  }

  function botaoDeSalvo(texto, rotulo, acao) {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = texto;
    b.setAttribute('aria-label', rotulo);
    b.addEventListener('click', acao);
    return b;
  }

  function mostraSalvos() {
    const ul = $('listaSalvos');
    ul.replaceChildren();
    for (const s of salvos()) {
      const li = document.createElement('li');
      const abre = document.createElement('button');
      abre.type = 'button';
      abre.className = 'salvo';
      abre.dataset.salvo = s.nome;
      const figura = document.createElement('img');
      figura.alt = '';
      figura.width = 160;
      figura.height = 106;
      if (typeof s.miniatura === 'string' && s.miniatura.startsWith('data:image/')) figura.src = s.miniatura;
      const nome = document.createElement('strong');
      nome.textContent = s.nome;
      const sobre = document.createElement('span');
      const data = new Date(s.data);
      sobre.textContent = 'Página ' + s.pagina + ' · ' + s.personagem + ' · ' +
        (isNaN(data) ? '' : data.toLocaleString('pt-BR', { dateStyle: 'short', timeStyle: 'short' })) +
        (antigos.includes(s.nome) ? ' · um dos mais antigos' : '');
      abre.append(figura, nome, sobre);
      abre.addEventListener('click', () => abreSalvo(s));
      li.append(abre,
        botaoDeSalvo('Renomear', 'Renomear ' + s.nome, () => renomeia(s)),
        botaoDeSalvo('Baixar', 'Baixar ' + s.nome, () => baixa(new Blob([bytesDe(s.arquivo)]), s.nome + '.rec')),
        botaoDeSalvo('Apagar', 'Apagar ' + s.nome, () => apaga(s)));
      ul.appendChild(li);
    }
  }

  function bytesDe(base64) {
    const texto = atob(base64 || '');
    return Uint8Array.from(texto, (c) => c.charCodeAt(0));
  }

  // Its sealed state shown as a new step; a state this server no longer takes (another key)
  // falls back to its saved-game file, as REC loads one.
  async function abreSalvo(s) {
    if (animando || ocupado) return;
    mostraErro('');
    if (await joga('mostra', {}, { enviado: s.estado, passo: true, seFalhar: true })) return;
    if (!s.arquivo) return;
    mostraErro('');
    await joga('recupera', { arquivo: new Blob([bytesDe(s.arquivo)]) }, { enviado: null });
  }

  // A name checked by the server as the desktop checks named games' names.
  async function nomeValido(digitado) {
    const resposta = await pede({ acao: 'nomeia', nome: digitado }, null);
    if (!resposta.ok) {
      mostraErro(await mensagemDe(resposta));
      return null;
    }
    return (await resposta.json()).nome;
  }

  async function salva(digitado) {
    if (!estado) {
      mostraErro('Comece um jogo antes de salvá-lo.');
      return;
    }
    if (!digitado.trim()) {
      mostraErro('Escreva um nome para o jogo.');
      $('nomeSalvo').focus();
      return;
    }
    if (animando || ocupado) return;
    ocupado = true;
    try {
      const resposta = await pede({ acao: 'salva', nome: digitado });
      const tipo = resposta.headers.get('Content-Type') || '';
      if (resposta.status === 409 && tipo.startsWith('application/json')) {
        ofereceContinuar(await resposta.json(), estado);
        return;
      }
      if (!resposta.ok) {
        mostraErro(await mensagemDe(resposta));
        return;
      }
      const r = await resposta.json();
      mostraErro('');
      // The named game takes the room first: the game on screen is in the history as well.
      if (poeSalvo(r.salvo, r.estado)) $('nomeSalvo').value = '';
      guarda(r.estado, false);
    } catch (e) {
      mostraErro(ErroServidor);
    } finally {
      ocupado = false;
    }
  }

  async function importa(arquivo) {
    try {
      const resposta = await pede({ acao: 'importa', nome: arquivo.name.replace(/\.rec$/i, ''), arquivo: arquivo }, null);
      if (!resposta.ok) {
        mostraErro(await mensagemDe(resposta));
        return;
      }
      const r = await resposta.json();
      mostraErro('');
      poeSalvo(r.salvo, r.estado);
    } catch (e) {
      mostraErro(ErroServidor);
    }
  }

  async function renomeia(s) {
    const digitado = prompt('Novo nome para o jogo "' + s.nome + '":', s.nome);
    if (digitado === null) return;
    try {
      const nome = await nomeValido(digitado);
      if (!nome || nome === s.nome) return;
      if (salvos().some((o) => o.nome === nome)) {
        mostraErro('Já há um jogo salvo com o nome "' + nome + '".');
        return;
      }
      mostraErro('');
      if (guardaSalvos(salvos().map((o) => (o.nome === s.nome ? Object.assign({}, o, { nome: nome }) : o))))
        avisa('Jogo "' + s.nome + '" agora se chama "' + nome + '".');
    } catch (e) {
      mostraErro(ErroServidor);
    }
  }

  function apaga(s) {
    if (!confirm('Apagar o jogo salvo "' + s.nome + '"?')) return;
    if (guardaSalvos(salvos().filter((o) => o.nome !== s.nome))) avisa('Jogo "' + s.nome + '" apagado.');
  }

  $('abertura').addEventListener('click', () => joga('abrir'));
  $('abertura').addEventListener('keydown', (e) => {
    if (e.key !== 'Enter' && e.key !== ' ') return;
    e.preventDefault();
    joga('abrir');
  });
  $('muda').addEventListener('click', () => joga('muda'));
  $('grava').addEventListener('click', () => joga('grava', {}, { passo: false }));
  $('recupera').addEventListener('change', async (e) => {
    const arquivo = e.target.files[0];
    e.target.value = '';
    if (arquivo) joga('recupera', { arquivo: arquivo });
  });
  $('mostraVariaveis').addEventListener('click', () => {
    $('variaveis').hidden = !$('variaveis').hidden;
    $('mostraVariaveis').setAttribute('aria-expanded', String(!$('variaveis').hidden));
  });
  $('recomeca').addEventListener('click', () => recomeca(true));
  document.querySelector('[data-acao="voltar"]').addEventListener('click', () => vaiPara(passoAtual() - 1));
  document.querySelector('[data-acao="avancar"]').addEventListener('click', () => vaiPara(passoAtual() + 1));
  document.querySelector('[data-acao="continuar"]').addEventListener('click', () =>
    joga('continua', {}, { enviado: estadoRecusado, forca: true }));
  document.querySelector('[data-acao="recomecar"]').addEventListener('click', () => recomeca(true));
  $('formSalvo').addEventListener('submit', (e) => {
    e.preventDefault();
    salva($('nomeSalvo').value);
  });
  $('importa').addEventListener('change', (e) => {
    const arquivo = e.target.files[0];
    e.target.value = '';
    if (arquivo) importa(arquivo);
  });
  window.addEventListener('popstate', (e) => vaiAoPasso(e.state));
  document.addEventListener('keydown', (e) => {
    if (e.altKey || e.ctrlKey || e.metaKey || !/^[1-4]$/.test(e.key) || $('jogo').hidden) return;
    if (e.target instanceof HTMLInputElement) return;
    const botao = document.querySelector('[data-escolha="' + e.key + '"]');
    if (botao) botao.click();
  });

  mostraSalvos();
  // A reload keeps the step on screen (the history keeps its state); a new visit goes on from
  // where this browser last stood in the book.
  if (history.state) {
    estado = history.state.estado || null;
    ultimoPasso = Number(le(sessao, chavePassos) || 0);
  } else {
    // A new visit starts the tab's steps over: those of an earlier visit are not in its history.
    for (const k of chaves(sessao)) if (k === chavePassos || k.startsWith(chavePassos + ':')) tira(sessao, k);
    estado = le(duravel, chave);
    history.replaceState({ estado: estado, passo: 0 }, '');
    if (estado) guardaPasso(0, estado);
  }
  marca(passoAtual());
  atualizaPassos();
  if (estado) joga('mostra');
})();
