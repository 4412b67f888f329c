#pragma once

// The record grammar of a BIFF8 workbook stream as Excel 97-2003 writes it,
// as a table of the records each substream holds and their order, and a
// walk of a stream against it. It checks what readers rely on besides the
// order: record sizes, the BOUNDSHEET offsets, the INDEX and DBCELL offsets,
// the row blocks, the cells' formats and where the shared strings are split.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <climits>
#include <vector>

namespace biffgrammar {

struct Rule {
    int id; // -1: the cell table, blocks of ROW records, their cells and a DBCELL
    const char* name;
    int min;
    int max;
};

constexpr int many = INT_MAX;
constexpr int cellTable = -1;

inline const std::vector<Rule>& globalsRules()
{
    static const std::vector<Rule> rules = {
        {0x0809, "BOF", 1, 1},          {0x00E1, "INTERFACEHDR", 1, 1},  {0x00C1, "MMS", 1, 1},
        {0x00E2, "INTERFACEEND", 1, 1}, {0x005C, "WRITEACCESS", 1, 1},   {0x0042, "CODEPAGE", 1, 1},
        {0x0161, "DSF", 1, 1},          {0x01C0, "EXCEL9FILE", 0, 1},    {0x013D, "RRTABID", 1, 1},
        {0x009C, "FNGROUPCOUNT", 0, 1}, {0x0019, "WINDOWPROTECT", 1, 1}, {0x0012, "PROTECT", 1, 1},
        {0x0013, "PASSWORD", 1, 1},     {0x01AF, "PROT4REV", 1, 1},      {0x01BC, "PROT4REVPASS", 1, 1},
        {0x003D, "WINDOW1", 1, many},   {0x0040, "BACKUP", 1, 1},        {0x008D, "HIDEOBJ", 1, 1},
        {0x0022, "DATEMODE", 1, 1},     {0x000E, "PRECISION", 1, 1},     {0x01B7, "REFRESHALL", 1, 1},
        {0x00DA, "BOOKBOOL", 1, 1},     {0x0031, "FONT", 1, 510},        {0x041E, "FORMAT", 8, 218},
        {0x00E0, "XF", 16, 4050},       {0x0293, "STYLE", 1, many},      {0x0092, "PALETTE", 0, 1},
        {0x0160, "USESELFS", 1, 1},     {0x0085, "BOUNDSHEET", 1, many}, {0x008C, "COUNTRY", 1, 1},
        {0x00FC, "SST", 0, 1},          {0x003C, "CONTINUE", 0, many},   {0x00FF, "EXTSST", 1, 1},
        {0x000A, "EOF", 1, 1},
    };
    return rules;
}

inline const std::vector<Rule>& worksheetRules()
{
    static const std::vector<Rule> rules = {
        {0x0809, "BOF", 1, 1},
        {0x020B, "INDEX", 1, 1},
        {0x000D, "CALCMODE", 1, 1},
        {0x000C, "CALCCOUNT", 1, 1},
        {0x000F, "REFMODE", 1, 1},
        {0x0011, "ITERATION", 1, 1},
        {0x0010, "DELTA", 1, 1},
        {0x005F, "SAVERECALC", 1, 1},
        {0x002A, "PRINTHEADERS", 1, 1},
        {0x002B, "PRINTGRIDLINES", 1, 1},
        {0x0082, "GRIDSET", 1, 1},
        {0x0080, "GUTS", 1, 1},
        {0x0225, "DEFAULTROWHEIGHT", 1, 1},
        {0x0081, "WSBOOL", 1, 1},
        {0x0014, "HEADER", 1, 1},
        {0x0015, "FOOTER", 1, 1},
        {0x0083, "HCENTER", 1, 1},
        {0x0084, "VCENTER", 1, 1},
        {0x00A1, "SETUP", 1, 1},
        {0x0055, "DEFCOLWIDTH", 1, 1},
        {0x007D, "COLINFO", 0, 255},
        {0x0200, "DIMENSIONS", 1, 1},
        {cellTable, "cell table", 0, 1},
        {0x023E, "WINDOW2", 1, 1},
        {0x001D, "SELECTION", 0, many},
        {0x00E5, "MERGEDCELLS", 0, many},
        {0x000A, "EOF", 1, 1},
    };
    return rules;
}

// A record of the stream. A field past its end reads as 0: the walk reports
// a record too short for the fields it reads (see fieldsRead) and goes on.
struct Rec {
    int id;
    int offset;
    int size;
    const uchar* data;
    int u8(int at) const { return at >= 0 && at < size ? data[at] : 0; }
    int u16(int at) const { return u8(at) | (u8(at + 1) << 8); }
    quint32 u32(int at) const { return quint32(u16(at)) | (quint32(u16(at + 2)) << 16); }
};

// The cell records and where each row's first one is.
inline bool isCell(int id)
{
    for (int c : {0x0006, 0x0201, 0x00BE, 0x027E, 0x00BD, 0x0205, 0x0203, 0x00FD})
        if (id == c)
            return true;
    return false;
}

// How many bytes of a record's body the walk reads.
inline int fieldsRead(int id)
{
    if (isCell(id))
        return 6; // row, column, format
    switch (id) {
    case 0x0085: // BOUNDSHEET: where the sheet starts
    case 0x00D7: // DBCELL: where its first ROW is
        return 4;
    case 0x00FC: // SST: the counts
        return 8;
    case 0x0208: // ROW
    case 0x020B: // INDEX: the rows, DEFCOLWIDTH's place
        return 16;
    default:
        return 0;
    }
}

class Walk {
public:
    explicit Walk(const QByteArray& stream) : stream_(stream)
    {
        const auto* p = reinterpret_cast<const uchar*>(stream.constData());
        for (int pos = 0; pos + 4 <= stream.size();) {
            const int id = p[pos] | (p[pos + 1] << 8), size = p[pos + 2] | (p[pos + 3] << 8);
            if (id == 0 && size == 0)
                break; // the zeros that fill the stream to a full sector
            if (pos + 4 + size > stream.size()) {
                problem(QStringLiteral("record at %1 runs past the stream").arg(pos));
                break;
            }
            records_.push_back({id, pos, size, p + pos + 4});
            pos += 4 + size;
        }
    }

