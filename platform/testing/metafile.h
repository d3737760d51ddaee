#pragma once

// Windows metafiles written record by record, the way drawing programs store
// them: for the metafile player's tests and as the start of its fuzzer's corpus.

#include <QByteArray>
#include <QtGlobal>

#include <initializer_list>

namespace wk::testing {

class Metafile {
public:
    Metafile& record(quint16 function, std::initializer_list<int> words, QByteArray tail = {})
    {
        if (tail.size() % 2)
            tail.append('\0');
        put32(m_records, quint32(3 + words.size() + tail.size() / 2));
        put16(m_records, function);
        for (int w : words)
            put16(m_records, quint16(w));
        m_records.append(tail);
        return *this;
    }
    // A record whose size field is given as is.
    Metafile& raw(quint32 sizeWords, quint16 function, std::initializer_list<int> words)
    {
        put32(m_records, sizeWords);
        put16(m_records, function);
        for (int w : words)
            put16(m_records, quint16(w));
        return *this;
    }
    static int low(quint32 v) { return int(v & 0xFFFF); }
    static int high(quint32 v) { return int(v >> 16); }
    Metafile& brush(int style, quint32 rgb, int hatch = 0)
    {
        return record(0x02FC, {style, low(rgb), high(rgb), hatch});
    }
    Metafile& pen(int style, int width, quint32 rgb) { return record(0x02FA, {style, width, 0, low(rgb), high(rgb)}); }
    Metafile& select(int index) { return record(0x012D, {index}); }
    Metafile& window(int x, int y, int w, int h) { return record(0x020B, {y, x}).record(0x020C, {h, w}); }
    Metafile& rectangle(int l, int t, int r, int b) { return record(0x041B, {b, r, t, l}); }
    Metafile& ellipse(int l, int t, int r, int b) { return record(0x0418, {b, r, t, l}); }

    QByteArray bytes(bool placeable, std::initializer_list<int> box = {0, 0, 1000, 500}, int inch = 1000,
                     int objects = 8) const
    {
        QByteArray out;
        if (placeable) {
            put32(out, 0x9AC6CDD7);
            put16(out, 0);
            for (int v : box)
                put16(out, quint16(v));
            put16(out, quint16(inch));
            put32(out, 0);
            put16(out, 0); // checksum, not checked
        }
        QByteArray records = m_records;
        put32(records, 3);
        put16(records, 0); // end
        put16(out, 1);
        put16(out, 9);
        put16(out, 0x0300);
        put32(out, quint32((18 + records.size()) / 2));
        put16(out, quint16(objects));
        put32(out, 0);
        put16(out, 0);
        out.append(records);
        return out;
    }

    static void put16(QByteArray& a, quint16 v)
    {
        a.append(char(v & 0xFF));
        a.append(char(v >> 8));
    }
    static void put32(QByteArray& a, quint32 v)
    {
        put16(a, quint16(v & 0xFFFF));
        put16(a, quint16(v >> 16));
    }

private:
    QByteArray m_records;
};

constexpr quint32 kMetafileRed = 0x0000FF, kMetafileBlue = 0xFF0000, kMetafileGreen = 0x00FF00;

// A red square, a blue ellipse and, in the table place the deleted red brush
// left free, a green triangle.
inline QByteArray metafileShapes()
{
    return Metafile()
        .window(0, 0, 1000, 500)
        .brush(0, kMetafileRed)  // 0
        .pen(5, 0, 0)            // 1: no outline
        .select(0)
        .select(1)
        .rectangle(100, 100, 400, 400)
        .brush(0, kMetafileBlue) // 2
        .select(2)
        .ellipse(500, 50, 900, 450)
        .record(0x01F0, {0})     // delete the red brush
        .brush(0, kMetafileGreen) // takes place 0 again
        .select(0)
        .record(0x0324, {3, 900, 300, 990, 300, 945, 480})
        .bytes(true);
}

// A 2 x 2 bitmap of 24 bits stored bottom row first: bottom red, green; top
// blue, white.
inline QByteArray metafileDib()
{
    QByteArray dib;
    const auto put = [&dib](quint32 v, int n) {
        for (int i = 0; i < n; ++i)
            dib.append(char((v >> (8 * i)) & 0xFF));
    };
    put(40, 4);
    put(2, 4);
    put(2, 4);
    put(1, 2);
    put(24, 2);
    for (int i = 0; i < 6; ++i)
        put(0, 4);
    put(0xFF0000, 3); // rows end on four bytes; a pixel is written B, G, R
    put(0x00FF00, 3);
    put(0, 2);
    put(0x0000FF, 3);
    put(0xFFFFFF, 3);
    put(0, 2);
    return dib;
}

// The logical font of a CreateFontIndirect record.
inline QByteArray metafileFont(const char* faceName, int height, int weight)
{
    QByteArray face(faceName);
    face.resize(32, '\0');
    QByteArray font;
    for (int w : {height, 0, 0, 0, weight})
        font.append(char(w & 0xFF)).append(char((w >> 8) & 0xFF));
    font.append(QByteArray(8, '\0')).append(face);
    return font;
}

} // namespace wk::testing
