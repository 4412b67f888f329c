#pragma once

// LibreOffice as a test client: soffice run headless to convert a workbook,
// and the CSV it writes.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace office {

// RFC 4180 records: quoted fields may hold the separator, quotes and line breaks.
inline QList<QStringList> parseCsv(const QString& data)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const QChar c = data[i];
        if (quoted) {
            if (c == u'"' && i + 1 < data.size() && data[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row << field;
            field.clear();
        } else if (c == u'\n') {
            rows << (row << field);
            row.clear();
            field.clear();
        } else if (c != u'\r') {
            field += c;
        }
    }
    if (!field.isEmpty() || !row.isEmpty())
        rows << (row << field);
    return rows;
}

// Converts `input` into `outDir` with soffice's --convert-to `filter`, with
// a profile of its own in `profileDir`, so that no user's settings or running
// instance interfere.
inline bool convert(const QString& soffice, const QString& profileDir, const QString& input, const QString& filter,
                    const QString& outDir)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(soffice, {"-env:UserInstallation=" + QUrl::fromLocalFile(profileDir).toString(), "--headless",
                            "--norestore", "--nolockcheck", "--convert-to", filter, "--outdir", outDir, input});
    if (!process.waitForStarted(30000))
        return false;
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished(5000);
        qWarning("soffice did not finish in time");
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("soffice failed: %s", process.readAll().constData());
        return false;
    }
    return true;
}

} // namespace office
