#!/usr/bin/python3
"""An author publishes a book from the play tool to the library script's nginx and two real
quelar-web processes, and readers find it: in the catalogue that the program downloads (which
gets exactly the published files), and at its link in Debian's chromium, headless. The author
publishes again; a reader in the middle of the book is told and carries on from the same page
in the new text, fights the stranger at the door (the book has no fight sounds) and looks at the
library's index, and the browser's console shows no failed request. The author removes it, and
it is gone from the link and the catalogue.
  ponta_a_ponta.py FONTE QUELAR_WEB QUELAR_ROTEIRO"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import urllib.request

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../web"))
import navegador as n  # noqa: E402  (the library, the browser and the clicks of the reader's test)

ROTEIRO = sys.argv[3]
FAROL = os.path.join(n.FONTE, "assets/biblioteca/vorpek/livros/farol")
NOME = "ponte"


def roteiro(livro, dirprog, porta, *acoes):
    """The play tool as the author or a reader runs it, with the library's address and the demo
    member's login; its JSON."""
    os.makedirs(dirprog, exist_ok=True)
    campos = ["campo:Server=http://127.0.0.1:%d" % porta, "campo:Login=leitor", "campo:Senha=quelar"]
    r = subprocess.run([ROTEIRO, livro, "--dirprog", dirprog] + campos + list(acoes),
                       capture_output=True, timeout=n.ESPERA, check=True)
    return json.loads(r.stdout)


def livro_do_autor(pasta):
    """The sample's lighthouse tale as a book of the author's own, NOME.txt in a folder NOME."""
    livro = os.path.join(pasta, "autor", NOME)
    shutil.copytree(FAROL, livro)
    for ext in ("txt", "htm"):
        os.rename(os.path.join(livro, "farol." + ext), os.path.join(livro, NOME + "." + ext))
    os.remove(os.path.join(livro, "farol.inf"))
    texto = os.path.join(livro, NOME + ".txt")
    # A fight at the stranger's door, in a book that has none of the fight's sounds.
    with open(texto, "rb") as f:
        livro_txt = f.read()
    with open(texto, "wb") as f:
        f.write(livro_txt.replace(b"/Subir com os f", b"%Enfrentar o homem :3,1,5\r\n/Subir com os f", 1))
    return texto


def arquivos(pasta):
    """Every file below `pasta`, by its relative name, with its bytes."""
    tudo = {}
    for raiz, _, nomes in os.walk(pasta):
        for nome in nomes:
            caminho = os.path.join(raiz, nome)
            with open(caminho, "rb") as f:
                tudo[os.path.relpath(caminho, pasta)] = f.read()
    return tudo


def baixa_do_catalogo(pasta, porta):
    """The catalogue as the program downloads it, and the book downloaded by a double click on
    its line; the lines and the downloaded files."""
    leitor = os.path.join(pasta, "leitor")
    catalogo = roteiro("-", leitor, porta, "catalogo")["Indice2"]
    linha = "%s:livros/%s/%s" % (NOME, NOME, NOME)
    textos = [item["texto"] for item in catalogo]
    if linha not in textos:
        return textos, None
    j = roteiro("-", leitor, porta, "catalogo", "baixa:%d" % textos.index(linha))
    assert j["erro"] is None, j["erro"]
    return textos, arquivos(os.path.join(leitor, NOME))


def status(url):
    try:
        return urllib.request.urlopen(url).status
    except urllib.error.HTTPError as e:
        return e.code


