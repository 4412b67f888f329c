#pragma once

class PageOperations;

// Adds the year-end page, form28, whose pupil header fields are the labels
// Label12 (name) and Label10 (class).
void addYearEndPage(PageOperations& operations);
