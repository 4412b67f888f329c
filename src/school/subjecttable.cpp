#include "subjecttable.h"

namespace {

// What both terms' pages of a subject share. The forward button names the
// next subject (the last subject's leads to the term average page). A
// common-exam subject has a short name for the term average page's
// messages. The grade workbook's term worksheets name every subject in
// column A, the Term II sheet two of them in words of its own.
struct Subject {
    int weeklyHours, commonExamEntry, commonExamWeight;
    const char16_t* forwardCaption;
    const char16_t* shortName; // none without a common exam
    const char16_t* sheetName;
    const char16_t* termIISheetName = nullptr; // none: as on the Term I sheet
};
constexpr Subject subjects[11] = {
    {5, 2, 4, u"İleri (Mat.)", u"Türkçe", u"TÜRKÇE"},
    {4, 2, 4, u"İleri (Fen ve Tek.)", u"Matematik", u"MATEMATİK"},
    {4, 2, 4, u"İleri (TC İnkılap)", u"Fen ve Tek.", u"FEN VE TEKNOLOJİ"},
    {2, 1, 2, u"İleri (İng.)", u"TC İnk. Tar. ve Ata.", u"TC İnk. Tar. ve Ata.", u"TC İNKILAP TARİHİ VE ATATÜRKÇÜLÜK"},
    {4, 2, 2, u"İleri (Din Kültürü)", u"İngilizce", u"İNGİLİZCE"},
    {2, 1, 2, u"İleri (Beden Eğt.)", u"Din Kül. ve Ahl. Bil.", u"Din Kül. ve Ahl. Bil.",
     u"DİN KÜLTÜRÜ VE AHLAK BİLGİSİ"},
    {2, 0, 0, u"İleri (Vatandaşlık)", nullptr, u"BEDEN EĞİTİMİ"},
    {1, 0, 0, u"İleri (Müzik)", nullptr, u"Vatan. ve Dem. Eğt."},
    {1, 0, 0, u"İleri (Gör. Sanat.)", nullptr, u"MÜZİK"},
    {1, 0, 0, u"İleri (Tek. Tas.)", nullptr, u"GÖRSEL SANATLAR"},
    {2, 0, 0, u"İleri (Ortalama)", nullptr, u"TEKNOLOJİ VE TASARIM"},
};

// Score field N of a term average page and the subject whose common-exam
// score it holds, at position N - 1.
constexpr int subjectOfScoreField(int scoreField) { return scoreField - 1; }

constexpr bool commonExamsComeFirst()
{
    for (int k = 0; k < 11; ++k)
        if ((subjects[k].commonExamEntry != 0) != (k < commonExamSubjects))
            return false;
    return true;
}
static_assert(commonExamsComeFirst(), "a score field for each of the first subjects, and only for them");

constexpr bool shortNamesForCommonExams()
{
    for (const Subject& s : subjects)
        if ((s.commonExamEntry != 0) != (s.shortName != nullptr))
            return false;
    return true;
}
static_assert(shortNamesForCommonExams(), "a short name for each common-exam subject, and only for them");

struct PageData {
    Term term;
    const char16_t* page;
    const char16_t* caption;
    int forwardDesignWidth;
    bool homeButtonHidesFirst = false;
    bool homeItemHidesFirst = false;
};

// Each term's pages in subject order. The captions are the pages' own (the
// Term II İnkılap page's says "I. DÖNEM"). The Teknoloji ve Tasarım pages
// and the Term II Görsel Sanatlar page hide themselves before the home page
// comes up.
constexpr PageData pages[22] = {
    {Term::I, u"form3", u"I. DÖNEM Türkçe", 1200},
    {Term::I, u"Form4", u"I. DÖNEM Matematik", 2100},
    {Term::I, u"Form5", u"I. DÖNEM Fen ve Teknoloji", 1200},
    {Term::I, u"Form6", u"I. DÖNEM TC İnkılap Tarihi ve Atatürkçülük", 1200},
    {Term::I, u"Form7", u"I. DÖNEM İngilizce", 1200},
    {Term::I, u"Form8", u"I. DÖNEM Din Kültürü ve Ahlak Bilgisi", 1200},
    {Term::I, u"Form9", u"I. DÖNEM Beden Eğitimi", 2100},
    {Term::I, u"Form10", u"I. DÖNEM Vatandaşlık ve Demokrasi Eğitimi", 1200},
    {Term::I, u"Form11", u"I. DÖNEM Müzik", 1200},
    {Term::I, u"Form12", u"I. DÖNEM Görsel Sanatlar", 1200},
    {Term::I, u"Form13", u"I. DÖNEM Teknoloji ve Tasarım", 1200, true},
    {Term::II, u"Form15", u"II. DÖNEM Türkçe", 1200},
    {Term::II, u"Form16", u"II. DÖNEM Matematik", 1200},
    {Term::II, u"Form17", u"II. DÖNEM Fen ve Teknoloji", 1200},
    {Term::II, u"Form18", u"I. DÖNEM TC İnkılap Tarihi ve Atatürkçülük", 1200},
    {Term::II, u"Form19", u"II. DÖNEM İngilizce", 1200},
    {Term::II, u"Form20", u"II. DÖNEM Dinh Kültürü ve Ahlak Bilgisi", 1200},
    {Term::II, u"Form21", u"II. DÖNEM Beden Eğitimi", 1200},
    {Term::II, u"Form22", u"II. DÖNEM Vatandaşlık ve Demokrasi Eğitimi", 1200},
    {Term::II, u"Form23", u"II. DÖNEM Müzik", 1200},
    {Term::II, u"Form24", u"II. DÖNEM Görsel Sanatlar", 1200, true, true},
    {Term::II, u"Form25", u"II. DÖNEM Teknoloji ve Tasarım", 1200, true},
};

std::vector<SubjectRow> buildRows()
{
    std::vector<SubjectRow> rows;
    for (int i = 0; i < 22; ++i) {
        const PageData& p = pages[i];
        const int k = i % 11;
        const Subject& s = subjects[k];
        const QString back = p.term == Term::I ? QStringLiteral("Geri(I. Dönem)") : QStringLiteral("Geri(II. Dönem)");
        rows.push_back({QString::fromUtf16(p.page), p.term, k, QString::fromUtf16(p.caption), back,
                        QString::fromUtf16(s.forwardCaption),
                        k + 1 < 11 ? QString::fromUtf16(pages[i + 1].page) : termAveragePage(p.term),
                        p.forwardDesignWidth, s.weeklyHours, s.commonExamEntry, s.commonExamWeight,
                        s.shortName ? QString::fromUtf16(s.shortName) : QString(),
                        QString::fromUtf16(p.term == Term::II && s.termIISheetName ? s.termIISheetName : s.sheetName),
                        p.homeButtonHidesFirst, p.homeItemHidesFirst});
    }
    return rows;
}

} // namespace

