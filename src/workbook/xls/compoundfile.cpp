// The OLE2 compound file around the workbook stream, through libgsf.

#include "biff.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <cstring>
#include <mutex>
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
template <typename T>
class Ref {
public:
    explicit Ref(T* p = nullptr) : p_(p) {}
    ~Ref()
    {
        if (p_)
            g_object_unref(p_);
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_;
};

constexpr uchar signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// Excel's class identifier, which Excel itself puts on the root storage.
constexpr guint8 excelClassId[16] = {0x20, 0x08, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                     0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// The structure of a compound file, checked before libgsf reads it: the
// header, the sector allocation table, the directory's sector chain and the
// directory tree. libgsf 1.14.50 turns most broken structures away too, but
// leaks what it had read by then; a file refused here never reaches it.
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
    // its storage's child, and is a storage or a stream.
    bool treeSound() const
    {
        const quint64 count = quint64(directory_.size()) * (sectorSize_ / 128);
        const quint64 root = entryAt(0);
        if (p_[root + 0x42] != 5 || u32(root + 0x44) != noStream || u32(root + 0x48) != noStream)
            return false;
        std::vector<bool> seen(count, false);
        seen[0] = true;
        std::vector<quint32> pending = {u32(root + 0x4C)};
        while (!pending.empty()) {
            const quint32 index = pending.back();
            pending.pop_back();
            if (index == noStream)
                continue;
            if (index >= count || seen[index])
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

} // namespace

QByteArray wrapInCompoundFile(const QByteArray& stream, const char* streamName)
{
    initGsf();
    Ref<GsfOutput> sink(gsf_output_memory_new());
    if (!sink)
        return {};
    {
        Ref<GsfOutfile> ole(gsf_outfile_msole_new(sink.get()));
        if (!ole)
            return {};
        gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(ole.get()), excelClassId);
        Ref<GsfOutput> child(gsf_outfile_new_child(ole.get(), streamName, FALSE));
        if (!child)
            return {};
        bool ok =
            gsf_output_write(child.get(), size_t(stream.size()), reinterpret_cast<const guint8*>(stream.constData()));
        ok = gsf_output_close(child.get()) && ok;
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

std::optional<QByteArray> extractWorkbookStream(const QByteArray& file, Error* error)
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
    if (GSF_IS_INFILE(stream.get()) && gsf_infile_num_children(GSF_INFILE(stream.get())) >= 0)
        return fail(Error::NotAWorkbook); // a storage of that name, not a stream

    // A stream cannot hold more than the file it is in.
    const gsf_off_t size = gsf_input_size(stream.get());
    if (size < 0 || size > gsf_off_t(file.size()))
        return fail(Error::Damaged);
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    if (size > 0 && !gsf_input_read(stream.get(), size_t(size), reinterpret_cast<guint8*>(bytes.data())))
        return fail(Error::Damaged);
    if (error)
        *error = Error::None;
    return bytes;
}

} // namespace xls::biff
