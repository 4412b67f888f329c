/*
 * Builds, once, the list of steps that lays out the grade workbook: column widths, merged ranges,
 * fixed texts, and cells whose value is taken from a named control on a named page. A Builder
 * appends every step with the sheet number it currently holds, so termSheet and summarySheetSteps
 * set that number first and the steps come out sheet by sheet: Term I, Term II, then the summary.
 * openOrder gives the pages to restore from each sheet, in the order a workbook is opened back.
 */
#include "gradelayout.h"

#include "runtime/controlnames.h"
#include "school/markentries.h"
#include "school/sharedfields.h"
#include "school/subjecttable.h"

#include <algorithm>

namespace {

using Kind = LayoutStep::Kind;

const QString title = QStringLiteral("DARVEK VE VAKO RIREROVAV YAZILIMI");

// One width per column, A to V, set in this order from column a.
constexpr double termSheetWidths[] = {23, 8, 8, 8, 8, 7, 7, 12, 7, 7, 7, 10, 13, 13, 13, 13, 13, 15, 7, 11, 7, 12};

// Columns B to V of a subject row: the header of row 3 and the field of the
// row's subject page, a mark entry's box or a result box.
struct RowColumn {
    char16_t letter;
    const char16_t* header;
    int entry; // 1 to 14; 0 for a result
    SubjectField::Result result = {};
    // A mark column reads its entry's mark box, a result column the result box its enum picks:
    // column F, entry 5, reads markBox(5); column H reads the project average box.
    QString control() const { return entry ? markBox(entry) : SubjectField::results[result]; }
};
// The columns follow the groups of markGroups: four exams, two projects, three DİEK, five tasks,
// each group after the exams followed by its average, then PBYÇ, term mark, AOP and OSP.
constexpr RowColumn rowColumns[] = {
    {u'B', u"1. SINAV", 1},
    {u'C', u"2. SINAV", 2},
    {u'D', u"3. SINAV", 3},
    {u'E', u"4. SINAV", 4},
    {u'F', u"1. PROJE", 5},
    {u'G', u"2. PROJE", 6},
    {u'H', u"PROJE ORT.", 0, SubjectField::projectAverage},
    {u'I', u"1. DİEK", 7},
    {u'J', u"2. DİEK", 8},
    {u'K', u"3. DİEK", 9},
    {u'L', u"DİEK ORT.", 0, SubjectField::diekAverage},
    {u'M', u"1. PER. GÖR.", 10},
    {u'N', u"2. PER. GÖR.", 11},
    {u'O', u"3. PER. GÖR.", 12},
    {u'P', u"4. PER. GÖR.", 13},
    {u'Q', u"5. PER. GÖR.", 14},
    {u'R', u"PER. GÖR. ORT.", 0, SubjectField::taskAverage},
    {u'S', u"PBYÇ", 0, SubjectField::pbycAverage},
    {u'T', u"DERS NOTU", 0, SubjectField::termMark},
    {u'U', u"AOP", 0, SubjectField::aopShare},
    {u'V', u"VAKO PUANI", 0, SubjectField::ospShare},
};

// Rows 4 to 14: one for each subject, in subject order.
constexpr int firstSubjectRow = 4;

// Steps go into the caller's vector; sheet is public and tags every step added until it is
// changed.
class Builder {
public:
    explicit Builder(std::vector<LayoutStep>& steps) : m_steps(steps) {}
    int sheet = 1;
    // Each step fills only the fields its kind uses and leaves the rest zero or empty.
    void width(const QString& address, double w) { m_steps.push_back({sheet, address, Kind::Width, w, {}, {}, {}}); }
    void merge(const QString& address) { m_steps.push_back({sheet, address, Kind::Merge, 0, {}, {}, {}}); }
    void text(const QString& address, const QString& t)
    {
        m_steps.push_back({sheet, address, Kind::Text, 0, t, {}, {}});
    }
    void value(const QString& address, const QString& page, const QString& control)
    {
        m_steps.push_back({sheet, address, Kind::Value, 0, {}, page, control});
    }

private:
    std::vector<LayoutStep>& m_steps;
};

void termSheet(Builder& b, Term term)
{
    b.sheet = term == Term::I ? 1 : 2;
    for (int col = 0; col < int(std::size(termSheetWidths)); ++col)
        b.width(QChar(u'a' + col) + QStringLiteral("1"), termSheetWidths[col]);
    b.merge(QStringLiteral("c1:h1"));
    b.text(QStringLiteral("c1:h1"), title);
    b.merge(QStringLiteral("d2:g2"));
    b.text(QStringLiteral("d2:g2"),
           term == Term::I ? QStringLiteral("I. Dönem Notları") : QStringLiteral("II. Dönem Notları"));
    b.text(QStringLiteral("a1"), QStringLiteral("Öğrencinin Adı"));
    b.value(QStringLiteral("a2"), homePage, HomeField::name);
    b.text(QStringLiteral("b1"), QStringLiteral("Sınıfı"));
    b.value(QStringLiteral("b2"), homePage, HomeField::className);
    // The term's eleven rows are gathered and ordered by subject number, which alone decides each
    // one's sheet row.
    std::vector<const SubjectRow*> rows;
    for (const SubjectRow& row : subjectRows())
        if (row.term == term)
            rows.push_back(&row);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const SubjectRow* a, const SubjectRow* b) { return a->subject < b->subject; });

    b.text(QStringLiteral("a3"), QStringLiteral("DERSİN ADI"));
    for (const SubjectRow* row : rows)
        b.text(QStringLiteral("A%1").arg(firstSubjectRow + row->subject), row->sheetName);
    for (const RowColumn& column : rowColumns)
        b.text(QChar(column.letter) + QStringLiteral("3"), QString::fromUtf16(column.header));
    for (const SubjectRow* row : rows) {
        for (const RowColumn& column : rowColumns) {
            // The layout names column I in upper case, the others in lower case.
            const QChar letter = column.letter == u'I' ? QChar(u'I') : QChar(column.letter).toLower();
            b.value(letter + QString::number(firstSubjectRow + row->subject), row->page, column.control());
        }
    }
}

