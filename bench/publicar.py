#!/usr/bin/python3
"""Publishing's figures, each beside its floor measured in the same run (doc/desempenho.md).

  bench/publicar.py [BUILD]     (BUILD: the build folder, by default build/)

(a) A 10,000-line book with 50 pictures published by PUT through scripts/biblioteca.sh's nginx,
    against its floor: quelar-verifica checking the book, plus the same package sent to nginx as a
    static upload (WebDAV PUT), plus copying the book's files.
(b) A library of 10,000 books: publishing one more against publishing into the sample library;
    the /ler/ index of the 10,000 books against nginx serving the same page as a static file.
(c) 20 members publishing different books at once through nginx and the two processes: when the
    last lands, against one publishing alone.

Each figure is the median of several runs. Loopback only; everything lives in a temporary folder.
"""
import concurrent.futures
import http.client
import os
import re
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import base64

FONTE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(FONTE, "build"))
WEB = os.path.join(BUILD, "quelar-web")
VERIFICA = os.path.join(BUILD, "quelar-verifica")
FAROL = os.path.join(FONTE, "assets/biblioteca/vorpek/livros/farol")


def porta_livre():
    import socket
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def bmp(largura, altura, semente):
    """A 24-bit picture whose rows vary, so it neither compresses to nothing nor looks like noise."""
    linha = bytearray()
    for x in range(largura):
        linha += bytes(((x * 3 + semente * 7) & 255, (x + semente * 31) & 255, (x * semente) & 255))
    linhas = bytearray()
    for y in range(altura):
        linhas += bytes((b + y) & 255 for b in linha[: 3 * largura])
    corpo = bytes(linhas)
    cabeca = b"BM" + struct.pack("<IHHI", 54 + len(corpo), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, largura, altura, 1, 24, 0, len(corpo), 2835, 2835, 0, 0)
    return cabeca + info + corpo


