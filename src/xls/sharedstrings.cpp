/*
 * Builds the shared string table on the writing side and reads it back on the reading side. When
 * writing, each use is counted, each new text gets the next index, and write splits the table over
 * SST and CONTINUE records before adding an EXTSST index. When reading, Continued joins a record
 * with the CONTINUE records after it into one cursor that tracks the bytes left and a failure
 * flag, and readSharedStrings walks it. Once the cursor has failed, every further read yields zero
 * or an empty string.
 */
#include "sharedstrings.h"

#include <algorithm>

namespace xls::biff {

void SharedStrings::use(const QString& text)
{
    // Counts every use, repeats included, while strings_ holds each distinct text once.
    ++references_;
    if (!index_.contains(text)) {
        // The index is the size before the push, so the first text gets 0 and indices follow the
        // order of first use.
        index_.insert(text, quint32(strings_.size()));
        strings_.push_back(text);
    }
}

// EXTSST lets a reader find every few strings without scanning: the stream
// offset of every n-th string, and its offset inside its record.
void SharedStrings::write(Stream& s) const
{
    // There are at least 8 strings per bucket: for 2000 strings, 2000/128 = 15, plus 1, gives 16.
    const int perBucket = std::max<int>(8, int(strings_.size() / 128) + 1);
    struct Bucket {
        quint32 streamOffset;
        quint16 recordOffset;
    };
    std::vector<Bucket> buckets;

    Body current;
    quint16 currentId = RecSst;
    int currentStart = s.size(); // where the current record's header goes
    // Every record after the first is a CONTINUE. currentStart is taken after the write, which is
    // where the next record's header will go.
    auto flush = [&] {
        s.record(currentId, current);
        current = Body();
        currentId = RecContinue;
        currentStart = s.size();
    };

    current.u32(references_);
    current.u32(quint32(strings_.size()));
    for (size_t i = 0; i < strings_.size(); ++i) {
        const QString& text = strings_[i];
        const bool wide = !fitsOneByte(text);
        const int charSize = wide ? 2 : 1;
        // The 3-byte header and the first character must share a record. An empty string needs
        // only the header.
        if (current.size() + 3 + (text.isEmpty() ? 0 : charSize) > maxRecordData)
            flush();
        if (i % perBucket == 0)
            buckets.push_back({quint32(currentStart + 4 + current.size()), quint16(4 + current.size())});
        current.u16(quint16(text.size()));
        current.u8(wide ? 1 : 0);
        qsizetype done = 0;
        while (done < text.size()) {
            qsizetype room = (maxRecordData - current.size()) / charSize;
            // Room is 0 when the record is full, or has one byte left for a wide text. The next
            // CONTINUE then opens with a fresh flags byte.
            if (room == 0) {
                flush();
                current.u8(wide ? 1 : 0);
                room = (maxRecordData - current.size()) / charSize;
            }
            const qsizetype n = std::min(room, text.size() - done);
            current.chars(text, done, n, wide);
            done += n;
        }
    }
    flush();

    Body ext;
    ext.u16(quint16(perBucket));
    for (const Bucket& bucket : buckets) {
        ext.u32(bucket.streamOffset);
        ext.u16(bucket.recordOffset);
        ext.u16(0);
    }
    s.record(RecExtSst, ext);
}

Continued::Continued(Records& records, const Record& first)
{
    add(first);
    Record r;
    // peekId is checked first, so the record after the CONTINUE run is left unread for the caller.
    while (records.peekId() == RecContinue && records.next(r))
        add(r);
}

void Continued::add(const Record& r)
{
    segs_.push_back({r.data, r.size});
    left_ += r.size;
}

quint8 Continued::u8()
{
    // Steps past segments that are used up, including empty CONTINUE bodies, before a byte is
    // taken.
    while (seg_ < segs_.size() && pos_ == segs_[seg_].size) {
        ++seg_;
        pos_ = 0;
    }
    if (!ok_ || seg_ == segs_.size()) {
        ok_ = false;
        return 0;
    }
    --left_;
    return segs_[seg_].data[pos_++];
}

quint16 Continued::u16()
{
    const quint16 lo = u8();
    return quint16(lo | (u8() << 8));
}

quint32 Continued::u32()
{
    const quint32 lo = u16();
    return lo | (quint32(u16()) << 16);
}

void Continued::skip(qint64 k)
{
    // A skip past the data fails without moving. Because left_ covers the request, the loop below
    // never runs out of segments.
    if (!ok_ || k > left_) {
        ok_ = false;
        return;
    }
    left_ -= k;
    while (k > 0) {
        const qint64 here = std::min<qint64>(k, segs_[seg_].size - pos_);
        pos_ += int(here);
        k -= here;
        if (k > 0) {
            ++seg_;
            pos_ = 0;
        }
    }
}

QString Continued::chars(int count, bool wide)
{
    // Checking count against left_ is only an upper bound; a wide text running short is caught
    // below.
    if (!ok_ || count > left_) {
        ok_ = false;
        return {};
    }
    QString s;
    s.reserve(count);
    while (s.size() < count) {
        if (seg_ == segs_.size())
            break;
        const int avail = segs_[seg_].size - pos_;
        if (avail == 0) {
            // At a record boundary the characters go on after a flags byte that may switch the
            // width. An empty next record ends the text.
            if (++seg_ == segs_.size() || segs_[seg_].size == 0)
                break;
            pos_ = 0;
            wide = segs_[seg_].data[pos_++] & 1;
            --left_;
            continue;
        }
        const int charSize = wide ? 2 : 1;
        if (avail < charSize)
            break; // a character split between records
        const int n = std::min<int>(int(count - s.size()), avail / charSize);
        const uchar* p = segs_[seg_].data + pos_;
        for (int i = 0; i < n; ++i)
            s.append(QChar(wide ? le16(p + 2 * i) : p[i]));
        pos_ += n * charSize;
        left_ -= n * charSize;
    }
    // Any early stop (data ending, an empty record, a split character) fails the reader.
    if (s.size() < count) {
        ok_ = false;
        return {};
    }
    return s;
}

bool readSharedStrings(Records& records, const Record& sst, std::vector<QString>& strings)
{
    Continued in(records, sst);
    in.u32(); // references in the workbook
    const quint32 unique = in.u32();
    if (!in.ok())
        return false;
    // Each string takes at least three bytes: a claimed count beyond that is not believed.
    strings.reserve(size_t(std::min<qint64>(unique, in.left() / 3)));
    // Data ending before the claimed count ends the loop with true and fewer strings.
    for (quint32 i = 0; i < unique && in.left() > 0; ++i) {
        const int count = in.u16();
        const quint8 flags = in.u8();
        // The run count and extended size come before the characters, but their data follows them,
        // so it is skipped after the text is read.
        const int runs = (flags & 0x08) ? in.u16() : 0;
        const quint32 extra = (flags & 0x04) ? in.u32() : 0;
        QString s = in.chars(count, flags & 0x01);
        in.skip(qint64(runs) * 4);
        in.skip(extra);
        if (!in.ok())
            return false;
        strings.push_back(std::move(s));
    }
    return true;
}

} // namespace xls::biff
