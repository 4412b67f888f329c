// Writing the BIFF8 workbook stream.

#include "biff.h"

#include <QHash>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace xls::biff {
namespace {

// Little-endian record body under construction.
class Body {
public:
    void u8(quint8 v) { data.append(char(v)); }
    void u16(quint16 v)
    {
        u8(quint8(v & 0xFF));
        u8(quint8(v >> 8));
    }
    void u32(quint32 v)
    {
        u16(quint16(v & 0xFFFF));
        u16(quint16(v >> 16));
    }
    void f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        u32(quint32(bits & 0xFFFFFFFFu));
        u32(quint32(bits >> 32));
    }
    int size() const { return int(data.size()); }

    QByteArray data;
};

bool fitsOneByte(const QString& s)
{
    for (QChar c : s) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

// Characters s[from, from + count) as one-byte (Latin-1 range) or UTF-16LE units.
void putChars(Body& b, const QString& s, qsizetype from, qsizetype count, bool wide)
{
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = s.at(i).unicode();
        if (wide)
            b.u16(c);
        else
            b.u8(quint8(c));
    }
}

// ShortXLUnicodeString: 8-bit length, flags, characters (sheet and font names).
void putShortString(Body& b, const QString& s)
{
    const bool wide = !fitsOneByte(s);
    b.u8(quint8(s.size()));
    b.u8(wide ? 1 : 0);
    putChars(b, s, 0, s.size(), wide);
}

// The stream being built: records appended one after the other.
class Stream {
public:
    void record(quint16 id, const Body& body)
    {
        Q_ASSERT(body.size() <= maxRecordData);
        Body header;
        header.u16(id);
        header.u16(quint16(body.size()));
        bytes.append(header.data);
        bytes.append(body.data);
    }
    int size() const { return int(bytes.size()); }
    void patchU32(int offset, quint32 v) { qToLittleEndian(v, bytes.data() + offset); }

    QByteArray bytes;
};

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

void putEof(Stream& s) { s.record(RecEof, Body()); }

void putFont(Stream& s)
{
    Body b;
    b.u16(200); // 10 pt, in twips
    b.u16(0); // no italic, strike-out, outline, shadow
    b.u16(0x7FFF); // automatic colour
    b.u16(400); // normal weight
    b.u16(0); // no super/subscript
    b.u8(0); // no underline
    b.u8(0); // family
    b.u8(0); // character set
    b.u8(0);
    putShortString(b, QStringLiteral("Arial"));
    s.record(RecFont, b);
}

void putXf(Stream& s, quint16 font, bool style, quint8 usedAttributes)
{
    Body b;
    b.u16(font);
    b.u16(0); // General number format
    b.u16(style ? 0xFFF5 : 0x0001); // locked; a style XF has the style bit and no parent
    b.u8(0x20); // bottom aligned
    b.u8(0); // no rotation
    b.u8(0); // no indent, no shrink
    b.u8(usedAttributes);
    b.u32(0); // no borders
    b.u32(0);
    b.u16(0x20C0); // automatic pattern colours
    s.record(RecXf, b);
}

// The shared string table with its CONTINUE records and the EXTSST index
// that lets a reader find every few strings without scanning.
void putSharedStrings(Stream& s, const std::vector<QString>& strings, quint32 references)
{
    const int perBucket = std::max<int>(8, int(strings.size() / 128) + 1);
    struct Bucket {
        quint32 streamOffset;
        quint16 recordOffset;
    };
    std::vector<Bucket> buckets;

    Body current;
    quint16 currentId = RecSst;
    int currentStart = s.size(); // where the current record's header goes
    auto flush = [&] {
        s.record(currentId, current);
        current = Body();
        currentId = RecContinue;
        currentStart = s.size();
    };

    current.u32(references);
    current.u32(quint32(strings.size()));
    for (size_t i = 0; i < strings.size(); ++i) {
        const QString& text = strings[i];
        const bool wide = !fitsOneByte(text);
        const int charSize = wide ? 2 : 1;
        // The string's header and its first character stay in one record.
        if (current.size() + 3 + (text.isEmpty() ? 0 : charSize) > maxRecordData)
            flush();
        if (i % perBucket == 0)
            buckets.push_back({quint32(currentStart + 4 + current.size()), quint16(4 + current.size())});
        current.u16(quint16(text.size()));
        current.u8(wide ? 1 : 0);
        qsizetype done = 0;
        while (done < text.size()) {
            qsizetype room = (maxRecordData - current.size()) / charSize;
            if (room == 0) {
                // The characters go on in a CONTINUE record, which repeats the flags.
                flush();
                current.u8(wide ? 1 : 0);
                room = (maxRecordData - current.size()) / charSize;
            }
            const qsizetype n = std::min(room, text.size() - done);
            putChars(current, text, done, n, wide);
            done += n;
        }
    }
    flush();

    Body ext;
    ext.u16(quint16(perBucket));
    for (const Bucket& bucket : buckets) {
        ext.u32(bucket.streamOffset);
        ext.u16(bucket.recordOffset);
        ext.u16(0);
    }
    s.record(RecExtSst, ext);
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
    if (book.sheets.empty() || book.sheets.size() > 0xFFFF)
        return false;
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
        for (const CellRange& r : sheet.merges) {
            if (!validRange(r))
                return false;
        }
        if (anyOverlap(sheet.merges))
            return false;
    }
    return true;
}

void putCellHeader(Body& b, int row, int col)
{
    b.u16(quint16(row));
    b.u16(quint16(col));
    b.u16(15); // the default cell XF
}

