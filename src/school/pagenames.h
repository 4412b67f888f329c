#pragma once

#include <QString>

// The pages by name, as the pages, their menus and the grade workbook reach
// one another. The 22 subject pages are named in the subject table.

enum class Term { I, II };

inline const QString homePage = QStringLiteral("Form1");
inline const QString yearEndPage = QStringLiteral("form28");

inline QString termMenuPage(Term term) { return term == Term::I ? QStringLiteral("Form2") : QStringLiteral("Form14"); }
inline QString termAveragePage(Term term)
{
    return term == Term::I ? QStringLiteral("form26") : QStringLiteral("form27");
}
