// Writing the BIFF8 workbook stream: the records Excel 97-2003 writes, in
// the order of the format's grammar.

#include "biff.h"
#include "look.h"
#include "sharedstrings.h"

#include <QSet>

#include <algorithm>
#include <map>
#include <tuple>

namespace xls::biff {
namespace {

// Row heights in twips, as ROW and DEFAULTROWHEIGHT allow them.
constexpr int maxRowHeight = 8192;
// ROW records and the cells of their rows go in blocks of 32 rows, each
// closed by a DBCELL record that an INDEX record at the sheet's start lists.
constexpr int rowsPerBlock = 32;
constexpr int rowRecordSize = 20;

// ShortXLUnicodeString: 8-bit length, flags, characters (sheet names).
void putShortString(Body& b, const QString& s)
{
    const bool wide = !fitsOneByte(s);
    b.u8(quint8(s.size()));
    b.u8(wide ? 1 : 0);
    b.chars(s, 0, s.size(), wide);
}

bool validSheetName(const QString& name)
{
    if (name.isEmpty() || name.size() > maxSheetNameLength)
        return false;
    if (name.startsWith(u'\'') || name.endsWith(u'\''))
        return false;
    for (QChar c : name) {
        if (QStringView(u":\\/?*[]").contains(c))
            return false;
    }
    return true;
}

bool validCell(int row, int col) { return row >= 0 && row < maxRows && col >= 0 && col < maxColumns; }

bool validRange(const CellRange& r)
{
    return validCell(r.firstRow, r.firstCol) && validCell(r.lastRow, r.lastCol) && r.firstRow <= r.lastRow
           && r.firstCol <= r.lastCol;
}

bool overlap(const CellRange& a, const CellRange& b)
{
    return a.firstRow <= b.lastRow && b.firstRow <= a.lastRow && a.firstCol <= b.lastCol && b.firstCol <= a.lastCol;
}

// Top to bottom: the merges still open at a merge's first row all cover that
// row, so without overlaps there are at most 256 of them.
bool anyOverlap(std::vector<CellRange> merges)
{
    std::sort(merges.begin(), merges.end(),
              [](const CellRange& a, const CellRange& b) { return a.firstRow < b.firstRow; });
    std::vector<CellRange> open;
    for (const CellRange& m : merges) {
        std::erase_if(open, [&](const CellRange& o) { return o.lastRow < m.firstRow; });
        for (const CellRange& o : open) {
            if (overlap(o, m))
                return true;
        }
        open.push_back(m);
    }
    return false;
}

bool validBook(const Book& book)
{
    // RRTABID holds two bytes a sheet in one record.
    if (book.sheets.empty() || book.sheets.size() > size_t(maxRecordData / 2))
        return false;
    if (!book.look.empty() && !usableLook(book.look))
        return false;
    const size_t xfCount = writtenLook(book.look).xfs.size();
    QSet<QString> names;
    for (const Sheet& sheet : book.sheets) {
        if (!validSheetName(sheet.name))
            return false;
        const QString folded = sheet.name.toCaseFolded();
        if (names.contains(folded))
            return false;
        names.insert(folded);
        for (const auto& [at, cell] : sheet.cells) {
            if (!validCell(at.first, at.second))
                return false;
            if (cell.kind == Cell::Kind::Text && cell.text.size() > maxTextLength)
                return false;
            if (cell.kind == Cell::Kind::Error && errorCode(cell.text) < 0)
                return false;
        }
        for (const auto& [col, width] : sheet.columnWidths) {
            if (col < 0 || col >= maxColumns || !(width >= 0 && width <= maxColumnWidth))
                return false;
        }
        for (const auto& [col, xf] : sheet.columnFormats) {
            if (xf >= xfCount)
                return false;
        }
        for (const CellRange& r : sheet.merges) {
            if (!validRange(r))
                return false;
        }
        if (anyOverlap(sheet.merges))
            return false;
        for (size_t i = 0; i < sheet.cellFormats.size(); ++i) {
            const CellFormat& f = sheet.cellFormats[i];
            if (!validCell(f.row, f.col) || f.xf >= xfCount)
                return false;
            if (i > 0 && std::tie(sheet.cellFormats[i - 1].row, sheet.cellFormats[i - 1].col) >= std::tie(f.row, f.col))
                return false;
        }
        if (!(sheet.defaultRowHeight >= 2 && sheet.defaultRowHeight <= maxRowHeight))
            return false;
    }
    return true;
}

void putBof(Stream& s, quint16 type)
{
    Body b;
    b.u16(biff8Version);
    b.u16(type);
    b.u16(0x0DBB); // build
    b.u16(0x07CC); // year
    b.u32(0); // file history flags
    b.u32(0x0006); // lowest version that can read everything in it
    s.record(RecBof, b);
}

// The globals up to the sheets' BOUNDSHEET records.
void putGlobalsHead(Stream& s, const Book& book, const Look& look)
{
    putBof(s, bofGlobals);
    s.record(RecInterfaceHdr, {1200}); // UTF-16
    s.record(RecMms, {0});
    s.record(RecInterfaceEnd, Body());

    // Who saved the file last, padded with spaces to 112 bytes; nobody here.
    Body access;
    access.u16(0);
    access.u8(0);
    access.data.append(QByteArray(112 - access.size(), ' '));
    s.record(RecWriteAccess, access);

    s.record(RecCodePage, {1200}); // UTF-16
    s.record(RecDsf, {0}); // no Excel 97/5.0 double stream
    s.record(RecExcel9File, Body());
    Body tabIds; // the sheets' revision identifiers
    for (size_t i = 0; i < book.sheets.size(); ++i)
        tabIds.u16(quint16(i + 1));
    s.record(RecRrTabId, tabIds);
    s.record(RecFnGroupCount, {14}); // Excel's built-in function groups

    // Unprotected: windows, structure, no password, revisions.
    s.record(RecWindowProtect, {0});
    s.record(RecProtect, {0});
    s.record(RecPassword, {0});
    s.record(RecProt4Rev, {0});
    s.record(RecProt4RevPass, {0});

    s.record(RecWindow1, {0, 0, // position
                          0x3A5C, 0x2328, // size, in twips
                          0x0038, // scroll bars and sheet tabs shown
                          0, // active sheet
                          0, // first visible tab
                          1, // selected tabs
                          600}); // tab bar width ratio
    s.record(RecBackup, {0});
    s.record(RecHideObj, {0}); // objects shown
    s.record(RecDateMode, {0}); // 1900 date system
    s.record(RecPrecision, {1}); // full precision, not as shown
    s.record(RecRefreshAll, {0});
    s.record(RecBookBool, {0});

    for (const QByteArray& font : look.fonts)
        s.record(RecFont, font);
    for (const QByteArray& format : look.formats)
        s.record(RecFormat, format);
    for (const QByteArray& xf : look.xfs)
        s.record(RecXf, xf);
    for (const QByteArray& style : look.styles)
        s.record(RecStyle, style);
    if (!look.palette.isEmpty())
        s.record(RecPalette, look.palette);
    s.record(RecUsesElfs, {0});
}

// One worksheet substream.
class SheetWriter {
public:
    SheetWriter(Stream& s, const Sheet& sheet, bool first, const SharedStrings& strings, quint16 defaultXf)
        : s_(s), sheet_(sheet), first_(first), strings_(strings), defaultXf_(defaultXf)
    {
        for (const auto& [at, cell] : sheet.cells)
            rows_[at.first][at.second] = {&cell, defaultXf};
        for (const CellFormat& f : sheet.cellFormats)
            rows_[f.row][f.col].xf = f.xf;
        for (auto it = rows_.begin(); it != rows_.end(); ++it) {
            if (blockStarts_.empty() || blockStarts_.back()->first / rowsPerBlock != it->first / rowsPerBlock)
                blockStarts_.push_back(it);
        }
    }

