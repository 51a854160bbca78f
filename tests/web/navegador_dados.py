#!/usr/bin/python3
"""The dice's pace on the reader page ("Dados"), in Debian's chromium, headless, through the
library script's nginx and two quelar-web processes: the three paces are offered, "animados"
first; a fight exchange rolls the dice frame by frame; taken back and played again "sem
animação", the same exchange ends the same way with no frame between; the choice is kept
across a reload."""
import os
import shutil
import sys
import tempfile

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select, WebDriverWait

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import navegador as n  # noqa: E402  (the library, the browser and the clicks of the reader's test)

# Every end of the fight comes back to a page with the same fight.
LUTA = b"""/@<bkg=000000><abr=fig/abertura.bmp><nrv=694,388>\r\n/*<std2>\r\n@000\r\nLute!\r\n%Lutar :0\r\n\r\n@999\r\nDe novo.\r\n%Lutar :0\r\n@FIM\r\n"""
PACES = ["animados", "rápidos", "sem animação"]


def biblioteca(pasta):
    """The sample library with the fight book, opened by the lighthouse's picture."""
    raiz = os.path.join(pasta, "biblioteca")
    shutil.copytree(os.path.join(n.FONTE, "assets/biblioteca"), raiz)
    livro = os.path.join(raiz, "vorpek/livros/luta")
    shutil.copytree(os.path.join(raiz, "vorpek/livros/farol/fig"), os.path.join(livro, "fig"))
    with open(os.path.join(livro, "luta.txt"), "wb") as f:
        f.write(LUTA)
    with open(os.path.join(livro, "luta.inf"), "wb") as f:
        f.write(b"luta.txt\r\nfig/abertura.bmp\r\n")
    with open(os.path.join(raiz, "vorpek/avents.txt"), "ab") as f:
        f.write(b" Dados\r\n  Luta:livros/luta/luta\r\n")
    return raiz


def texto(el):
    return el.get_attribute("textContent")


def observa(d):
    """Notes each change of the dice's faces and of the page's animating flag from now on."""
    d.execute_script("""
      window.__faces = [];
      window.__animando = [];
      new MutationObserver(() => window.__animando.push(document.body.dataset.animando))
        .observe(document.body, {attributes: true, attributeFilter: ['data-animando']});""")


def main():
    with tempfile.TemporaryDirectory() as pasta:
        script, porta = n.inicia_biblioteca(pasta, biblioteca(pasta))
        d = None
        try:
            d = n.navegador(pasta)
            d.get("http://127.0.0.1:%d/ler/livros/luta/luta" % porta)
            WebDriverWait(d, n.ESPERA).until(lambda d: d.find_element(By.ID, "abertura").is_displayed())
            # The panel is hidden until the game starts: its texts are read from the document.
            ritmo = Select(d.find_element(By.ID, "ritmoDados"))
            assert [texto(o) for o in ritmo.options] == PACES, [texto(o) for o in ritmo.options]
            assert texto(ritmo.first_selected_option) == "animados"
            assert texto(d.find_element(By.CSS_SELECTOR, 'label[for="ritmoDados"]')) == "Dados:"

            n.conta_respostas(d)
            d.find_element(By.ID, "abertura").click()
            n.espera_pagina(d, ("", 0))
            antes = n.luta(d)
            observa(d)
            n.clica(d, 1)
            animado = n.luta(d)
            assert "1" in d.execute_script("return window.__animando")
            assert len(d.execute_script("return window.__faces")) > 2, d.execute_script("return window.__faces")

            # Taken back, and played again without animation: the same end, and no frame between.
            n.move(d, lambda: d.find_element(By.CSS_SELECTOR, '[data-acao="voltar"]').click())
            assert n.luta(d) == antes, (n.luta(d), antes)
            ritmo.select_by_visible_text("sem animação")
            observa(d)
            n.clica(d, 1)
            assert n.luta(d) == animado, (n.luta(d), animado)
            assert "1" not in d.execute_script("return window.__animando"), d.execute_script("return window.__animando")
            faces = d.execute_script("return window.__faces")
            assert len(faces) <= 2, faces  # each die set once, to where it came to rest

            # Kept in the browser: a reload offers the same pace.
            agora = n.pagina(d)
            d.refresh()
            WebDriverWait(d, n.ESPERA).until(lambda d: n.pagina(d) == agora)
            assert texto(Select(d.find_element(By.ID, "ritmoDados")).first_selected_option) == "sem animação"
            # The book has no sound files: only their missing fetches may fail.
            erros = [e for e in d.get_log("browser") if e["level"] == "SEVERE" and ".wav - " not in e["message"]]
            assert not erros, erros
        finally:
            n.encerra(d, script)
    print("navegador_dados: ok")


if __name__ == "__main__":
    main()
