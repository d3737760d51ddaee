/*
 * Plays Windows metafiles into Qt images. readHeader accepts an optional 22-byte placeable header
 * followed by the 18-byte standard header. forEachRecord then walks the size-prefixed records, and
 * render hands each one to a Player, which keeps a device context (window origin and extent, pen,
 * brush, font, colours, clip), a stack of saved contexts and a table of created objects, and
 * paints through a QPainter on a transparent ARGB image. naturalSize takes the pixel size from the
 * placeable bounding box, or else from the first window extent. Reads of the file go through
 * Bytes, which returns 0 outside the data, and sizes, counts and coordinates are bounded, so
 * damaged input is skipped or ends playback.
 */
#include "wmf.h"

#include "cp1252.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace wk::wmf {

namespace {

// Marks a placeable header at the start of the file; readHeader also requires all 22 bytes of that
// header to be present.
constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr qsizetype kPlaceableSize = 22;
// Size of the standard header; the first record starts right after it.
constexpr qsizetype kHeaderSize = 18;
// Far outside any picture, yet small enough that the rasteriser and the dash
// stroker stay quick on coordinates a damaged file makes up.
constexpr double kCoordLimit = 131072;
// Upper bound in device pixels for a scaled pen width, applied in pen().
constexpr double kMaxPenWidth = 4096;
// forEachRecord stops after this many records even if more would fit.
constexpr int kMaxRecords = 1000000;
// setExtent ignores window extents outside this range, keeping the logical-to-device scale finite
// and nonzero.
constexpr double kMinExtent = 0.01;
constexpr double kMaxExtent = 1e9;
// Longer texts are cut; a picture's labels are short.
constexpr int kMaxTextLength = 1024;
// SaveDc records past this depth are ignored.
constexpr int kMaxSavedStates = 256;
// Limits on a bitmap's sides and pixel count, checked in decodeDib before the BMP reader allocates
// anything.
constexpr int kMaxDibSide = 8192;
constexpr qint64 kMaxDibPixels = 16 * 1024 * 1024;

// The record functions this player knows.
enum Function : quint16 {
    SaveDc = 0x001E,
    RestoreDc = 0x0127,
    SetBkColor = 0x0201,
    SetBkMode = 0x0102,
    SetPolyFillMode = 0x0106,
    SetTextColor = 0x0209,
    SetTextAlign = 0x012E,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    OffsetWindowOrg = 0x020F,
    ScaleWindowExt = 0x0410,
    LineTo = 0x0213,
    MoveTo = 0x0214,
    ExcludeClipRect = 0x0415,
    IntersectClipRect = 0x0416,
    Arc = 0x0817,
    Ellipse = 0x0418,
    Pie = 0x081A,
    Rectangle = 0x041B,
    RoundRect = 0x061C,
    PatBlt = 0x061D,
    SetPixel = 0x041F,
    TextOut = 0x0521,
    Polygon = 0x0324,
    Polyline = 0x0325,
    SelectClipRegion = 0x012C,
    SelectObject = 0x012D,
    Chord = 0x0830,
    ExtTextOut = 0x0A32,
    PolyPolygon = 0x0538,
    DibBitBlt = 0x0940,
    DibStretchBlt = 0x0B41,
    DibCreatePatternBrush = 0x0142,
    StretchDib = 0x0F43,
    DeleteObject = 0x01F0,
    CreatePalette = 0x00F7,
    CreatePatternBrush = 0x01F9,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreateBrushIndirect = 0x02FC,
    CreateRegion = 0x06FF,
};

// Little-endian reads that give 0 outside the bytes, so no read can leave them.
class Bytes {
public:
    Bytes() = default;
    Bytes(const uchar* data, qsizetype size) : m_data(data), m_size(size) {}

