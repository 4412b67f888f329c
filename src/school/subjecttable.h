#pragma once

#include "pagenames.h"

#include <QString>
#include <QStringList>
#include <vector>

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
    QString shortName; // a common-exam subject as the term average page's messages name it
    QString sheetName; // column A of its row on its term's worksheet of the grade workbook
    // How "Ana Sayfa" leaves the page: most pages show the home page and then
    // hide themselves; these hide themselves first.
    bool homeButtonHidesFirst; // Command1
    bool homeItemHidesFirst; // the go-to item "Ana Sayfa"
};

// The 22 subject pages in start-up order: the eleven of Term I, then Term II.
const std::vector<SubjectRow>& subjectRows();
const SubjectRow* subjectRow(const QString& page);
QStringList subjectPageNames();
// The eleven pages of a term, in subject order.
QStringList subjectPages(Term term);

// The subjects with a common exam are the first six in subject order, one
// for each score field of a term average page: score field N holds the
// weighted common-exam score of subject N - 1.
inline constexpr int commonExamSubjects = 6;
struct CommonExam {
    int entry; // the exam whose mark is the common-exam mark, 1 or 2
    int weight;
};
CommonExam commonExam(int scoreField);
// The score field, 1 to 6, that a subject page feeds on its term average
// page; 0 for a subject without a common exam.
int scoreField(const SubjectRow& row);
// The subject page of a term whose common-exam score a score field holds.
const SubjectRow& scoreFieldSubject(Term term, int scoreField);

// The page whose controls give every subject page its layout: the first one.
extern const QString layoutMasterPage;
