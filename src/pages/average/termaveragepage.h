#pragma once

class PageOperations;

// Adds the term average pages, form26 and form27. Each takes the common-exam
// feed of its term's subject pages (CommonExamFeedPage).
void addTermAveragePages(PageOperations& operations);
