// Reading workbooks written by other programs, from hand-made records, and
// failing cleanly on everything that is not a sound workbook.

#include "compoundbuilder.h"
#include "support/timelimit.h"
#include "xlstestutil.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace xlstest;
using xls::Error;

Q_DECLARE_METATYPE(xls::Error)

namespace {

// Cell records built on cellHeader; NUMBER carries its value as a raw 64-bit double.
QByteArray number(int row, int col, double v) { return record(0x0203, cellHeader(row, col) + f64(v)); }
// RK takes the encoded 32-bit value exactly as given, so a row can test each RK form directly.
QByteArray rk(int row, int col, quint32 v) { return record(0x027E, cellHeader(row, col) + u32(v)); }
// Encodes an integer RK: the value shifted left two bits, bit 1 set to mark an integer, bit 0
// asking for a division by 100. So rkInt(-3, true) reads back as -0.03.
QByteArray rkInt(qint32 v, bool x100 = false) { return u32((quint32(v) << 2) | 2 | (x100 ? 1 : 0)); }
QByteArray labelSst(int row, int col, quint32 index) { return record(0x00FD, cellHeader(row, col) + u32(index)); }
// An SST whose total and unique counts are both `count`; the strings follow as given, and a row
// may end them early and go on in cont records.
QByteArray sst(int count, const QByteArray& strings)
{
    return record(0x00FC, u32(quint32(count)) + u32(quint32(count)) + strings);
}
// A CONTINUE record around `body`, used to split SST and STRING contents at chosen points.
QByteArray cont(const QByteArray& body) { return record(0x003C, body); }
// FORMULA with a cached number, or with a special result (type, value).
QByteArray formulaTail() { return u16(0) + u32(0) + u16(3) + u8(0x1E) + u16(1); }
// The cached number fills all eight result bytes of the FORMULA record.
QByteArray formula(int row, int col, double v) { return record(0x0006, cellHeader(row, col) + f64(v) + formulaTail()); }
// A special result puts its type in the first result byte and its value in the third, and ends
// with 0xFFFF in the top two bytes, where a number's exponent would be. Going by the expected
// dumps, type 0 is a string in a following STRING record, 1 a boolean, 2 an error code and 3 an
// empty string.
QByteArray formulaSpecial(int row, int col, int type, int value)
{
    return record(0x0006,
                  cellHeader(row, col) + u8(type) + u8(0) + u8(value) + u8(0) + u16(0) + u16(0xFFFF) + formulaTail());
}
// COLINFO for columns first to last: the width is in 1/256 of a character with the padding, flag
// bit 0 hides the columns, and xf defaults to 15, the cells' default format.
QByteArray colInfo(int first, int last, int width, int flags, int xf = 15)
{
    return record(0x007D, u16(first) + u16(last) + u16(width) + u16(xf) + u16(flags) + u16(0));
}
// A merge range in the field order MERGECELLS uses: first row, last row, first column, last
// column.
QByteArray ref8(int r1, int r2, int c1, int c2) { return u16(r1) + u16(r2) + u16(c1) + u16(c2); }

// The formatting records of a look as another program writes them: fonts
// named by their XFs, XFs 0-14 the styles', 15 the cells' default, and the
// Normal style on XF 0.
struct LookRecords {
    // Height 240 in twentieths of a point, 12 points, so a kept look is told apart from the
    // writer's own at 200.
    QByteArray font =
        u16(240) + u16(0) + u16(0x7FFF) + u16(400) + u16(0) + u8(0) + u8(0) + u8(0) + u8(0) + u8(5) + u8(0) + "Arial";
    // How many copies of the FONT record records() writes; rows raise it to test how fonts are
    // numbered.
    int fonts = 1;
    // A number format with id 0xA4, a length of 3, one-byte characters, and the code 0.0.
    QByteArray format = u16(0xA4) + u16(3) + u8(0) + "0.0";
    // The first field is the font index, which rows patch at offset 0; 0xFFF5 in the third field
    // sets this XF apart from the cell XF below.
    QByteArray styleXf =
        u16(0) + u16(0) + u16(0xFFF5) + u8(0x20) + u8(0) + u8(0) + u8(0) + u32(0) + u32(0) + u16(0x20C0);
    QByteArray cellXf =
        u16(0) + u16(0) + u16(0x0001) + u8(0x20) + u8(0) + u8(0) + u8(0) + u32(0) + u32(0) + u16(0x20C0);
    // The high bit marks a built-in style and the low bits name its XF, here 0; the row naming XF
    // 16 relies on this.
    QByteArray style = u16(0x8000) + u8(0) + u8(0xFF);
    // Left null, so no PALETTE record is written unless a row sets one.
    QByteArray palette;

