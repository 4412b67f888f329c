// Writing workbooks and reading them back; the shape of what is written.

#include "biffgrammar.h"
#include "support/timelimit.h"
#include "xlstestutil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace xlstest;
using xls::Cell;
using xls::Error;

Q_DECLARE_METATYPE(xls::Book)

namespace {

Cell text(const QString& s) { return {Cell::Kind::Text, s}; }

// The grade workbook's shape: three sheets of texts, widths and merges, with
// the texts that are easy to get wrong, and enough of them that the shared
// string table needs CONTINUE records.
xls::Book sampleBook()
{
    xls::Book book;
    xls::Sheet first;
    first.name = QStringLiteral("Sayfa1");
    const QStringList tricky = {QStringLiteral("İı Ğğ Şş Çç Öö Üü"),
                                QString(),
                                QStringLiteral("85,5"),
                                QStringLiteral("=1+1"),
                                QStringLiteral("  boşluklu  "),
                                QStringLiteral("iki\nsatır"),
                                QStringLiteral("'tırnaklı"),
                                QStringLiteral("Ünite ÿ\u00A0é"),
                                QStringLiteral("emoji \U0001F600")};
    for (int i = 0; i < tricky.size(); ++i)
        first.cells[{i, 0}] = text(tricky[i]);
    first.cells[{0, 255}] = text(QStringLiteral("son sütun"));
    first.cells[{65535, 3}] = text(QStringLiteral("son satır"));
    first.cells[{20, 1}] = text(QString(10000, u'ş')); // two-byte characters, longer than a record
    first.cells[{21, 1}] = text(QString(xls::maxTextLength, u'a')); // the longest text a cell takes
    first.columnWidths = {{0, 30}, {1, 8.43}, {2, 8.43}, {5, 0}, {255, 255}};
    first.merges = {{0, 0, 1, 4}, {30, 35, 2, 3}};

    xls::Sheet second;
    second.name = QStringLiteral("Sayfa2");
    for (int r = 0; r < 300; ++r) {
        for (int c = 0; c < 10; ++c)
            second.cells[{r, c}] = text(QStringLiteral("öğrenci %1 ders %2").arg(r).arg(c));
    }
    second.cells[{300, 0}] = text(QStringLiteral("İı Ğğ Şş Çç Öö Üü")); // the same text as on Sayfa1
    for (int i = 0; i < 2000; ++i)
        second.merges.push_back({400 + i, 400 + i, 0, 1});

    xls::Sheet third;
    third.name = QStringLiteral("Sayfa3");
    third.cells[{0, 0}] = {Cell::Kind::Number, {}, 85.5};
    third.cells[{0, 1}] = {Cell::Kind::Boolean, {}, 0, true};
    third.cells[{0, 2}] = {Cell::Kind::Error, QStringLiteral("#DIV/0!"), 7};

    book.sheets = {first, second, third};
    return book;
}

struct RecordInfo {
    int id;
    int offset;
    int size;
};

std::vector<RecordInfo> recordsOf(const QByteArray& stream)
{
    std::vector<RecordInfo> out;
    const auto* p = reinterpret_cast<const uchar*>(stream.constData());
    for (int pos = 0; pos + 4 <= stream.size();) {
        const int id = p[pos] | (p[pos + 1] << 8), size = p[pos + 2] | (p[pos + 3] << 8);
        out.push_back({id, pos, size});
        pos += 4 + size;
    }
    return out;
}

} // namespace

class TestXlsRoundTrip : public QObject {
    Q_OBJECT

private slots:
    void readsBackWhatItWrote();
    void streamFollowsTheFormat();
    void streamFollowsTheGrammar_data();
    void streamFollowsTheGrammar();
    void grammarWalkFindsWhatIsWrong();
    void writesASheetOfEveryRowQuickly();
    void saveKeepsTheLookOfAWorkbookSheetJsMade();
    void refusesWhatTheFormatCannotHold_data();
    void refusesWhatTheFormatCannotHold();
    void refusesAFileOverTheSizeLimit();
    void keepsTheOtherEntriesOfTheFile();
    void writesFilesAtomically();
};

