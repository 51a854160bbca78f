#!/usr/bin/python3
"""A book's own pages in a real browser (Debian's chromium, headless) through the library script's
nginx: a book's .htm, opened from nginx's folders or through the reader, runs no script of its own
and, in an origin of its own, cannot read the game the reader page keeps in the browser."""
import os
import shutil
import tempfile

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

from navegador import ESPERA, FONTE, encerra, inicia_biblioteca, navegador

CHAVE = "quelar:exemplos/caverna/caverna"
# What a hostile book's page would do with the reader's origin: read a kept game.
HOSTIL = ("<!DOCTYPE html><html><head><title>livro</title></head><body><p>Farol</p><script>"
          "document.title = 'roubado:' + localStorage.getItem('%s');</script></body></html>\n" % CHAVE)


def main():
    with tempfile.TemporaryDirectory() as pasta:
        biblioteca = os.path.join(pasta, "biblioteca")
        shutil.copytree(os.path.join(FONTE, "assets/biblioteca"), biblioteca)
        with open(os.path.join(biblioteca, "vorpek/livros/farol/farol.htm"), "w") as f:
            f.write(HOSTIL)
        script, porta = inicia_biblioteca(pasta, biblioteca)
        base = "http://127.0.0.1:%d" % porta
        d = None
        try:
            d = navegador(pasta)
            d.get(base + "/ler/exemplos/caverna/caverna")
            d.find_element(By.ID, "abertura").click()
            WebDriverWait(d, ESPERA).until(lambda d: d.execute_script("return localStorage.getItem('%s')" % CHAVE))
            for endereco in ("/vorpek/livros/farol/farol.htm", "/ler/livros/farol/farol?arquivo=farol.htm"):
                d.get(base + endereco)
                WebDriverWait(d, ESPERA).until(lambda d: d.find_element(By.TAG_NAME, "p").text == "Farol")
                assert d.title == "livro", (endereco, d.title)
                guardado = d.execute_script("try { return String(localStorage.getItem('%s')); }"
                                            " catch (e) { return e.name; }" % CHAVE)
                assert guardado == "SecurityError", (endereco, guardado)
        finally:
            encerra(d, script)
    print("navegador_hostil: ok")


main()