    // Writes the fonts, the one FORMAT, fifteen style XFs and then the cell XF, so the cell XF is
    // number 15; the STYLE and the optional PALETTE come last.
    QByteArray records() const
    {
        QByteArray out;
        for (int i = 0; i < fonts; ++i)
            out += record(0x0031, font);
        out += record(0x041E, format);
        for (int i = 0; i < 15; ++i)
            out += record(0x00E0, styleXf);
        out += record(0x00E0, cellXf) + record(0x0293, style);
        if (!palette.isNull())
            out += record(0x0092, palette);
        return out;
    }
};

// A workbook stream with one worksheet named S holding `records`, after the given global records.
QByteArray oneSheet(const QByteArray& globals, const QByteArray& records)
{
    return workbookStream(globals, {{QStringLiteral("S"), 0, 0x10, records}});
}

// Wraps a workbook stream in a compound file under `name`; an empty result would leave every case
// testing nothing, hence the assert.
QByteArray compound(const QByteArray& stream, const char* name = "Workbook")
{
    const QByteArray file = xls::biff::wrapInCompoundFile(stream, {}, name);
    Q_ASSERT(!file.isEmpty());
    return file;
}

// A real workbook of our own, with enough in it to span many sectors.
QByteArray goodFile()
{
    xls::Book book;
    for (int s = 0; s < 3; ++s) {
        xls::Sheet sheet;
        sheet.name = QStringLiteral("Sayfa%1").arg(s + 1);
        for (int r = 0; r < 40; ++r) {
            for (int c = 0; c < 5; ++c)
                sheet.cells[{r, c}] = {xls::Cell::Kind::Text, QStringLiteral("ğüşiöç %1-%2-%3").arg(s).arg(r).arg(c)};
        }
        // 3000 two-byte characters, more than one record holds, so the string has to go on in
        // CONTINUE.
        sheet.cells[{41, 0}] = {xls::Cell::Kind::Text, QString(3000, u'İ')};
        sheet.columnWidths[0] = 20;
        sheet.merges.push_back({41, 41, 0, 4});
        book.sheets.push_back(sheet);
    }
    return xls::writeBook(book);
}

// A good compound file with one 32-bit field changed: in directory entry
// `entry` at `offset`, or (entry -1) in the allocation table at index `offset`.
QByteArray patchedCompound(int entry, int offset, quint32 value)
{
    QByteArray file = compound(oneSheet({}, number(0, 0, 1)));
    // Reads the little-endian 32-bit value at a byte offset of the file.
    const auto field = [&](int at) {
        return quint32(uchar(file[at])) | (quint32(uchar(file[at + 1])) << 8) | (quint32(uchar(file[at + 2])) << 16)
               | (quint32(uchar(file[at + 3])) << 24);
    };
    // The header stores the sector size as a power of two at 0x1E; a shift of 9 gives 512 bytes.
    const int sectorSize = 1 << (uchar(file[0x1E]) | (uchar(file[0x1F]) << 8));
    // Sector n starts at (n + 1) * sectorSize, past the header. Directory entries are 128 bytes
    // each, from the first directory sector named at 0x30; table entries are 4 bytes each, from
    // the sector named at 0x4C. With 512-byte sectors and directory sector 1, entry 0 offset 0x44
    // lands at 1024 + 0x44.
    const int at = entry >= 0 ? int(field(0x30) + 1) * sectorSize + 128 * entry + offset
                              : int(field(0x4C) + 1) * sectorSize + 4 * offset;
    // Four bytes go in for four out, so the file keeps its size and every other offset.
    file.replace(at, 4, u32(value));
    return file;
}

// How the entries below the root are linked, each shape straining the directory walk in its own
// way.
enum class Shape { Chain, Balanced, NestedStorages };

// A compound file of `entries` entries below the root, the workbook stream
// first, in the shape given.
QByteArray directoryShaped(Shape shape, int entries, int sectorShift = 9)
{
    cfbtest::CompoundBuilder builder(sectorShift);
    const quint32 workbook = builder.add(cfbtest::stream(QStringLiteral("Workbook"), oneSheet({}, number(0, 0, 1))));
    for (int i = 1; i < entries; ++i) {
        // Zero-padded names, s00001 onward, are all unique and all the same length.
        const QString name = QStringLiteral("s%1").arg(i, 5, 10, QChar(u'0'));
        builder.add(shape == Shape::NestedStorages ? cfbtest::storage(name) : cfbtest::stream(name));
    }
    // Index of the last entry added; entry 0 is the root, as the NestedStorages case relies on.
    const quint32 last = builder.count() - 1;
    switch (shape) {
    case Shape::Chain:
        builder.chain(0, workbook, last);
        break;
    case Shape::Balanced:
        builder.balance(0, workbook, last);
        break;
    case Shape::NestedStorages:
        // The root's child is the workbook stream, whose right sibling is the first storage; each
        // storage then holds the next, so the storages nest one inside another down to the last.
        builder.entry(0).child = workbook;
        builder.entry(workbook).right = workbook + 1;
        for (quint32 i = workbook + 1; i < last; ++i)
            builder.entry(i).child = i + 1;
        break;
    }
    return builder.build();
}

} // namespace

Q_DECLARE_METATYPE(Shape)
Q_DECLARE_METATYPE(LookRecords)

class TestXlsReader : public QObject {
    Q_OBJECT

private slots:
    void readsRecords_data();
    void readsRecords();
    void rejectsBrokenStreams_data();
    void rejectsBrokenStreams();
    void damageSaysWhichRecordWhere();
    void keepsOnlyASoundLook_data();
    void keepsOnlyASoundLook();
    void theLastRecordOfACellGivesItsFormat();
    void theLastRecordOfAColumnGivesItsFormat();
    void writesWidthsBackAsTheFileStoredThem();
    void rejectsForeignFiles_data();
    void rejectsForeignFiles();
    void boundsTheDirectory_data();
    void boundsTheDirectory();
    void readsAFloodOfRecordsQuickly_data();
    void readsAFloodOfRecordsQuickly();
    void damagedFilesFailCleanly();
    void readsFilesFromDisk();
};

