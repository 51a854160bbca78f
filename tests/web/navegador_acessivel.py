#!/usr/bin/python3
"""The index and the reader page checked as a public web page is: axe-core finds no serious or
critical violation on the index (of a library large enough for its filter box, which is tried)
and on a reader page at the start, in the middle of the book and in a fight, that the keyboard reaches every action of the reader page with a visible focus
ring, and Lighthouse scores accessibility and best practices at 95 or more on the index and
the reader page, both in Debian's chromium, headless, through the library script's nginx. The
tools are the exact versions of tests/web/package-lock.json (scripts/setup.sh installs them)."""
import json
import os
import shutil
import subprocess
import sys
import tempfile

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import navegador as n  # noqa: E402  (the library, the browser and the clicks of the reader's test)

FERRAMENTAS = os.path.join(n.FONTE, "tests/web/node_modules")
GRAVES = ("serious", "critical")
NOTA_MINIMA = 0.95


def axe(d, onde):
    """axe-core's violations of the page on screen that are serious or critical."""
    with open(os.path.join(FERRAMENTAS, "axe-core/axe.min.js"), encoding="utf-8") as f:
        d.execute_script(f.read())
    resultado = d.execute_async_script(
        "const pronto = arguments[arguments.length - 1];"
        "axe.run(document, {resultTypes: ['violations']}).then((r) => pronto(r.violations));")
    graves = [{"regra": v["id"], "impacto": v["impact"], "onde": [x["target"] for x in v["nodes"]]}
              for v in resultado if v["impact"] in GRAVES]
    assert not graves, (onde, graves)


def lighthouse(url, pasta):
    """Lighthouse's accessibility and best-practices scores of a page, with its failed audits."""
    saida = os.path.join(pasta, "lighthouse.json")
    env = dict(os.environ, CHROME_PATH="/usr/bin/chromium")
    subprocess.run([os.path.join(FERRAMENTAS, ".bin/lighthouse"), url, "--quiet",
                    "--only-categories=accessibility,best-practices", "--output=json", "--output-path=" + saida,
                    "--chrome-flags=--headless=new --no-sandbox --disable-gpu --user-data-dir=" + os.path.join(pasta, "lh")],
                   check=True, env=env, timeout=240)
    with open(saida, encoding="utf-8") as f:
        relatorio = json.load(f)
    notas = {nome: c["score"] for nome, c in relatorio["categories"].items()}
    falhas = [a["id"] for a in relatorio["audits"].values() if a.get("score") == 0]
    return notas, falhas


# Past 20 books the index gets its filter box: the sample's books and 22 more entries.
OUTROS = 22


