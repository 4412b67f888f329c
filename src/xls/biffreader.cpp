// Reading a BIFF8 workbook stream.
//
// The stream may come from anywhere, so every length and count in it is
// checked against the bytes that are really there before it is used, and
// nothing is allocated on the strength of a count alone.

#include "biff.h"
#include "look.h"
#include "sharedstrings.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <numeric>

namespace xls::biff {
namespace {

// A cell's value from its RK form: a 30-bit integer or the top 30 bits of a
// double, possibly to be divided by 100.
double decodeRk(quint32 rk)
{
    double v;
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
        c.number = errorCode(c.text);
    } else {
        c.kind = Cell::Kind::Boolean;
        c.boolean = value != 0;
    }
    return c;
}

struct BoundSheet {
    QString name;
    quint32 offset = 0;
    quint8 type = 0;
};

enum class Outcome { Ok, Damaged, OlderVersion };

// A BOF record of a BIFF8 substream; its type in *type.
Outcome checkBof(const Record& r, quint16* type)
{
    if (isOlderBof(r.id))
        return Outcome::OlderVersion;
    if (r.id != RecBof || !longEnough(r.id, r.size))
        return Outcome::Damaged;
    const quint16 version = le16(r.data);
    if (version == biff5Version)
        return Outcome::OlderVersion; // Excel 5 to 95
    if (version != biff8Version)
        return Outcome::Damaged;
    *type = le16(r.data + 2);
    return Outcome::Ok;
}

// Where the records stopped making sense: the record in hand, or, where the
// stream ends inside one or before one, what is left at that point.
class Trail {
public:
    explicit Trail(const QByteArray& stream) : stream_(stream) {}

    void at(const Record& r) { damage_ = {recordName(r.id), r.offset}; }
    void endAt(int pos)
    {
        damage_.offset = pos;
        damage_.record = stream_.size() - pos >= 2
                             ? recordName(le16(reinterpret_cast<const uchar*>(stream_.constData()) + pos))
                             : QString();
    }
    const Damage& damage() const { return damage_; }

private:
    const QByteArray& stream_;
    Damage damage_;
};

class SheetReader {
public:
    // Cell formats are kept when the look is (defaultXf >= 0), each naming one of its xfCount XFs.
    SheetReader(const std::vector<QString>& strings, int defaultXf, int xfCount, Sheet& sheet, Trail& trail)
        : strings_(strings), defaultXf_(defaultXf), xfCount_(xfCount), sheet_(sheet), trail_(trail)
    {
    }

    // The substream at `offset`; sets *worksheet when it is a worksheet (not a
    // chart, macro or dialog sheet) and *end to the first byte after it.
    Outcome read(Records& records, int offset, bool* worksheet, int* end)
    {
        records.seek(offset);
        Record r;
        if (!records.next(r)) {
            trail_.endAt(offset);
            return Outcome::Damaged;
        }
        trail_.at(r);
        quint16 type = 0;
        if (const Outcome o = checkBof(r, &type); o != Outcome::Ok)
            return o;
        bool dialog = false;
        int depth = 0; // inside substreams embedded in this one (charts on the sheet)
        while (records.next(r)) {
            trail_.at(r);
            if (r.id == RecBof) {
                ++depth;
                continue;
            }
            if (r.id == RecEof) {
                if (depth-- > 0)
                    continue;
                *worksheet = type == bofWorksheet && !dialog;
                *end = records.pos();
                finishFormats();
                finishColumns();
                return Outcome::Ok;
            }
            if (depth > 0)
                continue;
            if (r.id == RecWsBool) {
                Fields f(r);
                dialog = f.u16() & 0x0010;
                continue;
            }
            if (r.id == RecDefaultRowHeight) {
                Fields f(r);
                f.u16();
                const int height = f.u16();
                if (f.ok() && height >= 2 && height <= 8192)
                    sheet_.defaultRowHeight = height;
                continue;
            }
            if (!cellRecord(records, r))
                return Outcome::Damaged;
        }
        trail_.endAt(records.pos());
        return Outcome::Damaged;
    }

private:
    // Whether a format is one of the kept look's.
    bool keptFormat(quint16 xf) const { return defaultXf_ >= 0 && xf < xfCount_; }