    // What does not follow the grammar; empty when the stream does.
    QStringList problems()
    {
        size_t i = 0;
        for (const Rec& r : records_) {
            if (r.size > 8224)
                problem(QStringLiteral("record 0x%1 at %2 is longer than 8224 bytes").arg(r.id, 0, 16).arg(r.offset));
            if (r.size < fieldsRead(r.id))
                problem(QStringLiteral("record 0x%1 at %2 is shorter than its fields").arg(r.id, 0, 16).arg(r.offset));
        }
        substream(i, globalsRules());
        xfCount_ = count(0x00E0);
        std::vector<quint32> sheetOffsets;
        for (const Rec& r : records_) {
            if (r.id == 0x0085)
                sheetOffsets.push_back(r.u32(0));
        }
        checkStrings();
        for (quint32 offset : sheetOffsets) {
            if (i >= records_.size() || records_[i].offset != int(offset)) {
                problem(QStringLiteral("BOUNDSHEET offset %1 is not where the next sheet starts").arg(offset));
                return problems_;
            }
            substream(i, worksheetRules());
        }
        if (i != records_.size())
            problem(QStringLiteral("records after the last sheet, at %1").arg(records_[i].offset));
        return problems_;
    }

    // Whether the shared strings alone are split only where the continuation
    // rules allow it, for a stream of the SST record and its CONTINUE records.
    QStringList stringProblems()
    {
        checkStrings();
        return problems_;
    }

private:
    void problem(const QString& what) { problems_ << what; }

