/*
 * Checks YearEnd::compute and YearEnd::acceptedOnLeaving directly, with no page involved, under a
 * Turkish user locale so every expected text uses a decimal comma. Each results row passes the
 * five field texts and expects stoppedAt to be -1 with both result texts filled. Each stops row
 * expects the index of the first rejected field and two empty results. The acceptedOnLeaving rows
 * choose a field by its index in inputFields().
 */
#include "pages/yearend/yearendcomputation.h"
#include "runtime/numbertext.h"

#include <QTest>

using YearEnd::inputFields;

class TestYearEndComputation : public QObject {
    Q_OBJECT
private slots:
    // Runs once before any row, because expected texts such as 425,5 depend on the locale's
    // decimal comma.
    void initTestCase() { NumberText::setUserLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    void results_data()
    {
        QTest::addColumn<QStringList>("inputs"); // Text1 to Text5
        QTest::addColumn<QString>("yearEndOsp");
        QTest::addColumn<QString>("placementScore");
        // The year-end OSP is the mean of the term OSPs, (400 + 451) / 2 = 425,5, and the expected
        // score is half the mark sum plus half that OSP: 255 / 2 + 425,5 / 2 = 127,5 + 212,75 =
        // 340,25.
        QTest::newRow("every value within its range") << QStringList{"80", "90", "85", "400", "451"} << "425,5"
                                                      << "340,25";
        QTest::newRow("highest") << QStringList{"100", "100", "100", "700", "700"} << "700"
                                 << "500";
        QTest::newRow("lowest") << QStringList{"0", "0", "0", "0", "0"} << "0"
                                << "0";
        // Hesapla holds no value to its range, and every value counts by its size.
        QTest::newRow("OSP above 700") << QStringList{"50", "60", "70", "750", "650"} << "700"
                                       << "440";
        // -300 counts as 300, so (300 + 500) / 2 = 400 and 90 + 200 = 290.
        QTest::newRow("negative OSP") << QStringList{"50", "60", "70", "-300", "500"} << "400"
                                      << "290";
        // -80 counts as 80, so this row gives the same results as the first.
        QTest::newRow("negative mark") << QStringList{"-80", "90", "85", "400", "451"} << "425,5"
                                       << "340,25";
        // 150 is used as it stands: (150 + 90 + 85) / 2 = 162,5, plus 400 / 2 = 200, makes 362,5.
        QTest::newRow("mark above 100") << QStringList{"150", "90", "85", "400", "400"} << "400"
                                        << "362,5";
        // The half of the fifth decimal goes to the even neighbour, and the
        // placement score takes the year-end OSP as rounded.
        QTest::newRow("half down") << QStringList{"0", "0", "0", "400,0625", "400"} << "400,0312"
                                   << "200,0156";
        // 400,09375 rounds up to the even last digit, giving 400,0938, and its half is 200,0469.
        QTest::newRow("half up") << QStringList{"0", "0", "0", "400,1875", "400"} << "400,0938"
                                 << "200,0469";
        // 0,00028 / 2 = 0,00014 is kept as 0,0001, and its half 0,00005 rounds to the even 0. Half
        // of the unrounded 0,00014 would have given 0,0001.
        QTest::newRow("rounded OSP in the score") << QStringList{"0", "0", "0", "0,00028", "0"} << "0,0001"
                                                  << "0";
        // (80,5 + 90,5 + 85) / 2 = 128 and (400,25 + 451,75) / 2 = 426, whose half, 213, makes
        // 341.
        QTest::newRow("point or comma") << QStringList{"80.5", "90,5", " 85 ", "400.25", "451,75"} << "426"
                                        << "341";
    }
    void results()
    {
        QFETCH(QStringList, inputs);
        const YearEnd::Outcome outcome = YearEnd::compute({inputs[0], inputs[1], inputs[2], inputs[3], inputs[4]});
        // -1 means no field stopped the computation.
        QCOMPARE(outcome.stoppedAt, -1);
        QTEST(outcome.yearEndOsp, "yearEndOsp");
        QTEST(outcome.placementScore, "placementScore");
    }

    void stops_data()
    {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<int>("stoppedAt");
        // Every field is empty, but only the first, index 0, is reported.
        QTest::newRow("all empty: the first") << QStringList{"", "", "", "", ""} << 0;
        QTest::newRow("seventh missing") << QStringList{"80", "", "85", "400", "451"} << 1;
        QTest::newRow("eighth missing") << QStringList{"80", "90", "", "400", "451"} << 2;
        QTest::newRow("Term I OSP no number") << QStringList{"80", "90", "85", "12a", ""} << 3;
        QTest::newRow("Term II OSP no number") << QStringList{"80", "90", "85", "400", "abc"} << 4;
        QTest::newRow("a single blank") << QStringList{"80", "90", "85", "400", " "} << 4;
        // Restored values near the largest number: the field that carries a
        // sum beyond it stops Hesapla.
        const QString huge = "1" + QString(308, u'0');
        QTest::newRow("marks whose sum leaves the range: the seventh")
            << QStringList{huge, huge, "85", "400", "451"} << 1;
        QTest::newRow("OSPs whose sum leaves the range: Term II's") << QStringList{"80", "90", "85", huge, huge} << 4;
    }
    void stops()
    {
        QFETCH(QStringList, inputs);
        const YearEnd::Outcome outcome = YearEnd::compute({inputs[0], inputs[1], inputs[2], inputs[3], inputs[4]});
        QTEST(outcome.stoppedAt, "stoppedAt");
        QVERIFY(outcome.yearEndOsp.isEmpty() && outcome.placementScore.isEmpty());
    }

    void acceptedOnLeaving_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        // Leaving an empty field is accepted, while compute treats it as missing.
        QTest::newRow("empty") << 0 << "" << true;
        QTest::newRow("0") << 0 << "0" << true;
        QTest::newRow("100") << 0 << "100" << true;
        QTest::newRow("101") << 1 << "101" << false;
        QTest::newRow("-1") << 1 << "-1" << false;
        QTest::newRow("fraction") << 2 << "85,5" << true;
        QTest::newRow("mean above 100") << 2 << "150" << false;
        QTest::newRow("700") << 3 << "700" << true;
        QTest::newRow("701") << 3 << "701" << false;
        QTest::newRow("700.5") << 4 << "700.5" << false;
        QTest::newRow("letters") << 4 << "12a" << false;
        // A single blank is refused, unlike the empty text.
        QTest::newRow("blank") << 4 << " " << false;
    }
    void acceptedOnLeaving()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QTEST(YearEnd::acceptedOnLeaving(inputFields()[field], text), "accepted");
    }
};

QTEST_GUILESS_MAIN(TestYearEndComputation)
#include "tst_yearendcomputation.moc"
