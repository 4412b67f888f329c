// The OLE2 compound file around the workbook stream, through libgsf.

#include "biff.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <QHashFunctions>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

namespace xls::biff {
namespace {

void dropMessage(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

void initGsf()
{
    static std::once_flag once;
    std::call_once(once, [] {
        gsf_init();
        // A damaged file is an answer of its own here (Error::Damaged); libgsf's
        // complaints about it would only clutter the terminal.
        for (const char* domain : {"libgsf", "libgsf:msole"})
            g_log_set_handler(domain, GLogLevelFlags(G_LOG_LEVEL_MASK & ~G_LOG_LEVEL_ERROR), dropMessage, nullptr);
    });
}

// Drops a GObject reference at the end of a scope.
struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using Ref = std::unique_ptr<T, Unref>;

constexpr uchar signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// Excel's class identifier, which Excel itself puts on the root storage.
constexpr guint8 excelClassId[16] = {0x20, 0x08, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                     0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// The structure of a compound file, checked before libgsf reads it: the
// header, the sector allocation table, the directory's sector chain and the
// directory tree, with at most maxCompoundEntries entries in it. libgsf
// 1.14.50 turns most broken structures away too, but leaks what it had read
// by then, and it walks the directory recursively, overflowing the stack on
// a long chain of entries and taking the square of their number in time; a
// file refused here never reaches it.
class StructureCheck {
public:
    explicit StructureCheck(const QByteArray& file)
        : p_(reinterpret_cast<const uchar*>(file.constData())), size_(quint64(file.size()))
    {
    }

    bool sound()
    {
        if (size_ < 512 || u16(0x1C) != 0xFFFE || u16(0x20) != 6)
            return false;
        shift_ = u16(0x1E);
        if (shift_ != 9 && shift_ != 12)
            return false;
        sectorSize_ = quint64(1) << shift_;
        // The header takes a whole sector of the file's own size.
        if (size_ < 2 * sectorSize_)
            return false;
        sectors_ = size_ / sectorSize_ - 1; // whole sectors after the header
        return readFat() && readDirectory() && treeSound();
    }

private:
    static constexpr quint32 endOfChain = 0xFFFFFFFE;
    static constexpr quint32 noStream = 0xFFFFFFFF;

    quint16 u16(quint64 at) const { return quint16(p_[at] | (p_[at + 1] << 8)); }
    quint32 u32(quint64 at) const { return quint32(u16(at)) | (quint32(u16(at + 2)) << 16); }
    quint64 sectorAt(quint32 sector) const { return (quint64(sector) + 1) << shift_; }
    bool inFile(quint32 sector) const { return sector < sectors_; }

    bool readFat()
    {
        const quint32 fatSectors = u32(0x2C);
        if (fatSectors > sectors_)
            return false;
        std::vector<quint32> where; // the FAT's own sectors, from the header and the DIFAT chain
        for (quint32 i = 0; i < 109 && where.size() < fatSectors; ++i)
            where.push_back(u32(0x4C + 4 * i));
        quint32 difat = u32(0x44);
        const quint64 perDifat = sectorSize_ / 4 - 1;
        for (quint64 steps = 0; where.size() < fatSectors; ++steps) {
            if (!inFile(difat) || steps > sectors_)
                return false;
            const quint64 at = sectorAt(difat);
            for (quint64 i = 0; i < perDifat && where.size() < fatSectors; ++i)
                where.push_back(u32(at + 4 * i));
            difat = u32(at + 4 * perDifat);
        }
        fat_.reserve(where.size() * (sectorSize_ / 4));
        for (quint32 sector : where) {
            if (!inFile(sector))
                return false;
            const quint64 at = sectorAt(sector);
            for (quint64 i = 0; i < sectorSize_ / 4; ++i)
                fat_.push_back(u32(at + 4 * i));
        }
        return true;
    }

    bool readDirectory()
    {
        quint32 sector = u32(0x30);
        for (quint64 steps = 0; sector != endOfChain; ++steps) {
            if (!inFile(sector) || sector >= fat_.size() || steps > sectors_)
                return false;
            directory_.push_back(sectorAt(sector));
            sector = fat_[sector];
        }
        return !directory_.empty();
    }

    quint64 entryAt(quint32 index) const
    {
        const quint64 perSector = sectorSize_ / 128;
        return directory_[index / perSector] + 128 * (index % perSector);
    }

    // Every entry below the root is reached once only, through its siblings or
    // its storage's child, and is a storage or a stream; there are at most
    // maxCompoundEntries of them.
    bool treeSound() const
    {
        const quint64 count = quint64(directory_.size()) * (sectorSize_ / 128);
        const quint64 root = entryAt(0);
        if (p_[root + 0x42] != 5 || u32(root + 0x44) != noStream || u32(root + 0x48) != noStream)
            return false;
        std::vector<bool> seen(count, false);
        seen[0] = true;
        std::vector<quint32> pending = {u32(root + 0x4C)};
        int entries = 0;
        while (!pending.empty()) {
            const quint32 index = pending.back();
            pending.pop_back();
            if (index == noStream)
                continue;
            if (index >= count || seen[index] || ++entries > maxCompoundEntries)
                return false;
            seen[index] = true;
            const quint64 at = entryAt(index);
            const quint8 type = p_[at + 0x42];
            if ((type != 1 && type != 2) || u16(at + 0x40) > 64)
                return false;
            pending.push_back(u32(at + 0x44));
            pending.push_back(u32(at + 0x48));
            if (type == 1)
                pending.push_back(u32(at + 0x4C));
        }
        return true;
    }

    const uchar* p_;
    quint64 size_;
    int shift_ = 9;
    quint64 sectorSize_ = 512;
    quint64 sectors_ = 0;
    std::vector<quint32> fat_;
    std::vector<quint64> directory_; // where each directory sector is
};

bool writeStream(GsfOutfile* parent, const char* name, const QByteArray& data)
{
    const Ref<GsfOutput> child(gsf_outfile_new_child(parent, name, FALSE));
    if (!child)
        return false;
    const bool written =
        gsf_output_write(child.get(), size_t(data.size()), reinterpret_cast<const guint8*>(data.constData()));
    return gsf_output_close(child.get()) && written;
}

// The storages written so far, found by their paths. A key views the names of
// an entry's own path, or the first of them for its parent, so that no path
// is copied: the cost of finding a storage is that of reading its path once,
// however deep the storages are nested.
using PathView = std::span<const QString>;
struct PathHash {
    size_t operator()(PathView path) const { return qHashRange(path.begin(), path.end()); }
};
struct SamePath {
    bool operator()(PathView a, PathView b) const { return std::ranges::equal(a, b); }
};
using StoragesByPath = std::unordered_map<PathView, Ref<GsfOutfile>, PathHash, SamePath>;

bool isStorage(GsfInput* input) { return GSF_IS_INFILE(input) && gsf_infile_num_children(GSF_INFILE(input)) >= 0; }

bool isWorkbookStreamName(const char* name)
{
    return g_ascii_strcasecmp(name, "Workbook") == 0 || g_ascii_strcasecmp(name, "Book") == 0;
}

// Every entry below the root but its workbook streams, depth first, a
// storage before what it holds. Their streams cannot hold more together than
// the file they are in: sectors shared between streams are not believed.
bool readOtherEntries(GsfInfile* root, qint64 fileSize, std::vector<CompoundEntry>& entries)
{
    struct Storage {
        Ref<GsfInfile> infile;
        QStringList path;
    };
    std::vector<Storage> pending;
    pending.push_back({Ref<GsfInfile>(GSF_INFILE(g_object_ref(root))), {}});
    qint64 streamBytes = 0;
    while (!pending.empty()) {
        const Storage storage = std::move(pending.back());
        pending.pop_back();
        const int children = gsf_infile_num_children(storage.infile.get());
        for (int i = 0; i < children; ++i) {
            const char* name = gsf_infile_name_by_index(storage.infile.get(), i);
            Ref<GsfInput> child(gsf_infile_child_by_index(storage.infile.get(), i));
            if (!name || !child)
                return false;
            CompoundEntry entry;
            entry.path = storage.path;
            entry.path << QString::fromUtf8(name);
            if (isStorage(child.get())) {
                entry.storage = true;
                guint8 classId[16];
                if (gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(child.get()), classId))
                    entry.classId = QByteArray(reinterpret_cast<const char*>(classId), sizeof classId);
                entries.push_back(entry);
                pending.push_back({Ref<GsfInfile>(GSF_INFILE(child.release())), entry.path});
                continue;
            }
            // The workbook stream written replaces them both.
            if (storage.path.isEmpty() && isWorkbookStreamName(name))
                continue;
            const gsf_off_t size = gsf_input_size(child.get());
            streamBytes += size;
            if (size < 0 || streamBytes > fileSize)
                return false;
            entry.data = QByteArray(qsizetype(size), Qt::Uninitialized);
            if (size > 0 && !gsf_input_read(child.get(), size_t(size), reinterpret_cast<guint8*>(entry.data.data())))
                return false;
            entries.push_back(std::move(entry));
        }
    }
    return true;
}

} // namespace

QByteArray wrapInCompoundFile(const QByteArray& stream, const std::vector<CompoundEntry>& otherEntries,
                              const char* streamName)
{
    if (otherEntries.size() >= size_t(maxCompoundEntries))
        return {};
    initGsf();
    Ref<GsfOutput> sink(gsf_output_memory_new());
    if (!sink)
        return {};
    {
        Ref<GsfOutfile> ole(gsf_outfile_msole_new(sink.get()));
        if (!ole)
            return {};
        gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(ole.get()), excelClassId);
        bool ok = writeStream(ole.get(), streamName, stream);
        StoragesByPath storages;
        for (const CompoundEntry& entry : otherEntries) {
            ok = ok && !entry.path.isEmpty();
            if (!ok)
                break;
            const PathView path(entry.path.constData(), size_t(entry.path.size()));
            GsfOutfile* parent = ole.get();
            if (path.size() > 1) {
                const auto found = storages.find(path.first(path.size() - 1));
                ok = found != storages.end();
                if (!ok)
                    break;
                parent = found->second.get();
            }
            const QByteArray name = entry.path.last().toUtf8();
            if (!entry.storage) {
                ok = writeStream(parent, name.constData(), entry.data);
                continue;
            }
            Ref<GsfOutfile> storage(GSF_OUTFILE(gsf_outfile_new_child(parent, name.constData(), TRUE)));
            ok = storage != nullptr;
            if (ok && entry.classId.size() == 16)
                gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(storage.get()),
                                               reinterpret_cast<const guint8*>(entry.classId.constData()));
            storages.insert_or_assign(path, std::move(storage));
        }
        ok = gsf_output_close(GSF_OUTPUT(ole.get())) && ok;
        if (!ok)
            return {};
    }
    const gsf_off_t size = gsf_output_size(sink.get());
    const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.get()));
    if (!bytes || size <= 0)
        return {};
    return QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size));
}