    qsizetype size() const { return m_size; }
    // Written as len <= size - pos so that pos + len is never computed and cannot overflow; pos
    // equal to size with len 0 is allowed.
    bool has(qsizetype pos, qsizetype len) const
    {
        return pos >= 0 && len >= 0 && pos <= m_size && len <= m_size - pos;
    }
    quint8 u8(qsizetype pos) const { return has(pos, 1) ? m_data[pos] : 0; }
    // Low byte first: the bytes 0x34 0x12 give 0x1234.
    quint16 u16(qsizetype pos) const { return has(pos, 2) ? quint16(m_data[pos] | m_data[pos + 1] << 8) : 0; }
    qint16 i16(qsizetype pos) const { return qint16(u16(pos)); }
    // Two 16-bit reads, low word first.
    quint32 u32(qsizetype pos) const { return has(pos, 4) ? u16(pos) | quint32(u16(pos + 2)) << 16 : 0; }
    // Parameter word i of a record.
    int w(qsizetype i) const { return i16(2 * i); }
    // An out-of-range slice comes back empty, not clipped, so any later has() on it fails.
    Bytes sub(qsizetype pos, qsizetype len) const { return has(pos, len) ? Bytes(m_data + pos, len) : Bytes(); }
    // pos equal to size is allowed and gives an empty tail.
    Bytes from(qsizetype pos) const { return has(pos, 0) ? Bytes(m_data + pos, m_size - pos) : Bytes(); }
    QByteArrayView view() const { return {reinterpret_cast<const char*>(m_data), m_size}; }

private:
    const uchar* m_data = nullptr;
    qsizetype m_size = 0;
};

// What readHeader found. ok is set only for a valid standard header; the box and inch fields only
// for a placeable file; objects is the table size the file declares and firstRecord the byte
// offset of the first record.
struct Header {
    bool ok = false;
    bool placeable = false;
    int left = 0, top = 0, right = 0, bottom = 0;
    int inch = 0;
    int objects = 0;
    qsizetype firstRecord = 0;
};

Header readHeader(const Bytes& b)
{
    Header h;
    qsizetype pos = 0;
    // Placeable fields: the bounding box as signed words at bytes 6 to 13, units per inch at byte
    // 14.
    if (b.u32(0) == kPlaceableKey && b.has(0, kPlaceableSize)) {
        h.placeable = true;
        h.left = b.i16(6);
        h.top = b.i16(8);
        h.right = b.i16(10);
        h.bottom = b.i16(12);
        h.inch = b.u16(14);
        pos = kPlaceableSize;
    }
    if (!b.has(pos, kHeaderSize))
        return h;
    const quint16 type = b.u16(pos), words = b.u16(pos + 2), version = b.u16(pos + 4);
    // Only file types 1 and 2, a header of 9 words and the two listed versions are accepted;
    // anything else leaves ok false.
    if ((type != 1 && type != 2) || words != 9 || (version != 0x0100 && version != 0x0300))
        return h;
    // The object count sits 14 bytes into the standard header.
    h.objects = b.u16(pos + 14);
    h.firstRecord = pos + kHeaderSize;
    h.ok = true;
    return h;
}

// Calls f(function, parameters) for each record until the end record, a
// record that does not fit the bytes, or f returning false.
template <class F>
void forEachRecord(const Bytes& b, qsizetype pos, F f)
{
    // Each record starts with its size in words (32 bits) and its function (16 bits), so at least
    // 6 bytes must remain. A Rectangle record, for example, is 7 words: 14 bytes, of which the 8
    // after the prefix are its parameters.
    for (int n = 0; n < kMaxRecords && b.has(pos, 6); ++n) {
        const quint32 words = b.u32(pos);
        const quint16 function = b.u16(pos + 4);
        const qsizetype length = qsizetype(words) * 2;
        // Fewer than 3 words cannot hold the prefix, function 0 is the end record, and a size
        // running past the data ends the walk instead of reading beyond it.
        if (words < 3 || function == 0 || !b.has(pos, length))
            return;
        if (!f(function, b.sub(pos + 6, length - 6)))
            return;
        pos += length;
    }
}

std::optional<QSizeF> firstWindowExtent(const Bytes& b, const Header& h)
{
    std::optional<QSizeF> extent;
    // SetWindowExt stores height first, then width. An extent with a zero side is passed over, and
    // the walk stops at the first usable one.
    forEachRecord(b, h.firstRecord, [&](quint16 function, const Bytes& p) {
        if (function == SetWindowExt && p.has(0, 4) && p.w(0) != 0 && p.w(1) != 0)
            extent = QSizeF(p.w(1), p.w(0));
        return !extent;
    });
    return extent;
}

// Example: a placeable box of 1000 x 500 at 1000 units per inch gives 1000 * 96 / 1000 = 96 by 48
// pixels; an inch field of 0 counts as 1440 per inch.
QSize naturalPixels(const Bytes& b, const Header& h)
{
    double w = 0, ht = 0;
    if (h.placeable) {
        const double inch = h.inch > 0 ? h.inch : 1440;
        w = std::abs(h.right - h.left) * 96.0 / inch;
        ht = std::abs(h.bottom - h.top) * 96.0 / inch;
    }
    if (w <= 0 || ht <= 0) {
        // Without a usable bounding box the window extent counts in pixels.
        const auto extent = firstWindowExtent(b, h);
        if (!extent)
            return {};
        w = std::abs(extent->width());
        ht = std::abs(extent->height());
    }
    // A picture longer than kMaxSide on either side is scaled down keeping its ratio; each side
    // stays at least 1 pixel.
    const double scale = std::min(1.0, kMaxSide / std::max(w, ht));
    return {std::max(1, qRound(w * scale)), std::max(1, qRound(ht * scale))};
}

QColor colourRef(const Bytes& p, qsizetype pos)
{
    // A colour reference holds red, green and blue in its first three bytes; the fourth byte is
    // not read.
    return QColor(p.u8(pos), p.u8(pos + 1), p.u8(pos + 2));
}

// A device-independent bitmap of a record as an image. Qt's BMP reader does
// the decoding once the file header is put in front; the sizes are checked
// here first so that a damaged header cannot ask for a huge image.
QImage decodeDib(const Bytes& dib)
{
    // The first field is the header's own size: 12 is the core header with 16-bit sizes, 40 to 124
    // the later headers with signed 32-bit sizes, a compression code and a used-colour count.
    const quint32 headerSize = dib.u32(0);
    qint64 width = 0, height = 0;
    int bits = 0;
    quint32 compression = 0, used = 0;
    if (headerSize == 12) {
        width = dib.u16(4);
        height = dib.u16(6);
        bits = dib.u16(10);
    } else if (headerSize >= 40 && headerSize <= 124) {
        width = qint32(dib.u32(4));
        height = qint32(dib.u32(8));
        bits = dib.u16(14);
        compression = dib.u32(16);
        used = dib.u32(32);
    } else {
        return {};
    }
    // A negative height only marks rows stored top first; the size checks use its magnitude.
    height = std::abs(height);
    if (width <= 0 || height <= 0 || width > kMaxDibSide || height > kMaxDibSide || width * height > kMaxDibPixels
        || used > 256)
        return {};
    qint64 colours = used;
    // Up to 8 bits per pixel, a used count of 0 means a full table of 2 ^ bits colours.
    if (bits >= 1 && bits <= 8 && used == 0)
        colours = qint64(1) << bits;
    // Core tables hold 3 bytes per colour, the others 4; compression 3 with a 40-byte header adds
    // three 4-byte masks. Example: 8 bits, 40-byte header, used 0 gives 256 * 4 = 1024 table
    // bytes, so the pixels start at 14 + 40 + 1024 = 1078 in the built file.
    const qint64 tableBytes = colours * (headerSize == 12 ? 3 : 4) + (compression == 3 && headerSize == 40 ? 12 : 0);
    // Header and table must lie within the bytes, else the pixel offset written below would point
    // past them.
    if (headerSize + tableBytes > dib.size())
        return {};
    QByteArray file;
    file.reserve(14 + dib.size());
    const auto put32 = [&file](quint32 v) {
        for (int i = 0; i < 4; ++i)
            file.append(char((v >> (8 * i)) & 0xFF));
    };
    // The 14-byte BMP file header: signature, total size, a reserved zero and the offset of the
    // pixel data.
    file.append("BM", 2);
    put32(quint32(14 + dib.size()));
    put32(0);
    put32(quint32(14 + headerSize + tableBytes));
    file.append(dib.view());
    QImage image;
    image.loadFromData(file, "BMP");
    return image;
}

// A pen as a record creates it. pen() reads the line style from the low 4 bits of style, the end
// cap from bits 8 to 11 and the join from bits 12 to 15; width is in logical units.
struct PenSpec {
    int style = 0;
    int width = 0;
    QColor colour = Qt::black;
};

// brush() reads style 1 as no brush and 2 as hatched, with hatch choosing the pattern; a non-null
// pattern image takes over from the colour.
struct BrushSpec {
    int style = 0;
    QColor colour = Qt::white;
    int hatch = 0;
    QImage pattern;
};

// Height is in logical units and its sign chooses character or cell height; escapement is in
// tenths of a degree; weight 0 leaves the weight unset.
struct FontSpec {
    int height = 0;
    int escapement = 0;
    int weight = 0;
    bool italic = false, underline = false, strikeOut = false;
    QString face;
};

// An entry in the object table; only the member matching kind is used. Other keeps a palette or
// region in its place, so later object numbers stay as the file counts them.
struct Object {
    enum class Kind { Pen, Brush, Font, Other } kind = Kind::Other;
    PenSpec pen;
    BrushSpec brush;
    FontSpec font;
};

// The device context a metafile plays into.
struct Dc {
    // Window origin and extent in logical units; together with the image size they give the
    // mapping in map(). Extent 1 is only a start value that the Player constructor replaces.
    double orgX = 0, orgY = 0, extX = 1, extY = 1;
    PenSpec pen;
    BrushSpec brush;
    FontSpec font;
    QColor text = Qt::black;
    QColor background = Qt::white;
    bool opaque = true;
    int align = 0;
    Qt::FillRule fill = Qt::OddEvenFill;
    QPointF current; // logical
    // Unset means no clip. The clip-rectangle records set it, and SelectClipRegion with handle 0
    // clears it.
    std::optional<QRegion> clip; // device
};

// Draws records one at a time into the image it was given. The painter is opened on the image in
// the constructor and ends when the Player is destroyed. m_saved holds SaveDc states, and
// m_objects the object table, whose empty places are filled again by create().
class Player {
public:
    // m_maxObjects comes from the header's object count, or 1024 when that is 0. QFont needs a
    // QGuiApplication, so without one drawText does nothing.
    Player(QImage& image, const Header& header, const Bytes& bytes)
        : m_painter(&image)
        , m_width(image.width())
        , m_height(image.height())
        , m_maxObjects(header.objects > 0 ? header.objects : 1024)
        , m_canDrawText(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        m_painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        // The picture's frame maps onto the image until the records set
        // a window of their own.
        if (header.placeable && header.right != header.left && header.bottom != header.top) {
            m_dc.orgX = header.left;
            m_dc.orgY = header.top;
            m_dc.extX = header.right - header.left;
            m_dc.extY = header.bottom - header.top;
        } else if (const auto extent = firstWindowExtent(bytes, header)) {
            // Without a placeable box, the first window extent in the records is used; the origin
            // stays 0,0 until a SetWindowOrg record sets one.
            m_dc.extX = extent->width();
            m_dc.extY = extent->height();
        } else {
            // Neither is found: one logical unit per pixel.
            m_dc.extX = m_width;
            m_dc.extY = m_height;
        }
    }