    void write()
    {
        putBof(s_, bofWorksheet);
        putIndex();
        putSettings();
        putPageSetup();
        s_.patchU32(indexAt_ + 4 + 12, quint32(s_.size())); // where DEFCOLWIDTH is
        putColumns();
        putDimensions();
        putCellTable();
        putWindow();
        putMerges();
        s_.record(RecEof, Body());
    }

private:
    struct Entry {
        const Cell* cell = nullptr; // none: a blank cell with a format of its own
        quint16 xf = 0;
    };
    using Row = std::map<int, Entry>; // by column
    using RowAt = std::map<int, Row>::const_iterator;

    // INDEX: the rows in use, and where DEFCOLWIDTH and each block's DBCELL
    // are; the positions are filled in as they are written.
    void putIndex()
    {
        indexAt_ = s_.size();
        Body b;
        b.u32(0);
        b.u32(rows_.empty() ? 0 : quint32(rows_.begin()->first));
        b.u32(rows_.empty() ? 0 : quint32(rows_.rbegin()->first + 1));
        b.u32(0);
        for (size_t i = 0; i < blockStarts_.size(); ++i)
            b.u32(0);
        s_.record(RecIndex, b);
    }

    void putSettings()
    {
        s_.record(RecCalcMode, {1}); // automatic
        s_.record(RecCalcCount, {100});
        s_.record(RecRefMode, {1}); // A1
        s_.record(RecIteration, {0});
        Body delta;
        delta.f64(0.001);
        s_.record(RecDelta, delta);
        s_.record(RecSaveRecalc, {1});
        s_.record(RecPrintHeaders, {0});
        s_.record(RecPrintGridlines, {0});
        s_.record(RecGridSet, {1});
        s_.record(RecGuts, {0, 0, 0, 0}); // no outline
        s_.record(RecDefaultRowHeight, {0, quint16(sheet_.defaultRowHeight)});
        // A worksheet, not a dialog sheet: automatic page breaks shown,
        // summary rows below and columns right, outline symbols shown.
        s_.record(RecWsBool, {0x04C1});
    }

