// The HTTP side of quelar-web: cpp-httplib takes the connections on a pool of threads and hands
// each request below "/ler/" to the reader.
#pragma once
#include "leitorweb/Leitor.h"
#include <QString>
#include <memory>

class ServidorWeb {
public:
    ServidorWeb(Leitor& leitor, int linhas);
    ~ServidorWeb();
    // Binds the address; port 0 takes any free one. The port bound, or -1.
    int Escuta(const QString& endereco, int porta);
    // Serves until `Para`, from any thread.
    bool Serve();
    void Para();

private:
    struct Interno;
    std::unique_ptr<Interno> d_;
};