    bool play(quint16 function, const Bytes& p);

private:
    // Device pixels per logical unit; negative when the extent is, which flips that axis.
    double scaleX() const { return m_width / m_dc.extX; }
    double scaleY() const { return m_height / m_dc.extY; }
    // NaN becomes 0 and anything else is clamped to plus or minus kCoordLimit, so a made-up
    // coordinate never reaches the painter unbounded.
    static double limit(double v) { return std::isnan(v) ? 0 : std::clamp(v, -kCoordLimit, kCoordLimit); }
    // Extents that would blow the scale up or down to nothing are ignored.
    void setExtent(double x, double y)
    {
        if (std::abs(x) >= kMinExtent && std::abs(y) >= kMinExtent && std::abs(x) <= kMaxExtent
            && std::abs(y) <= kMaxExtent) {
            m_dc.extX = x;
            m_dc.extY = y;
        }
    }
    QPointF map(double x, double y) const
    {
        // Example: origin 0,100 and extent 200 by -100 on a 200 x 100 image map logical y 90 to
        // (90 - 100) * -1 = 10.
        return {limit((x - m_dc.orgX) * scaleX()), limit((y - m_dc.orgY) * scaleY())};
    }
    QRectF mapRect(double left, double top, double right, double bottom) const
    {
        // normalized() makes width and height positive when a flipped axis swaps the corners.
        return QRectF(map(left, top), map(right, bottom)).normalized();
    }
    // Parameter words i, i+1 as a point written x first.
    QPointF pointXY(const Bytes& p, qsizetype i) const { return map(p.w(i), p.w(i + 1)); }

