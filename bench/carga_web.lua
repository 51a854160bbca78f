-- wrk script: readers who each click a choice once a second, and then fetch the screen picture
-- the answer names, posting its state, as the page does. wrk's connections share one script per thread, so the
-- readers are a rate, not connections: each thread sends its share of clicks as a Poisson stream
-- (random gaps, exactly LEITORES clicks a second in all, as independent readers would), and any
-- free connection takes the next click or the next picture to fetch. Every click follows a
-- choice from one of the sealed states prepared by carga_web.sh (pages all over the sample), so
-- each one restores a game, follows the choice and draws the page; the pictures come from
-- nginx's cache once drawn.
local ffi = require("ffi")
ffi.cdef [[
typedef struct { long tv_sec; long tv_nsec; } carga_tempo;
int clock_gettime(int relogio, carga_tempo* t);
]]
local tempo = ffi.new("carga_tempo")
local function agora() -- milliseconds, monotonic
  ffi.C.clock_gettime(1, tempo)
  return tonumber(tempo.tv_sec) * 1000 + tonumber(tempo.tv_nsec) / 1e6
end

local estados = dofile(os.getenv("CARGA_ESTADOS"))
local proximo = 0
-- Global, so that done() reads them from each thread: answers not 200 or without a state,
-- and clicks sent.
erradas = 0
cliques = 0
local telas = {} -- pictures to fetch, one per answer that named one: its address and state
local intervalo = 0 -- mean milliseconds between this thread's clicks
local proximoClique = nil

local linhas = {}
function setup(thread)
  table.insert(linhas, thread)
  thread:set("linha", #linhas)
end

function init(args)
  math.randomseed(linha)
  intervalo = 1000 * tonumber(os.getenv("CARGA_LINHAS")) / tonumber(os.getenv("CARGA_LEITORES"))
end

-- A connection's next request is decided here, and taken by whichever connection asks first
-- (wrk runs others between a connection's delay and its request): so every click sent had its
-- place in the stream.
local buscas = {} -- pictures a connection was just given to fetch
function delay()
  if #telas > 0 then
    table.insert(buscas, table.remove(telas))
    return 0
  end
  local t = agora()
  proximoClique = (proximoClique or t) - math.log(1 - math.random()) * intervalo
  return math.max(0, proximoClique - t)
end

function request()
  if #buscas > 0 then
    local busca = table.remove(buscas, 1)
    return wrk.format("POST", busca.tela, {["Content-Type"] = "application/x-www-form-urlencoded"}, "estado=" .. busca.estado)
  end
  proximo = proximo % #estados + 1
  cliques = cliques + 1
  local e = estados[proximo]
  return wrk.format("POST", e.caminho, {["Content-Type"] = "application/x-www-form-urlencoded"},
                    "acao=escolha%3A" .. e.escolha .. "&estado=" .. e.estado)
end

function response(status, headers, body)
  if status ~= 200 then
    erradas = erradas + 1
  elseif headers["Content-Type"] == "application/json" then
    local tela = body:match('"tela":"([^"]+)"')
    local estado = body:match('"estado":"([^"]+)"')
    if not estado then
      erradas = erradas + 1
    elseif tela then
      table.insert(telas, {tela = tela, estado = estado})
    end
  end
end

function done(summary, latency, requests)
  local erradas, cliques = 0, 0
  for _, t in ipairs(linhas) do
    erradas = erradas + t:get("erradas")
    cliques = cliques + t:get("cliques")
  end
  local e = summary.errors
  local l = latency
  io.write(string.format("respostas: %d (%.0f cliques por segundo), erradas (status ou corpo): %d, erros de socket: %d\n",
    summary.requests, cliques / (summary.duration / 1e6), erradas, e.connect + e.read + e.write + e.timeout))
  io.write(string.format("latencia p50 %.1f ms, p90 %.1f ms, p99 %.1f ms, max %.1f ms\n",
    l:percentile(50) / 1000, l:percentile(90) / 1000, l:percentile(99) / 1000, l.max / 1000))
end
