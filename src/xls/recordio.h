#pragma once

// Records of a BIFF8 stream as bytes: a little-endian body under
// construction and the stream it goes into on the writing side; the records
// of a stream and the fields of one on the reading side.

#include "records.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstring>

namespace xls::biff {

// The largest record body BIFF8 allows; longer data goes on in CONTINUE records.
inline constexpr int maxRecordData = 8224;

inline quint16 le16(const uchar* p) { return quint16(p[0] | (p[1] << 8)); }
inline quint32 le32(const uchar* p) { return quint32(le16(p)) | (quint32(le16(p + 2)) << 16); }
inline double leDouble(const uchar* p)
{
    const quint64 bits = quint64(le32(p)) | (quint64(le32(p + 4)) << 32);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Little-endian record body under construction.
class Body {
public:
    void u8(quint8 v) { data.append(char(v)); }
    void u16(quint16 v)
    {
        u8(quint8(v & 0xFF));
        u8(quint8(v >> 8));
    }
    void u32(quint32 v)
    {
        u16(quint16(v & 0xFFFF));
        u16(quint16(v >> 16));
    }
    void f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        u32(quint32(bits & 0xFFFFFFFFu));
        u32(quint32(bits >> 32));
    }
    // Characters s[from, from + count) as one-byte (Latin-1 range) or UTF-16LE units.
    void chars(const QString& s, qsizetype from, qsizetype count, bool wide)
    {
        for (qsizetype i = from; i < from + count; ++i) {
            const char16_t c = s.at(i).unicode();
            if (wide)
                u16(c);
            else
                u8(quint8(c));
        }
    }
    int size() const { return int(data.size()); }

    QByteArray data;
};

// Whether every character of s fits in one byte, as the format stores texts
// without a character above U+00FF.
inline bool fitsOneByte(const QString& s)
{
    for (QChar c : s) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

// The stream being built: records appended one after the other.
class Stream {
public:
    void record(quint16 id, const Body& body) { record(id, body.data); }
    void record(quint16 id, const QByteArray& body)
    {
        Q_ASSERT(body.size() <= maxRecordData);
        Body header;
        header.u16(id);
        header.u16(quint16(body.size()));
        bytes.append(header.data);
        bytes.append(body);
    }
    // A record of 16-bit fields.
    void record(quint16 id, std::initializer_list<quint16> fields)
    {
        Body b;
        for (quint16 v : fields)
            b.u16(v);
        record(id, b);
    }
    int size() const { return int(bytes.size()); }
    void patchU32(int offset, quint32 v) { qToLittleEndian(v, bytes.data() + offset); }

    QByteArray bytes;
};

struct Record {
    quint16 id = 0;
    int offset = 0; // of its header in the stream, for saying where a stream is damaged
    const uchar* data = nullptr;
    int size = 0;
};

// The records of a stream, one after the other.
class Records {
public:
    explicit Records(const QByteArray& s) : p_(reinterpret_cast<const uchar*>(s.constData())), n_(int(s.size())) {}

    // False at the end of the stream or when a record runs past it.
    bool next(Record& r)
    {
        if (n_ - pos_ < 4)
            return false;
        const int size = le16(p_ + pos_ + 2);
        if (n_ - pos_ - 4 < size)
            return false;
        r.id = le16(p_ + pos_);
        r.offset = pos_;
        r.data = p_ + pos_ + 4;
        r.size = size;
        pos_ += 4 + size;
        return true;
    }
    // The identifier of the next record, -1 at the end.
    int peekId() const { return n_ - pos_ >= 4 ? le16(p_ + pos_) : -1; }
    void seek(int pos) { pos_ = pos; }
    int pos() const { return pos_; }

private:
    const uchar* p_;
    int n_;
    int pos_ = 0;
};

// Fields of one record. A read past its end marks the reader failed and
// yields zeros.
class Fields {
public:
    explicit Fields(const Record& r) : p_(r.data), n_(r.size) {}

    bool ok() const { return ok_; }
    bool need(int k)
    {
        if (!ok_ || k < 0 || n_ - pos_ < k)
            ok_ = false;
        return ok_;
    }
    quint8 u8() { return need(1) ? p_[pos_++] : 0; }
    quint16 u16()
    {
        if (!need(2))
            return 0;
        pos_ += 2;
        return le16(p_ + pos_ - 2);
    }
    quint32 u32()
    {
        if (!need(4))
            return 0;
        pos_ += 4;
        return le32(p_ + pos_ - 4);
    }
    double f64()
    {
        if (!need(8))
            return 0;
        pos_ += 8;
        return leDouble(p_ + pos_ - 8);
    }
    QString chars(int count, bool wide)
    {
        if (!need(wide ? 2 * count : count))
            return {};
        QString s(count, Qt::Uninitialized);
        for (int i = 0; i < count; ++i)
            s[i] = QChar(wide ? le16(p_ + pos_ + 2 * i) : p_[pos_ + i]);
        pos_ += wide ? 2 * count : count;
        return s;
    }
    // ShortXLUnicodeString: 8-bit length, flags, characters.
    QString shortString()
    {
        const int count = u8();
        const bool wide = u8() & 1;
        return chars(count, wide);
    }
    // XLUnicodeString: 16-bit length, flags, characters.
    QString unicodeString()
    {
        const int count = u16();
        const bool wide = u8() & 1;
        return chars(count, wide);
    }

private:
    const uchar* p_;
    int n_;
    int pos_ = 0;
    bool ok_ = true;
};

} // namespace xls::biff
