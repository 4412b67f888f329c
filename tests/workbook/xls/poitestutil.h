#pragma once

// Apache POI as a test client: PoiDump.java, run by `java` from its source
// with POI's jars from Debian's libapache-poi-java, reads a workbook with
// POI's HSSF reader and prints what it found.

#include "xlstestutil.h"

#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QStringList>

#include <optional>

namespace poi {

inline const QStringList& jars()
{
    static const QStringList list = {"poi", "commons-collections4", "commons-math3", "commons-codec",
                                     "commons-logging"};
    return list;
}

// Empty when java or POI is not installed.
inline QString java()
{
    for (const QString& jar : jars()) {
        if (!QFileInfo::exists(QStringLiteral("/usr/share/java/%1.jar").arg(jar)))
            return {};
    }
    return QStandardPaths::findExecutable(QStringLiteral("java"));
}

// POI's lines for the workbook at `path`; nothing when POI refused it (its
// complaint is printed).
inline std::optional<QString> dump(const QString& path)
{
    QStringList classPath;
    for (const QString& jar : jars())
        classPath << QStringLiteral("/usr/share/java/%1.jar").arg(jar);
    QProcess process;
    process.start(java(), {"-cp", classPath.join(u':'), QStringLiteral(POI_DUMP), path});
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("POI refused %s: %s", qPrintable(path), process.readAllStandardError().constData());
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The lines POI should print for a book: its cells as POI reads them (texts
// as they are, numbers), the widths the writer stores, the merges.
inline QStringList expectedLines(const xls::Book& book)
{
    QStringList lines;
    for (const xls::Sheet& sheet : book.sheets) {
        lines << QStringLiteral("sheet %1").arg(sheet.name);
        for (const auto& [at, cell] : sheet.cells) {
            const QString where = QStringLiteral("%1,%2 ").arg(at.first).arg(at.second);
            if (cell.kind == xls::Cell::Kind::Text)
                lines << where + QString(cell.text).replace(u'\n', QStringLiteral("\\n"));
            else if (cell.kind == xls::Cell::Kind::Number)
                lines << where + QStringLiteral("N ") + xlstest::shortest(cell.number);
        }
        for (const auto& [col, width] : sheet.columnWidths)
            lines << QStringLiteral("width %1 %2").arg(col).arg(xls::biff::storedColumnWidth(width));
        for (const xls::CellRange& m : sheet.merges) {
            if (m.firstRow != m.lastRow || m.firstCol != m.lastCol)
                lines << QStringLiteral("merge %1,%2:%3,%4")
                             .arg(m.firstRow)
                             .arg(m.firstCol)
                             .arg(m.lastRow)
                             .arg(m.lastCol);
        }
    }
    return lines;
}

// The lines of `expected` that POI's output lacks; POI prints numbers as
// Java doubles ("90.0"), which are read back to compare.
inline QStringList missing(const QString& output, const QStringList& expected)
{
    QSet<QString> got;
    for (QString line : output.split(u'\n')) {
        const qsizetype n = line.indexOf(QStringLiteral(" N "));
        if (n > 0)
            line = line.left(n + 3) + xlstest::shortest(line.mid(n + 3).toDouble());
        got.insert(line);
    }
    QStringList lacking;
    for (const QString& line : expected) {
        if (!got.contains(line))
            lacking << line;
    }
    return lacking;
}

} // namespace poi
