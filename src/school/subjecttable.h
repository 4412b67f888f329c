#pragma once

#include <QString>
#include <QStringList>
#include <vector>

enum class Term { I, II };

// One subject page: everything in which the 22 subject pages differ.
struct SubjectRow {
    QString page; // "Form4"
    Term term;
    int subject; // 0 to 10, in subject order
    QString caption; // the window caption
    QString backCaption; // Command3, back to the term menu page
    QString forwardCaption; // Command2
    QString forwardTarget; // the next subject's page, or the term average page
    int forwardDesignWidth; // Command2's width in twips for a page created again
    int weeklyHours; // the AOP weight
    int commonExamEntry; // 1 or 2: the exam whose mark is the common-exam mark; 0 none
    int commonExamWeight;
    QString scoreField; // its score field on the term average page; empty when none
    QString goToSelfItem; // the go-to item that names this page; empty when none does
    // How "Ana Sayfa" leaves the page: most pages show the home page and then
    // hide themselves; these hide themselves first.
    bool homeButtonHidesFirst; // Command1
    bool homeItemHidesFirst; // the go-to item "Ana Sayfa"
    int workbookRow; // its row on the term's sheet of the grade workbook, 4 to 14
};

// The 22 subject pages in start-up order: the eleven of Term I, then Term II.
const std::vector<SubjectRow>& subjectRows();
const SubjectRow* subjectRow(const QString& page);
QStringList subjectPageNames();

QString termMenuPage(Term term);
QString termAveragePage(Term term);

// The page whose controls give every subject page its layout.
inline const QString layoutMasterPage = QStringLiteral("form3");
