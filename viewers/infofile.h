#pragma once

#include "questionfields.h"

#include <array>
#include <type_traits>

namespace wk {

// Question file of type 0: an information page of up to five pages, each
// with text, an optional picture and an extra text shown while the mouse is
// pressed on the picture. The fields of pages 2 to 5 other than their
// picture names exist only when the page count is 2 or more.
struct InfoPage {
    struct Page {
        QString text;
        QString picture;       // empty = no picture
        QString extraText;
        Value pictureTop;      // twips; 0 = the default place
    };

    QString titleLine;
    Value pageCount;           // below 2 means one page
    QString unusedText;
    Value colourScheme;        // 1 blue, 2 light grey, 3 red, 4 green; others blue
    Value baseFontSize;
    Value fontSwitch;          // 1 = Courier New
    int reserved10 = 0;
    QString reserved12;
    std::array<Page, 5> pages;
    std::array<int, 6> reserved21to26{};
    QString reserved35;
    QString reserved36;

    bool hasMorePages() const { return pageCount.toNumber() >= 2; }
    // Pages the window shows: 1 to 5.
    int shownPages() const;
};

template <class Q, class V>
    requires std::is_same_v<std::remove_const_t<Q>, InfoPage>
void visitFields(Q& q, V& v)
{
    v.title("Titelzeile", q.titleLine);
    v.value("Seitenzahl", q.pageCount);
    v.scrambled("frei 3", q.unusedText);
    v.endRecord();
    v.scrambled("Seite 1 Text", q.pages[0].text);
    v.text("Seite 1 Bild", q.pages[0].picture);
    v.scrambled("Seite 1 Zusatztext", q.pages[0].extraText);
    v.endRecord();
    v.value("Farben", q.colourScheme);
    v.value("Schriftgröße", q.baseFontSize);
    v.value("Courier", q.fontSwitch);
    v.integer("frei 10", q.reserved10);
    v.value("Seite 1 Bildhöhe", q.pages[0].pictureTop);
    v.text("frei 12", q.reserved12);
    v.endRecord();
    for (int k = 1; k < 5; ++k)
        v.text("Seite " + QByteArray::number(k + 1) + " Bild", q.pages[k].picture);
    v.endRecord();
    if (!q.hasMorePages())
        return;
    for (int k = 1; k < 5; ++k)
        v.value("Seite " + QByteArray::number(k + 1) + " Bildhöhe", q.pages[k].pictureTop);
    v.endRecord();
    for (int k = 0; k < 6; ++k)
        v.integer(qf::numbered("frei", 21 + k), q.reserved21to26[k]);
    v.endRecord();
    for (int k = 1; k < 5; ++k)
        v.scrambled("Seite " + QByteArray::number(k + 1) + " Text", q.pages[k].text);
    v.endRecord();
    for (int k = 1; k < 5; ++k)
        v.scrambled("Seite " + QByteArray::number(k + 1) + " Zusatztext", q.pages[k].extraText);
    v.endRecord();
    v.text("frei 35", q.reserved35);
    v.text("frei 36", q.reserved36);
    v.endRecord();
}

inline constexpr qf::Numbering kInfoNumbering = qf::Numbering::WithTitle;

qf::ReadResult<InfoPage> readInfoPage(const QByteArray& bytes);
QByteArray writeInfoPage(const InfoPage& q, QString* error = nullptr);

} // namespace wk
