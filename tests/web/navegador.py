#!/usr/bin/python3
"""The reader page in a real browser: Debian's chromium, headless, driven through the library
script's nginx and two quelar-web processes. Starts the sample, follows choices by click and by
key, sees the dice change faces during a fight, takes the exchange back (page button and the
browser's Back) and finds the same dice when it is played again, redoes it with Forward, saves a
named game and opens it, downloads it, uploads it back, renames and deletes it, reloads and finds the same page, finds no error in the console, and
meets the rate limit per address."""
import os
import re
import signal
import socket
import subprocess
import sys
import tempfile
import urllib.error
import urllib.request
from concurrent.futures import ThreadPoolExecutor

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

FONTE, WEB = sys.argv[1], sys.argv[2]
ESPERA = 30


def porta_livre():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def inicia_biblioteca(pasta, biblioteca=None, limite=30):
    porta = porta_livre()
    env = dict(os.environ, QUELAR_WEB=WEB, QUELAR_WEB_LIMITE=str(limite), XDG_STATE_HOME=pasta)
    script = subprocess.Popen(["bash", os.path.join(FONTE, "scripts/biblioteca.sh"), str(porta)] + ([biblioteca] if biblioteca else []),
                              stdout=subprocess.PIPE, text=True, env=env, start_new_session=True)
    for linha in script.stdout:
        if linha.startswith("Leia os livros"):
            return script, porta
    raise SystemExit("a biblioteca não começou")


def encerra(d, script):
    """The browser, when it started, and the library script with its nginx and processes."""
    if d:
        d.quit()
    os.killpg(script.pid, signal.SIGTERM)
    script.wait(ESPERA)


def navegador(pasta):
    opcoes = webdriver.ChromeOptions()
    for o in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", "--no-first-run",
              "--user-data-dir=" + os.path.join(pasta, "perfil"), "--window-size=1000,900"):
        opcoes.add_argument(o)
    opcoes.binary_location = "/usr/bin/chromium"
    opcoes.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=opcoes)


def status(url):
    try:
        urllib.request.urlopen(url).read()
        return 200
    except urllib.error.HTTPError as e:
        return e.code


def nome_da_tela(d):
    """The screen picture's name (a keyed hash of its pixels), once it has loaded."""
    if d.execute_script("return document.getElementById('tela').naturalWidth") != 640:
        return None
    return re.search(r"tela=([^&]+)", d.find_element(By.ID, "tela").get_attribute("data-tela")).group(1)


def pagina(d):
    return d.find_element(By.TAG_NAME, "body").get_attribute("data-pagina")


def espera_pagina(d, antes):
    """Waits for the answer to a click: a page other than `antes`, or the same page shown again
    once the dice stopped. Returns the page."""
    WebDriverWait(d, ESPERA).until(
        lambda d: d.execute_script("return window.__respostas") > antes[1]
        and d.find_element(By.TAG_NAME, "body").get_attribute("data-animando") == "0")
    return pagina(d)


def conta_respostas(d):
    # Counts the page's answers by watching its sealed state change.
    d.execute_script("""
      window.__respostas = 0;
      const guarda = Storage.prototype.setItem;
      Storage.prototype.setItem = function (k, v) { window.__respostas++; return guarda.call(this, k, v); };
      window.__faces = [];
      for (const el of document.querySelectorAll('[data-dado]'))
        new MutationObserver(() => window.__faces.push(el.dataset.dado + el.dataset.face))
          .observe(el, {attributes: true, attributeFilter: ['data-face']});""")


def clica(d, k, tecla=False):
    antes = (pagina(d), d.execute_script("return window.__respostas"))
    if tecla:
        d.find_element(By.TAG_NAME, "body").send_keys(str(k))
    else:
        d.find_element(By.CSS_SELECTOR, '[data-escolha="%d"]' % k).click()
    return espera_pagina(d, antes)


