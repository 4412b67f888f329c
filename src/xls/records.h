#pragma once

// The BIFF8 records this layer writes or reads: each one's identifier, its
// name as the format's documentation spells it, and the smallest body a
// sound record of the kind has. A refusal names the record by this table.

#include <QString>
#include <QtGlobal>

namespace xls::biff {

enum : quint16 {
    RecFormula = 0x0006,
    RecEof = 0x000A,
    RecCalcCount = 0x000C,
    RecCalcMode = 0x000D,
    RecPrecision = 0x000E,
    RecRefMode = 0x000F,
    RecDelta = 0x0010,
    RecIteration = 0x0011,
    RecProtect = 0x0012,
    RecPassword = 0x0013,
    RecHeader = 0x0014,
    RecFooter = 0x0015,
    RecWindowProtect = 0x0019,
    RecSelection = 0x001D,
    RecDateMode = 0x0022,
    RecPrintHeaders = 0x002A,
    RecPrintGridlines = 0x002B,
    RecFilePass = 0x002F,
    RecFont = 0x0031,
    RecContinue = 0x003C,
    RecWindow1 = 0x003D,
    RecBackup = 0x0040,
    RecCodePage = 0x0042,
    RecDefColWidth = 0x0055,
    RecWriteAccess = 0x005C,
    RecSaveRecalc = 0x005F,
    RecColInfo = 0x007D,
    RecGuts = 0x0080,
    RecWsBool = 0x0081,
    RecGridSet = 0x0082,
    RecHCenter = 0x0083,
    RecVCenter = 0x0084,
    RecBoundSheet = 0x0085,
    RecCountry = 0x008C,
    RecHideObj = 0x008D,
    RecPalette = 0x0092,
    RecFnGroupCount = 0x009C,
    RecSetup = 0x00A1,
    RecMulRk = 0x00BD,
    RecMulBlank = 0x00BE,
    RecMms = 0x00C1,
    RecRString = 0x00D6,
    RecDbCell = 0x00D7,
    RecBookBool = 0x00DA,
    RecXf = 0x00E0,
    RecInterfaceHdr = 0x00E1,
    RecInterfaceEnd = 0x00E2,
    RecMergedCells = 0x00E5,
    RecSst = 0x00FC,
    RecLabelSst = 0x00FD,
    RecExtSst = 0x00FF,
    RecRrTabId = 0x013D,
    RecUsesElfs = 0x0160,
    RecDsf = 0x0161,
    RecProt4Rev = 0x01AF,
    RecRefreshAll = 0x01B7,
    RecProt4RevPass = 0x01BC,
    RecExcel9File = 0x01C0,
    RecDimensions = 0x0200,
    RecBlank = 0x0201,
    RecNumber = 0x0203,
    RecLabel = 0x0204,
    RecBoolErr = 0x0205,
    RecString = 0x0207,
    RecRow = 0x0208,
    RecIndex = 0x020B,
    RecDefaultRowHeight = 0x0225,
    RecWindow2 = 0x023E,
    RecRk = 0x027E,
    RecStyle = 0x0293,
    RecFormat = 0x041E,
    RecBof = 0x0809,
};

// The BOF records of Excel 2, 3 and 4 (BIFF2 to BIFF4), by which a workbook
// of those programs is told from a damaged one.
enum : quint16 {
    RecBof2 = 0x0009,
    RecBof3 = 0x0209,
    RecBof4 = 0x0409,
};
constexpr bool isOlderBof(quint16 id) { return id == RecBof2 || id == RecBof3 || id == RecBof4; }

struct RecordKind {
    quint16 id;
    const char* name;
    int minSize; // bytes of body
};

// The kind of record `id`; nullptr for one this layer does not know.
const RecordKind* recordKind(quint16 id);
// "LABELSST"; "0x1234" for a record this layer does not know.
QString recordName(quint16 id);
// Whether a record of kind `id` with a body of `size` bytes can be sound
// (unknown kinds always can).
bool longEnough(quint16 id, int size);

} // namespace xls::biff