    int count(int id) const
    {
        int n = 0;
        for (const Rec& r : records_)
            n += r.id == id;
        return n;
    }

    // One substream from records_[i], by its rules.
    void substream(size_t& i, const std::vector<Rule>& rules)
    {
        const size_t start = i;
        int defColWidthAt = -1;
        std::vector<int> dbCells;
        int firstRow = -1, lastRow = -1;
        for (const Rule& rule : rules) {
            int n = 0;
            if (rule.id == cellTable) {
                while (i < records_.size() && records_[i].id == 0x0208) {
                    block(i, dbCells, firstRow, lastRow);
                    ++n;
                }
                n = n > 0 ? 1 : 0;
            } else {
                while (i < records_.size() && records_[i].id == rule.id && n < rule.max) {
                    if (rule.id == 0x0055)
                        defColWidthAt = records_[i].offset;
                    ++i;
                    ++n;
                }
            }
            if (n < rule.min) {
                problem(QStringLiteral("%1 missing at %2")
                            .arg(rule.name)
                            .arg(i < records_.size() ? records_[i].offset : -1));
                // Skip to this substream's end so that the next one is walked on its own.
                while (i < records_.size() && records_[i].id != 0x000A)
                    ++i;
                if (i < records_.size())
                    ++i;
                return;
            }
            if (rule.id == 0x000A)
                break;
        }
        if (rules[1].id == 0x020B)
            checkIndex(records_[start + 1], defColWidthAt, dbCells, firstRow, lastRow);
    }

    // One row block: ROW records, the cells of their rows, a DBCELL.
    void block(size_t& i, std::vector<int>& dbCells, int& firstRow, int& lastRow)
    {
        std::vector<const Rec*> rows;
        while (i < records_.size() && records_[i].id == 0x0208)
            rows.push_back(&records_[i++]);
        if (rows.size() > 32 || rows.back()->u16(0) - rows.front()->u16(0) >= 32)
            problem(QStringLiteral("row block at %1 spans more than 32 rows").arg(rows.front()->offset));
        std::vector<int> firstCellAt(rows.size(), -1);
        while (i < records_.size() && isCell(records_[i].id)) {
            const Rec& cell = records_[i++];
            size_t k = 0;
            while (k < rows.size() && rows[k]->u16(0) != cell.u16(0))
                ++k;
            if (k == rows.size()) {
                problem(QStringLiteral("cell at %1 is in no row of its block").arg(cell.offset));
                continue;
            }
            if (firstCellAt[k] < 0)
                firstCellAt[k] = cell.offset;
            if (cell.id != 0x00BD && cell.id != 0x00BE && cell.u16(4) >= xfCount_)
                problem(
                    QStringLiteral("cell at %1 has format %2 of %3").arg(cell.offset).arg(cell.u16(4)).arg(xfCount_));
        }
        if (i == records_.size() || records_[i].id != 0x00D7) {
            problem(QStringLiteral("row block at %1 without a DBCELL").arg(rows.front()->offset));
            return;
        }
        const Rec& db = records_[i++];
        dbCells.push_back(db.offset);
        if (firstRow < 0)
            firstRow = rows.front()->u16(0);
        lastRow = rows.back()->u16(0);
        if (int(db.u32(0)) != db.offset - rows.front()->offset)
            problem(QStringLiteral("DBCELL at %1 does not point at its first ROW").arg(db.offset));
        if (db.size != 4 + 2 * int(rows.size())) {
            problem(QStringLiteral("DBCELL at %1 lists %2 rows of %3")
                        .arg(db.offset)
                        .arg((db.size - 4) / 2)
                        .arg(rows.size()));
            return;
        }
        int previous = rows.front()->offset + 4 + rows.front()->size;
        for (size_t k = 0; k < rows.size(); ++k) {
            if (firstCellAt[k] < 0)
                continue;
            if (db.u16(4 + 2 * int(k)) != firstCellAt[k] - previous)
                problem(
                    QStringLiteral("DBCELL at %1 misses the first cell of row %2").arg(db.offset).arg(rows[k]->u16(0)));
            previous = firstCellAt[k];
        }
    }

