#!/usr/bin/python3
"""The index and the reader page checked as a public web page is: axe-core finds no serious or
critical violation on the index and on a reader page at the start, in the middle of the book and
in a fight, and Lighthouse scores accessibility and best practices at 95 or more on the index and
the reader page, both in Debian's chromium, headless, through the library script's nginx. The
tools are the exact versions of tests/web/package-lock.json (scripts/setup.sh installs them)."""
import json
import os
import signal
import subprocess
import sys
import tempfile

from selenium.webdriver.common.by import By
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


def main():
    with tempfile.TemporaryDirectory() as pasta:
        script, porta = n.inicia_biblioteca(pasta)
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
            d.get(leitor)
            WebDriverWait(d, n.ESPERA).until(lambda d: d.find_element(By.ID, "abertura").is_displayed())
            axe(d, "abertura")
            n.conta_respostas(d)
            d.find_element(By.ID, "abertura").click()
            n.espera_pagina(d, ("", 0))
            WebDriverWait(d, n.ESPERA).until(lambda d: d.execute_script("return document.getElementById('tela').naturalWidth") == 640)
            axe(d, "início")
            for k in (2, 1, 2):
                n.clica(d, k)
            axe(d, "meio do livro")
            n.clica(d, 2)
            p = n.clica(d, 1)
            for _ in range(40):
                if p == "16":
                    break
                p = n.clica(d, 1)
            assert p == "16", p
            n.clica(d, 1)  # an exchange of the troll's fight
            axe(d, "luta")
        finally:
            if d:
                d.quit()
            os.killpg(script.pid, signal.SIGTERM)
            script.wait(n.ESPERA)
    print("navegador_acessivel: ok")


if __name__ == "__main__":
    main()