const QString layoutMasterPage = QString::fromUtf16(pages[0].page);

const std::vector<SubjectRow>& subjectRows()
{
    static const std::vector<SubjectRow> rows = buildRows();
    return rows;
}

const SubjectRow* subjectRow(const QString& page)
{
    for (const SubjectRow& row : subjectRows())
        if (row.page == page)
            return &row;
    return nullptr;
}

QStringList subjectPageNames()
{
    QStringList names;
    for (const SubjectRow& row : subjectRows())
        names << row.page;
    return names;
}

QStringList subjectPages(Term term)
{
    QStringList names;
    for (const SubjectRow& row : subjectRows())
        if (row.term == term)
            names << row.page;
    return names;
}

CommonExam commonExam(int scoreField)
{
    const Subject& s = subjects[subjectOfScoreField(scoreField)];
    return {s.commonExamEntry, s.commonExamWeight};
}

int scoreField(const SubjectRow& row)
{
    for (int field = 1; field <= commonExamSubjects; ++field)
        if (subjectOfScoreField(field) == row.subject)
            return field;
    return 0;
}

const SubjectRow& scoreFieldSubject(Term term, int scoreField)
{
    for (const SubjectRow& row : subjectRows())
        if (row.term == term && row.subject == subjectOfScoreField(scoreField))
            return row;
    qFatal("no subject page for score field %d", scoreField);
}