    void putPageSetup()
    {
        s_.record(RecHeader, Body()); // none
        s_.record(RecFooter, Body());
        s_.record(RecHCenter, {0});
        s_.record(RecVCenter, {0});
        Body setup;
        setup.u16(9); // A4
        setup.u16(100); // scale, percent
        setup.u16(1); // first page number
        setup.u16(1); // fit to one page wide
        setup.u16(1); // and one high
        setup.u16(0x0046); // portrait; no printer settings yet, so paper and orientation are the printer's
        setup.u16(0); // resolutions
        setup.u16(0);
        setup.f64(0.5); // header and footer margins, inches
        setup.f64(0.5);
        setup.u16(1); // copies
        s_.record(RecSetup, setup);
    }

    // A column's width as COLINFO stores it: as the file read stored it while
    // the width shown is still the one read.
    int writtenWidth(const std::pair<const int, double>& column) const
    {
        const auto [col, shown] = column;
        const auto read = sheet_.storedColumnWidths.find(col);
        return read != sheet_.storedColumnWidths.end() && shownColumnWidth(read->second) == shown
                   ? read->second
                   : storedColumnWidth(shown);
    }

    // A column's cell format: its own, else the default one.
    quint16 columnXf(int col) const
    {
        const auto own = sheet_.columnFormats.find(col);
        return own != sheet_.columnFormats.end() ? own->second : defaultXf_;
    }

    // DEFCOLWIDTH, then one COLINFO per run of neighbouring columns of the
    // same width and format.
    void putColumns()
    {
        s_.record(RecDefColWidth, {8});
        const auto& widths = sheet_.columnWidths;
        for (auto it = widths.begin(); it != widths.end();) {
            const int firstCol = it->first;
            const int stored = writtenWidth(*it);
            const quint16 xf = columnXf(firstCol);
            int lastCol = firstCol;
            const auto extendsRun = [&](const auto& next) {
                return next.first == lastCol + 1 && writtenWidth(next) == stored && columnXf(next.first) == xf;
            };
            for (++it; it != widths.end() && extendsRun(*it); ++it)
                lastCol = it->first;
            s_.record(RecColInfo, {quint16(firstCol), quint16(lastCol), quint16(stored), xf, 0, 0});
        }
    }

    void putDimensions()
    {
        int firstCol = maxColumns, lastCol = -1;
        for (const auto& [row, cells] : rows_) {
            firstCol = std::min(firstCol, cells.begin()->first);
            lastCol = std::max(lastCol, cells.rbegin()->first);
        }
        Body b;
        b.u32(rows_.empty() ? 0 : quint32(rows_.begin()->first));
        b.u32(rows_.empty() ? 0 : quint32(rows_.rbegin()->first + 1));
        b.u16(quint16(rows_.empty() ? 0 : firstCol));
        b.u16(quint16(lastCol + 1));
        b.u16(0);
        s_.record(RecDimensions, b);
    }

    void putCellTable()
    {
        for (size_t block = 0; block < blockStarts_.size(); ++block)
            putBlock(blockStarts_[block], block + 1 < blockStarts_.size() ? blockStarts_[block + 1] : rows_.cend(),
                     int(block));
    }

    // The ROW records of a block, the cells of its rows, and its DBCELL:
    // where the first ROW record is, counted back from the DBCELL, and
    // where each row's first cell is, counted from the end of the first
    // ROW record and then from the previous row's first cell.
    void putBlock(RowAt from, RowAt to, int block)
    {
        const int firstRowAt = s_.size();
        for (auto it = from; it != to; ++it) {
            const Row& cells = it->second;
            s_.record(RecRow, {quint16(it->first), quint16(cells.begin()->first), quint16(cells.rbegin()->first + 1),
                               quint16(sheet_.defaultRowHeight), 0, 0, 0x0100, defaultXf_});
        }
        std::vector<int> firstCellAt;
        for (auto it = from; it != to; ++it) {
            firstCellAt.push_back(s_.size());
            for (const auto& [col, entry] : it->second)
                putCell(it->first, col, entry);
        }
        const int dbCellAt = s_.size();
        Body db;
        db.u32(quint32(dbCellAt - firstRowAt));
        int previous = firstRowAt + rowRecordSize;
        for (int at : firstCellAt) {
            db.u16(quint16(at - previous));
            previous = at;
        }
        s_.record(RecDbCell, db);
        s_.patchU32(indexAt_ + 4 + 16 + 4 * block, quint32(dbCellAt));
    }

