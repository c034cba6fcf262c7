#pragma once

#include <QtCore/QString>

#include <functional>
#include <optional>
#include <utility>

namespace corvane {

// One of the standard alert sounds, found in the desktop's sound theme by its
// own name in lower case ("basso"). Sounds play through the desktop's event
// sound service on a thread of their own, one at a time: a sound asked for
// while another plays is dropped. Nothing waits for that thread, not even the
// end of the process, so a sound output that blocks holds it alone. Where no
// sound output opens (found once per run), nothing plays and nothing is said.
class SystemSound {
public:
    // The sound of that name, or none when the sound theme has none. Asked
    // anew on every call.
    static std::optional<SystemSound> named(const QString& name);

    static std::optional<SystemSound> basso() { return named(QStringLiteral("Basso")); }
    static std::optional<SystemSound> blow() { return named(QStringLiteral("Blow")); }
    static std::optional<SystemSound> bottle() { return named(QStringLiteral("Bottle")); }
    static std::optional<SystemSound> frog() { return named(QStringLiteral("Frog")); }
    static std::optional<SystemSound> funk() { return named(QStringLiteral("Funk")); }
    static std::optional<SystemSound> glass() { return named(QStringLiteral("Glass")); }
    static std::optional<SystemSound> hero() { return named(QStringLiteral("Hero")); }
    static std::optional<SystemSound> morse() { return named(QStringLiteral("Morse")); }
    static std::optional<SystemSound> ping() { return named(QStringLiteral("Ping")); }
    static std::optional<SystemSound> pop() { return named(QStringLiteral("Pop")); }
    static std::optional<SystemSound> purr() { return named(QStringLiteral("Purr")); }
    static std::optional<SystemSound> sosumi() { return named(QStringLiteral("Sosumi")); }
    static std::optional<SystemSound> submarine() { return named(QStringLiteral("Submarine")); }
    static std::optional<SystemSound> tink() { return named(QStringLiteral("Tink")); }

    const QString& name() const { return soundName; }
    const QString& filePath() const { return path; }
    // Hands the sound to the sound thread and returns at once; false when
    // another sound still plays there and this one is dropped.
    bool play() const;
    // The same for the sound of that name, looked up on the sound thread, so
    // the caller never waits on the sound theme's files.
    static bool play(const QString& name);

    // What the sound thread does in place of the desktop's sound service, for
    // tests that record what plays; none: the service. Gives the previous
    // one. Any thread.
    using Player = std::function<void(const SystemSound&)>;
    static Player setPlayer(Player player);

private:
    SystemSound(QString name, QString file) : soundName(std::move(name)), path(std::move(file)) {}

    QString soundName;
    QString path;
};

} // namespace corvane