void TestXlsRoundTrip::readsBackWhatItWrote()
{
    const xls::Book book = sampleBook();
    Error error = Error::Damaged;
    const QByteArray bytes = xls::writeBook(book, &error);
    QCOMPARE(error, Error::None);
    const std::optional<xls::Book> back = xls::readBook(bytes, &error);
    QCOMPARE(error, Error::None);
    QVERIFY(back);
    const QString difference = bookDifference(*back, book, ReadBack::Exactly);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));

    // A blank cell is written, but reads back as no cell at all; a merge of one cell is left out.
    xls::Book blanks;
    blanks.sheets.resize(1);
    blanks.sheets[0].name = QStringLiteral("Sayfa1");
    blanks.sheets[0].cells[{0, 0}] = {};
    blanks.sheets[0].cells[{0, 1}] = text(QString());
    blanks.sheets[0].merges = {{2, 2, 2, 2}};
    const std::optional<xls::Book> blanksBack = xls::readBook(xls::writeBook(blanks), &error);
    QVERIFY(blanksBack);
    QCOMPARE(dump(*blanksBack), QStringLiteral("sheet Sayfa1\n0,1 T \"\""));
}

// What other programs rely on: record sizes within the limit, the shared
// string table continued in CONTINUE records, and an EXTSST whose entries
// point at the start of every n-th string.
void TestXlsRoundTrip::streamFollowsTheFormat()
{
    const xls::Book book = sampleBook();
    Error error = Error::None;
    const QByteArray stream = xls::biff::buildWorkbookStream(book, &error);
    QCOMPARE(error, Error::None);
    QVERIFY(stream.size() >= 4096);
    const std::vector<RecordInfo> records = recordsOf(stream);

    std::vector<QString> strings; // in order of first use, as the table holds them
    for (const xls::Sheet& sheet : book.sheets) {
        for (const auto& entry : sheet.cells) {
            if (entry.second.kind == Cell::Kind::Text
                && std::find(strings.begin(), strings.end(), entry.second.text) == strings.end())
                strings.push_back(entry.second.text);
        }
    }

    int continues = 0, extSst = -1, sheetsFound = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        QVERIFY2(records[i].size <= xls::biff::maxRecordData, qPrintable(QString::number(records[i].id, 16)));
        if (records[i].id == xls::biff::RecContinue)
            ++continues;
        if (records[i].id == xls::biff::RecExtSst)
            extSst = int(i);
        if (records[i].id == xls::biff::RecBoundSheet) {
            const quint32 at = le32(stream, records[i].offset + 4);
            QCOMPARE(le16(stream, int(at)), int(xls::biff::RecBof));
            QCOMPARE(le16(stream, int(at) + 6), int(xls::biff::bofWorksheet));
            ++sheetsFound;
        }
    }
    QCOMPARE(sheetsFound, 3);
    QVERIFY(continues >= 2);
    QVERIFY(extSst > 0);

    const RecordInfo& ext = records[size_t(extSst)];
    const int perBucket = le16(stream, ext.offset + 4);
    QVERIFY(perBucket >= 8);
    const int buckets = (ext.size - 2) / 8;
    QCOMPARE(buckets, int((strings.size() + perBucket - 1) / perBucket));
    for (int b = 0; b < buckets; ++b) {
        const int at = int(le32(stream, ext.offset + 6 + 8 * b));
        const int inRecord = le16(stream, ext.offset + 10 + 8 * b);
        const QString& want = strings[size_t(b * perBucket)];
        const int recordStart = at - inRecord;
        const int recordId = le16(stream, recordStart);
        QVERIFY(recordId == xls::biff::RecSst || recordId == xls::biff::RecContinue);
        QCOMPARE(le16(stream, at), int(want.size()));
        QCOMPARE(uchar(stream[at + 2]) & ~1, 0);
    }
}

void TestXlsRoundTrip::streamFollowsTheGrammar_data()
{
    QTest::addColumn<xls::Book>("book");
    QTest::newRow("three sheets of every kind of cell, widths and merges") << sampleBook();
    xls::Book empty;
    for (const char* name : {"Sayfa1", "Sayfa2", "Sayfa3"})
        empty.sheets.emplace_back().name = QString::fromLatin1(name);
    QTest::newRow("three empty sheets") << empty;
    xls::Book edges = empty;
    edges.sheets.resize(1);
    for (int row : {0, 31, 32, 33, 95, 4000, 65535})
        edges.sheets[0].cells[{row, row % 256}] = text(QStringLiteral("satır %1").arg(row));
    QTest::newRow("rows at the ends of their blocks") << edges;
    xls::Error error = xls::Error::None;
    std::optional<xls::Book> other = xls::readBookFile(QStringLiteral(XLS_TEST_DATA "/sheetjs.xls"), &error);
    QVERIFY(other);
    other->sheets[0].cells[{3, 3}] = text(QStringLiteral("75"));
    other->sheets[0].cells[{100, 2}] = text(QStringLiteral("yeni"));
    QTest::newRow("saved over a workbook SheetJS made") << *other;
}

