#pragma once

// Compound files made to measure: any directory tree (deep chains, wide
// balanced trees, loops), 512- or 4096-byte sectors, streams in the regular
// sectors or in the short-sector container. The tests and the container's
// fuzzer build hostile files with it that no library would write.

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace cfbtest {

inline constexpr quint32 noEntry = 0xFFFFFFFF;
inline constexpr quint32 endOfChain = 0xFFFFFFFE;
inline constexpr quint32 fatSector = 0xFFFFFFFD;
inline constexpr quint32 difatSector = 0xFFFFFFFC;
inline constexpr quint32 freeSector = 0xFFFFFFFF;

struct Entry {
    enum Type : quint8 { Storage = 1, Stream = 2, Root = 5 };
    QString name;
    Type type = Stream;
    quint32 left = noEntry;
    quint32 right = noEntry;
    quint32 child = noEntry;
    QByteArray data; // a stream's bytes
    QByteArray classId; // 16 bytes, or empty
};

inline Entry stream(const QString& name, const QByteArray& data = {})
{
    Entry entry;
    entry.name = name;
    entry.data = data;
    return entry;
}

inline Entry storage(const QString& name)
{
    Entry entry = stream(name);
    entry.type = Entry::Storage;
    return entry;
}

class CompoundBuilder {
public:
    explicit CompoundBuilder(int sectorShift = 9) { restart(sectorShift); }

    // Nothing but the root again, keeping the memory taken so far: a fuzzer
    // builds a file for every input, some with tens of thousands of entries.
    void restart(int sectorShift)
    {
        m_shift = sectorShift;
        m_entries.clear();
        Entry root = stream(QStringLiteral("Root Entry"));
        root.type = Entry::Root;
        m_entries.push_back(root);
    }

    // The index of the new entry; it is linked into no tree.
    quint32 add(Entry entry)
    {
        m_entries.push_back(std::move(entry));
        return quint32(m_entries.size() - 1);
    }
    void reserve(size_t entries) { m_entries.reserve(entries + 1); }
    Entry& entry(quint32 index) { return m_entries[index]; }
    quint32 count() const { return quint32(m_entries.size()); }

    // Every entry from `first` to `last` as one chain of right siblings
    // under `parent`, each one level deeper than the one before.
    void chain(quint32 parent, quint32 first, quint32 last)
    {
        m_entries[parent].child = first;
        for (quint32 i = first; i < last; ++i)
            m_entries[i].right = i + 1;
    }
    // Every entry from `first` to `last` as a balanced tree under `parent`.
    void balance(quint32 parent, quint32 first, quint32 last) { m_entries[parent].child = balanced(first, last); }

    // Streams shorter than this go into the short-sector container.
    static constexpr int shortStreamLimit = 4096;

    QByteArray build() const
    {
        QByteArray file;
        buildInto(file);
        return file;
    }

    // The file built in `file`, in the memory it has where that is enough.
    void buildInto(QByteArray& file) const
    {
        const qsizetype sector = qsizetype(1) << m_shift;
        // The header's sector, filled in last, then every other sector. Room
        // for the whole file is taken at once: a directory may have tens of
        // thousands of entries, and a file grown step by step is copied each time.
        auto whole = [](qsizetype bytes, qsizetype unit) { return (bytes + unit - 1) / unit * unit; };
        qsizetype longBytes = 0, shortBytes = 0;
        for (const Entry& e : m_entries) {
            if (e.data.size() >= shortStreamLimit)
                longBytes += whole(e.data.size(), sector);
            else
                shortBytes += whole(e.data.size(), 64);
        }
        const qsizetype body = longBytes + whole(shortBytes, sector) + whole(shortBytes / 16, sector)
                               + whole(qsizetype(m_entries.size()) * 128, sector);
        // The allocation table, and as much again for the DIFAT's.
        const qsizetype tables = whole(body / sector * 4, sector);
        file.resize(0);
        file.reserve(sector + body + 2 * tables + 2 * sector);
        file.append(sector, '\0');
        std::vector<quint32> fat;
        // Room for `bytes` in whole sectors at the file's end, chained in the
        // allocation table; the chain's first sector.
        auto newChain = [&](qsizetype bytes) -> quint32 {
            if (bytes == 0)
                return endOfChain;
            const quint32 first = quint32(fat.size());
            const qsizetype sectors = (bytes + sector - 1) / sector;
            for (qsizetype i = 0; i < sectors; ++i)
                fat.push_back(i + 1 < sectors ? first + quint32(i) + 1 : endOfChain);
            file.append(sectors * sector, '\0');
            return first;
        };
        auto putChain = [&](const QByteArray& data) -> quint32 {
            const qsizetype at = file.size();
            const quint32 first = newChain(data.size());
            if (!data.isEmpty())
                std::memcpy(file.data() + at, data.constData(), size_t(data.size()));
            return first;
        };

        // Short streams, each in whole 64-byte pieces of the container.
        QByteArray container;
        container.reserve(shortBytes);
        std::vector<quint32> miniFat;
        std::vector<quint32> start(m_entries.size(), endOfChain);
        for (size_t i = 1; i < m_entries.size(); ++i) {
            const Entry& e = m_entries[i];
            if (e.type != Entry::Stream || e.data.isEmpty() || e.data.size() >= shortStreamLimit)
                continue;
            const quint32 first = quint32(miniFat.size());
            const qsizetype pieces = (e.data.size() + 63) / 64;
            for (qsizetype p = 0; p < pieces; ++p)
                miniFat.push_back(p + 1 < pieces ? first + quint32(p) + 1 : endOfChain);
            container.append(e.data).append(pieces * 64 - e.data.size(), '\0');
            start[i] = first;
        }
        for (size_t i = 1; i < m_entries.size(); ++i) {
            const Entry& e = m_entries[i];
            if (e.type == Entry::Stream && e.data.size() >= shortStreamLimit)
                start[i] = putChain(e.data);
        }
        start[0] = putChain(container);
        if (!miniFat.empty())
            miniFat.resize((miniFat.size() + sector / 4 - 1) / (sector / 4) * (sector / 4), freeSector);
        const QByteArray miniFatBytes = bytesOf(miniFat);
        const quint32 miniFatStart = putChain(miniFatBytes);
        const quint32 miniFatSectors = quint32((miniFatBytes.size() + sector - 1) / sector);

        // Written in place in the file.
        const qsizetype directoryAt = file.size();
        const qsizetype directoryBytes = qsizetype(m_entries.size()) * 128;
        const quint32 directoryStart = newChain(directoryBytes);
        for (size_t i = 0; i < m_entries.size(); ++i) {
            const Entry& e = m_entries[i];
            char* d = file.data() + directoryAt + 128 * qsizetype(i);
            const qsizetype chars = std::min<qsizetype>(e.name.size(), 31);
            for (qsizetype c = 0; c < chars; ++c)
                put16(d + 2 * c, e.name[c].unicode());
            put16(d + 0x40, quint16(2 * (chars + 1)));
            d[0x42] = char(e.type);
            d[0x43] = 1; // black
            put32(d + 0x44, e.left);
            put32(d + 0x48, e.right);
            put32(d + 0x4C, e.child);
            if (e.classId.size() == 16)
                std::memcpy(d + 0x50, e.classId.constData(), 16);
            put32(d + 0x74, e.type == Entry::Storage ? 0 : start[i]);
            const qsizetype size = i == 0 ? container.size() : (e.type == Entry::Stream ? e.data.size() : 0);
            put32(d + 0x78, quint32(size));
        }
        const quint32 directorySectors = quint32((directoryBytes + sector - 1) / sector);

        // The allocation table lists its own sectors and those of the DIFAT.
        const quint32 perSector = quint32(sector / 4);
        quint32 fatSectors = 0, difatSectors = 0;
        for (;;) {
            const quint32 need = quint32((fat.size() + fatSectors + difatSectors + perSector - 1) / perSector);
            const quint32 difatNeed = need > 109 ? (need - 109 + perSector - 2) / (perSector - 1) : 0;
            if (need == fatSectors && difatNeed == difatSectors)
                break;
            fatSectors = need;
            difatSectors = difatNeed;
        }
        const quint32 fatStart = quint32(fat.size());
        for (quint32 i = 0; i < fatSectors; ++i)
            fat.push_back(fatSector);
        const quint32 difatStart = quint32(fat.size());
        for (quint32 i = 0; i < difatSectors; ++i)
            fat.push_back(difatSector);
        fat.resize(size_t(fatSectors) * perSector, freeSector);
        std::vector<quint32> difat;
        for (quint32 d = 0; d < difatSectors; ++d) {
            for (quint32 k = 0; k < perSector - 1; ++k) {
                const quint32 n = 109 + d * (perSector - 1) + k;
                difat.push_back(n < fatSectors ? fatStart + n : freeSector);
            }
            difat.push_back(d + 1 < difatSectors ? difatStart + d + 1 : endOfChain);
        }
        file.append(bytesOf(fat)).append(bytesOf(difat));

        char* header = file.data();
        const uchar signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
        std::memcpy(header, signature, 8);
        put16(header + 0x18, 0x003E);
        put16(header + 0x1A, m_shift == 12 ? 4 : 3);
        put16(header + 0x1C, 0xFFFE);
        put16(header + 0x1E, quint16(m_shift));
        put16(header + 0x20, 6);
        put32(header + 0x28, m_shift == 12 ? directorySectors : 0);
        put32(header + 0x2C, fatSectors);
        put32(header + 0x30, directoryStart);
        put32(header + 0x38, shortStreamLimit);
        put32(header + 0x3C, miniFatSectors ? miniFatStart : endOfChain);
        put32(header + 0x40, miniFatSectors);
        put32(header + 0x44, difatSectors ? difatStart : endOfChain);
        put32(header + 0x48, difatSectors);
        for (quint32 i = 0; i < 109; ++i)
            put32(header + 0x4C + 4 * i, i < fatSectors ? fatStart + i : freeSector);
    }

private:
    static void put16(char* at, quint16 v)
    {
        at[0] = char(v & 0xFF);
        at[1] = char(v >> 8);
    }
    static void put32(char* at, quint32 v)
    {
        put16(at, quint16(v & 0xFFFF));
        put16(at + 2, quint16(v >> 16));
    }
    static QByteArray bytesOf(const std::vector<quint32>& values)
    {
        QByteArray bytes(4 * qsizetype(values.size()), Qt::Uninitialized);
        for (size_t i = 0; i < values.size(); ++i)
            put32(bytes.data() + 4 * qsizetype(i), values[i]);
        return bytes;
    }

    quint32 balanced(quint32 first, quint32 last)
    {
        if (first > last)
            return noEntry;
        const quint32 middle = first + (last - first) / 2;
        m_entries[middle].left = middle > first ? balanced(first, middle - 1) : noEntry;
        m_entries[middle].right = balanced(middle + 1, last);
        return middle;
    }

    int m_shift = 9;
    std::vector<Entry> m_entries;
};

} // namespace cfbtest
