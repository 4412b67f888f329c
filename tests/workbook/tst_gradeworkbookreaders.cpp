// The grade workbook as Save As of the whole program writes it, every field
// of its three sheets filled, read by the strictest readers there are: the
// walk of the record grammar, and Apache POI cell for cell, width for width.

#include "gradetestutil.h"
#include "runtime/numbertext.h"
#include "support/capability.h"
#include "support/scripteddialogs.h"
#include "support/startedprogram.h"
#include "xls/biff.h"
#include "xls/biffgrammar.h"
#include "xls/poitestutil.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace gradetest;

// initTestCase makes one Save As of every field, and both tests read that same file at m_path.
class TestGradeWorkbookReaders : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        NumberText::setUserLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        QVERIFY(m_dir.isValid());
        ScriptedDialogs dialogs;
        StartedProgram program;
        // The texts include Turkish capitals and a two-line text. For example, row 1 column 2
        // gives (3 + 2) % 7 = 5, which is "iki\nsatır".
        static const QStringList texts = {"85,5", "", "İı Ğğ Şş Çç Öö Üü", "100", "=1+1", "iki\nsatır", "0"};
        fillFields(program.shell(),
                   [](const ValueCell& cell) { return texts[(cell.row * 3 + cell.col) % texts.size()]; });
        m_path = m_dir.filePath("karne.xls");
        dialogs.chooseFile(m_path);
        QVERIFY(program.shell().saveAs());
        QVERIFY(dialogs.boxes.isEmpty());
    }

    void saveAsFollowsTheRecordGrammar()
    {
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Only the workbook stream is taken out of the compound file, and only that stream is
        // walked.
        const std::optional<QByteArray> stream = xls::biff::extractWorkbookStream(file.readAll(), nullptr);
        QVERIFY(stream);
        // Each grammar problem is one line of the failure message.
        const QStringList problems = biffgrammar::problems(*stream);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    void poiReadsEverySheetOfSaveAs()
    {
        if (poi::java().isEmpty())
            NOTHESAP_SKIP_FOR_MACHINE("java or Apache POI (default-jdk-headless, libapache-poi-java) is not installed");
        const std::optional<xls::Book> book = xls::readBookFile(m_path, nullptr);
        QVERIFY(book);
        QCOMPARE(book->sheets.size(), size_t(3));
        // The layout's widths as stored, with Excel's padding of 5/7 of a
        // character: 23 characters are 6071/256.
        std::map<int, int> term, summary;
        // There is one stored width for each of the 22 columns of a term sheet.
        const int termWidths[] = {6071, 2231, 2231, 2231, 2231, 1975, 1975, 3255, 1975, 1975, 1975,
                                  2743, 3511, 3511, 3511, 3511, 3511, 4023, 1975, 2999, 1975, 3255};
        // There is one stored width for each of the 9 columns of the summary sheet.
        const int summaryWidths[] = {6583, 1975, 2999, 4791, 5303, 2487, 5303, 4791, 6839};
        for (int col = 0; col < int(std::size(termWidths)); ++col)
            term[col] = termWidths[col];
        for (int col = 0; col < int(std::size(summaryWidths)); ++col)
            summary[col] = summaryWidths[col];

        const std::optional<poi::Dump> read = poi::dump(m_path);
        QVERIFY(read);
        // The two term sheets share their widths, and the third sheet uses the summary widths.
        const QStringList differences = poi::differences(read->lines, poi::expectedLines(*book, {term, term, summary}));
        // Only the first ten differences are printed, so that the message stays readable.
        QVERIFY2(differences.isEmpty(), qPrintable(differences.mid(0, 10).join(u'\n')));
        // The font height is given in twentieths of a point, so 200 means Arial at 10 points.
        QCOMPARE(read->font, QStringLiteral("font Arial 200"));
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

QTEST_MAIN(TestGradeWorkbookReaders)
#include "tst_gradeworkbookreaders.moc"