void TestXlsRoundTrip::streamFollowsTheGrammar()
{
    QFETCH(xls::Book, book);
    Error error = Error::None;
    const QByteArray stream = xls::biff::buildWorkbookStream(book, &error);
    QCOMPARE(error, Error::None);
    const QStringList problems = biffgrammar::problems(stream);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

// The walk itself: a stream with a record missing, a record out of place or
// an offset wrong does not pass.
void TestXlsRoundTrip::grammarWalkFindsWhatIsWrong()
{
    xls::Book book;
    book.sheets.emplace_back().name = QStringLiteral("Sayfa1");
    for (int row : {0, 40})
        book.sheets[0].cells[{row, 1}] = text(QStringLiteral("not"));
    Error error = Error::None;
    const QByteArray good = xls::biff::buildWorkbookStream(book, &error);
    QVERIFY(biffgrammar::problems(good).isEmpty());
    const std::vector<RecordInfo> records = recordsOf(good);
    auto first = [&](int id) {
        return *std::find_if(records.begin(), records.end(), [id](const RecordInfo& r) { return r.id == id; });
    };
    auto patched = [&](int at, const QByteArray& bytes) { return QByteArray(good).replace(at, bytes.size(), bytes); };
    const QList<std::pair<const char*, QByteArray>> broken = {
        {"WSBOOL missing", patched(first(xls::biff::RecWsBool).offset, u16(0x0999))},
        {"COUNTRY before the sheets", patched(first(xls::biff::RecBoundSheet).offset, u16(xls::biff::RecCountry))},
        {"DBCELL pointing past its first ROW", patched(first(xls::biff::RecDbCell).offset + 4, u32(4))},
        {"DBCELL missing a row's first cell", patched(first(xls::biff::RecDbCell).offset + 8, u16(2))},
        {"INDEX not pointing at DEFCOLWIDTH", patched(first(xls::biff::RecIndex).offset + 16, u32(0))},
        {"INDEX missing a DBCELL", patched(first(xls::biff::RecIndex).offset + 24, u32(1))},
        {"BOUNDSHEET offset wrong", patched(first(xls::biff::RecBoundSheet).offset + 4, u32(1))},
        {"cell format beyond the XFs", patched(first(xls::biff::RecLabelSst).offset + 8, u16(999))},
    };
    for (const auto& [what, stream] : broken)
        QVERIFY2(!biffgrammar::problems(stream).isEmpty(), what);

    // A record too short for the fields the walk reads is reported, and the
    // walk reads nothing past it, also where the stream ends with it.
    auto cutShort = [&](int id, int keep) {
        const RecordInfo& r = first(id);
        return good.left(r.offset) + u16(id) + u16(keep) + good.mid(r.offset + 4, keep);
    };
    for (const auto& [id, keep] : QList<std::pair<int, int>>{{xls::biff::RecBoundSheet, 2},
                                                             {xls::biff::RecSst, 6},
                                                             {xls::biff::RecIndex, 9},
                                                             {xls::biff::RecRow, 1},
                                                             {xls::biff::RecLabelSst, 3},
                                                             {xls::biff::RecDbCell, 2}}) {
        const QStringList problems = biffgrammar::problems(cutShort(id, keep));
        QVERIFY2(!problems.filter(QStringLiteral("is shorter than its fields")).isEmpty(),
                 qPrintable(xls::biff::recordName(quint16(id)) + u'\n' + problems.join(u'\n')));
    }
}

// A cell in each of the 65 536 rows: 2048 row blocks, all listed in the
// sheet's INDEX, written in time linear in the rows.
void TestXlsRoundTrip::writesASheetOfEveryRowQuickly()
{
    xls::Book book;
    book.sheets.emplace_back().name = QStringLiteral("Sayfa1");
    for (int row = 0; row < xls::maxRows; ++row)
        book.sheets[0].cells[{row, 0}] = {Cell::Kind::Number, {}, double(row)};
    QElapsedTimer timer;
    timer.start();
    Error error = Error::Damaged;
    const QByteArray stream = xls::biff::buildWorkbookStream(book, &error);
    NOTHESAP_VERIFY_WITHIN(timer, 1000);
    QCOMPARE(error, Error::None);
    const QStringList problems = biffgrammar::problems(stream);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.mid(0, 10).join(u'\n')));
}

