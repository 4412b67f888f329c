// Reading a BIFF8 workbook stream.
//
// The stream may come from anywhere, so every length and count in it is
// checked against the bytes that are really there before it is used, and
// nothing is allocated on the strength of a count alone.

#include "biff.h"

#include <algorithm>
#include <cstring>

namespace xls::biff {
namespace {

// Fields in the stream are little-endian.
quint16 le16(const uchar* p) { return quint16(p[0] | (p[1] << 8)); }
quint32 le32(const uchar* p) { return quint32(le16(p)) | (quint32(le16(p + 2)) << 16); }
// The eight bytes are taken as the bit pattern of an IEEE double; memcpy avoids type punning.
double leDouble(const uchar* p)
{
    const quint64 bits = quint64(le32(p)) | (quint64(le32(p + 4)) << 32);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// data points into the stream's bytes and is valid only while the stream's QByteArray lives.
struct Record {
    quint16 id = 0;
    int offset = 0; // of the header
    const uchar* data = nullptr;
    int size = 0;
};

// The records of the stream, one after the other.
class Records {
public:
    explicit Records(const QByteArray& s) : p_(reinterpret_cast<const uchar*>(s.constData())), n_(int(s.size())) {}

    // False at the end of the stream or when a record runs past it.
    bool next(Record& r)
    {
        // Each record has a four-byte header: a 16-bit identifier, then a 16-bit body size.
        if (n_ - pos_ < 4)
            return false;
        const int size = le16(p_ + pos_ + 2);
        // A body that would run past the stream stops the walk and leaves the position unchanged.
        if (n_ - pos_ - 4 < size)
            return false;
        r.id = le16(p_ + pos_);
        r.offset = pos_;
        r.data = p_ + pos_ + 4;
        r.size = size;
        pos_ += 4 + size;
        return true;
    }
    // The identifier of the next record, -1 at the end.
    int peekId() const { return n_ - pos_ >= 4 ? le16(p_ + pos_) : -1; }
    // The position is not checked here; at or past the end, next() simply returns false.
    void seek(int pos) { pos_ = pos; }
    int pos() const { return pos_; }
    int size() const { return n_; }

private:
    const uchar* p_;
    int n_;
    int pos_ = 0;
};

// Fields of one record. A read past its end marks the reader failed and
// yields zeros.
class Fields {
public:
    explicit Fields(const Record& r) : p_(r.data), n_(r.size) {}

    bool ok() const { return ok_; }
    int remaining() const { return n_ - pos_; }
    // Once a read has failed, every later read fails too, so a record can be read field by field
    // and checked once with ok().
    bool need(int k)
    {
        if (!ok_ || k < 0 || n_ - pos_ < k)
            ok_ = false;
        return ok_;
    }
    quint8 u8() { return need(1) ? p_[pos_++] : 0; }
    quint16 u16()
    {
        if (!need(2))
            return 0;
        pos_ += 2;
        return le16(p_ + pos_ - 2);
    }
    quint32 u32()
    {
        if (!need(4))
            return 0;
        pos_ += 4;
        return le32(p_ + pos_ - 4);
    }
    double f64()
    {
        if (!need(8))
            return 0;
        pos_ += 8;
        return leDouble(p_ + pos_ - 8);
    }
    // Wide characters are UTF-16LE code units; narrow ones are single bytes mapped to U+0000 to
    // U+00FF.
    QString chars(int count, bool wide)
    {
        if (!need(wide ? 2 * count : count))
            return {};
        QString s(count, Qt::Uninitialized);
        for (int i = 0; i < count; ++i)
            s[i] = QChar(wide ? le16(p_ + pos_ + 2 * i) : p_[pos_ + i]);
        pos_ += wide ? 2 * count : count;
        return s;
    }
    // ShortXLUnicodeString: 8-bit length, flags, characters.
    QString shortString()
    {
        const int count = u8();
        const bool wide = u8() & 1;
        return chars(count, wide);
    }
    // XLUnicodeString: 16-bit length, flags, characters.
    QString unicodeString()
    {
        const int count = u16();
        const bool wide = u8() & 1;
        return chars(count, wide);
    }

private:
    const uchar* p_;
    int n_;
    int pos_ = 0;
    bool ok_ = true;
};

// A record with the CONTINUE records that follow it, read as one, except
// that characters of a string going on in the next record start there with a
// fresh flags byte that says whether they are one or two bytes wide.
class Continued {
public:
    // The first record and each CONTINUE record right after it become segments read in turn; left_
    // counts the unread bytes of all of them.
    Continued(Records& records, const Record& first)
    {
        add(first);
        Record r;
        while (records.peekId() == RecContinue && records.next(r))
            add(r);
    }

    bool ok() const { return ok_; }
    qint64 left() const { return left_; }

    quint8 u8()
    {
        // Empty or used-up segments are passed over, so numbers may run across a record boundary.
        while (seg_ < segs_.size() && pos_ == segs_[seg_].size) {
            ++seg_;
            pos_ = 0;
        }
        if (!ok_ || seg_ == segs_.size()) {
            ok_ = false;
            return 0;
        }
        --left_;
        return segs_[seg_].data[pos_++];
    }
    quint16 u16()
    {
        // The two bytes are read one at a time, so a value split between records still reads
        // correctly.
        const quint16 lo = u8();
        return quint16(lo | (u8() << 8));
    }
    quint32 u32()
    {
        const quint32 lo = u16();
        return lo | (quint32(u16()) << 16);
    }
    void skip(qint64 k)
    {
        // A skip longer than what is left fails without moving, which keeps the loop below inside
        // the segments.
        if (!ok_ || k > left_) {
            ok_ = false;
            return;
        }
        left_ -= k;
        while (k > 0) {
            const qint64 here = std::min<qint64>(k, segs_[seg_].size - pos_);
            pos_ += int(here);
            k -= here;
            if (k > 0) {
                ++seg_;
                pos_ = 0;
            }
        }
    }
    QString chars(int count, bool wide)
    {
        // A count larger than the bytes left is refused before anything is reserved.
        if (!ok_ || count > left_) {
            ok_ = false;
            return {};
        }
        QString s;
        s.reserve(count);
        while (s.size() < count) {
            if (seg_ == segs_.size())
                break;
            const int avail = segs_[seg_].size - pos_;
            // Where a segment runs out mid-string, the next one starts with a flags byte whose bit
            // 0 sets the width of the rest. For example, 10 narrow characters with 4 bytes left
            // take those 4, then a flags byte of 1, then 12 bytes for the other 6.
            if (avail == 0) {
                // Running out of segments, or reaching an empty one, leaves the string short, and
                // it fails below.
                if (++seg_ == segs_.size() || segs_[seg_].size == 0)
                    break;
                pos_ = 0;
                wide = segs_[seg_].data[pos_++] & 1;
                --left_;
                continue;
            }
            const int charSize = wide ? 2 : 1;
            if (avail < charSize)
                break; // a character split between records
            const int n = std::min<int>(int(count - s.size()), avail / charSize);
            const uchar* p = segs_[seg_].data + pos_;
            for (int i = 0; i < n; ++i)
                s.append(QChar(wide ? le16(p + 2 * i) : p[i]));
            pos_ += n * charSize;
            left_ -= n * charSize;
        }
        if (s.size() < count) {
            ok_ = false;
            return {};
        }
        return s;
    }

private:
    struct Segment {
        const uchar* data;
        int size;
    };
    void add(const Record& r)
    {
        segs_.push_back({r.data, r.size});
        left_ += r.size;
    }

    // seg_ is the current segment, pos_ the offset inside it.
    std::vector<Segment> segs_;
    size_t seg_ = 0;
    int pos_ = 0;
    qint64 left_ = 0;
    bool ok_ = true;
};

bool readSharedStrings(Records& records, const Record& sst, std::vector<QString>& strings)
{
    Continued in(records, sst);
    in.u32(); // references in the workbook
    // The total count of references is skipped; only the count of distinct strings is used.
    const quint32 unique = in.u32();
    if (!in.ok())
        return false;
    // Each string takes at least three bytes: a claimed count beyond that is not believed.
    strings.reserve(size_t(std::min<qint64>(unique, in.left() / 3)));
    // The loop stops when the bytes run out, so a table may hold fewer strings than it claims;
    // LABELSST indexes are checked against the strings actually read.
    for (quint32 i = 0; i < unique && in.left() > 0; ++i) {
        const int count = in.u16();
        const quint8 flags = in.u8();
        // Flags bit 0x08 adds a 16-bit count of formatting runs, four bytes each, and bit 0x04
        // adds a 32-bit size of extra data; both are read past.
        const int runs = (flags & 0x08) ? in.u16() : 0;
        const quint32 extra = (flags & 0x04) ? in.u32() : 0;
        QString s = in.chars(count, flags & 0x01);
        in.skip(qint64(runs) * 4);
        in.skip(extra);
        if (!in.ok())
            return false;
        strings.push_back(std::move(s));
    }
    return true;
}

// A cell's value from its RK form: a 30-bit integer or the top 30 bits of a
// double, possibly to be divided by 100.
double decodeRk(quint32 rk)
{
    double v;
    // With bit 1 set, the value is a signed 30-bit integer, obtained by an arithmetic shift;
    // otherwise the 30 bits are the top of a double whose low 34 bits are zero. For example, (123
    // << 2) | 3 = 495 decodes to 123 / 100 = 1.23.
    if (rk & 0x02) {
        v = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return (rk & 0x01) ? v / 100 : v;
}

Cell numberCell(double v)
{
    Cell c;
    c.kind = Cell::Kind::Number;
    c.number = v;
    return c;
}

Cell textCell(QString text)
{
    Cell c;
    c.kind = Cell::Kind::Text;
    c.text = std::move(text);
    return c;
}

Cell boolOrErrorCell(quint8 value, bool isError)
{
    Cell c;
    if (isError) {
        c.kind = Cell::Kind::Error;
        c.text = errorText(value); // an unknown code reads as #N/A
        // The code is recomputed from the text, so an unknown code is stored as that of "#N/A",
        // which errorCode gives as 0x2A.
        c.number = errorCode(c.text);
    } else {
        c.kind = Cell::Kind::Boolean;
        c.boolean = value != 0;
    }
    return c;
}

struct BoundSheet {
    QString name;
    // Absolute offset in the stream of the sheet's BOF record.
    quint32 offset = 0;
    quint8 type = 0;
};

enum class Outcome { Ok, Damaged, OlderVersion };

// A BOF record of a BIFF8 substream; its type in *type.
Outcome checkBof(const Record& r, quint16* type)
{
    if (r.id == 0x0009 || r.id == 0x0209 || r.id == 0x0409)
        return Outcome::OlderVersion; // BIFF2-4
    // A BIFF8 BOF body begins with the version and then the substream type, so it needs at least
    // four bytes.
    if (r.id != RecBof || r.size < 4)
        return Outcome::Damaged;
    const quint16 version = le16(r.data);
    if (version == biff5Version)
        return Outcome::OlderVersion; // Excel 5 to 95
    // Any version other than BIFF8 or BIFF5 counts as damage.
    if (version != biff8Version)
        return Outcome::Damaged;
    *type = le16(r.data + 2);
    return Outcome::Ok;
}

class SheetReader {
public:
    // strings_ is the shared string table from the globals; the pending fields hold the cell of a
    // string formula waiting for its STRING record.
    SheetReader(const std::vector<QString>& strings, Sheet& sheet) : strings_(strings), sheet_(sheet) {}

    // The substream at `offset`; sets *worksheet when it is a worksheet (not a
    // chart, macro or dialog sheet) and *end to the first byte after it.
    Outcome read(Records& records, int offset, bool* worksheet, int* end)
    {
        records.seek(offset);
        Record r;
        if (!records.next(r))
            return Outcome::Damaged;
        quint16 type = 0;
        if (const Outcome o = checkBof(r, &type); o != Outcome::Ok)
            return o;
        bool dialog = false;
        // Records of embedded substreams are skipped until their EOF takes depth back to 0.
        int depth = 0; // inside substreams embedded in this one (charts on the sheet)
        while (records.next(r)) {
            if (r.id == RecBof) {
                ++depth;
                continue;
            }
            if (r.id == RecEof) {
                if (depth-- > 0)
                    continue;
                *worksheet = type == bofWorksheet && !dialog;
                *end = records.pos();
                return Outcome::Ok;
            }
            if (depth > 0)
                continue;
            if (r.id == RecWsBool) {
                Fields f(r);
                // WSBOOL bit 0x0010 marks a dialog sheet, which shares the worksheet BOF type.
                dialog = f.u16() & 0x0010;
                continue;
            }
            if (!cellRecord(records, r))
                return Outcome::Damaged;
        }
        // The stream ended before the substream's own EOF.
        return Outcome::Damaged;
    }

private:
    void put(int row, int col, Cell cell)
    {
        // Any other cell ends the wait for a STRING record; the FORMULA case sets it again after
        // its own put.
        pendingString_ = false;
        // Only columns are bounded here; the row is used as read.
        if (col >= maxColumns)
            return; // beyond the format's columns: not a cell
        sheet_.cells[{row, col}] = std::move(cell);
    }

    // False marks the stream damaged; records not listed are ignored.
    bool cellRecord(Records& records, const Record& r)
    {
        Fields f(r);
        switch (r.id) {
        case RecLabelSst: {
            const int row = f.u16(), col = f.u16();
            // The cell's format index is skipped here and in each case that has one.
            f.u16();
            const quint32 index = f.u32();
            if (!f.ok() || index >= strings_.size())
                return false;
            put(row, col, textCell(strings_[index]));
            return true;
        }
        case RecLabel:
        case RecRString: {
            const int row = f.u16(), col = f.u16();
            f.u16();
            QString text = f.unicodeString();
            if (!f.ok())
                return false;
            put(row, col, textCell(std::move(text)));
            return true;
        }
        case RecNumber: {
            const int row = f.u16(), col = f.u16();
            f.u16();
            const double v = f.f64();
            if (!f.ok())
                return false;
            put(row, col, numberCell(v));
            return true;
        }
        case RecRk: {
            const int row = f.u16(), col = f.u16();
            f.u16();
            const quint32 rk = f.u32();
            if (!f.ok())
                return false;
            put(row, col, numberCell(decodeRk(rk)));
            return true;
        }
        case RecMulRk: {
            // The body is row, first column, six bytes per cell (format and RK), then the last
            // column, so its size is 6 + 6·n. For example, 18 bytes hold 2 cells, and the last
            // column must then be the first plus 1.
            if (r.size < 6 || (r.size - 6) % 6 != 0)
                return false;
            const int row = f.u16(), firstCol = f.u16();
            const int count = (r.size - 6) / 6;
            const int lastCol = le16(r.data + r.size - 2);
            if (count == 0 || lastCol - firstCol + 1 != count)
                return false;
            for (int i = 0; i < count; ++i) {
                f.u16();
                put(row, firstCol + i, numberCell(decodeRk(f.u32())));
            }
            return true;
        }
        case RecBoolErr: {
            const int row = f.u16(), col = f.u16();
            f.u16();
            const quint8 value = f.u8();
            const bool isError = f.u8();
            if (!f.ok())
                return false;
            put(row, col, boolOrErrorCell(value, isError));
            return true;
        }
        case RecFormula: {
            const int row = f.u16(), col = f.u16();
            f.u16();
            // After row, column and format, the result takes 8 bytes and the option flags and
            // chain 6 more.
            if (!f.need(14))
                return false;
            const uchar* result = r.data + 6;
            // A result whose bytes 6 and 7 are not 0xFFFF is a double; otherwise byte 0 gives the
            // kind and byte 2 the boolean or error code.
            if (le16(result + 6) != 0xFFFF) {
                put(row, col, numberCell(leDouble(result)));
                return true;
            }
            switch (result[0]) {
            case 0: // a string, in the STRING record that follows
                // The cell holds "" until the STRING record after it supplies the text.
                put(row, col, textCell(QString()));
                // A formula cell that put() dropped gets no pending string.
                if (col < maxColumns) {
                    pendingString_ = true;
                    pendingRow_ = row;
                    pendingCol_ = col;
                }
                return true;
            case 1:
                put(row, col, boolOrErrorCell(result[2], false));
                return true;
            case 2:
                put(row, col, boolOrErrorCell(result[2], true));
                return true;
            case 3:
                // Kind 3 is an empty string result.
                put(row, col, textCell(QString()));
                return true;
            default:
                return false;
            }
        }
        case RecString: {
            // A long string result may go on in CONTINUE records.
            Continued in(records, r);
            const int count = in.u16();
            const bool wide = in.u8() & 1;
            QString text = in.chars(count, wide);
            if (!in.ok())
                return false;
            // A STRING record with no pending formula is read and then dropped.
            if (pendingString_)
                sheet_.cells[{pendingRow_, pendingCol_}].text = std::move(text);
            pendingString_ = false;
            return true;
        }
        case RecBlank:
            // Blank cells are only checked and not stored, so they read back as missing, that is
            // "".
            return r.size >= 6;
        case RecMulBlank:
            // The last column, in the final two bytes, must not come before the first.
            return r.size >= 6 && r.size % 2 == 0 && le16(r.data + r.size - 2) >= le16(r.data + 2);
        case RecColInfo: {
            const int firstCol = f.u16(), lastCol = f.u16();
            // The width is in 1/256 of a character, so 2560 becomes 10.0; a hidden column gets 0.
            const int width = f.u16();
            f.u16();
            const bool hidden = f.u16() & 0x0001;
            if (!f.ok())
                return false;
            // Columns are clamped to the format's last column, and a last column before the first
            // sets none.
            for (int col = firstCol; col <= std::min(lastCol, maxColumns - 1); ++col)
                sheet_.columnWidths[col] = hidden ? 0.0 : width / 256.0;
            return true;
        }
        case RecMergedCells: {
            const int count = f.u16();
            // All count·8 bytes are checked before any range is read, so no merge is kept from a
            // record that is too short.
            if (!f.need(count * 8))
                return false;
            for (int i = 0; i < count; ++i) {
                CellRange m;
                m.firstRow = f.u16();
                m.lastRow = f.u16();
                m.firstCol = f.u16();
                m.lastCol = f.u16();
                // Ranges whose corners are out of order, or that reach past the last column, are
                // dropped without failing the read.
                if (m.firstRow <= m.lastRow && m.firstCol <= m.lastCol && m.lastCol < maxColumns)
                    sheet_.merges.push_back(m);
            }
            return true;
        }
        default:
            return true;
        }
    }

    const std::vector<QString>& strings_;
    Sheet& sheet_;
    bool pendingString_ = false;
    int pendingRow_ = 0;
    int pendingCol_ = 0;
};

std::optional<Book> fail(Error* error, Error what)
{
    if (error)
        *error = what;
    return std::nullopt;
}

Error toError(Outcome o) { return o == Outcome::OlderVersion ? Error::OlderExcel : Error::Damaged; }

} // namespace

std::optional<Book> parseWorkbookStream(const QByteArray& stream, Error* error)
{
    Records records(stream);
    Record r;
    // A stream with no whole first record is damaged.
    if (!records.next(r))
        return fail(error, Error::Damaged);
    quint16 type = 0;
    if (const Outcome o = checkBof(r, &type); o != Outcome::Ok)
        return fail(error, toError(o));
    // The first substream must be the workbook globals.
    if (type != bofGlobals)
        return fail(error, Error::Damaged);

    std::vector<BoundSheet> bound;
    std::vector<QString> strings;
    bool sawSst = false;
    // The globals are read up to their EOF; a BOF inside them is damaged, and FILEPASS ends the
    // read as Unsupported.
    for (;;) {
        if (!records.next(r))
            return fail(error, Error::Damaged);
        if (r.id == RecEof)
            break;
        if (r.id == RecBof)
            return fail(error, Error::Damaged);
        if (r.id == RecFilePass)
            return fail(error, Error::Unsupported);
        if (r.id == RecBoundSheet) {
            Fields f(r);
            BoundSheet b;
            b.offset = f.u32();
            f.u8(); // visibility: hidden worksheets are read like the others
            b.type = f.u8();
            b.name = f.shortString();
            if (!f.ok())
                return fail(error, Error::Damaged);
            bound.push_back(std::move(b));
        } else if (r.id == RecSst) {
            // A second shared string table is treated as damage.
            if (sawSst)
                return fail(error, Error::Damaged);
            sawSst = true;
            if (!readSharedStrings(records, r, strings))
                return fail(error, Error::Damaged);
        }
    }
    // The first byte after the globals, before which no sheet may start.
    const int globalsEnd = records.pos();

    // Worksheets only (type 0; dialog sheets are told apart by their own
    // records). Their substreams must lie after the globals and apart from one
    // another, so that no byte is read twice.
    std::vector<size_t> order;
    for (size_t i = 0; i < bound.size(); ++i) {
        if (bound[i].type != 0)
            continue;
        if (bound[i].offset < quint32(globalsEnd) || bound[i].offset >= quint32(stream.size()))
            return fail(error, Error::Damaged);
        order.push_back(i);
    }
    // Sorted by offset, so the sheets are read forward through the stream; stable, so equal
    // offsets keep their order and the second fails the check below.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return bound[a].offset < bound[b].offset; });

    // Indexed by BOUNDSHEET position, so the book keeps the workbook's sheet order rather than the
    // stream's order.
    std::vector<std::optional<Sheet>> sheets(bound.size());
    int lastEnd = globalsEnd;
    for (size_t i : order) {
        // A substream must start at or after the end of the previous one. For example, with
        // globals ending at 500 and a sheet at 500 ending at 900, a sheet at offset 800 is damage.
        if (int(bound[i].offset) < lastEnd)
            return fail(error, Error::Damaged);
        Sheet sheet;
        sheet.name = bound[i].name;
        bool worksheet = false;
        SheetReader reader(strings, sheet);
        if (const Outcome o = reader.read(records, int(bound[i].offset), &worksheet, &lastEnd); o != Outcome::Ok)
            return fail(error, toError(o));
        // Chart, macro and dialog substreams are read and checked, then left out of the book.
        if (worksheet)
            sheets[i] = std::move(sheet);
    }

    Book book;
    for (std::optional<Sheet>& sheet : sheets) {
        if (sheet)
            book.sheets.push_back(std::move(*sheet));
    }
    if (error)
        *error = Error::None;
    return book;
}

QString errorText(int code)
{
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    default:
        return QStringLiteral("#N/A");
    }
}

int errorCode(const QString& text)
{
    // Text that matches none of these gives -1; "#N/A" matches 0x2A because errorText falls back
    // to it.
    for (int code : {0x00, 0x07, 0x0F, 0x17, 0x1D, 0x24, 0x2A}) {
        if (errorText(code) == text)
            return code;
    }
    return -1;
}

} // namespace xls::biff