def luta(d):
    """What an exchange of the fight left: the page, the dice's faces and the gauges."""
    return d.execute_script("""
      return [document.body.dataset.pagina].concat(
        Array.from(document.querySelectorAll('[data-dado]'), (e) => e.dataset.face),
        Array.from(document.querySelectorAll('[data-atributo]'), (e) => e.dataset.valor));""")


def move(d, como):
    """Back or Forward, by `como`; waits for the step's page to show."""
    antes = (None, d.execute_script("return window.__respostas"))
    como()
    espera_pagina(d, antes)


def salvos(d, pasta):
    """The named games' list: downloaded in the saved-game format, uploaded back as another
    named game, renamed and deleted."""
    d.execute_script("""
      const blobs = new Map();
      const cria = URL.createObjectURL;
      URL.createObjectURL = (b) => { const url = cria.call(URL, b); blobs.set(url, b); return url; };
      HTMLAnchorElement.prototype.click = function () {
        const nome = this.download;
        blobs.get(this.href).text().then((t) => { window.__baixado = [nome, t]; });
      };""")
    d.find_element(By.CSS_SELECTOR, '[aria-label="Baixar Na toca do troll"]').click()
    nome, arquivo = WebDriverWait(d, ESPERA).until(lambda d: d.execute_script("return window.__baixado"))
    numeros = arquivo.split("\r\n")
    assert nome == "Na toca do troll.rec" and numeros[0] == "1" and len(numeros) == 66, (nome, arquivo)

    caminho = os.path.join(pasta, "Da outra máquina.rec")
    with open(caminho, "w", newline="") as f:
        f.write(arquivo)
    d.find_element(By.ID, "importa").send_keys(caminho)
    importado = WebDriverWait(d, ESPERA).until(lambda d: d.find_element(By.CSS_SELECTOR, '[data-salvo="Da outra máquina"]'))
    assert "Página 16" in importado.text, importado.text

    d.find_element(By.CSS_SELECTOR, '[aria-label="Renomear Da outra máquina"]').click()
    pergunta = WebDriverWait(d, ESPERA).until(lambda d: d.switch_to.alert)
    pergunta.send_keys("Cópia")
    pergunta.accept()
    WebDriverWait(d, ESPERA).until(lambda d: d.find_elements(By.CSS_SELECTOR, '[data-salvo="Cópia"]'))
    assert not d.find_elements(By.CSS_SELECTOR, '[data-salvo="Da outra máquina"]')
    d.find_element(By.CSS_SELECTOR, '[aria-label="Apagar Cópia"]').click()
    WebDriverWait(d, ESPERA).until(lambda d: d.switch_to.alert).accept()
    WebDriverWait(d, ESPERA).until(lambda d: not d.find_elements(By.CSS_SELECTOR, '[data-salvo="Cópia"]'))
    assert d.find_elements(By.CSS_SELECTOR, '[data-salvo="Na toca do troll"]')


