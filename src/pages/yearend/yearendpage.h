#pragma once

class Shell;

// Registers the year-end page, form28, whose pupil header fields are the
// labels Label12 (name) and Label10 (class).
void registerYearEndPage(Shell& shell);
