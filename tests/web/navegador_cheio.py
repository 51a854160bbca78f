#!/usr/bin/python3
"""A browser whose storage is full: the book still starts and plays, Voltar walks back over steps
the tab could not keep (the oldest kept are dropped first), a named game that does not fit is
refused in the saved games' status line naming the oldest games, and once one of them is deleted
the same game saves. A browser that refuses the storage altogether plays the book too. Debian's chromium, headless, through the library script's nginx and two
quelar-web processes, on the sample book."""
import os
import sys
import tempfile

from selenium.common.exceptions import TimeoutException
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import navegador as n  # noqa: E402  (the library, the browser and the clicks of the reader's test)

# The old games' names are longer than the new one's, so deleting one surely frees its room
# (the sealed states' lengths differ by a byte or two).
PRIMEIRO, SEGUNDO = "O primeiro jogo salvo neste livro", "O segundo jogo salvo neste livro"
CHEIO = ("Os jogos salvos encheram o espaço do navegador: apague alguns jogos antigos para salvar este. "
         'Os mais antigos: "%s" e "%s".' % (PRIMEIRO, SEGUNDO))
# Fills a storage with ever smaller strings until it refuses even one character, then frees the
# reserve; returns the characters it holds.
ENCHE = """
  const [area, reserva] = [window[arguments[0]], arguments[1]];
  if (reserva) area.setItem('reserva', 'r'.repeat(reserva));
  for (let tamanho = 1 << 20, i = 0; tamanho > 0;) {
    try {
      area.setItem('enche' + i, 'x'.repeat(tamanho));
      i++;
    } catch (e) {
      tamanho >>= 1;
    }
  }
  area.removeItem('reserva');
  return Object.keys(area).reduce((t, k) => t + k.length + area.getItem(k).length, 0);"""
# A browser that keeps no site data: touching either storage throws.
RECUSA = """
  for (const nome of ['localStorage', 'sessionStorage'])
    Object.defineProperty(window, nome, { get() { throw new DOMException('recusado', 'SecurityError'); } });"""
RECUSADO = "Este navegador não deixa a página guardar jogos salvos: use GRV para baixar o jogo."
# The steps the tab's storage keeps for Voltar and Avançar, by number.
PASSOS = """
  const prefixo = 'quelar-passos:' + document.body.dataset.local + ':';
  return Object.keys(sessionStorage).filter((k) => k.startsWith(prefixo))
    .map((k) => Number(k.slice(prefixo.length))).sort((a, b) => a - b);"""


def abre_livro(d, indice):
    d.get(indice)
    d.find_element(By.LINK_TEXT, "A Gruta do Eco").click()
    WebDriverWait(d, n.ESPERA).until(lambda d: d.find_element(By.ID, "abertura").is_displayed())
    conta_respostas(d)


def conta_respostas(d):
    """The reader test's count of answers, by the page's writes to its storage, or, with no
    storage to write to, by the history entries it writes."""
    n.conta_respostas(d)
    d.execute_script("""
      for (const nome of ['pushState', 'replaceState']) {
        const escreve = History.prototype[nome];
        History.prototype[nome] = function (...a) { window.__respostas++; return escreve.apply(this, a); };
      }""")


def comeca(d):
    d.find_element(By.ID, "abertura").click()
    assert n.espera_pagina(d, ("", 0)) == "0", d.find_element(By.ID, "erro").text
    assert d.find_element(By.ID, "jogo").is_displayed()


def aviso(d):
    return d.find_element(By.ID, "avisoSalvos").text


def espera_aviso(d, esperado):
    try:
        WebDriverWait(d, n.ESPERA).until(lambda d: aviso(d) == esperado)
    except TimeoutException:
        raise AssertionError((esperado, aviso(d), d.find_element(By.ID, "erro").text))


def salva(d, nome, esperado):
    campo = d.find_element(By.CSS_SELECTOR, "[data-nome-salvo]")
    campo.clear()
    campo.send_keys(nome)
    d.find_element(By.CSS_SELECTOR, '[data-acao="salvar"]').click()
    espera_aviso(d, esperado)


def listados(d):
    return [e.get_attribute("data-salvo") for e in d.find_elements(By.CSS_SELECTOR, "[data-salvo]")]


