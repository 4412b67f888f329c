#pragma once

// Apache POI as a test client: PoiDump.java, run by `java` from its source
// with POI's jars from Debian's libapache-poi-java, reads a workbook with
// POI's HSSF reader and prints what it found, which the tests compare whole
// with what they wrote.

#include "xlstestutil.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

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

// What POI printed of a workbook: the line of its first font ("font Arial
// 200"), then every other line, numbers written as the shortest text that
// reads back (POI prints Java's doubles, "90.0").
struct Dump {
    QString font;
    QStringList lines;
};

// Nothing when POI refused the workbook (its complaint is printed).
inline std::optional<Dump> dump(const QString& path)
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
    QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return std::nullopt;
    static const QRegularExpression number(QStringLiteral("^(.*!\\d+,\\d+ N )(\\S+)$"));
    for (QString& line : lines) {
        if (const QRegularExpressionMatch m = number.match(line); m.hasMatch())
            line = m.captured(1) + xlstest::shortest(m.captured(2).toDouble());
    }
    const QString font = lines.takeFirst();
    return Dump{font, lines};
}

// The widths that a book's columns are stored with, in 1/256 of a character
// with Excel's padding: for each sheet, by column.
using StoredWidths = std::vector<std::map<int, int>>;

// The lines POI should print for a book, in its order: for each sheet its
// name, its cells row by row (texts as they are, numbers, other cells by
// POI's name of their kind, formatted blank cells too), the width of every
// column (`widths`, else the default of 8 characters) and its merges.
inline QStringList expectedLines(const xls::Book& book, const StoredWidths& widths)
{
    QStringList lines;
    for (size_t s = 0; s < book.sheets.size(); ++s) {
        const xls::Sheet& sheet = book.sheets[s];
        const QString prefix = sheet.name + u'!';
        lines << QStringLiteral("sheet ") + sheet.name;
        std::map<std::pair<int, int>, QString> cells;
        for (const xls::CellFormat& f : sheet.cellFormats)
            cells[{f.row, f.col}] = QStringLiteral("BLANK");
        for (const auto& [at, cell] : sheet.cells) {
            switch (cell.kind) {
            case xls::Cell::Kind::Text:
                cells[at] = QString(cell.text).replace(u'\n', QStringLiteral("\\n"));
                break;
            case xls::Cell::Kind::Number:
                cells[at] = QStringLiteral("N ") + xlstest::shortest(cell.number);
                break;
            case xls::Cell::Kind::Boolean:
                cells[at] = QStringLiteral("BOOLEAN");
                break;
            case xls::Cell::Kind::Error:
                cells[at] = QStringLiteral("ERROR");
                break;
            case xls::Cell::Kind::Blank:
                cells[at] = QStringLiteral("BLANK");
                break;
            }
        }
        for (const auto& [at, text] : cells)
            lines << prefix + QStringLiteral("%1,%2 ").arg(at.first).arg(at.second) + text;
        const std::map<int, int> stored = s < widths.size() ? widths[s] : std::map<int, int>();
        for (int col = 0; col < xls::maxColumns; ++col) {
            const auto found = stored.find(col);
            lines << prefix
                         + QStringLiteral("width %1 %2").arg(col).arg(found == stored.end() ? 8 * 256 : found->second);
        }
        for (const xls::CellRange& m : sheet.merges) {
            if (m.firstRow != m.lastRow || m.firstCol != m.lastCol)
                lines << prefix
                             + QStringLiteral("merge %1,%2:%3,%4")
                                   .arg(m.firstRow)
                                   .arg(m.firstCol)
                                   .arg(m.lastRow)
                                   .arg(m.lastCol);
        }
    }
    return lines;
}

// Where POI's lines differ from the lines expected: those missing, those
// that POI printed besides, or the order; empty when they are the same.
inline QStringList differences(const QStringList& printed, const QStringList& expected)
{
    if (printed == expected)
        return {};
    QStringList lacking = expected, extra;
    for (const QString& line : printed) {
        if (!lacking.removeOne(line))
            extra << line;
    }
    QStringList out;
    for (const QString& line : lacking)
        out << QStringLiteral("missing: ") + line;
    for (const QString& line : extra)
        out << QStringLiteral("extra: ") + line;
    if (out.isEmpty())
        out << QStringLiteral("the same lines in another order");
    return out;
}

} // namespace poi