void putSheet(Stream& s, const Sheet& sheet, bool first, const QHash<QString, quint32>& sstIndex)
{
    putBof(s, bofWorksheet);

    Body defWidth;
    defWidth.u16(8);
    s.record(RecDefColWidth, defWidth);

    // One COLINFO per run of neighbouring columns of the same width.
    for (auto it = sheet.columnWidths.begin(); it != sheet.columnWidths.end();) {
        const quint16 width = quint16(std::lround(it->second * 256));
        const int firstCol = it->first;
        int lastCol = firstCol;
        for (++it; it != sheet.columnWidths.end() && it->first == lastCol + 1
                   && quint16(std::lround(it->second * 256)) == width;
             ++it)
            lastCol = it->first;
        Body b;
        b.u16(quint16(firstCol));
        b.u16(quint16(lastCol));
        b.u16(width);
        b.u16(15);
        b.u16(0);
        b.u16(0);
        s.record(RecColInfo, b);
    }

    int firstRow = 0, lastRow = -1, firstCol = 0, lastCol = -1;
    if (!sheet.cells.empty()) {
        firstRow = sheet.cells.begin()->first.first;
        lastRow = sheet.cells.rbegin()->first.first;
        firstCol = maxColumns;
        for (const auto& entry : sheet.cells) {
            firstCol = std::min(firstCol, entry.first.second);
            lastCol = std::max(lastCol, entry.first.second);
        }
    }
    Body dim;
    dim.u32(quint32(firstRow));
    dim.u32(quint32(lastRow + 1));
    dim.u16(quint16(firstCol));
    dim.u16(quint16(lastCol + 1));
    dim.u16(0);
    s.record(RecDimensions, dim);

    // The map's order is row by row, left to right, as the format wants it.
    for (const auto& [at, cell] : sheet.cells) {
        Body b;
        putCellHeader(b, at.first, at.second);
        switch (cell.kind) {
        case Cell::Kind::Text:
            b.u32(sstIndex.value(cell.text));
            s.record(RecLabelSst, b);
            break;
        case Cell::Kind::Number:
            b.f64(cell.number);
            s.record(RecNumber, b);
            break;
        case Cell::Kind::Boolean:
            b.u8(cell.boolean ? 1 : 0);
            b.u8(0);
            s.record(RecBoolErr, b);
            break;
        case Cell::Kind::Error:
            b.u8(quint8(errorCode(cell.text)));
            b.u8(1);
            s.record(RecBoolErr, b);
            break;
        case Cell::Kind::Blank:
            s.record(RecBlank, b);
            break;
        }
    }

    Body w2;
    w2.u16(first ? 0x06B6 : 0x00B6); // grid, headers, zeros, outline symbols; the first sheet selected
    w2.u16(0); // top row
    w2.u16(0); // left column
    w2.u16(0x40); // automatic grid colour
    w2.u16(0);
    w2.u16(0); // zoom defaults
    w2.u16(0);
    w2.u32(0);
    s.record(RecWindow2, w2);

    std::vector<CellRange> merges;
    for (const CellRange& r : sheet.merges) {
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
        s.record(RecMergedCells, b);
    }

    putEof(s);
}

} // namespace

QByteArray buildWorkbookStream(const Book& book, Error* error)
{
    if (!validBook(book)) {
        if (error)
            *error = Error::InvalidContent;
        return {};
    }

    // Every distinct text once in the shared string table, in order of first use.
    std::vector<QString> strings;
    QHash<QString, quint32> sstIndex;
    quint32 references = 0;
    for (const Sheet& sheet : book.sheets) {
        for (const auto& entry : sheet.cells) {
            if (entry.second.kind != Cell::Kind::Text)
                continue;
            ++references;
            if (!sstIndex.contains(entry.second.text)) {
                sstIndex.insert(entry.second.text, quint32(strings.size()));
                strings.push_back(entry.second.text);
            }
        }
    }

    Stream s;
    putBof(s, bofGlobals);

    Body codePage;
    codePage.u16(1200); // UTF-16
    s.record(RecCodePage, codePage);

    Body window;
    window.u16(0);
    window.u16(0);
    window.u16(0x3A5C); // window size, in twips
    window.u16(0x2328);
    window.u16(0x0038); // scroll bars and sheet tabs shown
    window.u16(0); // active sheet
    window.u16(0); // first visible tab
    window.u16(1); // selected tabs
    window.u16(600); // tab bar width ratio
    s.record(RecWindow1, window);

    Body dateMode;
    dateMode.u16(0); // 1900 date system
    s.record(RecDateMode, dateMode);

    for (int i = 0; i < 4; ++i)
        putFont(s);
    // Fifteen style XFs (0 is Normal, 1-14 the usual outline styles), then the
    // default cell XF 15 that every cell uses.
    putXf(s, 0, true, 0);
    for (int i = 1; i < 15; ++i)
        putXf(s, i <= 4 ? (i <= 2 ? 1 : 2) : 0, true, 0xF4);
    putXf(s, 0, false, 0);

    Body style;
    style.u16(0x8000); // built-in style on XF 0
    style.u8(0); // Normal
    style.u8(0xFF);
    s.record(RecStyle, style);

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

    putSharedStrings(s, strings, references);
    putEof(s);

    for (size_t i = 0; i < book.sheets.size(); ++i) {
        s.patchU32(sheetOffsetAt[i], quint32(s.size()));
        putSheet(s, book.sheets[i], i == 0, sstIndex);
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