    QPen pen() const;
    QBrush brush() const;
    QFont font() const;
    void prepare();
    void draw(QPainterPath path, bool fill);
    void drawText(QPointF logical, const QString& text, const std::vector<double>& dx, int options,
                  std::optional<QRectF> rect);
    void drawArc(quint16 function, const Bytes& p);
    void drawDib(const Bytes& dib, quint32 rop, QRectF dest, QRectF source, bool bottomUp);
    void fillRop(quint32 rop, const QRectF& rect);
    void create(Object object);
    void select(int index);
    void restore(int which);

    QPainter m_painter;
    int m_width;
    int m_height;
    int m_maxObjects;
    bool m_canDrawText;
    Dc m_dc;
    std::vector<Dc> m_saved;
    std::vector<std::optional<Object>> m_objects;
};

QPen Player::pen() const
{
    // Low 4 bits: 0 solid, 1 to 4 the dashed kinds, 5 no pen; other values stay solid.
    const int style = m_dc.pen.style & 0x0F;
    if (style == 5)
        return Qt::NoPen;
    QPen pen(m_dc.pen.colour);
    // Width follows the horizontal scale only: width 3 at scaleX 2 is 6 pixels, clamped to
    // 1..kMaxPenWidth.
    double width = std::abs(m_dc.pen.width * scaleX());
    // A pen of width 0 is one pixel wide at any scale.
    width = m_dc.pen.width == 0 ? 0 : std::clamp(width, 1.0, kMaxPenWidth);
    pen.setWidthF(width);
    // End cap from bits 8 to 11: 0x100 square, 0x200 flat, anything else round.
    switch (m_dc.pen.style & 0x0F00) {
    case 0x0100: pen.setCapStyle(Qt::SquareCap); break;
    case 0x0200: pen.setCapStyle(Qt::FlatCap); break;
    default: pen.setCapStyle(Qt::RoundCap); break;
    }
    // Join from bits 12 to 15: 0x1000 bevel, 0x2000 miter, anything else round.
    switch (m_dc.pen.style & 0xF000) {
    case 0x1000: pen.setJoinStyle(Qt::BevelJoin); break;
    case 0x2000: pen.setJoinStyle(Qt::MiterJoin); break;
    default: pen.setJoinStyle(Qt::RoundJoin); break;
    }
    // Only thin pens are dashed, as on the screens these pictures were made for.
    if (width <= 1.5) {
        static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                                   Qt::DashDotDotLine};
        if (style < 5)
            pen.setStyle(kStyles[style]);
    }
    return pen;
}

QBrush Player::brush() const
{
    // Style 1 is no brush. Style 2 is hatched, with hatch 0 to 5 mapped to Qt's patterns and any
    // other value solid. Every other style fills solid, or with the pattern image when one was
    // decoded.
    switch (m_dc.brush.style) {
    case 1: return Qt::NoBrush;
    case 2: {
        static constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                      Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        const int hatch = m_dc.brush.hatch;
        return QBrush(m_dc.brush.colour, hatch >= 0 && hatch < 6 ? kHatches[hatch] : Qt::SolidPattern);
    }
    default:
        if (!m_dc.brush.pattern.isNull())
            return QBrush(m_dc.brush.pattern);
        return QBrush(m_dc.brush.colour);
    }
}

QFont Player::font() const
{
    // Arial when the font names no face.
    QFont font(m_dc.font.face.isEmpty() ? QStringLiteral("Arial") : m_dc.font.face);
    // Negative heights give the character height, positive ones the cell.
    const double logical = m_dc.font.height == 0 ? 12 / std::abs(scaleY()) : std::abs(m_dc.font.height);
    // Height 0 gives 12 device pixels at any scale: 12 / |scaleY| logical units times |scaleY|.
    // Any result is clamped to 1..2000 pixels.
    int pixels = int(std::clamp(logical * std::abs(scaleY()), 1.0, 2000.0));
    font.setPixelSize(std::max(1, pixels));
    // A positive height is the whole cell, so the size is reduced by pixels / cell: 40 pixels with
    // a 46-pixel cell give 40 * 40 / 46 = 34.8, rounded to 35.
    if (m_dc.font.height > 0) {
        const double cell = QFontMetricsF(font).height();
        if (cell > 0)
            font.setPixelSize(std::max(1, qRound(pixels * pixels / cell)));
    }
    // Weight 0 keeps Qt's default; other weights are clamped into QFont's 100..900 range.
    if (m_dc.font.weight > 0)
        font.setWeight(QFont::Weight(std::clamp(m_dc.font.weight, 100, 900)));
    font.setItalic(m_dc.font.italic);
    font.setUnderline(m_dc.font.underline);
    font.setStrikeOut(m_dc.font.strikeOut);
    return font;
}

void Player::prepare()
{
    // Each drawing call applies the context's clip afresh, since RestoreDc or the clip records may
    // have changed it and drawText may have left a text clip on the painter.
    if (m_dc.clip)
        m_painter.setClipRegion(*m_dc.clip);
    else
        m_painter.setClipping(false);
}