def livro_grande(pasta, nome):
    """400 pages of 25 lines (10,000 lines), a background picture on every eighth page: 50 pictures."""
    os.makedirs(os.path.join(pasta, "fig"), exist_ok=True)
    linhas = ["/@<bkg=000000><nrv=0,0>", "/*<aln=esquerda><ndf=arial><sze=14>", "/*<ink=000000><bkg=C0C0C0><cls=>"]
    for p in range(400):
        linhas.append("@%03d" % p)
        if p % 8 == 0:
            figura = "fig/f%02d.bmp" % (p // 8)
            with open(os.path.join(pasta, figura), "wb") as f:
                f.write(bmp(320, 200, p // 8 + 1))
            linhas.append("/*<fnd=%s>" % figura)
        else:
            linhas.append("Uma linha a mais na página %d." % p)
        for l in range(18):
            linhas.append("Na página %d, linha %d, o herói caminha pela estrada escura e fria." % (p, l))
        linhas.append("")
        linhas.append("/Seguir em frente :%d" % ((p + 1) % 400))
        linhas.append("/Voltar atrás :%d" % max(p - 1, 0))
        linhas.append("/Recomeçar :0")
        linhas.append("")
    linhas[-1] = "@FIM"
    with open(os.path.join(pasta, nome + ".txt"), "wb") as f:
        f.write("\r\n".join(linhas).encode("cp1252") + b"\r\n")
    return os.path.join(pasta, nome + ".txt")


def livro_pequeno(pasta, nome):
    """The sample lighthouse under another name."""
    os.makedirs(os.path.join(pasta, "fig"), exist_ok=True)
    shutil.copy(os.path.join(FAROL, "farol.txt"), os.path.join(pasta, nome + ".txt"))
    shutil.copy(os.path.join(FAROL, "fig/abertura.bmp"), os.path.join(pasta, "fig/abertura.bmp"))
    return os.path.join(pasta, nome + ".txt")


def empacota(texto, saida):
    subprocess.run([VERIFICA, texto, "--pacote", saida], check=True, stdout=subprocess.DEVNULL)
    with open(saida, "rb") as f:
        return f.read()


def autorizacao(login, senha):
    return "Basic " + base64.b64encode(("%s:%s" % (login, senha)).encode()).decode()


def pede(porta, metodo, caminho, corpo=None, cabecalhos=None):
    """One request on a new connection; its status, body and seconds."""
    c = http.client.HTTPConnection("127.0.0.1", porta, timeout=300)
    inicio = time.perf_counter()
    c.request(metodo, caminho, body=corpo, headers=cabecalhos or {})
    r = c.getresponse()
    dados = r.read()
    fim = time.perf_counter()
    c.close()
    return r.status, dados, fim - inicio


def mediana(funcao, vezes):
    return statistics.median(funcao() for _ in range(vezes))


class Biblioteca:
    """scripts/biblioteca.sh over a folder, with its members file."""

    def __init__(self, raiz, membros, estado):
        self.porta = porta_livre()
        env = dict(os.environ, QUELAR_WEB=WEB, QUELAR_WEB_LIMITE="100000", QUELAR_PUBLICAR_LIMITE="100000",
                   XDG_STATE_HOME=estado)
        self.saida = open(os.path.join(estado, "biblioteca.log"), "w+")
        self.script = subprocess.Popen(["bash", os.path.join(FONTE, "scripts/biblioteca.sh"), str(self.porta), raiz, membros],
                                       env=env, stdout=self.saida, stderr=subprocess.DEVNULL)
        prazo = time.monotonic() + 60
        while time.monotonic() < prazo:
            self.saida.seek(0)
            if "Leia os livros" in self.saida.read():
                return
            time.sleep(0.05)
        raise RuntimeError("the library did not start")

    def publica(self, nome, pacote, login="ana", senha="senha-ana"):
        status, corpo, segundos = pede(self.porta, "PUT", "/ler/_publicar/" + nome, pacote,
                                       {"Authorization": autorizacao(login, senha), "Content-Type": "application/zip"})
        if status not in (200, 201):
            raise RuntimeError("%s: %d %s" % (nome, status, corpo.decode()))
        return segundos

    def fecha(self):
        self.script.terminate()
        self.script.wait()


class Dav:
    """An nginx of its own that takes static uploads (WebDAV PUT), the upload's floor."""

    def __init__(self, pasta):
        self.porta = porta_livre()
        os.makedirs(os.path.join(pasta, "envios"))
        with open(os.path.join(pasta, "dav.conf"), "w") as f:
            f.write("""daemon off; master_process off; worker_processes 1; pid %(p)s/dav.pid; error_log stderr crit;
events { worker_connections 64; }
http { access_log off; client_body_temp_path %(p)s/corpo; proxy_temp_path %(p)s/proxy; fastcgi_temp_path %(p)s/fcgi;
  uwsgi_temp_path %(p)s/uwsgi; scgi_temp_path %(p)s/scgi;
  server { listen 127.0.0.1:%(porta)d; root %(p)s/envios; client_max_body_size 64m;
    location / { dav_methods PUT; create_full_put_path on; } } }
""" % {"p": pasta, "porta": self.porta})
        self.nginx = subprocess.Popen(["nginx", "-p", pasta, "-c", os.path.join(pasta, "dav.conf"), "-e", "stderr"],
                                      stderr=subprocess.DEVNULL)
        prazo = time.monotonic() + 20
        while time.monotonic() < prazo:
            try:
                pede(self.porta, "GET", "/")
                return
            except OSError:
                time.sleep(0.05)

    def envia(self, pacote):
        status, _, segundos = pede(self.porta, "PUT", "/livro.zip", pacote, {"Content-Type": "application/zip"})
        assert status in (201, 204), status
        return segundos

    def fecha(self):
        self.nginx.terminate()
        self.nginx.wait()


def cronometra(comando):
    inicio = time.perf_counter()
    comando()
    return time.perf_counter() - inicio


def membros(arquivo, quantos):
    for i in range(quantos):
        login = "ana" if i == 0 else "membro%02d" % i
        subprocess.run(["htpasswd", "-B", "-b"] + (["-c"] if i == 0 else []) + [arquivo, login, "senha-" + login],
                       check=True, stderr=subprocess.DEVNULL)


def biblioteca_grande(raiz, livros):
    """The sample library with `livros` more books, each a folder of its own and a catalogue line."""
    shutil.copytree(os.path.join(FONTE, "assets/biblioteca"), raiz)
    with open(os.path.join(FAROL, "farol.txt"), "rb") as f:
        texto = f.read()
    linhas = []
    for i in range(livros):
        nome = "livro%05d" % i
        pasta = os.path.join(raiz, "vorpek/livros", nome)
        os.makedirs(pasta)
        with open(os.path.join(pasta, nome + ".txt"), "wb") as f:
            f.write(texto)
        with open(os.path.join(pasta, nome + ".inf"), "wb") as f:
            f.write(nome.encode() + b".txt\r\n")
        linhas.append(b"  Livro %05d:livros/%s/%s\r\n" % (i, nome.encode(), nome.encode()))
    with open(os.path.join(raiz, "vorpek/avents.txt"), "ab") as f:
        f.write(b" Muitos livros\r\n" + b"".join(linhas))


def main():
    pasta = tempfile.mkdtemp(prefix="bench-publicar-")
    figuras = {}
    try:
        arquivo_membros = os.path.join(pasta, "membros")
        membros(arquivo_membros, 20)
        estado = os.path.join(pasta, "estado")
        os.makedirs(estado)

        # (a) the big book, and its floor
        grande = os.path.join(pasta, "grande")
        texto_grande = livro_grande(grande, "grande")
        pacote_grande = empacota(texto_grande, os.path.join(pasta, "grande.zip"))
        raiz = os.path.join(pasta, "exemplo")
        shutil.copytree(os.path.join(FONTE, "assets/biblioteca"), raiz)
        b = Biblioteca(raiz, arquivo_membros, estado)
        dav = Dav(os.path.join(pasta, "dav"))
        try:
            b.publica("grande", pacote_grande)  # once, so the rest are replacements as the floor's copies are
            publicar = mediana(lambda: b.publica("grande", pacote_grande), 5)
            verificar = mediana(lambda: cronometra(lambda: subprocess.run([VERIFICA, texto_grande], check=True,
                                                                            stdout=subprocess.DEVNULL)), 5)
            enviar = mediana(lambda: dav.envia(pacote_grande), 5)
            copia = os.path.join(pasta, "copia")
            copiar = mediana(lambda: cronometra(lambda: (shutil.rmtree(copia, ignore_errors=True),
                                                         shutil.copytree(grande, copia))), 5)
            figuras["a"] = (publicar, verificar, enviar, copiar, len(pacote_grande))

            # (b) publishing into the sample library, the floor of (b)
            pequeno = livro_pequeno(os.path.join(pasta, "pequeno"), "ilha")
            pacote_pequeno = empacota(pequeno, os.path.join(pasta, "ilha.zip"))
            b.publica("ilha", pacote_pequeno)
            no_exemplo = mediana(lambda: b.publica("ilha", pacote_pequeno), 9)

            # (c) one alone, then 20 members at once, each a book of their own
            pacotes = []
            for i in range(20):
                nome = "conto%02d" % i
                pacotes.append((nome, empacota(livro_pequeno(os.path.join(pasta, nome), nome),
                                               os.path.join(pasta, nome + ".zip")), "ana" if i == 0 else "membro%02d" % i))
            sozinho = mediana(lambda: b.publica("conto00", pacotes[0][1]), 9)
            vezes = []
            for _ in range(3):
                inicio = time.perf_counter()
                with concurrent.futures.ThreadPoolExecutor(20) as todos:
                    list(todos.map(lambda p: b.publica(p[0], p[1], p[2], "senha-" + p[2]), pacotes))
                vezes.append(time.perf_counter() - inicio)
            # The same 20 one after another: what taking turns alone would cost.
            seguidos = cronometra(lambda: [b.publica(p[0], p[1], p[2], "senha-" + p[2]) for p in pacotes])
            _, catalogo, _ = pede(b.porta, "GET", "/vorpek/avents.txt")
            assert all(("%s:livros/%s/%s" % (p[0], p[0], p[0])).encode() in catalogo for p in pacotes)
            figuras["c"] = (statistics.median(vezes), sozinho, seguidos)
        finally:
            b.fecha()
            dav.fecha()

        # (b) a library of 10,000 books
        raiz10k = os.path.join(pasta, "dezmil")
        biblioteca_grande(raiz10k, 10000)
        b = Biblioteca(raiz10k, arquivo_membros, estado)
        try:
            b.publica("ilha", pacote_pequeno)
            em_10k = mediana(lambda: b.publica("ilha", pacote_pequeno), 9)
            _, pagina, _ = pede(b.porta, "GET", "/ler/")
            with open(os.path.join(raiz10k, "indice.html"), "wb") as f:
                f.write(pagina)
            conexao = http.client.HTTPConnection("127.0.0.1", b.porta, timeout=60)

            def busca(caminho):
                inicio = time.perf_counter()
                conexao.request("GET", caminho)
                r = conexao.getresponse()
                r.read()
                return time.perf_counter() - inicio

            for caminho in ("/ler/", "/indice.html"):
                busca(caminho)
            indice = mediana(lambda: busca("/ler/"), 51)
            estatico = mediana(lambda: busca("/indice.html"), 51)
            figuras["b"] = (em_10k, no_exemplo, indice, estatico, len(pagina))
        finally:
            b.fecha()

        publicar, verificar, enviar, copiar, tamanho = figuras["a"]
        piso = verificar + enviar + copiar
        print("(a) a 10,000-line book with 50 pictures (package %.1f MB)" % (tamanho / 1e6))
        print("    PUT through nginx        %8.1f ms" % (publicar * 1e3))
        print("    floor                    %8.1f ms  = check %.1f + static upload %.1f + copy %.1f" %
              (piso * 1e3, verificar * 1e3, enviar * 1e3, copiar * 1e3))
        print("    ratio                    %8.2f   (goal <= 2)" % (publicar / piso))
        em_10k, no_exemplo, indice, estatico, bytes_indice = figuras["b"]
        print("(b) publishing the sample's lighthouse again")
        print("    into 10,000 books        %8.1f ms" % (em_10k * 1e3))
        print("    into the sample library  %8.1f ms" % (no_exemplo * 1e3))
        print("    ratio                    %8.2f   (goal <= 2)" % (em_10k / no_exemplo))
        print("    /ler/ index of 10,000 books (%.1f MB)" % (bytes_indice / 1e6))
        print("    from quelar-web          %8.2f ms" % (indice * 1e3))
        print("    the same page static     %8.2f ms" % (estatico * 1e3))
        print("    ratio                    %8.2f   (goal <= 3)" % (indice / estatico))
        ultimo, sozinho, seguidos = figuras["c"]
        print("(c) 20 members at once through nginx and two processes (%d cores)" % os.cpu_count())
        print("    the last lands after     %8.1f ms" % (ultimo * 1e3))
        print("    one alone                %8.1f ms" % (sozinho * 1e3))
        print("    ratio                    %8.2f   (goal <= 3)" % (ultimo / sozinho))
        print("    the 20 one after another %8.1f ms  (at once: %.2f of it)" % (seguidos * 1e3, ultimo / seguidos))
    finally:
        shutil.rmtree(pasta, ignore_errors=True)


if __name__ == "__main__":
    main()
