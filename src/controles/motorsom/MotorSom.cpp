// The sound players' plugin: the only code that links Qt Multimedia, loaded with the first player.
#include "controles/Som.h"
#include <QSoundEffect>

namespace {

class SomQt : public Som {
public:
    void Toca(const QUrl& arquivo) override
    {
        efeito_.setSource(arquivo);
        efeito_.play(); // an unplayable file ends in the Error status, which `Tocando` reads
    }
    void Para() override
    {
        efeito_.stop();
        efeito_.setSource(QUrl());
    }
    bool Tocando() const override
    {
        // isPlaying() answers true while a missing file is still loading; the status tells.
        return efeito_.isPlaying() && efeito_.status() != QSoundEffect::Error && !efeito_.source().isEmpty();
    }

private:
    QSoundEffect efeito_;
};

} // namespace

extern "C" Q_DECL_EXPORT Som* quelar_novo_som()
{
    return new SomQt;
}
