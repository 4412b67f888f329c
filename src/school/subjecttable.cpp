#include "subjecttable.h"

namespace {

// What both terms' pages of a subject share. The forward button names the
// next subject (the last subject's leads to the term average page).
struct Subject {
    int weeklyHours, commonExamEntry, commonExamWeight;
    const char16_t* forwardCaption;
};
constexpr Subject subjects[11] = {
    {5, 2, 4, u"İleri (Mat.)"}, // Türkçe
    {4, 2, 4, u"İleri (Fen ve Tek.)"}, // Matematik
    {4, 2, 4, u"İleri (TC İnkılap)"}, // Fen ve Teknoloji
    {2, 1, 2, u"İleri (İng.)"}, // TC İnkılap Tarihi ve Atatürkçülük
    {4, 2, 2, u"İleri (Din Kültürü)"}, // İngilizce
    {2, 1, 2, u"İleri (Beden Eğt.)"}, // Din Kültürü ve Ahlak Bilgisi
    {2, 0, 0, u"İleri (Vatandaşlık)"}, // Beden Eğitimi
    {1, 0, 0, u"İleri (Müzik)"}, // Vatandaşlık ve Demokrasi Eğitimi
    {1, 0, 0, u"İleri (Gör. Sanat.)"}, // Müzik
    {1, 0, 0, u"İleri (Tek. Tas.)"}, // Görsel Sanatlar
    {2, 0, 0, u"İleri (Ortalama)"}, // Teknoloji ve Tasarım
};

struct PageData {
    const char16_t* page;
    const char16_t* caption;
    const char16_t* goToSelfItem;
    int forwardDesignWidth;
    bool homeButtonHidesFirst = false;
    bool homeItemHidesFirst = false;
};

// Each term's pages in subject order. The captions are the pages' own, as
// they have always read (the Term II İnkılap page's says "I. DÖNEM"). The
// Teknoloji ve Tasarım pages and the Term II Görsel Sanatlar page hide
// themselves before the home page comes up.
constexpr PageData term1Pages[11] = {
    {u"form3", u"I. DÖNEM Türkçe", u"mnuiturkce", 1200},
    {u"Form4", u"I. DÖNEM Matematik", u"mnuimatematik", 2100},
    {u"Form5", u"I. DÖNEM Fen ve Teknoloji", u"mnuifenteknoloji", 1200},
    {u"Form6", u"I. DÖNEM TC İnkılap Tarihi ve Atatürkçülük", u"mnuiinkilap", 1200},
    {u"Form7", u"I. DÖNEM İngilizce", u"mnuiingilizce", 1200},
    {u"Form8", u"I. DÖNEM Din Kültürü ve Ahlak Bilgisi", u"mnuidinkulturu", 1200},
    {u"Form9", u"I. DÖNEM Beden Eğitimi", u"mnuibeden", 2100},
    {u"Form10", u"I. DÖNEM Vatandaşlık ve Demokrasi Eğitimi", u"mnuivatandaslik", 1200},
    {u"Form11", u"I. DÖNEM Müzik", u"mnuimuzik", 1200},
    {u"Form12", u"I. DÖNEM Görsel Sanatlar", u"mnuigorsel", 1200},
    {u"Form13", u"I. DÖNEM Teknoloji ve Tasarım", u"mnuteknolojitasarim", 1200, true},
};
constexpr PageData term2Pages[11] = {
    {u"Form15", u"II. DÖNEM Türkçe", u"mnuiiturkce", 1200},
    {u"Form16", u"II. DÖNEM Matematik", u"mnuiimatematik", 1200},
    {u"Form17", u"II. DÖNEM Fen ve Teknoloji", u"mnuiifenteknoloji", 1200},
    {u"Form18", u"I. DÖNEM TC İnkılap Tarihi ve Atatürkçülük", u"mnuiiinkilap", 1200},
    {u"Form19", u"II. DÖNEM İngilizce", u"mnuiiingilizce", 1200},
    {u"Form20", u"II. DÖNEM Dinh Kültürü ve Ahlak Bilgisi", u"mnuiidinkulturu", 1200},
    {u"Form21", u"II. DÖNEM Beden Eğitimi", u"mnuiibeden", 1200},
    {u"Form22", u"II. DÖNEM Vatandaşlık ve Demokrasi Eğitimi", u"mnuiivatandaslik", 1200},
    {u"Form23", u"II. DÖNEM Müzik", u"mnuiimuzik", 1200},
    {u"Form24", u"II. DÖNEM Görsel Sanatlar", u"mnuiigorsel", 1200, true, true},
    // The go-to menus of the subject pages have no item for this page.
    {u"Form25", u"II. DÖNEM Teknoloji ve Tasarım", u"", 1200, true},
};

void addTerm(std::vector<SubjectRow>& rows, Term term, const PageData (&pages)[11])
{
    const QString back = term == Term::I ? QStringLiteral("Geri(I. Dönem)") : QStringLiteral("Geri(II. Dönem)");
    for (int k = 0; k < 11; ++k) {
        const Subject& s = subjects[k];
        const PageData& p = pages[k];
        rows.push_back({QString::fromUtf16(p.page), term, k, QString::fromUtf16(p.caption), back,
                        QString::fromUtf16(s.forwardCaption),
                        k + 1 < 11 ? QString::fromUtf16(pages[k + 1].page) : termAveragePage(term),
                        p.forwardDesignWidth, s.weeklyHours, s.commonExamEntry, s.commonExamWeight,
                        s.commonExamEntry ? QStringLiteral("Text%1").arg(k + 1) : QString(),
                        QString::fromUtf16(p.goToSelfItem), p.homeButtonHidesFirst, p.homeItemHidesFirst, 4 + k});
    }
}

std::vector<SubjectRow> buildRows()
{
    std::vector<SubjectRow> rows;
    addTerm(rows, Term::I, term1Pages);
    addTerm(rows, Term::II, term2Pages);
    return rows;
}

} // namespace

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

QString termMenuPage(Term term) { return term == Term::I ? QStringLiteral("Form2") : QStringLiteral("Form14"); }
QString termAveragePage(Term term) { return term == Term::I ? QStringLiteral("form26") : QStringLiteral("form27"); }
