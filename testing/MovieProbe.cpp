/*
 * Runs ffprobe on a movie and parses its JSON output, giving an empty object when the program does
 * not finish within 60 seconds or exits with an error.
 */
#include "testing/MovieProbe.h"

#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>

nlohmann::json probeMovie(const std::filesystem::path& movie)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-of"), QStringLiteral("json"),
                                            QStringLiteral("-show_streams"), QStringLiteral("-show_frames"), QStringLiteral("-show_format"),
                                            QString::fromStdString(movie.string())});
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0)
        return nlohmann::json::object();
    // With exceptions turned off, malformed output gives a discarded value instead of throwing.
    return nlohmann::json::parse(probe.readAllStandardOutput().toStdString(), nullptr, false);
}
