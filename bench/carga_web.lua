-- wrk script: readers who each click a choice once a second, and then fetch the screen picture
-- the answer names, as the page does. Readers do not click in step: each one's first click comes
-- at a random moment of the first second. Every click follows a choice from one of the sealed states
-- prepared by carga_web.sh (pages all over the sample), so each one restores a game, follows the
-- choice and draws the page; the pictures come from nginx's cache once drawn.
local estados = dofile(os.getenv("CARGA_ESTADOS"))
local proximo = 0
local erradas = 0
local telas = {} -- pictures to fetch, one per answer that named one
local porComecar = 0 -- this thread's readers not yet started

local linhas = 0
function setup(thread)
  linhas = linhas + 1
  thread:set("linha", linhas)
end

function init(args)
  math.randomseed(linha)
  porComecar = math.ceil(tonumber(os.getenv("CARGA_LEITORES")) / tonumber(os.getenv("CARGA_LINHAS")))
end

function delay()
  if porComecar > 0 then
    porComecar = porComecar - 1
    return math.random(0, 999)
  end
  if #telas > 0 then
    return 0
  end
  return 1000
end

function request()
  if #telas > 0 then
    return wrk.format("GET", table.remove(telas))
  end
  proximo = proximo % #estados + 1
  local e = estados[proximo]
  return wrk.format("POST", e.caminho, {["Content-Type"] = "application/x-www-form-urlencoded"},
                    "acao=escolha%3A" .. e.escolha .. "&estado=" .. e.estado)
end

function response(status, headers, body)
  if status ~= 200 then
    erradas = erradas + 1
  elseif headers["Content-Type"] == "application/json" then
    local tela = body:match('"tela":"([^"]+)"')
    if not body:find('"estado":"', 1, true) then
      erradas = erradas + 1
    elseif tela then
      table.insert(telas, tela)
    end
  end
end

function done(summary, latency, requests)
  local l = latency
  io.write(string.format("respostas: %d, erradas (status ou corpo): %d, erros de socket: %d\n",
    summary.requests, summary.errors.status + summary.errors.connect + summary.errors.read +
    summary.errors.write + summary.errors.timeout, summary.errors.connect + summary.errors.read +
    summary.errors.write + summary.errors.timeout))
  io.write(string.format("latencia p50 %.1f ms, p90 %.1f ms, p99 %.1f ms, max %.1f ms\n",
    l:percentile(50) / 1000, l:percentile(90) / 1000, l:percentile(99) / 1000, l.max / 1000))
end