// Each row gives a workbook stream, the stream name to store it under, and the reader's dump: a
// line per sheet, then one line per cell as row,column kind value, then widths and merges.
void TestXlsReader::readsRecords_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QByteArray>("streamName");
    QTest::addColumn<QString>("expected");

    // 7<<2|2 is the integer 7 and 1234<<2|3 is 1234 / 100. 0x400C0000 and 0x405F4001 are the top
    // halves of doubles; the second has bit 0 set and is divided by 100, and the dump reads them
    // as 3.5 and 1.25. The MULRK covers row 1, columns 0 to 2, and its final field names the last
    // column.
    QTest::newRow("numbers: NUMBER, RK forms, MULRK")
        << oneSheet({}, number(0, 0, 1.5) + rk(0, 1, (7 << 2) | 2) + rk(0, 2, (1234 << 2) | 3)
                            + record(0x027E, cellHeader(0, 3) + rkInt(-5)) + rk(0, 4, 0x400C0000) + rk(0, 5, 0x405F4001)
                            + record(0x00BD, u16(1) + u16(0) + u16(15) + rkInt(1) + u16(15) + rkInt(2) + u16(15)
                                                 + rkInt(-3, true) + u16(2)))
        << QByteArray("Workbook")
        << "sheet S\n0,0 N 1.5\n0,1 N 7\n0,2 N 12.34\n0,3 N -5\n0,4 N 3.5\n0,5 N 1.25\n1,0 N 1\n1,1 N 2\n1,2 N -0.03";

    // A type 0 result takes its text from the STRING after it, even with an unrelated record in
    // between. The last STRING says six characters, holds three one-byte ones, and gives the rest
    // as two-byte characters in CONTINUE. The stream is stored as Book rather than Workbook and is
    // still found.
    QTest::newRow("formula results, the string one in a STRING record, also one going on in CONTINUE")
        << oneSheet({}, formula(0, 0, 42) + formulaSpecial(0, 1, 0, 0) + record(0x04BC, u32(0) + u16(0))
                            + record(0x0207, uniString(QStringLiteral("toplam ğ"), true)) + formulaSpecial(0, 2, 1, 1)
                            + formulaSpecial(0, 3, 2, 0x07) + formulaSpecial(0, 4, 3, 0) + formulaSpecial(0, 5, 0, 0)
                            + record(0x0207, u16(6) + u8(0) + "abc") + cont(u8(1) + chars(QStringLiteral("şğı"), true)))
        << QByteArray("Book")
        << "sheet S\n0,0 N 42\n0,1 T \"toplam ğ\"\n0,2 B 1\n0,3 E #DIV/0!\n0,4 T \"\"\n0,5 T \"abcşğı\"";

    // The second data byte of BOOLERR tells a boolean from an error, and 0x2A is read as #N/A.
    // BLANK and MULBLANK (row 2, columns 1 to 3) add no cells.
    QTest::newRow("booleans, errors, inline labels; blanks are not cells")
        << oneSheet({}, record(0x0205, cellHeader(0, 0) + u8(1) + u8(0))
                            + record(0x0205, cellHeader(0, 1) + u8(0x2A) + u8(1))
                            + record(0x0204, cellHeader(1, 0) + uniString(QStringLiteral("abc"), false))
                            + record(0x0204, cellHeader(1, 1) + uniString(QStringLiteral("İğ"), true))
                            + record(0x0201, cellHeader(2, 0))
                            + record(0x00BE, u16(2) + u16(1) + u16(15) + u16(15) + u16(15) + u16(3)))
        << QByteArray("Workbook") << "sheet S\n0,0 B 1\n0,1 E #N/A\n1,0 T \"abc\"\n1,1 T \"İğ\"";

    // A string's characters going on in a CONTINUE record start there with a
    // fresh flags byte (here switching to two-byte characters); headers,
    // formatting runs and extended data go on without one.
    QTest::newRow("shared strings split across CONTINUE records")
        << oneSheet(sst(5, uniString(QStringLiteral("plain"), false) + u16(2) + u8(0) + "A")
                        + cont(u8(1) + u16(0x015E) + u16(3) + u8(0x08) + u16(1) + "xyz" + u16(0))
                        + cont(u16(0) + u16(2) + u8(0x05) + u32(3) + chars(QStringLiteral("ığ"), true) + "ext" + u16(3)
                               + u8(0))
                        + cont(u8(0) + "end"),
                    labelSst(0, 0, 0) + labelSst(0, 1, 1) + labelSst(0, 2, 2) + labelSst(0, 3, 3) + labelSst(0, 4, 4))
        << QByteArray("Workbook")
        << "sheet S\n0,0 T \"plain\"\n0,1 T \"AŞ\"\n0,2 T \"xyz\"\n0,3 T \"ığ\"\n0,4 T \"end\"";

    // Entries give the name, the sheet type, the BOF kind, the records and a hidden flag. Only
    // worksheets are dumped: the chart and macro sheets are dropped, and so is İletişim for its
    // 0x0081 record. The chart substream inside Gömülü is skipped, taking 96 with it, while the 5
    // after its EOF is kept.
    QTest::newRow("worksheets only, hidden ones too, charts embedded in a sheet skipped")
        << workbookStream({}, {{QStringLiteral("Birinci"), 0, 0x10, number(0, 0, 1)},
                               {QStringLiteral("Grafik"), 2, 0x20, number(0, 0, 99)},
                               {QStringLiteral("Makro"), 1, 0x40, number(0, 0, 98)},
                               {QStringLiteral("İletişim"), 0, 0x10, record(0x0081, u16(0x0011)) + number(0, 0, 97)},
                               {QStringLiteral("Gizli"), 0, 0x10, number(0, 0, 3), 1},
                               {QStringLiteral("Gömülü"), 0, 0x10,
                                number(0, 0, 4) + bof(0x20) + number(0, 1, 96) + eof() + number(1, 0, 5)}})
        << QByteArray("Workbook") << "sheet Birinci\n0,0 N 1\nsheet Gizli\n0,0 N 3\nsheet Gömülü\n0,0 N 4\n1,0 N 5";

    // COLINFO counts Excel's padding in: 3383/256 shows as 12.5 characters, 695/256 as 2.
    QTest::newRow("column widths and merges; what lies beyond 256 columns is left out")
        << oneSheet({}, colInfo(1, 3, 3383, 0) + colInfo(5, 5, 2560, 1) + colInfo(254, 256, 695, 0)
                            + record(0x00E5, u16(3) + ref8(0, 1, 0, 2) + ref8(5, 4, 0, 0) + ref8(2, 3, 1, 300))
                            + number(0, 300, 1))
        << QByteArray("Workbook")
        << "sheet S\nwidth 1 12.5\nwidth 2 12.5\nwidth 3 12.5\nwidth 5 0\nwidth 254 2\nwidth 255 2\nmerge 0,0:1,2";

    // Column 2 takes 695 from its own record and column 3 is hidden by its later flag, though both
    // first got 3383 from the range 0 to 3.
    QTest::newRow("a later COLINFO for a column takes the place of an earlier one")
        << oneSheet({}, colInfo(0, 3, 3383, 0) + colInfo(2, 2, 695, 0) + colInfo(3, 3, 3383, 1))
        << QByteArray("Workbook") << "sheet S\nwidth 0 12.5\nwidth 1 12.5\nwidth 2 2\nwidth 3 0";
}