    // A cell's format, where the look is kept and has it.
    void format(int row, int col, quint16 xf)
    {
        if (!keptFormat(xf) || col >= maxColumns)
            return;
        const auto [at, added] = formats_.try_emplace(row);
        if (added)
            at->second.fill(-1);
        at->second[size_t(col)] = qint16(xf);
    }

    void put(int row, int col, quint16 xf, Cell cell)
    {
        pendingString_ = false;
        if (col >= maxColumns)
            return; // beyond the format's columns: not a cell
        format(row, col, xf);
        sheet_.cells[{row, col}] = std::move(cell);
    }

    // The last COLINFO for a column counting: from the last one back, each
    // column takes the first that covers it, and the columns already taken
    // are stepped over, so that every column is looked at about once however
    // many records cover it.
    void finishColumns()
    {
        std::array<int, maxColumns + 1> untaken; // the first column from here on that no record took yet
        std::iota(untaken.begin(), untaken.end(), 0);
        const auto firstUntaken = [&](int col) {
            while (untaken[size_t(col)] != col) {
                untaken[size_t(col)] = untaken[size_t(untaken[size_t(col)])]; // halves the way for the next look
                col = untaken[size_t(col)];
            }
            return col;
        };
        for (auto run = columnRuns_.rbegin(); run != columnRuns_.rend(); ++run) {
            for (int col = firstUntaken(run->firstCol); col <= run->lastCol; col = firstUntaken(col + 1)) {
                untaken[size_t(col)] = col + 1;
                sheet_.columnWidths[col] = run->hidden ? 0.0 : shownColumnWidth(run->width);
                if (!run->hidden)
                    sheet_.storedColumnWidths[col] = run->width;
                if (keptFormat(run->xf) && run->xf != defaultXf_)
                    sheet_.columnFormats[col] = run->xf;
            }
        }
    }

    // In row and column order, the last record for a cell counting: a cell
    // that the file gave a format and then a value with the default format
    // has the default one.
    void finishFormats()
    {
        for (const auto& [row, xfs] : formats_) {
            for (int col = 0; col < maxColumns; ++col) {
                if (xfs[size_t(col)] >= 0 && xfs[size_t(col)] != defaultXf_)
                    sheet_.cellFormats.push_back({row, col, quint16(xfs[size_t(col)])});
            }
        }
    }

