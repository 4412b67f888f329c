#include "look.h"

#include "recordio.h"

#include <algorithm>

namespace xls::biff {
namespace {

QByteArray font(quint16 height, const QString& name)
{
    Body b;
    b.u16(height); // in twips
    b.u16(0); // no italic, strike-out, outline, shadow
    b.u16(0x7FFF); // automatic colour
    b.u16(400); // normal weight
    b.u16(0); // no super/subscript
    b.u8(0); // no underline
    b.u8(0); // family
    b.u8(0); // character set
    b.u8(0);
    b.u8(quint8(name.size()));
    b.u8(0);
    b.chars(name, 0, name.size(), false);
    return b.data;
}

QByteArray format(quint16 id, const QString& code)
{
    Body b;
    b.u16(id);
    b.u16(quint16(code.size()));
    b.u8(0);
    b.chars(code, 0, code.size(), false);
    return b.data;
}

// A style XF has the style bit and no parent; a cell XF is locked and takes
// everything from the Normal style (XF 0). `notFromStyle` says which
// attributes a cell XF has of its own, or a style XF leaves alone.
QByteArray xf(quint16 font, quint16 numberFormat, bool style, quint8 notFromStyle)
{
    Body b;
    b.u16(font);
    b.u16(numberFormat);
    b.u16(style ? 0xFFF5 : 0x0001);
    b.u8(0x20); // bottom aligned
    b.u8(0); // no rotation
    b.u8(0); // no indent, no shrink
    b.u8(notFromStyle);
    b.u32(0); // no borders
    b.u32(0);
    b.u16(0x20C0); // automatic pattern colours
    return b.data;
}

// The built-in styles the writer names.
constexpr quint8 normalStyle = 0;
constexpr quint8 rowLevelStyle = 1; // of an outline level
constexpr quint8 noOutlineLevel = 0xFF;

QByteArray builtInStyle(quint16 xfIndex, quint8 style, quint8 outlineLevel = noOutlineLevel)
{
    Body b;
    b.u16(0x8000 | xfIndex);
    b.u8(style);
    b.u8(outlineLevel);
    return b.data;
}

// Excel's built-in currency and accounting formats, which it writes in every
// workbook with the currency of its locale.
const std::vector<QByteArray>& builtInFormats()
{
    static const std::vector<QByteArray> formats = {
        format(5, QStringLiteral("#,##0\\ \"TL\";\\-#,##0\\ \"TL\"")),
        format(6, QStringLiteral("#,##0\\ \"TL\";[Red]\\-#,##0\\ \"TL\"")),
        format(7, QStringLiteral("#,##0.00\\ \"TL\";\\-#,##0.00\\ \"TL\"")),
        format(8, QStringLiteral("#,##0.00\\ \"TL\";[Red]\\-#,##0.00\\ \"TL\"")),
        format(0x2A, QStringLiteral("_-* #,##0\\ \"TL\"_-;\\-* #,##0\\ \"TL\"_-;_-* \"-\"\\ \"TL\"_-;_-@_-")),
        format(0x29, QStringLiteral("_-* #,##0\\ _T_L_-;\\-* #,##0\\ _T_L_-;_-* \"-\"\\ _T_L_-;_-@_-")),
        format(0x2C, QStringLiteral("_-* #,##0.00\\ \"TL\"_-;\\-* #,##0.00\\ \"TL\"_-;_-* \"-\"??\\ \"TL\"_-;_-@_-")),
        format(0x2B, QStringLiteral("_-* #,##0.00\\ _T_L_-;\\-* #,##0.00\\ _T_L_-;_-* \"-\"??\\ _T_L_-;_-@_-")),
    };
    return formats;
}

// The 16-bit field at byte `at` of a record body, 0 when the body is too
// short for it.
quint16 field(const QByteArray& body, int at)
{
    return body.size() >= at + 2 ? le16(reinterpret_cast<const uchar*>(body.data()) + at) : 0;
}

// The field at the start: a FORMAT's identifier, an XF's font, a STYLE's XF and flags.
quint16 firstField(const QByteArray& body) { return field(body, 0); }

// An XF's type and parent: the style bit, and in a cell XF the style XF
// that it takes its look from in the high 12 bits.
quint16 typeAndParent(const QByteArray& xf) { return field(xf, 4); }
bool isStyleXf(const QByteArray& xf) { return typeAndParent(xf) & 0x0004; }

const Look& standardLook()
{
    static const Look look = [] {
        Look l;
        // Four fonts: Excel leaves font index 4 out, so a fifth would be font 5.
        for (int i = 0; i < 4; ++i)
            l.fonts.push_back(font(200, QStringLiteral("Arial")));
        l.formats = builtInFormats();
        // 0 the Normal style, 1-14 the outline styles, 15 the default cell
        // format, 16-20 the Comma, Currency and Percent styles.
        l.xfs.push_back(xf(0, 0, true, 0));
        for (quint16 i = 1; i < 15; ++i)
            l.xfs.push_back(xf(i <= 4 ? (i <= 2 ? 1 : 2) : 0, 0, true, 0xF4));
        l.xfs.push_back(xf(0, 0, false, 0));
        for (quint16 numberFormat : {0x2B, 0x29, 0x2C, 0x2A, 0x09})
            l.xfs.push_back(xf(1, numberFormat, true, 0xF8));
        l.styles = {builtInStyle(16, 3), builtInStyle(17, 6), builtInStyle(18, 4),
                    builtInStyle(19, 7), builtInStyle(0, 0),  builtInStyle(20, 5)};
        return l;
    }();
    return look;
}

// Bodies that a record of kind `id` can hold: at least as long as the
// kind's fields, at most a record long.
bool soundBodies(quint16 id, const std::vector<QByteArray>& bodies)
{
    return std::all_of(bodies.begin(), bodies.end(), [id](const QByteArray& b) {
        return longEnough(id, int(b.size())) && b.size() <= maxRecordData;
    });
}

// Whether the font an XF names is there: 0 to 3 name the first four FONT
// records, and from 5 on the index counts one more than the record's
// place, 4 being left out of the numbering.
bool namesAFont(const QByteArray& xf, size_t fonts)
{
    const size_t index = firstField(xf);
    return index < 4 ? index < fonts : index > 4 && index - 1 < fonts;
}

// Whether the XF a STYLE record names is there (its low 12 bits).
bool namesAnXf(const QByteArray& style, size_t xfs) { return size_t(firstField(style) & 0x0FFF) < xfs; }

// The style for a kept look that has none, since the format wants one at
// least. Excel would take the Normal style on XF 0, but LibreOffice makes a
// Normal style its default cell style: every cell without a font of its own
// would show in XF 0's font instead of LibreOffice's own, and every column
// would be fewer of that font's characters wide (a sixth fewer for Arial 12).
// So the style is a built-in one that a reader gives only the cells whose XF
// takes its look from the style's: the first outline level's, on a style XF
// that no cell XF names; only where there is none, the Normal style.
QByteArray addedStyle(const std::vector<QByteArray>& xfs)
{
    std::vector<bool> parent(xfs.size(), false);
    for (const QByteArray& xf : xfs) {
        if (const size_t p = typeAndParent(xf) >> 4; !isStyleXf(xf) && p < xfs.size())
            parent[p] = true;
    }
    for (size_t i = 1; i < xfs.size(); ++i) {
        if (isStyleXf(xfs[i]) && !parent[i])
            return builtInStyle(quint16(i), rowLevelStyle, 0);
    }
    return builtInStyle(0, normalStyle);
}

} // namespace

Look writtenLook(const Look& kept)
{
    if (kept.empty())
        return standardLook();
    Look look = kept;
    for (const QByteArray& builtIn : builtInFormats()) {
        if (std::none_of(kept.formats.begin(), kept.formats.end(),
                         [&](const QByteArray& f) { return firstField(f) == firstField(builtIn); }))
            look.formats.push_back(builtIn);
    }
    if (look.styles.empty())
        look.styles.push_back(addedStyle(look.xfs));
    return look;
}

bool usableLook(const Look& look)
{
    const bool counted = !look.fonts.empty() && look.fonts.size() <= maxFonts
                         && writtenLook(look).formats.size() <= maxFormats && look.xfs.size() >= minXfs
                         && look.xfs.size() <= maxXfs && look.styles.size() <= maxXfs;
    const bool sound = soundBodies(RecFont, look.fonts) && soundBodies(RecFormat, look.formats)
                       && soundBodies(RecXf, look.xfs) && soundBodies(RecStyle, look.styles)
                       && (look.palette.isEmpty() || soundBodies(RecPalette, {look.palette}));
    const auto fontsThere = [&](const QByteArray& xf) { return namesAFont(xf, look.fonts.size()); };
    const auto xfsThere = [&](const QByteArray& style) { return namesAnXf(style, look.xfs.size()); };
    return counted && sound && std::all_of(look.xfs.begin(), look.xfs.end(), fontsThere)
           && std::all_of(look.styles.begin(), look.styles.end(), xfsThere) && defaultXf(look) >= 0;
}

int defaultXf(const Look& look)
{
    const Look& l = look.empty() ? standardLook() : look;
    for (size_t i = 15; i < l.xfs.size(); ++i) {
        if (!isStyleXf(l.xfs[i]))
            return int(i);
    }
    return -1;
}

} // namespace xls::biff
