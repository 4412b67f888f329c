/*
 * Keeps one constant table of the record kinds this layer knows, sorted by identifier and checked
 * at compile time to hold each identifier once in increasing order, and answers lookups into it by
 * binary search. recordName and longEnough both go through recordKind: a kind not in the table
 * gets a hexadecimal name and passes any length check.
 */
#include "records.h"

#include <algorithm>
#include <array>

namespace xls::biff {
namespace {

// Orders kinds by identifier alone. Both the static_assert and the lower_bound search use it, so
// the table's order and the search cannot disagree.
constexpr bool byId(const RecordKind& a, const RecordKind& b) { return a.id < b.id; }

// Sorted by identifier, for the search in recordKind.
constexpr auto kinds = std::to_array<RecordKind>({
    {RecFormula, "FORMULA", 20},
    {RecEof, "EOF", 0},
    {RecCalcCount, "CALCCOUNT", 2},
    {RecCalcMode, "CALCMODE", 2},
    {RecPrecision, "PRECISION", 2},
    {RecRefMode, "REFMODE", 2},
    {RecDelta, "DELTA", 8},
    {RecIteration, "ITERATION", 2},
    {RecProtect, "PROTECT", 2},
    {RecPassword, "PASSWORD", 2},
    {RecHeader, "HEADER", 0},
    {RecFooter, "FOOTER", 0},
    {RecWindowProtect, "WINDOWPROTECT", 2},
    {RecSelection, "SELECTION", 9},
    {RecDateMode, "DATEMODE", 2},
    {RecPrintHeaders, "PRINTHEADERS", 2},
    {RecPrintGridlines, "PRINTGRIDLINES", 2},
    {RecFilePass, "FILEPASS", 2},
    {RecFont, "FONT", 16},
    {RecContinue, "CONTINUE", 0},
    {RecWindow1, "WINDOW1", 18},
    {RecBackup, "BACKUP", 2},
    {RecCodePage, "CODEPAGE", 2},
    {RecDefColWidth, "DEFCOLWIDTH", 2},
    {RecWriteAccess, "WRITEACCESS", 3},
    {RecSaveRecalc, "SAVERECALC", 2},
    {RecColInfo, "COLINFO", 10},
    {RecGuts, "GUTS", 8},
    {RecWsBool, "WSBOOL", 2},
    {RecGridSet, "GRIDSET", 2},
    {RecHCenter, "HCENTER", 2},
    {RecVCenter, "VCENTER", 2},
    {RecBoundSheet, "BOUNDSHEET", 8},
    {RecCountry, "COUNTRY", 4},
    {RecHideObj, "HIDEOBJ", 2},
    {RecPalette, "PALETTE", 2},
    {RecFnGroupCount, "FNGROUPCOUNT", 2},
    {RecSetup, "SETUP", 34},
    {RecMulRk, "MULRK", 12},
    {RecMulBlank, "MULBLANK", 6},
    {RecMms, "MMS", 2},
    {RecRString, "RSTRING", 9},
    {RecDbCell, "DBCELL", 4},
    {RecBookBool, "BOOKBOOL", 2},
    {RecXf, "XF", 20},
    {RecInterfaceHdr, "INTERFACEHDR", 2},
    {RecInterfaceEnd, "INTERFACEEND", 0},
    {RecMergedCells, "MERGEDCELLS", 2},
    {RecSst, "SST", 8},
    {RecLabelSst, "LABELSST", 10},
    {RecExtSst, "EXTSST", 2},
    {RecRrTabId, "RRTABID", 0},
    {RecUsesElfs, "USESELFS", 2},
    {RecDsf, "DSF", 2},
    {RecProt4Rev, "PROT4REV", 2},
    {RecRefreshAll, "REFRESHALL", 2},
    {RecProt4RevPass, "PROT4REVPASS", 2},
    {RecExcel9File, "EXCEL9FILE", 0},
    {RecDimensions, "DIMENSIONS", 14},
    {RecBlank, "BLANK", 6},
    {RecNumber, "NUMBER", 14},
    {RecLabel, "LABEL", 9},
    {RecBoolErr, "BOOLERR", 8},
    {RecString, "STRING", 3},
    {RecRow, "ROW", 16},
    {RecIndex, "INDEX", 16},
    {RecDefaultRowHeight, "DEFAULTROWHEIGHT", 4},
    {RecWindow2, "WINDOW2", 10},
    {RecRk, "RK", 10},
    {RecStyle, "STYLE", 2},
    {RecFormat, "FORMAT", 5},
    {RecBof, "BOF", 4},
});
// Each identifier once, in increasing order.
static_assert(std::adjacent_find(kinds.begin(), kinds.end(),
                                 [](const RecordKind& a, const RecordKind& b) { return !byId(a, b); })
              == kinds.end());

} // namespace

const RecordKind* recordKind(quint16 id)
{
    // lower_bound compares whole RecordKind values, so the probe carries only the identifier; byId
    // never looks at its name or size.
    const auto found = std::lower_bound(kinds.begin(), kinds.end(), RecordKind{id, nullptr, 0}, byId);
    // lower_bound gives the first kind whose identifier is not below id. It is a match only when
    // the identifier is equal: 0x0007 lands on EOF (0x000A) and yields nullptr.
    return found != kinds.end() && found->id == id ? &*found : nullptr;
}

QString recordName(quint16 id)
{
    if (const RecordKind* kind = recordKind(id))
        return QString::fromLatin1(kind->name);
    // An unknown 0x1A becomes "1a", then "1A", padded to "001A", giving "0x001A". Four or more hex
    // digits are left as they are.
    return QStringLiteral("0x") + QString::number(id, 16).toUpper().rightJustified(4, u'0');
}

bool longEnough(quint16 id, int size)
{
    const RecordKind* kind = recordKind(id);
    // An unknown kind has no minimum, so any size passes. A kind with minSize 0, such as EOF, also
    // passes any size.
    return !kind || size >= kind->minSize;
}

} // namespace xls::biff