std::optional<QByteArray> extractWorkbookStream(const QByteArray& file, Error* error,
                                                std::vector<CompoundEntry>* otherEntries)
{
    auto fail = [error](Error e) -> std::optional<QByteArray> {
        if (error)
            *error = e;
        return std::nullopt;
    };
    if (file.size() < qsizetype(sizeof signature) || std::memcmp(file.constData(), signature, sizeof signature) != 0)
        return fail(Error::NotAWorkbook);

    if (!StructureCheck(file).sound())
        return fail(Error::Damaged);

    initGsf();
    Ref<GsfInput> input(
        gsf_input_memory_new(reinterpret_cast<const guint8*>(file.constData()), gsf_off_t(file.size()), FALSE));
    if (!input)
        return fail(Error::Damaged);
    GError* gerror = nullptr;
    Ref<GsfInfile> ole(gsf_infile_msole_new(input.get(), &gerror));
    if (gerror)
        g_error_free(gerror);
    if (!ole)
        return fail(Error::Damaged);

    // Excel 97 and later name the stream "Workbook"; older versions, and some
    // other programs, "Book". Names compare without regard to case.
    int found = -1;
    const int children = gsf_infile_num_children(ole.get());
    for (const char* wanted : {"Workbook", "Book"}) {
        for (int i = 0; i < children && found < 0; ++i) {
            const char* name = gsf_infile_name_by_index(ole.get(), i);
            if (name && g_ascii_strcasecmp(name, wanted) == 0)
                found = i;
        }
    }
    if (found < 0)
        return fail(Error::NotAWorkbook);
    Ref<GsfInput> stream(gsf_infile_child_by_index(ole.get(), found));
    if (!stream)
        return fail(Error::Damaged);
    if (isStorage(stream.get()))
        return fail(Error::NotAWorkbook); // a storage of that name, not a stream

    // A stream cannot hold more than the file it is in.
    const gsf_off_t size = gsf_input_size(stream.get());
    if (size < 0 || size > gsf_off_t(file.size()))
        return fail(Error::Damaged);
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    if (size > 0 && !gsf_input_read(stream.get(), size_t(size), reinterpret_cast<guint8*>(bytes.data())))
        return fail(Error::Damaged);
    if (otherEntries && !readOtherEntries(ole.get(), file.size(), *otherEntries))
        return fail(Error::Damaged);
    if (error)
        *error = Error::None;
    return bytes;
}

} // namespace xls::biff