// The path is taken by value because its fill rule is set from the context here.
void Player::draw(QPainterPath path, bool fill)
{
    prepare();
    path.setFillRule(m_dc.fill);
    if (fill) {
        const QBrush b = brush();
        if (b.style() != Qt::NoBrush) {
            // In opaque mode a hatched brush first fills with the background colour, so the gaps
            // between hatch lines are not left transparent.
            if (m_dc.opaque && m_dc.brush.style == 2)
                m_painter.fillPath(path, m_dc.background);
            m_painter.fillPath(path, b);
        }
    }
    // The outline is stroked after the fill, so the pen covers the fill's edge.
    const QPen p = pen();
    if (p.style() != Qt::NoPen)
        m_painter.strokePath(path, p);
}

void Player::drawText(QPointF logical, const QString& text, const std::vector<double>& dx, int options,
                      std::optional<QRectF> rect)
{
    if (!m_canDrawText)
        return;
    prepare();
    // Align bit 1: draw at the current position, ignoring the record's point, and move the
    // position past the text afterwards.
    const bool updateCurrent = m_dc.align & 1;
    const QPointF at = updateCurrent ? map(m_dc.current.x(), m_dc.current.y()) : map(logical.x(), logical.y());
    const QFont f = font();
    const QFontMetricsF metrics(f);
    // Width in device pixels: the sum of the spacing array when one is given, each step clamped,
    // otherwise the font's advance.
    double width = 0;
    if (dx.empty())
        width = metrics.horizontalAdvance(text);
    else
        for (double d : dx)
            width = limit(width + d);
    // Option 0x0002 fills the record's rectangle with the background colour; 0x0004 clips to it,
    // on top of any clip prepare() set.
    if (rect && (options & 0x0002))
        m_painter.fillRect(*rect, m_dc.background);
    if (rect && (options & 0x0004))
        m_painter.setClipRect(*rect, m_painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);

    double x = 0, y = 0;
    // Horizontal bits: 0x02 puts the point at the text's right end, 0x06 at its middle, 0 at its
    // left.
    switch (m_dc.align & 0x06) {
    case 0x02: x = -width; break;
    case 0x06: x = -width / 2; break;
    default: break;
    }
    // Vertical bits: 0 puts the point at the top, 0x08 at the bottom, 0x18 on the baseline; y is
    // the baseline's offset from the point.
    switch (m_dc.align & 0x18) {
    case 0x00: y = metrics.ascent(); break;
    case 0x08: y = -metrics.descent(); break;
    default: break; // baseline
    }
    m_painter.save();
    m_painter.translate(at);
    // Escapement counts tenths of a degree counter-clockwise, while Qt rotates clockwise on a
    // y-down device, hence the minus sign.
    m_painter.rotate(-m_dc.font.escapement / 10.0);
    // A background box behind the text in opaque mode, unless option 0x0002 already filled the
    // rectangle.
    if (m_dc.opaque && !(rect && (options & 0x0002)))
        m_painter.fillRect(QRectF(x, y - metrics.ascent(), width, metrics.height()), m_dc.background);
    m_painter.setFont(f);
    m_painter.setPen(m_dc.text);
    if (dx.empty()) {
        m_painter.drawText(QPointF(x, y), text);
    } else {
        // With a spacing array each character is drawn on its own and x moves on by its entry.
        for (qsizetype i = 0; i < text.size(); ++i) {
            m_painter.drawText(QPointF(x, y), text.at(i));
            x = limit(x + dx[size_t(i)]);
        }
    }
    m_painter.restore();
    // The current position moves in logical units: the device width divided by scaleX.
    if (updateCurrent && scaleX() != 0)
        m_dc.current.rx() += width / scaleX();
}

void Player::drawArc(quint16 function, const Bytes& p)
{
    // Eight parameter words: end point y and x, start point y and x, then the box's bottom, right,
    // top and left.
    if (!p.has(0, 16))
        return;
    const QRectF r = mapRect(p.w(7), p.w(6), p.w(5), p.w(4));
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const QPointF c = r.center();
    // The radials meet the ellipse at these parametric angles; Qt's arcs
    // count the same way, counter-clockwise on the screen.
    const auto angle = [&](QPointF q) {
        return qRadiansToDegrees(std::atan2(-(q.y() - c.y()) / (r.height() / 2), (q.x() - c.x()) / (r.width() / 2)));
    };
    double start = angle(map(p.w(3), p.w(2)));
    double end = angle(map(p.w(1), p.w(0)));
    if ((scaleX() < 0) != (scaleY() < 0))
        std::swap(start, end); // a mirrored window turns the direction round
    // Adding 720 keeps the remainder positive: start 350 and end 10 give fmod(380, 360) = 20
    // degrees.
    double sweep = std::fmod(end - start + 720.0, 360.0);
    if (sweep <= 1e-9)
        sweep = 360; // equal radials draw the whole ellipse
    QPainterPath path;
    // Pie joins the arc to the centre and Chord closes it with a straight line; both are filled.
    // Arc stays open and is only stroked.
    if (function == Pie) {
        path.moveTo(c);
        path.arcTo(r, start, sweep);
        path.closeSubpath();
    } else {
        path.arcMoveTo(r, start);
        path.arcTo(r, start, sweep);
        if (function == Chord)
            path.closeSubpath();
    }
    draw(path, function != Arc);
}

