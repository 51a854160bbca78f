#!/usr/bin/python3
"""Launch time and memory of the program against a bare Qt window, in the same run.

Starts Xvfb with a window manager (openbox), then launches the program and the bare window
alternately, N times each, timing each launch until its window is mapped (a MapNotify on the
root window). The program's proportional memory (PSS, /proc/PID/smaps_rollup) is read at rest
on its start page, then after opening the e-book ("Instruções"); with --luta also after loading
a one-page book with "Carregar:" and playing its fight.

    bench/arranque.py BUILD [--vezes N] [--luta]
"""
import ctypes, os, select, shutil, signal, statistics, subprocess, sys, tempfile, time

X = ctypes.CDLL("libX11.so.6")
X.XOpenDisplay.restype = ctypes.c_void_p
X.XOpenDisplay.argtypes = [ctypes.c_char_p]
X.XDefaultRootWindow.restype = ctypes.c_ulong
X.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
X.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
X.XPending.argtypes = [ctypes.c_void_p]
X.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
X.XConnectionNumber.argtypes = [ctypes.c_void_p]
X.XFlush.argtypes = [ctypes.c_void_p]
SUBSTRUCTURE_NOTIFY = 1 << 19
MAP_NOTIFY = 19


def pss_kb(pid):
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for linha in f:
            if linha.startswith("Pss:"):
                return int(linha.split()[1])
    return 0


def pss_arvore_kb(pid):
    """PSS of the process and every descendant (the web engine runs helper processes)."""
    total, fila = 0, [pid]
    while fila:
        p = fila.pop()
        try:
            total += pss_kb(p)
            with open(f"/proc/{p}/task/{p}/children") as f:
                fila += [int(c) for c in f.read().split()]
        except OSError:
            pass
    return total


class Tela:
    def __init__(self):
        self.num = ":%d" % (90 + os.getpid() % 100)
        self.xvfb = subprocess.Popen(["Xvfb", self.num, "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                                     stderr=subprocess.DEVNULL)
        os.environ["DISPLAY"] = self.num
        for _ in range(200):
            self.d = X.XOpenDisplay(self.num.encode())
            if self.d:
                break
            time.sleep(0.05)
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], stderr=subprocess.DEVNULL)
        time.sleep(1.0)
        X.XSelectInput(self.d, X.XDefaultRootWindow(self.d), SUBSTRUCTURE_NOTIFY)
        X.XFlush(self.d)
        self.esvazia()

    def esvazia(self):
        ev = ctypes.create_string_buffer(192)
        while X.XPending(self.d):
            X.XNextEvent(self.d, ev)

    def espera_mapa(self, limite=30.0):
        ev = ctypes.create_string_buffer(192)
        fim = time.monotonic() + limite
        while time.monotonic() < fim:
            while X.XPending(self.d):
                X.XNextEvent(self.d, ev)
                if ctypes.c_int.from_buffer(ev).value == MAP_NOTIFY:
                    return time.monotonic()
            select.select([X.XConnectionNumber(self.d)], [], [], 0.05)
        raise RuntimeError("a janela não apareceu")

    def fecha(self):
        for p in (self.wm, self.xvfb):
            p.terminate()
            p.wait()


def lanca(tela, comando, env):
    tela.esvazia()
    inicio = time.monotonic()
    p = subprocess.Popen(comando, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return p, (tela.espera_mapa() - inicio) * 1000


def encerra(p):
    p.send_signal(signal.SIGTERM)
    try:
        p.wait(5)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()


def clica(x, y):
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)
    time.sleep(0.3)


# A book whose first page holds a fight; the window's controls at their screen places (the window
# at (191, 107), its notebook 5, 57 inside it).
LIVRO_LUTA = "/*<aln=e>\n@000\nComeço.\n%Lutar :3\n\n@003\nFim.\n/De novo :0\n\n@999\nMorte.\n/De novo :0\n\n@FIM\n"


def pagina(x, y):
    return 191 + 5 + x, 107 + 57 + y


def joga_luta(prog):
    livro = os.path.join(prog, "luta.txt")
    with open(livro, "w", encoding="cp1252", newline="\r\n") as f:
        f.write(LIVRO_LUTA)
    clica(*pagina(757, 280))  # "Carregar:", then the file dialog takes the name
    time.sleep(1.5)
    subprocess.run(["xdotool", "type", "--delay", "5", livro], check=True)
    subprocess.run(["xdotool", "key", "Return"], check=True)
    time.sleep(1)
    clica(*pagina(757, 149))  # "Rodar jogo:"
    time.sleep(1)
    clica(*pagina(383, 200))  # the opening picture starts the book
    time.sleep(1)
    clica(*pagina(177, 370))  # the first choice: the fight
    time.sleep(8)


def main():
    build = os.path.abspath(sys.argv[1])
    vezes = int(sys.argv[sys.argv.index("--vezes") + 1]) if "--vezes" in sys.argv else 9
    pasta = tempfile.mkdtemp()
    # The program runs from a copy of the build's program folder, so each run starts alike.
    prog = os.path.join(pasta, "quelar")
    os.mkdir(prog)
    for nome in os.listdir(build):
        caminho = os.path.join(build, nome)
        if nome in ("quelar", "quelar_motorweb.so", "quelar_motorsom.so", "quelar_bancada.so", "exemplos", "indice.txt") or nome.endswith(".htm") or nome.endswith(".css"):
            (shutil.copytree if os.path.isdir(caminho) else shutil.copy)(caminho, os.path.join(prog, nome))
    tela = Tela()
    env = dict(os.environ, HOME=pasta, QT_QPA_PLATFORM="xcb")
    if os.geteuid() == 0:
        env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
    try:
        tempos = {"quelar": [], "nua": []}
        for _ in range(vezes):
            for nome, comando in (("quelar", [os.path.join(prog, "quelar")]), ("nua", [os.path.join(build, "bench", "janela_nua")])):
                p, ms = lanca(tela, comando, env)
                tempos[nome].append(ms)
                encerra(p)
        mq, mn = statistics.median(tempos["quelar"]), statistics.median(tempos["nua"])
        print(f"lançamento até a janela aparecer, mediana de {vezes}: quelar {mq:.0f} ms, janela nua {mn:.0f} ms, "
              f"razão {mq / mn:.2f}")

        p, _ = lanca(tela, [os.path.join(prog, "quelar")], env)
        time.sleep(3)
        print(f"PSS em repouso na página inicial: quelar {pss_kb(p.pid) / 1024:.1f} MB")
        pn, _ = lanca(tela, [os.path.join(build, "bench", "janela_nua")], env)
        time.sleep(2)
        print(f"PSS da janela nua: {pss_kb(pn.pid) / 1024:.1f} MB")
        encerra(pn)
        # The window is shown at (191, 107); "Instruções" is the bar's button at (430, 33).
        clica(191 + 442, 107 + 38)
        time.sleep(5)
        print(f"PSS depois de abrir o livro de instruções: quelar {pss_kb(p.pid) / 1024:.1f} MB "
              f"(com os processos do navegador: {pss_arvore_kb(p.pid) / 1024:.1f} MB)")
        if "--luta" in sys.argv:
            joga_luta(prog)
            print(f"PSS depois de jogar uma luta: quelar {pss_kb(p.pid) / 1024:.1f} MB "
                  f"(com os processos do navegador: {pss_arvore_kb(p.pid) / 1024:.1f} MB)")
        encerra(p)
    finally:
        tela.fecha()
        shutil.rmtree(pasta, ignore_errors=True)


if __name__ == "__main__":
    main()
