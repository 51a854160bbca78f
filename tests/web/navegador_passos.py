#!/usr/bin/python3
"""Steps taken back beyond the browser's own history: Chromium keeps 50 entries of a tab's
history, and the page keeps the last 1,000 steps' sealed states in the tab's storage, so its
"Voltar" walks a reader back over 60 steps to the book's first page, page by page, and
"Avançar" takes them again. Debian's chromium, headless, through the library script's nginx and two
quelar-web processes, on a book of two pages that lead to each other."""
import os
import shutil
import sys
import tempfile

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import navegador as n  # noqa: E402  (the library, the browser and the clicks of the reader's test)

PASSOS = 60
VAIVEM = b"""/@<bkg=000000><abr=fig/abertura.bmp><nrv=694,388>\r\n@000\r\nA sala de baixo.\r\n/Subir :1\r\n\r\n@001\r\nA sala de cima.\r\n/Descer :0\r\n@FIM\r\n"""


def biblioteca(pasta):
    """The sample library with the two-page book, opened by the lighthouse's picture, in a group
    of its own."""
    raiz = os.path.join(pasta, "biblioteca")
    shutil.copytree(os.path.join(n.FONTE, "assets/biblioteca"), raiz)
    livro = os.path.join(raiz, "vorpek/livros/vaivem")
    shutil.copytree(os.path.join(raiz, "vorpek/livros/farol/fig"), os.path.join(livro, "fig"))
    with open(os.path.join(livro, "vaivem.txt"), "wb") as f:
        f.write(VAIVEM)
    with open(os.path.join(livro, "vaivem.inf"), "wb") as f:
        f.write(b"vaivem.txt\r\nfig/abertura.bmp\r\n")
    with open(os.path.join(raiz, "vorpek/avents.txt"), "ab") as f:
        f.write(b" Passos\r\n  Vaivem:livros/vaivem/vaivem\r\n")
    return raiz


def botao(d, acao):
    return d.find_element(By.CSS_SELECTOR, '[data-acao="%s"]' % acao)


def main():
    with tempfile.TemporaryDirectory() as pasta:
        script, porta = n.inicia_biblioteca(pasta, biblioteca(pasta), limite=1000)
        d = None
        try:
            d = n.navegador(pasta)
            d.get("http://127.0.0.1:%d/ler/livros/vaivem/vaivem" % porta)
            WebDriverWait(d, n.ESPERA).until(lambda d: d.find_element(By.ID, "abertura").is_displayed())
            n.conta_respostas(d)
            d.find_element(By.ID, "abertura").click()
            paginas = [n.espera_pagina(d, ("", 0))]
            for _ in range(PASSOS):
                paginas.append(n.clica(d, 1))
            assert paginas == ["0", "1"] * (PASSOS // 2) + ["0"], paginas
            assert d.execute_script("return history.length") <= 50  # the browser dropped the oldest

            # Back to the start, each step's page in turn, then forward again to the last.
            for esperada in reversed(paginas[:-1]):
                n.move(d, lambda: botao(d, "voltar").click())
                assert n.pagina(d) == esperada, (esperada, n.pagina(d))
            assert botao(d, "voltar").is_enabled()  # the opening picture, before the game began
            for esperada in paginas[1:]:
                n.move(d, lambda: botao(d, "avancar").click())
                assert n.pagina(d) == esperada, (esperada, n.pagina(d))
            assert not botao(d, "avancar").is_enabled()
        finally:
            n.encerra(d, script)
    print("navegador_passos: ok")


if __name__ == "__main__":
    main()