def main():
    with tempfile.TemporaryDirectory() as pasta:
        script, porta = n.inicia_biblioteca(pasta)
        d = None
        try:
            texto = livro_do_autor(pasta)
            autor = os.path.join(pasta, "programa-do-autor")
            link = "http://127.0.0.1:%d/ler/livros/%s/%s" % (porta, NOME, NOME)

            j = roteiro(texto, autor, porta, "publica:Contos curtos")
            assert j["erro"] is None and j["link"] == link, (j["erro"], j.get("link"))
            textos, baixados = baixa_do_catalogo(pasta, porta)
            assert baixados is not None, textos
            assert textos.index("%s:livros/%s/%s" % (NOME, NOME, NOME)) > textos.index("Contos curtos"), textos
            # The book's files come down, and the server's list of them; its information page
            # stays on the server, where the info button shows it, as every catalogue book's does.
            publicados = arquivos(os.path.dirname(texto))
            informacao = publicados.pop(NOME + ".htm")
            assert {k: v for k, v in baixados.items() if k != NOME + ".inf"} == publicados, sorted(baixados)
            url = "http://127.0.0.1:%d/vorpek/livros/%s/%s.htm" % (porta, NOME, NOME)
            assert urllib.request.urlopen(url).read() == informacao

            # A reader plays it by its link, up the lighthouse's stairs.
            d = n.navegador(pasta)
            d.get(link)
            WebDriverWait(d, n.ESPERA).until(lambda d: d.find_element(By.ID, "abertura").is_displayed())
            n.conta_respostas(d)
            d.find_element(By.ID, "abertura").click()
            assert n.espera_pagina(d, ("", 0)) == "0"
            assert n.clica(d, 1) == "1"
            assert "Cento e doze degraus" in d.find_element(By.ID, "texto").text

            # Published again with that page rewritten: the reader's next step is told the book
            # changed and carries on from the same page, in the new text.
            with open(texto, "rb") as f:
                livro = f.read()
            with open(texto, "wb") as f:
                f.write(livro.replace(b"Cento e doze degraus", b"Duzentos degraus"))
            j = roteiro(texto, autor, porta, "publica")
            assert j["erro"] is None and j["link"] == link, j["erro"]
            _, baixados = baixa_do_catalogo(pasta, porta)
            assert b"Duzentos degraus" in baixados[NOME + ".txt"]
            d.refresh()
            aviso = WebDriverWait(d, n.ESPERA).until(lambda d: d.find_element(By.ID, "livroMudou"))
            WebDriverWait(d, n.ESPERA).until(lambda d: aviso.is_displayed())
            assert "Este livro mudou" in aviso.text, aviso.text
            n.conta_respostas(d)
            d.find_element(By.CSS_SELECTOR, '[data-acao="continuar"]').click()
            WebDriverWait(d, n.ESPERA).until(lambda d: not aviso.is_displayed() and n.pagina(d) == "1")
            WebDriverWait(d, n.ESPERA).until(lambda d: "Duzentos degraus" in d.find_element(By.ID, "texto").text)

            # From here on the reader asks only for what the library has: the book's pages, a
            # fight whose default sounds the book lacks (silence, not a request), and the index
            # with its covers and only the links that work. The console stays clean.
            d.get_log("browser")  # what came before: the changed book's 409, told on the page
            n.conta_respostas(d)
            assert n.clica(d, 2) == "2"
            assert n.clica(d, 1) == "4"
            n.clica(d, 1)  # one exchange of the fight
            WebDriverWait(d, n.ESPERA).until(lambda d: d.find_element(By.TAG_NAME, "body").get_attribute("data-animando") == "0")
            assert d.execute_script("return window.__faces"), "no fight was rolled"
            d.get("http://127.0.0.1:%d/ler/" % porta)
            d.execute_script("for (const i of document.images) i.loading = 'eager';")  # every cover, seen or not
            WebDriverWait(d, n.ESPERA).until(lambda d: d.execute_script(
                "return [...document.images].every((i) => i.complete && i.naturalWidth > 0)"))
            for a in d.find_elements(By.CSS_SELECTOR, "a[href]"):
                assert status(a.get_attribute("href")) == 200, a.get_attribute("href")
            erros = [e for e in d.get_log("browser") if e["level"] == "SEVERE"]
            assert not erros, erros

            # Removed by its author: the link and the catalogue line are gone.
            j = roteiro(texto, autor, porta, "retira")
            assert j["erro"] is None, j["erro"]
            assert status(link) == 404
            textos, baixados = baixa_do_catalogo(pasta, porta)
            assert baixados is None, textos
        finally:
            n.encerra(d, script)
    print("ponta_a_ponta: ok")


if __name__ == "__main__":
    main()
