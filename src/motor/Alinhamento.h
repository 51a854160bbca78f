// How "aln" lays a line out: the values a book writes and the ones the state keeps.
#pragma once
#include <QStringView>
#include <cstdint>
#include <optional>

// In the order of the tag's values; the number is kept in saved states.
enum class Alinhamento : uint8_t { Esquerda, Centro, Direita, Justificado };
// Alignment by an "aln" value; nothing for any other.
std::optional<Alinhamento> AlinhamentoDe(QStringView valor);
