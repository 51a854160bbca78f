// A sound player whose engine, Qt Multimedia and its codecs, is a plugin loaded with the first
// player: the program starts without those libraries, which cost every start a few milliseconds.
#pragma once
#include <QUrl>
#include <memory>

class Som {
public:
    virtual ~Som() = default;
    // Plays a file from its start.
    virtual void Toca(const QUrl& arquivo) = 0;
    // Stops and forgets the file.
    virtual void Para() = 0;
    // A file is playing: one still loading, or that could not be played, is not.
    virtual bool Tocando() const = 0;
};

// A new player; nothing when the plugin cannot be loaded, and then the program plays no sound.
std::unique_ptr<Som> NovoSom();