    void checkIndex(const Rec& index, int defColWidthAt, const std::vector<int>& dbCells, int firstRow, int lastRow)
    {
        if (int(index.u32(4)) != std::max(firstRow, 0) || int(index.u32(8)) != lastRow + 1)
            problem(QStringLiteral("INDEX at %1 names rows %2-%3, the sheet has %4-%5")
                        .arg(index.offset)
                        .arg(index.u32(4))
                        .arg(index.u32(8))
                        .arg(std::max(firstRow, 0))
                        .arg(lastRow + 1));
        if (int(index.u32(12)) != defColWidthAt)
            problem(QStringLiteral("INDEX at %1 does not point at DEFCOLWIDTH").arg(index.offset));
        if (index.size != 16 + 4 * int(dbCells.size())) {
            problem(QStringLiteral("INDEX at %1 lists %2 blocks of %3")
                        .arg(index.offset)
                        .arg((index.size - 16) / 4)
                        .arg(dbCells.size()));
            return;
        }
        for (size_t b = 0; b < dbCells.size(); ++b) {
            if (int(index.u32(16 + 4 * int(b))) != dbCells[b])
                problem(QStringLiteral("INDEX at %1 misses DBCELL %2").arg(index.offset).arg(b));
        }
    }

    // The shared strings as the continuation rules allow them to be split:
    // a string's header in one record with its first character, characters
    // going on in a CONTINUE record after a flags byte of 0 or 1.
    void checkStrings()
    {
        std::vector<const Rec*> parts;
        for (size_t i = 0; i < records_.size(); ++i) {
            if (records_[i].id != 0x00FC)
                continue;
            for (size_t j = i; j < records_.size() && (j == i || records_[j].id == 0x003C); ++j)
                parts.push_back(&records_[j]);
        }
        if (parts.empty())
            return;
        if (parts[0]->size < fieldsRead(0x00FC)) {
            problem(QStringLiteral("the shared string table has no counts"));
            return;
        }
        size_t part = 0;
        int pos = 8;
        const quint32 unique = parts[0]->u32(4);
        for (quint32 s = 0; s < unique; ++s) {
            if (pos == parts[part]->size && part + 1 < parts.size()) {
                ++part;
                pos = 0;
            }
            const Rec& r = *parts[part];
            if (pos + 3 > r.size) {
                problem(QStringLiteral("string %1 has its header split").arg(s));
                return;
            }
            int left = r.u16(pos);
            bool wide = r.u8(pos + 2) & 1;
            pos += 3;
            if (left > 0 && pos + (wide ? 2 : 1) > r.size) {
                problem(QStringLiteral("string %1 is split before its first character").arg(s));
                return;
            }
            while (left > 0) {
                const Rec& here = *parts[part];
                const int n = std::min(left, (here.size - pos) / (wide ? 2 : 1));
                left -= n;
                pos += n * (wide ? 2 : 1);
                if (left == 0)
                    break;
                if (pos != here.size || part + 1 == parts.size()) {
                    problem(QStringLiteral("string %1 splits a character or runs out").arg(s));
                    return;
                }
                ++part;
                pos = 1;
                if (parts[part]->size < 1 || parts[part]->u8(0) > 1) {
                    problem(QStringLiteral("string %1 goes on without a flags byte").arg(s));
                    return;
                }
                wide = parts[part]->u8(0) & 1;
            }
        }
        if (part + 1 != parts.size() || pos != parts[part]->size)
            problem(QStringLiteral("the shared string table holds more than its strings"));
    }

    const QByteArray& stream_;
    std::vector<Rec> records_;
    QStringList problems_;
    int xfCount_ = 0;
};

inline QStringList problems(const QByteArray& stream) { return Walk(stream).problems(); }

} // namespace biffgrammar