void summarySheetSteps(Builder& b)
{
    b.sheet = summarySheet;
    const double widths[] = {25, 7, 11, 18, 20, 9, 20, 18, 26};
    // Widths for columns A to I.
    for (int col = 0; col < int(std::size(widths)); ++col)
        b.width(QChar(u'A' + col) + QStringLiteral("1"), widths[col]);
    b.text(QStringLiteral("A1"), QStringLiteral("Öğrencinin Adı"));
    b.text(QStringLiteral("B1"), QStringLiteral("sınıfı"));
    b.merge(QStringLiteral("d1:f1"));
    b.text(QStringLiteral("d1:f1"), title);
    b.merge(QStringLiteral("d2:f2"));
    b.text(QStringLiteral("d2:f2"), QStringLiteral("DÖNEM SONU VE YIL SONU NOTLARI"));
    b.value(QStringLiteral("A2"), homePage, HomeField::name);
    b.value(QStringLiteral("B2"), homePage, HomeField::className);
    const char16_t* headers[] = {u"ORTAMALAR VE YIL SONU",
                                 u"Türkçe",
                                 u"Matematik",
                                 u"fen ve teknoloji",
                                 u"TV İnk. Tar. ve Ata.",
                                 u"İngilizce",
                                 u"Din Kül. ve Ahl. Bil.",
                                 u"Dönem Sonu AOP",
                                 u"Dönem Sonu VAKO Puanı"};
    for (int col = 0; col < int(std::size(headers)); ++col)
        b.text(QChar(u'A' + col) + QStringLiteral("4"), QString::fromUtf16(headers[col]));
    const std::pair<int, const char16_t*> labels[] = {{5, u"I. Dönem Sonu Ortamaları"},
                                                      {6, u"II. Dönem Sonu Ortamaları"},
                                                      {8, u"YIL SONU"},
                                                      {9, u"6. Sınıf AOP"},
                                                      {10, u"7. Sınıf AOP"},
                                                      {11, u"8. Sınıf AOP"},
                                                      {12, u"I. Dönem VAKO Puanı"},
                                                      {13, u"II. Dönem VAKO Puanı"},
                                                      {14, u"Ortalama VAKO Puanı"},
                                                      {15, u"YERLEŞTİRME PUANI"}};
    for (const auto& [row, label] : labels)
        b.text(QStringLiteral("A%1").arg(row), QString::fromUtf16(label));
    // Rows 5 and 6: the six score fields, the term AOP and the term OSP.
    for (const auto& [row, page] : {std::pair{5, termAveragePage(Term::I)}, std::pair{6, termAveragePage(Term::II)}})
        for (int n = 1; n <= 8; ++n)
            b.value(QChar(u'A' + n) + QString::number(row), page, textBoxName(n));
    for (int n = 1; n <= 7; ++n)
        b.value(QStringLiteral("B%1").arg(8 + n), yearEndPage, textBoxName(n));
    b.merge(QStringLiteral("b17:I16"));
    b.text(QStringLiteral("b17:I16"), QStringLiteral("Bu yazılımda yapılan hesaplamalar resmi değer taşımayıp "
                                                     "bilgilendirme amaclı yapılmaktadır."));
    b.text(QStringLiteral("I18"), QStringLiteral(NOTHESAP_MAINTAINER));
    b.text(QStringLiteral("I19"), QStringLiteral("Twitter: %1").arg(QStringLiteral(NOTHESAP_CONTACT_TWITTER)));
    b.text(QStringLiteral("I20"), QStringLiteral("İleti: %1").arg(QStringLiteral(NOTHESAP_CONTACT_EMAIL)));
}

std::vector<LayoutStep> buildLayout()
{
    std::vector<LayoutStep> steps;
    Builder b(steps);
    // The call order fixes the sheet of each step: Term I, Term II, then the summary.
    termSheet(b, Term::I);
    termSheet(b, Term::II);
    summarySheetSteps(b);
    return steps;
}

} // namespace

const std::vector<LayoutStep>& gradeWorkbookLayout()
{
    // Built on the first call; every later call returns the same vector.
    static const std::vector<LayoutStep> steps = buildLayout();
    return steps;
}

const std::vector<RestoreStep>& openOrder()
{
    // Term I: the home page's header, which every page takes over, then the
    // subject pages in page order; Term II: its menu page's header, then its
    // subject pages; last the summary, the year-end page after the term
    // average pages, so that its stored texts win over what their handlers
    // write there.
    static const std::vector<RestoreStep> steps = [] {
        using Header = RestoreStep::Header;
        const QStringList averagePages = {termAveragePage(Term::I), termAveragePage(Term::II)};
        // The average pages are read from the summary sheet twice: first with a header, then
        // together with the year-end page, without one.
        return std::vector<RestoreStep>{
            {1, {homePage}, Header::None, true},
            {1, subjectPages(Term::I), Header::ClassFirst, true},
            {2, {termMenuPage(Term::II)}, Header::NameFirst, false},
            {2, subjectPages(Term::II), Header::ClassFirst, true},
            {summarySheet, averagePages, Header::ClassFirst, false},
            {summarySheet, averagePages + QStringList{yearEndPage}, Header::None, true},
        };
    }();
    return steps;
}