// error starts as Damaged, so the reader must set None itself on success.
void TestXlsReader::readsRecords()
{
    QFETCH(QByteArray, stream);
    QFETCH(QByteArray, streamName);
    QFETCH(QString, expected);
    Error error = Error::Damaged;
    const std::optional<xls::Book> book = xls::readBook(compound(stream, streamName.constData()), &error);
    QCOMPARE(error, Error::None);
    QVERIFY(book);
    QCOMPARE(dump(*book), expected);
}

void TestXlsReader::rejectsBrokenStreams_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<Error>("expected");

    // A 13-byte BOUNDSHEET pointing at `offset`, for a sheet named A.
    auto boundSheet = [](quint32 offset) { return record(0x0085, u32(offset) + u8(0) + u8(0) + u8(1) + u8(0) + "A"); };
    // BOF (20) + two BOUNDSHEETs (13 each) + EOF (4): the sheets start at 50.
    const QByteArray twoSheetsAt = [&](quint32 first, quint32 second) {
        return bof(5) + boundSheet(first) + boundSheet(second) + eof() + bof(0x10) + eof() + bof(0x10) + eof();
    }(50, 50);
    // A string-result formula, which makes the next STRING record part of its cell.
    const QByteArray stringFormula = formulaSpecial(0, 0, 0, 0);

    QTest::newRow("empty stream") << QByteArray() << Error::Damaged;
    // A CODEPAGE record where the BOF must be.
    QTest::newRow("no BOF first") << record(0x0042, u16(1200)) + eof() << Error::Damaged;
    // BOF version 0x0500 is reported as an older Excel file, not as damage.
    QTest::newRow("Excel 95") << bof(5, 0x0500) + eof() << Error::OlderExcel;
    QTest::newRow("BIFF4") << record(0x0409, u16(0) + u16(0x100) + u16(0)) + eof() << Error::OlderExcel;
    // A record 0x002F in the globals marks the file as encrypted, which is reported as
    // unsupported.
    QTest::newRow("encrypted") << workbookStream(record(0x002F, u16(1) + u16(1) + u16(1)), {}) << Error::Unsupported;
    QTest::newRow("globals without EOF") << bof(5) + record(0x0042, u16(1200)) << Error::Damaged;
    // The header claims a 100-byte body, but only two bytes follow.
    QTest::newRow("record running past the end") << bof(5) + u16(0x0042) + u16(100) + "ab" << Error::Damaged;
    // Index 1 in a table holding one string.
    QTest::newRow("shared string index out of range")
        << oneSheet(sst(1, uniString(QStringLiteral("a"), false)), labelSst(0, 0, 1)) << Error::Damaged;
    // The offset points past the end of the stream.
    QTest::newRow("sheet offset past the end") << bof(5) + boundSheet(100000) + eof() << Error::Damaged;
    // Offset 0 points back at the globals' own BOF.
    QTest::newRow("sheet offset inside the globals") << bof(5) + boundSheet(0) + eof() << Error::Damaged;
    QTest::newRow("two sheets at one offset") << twoSheetsAt << Error::Damaged;
    // The globals end at 37 bytes (20 + 13 + 4), so offset 41 falls inside the sheet's BOF.
    QTest::newRow("sheet offset not at a BOF") << bof(5) + boundSheet(41) + eof() + bof(0x10) + eof() << Error::Damaged;
    // Dropping the last four bytes removes the sheet's EOF.
    QTest::newRow("sheet without EOF") << oneSheet({}, number(0, 0, 1)).chopped(4) << Error::Damaged;
    // The string claims 65535 two-byte characters, but only two bytes follow.
    QTest::newRow("string longer than the data")
        << oneSheet(record(0x00FC, u32(1) + u32(0x7FFFFFFF) + u16(65535) + u8(1) + "ab"), {}) << Error::Damaged;
    // Flags 0x04 announce 0xFFFFFFF0 bytes of extension after a one-character string.
    QTest::newRow("string extension longer than the data")
        << oneSheet(record(0x00FC, u32(1) + u32(1) + u16(1) + u8(0x04) + u32(0xFFFFFFF0) + "a"), {}) << Error::Damaged;
    // A workbook may hold only one shared string table.
    QTest::newRow("second shared string table")
        << oneSheet(sst(1, uniString(QStringLiteral("a"), false)) + sst(1, uniString(QStringLiteral("b"), false)), {})
        << Error::Damaged;
    // Two values starting at column 0 end at column 1, but the record says 5.
    QTest::newRow("MULRK whose last column disagrees")
        << oneSheet({}, record(0x00BD, u16(0) + u16(0) + u16(15) + rkInt(1) + u16(15) + rkInt(2) + u16(5)))
        << Error::Damaged;
    // The record claims 1000 ranges but holds one.
    QTest::newRow("merged cells beyond the record")
        << oneSheet({}, record(0x00E5, u16(1000) + ref8(0, 1, 0, 1))) << Error::Damaged;
    // The second two-byte character has only one byte before the CONTINUE, and a character may not
    // be split across records.
    QTest::newRow("character split between records")
        << oneSheet({}, stringFormula + record(0x0207, u16(2) + u8(1) + u16('a') + u8('b')) + cont(u8(1) + u16('c')))
        << Error::Damaged;
    // The record says 40 characters but holds three.
    QTest::newRow("STRING shorter than it says")
        << oneSheet({}, stringFormula + record(0x0207, u16(40) + u8(0) + "abc")) << Error::Damaged;
    // Type 9 is none of the four result types.
    QTest::newRow("formula result of unknown type") << oneSheet({}, formulaSpecial(0, 0, 9, 0)) << Error::Damaged;
    // A NUMBER with no room left for its double.
    QTest::newRow("cell record too short") << oneSheet({}, record(0x0203, cellHeader(0, 0))) << Error::Damaged;
}