def biblioteca_grande(pasta):
    """A copy of the sample library whose catalogue lists more books than the index shows
    without a filter, in two more groups."""
    biblioteca = os.path.join(pasta, "biblioteca")
    shutil.copytree(os.path.join(n.FONTE, "assets/biblioteca"), biblioteca)
    catalogo = os.path.join(biblioteca, "vorpek/avents.txt")
    with open(catalogo, "rb") as f:
        linhas = f.read().rstrip(b"\r\n").split(b"\r\n")
    for grupo in ("Faróis", "Grutas"):
        linhas.append(b" " + grupo.encode("cp1252"))
        livro = "livros/farol/farol" if grupo == "Faróis" else "exemplos/caverna/caverna"
        linhas += [("  Volume %02d:%s" % (i, livro)).encode("cp1252") for i in range(OUTROS // 2)]
    with open(catalogo, "wb") as f:
        f.write(b"\r\n".join(linhas) + b"\r\n")
    return biblioteca


def filtra(d):
    """The index's filter box narrows the list to the books that match, and says how many."""
    caixa = d.find_element(By.CSS_SELECTOR, "input#filtro[type=search]")
    assert d.find_element(By.CSS_SELECTOR, "label[for=filtro]").text
    caixa.send_keys("farol")
    visiveis = lambda d: [e.text for e in d.find_elements(By.CSS_SELECTOR, ".livro") if e.is_displayed()]
    WebDriverWait(d, n.ESPERA).until(lambda d: len(visiveis(d)) == 1 + OUTROS // 2)
    assert d.find_element(By.ID, "achados").text == "%d livros" % (1 + OUTROS // 2)
    caixa.clear()
    caixa.send_keys("VOLUME 03")
    WebDriverWait(d, n.ESPERA).until(lambda d: len(visiveis(d)) == 2)


def teclado(d):
    """Tab reaches every action of the reader page, each with a visible focus ring."""
    d.execute_script("document.activeElement.blur(); window.scrollTo(0, 0)")
    vistos = {}
    for _ in range(80):
        ActionChains(d).send_keys(Keys.TAB).perform()
        nome, contorno = d.execute_script("""
          const e = document.activeElement;
          const nome = e.dataset.acao || e.dataset.escolha && 'escolha' || e.id || e.tagName;
          const estilo = getComputedStyle(e.closest('.botao') || e);
          return [nome, estilo.outlineStyle !== 'none' && parseFloat(estilo.outlineWidth) >= 2];""")
        if nome in vistos or nome == "BODY":
            continue
        vistos[nome] = contorno
    sem_anel = [nome for nome, anel in vistos.items() if not anel]
    assert not sem_anel, sem_anel
    # "Muda" is off while the book allows no switch.
    for acao in ("escolha", "voltar", "avancar", "grava", "recupera", "mostraVariaveis", "recomeca",
                 "nomeSalvo", "salvar", "importa"):
        assert acao in vistos, (acao, sorted(vistos))


def main():
    with tempfile.TemporaryDirectory() as pasta:
        script, porta = n.inicia_biblioteca(pasta, biblioteca_grande(pasta))
        d = None
        try:
            indice = "http://127.0.0.1:%d/ler/" % porta
            leitor = indice + "exemplos/caverna/caverna"
            for url in (indice, leitor):
                notas, falhas = lighthouse(url, pasta)
                print(url, notas, falhas)
                assert len(notas) == 2 and all(nota >= NOTA_MINIMA for nota in notas.values()), (url, notas, falhas)

            d = n.navegador(pasta)
            d.get(indice)
            axe(d, "índice")
            filtra(d)
            d.get(leitor)
            WebDriverWait(d, n.ESPERA).until(lambda d: d.find_element(By.ID, "abertura").is_displayed())
            axe(d, "abertura")
            n.conta_respostas(d)
            d.find_element(By.ID, "abertura").send_keys(Keys.ENTER)  # the opening picture, by keyboard
            n.espera_pagina(d, ("", 0))
            WebDriverWait(d, n.ESPERA).until(lambda d: d.execute_script("return document.getElementById('tela').naturalWidth") == 640)
            axe(d, "início")
            for k in (2, 1, 2):
                n.clica(d, k)
            axe(d, "meio do livro")
            # A step back, so that both step buttons are on; then redone.
            n.move(d, lambda: d.find_element(By.CSS_SELECTOR, '[data-acao="voltar"]').click())
            teclado(d)
            n.move(d, lambda: d.find_element(By.CSS_SELECTOR, '[data-acao="avancar"]').click())
            n.clica(d, 2)
            p = n.clica(d, 1)
            for _ in range(40):
                if p == "16":
                    break
                p = n.clica(d, 1)
            assert p == "16", p
            n.clica(d, 1)  # an exchange of the troll's fight
            axe(d, "luta")

            # The book replaced under the reader: the page says so and carries on from the same
            # page with the same values (the character's; the fight starts over).
            valores = d.execute_script(
                "return Array.from(document.querySelectorAll('[data-atributo]:not([data-atributo=ogro])'), (e) => e.dataset.valor)")
            texto = os.path.join(pasta, "biblioteca/vorpek/exemplos/caverna/caverna.txt")
            with open(texto, "rb") as f:
                livro = f.read()
            with open(texto, "wb") as f:
                f.write(livro.replace(b"A Gruta do Eco", b"A Gruta do Eco (segunda edi\xe7\xe3o)"))
            d.refresh()
            aviso = WebDriverWait(d, n.ESPERA).until(lambda d: d.find_element(By.ID, "livroMudou"))
            WebDriverWait(d, n.ESPERA).until(lambda d: aviso.is_displayed())
            assert "Este livro mudou" in aviso.text, aviso.text
            axe(d, "livro mudado")
            n.conta_respostas(d)
            d.find_element(By.CSS_SELECTOR, '[data-acao="continuar"]').click()
            WebDriverWait(d, n.ESPERA).until(lambda d: not aviso.is_displayed() and n.pagina(d) == "16")
            assert d.execute_script(
                "return Array.from(document.querySelectorAll('[data-atributo]:not([data-atributo=ogro])'), (e) => e.dataset.valor)") == valores
        finally:
            n.encerra(d, script)
    print("navegador_acessivel: ok")


if __name__ == "__main__":
    main()