// sheetjs.xls was written by SheetJS 0.18.5 (XLSX.writeFile with bookType
// "biff8") from two sheets: "Dönem 1" with texts, the numbers 85.5 and 90,
// columns of 30, 12 and 6 characters and a merge of A5:C5; "Özet" with a
// text and 7. Its only font is Arial 12, its cells have XF 16 and its
// columns XF 0, and it has no style records.
void TestXlsRoundTrip::saveKeepsTheLookOfAWorkbookSheetJsMade()
{
    Error error = Error::None;
    const QString path = QStringLiteral(XLS_TEST_DATA "/sheetjs.xls");
    const std::optional<xls::Book> made = xls::readBookFile(path, &error);
    QVERIFY(made);
    QCOMPARE(made->look.fonts.size(), size_t(1));
    QCOMPARE(le16(made->look.fonts[0], 0), 240); // 12 pt, in twips

    xls::Book changed = *made;
    changed.sheets[0].cells[{3, 1}] = text(QStringLiteral("70"));
    const std::optional<xls::Book> saved = xls::readBook(xls::writeBook(changed), &error);
    QVERIFY(saved);
    // The fonts and cell formats as they were; the number formats and styles
    // that the format requires come after the file's own.
    QVERIFY(saved->look.fonts == made->look.fonts);
    QVERIFY(saved->look.xfs == made->look.xfs);
    QVERIFY(std::equal(made->look.formats.begin(), made->look.formats.end(), saved->look.formats.begin()));
    QCOMPARE(saved->look.formats.size(), size_t(1 + 8));
    QCOMPARE(saved->look.styles.size(), size_t(1));
    QCOMPARE(saved->sheets.size(), made->sheets.size());
    auto dumped = [](const xls::Sheet& sheet) {
        xls::Book one;
        one.sheets = {sheet};
        return dump(one);
    };
    for (size_t s = 0; s < made->sheets.size(); ++s) {
        QCOMPARE(saved->sheets[s].name, made->sheets[s].name);
        QCOMPARE(saved->sheets[s].columnWidths, made->sheets[s].columnWidths);
        QCOMPARE(saved->sheets[s].merges, made->sheets[s].merges);
        QVERIFY(saved->sheets[s].cellFormats == changed.sheets[s].cellFormats);
        QCOMPARE(dumped(saved->sheets[s]), dumped(changed.sheets[s]));
    }
    QVERIFY(saved->sheets[0].columnWidths.at(0) > 29);

    // The columns' records as they were: their widths and formats.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::optional<QByteArray> madeStream = xls::biff::extractWorkbookStream(file.readAll(), &error);
    QVERIFY(madeStream);
    const QList<QByteArray> madeColumns = recordBodies(*madeStream, xls::biff::RecColInfo);
    QCOMPARE(madeColumns.size(), 3);
    QCOMPARE(recordBodies(xls::biff::buildWorkbookStream(changed, &error), xls::biff::RecColInfo), madeColumns);
}

