// The shared window parts as the pupil sees them: the 3-D command button in
// each of its states, and a built-in picture drawn at its place.
#include "artpicture.h"
#include "forms.h"
#include "pressable.h"
#include "shots.h"
#include "threed.h"
#include "twips.h"

#include <QAccessible>
#include <QApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

using namespace wk;

namespace {

// Both edges of the area are included, and the area must lie inside the image. Only exact matches
// count, so antialiased edge pixels are left out.
int countPixels(const QImage& image, const QRect& area, const QColor& colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

} // namespace

class ToolkitTest : public QObject {
    Q_OBJECT

private slots:
    void commandButtonLook_data()
    {
        // Each row gives the button's state, the fore colour that is set, and the colour its
        // caption must appear in.
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<QColor>("fore");
        QTest::addColumn<QColor>("caption"); // the colour the caption is drawn in
        QTest::newRow("raised") << true << false << false << QColor(Qt::black) << QColor(Qt::black);
        QTest::newRow("fore colour") << true << false << false << QColor(0, 0, 255) << QColor(0, 0, 255);
        // The button is not focused before the press; the press itself gives it the focus, because
        // SSCommand uses StrongFocus.
        QTest::newRow("pressed (a click takes the focus)") << true << true << true << QColor(0, 128, 0) << QColor(0, 128, 0);
        // A disabled caption is grey whatever fore colour is set.
        QTest::newRow("disabled greys the caption") << false << false << false << QColor(0, 0, 255)
                                                    << QColor(0x80, 0x80, 0x80);
        QTest::newRow("focused") << true << false << true << QColor(Qt::black) << QColor(Qt::black);
    }
    void commandButtonLook()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, pressed);
        QFETCH(bool, focused);
        QFETCH(QColor, fore);
        QFETCH(QColor, caption);

        QWidget window;
        window.resize(200, 100);
        auto* button = new SSCommand(&window, QStringLiteral("Weiter"));
        button->setGeometry(20, 20, 120, 44);
        button->setForeColor(fore);
        button->setEnabled(enabled);
        QFont bold = button->font(); // a caption of solid strokes, not only their antialiased edges
        bold.setPixelSize(24);
        bold.setBold(true);
        button->setFont(bold);
        // A second button that takes the focus whenever the first must be shown without it.
        auto* other = new SSCommand(&window, QStringLiteral("Tipp"));
        other->setGeometry(20, 70, 60, 24);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        (focused && !pressed ? button : other)->setFocus();
        // QTRY waits for the focus change to arrive.
        QTRY_COMPARE(button->hasFocus(), focused && !pressed);
        // The button is held down while it is grabbed, so isDown() draws the sunken bevel; it is
        // released after the shot.
        if (pressed)
            QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
        const QImage shot = button->grab().toImage();
        if (pressed)
            QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
        wk::testing::saveShot(*button, QStringLiteral("command-%1").arg(QTest::currentDataTag()));