def sem_erro(d):
    assert not d.find_element(By.ID, "erro").is_displayed(), d.find_element(By.ID, "erro").text


def main():
    with tempfile.TemporaryDirectory() as pasta:
        script, porta = n.inicia_biblioteca(pasta)
        indice = "http://127.0.0.1:%d/ler/" % porta
        d = None
        try:
            d = n.navegador(pasta)
            # Two named games saved while there is room, on the page the last one is saved on.
            abre_livro(d, indice)
            comeca(d)
            assert n.clica(d, 2) == "2"
            # The tab's storage will keep room for two and a half steps' sealed states.
            reserva = 5 * d.execute_script("return history.state.estado.length") // 2
            for nome in (PRIMEIRO, SEGUNDO):
                salva(d, nome, 'Jogo "%s" salvo.' % nome)
            d.find_element(By.ID, "recomeca").click()

            # Both storages filled to their quota from the index; the tab's keeps a little room.
            d.get(indice)
            duravel = d.execute_script(ENCHE, "localStorage", 0)
            sessao = d.execute_script(ENCHE, "sessionStorage", reserva)
            print("navegador_cheio: localStorage cheio com %d caracteres, sessionStorage com %d" % (duravel, sessao))

            abre_livro(d, indice)
            assert listados(d) == [SEGUNDO, PRIMEIRO], listados(d)
            comeca(d)
            paginas = [n.clica(d, k) for k in (2, 1, 2, 2)]
            assert paginas == ["2", "1", "4", "8"], paginas
            sem_erro(d)
            # The steps that did not fit dropped the oldest kept: the last ones stay.
            guardados = d.execute_script(PASSOS)
            assert guardados and guardados[0] > 1 and guardados == list(range(guardados[0], 6)), guardados
            # Voltar walks back over them all through the browser's own history.
            for esperada in ("4", "1", "2"):
                n.move(d, lambda: d.find_element(By.CSS_SELECTOR, '[data-acao="voltar"]').click())
                assert n.pagina(d) == esperada, (esperada, n.pagina(d))
            sem_erro(d)

            # A named game that does not fit: the status line says so, naming the oldest games,
            # which the list marks; nothing is listed and the name stays typed.
            salva(d, "Novo", CHEIO)
            assert listados(d) == [SEGUNDO, PRIMEIRO], listados(d)
            for nome in (SEGUNDO, PRIMEIRO):
                assert "um dos mais antigos" in d.find_element(By.CSS_SELECTOR, '[data-salvo="%s"]' % nome).text
            assert d.find_element(By.CSS_SELECTOR, "[data-nome-salvo]").get_attribute("value") == "Novo"
            sem_erro(d)

            # The oldest deleted from the list, the same game saves.
            d.find_element(By.CSS_SELECTOR, '[aria-label="Apagar %s"]' % PRIMEIRO).click()
            WebDriverWait(d, n.ESPERA).until(lambda d: d.switch_to.alert).accept()
            espera_aviso(d, 'Jogo "%s" apagado.' % PRIMEIRO)
            salva(d, "Novo", 'Jogo "Novo" salvo.')
            assert listados(d) == ["Novo", SEGUNDO], listados(d)
            assert "Página 2" in d.find_element(By.CSS_SELECTOR, '[data-salvo="Novo"]').text
            assert "um dos mais antigos" not in d.find_element(By.CSS_SELECTOR, '[data-salvo="%s"]' % SEGUNDO).text

            # And the game plays on.
            assert n.clica(d, 1) == "1"
            sem_erro(d)

            # With the storage refused the book starts, plays, goes back, and a named game says why
            # it is not kept.
            d.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": RECUSA})
            abre_livro(d, indice)
            assert listados(d) == []
            comeca(d)
            assert n.clica(d, 2) == "2"
            n.move(d, lambda: d.find_element(By.CSS_SELECTOR, '[data-acao="voltar"]').click())
            assert n.pagina(d) == "0"
            salva(d, "Recusado", RECUSADO)
            assert listados(d) == []
            sem_erro(d)
            erros = [e for e in d.get_log("browser") if e["level"] == "SEVERE"]
            assert not erros, erros
        finally:
            n.encerra(d, script)
    print("navegador_cheio: ok")


if __name__ == "__main__":
    main()