void TestXlsRoundTrip::refusesWhatTheFormatCannotHold_data()
{
    QTest::addColumn<xls::Book>("book");
    auto with = [](auto change) {
        xls::Book book;
        book.sheets.resize(1);
        book.sheets[0].name = QStringLiteral("Sayfa1");
        change(book.sheets[0], book);
        return book;
    };
    QTest::newRow("no sheet") << xls::Book();
    QTest::newRow("empty sheet name") << with([](xls::Sheet& s, xls::Book&) { s.name.clear(); });
    QTest::newRow("sheet name of 32 characters") << with([](xls::Sheet& s, xls::Book&) { s.name = QString(32, u'ş'); });
    for (const char* name : {"a:b", "a/b", "a\\b", "a?b", "a*b", "a[b", "a]b", "'ab", "ab'"}) {
        QTest::newRow(qPrintable(QStringLiteral("sheet name %1").arg(name)))
            << with([name](xls::Sheet& s, xls::Book&) { s.name = QString::fromLatin1(name); });
    }
    QTest::newRow("sheet names differing only in case") << with([](xls::Sheet& s, xls::Book& b) {
        b.sheets.push_back(s);
        b.sheets.back().name = QStringLiteral("SAYFA1");
    });
    QTest::newRow("more sheets than the RRTABID record lists") << with([](xls::Sheet& s, xls::Book& b) {
        const QString name = s.name; // s goes with the vector's growth
        for (int i = 1; i <= xls::biff::maxRecordData / 2; ++i)
            b.sheets.emplace_back().name = name + QString::number(i);
    });
    QTest::newRow("row 65536") << with([](xls::Sheet& s, xls::Book&) { s.cells[{65536, 0}] = text({}); });
    QTest::newRow("column 256") << with([](xls::Sheet& s, xls::Book&) { s.cells[{0, 256}] = text({}); });
    QTest::newRow("negative row") << with([](xls::Sheet& s, xls::Book&) { s.cells[{-1, 0}] = text({}); });
    QTest::newRow("text over 32767 characters") << with([](xls::Sheet& s, xls::Book&) {
        s.cells[{0, 0}] = text(QString(xls::maxTextLength + 1, u'a'));
    });
    QTest::newRow("unknown error value") << with([](xls::Sheet& s, xls::Book&) {
        s.cells[{0, 0}] = {Cell::Kind::Error, QStringLiteral("#HATA")};
    });
    QTest::newRow("width over 255") << with([](xls::Sheet& s, xls::Book&) { s.columnWidths[0] = 255.5; });
    QTest::newRow("negative width") << with([](xls::Sheet& s, xls::Book&) { s.columnWidths[0] = -1; });
    QTest::newRow("width not a number") << with([](xls::Sheet& s, xls::Book&) { s.columnWidths[0] = std::nan(""); });
    QTest::newRow("width of column 256") << with([](xls::Sheet& s, xls::Book&) { s.columnWidths[256] = 10; });
    QTest::newRow("merge past the last column") << with([](xls::Sheet& s, xls::Book&) {
        s.merges = {{0, 0, 250, 256}};
    });
    QTest::newRow("merge upside down") << with([](xls::Sheet& s, xls::Book&) { s.merges = {{3, 1, 0, 1}}; });
    QTest::newRow("overlapping merges") << with([](xls::Sheet& s, xls::Book&) {
        s.merges = {{0, 2, 0, 2}, {5, 6, 0, 0}, {2, 3, 2, 3}};
    });
}

void TestXlsRoundTrip::refusesWhatTheFormatCannotHold()
{
    QFETCH(xls::Book, book);
    Error error = Error::None;
    QVERIFY(xls::writeBook(book, &error).isEmpty());
    QCOMPARE(error, Error::InvalidContent);
}

// What is written must open again: a book whose file would be larger than
// the reader takes is not written, and the file it would replace stays.
void TestXlsRoundTrip::refusesAFileOverTheSizeLimit()
{
    xls::Book book;
    book.sheets.resize(1);
    book.sheets[0].name = QStringLiteral("Sayfa1");
    // Two bytes a character: 130 of the longest texts are more than 8 MiB.
    for (int row = 0; row < 130; ++row)
        book.sheets[0].cells[{row, 0}] =
            text((QString::number(row) + QString(xls::maxTextLength, u'ş')).left(xls::maxTextLength));
    Error error = Error::None;
    QVERIFY(xls::writeBook(book, &error).isEmpty());
    QCOMPARE(error, Error::TooLarge);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("karne.xls"));
    const QByteArray held = xls::writeBook(sampleBook());
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(held);
    old.close();
    QVERIFY(!xls::writeBookFile(book, path, &error));
    QCOMPARE(error, Error::TooLarge);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), held);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("karne.xls")});

    for (int row = 100; row < 130; ++row)
        book.sheets[0].cells.erase({row, 0});
    const QByteArray fits = xls::writeBook(book, &error);
    QCOMPARE(error, Error::None);
    QVERIFY(fits.size() <= xls::maxFileSize);
    QVERIFY(xls::readBook(fits, &error));
}

