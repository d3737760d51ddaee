/*
 * Drives the picture viewers frmbild and frmbild3 and the sizing helpers in viewer:: against
 * pictures written into a fresh temporary question folder. Sizes are in twips, and Twips converts
 * them to pixels for geometry checks. The helpers fix the opening size, the window layout and the
 * zoom steps, and the window tests check the same numbers on real widgets. Modal viewers opened
 * through the show functions are examined by whenModal, whose zero-delay timer runs inside the
 * modal loop and closes the window afterwards.
 */
#include "picture.h"
#include "pictureviewers.h"
#include "programstate.h"
#include "recordingprompt.h"
#include "threed.h"
#include "twips.h"
#include "viewerlayout.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace wk;

class PictureViewersTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Resetting the unique_ptr destroys the previous QTemporaryDir, and with it its files, so
        // each test starts from an empty folder.
        m_dir = std::make_unique<QTemporaryDir>();
        m_state = ProgramState{};
        m_state.lesson.questionFolder = m_dir->path() + u'\\';
        m_prompt = RecordingPrompt{};
    }
    // Fails the test if any window it opened is still alive.
    void cleanup() { QCOMPARE(QApplication::topLevelWidgets().size(), 0); }

    // Portraits scale to 3200 high, growing if smaller. Landscapes wider than 3600 scale to 3600
    // wide and keep their ratio (6000 x 3000 to 3600 x 1800). Squares and narrower landscapes keep
    // their size.
    void openingSize_data()
    {
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QSize>("opened");
        QTest::newRow("portrait goes to 3200 high") << QSize(1000, 2000) << QSize(1600, 3200);
        QTest::newRow("small portrait grows to 3200") << QSize(300, 600) << QSize(1600, 3200);
        QTest::newRow("wide landscape goes to 3600 wide") << QSize(6000, 3000) << QSize(3600, 1800);
        QTest::newRow("landscape up to 3600 keeps its size") << QSize(2000, 1500) << QSize(2000, 1500);
        QTest::newRow("square keeps its size, however large") << QSize(5000, 5000) << QSize(5000, 5000);
        QTest::newRow("empty picture stays empty") << QSize(0, 0) << QSize(0, 0);
    }
    void openingSize()
    {
        QFETCH(QSize, natural);
        QFETCH(QSize, opened);
        QCOMPARE(viewer::openingSize(natural), opened);
    }

    // The window is the picture width plus 200, but at least 2650, and 600 + picture + caption +
    // 500 high: 3000 x 1500 with a 300 caption gives 3200 x 2900. It goes to the corner only
    // beyond 70 % in either direction, so 6301 does and 6300 does not.
    void fitLayout_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("captionHeight");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("toCorner");
        // On a screen of 12000 x 9000 twips, 70 % are 8400 x 6300.
        QTest::newRow("small picture without caption is 2650 wide") << QSize(600, 400) << 0 << QSize(2650, 1500) << false;
        QTest::newRow("caption under the picture adds its height") << QSize(3000, 1500) << 300 << QSize(3200, 2900) << false;
        QTest::newRow("just at 70 % of the height stays") << QSize(3000, 5200) << 0 << QSize(3200, 6300) << false;
        QTest::newRow("taller than 70 % goes to the corner") << QSize(3000, 5201) << 0 << QSize(3200, 6301) << true;
        QTest::newRow("wider than 70 % goes to the corner") << QSize(8201, 1000) << 0 << QSize(8401, 2100) << true;
    }
    void fitLayout()
    {
        QFETCH(QSize, picture);
        QFETCH(int, captionHeight);
        QFETCH(QSize, window);
        QFETCH(bool, toCorner);
        const viewer::FitLayout layout = viewer::fit(picture, captionHeight, QSize(12000, 9000));
        // The picture sits at (100, 600), with the caption straight under it at the same width.
        QCOMPARE(layout.picture, QRect(QPoint(100, 600), picture));
        QCOMPARE(layout.caption, QRect(100, 600 + picture.height(), picture.width(), captionHeight));
        QCOMPARE(layout.window, window);
        QCOMPARE(layout.toCorner, toCorner);
    }

    // Each step multiplies by 1.41 or 0.709, rounds and moves steps by one; a sixth step the same
    // way returns nothing and leaves the count at 5 or -5.
    void zoomStepsStopAtFiveEachWay()
    {
        for (bool enlarge : {true, false}) {
            int steps = 0;
            QSize size(1600, 3200);
            const double factor = enlarge ? 1.41 : 0.709;
            for (int i = 1; i <= 5; ++i) {
                const auto next = viewer::zoomStep(steps, size, enlarge);
                QVERIFY(next);
                QCOMPARE(*next, QSize(qRound(size.width() * factor), qRound(size.height() * factor)));
                size = *next;
                QCOMPARE(steps, enlarge ? i : -i);
            }
            QVERIFY(!viewer::zoomStep(steps, size, enlarge));
            QCOMPARE(steps, enlarge ? 5 : -5);
            // The way back is open.
            QVERIFY(viewer::zoomStep(steps, size, !enlarge));
            QCOMPARE(steps, enlarge ? 4 : -4);
        }
        // A step that would leave the 16-bit size range does nothing at all.
        int steps = 2;
        // 24000 x 1.41 would be 33840, so the step is refused and steps keeps its value.
        QVERIFY(!viewer::zoomStep(steps, QSize(24000, 1000), true));
        QCOMPARE(steps, 2);
    }

    void previewPictureOpensFitsAndZooms()
    {
        writePicture("DREIECK.BMP", QSize(200, 100)); // 3000 x 1500 twips: kept
        m_state.previewPicture = "dreieck.bmp";
        m_state.previewCaption = "Ein gleichschenkliges Dreieck";
        frmbild window(m_state, m_prompt);
        // The lowercase name in previewPicture must still find the file written as DREIECK.BMP.
        window.load();
        QCOMPARE(window.windowTitle(), QStringLiteral("Bildbetrachter"));
        QCOMPARE(window.pictureTwips(), QSize(3000, 1500));
        QCOMPARE(window.pic1()->geometry(), Twips::rect(100, 600, 3000, 1500));
        QVERIFY(!window.lblPic1()->isHidden());
        QCOMPARE(window.lblPic1()->text(), QStringLiteral("Ein gleichschenkliges Dreieck"));
        // The caption starts right under the picture, at 600 + 1500 = 2100 twips.
        QCOMPARE(window.lblPic1()->geometry().top(), Twips::px(2100));
        QCOMPARE(window.lblPic1()->width(), Twips::px(3000));
        const int captionTwips = Twips::toTwips(window.lblPic1()->height());
        QVERIFY(captionTwips > 0);
        // The window is the picture width plus 200 wide, and the caption's bottom plus 500 high.
        QCOMPARE(window.windowTwips(), QSize(3200, 2100 + captionTwips + 500));
        // The viewer opens near the main menu's corner and a fit leaves it there.
        const QPoint opened = window.pos();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(opened, screen.topLeft()
                             + Twips::pos((Twips::toTwips(screen.width()) - 9600) / 2 + 50,
                                          (Twips::toTwips(screen.height()) - 7200) / 2 + 100));

        // One step gives 3000 x 1.41 = 4230 by 1500 x 1.41 = 2115, and the window widens to 4230 +
        // 200.
        QTest::mouseClick(window.cmdZoomplus(), Qt::LeftButton);
        QCOMPARE(window.zoomSteps(), 1);
        QCOMPARE(window.pictureTwips(), QSize(4230, 2115));
        QCOMPARE(window.windowTwips().width(), 4430);
        // Only four of these five calls take effect, because the counter stops at 5.
        for (int i = 0; i < 5; ++i)
            window.zoomIn();
        QCOMPARE(window.zoomSteps(), 5);
        QCOMPARE(window.pos(), screen.topLeft()); // far beyond 70 % of the screen
        const QSize largest = window.pictureTwips();
        window.zoomIn();
        QCOMPARE(window.pictureTwips(), largest);

        m_state.handedOver = true; // closing resets whatever was handed over
        m_state.handedOverCaption = "alt";
        // Besides clearing what was handed over, reject resets the zoom counter.
        window.reject();
        QCOMPARE(window.zoomSteps(), 0);
        QVERIFY(!m_state.handedOver);
        QVERIFY(m_state.handedOverCaption.isEmpty());
    }

    void previewPictureFailuresAreSilent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing file") << "FEHLT.BMP";
        QTest::newRow("picture store name") << "001XX.BMP";
        QTest::newRow("damaged file") << "KAPUTT.BMP";
    }
    // Every row writes both the damaged file and the store-named picture, whatever name it then
    // asks for. On any failure the window keeps its default 5000 x 5500, hides the caption,
    // ignores zoom and shows no message.
    void previewPictureFailuresAreSilent()
    {
        QFETCH(QString, name);
        QFile damaged(m_dir->filePath("KAPUTT.BMP"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("BM not really");
        damaged.close();
        writePicture("001XX.BMP", QSize(20, 20)); // exists, but store names never load from files
        m_state.previewPicture = name;
        m_state.previewCaption = "Text";
        frmbild window(m_state, m_prompt);
        window.load();
        QVERIFY(!window.hasPicture());
        QCOMPARE(window.windowTwips(), QSize(5000, 5500));
        QVERIFY(window.lblPic1()->isHidden());
        window.zoomIn();
        QCOMPARE(window.zoomSteps(), 0);
        QVERIFY(m_prompt.entries().isEmpty());
    }

    // A handed-over picture brings its own image, twips size and caption, so previewPicture and
    // previewCaption are ignored. The width 2650 is the minimum, since 1500 + 200 is less.
    // handedOver is set while the window is open and cleared, with handedOverCaption, once Esc
    // closes it.
    void handedOverPictureTakesOnlyTheCaption()
    {
        m_state.previewPicture = "ANDERES.BMP";
        m_state.previewCaption = "nicht dieser";
        QImage own(40, 30, QImage::Format_RGB32);
        own.fill(Qt::darkBlue);
        bool opened = false;
        whenModal([&](QWidget* modal) {
            auto* window = qobject_cast<frmbild*>(modal);
            QVERIFY(window);
            opened = true;
            QCOMPARE(window->windowTitle(), QStringLiteral("Bildbetrachter"));
            QCOMPARE(window->lblPic1()->text(), QStringLiteral("Bild 3"));
            QCOMPARE(window->pictureTwips(), QSize(1500, 1125));
            QCOMPARE(window->pic1()->geometry(), Twips::rect(100, 600, 1500, 1125));
            QCOMPARE(window->windowTwips().width(), 2650);
            QVERIFY(m_state.handedOver);
            QTest::keyClick(window, Qt::Key_Escape);
        });
        // The window runs modally, and the check queued above runs inside that loop, so opened is
        // already set when this returns.
        showHandedOverPicture(m_state, m_prompt, nullptr, QString(), own, QSize(1500, 1125), "Bild 3");
        QVERIFY(opened);
        QVERIFY(!m_state.handedOver);
        QVERIFY(m_state.handedOverCaption.isEmpty());
    }

    // A picture made from a drawing is drawn anew at every size the viewer
    // shows it, so the enlarged view is as sharp as the drawing: its
    // dividing line between red and white stays one step wide, where the
    // 8-pixel bitmap stretched would smear it over many pixels.
    void enlargedDrawingStaysSharpAtEverySize()
    {
        // An 8 x 8 bitmap, left half red and right half white.
        QImage coarse(8, 8, QImage::Format_RGB32);
        coarse.fill(Qt::white);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 4; ++x)
                coarse.setPixelColor(x, y, Qt::red);
        QVERIFY(coarse.save(m_dir->filePath("HALB.BMP"), "BMP"));
        // The drawing lies beside the bitmap under its name plus ".svg" and has the same two
        // halves; preserveAspectRatio none lets it stretch to any size.
        QFile drawing(m_dir->filePath("HALB.BMP.svg"));
        QVERIFY(drawing.open(QIODevice::WriteOnly));
        drawing.write("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 8 8' preserveAspectRatio='none'>"
                      "<rect width='8' height='8' fill='#fff'/><rect width='4' height='8' fill='#f00'/></svg>");
        drawing.close();
        const QString path = m_state.lesson.questionFolder + "HALB.BMP";
        // Counts the columns on the middle row that are neither pure red nor pure white, which is
        // the width of the blurred edge.
        const auto blurredColumns = [](const QLabel* label) {
            const QImage shown = label->pixmap().toImage();
            int blurred = 0;
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = shown.pixelColor(x, shown.height() / 2);
                blurred += c != QColor(Qt::red) && c != QColor(Qt::white);
            }
            return blurred;
        };
        int checked = 0;
        whenModal([&](QWidget* modal) {
            auto* window = qobject_cast<frmbild*>(modal);
            QVERIFY(window);
            for (int step = 0; step < 2; ++step) {
                // Checked at the opening size and again after one zoom step; the pixmap must match
                // the label's size each time.
                QCOMPARE(window->pic1()->pixmap().size(), window->pic1()->size());
                QVERIFY2(blurredColumns(window->pic1()) <= 2, qPrintable(QString::number(blurredColumns(window->pic1()))));
                ++checked;
                window->zoomIn();
            }
            QTest::keyClick(window, Qt::Key_Escape);
        });
        showHandedOverPicture(m_state, m_prompt, nullptr, path, loadPicture(path), QSize(3000, 3000), QString());
        QCOMPARE(checked, 2);
    }

    void extraPictureWithHashOpensWithoutTitleOnce()
    {
        writePicture("EXTRA.BMP", QSize(400, 100)); // 6000 x 1500 twips -> 3600 x 900
        m_state.extraPicture = "extra.bmp";
        m_state.extraCaption = "#Sieh dir die Winkel an.";
        frmbild3 window(m_state, m_prompt);
        // load clears extraPicture and extraCaption. A leading '#' is dropped from the shown
        // caption and also leaves the window without a title.
        QVERIFY(window.load());
        QCOMPARE(window.windowTitle(), QString());
        QCOMPARE(window.lblPic1()->text(), QStringLiteral("Sieh dir die Winkel an."));
        // 400 x 100 pixels are 6000 x 1500 twips, wider than 3600, so the picture opens at 3600 x
        // 900.
        QCOMPARE(window.pictureTwips(), QSize(3600, 900));
        QVERIFY(m_state.extraPicture.isEmpty());
        QVERIFY(m_state.extraCaption.isEmpty());
        // Centred once fitted.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(window.geometry().center(), screen.center());

        // After scoring nothing is left to show.
        bool opened = false;
        whenModal([&](QWidget* modal) { opened = modal != nullptr; });
        // Because load cleared the state, a second showExtraPicture opens nothing and says
        // nothing.
        showExtraPicture(m_state, m_prompt, nullptr);
        QCoreApplication::processEvents();
        QVERIFY(!opened);
        QVERIFY(m_prompt.entries().isEmpty());
    }

    void extraPictureWithoutHashKeepsTheTitle()
    {
        writePicture("EXTRA.BMP", QSize(40, 40));
        m_state.extraPicture = "EXTRA.BMP";
        m_state.extraCaption = "Gut gemacht";
        frmbild3 window(m_state, m_prompt);
        QVERIFY(window.load());
        QCOMPARE(window.windowTitle(), QStringLiteral("Bildbetrachter"));
        QCOMPARE(window.lblPic1()->text(), QStringLiteral("Gut gemacht"));
    }

    void extraPictureThatFailsIsReportedAndNotShown()
    {
        // The file does not exist, so one critical message is shown instead of a window.
        m_state.extraPicture = "FEHLT.WMF";
        m_state.extraCaption = "#Vorher";
        bool opened = false;
        whenModal([&](QWidget* modal) { opened = modal != nullptr; });
        showExtraPicture(m_state, m_prompt, nullptr);
        QCoreApplication::processEvents();
        QVERIFY(!opened);
        QCOMPARE(m_prompt.entries().size(), 1);
        QCOMPARE(m_prompt.entries()[0].text, QStringLiteral("Fehler beim Laden"));
        QCOMPARE(m_prompt.entries()[0].icon, PromptIcon::Critical);
        QVERIFY(m_state.extraPicture.isEmpty()); // not reported a second time after scoring
    }

    void clickOnTheExtraPictureStartsZoomingAfresh()
    {
        writePicture("EXTRA.BMP", QSize(100, 200)); // portrait -> 1600 x 3200
        m_state.extraPicture = "EXTRA.BMP";
        m_state.extraCaption = "Text";
        frmbild3 window(m_state, m_prompt);
        window.show();
        QVERIFY(window.load());
        QCOMPARE(window.pictureTwips(), QSize(1600, 3200));
        window.zoomOut();
        window.zoomOut();
        const QSize zoomed = window.pictureTwips();
        QCOMPARE(window.zoomSteps(), -2);

        // A click makes the current size the new start: the counter returns to 0, the size stays,
        // and the caption sits 100 twips under the picture.
        QTest::mouseClick(window.pic1(), Qt::LeftButton);
        QCOMPARE(window.zoomSteps(), 0);
        QCOMPARE(window.pictureTwips(), zoomed);
        QCOMPARE(window.pic1()->geometry(), Twips::rect(100, 600, zoomed.width(), zoomed.height()));
        QCOMPARE(window.lblPic1()->y(), Twips::px(600 + zoomed.height() + 100));
        // From the new start five more steps down are allowed, so the picture gets smaller than
        // after the first two.
        for (int i = 0; i < 5; ++i)
            window.zoomOut();
        QCOMPARE(window.zoomSteps(), -5);
        const QSize smallest = window.pictureTwips();
        QVERIFY(smallest.width() < zoomed.width());
        window.zoomOut();
        QCOMPARE(window.pictureTwips(), smallest);
        window.reject();
        QCOMPARE(window.zoomSteps(), 0);
    }

private:
    // Saves a solid dark green BMP of the given pixel size into the question folder; QVERIFY on
    // failure returns from this helper only.
    void writePicture(const QString& name, QSize pixels)
    {
        QImage image(pixels, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QVERIFY(image.save(m_dir->filePath(name), "BMP"));
    }
    // Runs check on the modal window once it is open (or on nullptr when
    // none opened), then closes whatever is still open.
    void whenModal(std::function<void(QWidget*)> check)
    {
        // A zero-delay single shot runs on the next pass of an event loop, here the viewer's modal
        // loop; with this as context it is dropped if the test object is gone.
        QTimer::singleShot(0, this, [check] {
            QWidget* modal = QApplication::activeModalWidget();
            check(modal);
            if (modal && modal->isVisible())
                modal->close();
        });
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    ProgramState m_state;
    RecordingPrompt m_prompt;
};

QTEST_MAIN(PictureViewersTest)
#include "pictureviewers_tests.moc"
