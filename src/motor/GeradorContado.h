// A seeded generator whose place is the number of values it has given, so a taken-back step
// can put it back where it stood: seeded again and as many values skipped.
#pragma once
#include <cstdint>
#include <random>

class GeradorContado {
public:
    using result_type = std::mt19937::result_type;
    static constexpr result_type min() { return std::mt19937::min(); }
    static constexpr result_type max() { return std::mt19937::max(); }

    explicit GeradorContado(uint32_t semente) { Semeia(semente); }
    void Semeia(uint32_t semente)
    {
        semente_ = semente;
        gerador_.seed(semente);
        dados_ = 0;
    }
    result_type operator()()
    {
        ++dados_;
        return gerador_();
    }
    // A uniform integer from 0 to n - 1.
    int Sorteia(int n) { return std::uniform_int_distribution<int>(0, n - 1)(*this); }

    uint32_t Semente() const { return semente_; }
    uint64_t Lugar() const { return dados_; }
    void VaiA(uint64_t lugar)
    {
        if (lugar < dados_)
            Semeia(semente_);
        gerador_.discard(lugar - dados_);
        dados_ = lugar;
    }

private:
    std::mt19937 gerador_;
    uint32_t semente_ = 0;
    uint64_t dados_ = 0;
};