// Streams and storages beside the workbook stream come back as they were,
// short ones and long ones, nested ones with their class identifiers.
void TestXlsRoundTrip::keepsTheOtherEntriesOfTheFile()
{
    const QByteArray classId = QByteArray::fromHex("0b0c0d0e0f1011121314151617181920");
    const std::vector<xls::CompoundEntry> entries = {
        {{QStringLiteral("\u0005SummaryInformation")}, false, QByteArray(232, 'a'), {}},
        {{QStringLiteral("_VBA_PROJECT_CUR")}, true, {}, classId},
        {{QStringLiteral("_VBA_PROJECT_CUR"), QStringLiteral("VBA")}, true, {}, QByteArray(16, '\0')},
        {{QStringLiteral("_VBA_PROJECT_CUR"), QStringLiteral("VBA"), QStringLiteral("dir")},
         false,
         QByteArray(5000, 'd'),
         {}},
        {{QStringLiteral("_VBA_PROJECT_CUR"), QStringLiteral("PROJECT")}, false, QByteArray(), {}},
    };
    xls::Book book = sampleBook();
    book.otherEntries = entries;
    Error error = Error::Damaged;
    const std::optional<xls::Book> back = xls::readBook(xls::writeBook(book, &error), &error);
    QCOMPARE(error, Error::None);
    QVERIFY(back);
    std::vector<xls::CompoundEntry> got = back->otherEntries;
    const auto byPath = [](const xls::CompoundEntry& a, const xls::CompoundEntry& b) { return a.path < b.path; };
    std::sort(got.begin(), got.end(), byPath);
    std::vector<xls::CompoundEntry> want = entries;
    std::sort(want.begin(), want.end(), byPath);
    QCOMPARE(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        QCOMPARE(got[i].path, want[i].path);
        QVERIFY2(got[i] == want[i], qPrintable(want[i].path.join(u'/')));
    }

    // A stream whose storage is not given first cannot be placed.
    book.otherEntries = {{{QStringLiteral("yok"), QStringLiteral("akış")}, false, QByteArray("x"), {}}};
    QVERIFY(xls::writeBook(book, &error).isEmpty());
    QCOMPARE(error, Error::CannotWrite);
}

void TestXlsRoundTrip::writesFilesAtomically()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("karne ğş.xls"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("önceki dosya");
    old.close();

    Error error = Error::None;
    QVERIFY(!xls::writeBookFile(xls::Book(), path, &error)); // nothing fit to write
    QCOMPARE(error, Error::InvalidContent);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("önceki dosya"));
    old.close();

    QVERIFY(!xls::writeBookFile(sampleBook(), dir.filePath(QStringLiteral("yok/karne.xls")), &error));
    QCOMPARE(error, Error::FolderMissing);
    QVERIFY(!xls::writeBookFile(sampleBook(), dir.path(), &error)); // a directory is in the way
    QCOMPARE(error, Error::IsAFolder);

    // What an interrupted save left beside the file goes with the next save.
    QFile leftover(dir.filePath(QStringLiteral(".karne ğş.xls.Q7zr0K.kaydediliyor")));
    QVERIFY(leftover.open(QIODevice::WriteOnly));
    leftover.write(xls::writeBook(sampleBook()));
    leftover.close();
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    QVERIFY(xls::writeBookFile(sampleBook(), path, &error));
    QCOMPARE(error, Error::None);
    const std::optional<xls::Book> back = xls::readBookFile(path, &error);
    QVERIFY(back);
    QCOMPARE(back->sheets.size(), size_t(3));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("karne ğş.xls")});
    const QFile::Permissions modeBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                        | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                                        | QFile::ExeOther;
    QCOMPARE(QFile::permissions(path) & modeBits, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);

    // A name as long as the file system takes, in two-byte characters: the
    // temporary file beside it has a name of its own that fits.
    const QString longest = dir.filePath(QString(125, u'ş') + QStringLiteral(".xls"));
    QCOMPARE(QFile::encodeName(QFileInfo(longest).fileName()).size(), 254);
    QVERIFY(xls::writeBookFile(sampleBook(), longest, &error));
    QVERIFY(xls::writeBookFile(sampleBook(), longest, &error));
    QVERIFY(QFile::remove(longest));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("karne ğş.xls")});

    // Through a symbolic link, the file it points to is replaced.
    const QString link = dir.filePath(QStringLiteral("bağ.xls"));
    QVERIFY(QFile::link(path, link));
    QVERIFY(xls::writeBookFile(xls::Book{{sampleBook().sheets[2]}, {}, {}}, link, &error));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(xls::readBookFile(path, &error)->sheets.size(), size_t(1));
}

QTEST_GUILESS_MAIN(TestXlsRoundTrip)
#include "tst_xlsroundtrip.moc"