// error starts as None, so each refusal must set its own code.
void TestXlsReader::rejectsBrokenStreams()
{
    QFETCH(QByteArray, stream);
    QFETCH(Error, expected);
    Error error = Error::None;
    QVERIFY(!xls::readBook(compound(stream), &error));
    QCOMPARE(error, expected);
}

// A refusal names the record where the stream stopped making sense and the
// offset of its header; a stream that ends too soon names the end.
void TestXlsReader::damageSaysWhichRecordWhere()
{
    // The label points at index 1 of a table holding one string.
    const QByteArray badIndex = oneSheet(sst(1, uniString(QStringLiteral("a"), false)), labelSst(0, 0, 1));
    const QByteArray cut = oneSheet({}, number(0, 0, 1)).chopped(4);
    // The LABELSST header comes just before its 14 bytes and the 4-byte closing EOF. A cut stream
    // names no record and gives the end as the offset. A record overrunning after the 20-byte BOF
    // is CODEPAGE at 20. The short NUMBER follows a 6-byte record placed where an empty sheet's
    // EOF would start.
    const QList<std::tuple<QByteArray, QString, qint64>> cases = {
        {badIndex, QStringLiteral("LABELSST"), badIndex.size() - 4 - 14},
        {cut, QString(), cut.size()},
        {bof(5) + u16(0x0042) + u16(100) + "ab", QStringLiteral("CODEPAGE"), 20},
        {oneSheet({}, record(0x04BC, u16(1)) + record(0x0203, cellHeader(0, 0))), QStringLiteral("NUMBER"),
         oneSheet({}, {}).size() - 4 + 6},
    };
    for (const auto& [stream, record, offset] : cases) {
        Error error = Error::None;
        xls::Damage damage;
        QVERIFY(!xls::readBook(compound(stream), &error, &damage));
        QCOMPARE(error, Error::Damaged);
        QCOMPARE(damage.record, record);
        QCOMPARE(damage.offset, offset);
    }
}

// A look is written back as it was read, so one with a record too short for
// its fields or naming a font or cell format that is not there gives way to
// the writer's own; the cells are read either way.
void TestXlsReader::keepsOnlyASoundLook_data()
{
    QTest::addColumn<LookRecords>("look");
    QTest::addColumn<bool>("kept");
    const LookRecords sound;
    // Copies the sound records and applies one change, so each row differs from the sound one in a
    // single point.
    auto with = [&](auto change) {
        LookRecords look = sound;
        change(look);
        return look;
    };
    QTest::newRow("sound") << sound << true;
    // There is no font 4, so with five FONT records the fifth is font 5, and an XF naming 5 is
    // sound.
    QTest::newRow("five fonts, an XF naming the fifth as font 5") << with([](LookRecords& l) {
        l.fonts = 5;
        l.cellXf.replace(0, 2, u16(5));
    }) << true;
    QTest::newRow("FONT shorter than its fields") << with([](LookRecords& l) { l.font = l.font.left(10); }) << false;
    QTest::newRow("FORMAT shorter than its fields")
        << with([](LookRecords& l) { l.format = l.format.left(4); }) << false;
    QTest::newRow("XF shorter than its fields") << with([](LookRecords& l) { l.cellXf = l.cellXf.left(5); }) << false;
    QTest::newRow("STYLE shorter than its fields") << with([](LookRecords& l) { l.style = u8(0); }) << false;
    QTest::newRow("PALETTE shorter than its fields") << with([](LookRecords& l) { l.palette = u8(1); }) << false;
    // With a single FONT record there is no font 1.
    QTest::newRow("XF naming a font past the last")
        << with([](LookRecords& l) { l.cellXf.replace(0, 2, u16(1)); }) << false;
    QTest::newRow("XF naming font 4, which no record is") << with([](LookRecords& l) {
        l.fonts = 5;
        l.cellXf.replace(0, 2, u16(4));
    }) << false;
    // The XFs run from 0 to 15, so 16 is past the last.
    QTest::newRow("STYLE naming an XF past the last")
        << with([](LookRecords& l) { l.style.replace(0, 2, u16(0x8000 | 16)); }) << false;
}

