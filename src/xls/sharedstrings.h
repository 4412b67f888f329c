#pragma once

// The shared string table (SST): every distinct text of a workbook once,
// which text cells name by their index, with the EXTSST index after it.
//
// Its continuation rules, which the STRING record of a formula's text result
// follows too: a record body holds at most maxRecordData bytes, and the data
// goes on in CONTINUE records. A string's header (length and flags) stays in
// one record together with its first character; characters going on in the
// next record start there with a fresh flags byte that says whether they are
// one or two bytes wide; a character is never split; formatting runs and
// extended data go on without a flags byte.

#include "recordio.h"

#include <QHash>

#include <vector>

namespace xls::biff {

// The table as the writer builds it.
class SharedStrings {
public:
    // Counts one cell's use of `text`, which joins the table at its end when new.
    void use(const QString& text);
    // The index of a text that was used.
    quint32 indexOf(const QString& text) const { return index_.value(text); }
    // The SST record, its CONTINUE records and the EXTSST record.
    void write(Stream& s) const;

private:
    std::vector<QString> strings_;
    QHash<QString, quint32> index_;
    quint32 references_ = 0;
};

// A record and the CONTINUE records that follow it, read as one, with the
// rule for characters going on in the next record.
class Continued {
public:
    Continued(Records& records, const Record& first);

    bool ok() const { return ok_; }
    qint64 left() const { return left_; }

    quint8 u8();
    quint16 u16();
    quint32 u32();
    void skip(qint64 k);
    QString chars(int count, bool wide);

private:
    struct Segment {
        const uchar* data;
        int size;
    };
    void add(const Record& r);

    std::vector<Segment> segs_;
    size_t seg_ = 0;
    int pos_ = 0;
    qint64 left_ = 0;
    bool ok_ = true;
};

// The strings of an SST record (and its CONTINUE records), in order; false
// when they run past the data.
bool readSharedStrings(Records& records, const Record& sst, std::vector<QString>& strings);

} // namespace xls::biff