void Player::drawDib(const Bytes& dib, quint32 rop, QRectF dest, QRectF source, bool bottomUp)
{
    const QImage image = decodeDib(dib);
    if (image.isNull() || dest.isEmpty())
        return;
    // In a bottom-up bitmap source rows count from the bottom: in a 2-row image, source y 0 with
    // height 1 moves to top 1, the QImage's last row.
    if (bottomUp)
        source.moveTop(image.height() - source.bottom());
    // The source is cut to the image; if nothing is left, the whole image is drawn.
    source = source.intersected(QRectF(image.rect()));
    if (source.isEmpty())
        source = image.rect();
    prepare();
    // Three raster codes map to Qt's raster operations; any other code draws the source over the
    // image.
    switch (rop) {
    case 0x008800C6: m_painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination); break;
    case 0x00EE0086: m_painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination); break;
    case 0x00660046: m_painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    default: break;
    }
    // Bitmaps are stretched pixel by pixel, as the screen these pictures
    // were made on did.
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_painter.drawImage(dest, image, source);
    // Both settings are put back so later shapes are smooth and blend normally.
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void Player::fillRop(quint32 rop, const QRectF& rect)
{
    prepare();
    // Only the pattern-copy, black and white codes fill; any other code draws nothing.
    switch (rop) {
    case 0x00F00021: m_painter.fillRect(rect, brush()); break; // PATCOPY
    case 0x00000042: m_painter.fillRect(rect, Qt::black); break;
    case 0x00FF0062: m_painter.fillRect(rect, Qt::white); break;
    default: break;
    }
}

void Player::create(Object object)
{
    // A new object takes the lowest free place of the table.
    for (auto& slot : m_objects) {
        if (!slot) {
            slot = std::move(object);
            return;
        }
    }
    // When the table already holds m_maxObjects places, the new object is not stored.
    if (int(m_objects.size()) < m_maxObjects)
        m_objects.push_back(std::move(object));
}

void Player::select(int index)
{
    // Empty, deleted or out-of-range places are ignored and the context stays as it was.
    if (index < 0 || size_t(index) >= m_objects.size() || !m_objects[size_t(index)])
        return;
    const Object& object = *m_objects[size_t(index)];
    switch (object.kind) {
    case Object::Kind::Pen: m_dc.pen = object.pen; break;
    case Object::Kind::Brush: m_dc.brush = object.brush; break;
    case Object::Kind::Font: m_dc.font = object.font; break;
    case Object::Kind::Other: break;
    }
}

void Player::restore(int which)
{
    // Negative: that many states back; positive: the state with that number.
    qsizetype target = which < 0 ? qsizetype(m_saved.size()) + which : qsizetype(which) - 1;
    // Example with 3 saved states: -1 restores state 2 and keeps 2 saved; 2 restores state 1 and
    // keeps 1. The restored state and those after it are dropped; 0 or any number not saved is
    // ignored.
    if (which == 0 || target < 0 || target >= qsizetype(m_saved.size()))
        return;
    m_dc = m_saved[size_t(target)];
    m_saved.resize(size_t(target));
}

