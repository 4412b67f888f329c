#pragma once

#include "runtime/controlnames.h"

#include <QString>

// A subject's fourteen mark entries in four groups: exams 1-4, projects 1-2,
// DİEK 1-3 and performance tasks 1-5. On a subject page entry N is the tick
// CheckN and the mark box TextN.

inline constexpr int markEntryCount = 14;

struct MarkGroup {
    int first; // its first entry
    int count;
    const char16_t* caption; // as the entries' ticks name it ("1. Per.")
    const char16_t* word; // as the messages about an entry name it ("1. Per. Gör.")
};

inline constexpr MarkGroup markGroups[] = {
    {1, 4, u"Sınav", u"Sınav"},
    {5, 2, u"Proje", u"Proje"},
    {7, 3, u"DİEK", u"DİEK"},
    {10, 5, u"Per.", u"Per. Gör."},
};
inline constexpr const MarkGroup& examGroup = markGroups[0];
inline constexpr const MarkGroup& projectGroup = markGroups[1];
inline constexpr const MarkGroup& diekGroup = markGroups[2];
inline constexpr const MarkGroup& taskGroup = markGroups[3];

// The group that entry 1 to 14 belongs to.
constexpr const MarkGroup& markGroupOf(int entry)
{
    const MarkGroup* group = &markGroups[0];
    for (const MarkGroup& g : markGroups)
        if (entry >= g.first)
            group = &g;
    return *group;
}

inline QString markTick(int entry) { return checkBoxName(entry); }
inline QString markBox(int entry) { return textBoxName(entry); }
