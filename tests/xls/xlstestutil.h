#pragma once

// Helpers for the .xls tests: hand-made BIFF8 records, and a plain-text dump
// of a book to compare against.

#include "xls/biff.h"
#include "xls/xlsbook.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <vector>

namespace xlstest {

inline QByteArray u8(int v) { return QByteArray(1, char(v & 0xFF)); }
inline QByteArray u16(int v) { return u8(v) + u8(v >> 8); }
inline QByteArray u32(quint32 v) { return u16(int(v & 0xFFFF)) + u16(int(v >> 16)); }
inline QByteArray f64(double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    return u32(quint32(bits)) + u32(quint32(bits >> 32));
}
inline QByteArray chars(const QString& s, bool wide)
{
    QByteArray out;
    for (QChar c : s)
        out += wide ? u16(c.unicode()) : u8(c.unicode());
    return out;
}
// XLUnicodeString: 16-bit length, flags, characters.
inline QByteArray uniString(const QString& s, bool wide)
{
    return u16(int(s.size())) + u8(wide ? 1 : 0) + chars(s, wide);
}

// Little-endian fields of a record body.
inline int le16(const QByteArray& b, int at = 0) { return uchar(b[at]) | (uchar(b[at + 1]) << 8); }
inline quint32 le32(const QByteArray& b, int at) { return quint32(le16(b, at)) | (quint32(le16(b, at + 2)) << 16); }

inline QByteArray record(int id, const QByteArray& body) { return u16(id) + u16(int(body.size())) + body; }
// The bodies of a stream's records of one kind, in order.
inline QList<QByteArray> recordBodies(const QByteArray& stream, int id)
{
    QList<QByteArray> bodies;
    for (int at = 0; at + 4 <= stream.size(); at += 4 + le16(stream, at + 2)) {
        if (le16(stream, at) == id)
            bodies << stream.mid(at + 4, le16(stream, at + 2));
    }
    return bodies;
}
inline QByteArray bof(int type, int version = 0x0600)
{
    return record(0x0809, u16(version) + u16(type) + u16(0x0DBB) + u16(0x07CC) + u32(0) + u32(6));
}
inline QByteArray eof() { return record(0x000A, {}); }
inline QByteArray cellHeader(int row, int col) { return u16(row) + u16(col) + u16(15); }

// One substream after the globals, as the BOUNDSHEET record announces it.
struct SubStream {
    QString name;
    int sheetType = 0; // BOUNDSHEET: 0 worksheet or dialog, 1 macro sheet, 2 chart
    int bofType = 0x0010; // BOF: 0x10 worksheet, 0x20 chart, 0x40 macro sheet
    QByteArray records; // between its BOF and EOF
    int visibility = 0; // 0 visible, 1 hidden
};

// A workbook stream: the globals (BOF, `globals`, one BOUNDSHEET per
// substream, EOF) followed by the substreams, in the order given.
inline QByteArray workbookStream(const QByteArray& globals, const std::vector<SubStream>& subs)
{
    auto boundSheet = [](quint32 offset, const SubStream& s) {
        return record(0x0085, u32(offset) + u8(s.visibility) + u8(s.sheetType) + u8(int(s.name.size())) + u8(1)
                                  + chars(s.name, true));
    };
    int offset = int(bof(5).size() + globals.size() + eof().size());
    for (const SubStream& s : subs)
        offset += int(boundSheet(0, s).size());
    QByteArray head = bof(5) + globals;
    QByteArray body;
    for (const SubStream& s : subs) {
        head += boundSheet(quint32(offset + body.size()), s);
        body += bof(s.bofType) + s.records + eof();
    }
    return head + eof() + body;
}

inline QString shortest(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

// A cell as a line of the dump: its kind and value.
inline QString cellText(const xls::Cell& cell)
{
    switch (cell.kind) {
    case xls::Cell::Kind::Text:
        return QStringLiteral("T \"%1\"").arg(cell.text);
    case xls::Cell::Kind::Number:
        return QStringLiteral("N ") + shortest(cell.number);
    case xls::Cell::Kind::Boolean:
        return QStringLiteral("B %1").arg(cell.boolean);
    case xls::Cell::Kind::Error:
        return QStringLiteral("E ") + cell.text;
    case xls::Cell::Kind::Blank:
        break;
    }
    return QStringLiteral("blank");
}

inline QString mergeText(const xls::CellRange& m)
{
    return QStringLiteral("merge %1,%2:%3,%4").arg(m.firstRow).arg(m.firstCol).arg(m.lastRow).arg(m.lastCol);
}

// The book as lines of text: "Sheet!r,c kind value", "Sheet!width c w",
// "Sheet!merge r1,c1:r2,c2".
inline QString dump(const xls::Book& book)
{
    QStringList lines;
    for (const xls::Sheet& sheet : book.sheets) {
        lines << QStringLiteral("sheet %1").arg(sheet.name);
        for (const auto& [at, cell] : sheet.cells)
            lines << QStringLiteral("%1,%2 %3").arg(at.first).arg(at.second).arg(cellText(cell));
        for (const auto& [col, width] : sheet.columnWidths)
            lines << QStringLiteral("width %1 %2").arg(col).arg(shortest(width));
        for (const xls::CellRange& m : sheet.merges)
            lines << mergeText(m);
    }
    return lines.join(u'\n');
}

// How a book read back is held to the book that was written.
enum class ReadBack {
    // This layer reading its own file: every cell, width and merge and
    // nothing more, a width to the 1/256 of a character it is stored in.
    Exactly,
    // After another program saved it again, which leaves empty texts out,
    // may add cells and columns of its own and orders the merges its own
    // way: a width to less than a tenth of a character.
    ResavedElsewhere,
};

// The first way in which `got` differs from `want`, held to it as `how`
// says; empty when there is none.
inline QString bookDifference(const xls::Book& got, const xls::Book& want, ReadBack how)
{
    const bool exactly = how == ReadBack::Exactly;
    if (got.sheets.size() != want.sheets.size())
        return QStringLiteral("%1 sheets for %2").arg(got.sheets.size()).arg(want.sheets.size());
    auto merges = [exactly](std::vector<xls::CellRange> ranges) {
        if (!exactly)
            std::sort(ranges.begin(), ranges.end(), [](const xls::CellRange& a, const xls::CellRange& b) {
                return std::tie(a.firstRow, a.firstCol) < std::tie(b.firstRow, b.firstCol);
            });
        QStringList texts;
        for (const xls::CellRange& m : ranges)
            texts << mergeText(m);
        return texts.join(u' ');
    };
    for (size_t s = 0; s < want.sheets.size(); ++s) {
        const xls::Sheet& w = want.sheets[s];
        const xls::Sheet& g = got.sheets[s];
        if (g.name != w.name)
            return QStringLiteral("sheet %1 is \"%2\" for \"%3\"").arg(s).arg(g.name, w.name);
        if (exactly && g.cells.size() != w.cells.size())
            return QStringLiteral("%1: %2 cells for %3").arg(w.name).arg(g.cells.size()).arg(w.cells.size());
        for (const auto& [at, cell] : w.cells) {
            if (!exactly && cell.kind == xls::Cell::Kind::Text && cell.text.isEmpty())
                continue;
            const QString where = QStringLiteral("%1!%2,%3").arg(w.name).arg(at.first).arg(at.second);
            const auto found = g.cells.find(at);
            if (found == g.cells.end())
                return where + QStringLiteral(" missing");
            if (!(found->second == cell))
                return QStringLiteral("%1: %2 for %3").arg(where, cellText(found->second), cellText(cell));
        }
        if (exactly && g.columnWidths.size() != w.columnWidths.size())
            return QStringLiteral("%1: %2 column widths for %3")
                .arg(w.name)
                .arg(g.columnWidths.size())
                .arg(w.columnWidths.size());
        for (const auto& [col, width] : w.columnWidths) {
            const auto found = g.columnWidths.find(col);
            if (found == g.columnWidths.end())
                return QStringLiteral("%1: no width for column %2").arg(w.name).arg(col);
            const double off = std::abs(found->second - width);
            if (exactly ? off > 1.0 / 512 : off >= 0.1)
                return QStringLiteral("%1: column %2 %3 wide for %4")
                    .arg(w.name)
                    .arg(col)
                    .arg(shortest(found->second), shortest(width));
        }
        if (merges(g.merges) != merges(w.merges))
            return QStringLiteral("%1: %2 for %3").arg(w.name, merges(g.merges), merges(w.merges));
    }
    return {};
}

} // namespace xlstest