// Every case returns true, so no record ends playback here; only forEachRecord stops, on damaged
// sizes.
bool Player::play(quint16 function, const Bytes& p)
{
    switch (function) {
    case SaveDc:
        // Saves past kMaxSavedStates are dropped.
        if (m_saved.size() < kMaxSavedStates)
            m_saved.push_back(m_dc);
        break;
    case RestoreDc:
        if (p.has(0, 2))
            restore(p.w(0));
        break;
    case SetBkColor:
        if (p.has(0, 4))
            m_dc.background = colourRef(p, 0);
        break;
    case SetTextColor:
        if (p.has(0, 4))
            m_dc.text = colourRef(p, 0);
        break;
    case SetBkMode:
        // Mode 2 is opaque, any other value transparent.
        if (p.has(0, 2))
            m_dc.opaque = p.u16(0) == 2;
        break;
    case SetPolyFillMode:
        // Mode 2 is winding, any other value odd-even.
        if (p.has(0, 2))
            m_dc.fill = p.u16(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
        break;
    case SetTextAlign:
        if (p.has(0, 2))
            m_dc.align = p.u16(0);
        break;
    case SetWindowOrg:
        if (p.has(0, 4)) {
            // Point parameters come y first, then x, here and in the other point records.
            m_dc.orgY = p.w(0);
            m_dc.orgX = p.w(1);
        }
        break;
    case SetWindowExt:
        if (p.has(0, 4))
            setExtent(p.w(1), p.w(0));
        break;
    case OffsetWindowOrg:
        if (p.has(0, 4)) {
            m_dc.orgY += p.w(0);
            m_dc.orgX += p.w(1);
        }
        break;
    case ScaleWindowExt:
        // Words are y denominator, y numerator, x denominator, x numerator: an extent of 100 with
        // 2 / 1 becomes 200. A zero denominator skips the record.
        if (p.has(0, 8) && p.w(0) != 0 && p.w(2) != 0)
            setExtent(m_dc.extX * p.w(3) / p.w(2), m_dc.extY * p.w(1) / p.w(0));
        break;
    case MoveTo:
        // The current position stays in logical units, so later window changes apply to it.
        if (p.has(0, 4))
            m_dc.current = QPointF(p.w(1), p.w(0));
        break;
    case LineTo:
        if (p.has(0, 4)) {
            const QPointF to(p.w(1), p.w(0));
            QPainterPath path(map(m_dc.current.x(), m_dc.current.y()));
            path.lineTo(map(to.x(), to.y()));
            draw(path, false);
            m_dc.current = to;
        }
        break;
    case IntersectClipRect:
    case ExcludeClipRect:
        if (p.has(0, 8)) {
            // The rectangle is mapped to device pixels and widened to whole pixels; without a clip
            // so far, the whole image is the starting region.
            const QRegion rect(mapRect(p.w(3), p.w(2), p.w(1), p.w(0)).toAlignedRect());
            const QRegion all(QRect(0, 0, m_width, m_height));
            const QRegion current = m_dc.clip.value_or(all);
            m_dc.clip = function == IntersectClipRect ? current.intersected(rect) : current.subtracted(rect);
        }
        break;
    case SelectClipRegion:
        // Only handle 0, which names no region, is acted on: it removes the clip.
        if (p.has(0, 2) && p.u16(0) == 0)
            m_dc.clip.reset();
        break;
    case Rectangle:
    case Ellipse:
        if (p.has(0, 8)) {
            QPainterPath path;
            // Box words come bottom, right, top, left.
            const QRectF r = mapRect(p.w(3), p.w(2), p.w(1), p.w(0));
            if (function == Rectangle)
                path.addRect(r);
            else
                path.addEllipse(r);
            draw(path, true);
        }
        break;
    case RoundRect:
        if (p.has(0, 12)) {
            QPainterPath path;
            // Words 0 and 1 are the corner ellipse's height and width; half of each in device
            // pixels is the radius.
            path.addRoundedRect(mapRect(p.w(5), p.w(4), p.w(3), p.w(2)), std::abs(p.w(1) * scaleX()) / 2,
                                std::abs(p.w(0) * scaleY()) / 2);
            draw(path, true);
        }
        break;
    case Arc:
    case Pie:
    case Chord:
        drawArc(function, p);
        break;
    case SetPixel:
        if (p.has(0, 8)) {
            prepare();
            // Colour in words 0 and 1, then y and x; one device pixel is filled at any scale.
            m_painter.fillRect(QRectF(map(p.w(3), p.w(2)), QSizeF(1, 1)), colourRef(p, 0));
        }
        break;
    case Polygon:
    case Polyline: {
        // Word 0 counts the points, each two words x then y, and all must be present. Example: a
        // count of 400 with four words behind it needs 1600 bytes, so the record is skipped.
        const int count = p.w(0);
        if (count < 1 || !p.has(2, qsizetype(count) * 4))
            break;
        QPainterPath path(pointXY(p, 1));
        for (int i = 1; i < count; ++i)
            path.lineTo(pointXY(p, 1 + 2 * i));
        if (function == Polygon)
            path.closeSubpath();
        draw(path, function == Polygon);
        break;
    }
    case PolyPolygon: {
        // Word 0 counts the polygons, then come one point count each and then all points. Example:
        // 2 polygons of 300 points need 2400 bytes of points; with two words present the record is
        // skipped.
        const int polygons = p.u16(0);
        if (!p.has(2, qsizetype(polygons) * 2))
            break;
        qint64 total = 0;
        for (int i = 0; i < polygons; ++i)
            total += p.u16(2 + 2 * i);
        const qsizetype first = 1 + polygons; // in words
        if (!p.has(first * 2, total * 4))
            break;
        QPainterPath path;
        qsizetype word = first;
        for (int i = 0; i < polygons; ++i) {
            const int count = p.u16(2 + 2 * i);
            for (int k = 0; k < count; ++k, word += 2) {
                if (k == 0)
                    path.moveTo(pointXY(p, word));
                else
                    path.lineTo(pointXY(p, word));
            }
            if (count > 0)
                path.closeSubpath();
        }
        // All rings form one path, so overlaps follow the fill mode.
        draw(path, true);
        break;
    }
    case TextOut: {
        // Word 0 is the byte length, the text follows padded to an even size, then y and x.
        // Example: length 4 needs 2 + 4 + 4 bytes, and y and x are words 3 and 4. A length of 5000
        // in a short record is skipped.
        const int length = p.w(0);
        const qsizetype padded = (qsizetype(length) + 1) & ~qsizetype(1);
        if (length < 0 || !p.has(2, padded + 4))
            break;
        const QString text = fromCp1252(p.sub(2, std::min(length, kMaxTextLength)).view());
        const qsizetype after = (2 + padded) / 2;
        drawText(QPointF(p.w(after + 1), p.w(after)), text, {}, 0, std::nullopt);
        break;
    }
    case ExtTextOut: {
        if (!p.has(0, 8))
            break;
        // Words 0 to 3 are y, x, length and options; words 4 to 7 are a rectangle only when option
        // 0x0002 or 0x0004 is set; then the text, padded to even, and an optional spacing array of
        // one word per byte.
        const int length = p.w(2);
        const int options = p.u16(6);
        qsizetype pos = 8;
        std::optional<QRectF> rect;
        if (options & 0x0006) {
            if (!p.has(pos, 8))
                break;
            rect = mapRect(p.w(4), p.w(5), p.w(6), p.w(7));
            pos += 8;
        }
        const qsizetype padded = (qsizetype(length) + 1) & ~qsizetype(1);
        if (length < 0 || !p.has(pos, length))
            break;
        const int shown = std::min(length, kMaxTextLength);
        const QString text = fromCp1252(p.sub(pos, shown).view());
        pos += padded;
        // The spacing array is used only if all length entries are present and the text decoded to
        // one character per byte; each entry is turned into device pixels.
        std::vector<double> dx;
        // The spacing array is optional.
        if (text.size() == shown && p.has(pos, qsizetype(length) * 2)) {
            dx.reserve(size_t(shown));
            for (int i = 0; i < shown; ++i)
                dx.push_back(p.i16(pos + 2 * i) * scaleX());
        }
        drawText(QPointF(p.w(1), p.w(0)), text, dx, options, rect);
        break;
    }
    case PatBlt:
        // Words 0 and 1 hold the raster code, then height, width, y and x; the rectangle runs from
        // x,y to x + width, y + height.
        if (p.has(0, 12))
            fillRop(p.u32(0), mapRect(p.w(5), p.w(4), p.w(5) + p.w(3), p.w(4) + p.w(2)));
        break;
    case StretchDib:
        // Only usage 0 is drawn. Words 0 and 1 are the raster code, 2 the usage, 3 to 6 source
        // height, width, y, x, 7 to 10 destination height, width, y, x; the bitmap starts at byte
        // 22, rows stored bottom first.
        if (p.has(0, 22) && p.u16(4) == 0)
            drawDib(p.from(22), p.u32(0), mapRect(p.w(10), p.w(9), p.w(10) + p.w(8), p.w(9) + p.w(7)),
                    QRectF(p.w(6), p.w(5), p.w(4), p.w(3)), true);
        break;
    case DibStretchBlt:
        // Without a bitmap the record has exactly (function >> 8) words of parameters.
        if (p.size() / 2 > (function >> 8) && p.has(0, 20))
            drawDib(p.from(20), p.u32(0), mapRect(p.w(9), p.w(8), p.w(9) + p.w(7), p.w(8) + p.w(6)),
                    QRectF(p.w(5), p.w(4), p.w(3), p.w(2)), false);
        break;
    case DibBitBlt:
        // No stretching: the source takes the destination's width and height from words 5 and 4.
        if (p.size() / 2 > (function >> 8) && p.has(0, 16))
            drawDib(p.from(16), p.u32(0), mapRect(p.w(7), p.w(6), p.w(7) + p.w(5), p.w(6) + p.w(4)),
                    QRectF(p.w(3), p.w(2), p.w(5), p.w(4)), false);
        break;
    case CreatePenIndirect: {
        Object o;
        o.kind = Object::Kind::Pen;
        // Style in word 0, width in word 1, colour from byte 6.
        o.pen.style = p.u16(0);
        o.pen.width = p.w(1);
        o.pen.colour = colourRef(p, 6);
        create(std::move(o));
        break;
    }
    case CreateBrushIndirect: {
        Object o;
        o.kind = Object::Kind::Brush;
        // Style in word 0, colour from byte 2, hatch in word 3.
        o.brush.style = p.u16(0);
        o.brush.colour = colourRef(p, 2);
        o.brush.hatch = p.u16(6);
        create(std::move(o));
        break;
    }
    case DibCreatePatternBrush: {
        Object o;
        o.kind = Object::Kind::Brush;
        o.brush.colour = Qt::gray;
        // Styles 5 and 6 with usage 0 carry a bitmap after four bytes; any other brush keeps the
        // grey colour and no pattern.
        const quint16 style = p.u16(0);
        if ((style == 5 || style == 6) && p.u16(2) == 0)
            o.brush.pattern = decodeDib(p.from(4));
        create(std::move(o));
        break;
    }
    case CreatePatternBrush: {
        Object o;
        o.kind = Object::Kind::Brush;
        // A grey placeholder still takes a place in the table, so later object numbers line up.
        o.brush.colour = Qt::gray;
        create(std::move(o));
        break;
    }
    case CreateFontIndirect: {
        Object o;
        o.kind = Object::Kind::Font;
        // Height in word 0, escapement in word 2, weight in word 4; italic, underline and
        // strike-out in bytes 10 to 12; the face name starts at byte 18 and ends at a zero byte or
        // after 32 bytes.
        o.font.height = p.w(0);
        o.font.escapement = p.w(2);
        o.font.weight = p.w(4);
        o.font.italic = p.u8(10);
        o.font.underline = p.u8(11);
        o.font.strikeOut = p.u8(12);
        const Bytes face = p.from(18);
        qsizetype n = 0;
        while (n < 32 && face.has(n, 1) && face.u8(n) != 0)
            ++n;
        o.font.face = fromCp1252(face.sub(0, n).view());
        create(std::move(o));
        break;
    }
    case CreatePalette:
    case CreateRegion:
        // Palettes and regions are not drawn but still take a place in the table.
        create(Object{});
        break;
    case SelectObject:
        if (p.has(0, 2))
            select(p.u16(0));
        break;
    case DeleteObject:
        // Deleting empties the place, and create() reuses it for the next object.
        if (p.has(0, 2) && p.u16(0) < m_objects.size())
            m_objects[p.u16(0)].reset();
        break;
    default:
        break; // records that do not draw here are skipped
    }
    return true;
}

} // namespace

