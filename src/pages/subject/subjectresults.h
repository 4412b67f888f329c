#pragma once

#include "school/markentries.h"
#include "school/sharedfields.h"

#include <QString>
#include <array>
#include <variant>

// The arithmetic of a subject page, apart from its widgets: what Hesapla
// computes from the fourteen mark entries, the check of a mark when the user
// leaves its box, and the weighted score that the common-exam mark feeds to
// the term average page.

struct MarkEntry {
    bool ticked = false;
    QString text;
};

struct SubjectMarks {
    std::array<MarkEntry, markEntryCount> entries; // entry N at index N - 1
    int weeklyHours = 0;
    int commonExamEntry = 0; // 1 or 2; 0 for a subject without a common exam
    int commonExamWeight = 0;
};

// Hesapla stops at the first entry, in entry order, that is ticked with an
// empty box, or whose text it reads and is not a number: exams 1 and 2 are
// read whenever their box holds text, the other entries when ticked. When
// the marks are all read but a result would leave the range of numbers, it
// stops at the entry whose mark takes it there.
struct MarkMissing {
    int entry; // 1 to 14
    QString message;
};

// The texts of the seven result boxes, in the order Hesapla writes them:
// the project, DİEK, performance and PBYÇ averages, the term mark, the AOP
// share and the OSP share.
using SubjectResults = std::array<QString, std::tuple_size_v<decltype(SubjectField::results)>>;

std::variant<MarkMissing, SubjectResults> computeSubjectResults(const SubjectMarks& marks);

// "3. Sınav alanına 0-100 arasında bir sayı giriniz!" and its kin.
QString missingMarkMessage(int entry);

// A mark box may be left empty or holding a number from 0 to 100.
bool isAcceptableMark(const QString& text);
inline const QString markRangeMessage = QStringLiteral("0-100 Arasında Bir Sayı Giriniz.");

// The weighted score that a change of the common-exam box writes: the text's
// leading number times the weight, unrounded; empty for an empty text or a
// product beyond the range of numbers, which writes nothing.
QString commonExamScore(const QString& markText, int weight);