        // The exact face, light and shadow colours of threed.cpp; the comparisons below are exact.
        const QColor light(255, 255, 255), shadow(0x40, 0x40, 0x40), face(0xc0, 0xc0, 0xc0);
        const QColor upperLeft = pressed ? shadow : light;
        const QColor lowerRight = pressed ? light : shadow;
        const int w = shot.width(), h = shot.height();
        // Two pixels deep at the middle of each edge, the width of kBevel. When pressed, light and
        // shadow swap sides.
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(shot.pixelColor(w / 2, i), upperLeft);
            QCOMPARE(shot.pixelColor(i, h / 2), upperLeft);
            QCOMPARE(shot.pixelColor(w / 2, h - 1 - i), lowerRight);
            QCOMPARE(shot.pixelColor(w - 1 - i, h / 2), lowerRight);
        }
        // Column 5 lies inside the bevel, to the left of the centred caption, so it shows the
        // plain face.
        QCOMPARE(shot.pixelColor(5, h / 2), face);

        // The caption stands in its colour in the middle, and only there.
        const QRect middle(10, 8, w - 20, h - 16);
        // More than 20 pixels, so a solid caption is required, not just a few matching edge
        // pixels.
        QVERIFY2(countPixels(shot, middle, caption) > 20, qPrintable(caption.name()));
        // When disabled, the set fore colour must not show anywhere.
        if (caption != fore)
            QCOMPARE(countPixels(shot, shot.rect(), fore), 0);

        // Focus shows as a dotted frame just inside the bevel.
        const int dots = countPixels(shot, QRect(3, 3, w - 6, 1), Qt::black);
        // Row 3 is the top edge of the focus frame: SSCommand draws all.adjusted(3,3,-4,-4), which
        // a 1-pixel pen spreads over w-6 columns.
        QCOMPARE(dots > 10, focused);
        if (focused)
            QVERIFY(dots < w - 6); // dotted, not a line
    }

    // The pictures and words that act: a click presses them without taking
    // the focus; Tab gives it, with a ring only then, and Space or Return
    // presses; a screen reader sees a named button with a press action.
    void picturesAndWordsThatAct()
    {
        QWidget window;
        window.resize(300, 120);
        // The ring's white outer line must stand out against the black.
        window.setStyleSheet(QStringLiteral("background: black"));
        auto* before = new SSCommand(&window, QStringLiteral("Vorher"));
        before->setGeometry(200, 10, 90, 30);
        auto* picture = new ArtPicture(&window);
        picture->setArt(QStringLiteral("lesson1"));
        picture->setGeometry(10, 10, 80, 60);
        picture->setPressable(true);
        picture->setAccessibleName(QStringLiteral("Lektion 1: Winkel"));
        auto* word = new PressLabel(QStringLiteral("Hilfe"), &window);
        word->setGeometry(100, 10, 80, 30);
        word->setPressable(true);
        auto* shown = new ArtPicture(&window); // a picture that only shows
        shown->setArt(QStringLiteral("teacher"));
        shown->setGeometry(100, 50, 40, 40);
        shown->setAccessibleName(QStringLiteral("Lehrer"));
        // The tab order runs from before to picture to word.
        QWidget::setTabOrder(before, picture);
        QWidget::setTabOrder(picture, word);
        int pictureClicks = 0, wordClicks = 0;
        connect(picture, &ArtPicture::clicked, this, [&] { ++pictureClicks; });
        connect(word, &PressLabel::clicked, this, [&] { ++wordClicks; });
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        // The unfocused look that later grabs are compared against.
        const QImage plain = picture->grab().toImage();
        QTest::mouseClick(picture, Qt::LeftButton);
        QCOMPARE(pictureClicks, 1);
        // Its Tab-only focus policy keeps a click from taking the focus.
        QVERIFY(!picture->hasFocus());
        QCOMPARE(picture->grab().toImage(), plain); // nothing new for the mouse

        // The focus starts on before by mouse, so only the Tab key that follows makes the keyboard
        // the last input.
        before->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        QVERIFY(picture->hasFocus());
        const QImage ringed = picture->grab().toImage();
        // At half the picture's height, column 0 is the white outer ring and column 1 the black
        // one.
        QCOMPARE(ringed.pixelColor(0, 30), QColor(Qt::white));
        QCOMPARE(ringed.pixelColor(1, 30), QColor(Qt::black));
        QTest::keyClick(picture, Qt::Key_Space);
        QTest::keyClick(picture, Qt::Key_Return);
        // The mouse click plus one press each for Space and Return.
        QCOMPARE(pictureClicks, 3);
        QTest::keyClick(picture, Qt::Key_Tab);
        QVERIFY(word->hasFocus());
        QTest::keyClick(word, Qt::Key_Enter);
        QCOMPARE(wordClicks, 1);
        // After the focus leaves, the picture repaints exactly as it did before it had the focus.
        QCOMPARE(picture->grab().toImage(), plain); // the ring went with the focus
        QTest::keyClick(word, Qt::Key_Tab);
        // shown was never made pressable, so its focus policy stays NoFocus and Tab passes it by.
        QVERIFY(!shown->hasFocus()); // what only shows takes no focus

        struct Case {
            QWidget* widget;
            QAccessible::Role role;
            const char* name;
            bool press;
        } cases[] = {
            {picture, QAccessible::Button, "Lektion 1: Winkel", true},
            {word, QAccessible::Button, "Hilfe", true},
            {shown, QAccessible::Graphic, "Lehrer", false},
        };
        for (const Case& c : cases) {
            QAccessibleInterface* control = QAccessible::queryAccessibleInterface(c.widget);
            QCOMPARE(control->role(), c.role);
            QCOMPARE(control->text(QAccessible::Name), QString::fromUtf8(c.name));
            QAccessibleActionInterface* actions = control->actionInterface();
            // A picture that only shows has no press action; a missing action interface also
            // counts as none.
            QCOMPARE(actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction()), c.press);
        }
        // A press by a screen reader reaches clicked, just as a key does.
        QAccessible::queryAccessibleInterface(word)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        QCOMPARE(wordClicks, 2);
    }

    // Return presses a focused command button as Space does; a blinking
    // caption blinks on the screen only, the name stays.
    void commandButtonReturnAndBlink()
    {
        QWidget window;
        auto* button = new SSCommand(&window, QStringLiteral("Weiter"));
        button->setGeometry(10, 10, 100, 40);
        int clicks = 0;
        connect(button, &QPushButton::clicked, this, [&] { ++clicks; });
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        button->setFocus();
        // SSCommand clicks on the Return press itself. Space goes to QPushButton, which clicks on
        // the release that keyClick also sends.
        QTest::keyClick(button, Qt::Key_Return);
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(clicks, 2);

        const QImage lit = button->grab().toImage();
        // Hiding the caption only changes what is painted; text() is untouched, so the accessible
        // name stays.
        button->setCaptionShown(false);
        QVERIFY(button->grab().toImage() != lit);
        QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name), QStringLiteral("Weiter"));
        button->setCaptionShown(true);
        // Showing it again gives back the very same pixels.
        QCOMPARE(button->grab().toImage(), lit);
    }

    // A text box's scroll bar: the classic bevelled arrows and thumb, as wide
    // as the zoom makes it.
    void classicScrollBarGrowsWithTheZoom()
    {
        int widths[2] = {};
        for (int z = 0; z < 2; ++z) {
            // The zoom is global; it is reset to 1 after the loop.
            Twips::setZoom(z == 0 ? 1.0 : 1.7);
            QPlainTextEdit box;
            box.resize(300, 200);
            box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            useClassicLook(&box);
            box.setPlainText(QStringLiteral("Zeile\n").repeated(100));
            box.show();
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            QScrollBar* bar = box.verticalScrollBar();
            widths[z] = bar->width();
            const QImage shot = bar->grab().toImage();
            wk::testing::saveShot(*bar, QStringLiteral("scrollbar-%1").arg(z));

            // The up arrow: a raised button with a black arrow pointing up.
            const QRect up(0, 0, bar->width(), bar->width());
            QCOMPARE(shot.pixelColor(1, 1), QColor(Qt::white));
            QCOMPARE(shot.pixelColor(up.right(), up.bottom()), QColor(Qt::black));
            int tipRow = -1, baseRow = -1;
            for (int y = 0; y < up.height(); ++y) {
                // Removes the bevel's black from each row: the last row is fully black (the bottom
                // edge), and every other row has a single black pixel at the right edge. What is
                // left is the arrow.
                const int dark = countPixels(shot, QRect(0, y, up.width(), 1), Qt::black) - (y == up.bottom() ? up.width() : 1);
                if (dark > 0 && tipRow < 0)
                    tipRow = y;
                if (dark > 0)
                    baseRow = y;
            }
            QVERIFY(tipRow > 0 && baseRow > tipRow);
            // A narrower tip row than base row means the arrow points up.
            QVERIFY(countPixels(shot, QRect(0, tipRow, up.width(), 1), Qt::black)
                    < countPixels(shot, QRect(0, baseRow, up.width(), 1), Qt::black));
            // The thumb stands raised just below it, the track below is flat.
            QCOMPARE(shot.pixelColor(bar->width() / 2, up.bottom() + 2), QColor(Qt::white));
            QCOMPARE(shot.pixelColor(bar->width() / 2, shot.height() / 2), QColor(0xe0, 0xe0, 0xe0));
        }
        Twips::setZoom(1.0);
        // At least 1.5 times, below the 1.7 zoom, to leave room for rounding.
        QVERIFY2(widths[1] >= widths[0] * 1.5, qPrintable(QStringLiteral("%1 %2").arg(widths[0]).arg(widths[1])));
    }

    void artPictureDrawsItsDrawingAtItsPlace()
    {
        QWidget window;
        window.resize(300, 200);
        QPalette background = window.palette();
        // Wherever the picture draws nothing, the magenta shows through.
        background.setColor(QPalette::Window, Qt::magenta);
        window.setPalette(background);
        window.setAutoFillBackground(true);
        auto* picture = new ArtPicture(&window);
        picture->setGeometry(10, 10, 180, 150);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Nothing named: the window shows through.
        QImage shot = window.grab(picture->geometry()).toImage();
        QCOMPARE(countPixels(shot, shot.rect(), Qt::magenta), shot.width() * shot.height());

        picture->setArt(QStringLiteral("teacher"));
        const QImage drawn = artImage(QStringLiteral("teacher"), picture->size());
        QCOMPARE(drawn.size(), picture->size());
        // Converted to the same format as expected so that QCOMPARE compares the pixels.
        shot = window.grab(picture->geometry()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The drawing is painted over magenta, so transparent parts blend just as they do on the
        // window.
        QImage expected(picture->size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::magenta);
        {
            QPainter painter(&expected);
            painter.drawImage(0, 0, drawn);
        }
        QCOMPARE(shot, expected);
        // Less than nine tenths magenta, so an empty or almost empty drawing cannot pass the
        // comparison.
        QVERIFY(countPixels(shot, shot.rect(), Qt::magenta) < shot.width() * shot.height() * 9 / 10);

        // A new size draws the drawing anew at that size.
        picture->resize(90, 75);
        QCOMPARE(picture->image().size(), QSize(90, 75));
        // An unknown name gives a null image.
        QVERIFY(artImage(QStringLiteral("kein Bild"), picture->size()).isNull());
    }
};

QTEST_MAIN(ToolkitTest)
#include "toolkit_tests.moc"