// Only the headers are checked; no record is read.
bool isMetafile(QByteArrayView bytes)
{
    return readHeader(Bytes(reinterpret_cast<const uchar*>(bytes.data()), bytes.size())).ok;
}

QSize naturalSize(QByteArrayView bytes)
{
    const Bytes b(reinterpret_cast<const uchar*>(bytes.data()), bytes.size());
    const Header h = readHeader(b);
    return h.ok ? naturalPixels(b, h) : QSize();
}

QImage render(QByteArrayView bytes)
{
    const QSize size = naturalSize(bytes);
    // An empty natural size, as for a file with neither a box nor a window extent, gives a null
    // image.
    return size.isEmpty() ? QImage() : render(bytes, size);
}

QImage render(QByteArrayView bytes, QSize size)
{
    const Bytes b(reinterpret_cast<const uchar*>(bytes.data()), bytes.size());
    const Header h = readHeader(b);
    // A requested size beyond kMaxSide on either side is refused, not scaled.
    if (!h.ok || size.isEmpty() || size.width() > kMaxSide || size.height() > kMaxSide)
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // Starts transparent, so every pixel no record touches keeps alpha 0.
    image.fill(Qt::transparent);
    {
        // The inner scope destroys the player, ending its painter on the image, before the image
        // is returned.
        Player player(image, h, b);
        forEachRecord(b, h.firstRecord, [&](quint16 function, const Bytes& p) { return player.play(function, p); });
    }
    return image;
}

} // namespace wk::wmf