    void putCell(int row, int col, const Entry& entry)
    {
        Body b;
        b.u16(quint16(row));
        b.u16(quint16(col));
        b.u16(entry.xf);
        if (!entry.cell) {
            s_.record(RecBlank, b);
            return;
        }
        const Cell& cell = *entry.cell;
        switch (cell.kind) {
        case Cell::Kind::Text:
            b.u32(strings_.indexOf(cell.text));
            s_.record(RecLabelSst, b);
            break;
        case Cell::Kind::Number:
            b.f64(cell.number);
            s_.record(RecNumber, b);
            break;
        case Cell::Kind::Boolean:
            b.u8(cell.boolean ? 1 : 0);
            b.u8(0);
            s_.record(RecBoolErr, b);
            break;
        case Cell::Kind::Error:
            b.u8(quint8(errorCode(cell.text)));
            b.u8(1);
            s_.record(RecBoolErr, b);
            break;
        case Cell::Kind::Blank:
            s_.record(RecBlank, b);
            break;
        }
    }

    void putWindow()
    {
        Body w2;
        w2.u16(first_ ? 0x06B6 : 0x00B6); // grid, headers, zeros, outline symbols; the first sheet selected
        w2.u16(0); // top row
        w2.u16(0); // left column
        w2.u16(0x40); // automatic grid colour
        w2.u16(0);
        w2.u16(0); // zoom defaults
        w2.u16(0);
        w2.u32(0);
        s_.record(RecWindow2, w2);

        Body selection; // A1 selected
        selection.u8(3); // the only pane
        selection.u16(0);
        selection.u16(0);
        selection.u16(0); // the active cell is in the first range
        selection.u16(1);
        selection.u16(0); // rows 1 to 1, columns A to A
        selection.u16(0);
        selection.u8(0);
        selection.u8(0);
        s_.record(RecSelection, selection);
    }

    void putMerges()
    {
        std::vector<CellRange> merges;
        for (const CellRange& r : sheet_.merges) {
            if (r.firstRow != r.lastRow || r.firstCol != r.lastCol)
                merges.push_back(r);
        }
        constexpr size_t perRecord = (maxRecordData - 2) / 8;
        for (size_t from = 0; from < merges.size(); from += perRecord) {
            const size_t n = std::min(perRecord, merges.size() - from);
            Body b;
            b.u16(quint16(n));
            for (size_t i = from; i < from + n; ++i) {
                b.u16(quint16(merges[i].firstRow));
                b.u16(quint16(merges[i].lastRow));
                b.u16(quint16(merges[i].firstCol));
                b.u16(quint16(merges[i].lastCol));
            }
            s_.record(RecMergedCells, b);
        }
    }

    Stream& s_;
    const Sheet& sheet_;
    bool first_;
    const SharedStrings& strings_;
    quint16 defaultXf_;
    std::map<int, Row> rows_;
    std::vector<RowAt> blockStarts_; // the first row in use of each block
    int indexAt_ = 0;
};

} // namespace

QByteArray buildWorkbookStream(const Book& book, Error* error)
{
    if (!validBook(book)) {
        if (error)
            *error = Error::InvalidContent;
        return {};
    }

    // Every distinct text once in the shared string table, in order of first use.
    SharedStrings strings;
    for (const Sheet& sheet : book.sheets) {
        for (const auto& entry : sheet.cells) {
            if (entry.second.kind == Cell::Kind::Text)
                strings.use(entry.second.text);
        }
    }

    const Look look = writtenLook(book.look);
    Stream s;
    putGlobalsHead(s, book, look);

    std::vector<int> sheetOffsetAt;
    for (const Sheet& sheet : book.sheets) {
        Body b;
        sheetOffsetAt.push_back(s.size() + 4);
        b.u32(0); // where the sheet's BOF is, filled in below
        b.u8(0); // visible
        b.u8(0); // worksheet
        putShortString(b, sheet.name);
        s.record(RecBoundSheet, b);
    }
    s.record(RecCountry, {90, 90}); // Turkey, for the program and for the system

    strings.write(s);
    s.record(RecEof, Body());

    const quint16 cellXf = quint16(defaultXf(look));
    for (size_t i = 0; i < book.sheets.size(); ++i) {
        s.patchU32(sheetOffsetAt[i], quint32(s.size()));
        SheetWriter(s, book.sheets[i], i == 0, strings, cellXf).write();
    }

    // Below 4096 bytes a compound file keeps a stream in its short-sector
    // container; some readers expect the workbook stream in regular sectors.
    if (s.bytes.size() < 4096)
        s.bytes.append(QByteArray(4096 - s.bytes.size(), '\0'));

    if (error)
        *error = Error::None;
    return s.bytes;
}

} // namespace xls::biff