void TestXlsReader::keepsOnlyASoundLook()
{
    QFETCH(LookRecords, look);
    QFETCH(bool, kept);
    Error error = Error::Damaged;
    // Cell 0,0 holds 7 in every case, proving the cells are read whether or not the look is kept.
    const std::optional<xls::Book> book = xls::readBook(compound(oneSheet(look.records(), number(0, 0, 7))), &error);
    QCOMPARE(error, Error::None);
    QVERIFY(book);
    QCOMPARE(dump(*book), QStringLiteral("sheet S\n0,0 N 7"));
    QCOMPARE(book->look.empty(), !kept);
    // Saved, the file has the look read or the writer's own, Arial 10.
    const std::optional<xls::Book> saved = xls::readBook(xls::writeBook(*book, &error), &error);
    QCOMPARE(error, Error::None);
    QVERIFY(saved);
    // When the look is dropped, the writer's own look is expected, with four fonts.
    QCOMPARE(int(saved->look.fonts.size()), kept ? look.fonts : 4);
    // le16 reads the first field of the first font, its height: 240 from LookRecords, 200 from the
    // writer.
    QCOMPARE(le16(saved->look.fonts[0]), kept ? 240 : 200);
}

// A cell given a format and then a value with the default format (XF 15)
// has the default one, and the other way round.
void TestXlsReader::theLastRecordOfACellGivesItsFormat()
{
    // BLANK fields are row, column and XF: row 0, column 0, XF 3.
    const QByteArray blankWithStyleXf = record(0x0201, u16(0) + u16(0) + u16(3));
    // Cell 0,0 gets XF 3 and then a number with the default, so it ends with the default. Cell 0,1
    // goes the other way and ends with XF 3. Cell 0,2 names XF 999, which the look lacks, and gets
    // no entry.
    const QByteArray records = blankWithStyleXf + number(0, 0, 1) + number(0, 1, 2)
                               + record(0x0201, u16(0) + u16(1) + u16(3)) + record(0x0201, u16(0) + u16(2) + u16(999));
    Error error = Error::Damaged;
    const std::optional<xls::Book> book = xls::readBook(compound(oneSheet(LookRecords().records(), records)), &error);
    QVERIFY(book);
    QVERIFY(!book->look.empty());
    // Only the one cell whose last format is not the default is listed.
    QVERIFY(book->sheets[0].cellFormats == (std::vector<xls::CellFormat>{{0, 1, 3}}));
}

// A column keeps the format that its last COLINFO gives it, and is written
// back with it; one given the default format last (XF 15) has that.
void TestXlsReader::theLastRecordOfAColumnGivesItsFormat()
{
    // Overlapping ranges: column 1 ends with the default and columns 2 and 3 with XF 0, while
    // column 0 keeps XF 3.
    const QByteArray records = colInfo(0, 1, 2048, 0, 3) + colInfo(1, 2, 2048, 0) + colInfo(2, 3, 2048, 0, 0);
    Error error = Error::Damaged;
    const std::optional<xls::Book> book = xls::readBook(compound(oneSheet(LookRecords().records(), records)), &error);
    QVERIFY(book);
    QVERIFY(!book->look.empty());
    const QByteArray written = xls::biff::buildWorkbookStream(*book, &error);
    // Written back, each run of columns with one width and format gets one record: 0 with XF 3, 1
    // with the default, 2 and 3 with XF 0.
    const QByteArray expected = colInfo(0, 0, 2048, 0, 3) + colInfo(1, 1, 2048, 0) + colInfo(2, 3, 2048, 0, 0);
    QCOMPARE(recordBodies(written, 0x007D), recordBodies(expected, 0x007D));
}

// COLINFO stores a width in 1/256 of a character with Excel's padding in it
// (182.86): one narrower than the padding is a narrow column, not a hidden
// one, and one past 255 characters and the padding no wider than the
// format's widest. Saved again, each is stored as it was, unless changed.
void TestXlsReader::writesWidthsBackAsTheFileStoredThem()
{
    // Widths around the padding (182.86), and around 255 characters plus the padding (65462.86, so
    // 65463).
    const QList<int> stored = {1, 100, 182, 183, 2231, 6071, 65463, 65464, 65535};
    QByteArray columns;
    for (int col = 0; col < stored.size(); ++col)
        columns += colInfo(col, col, stored[col], 0);
    columns += colInfo(9, 9, 2048, 1); // hidden
    Error error = Error::Damaged;
    const std::optional<xls::Book> book = xls::readBook(compound(oneSheet({}, columns)), &error);
    QVERIFY(book);
    const xls::Sheet& sheet = book->sheets[0];
    for (int col = 0; col < stored.size(); ++col) {
        const double shown = sheet.columnWidths.at(col);
        // Every stored width, even 1 or 65535, must show as visible and no wider than the cap.
        QVERIFY2(shown > 0 && shown <= xls::maxColumnWidth, qPrintable(QStringLiteral("%1: %2").arg(col).arg(shown)));
    }
    QCOMPARE(sheet.columnWidths.at(9), 0.0);

    // Writes, reads back and lists the widths held on disk, in column order.
    auto storedAfterSave = [](const xls::Book& saved) {
        Error error = Error::Damaged;
        const std::optional<xls::Book> back = xls::readBook(xls::writeBook(saved, &error), &error);
        QList<int> widths;
        if (back)
            for (const auto& [col, width] : back->sheets[0].storedColumnWidths)
                widths << width;
        return widths;
    };
    QCOMPARE(storedAfterSave(*book), stored + QList<int>{0}); // a hidden column is stored as 0 wide

    xls::Book changed = *book;
    changed.sheets[0].columnWidths[1] = 0; // hidden now
    changed.sheets[0].columnWidths[8] = 20;
    changed.sheets[0].columnWidths[9] = 8;
    // Unchanged columns keep their stored values. Column 1, hidden now, is stored as 0; column 8,
    // set to 20, as 5120 + 182.86 = 5302.86, so 5303; column 9, shown again at 8, as 2231.
    QCOMPARE(storedAfterSave(changed), (QList<int>{1, 0, 182, 183, 2231, 6071, 65463, 65464, 5303, 2231}));
}