    bool cellRecord(Records& records, const Record& r)
    {
        Fields f(r);
        switch (r.id) {
        case RecLabelSst: {
            const int row = f.u16(), col = f.u16(), xf = f.u16();
            const quint32 index = f.u32();
            if (!f.ok() || index >= strings_.size())
                return false;
            put(row, col, xf, textCell(strings_[index]));
            return true;
        }
        case RecLabel:
        case RecRString: {
            const int row = f.u16(), col = f.u16(), xf = f.u16();
            QString text = f.unicodeString();
            if (!f.ok())
                return false;
            put(row, col, xf, textCell(std::move(text)));
            return true;
        }
        case RecNumber: {
            const int row = f.u16(), col = f.u16(), xf = f.u16();
            const double v = f.f64();
            if (!f.ok())
                return false;
            put(row, col, xf, numberCell(v));
            return true;
        }
        case RecRk: {
            const int row = f.u16(), col = f.u16(), xf = f.u16();
            const quint32 rk = f.u32();
            if (!f.ok())
                return false;
            put(row, col, xf, numberCell(decodeRk(rk)));
            return true;
        }
        case RecMulRk: {
            if (!longEnough(r.id, r.size) || (r.size - 6) % 6 != 0)
                return false;
            const int row = f.u16(), firstCol = f.u16();
            const int count = (r.size - 6) / 6;
            const int lastCol = le16(r.data + r.size - 2);
            if (lastCol - firstCol + 1 != count)
                return false;
            for (int i = 0; i < count; ++i) {
                const int xf = f.u16();
                put(row, firstCol + i, xf, numberCell(decodeRk(f.u32())));
            }
            return true;
        }
        case RecBoolErr: {
            const int row = f.u16(), col = f.u16(), xf = f.u16();
            const quint8 value = f.u8();
            const bool isError = f.u8();
            if (!f.ok())
                return false;
            put(row, col, xf, boolOrErrorCell(value, isError));
            return true;
        }
        case RecFormula: {
            const int row = f.u16(), col = f.u16(), xf = f.u16();
            if (!longEnough(r.id, r.size))
                return false;
            const uchar* result = r.data + 6;
            if (le16(result + 6) != 0xFFFF) {
                put(row, col, xf, numberCell(leDouble(result)));
                return true;
            }
            switch (result[0]) {
            case 0: // a string, in the STRING record that follows
                put(row, col, xf, textCell(QString()));
                if (col < maxColumns) {
                    pendingString_ = true;
                    pendingRow_ = row;
                    pendingCol_ = col;
                }
                return true;
            case 1:
                put(row, col, xf, boolOrErrorCell(result[2], false));
                return true;
            case 2:
                put(row, col, xf, boolOrErrorCell(result[2], true));
                return true;
            case 3:
                put(row, col, xf, textCell(QString()));
                return true;
            default:
                return false;
            }
        }
        case RecString: {
            Continued in(records, r);
            const int count = in.u16();
            const bool wide = in.u8() & 1;
            QString text = in.chars(count, wide);
            if (!in.ok())
                return false;
            if (pendingString_)
                sheet_.cells[{pendingRow_, pendingCol_}].text = std::move(text);
            pendingString_ = false;
            return true;
        }
        case RecBlank: {
            if (!longEnough(r.id, r.size))
                return false;
            const int row = f.u16(), col = f.u16();
            format(row, col, f.u16());
            return true;
        }
        case RecMulBlank: {
            if (!longEnough(r.id, r.size) || r.size % 2 != 0)
                return false;
            const int row = f.u16(), firstCol = f.u16();
            const int lastCol = le16(r.data + r.size - 2);
            if (lastCol < firstCol)
                return false;
            const int count = std::min((r.size - 6) / 2, lastCol - firstCol + 1);
            for (int i = 0; i < count; ++i)
                format(row, firstCol + i, f.u16());
            return true;
        }
        case RecColInfo: {
            const int firstCol = f.u16(), lastCol = f.u16();
            const int width = f.u16();
            const int xf = f.u16();
            const bool hidden = f.u16() & 0x0001;
            if (!f.ok())
                return false;
            if (firstCol <= lastCol && firstCol < maxColumns)
                columnRuns_.push_back(
                    {firstCol, std::min(lastCol, maxColumns - 1), hidden, quint16(width), quint16(xf)});
            return true;
        }
        case RecMergedCells: {
            const int count = f.u16();
            if (!f.need(count * 8))
                return false;
            for (int i = 0; i < count; ++i) {
                CellRange m;
                m.firstRow = f.u16();
                m.lastRow = f.u16();
                m.firstCol = f.u16();
                m.lastCol = f.u16();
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
    int defaultXf_;
    int xfCount_;
    Sheet& sheet_;
    Trail& trail_;
    // Gathered so that the last record for a cell or column counts at little
    // cost, since a file may hold hundreds of thousands for the same ones.
    std::map<int, std::array<qint16, maxColumns>> formats_; // by row, by column; -1 none
    struct ColumnRun { // a COLINFO record
        int firstCol;
        int lastCol;
        bool hidden;
        quint16 width; // as it stores it
        quint16 xf;
    };
    std::vector<ColumnRun> columnRuns_;
    bool pendingString_ = false;
    int pendingRow_ = 0;
    int pendingCol_ = 0;
};

// The globals' look records, kept as they are.
bool lookRecord(const Record& r, Look& look)
{
    const QByteArray body(reinterpret_cast<const char*>(r.data), r.size);
    switch (r.id) {
    case RecFont:
        look.fonts.push_back(body);
        return true;
    case RecFormat:
        look.formats.push_back(body);
        return true;
    case RecXf:
        look.xfs.push_back(body);
        return true;
    case RecStyle:
        look.styles.push_back(body);
        return true;
    case RecPalette:
        look.palette = body;
        return true;
    default:
        return false;
    }
}

class Failure {
public:
    Failure(Error* error, Damage* damage, const Trail& trail) : error_(error), damage_(damage), trail_(trail) {}

    std::optional<Book> operator()(Error what) const
    {
        if (error_)
            *error_ = what;
        if (damage_)
            *damage_ = what == Error::Damaged ? trail_.damage() : Damage();
        return std::nullopt;
    }
    std::optional<Book> operator()(Outcome o) const
    {
        return (*this)(o == Outcome::OlderVersion ? Error::OlderExcel : Error::Damaged);
    }

private:
    Error* error_;
    Damage* damage_;
    const Trail& trail_;
};

} // namespace

std::optional<Book> parseWorkbookStream(const QByteArray& stream, Error* error, Damage* damage)
{
    Trail trail(stream);
    const Failure fail(error, damage, trail);
    Records records(stream);
    Record r;
    if (!records.next(r)) {
        trail.endAt(0);
        return fail(Error::Damaged);
    }
    trail.at(r);
    quint16 type = 0;
    if (const Outcome o = checkBof(r, &type); o != Outcome::Ok)
        return fail(o);
    if (type != bofGlobals)
        return fail(Error::Damaged);

    std::vector<BoundSheet> bound;
    std::vector<QString> strings;
    Look look;
    bool sawSst = false;
    for (;;) {
        if (!records.next(r)) {
            trail.endAt(records.pos());
            return fail(Error::Damaged);
        }
        trail.at(r);
        if (r.id == RecEof)
            break;
        if (r.id == RecBof)
            return fail(Error::Damaged);
        if (r.id == RecFilePass)
            return fail(Error::Unsupported);
        if (lookRecord(r, look))
            continue;
        if (r.id == RecBoundSheet) {
            Fields f(r);
            BoundSheet b;
            b.offset = f.u32();
            f.u8(); // visibility: hidden worksheets are read like the others
            b.type = f.u8();
            b.name = f.shortString();
            if (!f.ok())
                return fail(Error::Damaged);
            bound.push_back(std::move(b));
        } else if (r.id == RecSst) {
            if (sawSst)
                return fail(Error::Damaged);
            sawSst = true;
            if (!readSharedStrings(records, r, strings))
                return fail(Error::Damaged);
        }
    }
    const int globalsEnd = records.pos();
    // A look that cannot be written back as it is gives way to the writer's own.
    if (!usableLook(look))
        look = Look();
    const int cellXf = look.empty() ? -1 : defaultXf(look);

    // Worksheets only (type 0; dialog sheets are told apart by their own
    // records). Their substreams must lie after the globals and apart from one
    // another, so that no byte is read twice.
    std::vector<size_t> order;
    for (size_t i = 0; i < bound.size(); ++i) {
        if (bound[i].type != 0)
            continue;
        if (bound[i].offset < quint32(globalsEnd) || bound[i].offset >= quint32(stream.size())) {
            trail.endAt(int(std::min<quint32>(bound[i].offset, quint32(stream.size()))));
            return fail(Error::Damaged);
        }
        order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return bound[a].offset < bound[b].offset; });

    std::vector<std::optional<Sheet>> sheets(bound.size());
    int lastEnd = globalsEnd;
    for (size_t i : order) {
        if (int(bound[i].offset) < lastEnd) {
            trail.endAt(int(bound[i].offset));
            return fail(Error::Damaged);
        }
        Sheet sheet;
        sheet.name = bound[i].name;
        bool worksheet = false;
        SheetReader reader(strings, cellXf, int(look.xfs.size()), sheet, trail);
        if (const Outcome o = reader.read(records, int(bound[i].offset), &worksheet, &lastEnd); o != Outcome::Ok)
            return fail(o);
        if (worksheet)
            sheets[i] = std::move(sheet);
    }

    Book book;
    book.look = std::move(look);
    for (std::optional<Sheet>& sheet : sheets) {
        if (sheet)
            book.sheets.push_back(std::move(*sheet));
    }
    if (error)
        *error = Error::None;
    if (damage)
        *damage = Damage();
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
    for (int code : {0x00, 0x07, 0x0F, 0x17, 0x1D, 0x24, 0x2A}) {
        if (errorText(code) == text)
            return code;
    }
    return -1;
}

} // namespace xls::biff
