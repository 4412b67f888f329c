#pragma once

class SharedOperations;

// Adds the year-end page, form28, whose pupil header fields are the labels
// Label12 (name) and Label10 (class).
void addYearEndPage(SharedOperations& operations);