void TestXlsReader::rejectsForeignFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Error>("expected");

    // A fixed seed keeps the noise the same on every run.
    QRandomGenerator random(7);
    QByteArray noise(4096, Qt::Uninitialized);
    for (char& c : noise)
        c = char(random.generate());
    // The eight-byte signature that opens every compound file.
    const QByteArray signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

    QTest::newRow("empty") << QByteArray() << Error::NotAWorkbook;
    QTest::newRow("text") << QByteArray("Adı;Sınıfı\nAli;8-A\n") << Error::NotAWorkbook;
    const QByteArray zipEntry("PK\x03\x04\x14\x00\x00\x00\x00\x00", 10);
    // A local zip entry header (signature, version, zeroed fields, name length, no extra field),
    // then the name and the data.
    const auto zip = [&](const QByteArray& name, const QByteArray& data) {
        return zipEntry + QByteArray(16, '\0') + u16(int(name.size())) + u16(0) + name + data;
    };
    QTest::newRow("zip of something else") << zip("word/document.xml", noise) << Error::NotAWorkbook;
    // The entry names tell an xlsx or ods file apart from any other zip.
    QTest::newRow("newer Excel workbook (xlsx)")
        << zip("[Content_Types].xml", noise) + zip("xl/workbook.xml", noise) << Error::NewerExcel;
    QTest::newRow("OpenDocument spreadsheet (ods)")
        << zip("mimetype", "application/vnd.oasis.opendocument.spreadsheet") + zip("content.xml", noise)
        << Error::OpenDocument;
    QTest::newRow("OpenDocument text (odt)")
        << zip("mimetype", "application/vnd.oasis.opendocument.text") << Error::NotAWorkbook;
    QTest::newRow("Excel 2 worksheet") << record(0x0009, u16(2) + u16(0x10)) + eof() << Error::OlderExcel;
    QTest::newRow("Excel 3 worksheet") << record(0x0209, u16(0) + u16(0x10) + u16(0)) + eof() << Error::OlderExcel;
    QTest::newRow("Excel 4 workbook") << record(0x0409, u16(0) + u16(0x100) + u16(0)) + eof() << Error::OlderExcel;
    QTest::newRow("random bytes") << noise << Error::NotAWorkbook;
    // A workbook stream alone is not accepted; the reader wants a compound file around it.
    QTest::newRow("bare workbook stream") << oneSheet({}, number(0, 0, 1)) << Error::NotAWorkbook;
    QTest::newRow("compound file signature, then noise") << signature + noise << Error::Damaged;
    QTest::newRow("compound file signature only") << signature << Error::Damaged;
    QTest::newRow("compound file without a workbook stream")
        << compound(oneSheet({}, number(0, 0, 1)), "WordDocument") << Error::NotAWorkbook;
    // Broken compound file structures (libgsf would leak on some of them).
    QTest::newRow("first directory entry not the root") << patchedCompound(0, 0x40, 0x00020016) << Error::Damaged;
    QTest::newRow("root entry with a sibling") << patchedCompound(0, 0x44, 1) << Error::Damaged;
    QTest::newRow("directory entry its own sibling") << patchedCompound(1, 0x48, 1) << Error::Damaged;
    // The root's child index, at 0x4C of its entry, points far past the last entry.
    QTest::newRow("directory entry out of range") << patchedCompound(0, 0x4C, 100000) << Error::Damaged;
    const QByteArray good = compound(oneSheet({}, number(0, 0, 1)));
    // Only the low two bytes of the first directory sector are read, which is enough for this
    // small file.
    const quint32 dirSector = quint32(uchar(good[0x30])) | (quint32(uchar(good[0x31])) << 8);
    // The directory sector's table entry points back to itself, so its chain never ends.
    QTest::newRow("directory chain going round") << patchedCompound(-1, int(dirSector), dirSector) << Error::Damaged;
    // A buffer one byte over the cap is refused for its size alone.
    QTest::newRow("over the size cap") << QByteArray(xls::maxFileSize + 1, '\0') << Error::TooLarge;
}

void TestXlsReader::rejectsForeignFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Error, expected);
    Error error = Error::None;
    QVERIFY(!xls::readBook(bytes, &error));
    QCOMPARE(error, expected);
}

// A directory of more entries than a workbook has is refused before the
// container library walks it (a long chain overflowed its stack, a wide tree
// took it half a minute), and every file is answered within a second.
void TestXlsReader::boundsTheDirectory_data()
{
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("sectorShift");
    QTest::addColumn<bool>("read");
    // The reader's own entry limit, so the last three rows test the bound exactly.
    const int most = xls::biff::maxCompoundEntries;
    QTest::newRow("chain of 40 000 entries") << Shape::Chain << 40000 << 9 << false;
    QTest::newRow("balanced tree of 60 000 entries") << Shape::Balanced << 60000 << 9 << false;
    QTest::newRow("balanced tree of 60 000 entries, 4096-byte sectors") << Shape::Balanced << 60000 << 12 << false;
    QTest::newRow("chain one entry too long") << Shape::Chain << most + 1 << 9 << false;
    // Exactly the limit is still read, so the bound is not off by one.
    QTest::newRow("chain of the most entries") << Shape::Chain << most << 9 << true;
    QTest::newRow("storages nested as deep as the most entries") << Shape::NestedStorages << most << 9 << true;
}

