#pragma once

// LibreOffice as a test client: soffice run headless to convert a workbook,
// and the CSV it writes.

#include <QDir>
#include <QFile>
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

// A spreadsheet that LibreOffice writes in the format of `filter` ("xls:MS
// Excel 97", "ods:calc8", ...) from the flat OpenDocument text `fods`: the
// text goes to dir/NAME.fods, the file made to dir/NAME/; its path, or an
// empty string when soffice failed.
inline QString officeMade(const QString& soffice, const QString& dir, const QString& name, const char* fods,
                          const QString& filter)
{
    const QString input = QDir(dir).filePath(name + QStringLiteral(".fods"));
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly) || file.write(fods) < 0)
        return {};
    file.close();
    const QString out = QDir(dir).filePath(name);
    if (!convert(soffice, QDir(dir).filePath(QStringLiteral("profile")), input, filter, out))
        return {};
    return QDir(out).filePath(name + u'.' + filter.section(u':', 0, 0));
}

} // namespace office
