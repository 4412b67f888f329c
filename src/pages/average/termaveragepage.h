#pragma once
#include <QString>
class Shell;
// Registers the term average pages, form26 and form27.
void registerTermAveragePages(Shell& shell);

// The subject pages' common-exam feed: writes the weighted score into its
// score field on the term average page and remembers it as fed (already
// weighted), so that the page does not weight it a second time.
void feedCommonExamScore(Shell& shell, const QString& averagePage, const QString& scoreField, const QString& score);