void TestXlsReader::boundsTheDirectory()
{
    QFETCH(Shape, shape);
    QFETCH(int, entries);
    QFETCH(int, sectorShift);
    QFETCH(bool, read);
    // Each shape must still fit under the size cap, or the test would only show the size check.
    const QByteArray file = directoryShaped(shape, entries, sectorShift);
    QVERIFY(file.size() <= xls::maxFileSize);
    QElapsedTimer timer;
    timer.start();
    Error error = Error::None;
    const std::optional<xls::Book> book = xls::readBook(file, &error);
    // The read must finish within one second of timer start.
    NOTHESAP_VERIFY_WITHIN(timer, 1000);
    QCOMPARE(book.has_value(), read);
    // A refused directory counts as damage, not as a foreign file.
    QCOMPARE(error, read ? Error::None : Error::Damaged);
    if (read) {
        QCOMPARE(dump(*book), QStringLiteral("sheet S\n0,0 N 1"));
        // Every entry besides the workbook stream is kept among the other entries.
        QCOMPARE(int(book->otherEntries.size()), entries - 1);
    }
}

// A sheet of nothing but one record again and again, as many as the size
// limit lets a file hold, is read within a second (cells' formats are read
// where the file's look is kept).
void TestXlsReader::readsAFloodOfRecordsQuickly_data()
{
    QTest::addColumn<QByteArray>("record");
    // One COLINFO spanning all 256 columns.
    QTest::newRow("widths of every column") << colInfo(0, 255, 2560, 0);
    // MULBLANK over row 0, columns 0 to 254, each with XF 0.
    QTest::newRow("formats of a row's cells") << record(0x00BE, u16(0) + u16(0) + u16(0).repeated(255) + u16(254));
    // 1000 zeroed ranges, each merging cell 0,0 with itself.
    QTest::newRow("merges") << record(0x00E5, u16(1000) + QByteArray(1000, '\0').repeated(8));
}

void TestXlsReader::readsAFloodOfRecordsQuickly()
{
    QFETCH(QByteArray, record);
    // About 7 MiB of the one record, repeated to stay under the size cap.
    const QByteArray file =
        compound(oneSheet(LookRecords().records(), record.repeated(int(7 * 1024 * 1024 / record.size()))));
    QVERIFY(file.size() <= xls::maxFileSize);
    QElapsedTimer timer;
    timer.start();
    Error error = Error::Damaged;
    const std::optional<xls::Book> book = xls::readBook(file, &error);
    NOTHESAP_VERIFY_WITHIN(timer, 1000);
    QCOMPARE(error, Error::None);
    // The look must be kept, so the cells' formats really are read.
    QVERIFY(book && !book->look.empty());
}

// Cut short anywhere, a file must be refused; with bits flipped it may still
// read, but the answer must be consistent, and nothing may crash or hang.
void TestXlsReader::damagedFilesFailCleanly()
{
    const QByteArray good = goodFile();
    // More than 8 KiB, so the cuts below cross many sectors.
    QVERIFY(good.size() > 8192);
    Error error = Error::None;
    QVERIFY(xls::readBook(good, &error));

    // Every size up to 1024 bytes, covering the header byte by byte, then every 61st size.
    for (qsizetype size = 0; size < good.size(); size += (size < 1024 ? 1 : 61)) {
        error = Error::None;
        const bool read = xls::readBook(good.left(size), &error).has_value();
        if (read || error == Error::None)
            QFAIL(qPrintable(QStringLiteral("truncated to %1 bytes: accepted").arg(size)));
    }

    // A fixed seed keeps any failing round reproducible.
    QRandomGenerator random(20240611);
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = good;
        // One to four single-bit flips per round, at random byte positions.
        const int flips = 1 + int(random.bounded(4));
        for (int i = 0; i < flips; ++i)
            bytes[random.bounded(int(bytes.size()))] ^= char(1 << random.bounded(8));
        // error starts as Damaged, so a success that never sets None shows up as inconsistent.
        error = Error::Damaged;
        const bool read = xls::readBook(bytes, &error).has_value();
        if (read != (error == Error::None))
            QFAIL(qPrintable(QStringLiteral("round %1: inconsistent result").arg(round)));
    }
}

void TestXlsReader::readsFilesFromDisk()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Error error = Error::None;

    QVERIFY(!xls::readBookFile(dir.filePath(QStringLiteral("yok.xls")), &error));
    QCOMPARE(error, Error::FileMissing);
    // A folder path gets its own error, not FileMissing.
    QVERIFY(!xls::readBookFile(dir.path(), &error));
    QCOMPARE(error, Error::IsAFolder);

    QFile huge(dir.filePath(QStringLiteral("büyük.xls")));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    // The file is over the cap only in size, so the refusal has to come from the size.
    QVERIFY(huge.resize(xls::maxFileSize + 1)); // sparse: nothing is really written
    huge.close();
    QVERIFY(!xls::readBookFile(huge.fileName(), &error));
    QCOMPARE(error, Error::TooLarge);

    QFile text(dir.filePath(QStringLiteral("metin.xls")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    // Text with a .xls name is still refused by its content.
    text.write("Not: 85,5\n");
    text.close();
    QVERIFY(!xls::readBookFile(text.fileName(), &error));
    QCOMPARE(error, Error::NotAWorkbook);

    QFile good(dir.filePath(QStringLiteral("karne.xls")));
    QVERIFY(good.open(QIODevice::WriteOnly));
    good.write(goodFile());
    good.close();
    const std::optional<xls::Book> book = xls::readBookFile(good.fileName(), &error);
    QCOMPARE(error, Error::None);
    QVERIFY(book);
    // All three sheets of goodFile come back from disk.
    QCOMPARE(book->sheets.size(), size_t(3));
}

QTEST_GUILESS_MAIN(TestXlsReader)
#include "tst_xlsreader.moc"