def main():
    with tempfile.TemporaryDirectory() as pasta:
        script, porta = inicia_biblioteca(pasta)
        d = None
        try:
            d = navegador(pasta)
            d.get("http://127.0.0.1:%d/ler/" % porta)
            d.find_element(By.LINK_TEXT, "A Gruta do Eco").click()
            WebDriverWait(d, ESPERA).until(lambda d: d.find_element(By.ID, "abertura").is_displayed())
            conta_respostas(d)
            d.find_element(By.ID, "abertura").click()
            assert espera_pagina(d, ("", 0)) == "0"
            assert "A Gruta do Eco" in d.find_element(By.ID, "texto").text
            WebDriverWait(d, ESPERA).until(lambda d: d.execute_script("return document.getElementById('tela').naturalWidth") == 640)
            assert "tela=" in d.find_element(By.ID, "tela").get_attribute("data-tela")
            assert d.find_element(By.CSS_SELECTOR, '[data-escolha="2"]').text.startswith("Pedir conselho")
            assert d.find_element(By.CSS_SELECTOR, '[data-atributo="forca"]').get_attribute("data-maximo") == "8"

            assert clica(d, 2) == "2"              # by click
            assert clica(d, 1, tecla=True) == "1"  # by key
            assert clica(d, 2) == "4"
            assert clica(d, 2) == "8"
            p = clica(d, 1)
            # The bridge's dice test until the far side, then the troll's den.
            for _ in range(40):
                if p == "16":
                    break
                p = clica(d, 1)
            assert p == "16", p
            antes_da_luta = luta(d)
            d.execute_script("window.__faces = []")
            clica(d, 1)  # one exchange of the fight
            faces = d.execute_script("return window.__faces")
            assert len(set(faces)) >= 2, faces
            depois = luta(d)

            # Taken back by the page's button: the step before; the same choice draws the same dice.
            move(d, lambda: d.find_element(By.CSS_SELECTOR, '[data-acao="voltar"]').click())
            assert luta(d) == antes_da_luta, (luta(d), antes_da_luta)
            d.execute_script("window.__faces = []")
            clica(d, 1)
            assert d.execute_script("return window.__faces") == faces
            assert luta(d) == depois, (luta(d), depois)
            # The browser's Back, then the page's Forward, redo the same step.
            move(d, d.back)
            assert luta(d) == antes_da_luta
            assert d.find_element(By.CSS_SELECTOR, '[data-acao="avancar"]').is_enabled()
            move(d, lambda: d.find_element(By.CSS_SELECTOR, '[data-acao="avancar"]').click())
            assert luta(d) == depois

            # A named game: saved with its name, listed with its page, character and picture,
            # and opened after another step exactly as it was, its screen's pixels included.
            tela_salva = nome_da_tela(d)
            d.find_element(By.CSS_SELECTOR, "[data-nome-salvo]").send_keys("Na toca do troll")
            d.find_element(By.CSS_SELECTOR, '[data-acao="salvar"]').click()
            salvo = WebDriverWait(d, ESPERA).until(lambda d: d.find_element(By.CSS_SELECTOR, '[data-salvo="Na toca do troll"]'))
            assert "Página 16" in salvo.text and "Tomé" in salvo.text, salvo.text
            WebDriverWait(d, ESPERA).until(lambda d: d.execute_script(
                "return document.querySelector('[data-salvo] img').naturalWidth") == 160)
            clica(d, 1)
            depois_de_mais_um = luta(d)
            move(d, lambda: d.find_element(By.CSS_SELECTOR, '[data-salvo="Na toca do troll"]').click())
            assert luta(d) == depois, (luta(d), depois, depois_de_mais_um)
            WebDriverWait(d, ESPERA).until(lambda d: nome_da_tela(d) == tela_salva)
            salvos(d, pasta)

            agora = pagina(d)
            tela = nome_da_tela(d)
            d.refresh()
            WebDriverWait(d, ESPERA).until(lambda d: pagina(d) == agora and nome_da_tela(d))
            assert nome_da_tela(d) == tela
            # After the reload the page's buttons still take the step back and redo it.
            conta_respostas(d)
            move(d, lambda: d.find_element(By.CSS_SELECTOR, '[data-acao="voltar"]').click())
            assert luta(d) == depois_de_mais_um, (luta(d), depois_de_mais_um)
            move(d, lambda: d.find_element(By.CSS_SELECTOR, '[data-acao="avancar"]').click())
            assert luta(d) == depois
            erros = [e for e in d.get_log("browser") if e["level"] == "SEVERE"]
            assert not erros, erros
            d.quit()
            d = None

            # Past the limit, nginx refuses an address's requests.
            with ThreadPoolExecutor(32) as grupo:
                assert 429 in set(grupo.map(lambda _: status("http://127.0.0.1:%d/ler/" % porta), range(400)))
        finally:
            encerra(d, script)
    print("navegador: ok")


if __name__ == "__main__":
    main()
