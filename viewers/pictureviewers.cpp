/*
 * Picture viewer windows on a shared base. PictureViewer places the picture and an optional
 * caption in twips, fits the window to them with viewer::fit and zooms step by step, counting in
 * m_steps. frmbild is the sizable preview window, showing either a handed-over picture or the
 * preview picture named in ProgramState. frmbild3 shows a question's extra picture, and a click on
 * it starts the step count again from the present size. The show functions set the ProgramState
 * fields that load reads, create the window on the stack and run it modally.
 */
#include "pictureviewers.h"

#include "paths.h"
#include "picture.h"
#include "programstate.h"
#include "prompt.h"
#include "threed.h"
#include "twips.h"
#include "vbcolor.h"
#include "viewerlayout.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

namespace wk {

namespace {

const QString kViewerTitle = QStringLiteral("Bildbetrachter");
const QString kLoadFailed = QStringLiteral("Fehler beim Laden");
// The main menu's size: the picture viewer opens near its top left corner.
constexpr int kMenuWidth = 9600;
constexpr int kMenuHeight = 7200;

} // namespace

PictureViewer::PictureViewer(ProgramState& state, Prompt& prompt, QWidget* parent, int zoomMinusLeft,
                             int zoomPlusLeft)
    : WinkoraDialog(state, prompt, 7110, 5715, bgr(0xC0C0C0), parent)
    , m_window(7110, 5715)
{
    setEscapeCloses(true);

    m_cmdEnde = new SSCommand(this, QStringLiteral("OK"));
    m_cmdEnde->setObjectName(QStringLiteral("cmdEnde"));
    placeTwips(m_cmdEnde, 0, 0, 732, 492);
    connect(m_cmdEnde, &QPushButton::clicked, this, &QDialog::accept);

    m_cmdZoomminus = new SSCommand(this, QStringLiteral("Zoom -"));
    m_cmdZoomminus->setObjectName(QStringLiteral("cmdZoomminus"));
    // The zoom buttons' left edges differ between the two windows, so the subclass constructors
    // pass them in.
    placeTwips(m_cmdZoomminus, zoomMinusLeft, 0, 732, 492);
    connect(m_cmdZoomminus, &QPushButton::clicked, this, &PictureViewer::zoomOut);

    m_cmdZoomplus = new SSCommand(this, QStringLiteral("Zoom +"));
    m_cmdZoomplus->setObjectName(QStringLiteral("cmdZoomplus"));
    placeTwips(m_cmdZoomplus, zoomPlusLeft, 0, 732, 492);
    connect(m_cmdZoomplus, &QPushButton::clicked, this, &PictureViewer::zoomIn);
    // The dialog font of the time, so that "Zoom -" fits its narrow button.
    for (SSCommand* button : {m_cmdEnde, m_cmdZoomminus, m_cmdZoomplus})
        button->setFont(sansSerif(8.25));

    m_pic1 = new SharpPicture(this);
    m_pic1->setObjectName(QStringLiteral("Pic1"));

    m_lblPic1 = new QLabel(this);
    m_lblPic1->setObjectName(QStringLiteral("lblPic1"));
    m_lblPic1->setFont(arial(9.75));
    m_lblPic1->setWordWrap(true);
    m_lblPic1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setBackColour(m_lblPic1, QColor(128, 128, 128));
    setTextColour(m_lblPic1, Qt::white);
    m_lblPic1->hide();
}

int PictureViewer::showModal()
{
    // Once a program end is requested the window never opens and reports Rejected.
    if (m_state.endRequested)
        return QDialog::Rejected;
    return exec();
}

void PictureViewer::setPicture(const QString& windowsPath, const QImage& bitmap, QSize twips)
{
    // The same path and an equal cacheKey skip the reload; only the twip size and place change.
    if (windowsPath != m_pic1->picturePath() || bitmap.cacheKey() != m_pic1->bitmap().cacheKey())
        m_pic1->setPicture(windowsPath, bitmap);
    m_picture = twips;
    placeTwips(m_pic1, viewer::kPictureLeft, viewer::kPictureTop, twips.width(), twips.height());
}

bool PictureViewer::loadNamed(const QString& name)
{
    // Names are looked up upper-cased in the lesson's question folder.
    const QString path = pathInFolder(m_state.lesson.questionFolder, name.toUpper());
    const QImage image = loadPicture(path);
    if (image.isNull())
        return false;
    // The pixel size is turned into twips before viewer::openingSize chooses the first size.
    setPicture(path, image, viewer::openingSize(image.size() * Twips::kPerPixel));
    return true;
}

void PictureViewer::setCaption(const QString& text)
{
    m_lblPic1->setText(text);
}

int PictureViewer::captionHeight(int widthTwips) const
{
    // An empty caption takes no room in the layout.
    if (m_lblPic1->text().isEmpty())
        return 0;
    const int pixels = m_lblPic1->heightForWidth(Twips::px(widthTwips));
    // A height of 0 or less from heightForWidth falls back to the label's size hint.
    return Twips::toTwips(pixels > 0 ? pixels : m_lblPic1->sizeHint().height());
}

QSize PictureViewer::screenTwips() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen a 1024 × 768 area is assumed.
    const QSize pixels = screen ? screen->availableGeometry().size() : QSize(1024, 768);
    return {Twips::toTwips(pixels.width()), Twips::toTwips(pixels.height())};
}

void PictureViewer::moveTwips(int left, int top)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint origin = screen ? screen->availableGeometry().topLeft() : QPoint();
    move(origin + Twips::pos(left, top));
}

void PictureViewer::applyWindowSize(QSize twips)
{
    m_window = twips;
    const QSize pixels = Twips::size(twips.width(), twips.height());
    // When the minimum and maximum are equal the window has a fixed size, so only setFixedSize can
    // change it; frmbild lifts both limits and is just resized.
    if (maximumSize() == minimumSize())
        setFixedSize(pixels);
    else
        resize(pixels);
}

void PictureViewer::fit()
{
    // The fitted size is kept so that frmbild3's picture click can return to it.
    m_remembered = m_picture;
    const viewer::FitLayout layout = viewer::fit(m_picture, captionHeight(m_picture.width()), screenTwips());
    placeTwips(m_pic1, layout.picture.x(), layout.picture.y(), layout.picture.width(), layout.picture.height());
    placeTwips(m_lblPic1, layout.caption.x(), layout.caption.y(), layout.caption.width(), layout.caption.height());
    applyWindowSize(layout.window);
    // toCorner sends the window to the screen's top left; otherwise placeFitted decides, which
    // frmbild3 makes centre the window.
    if (layout.toCorner)
        moveTwips(0, 0);
    else
        placeFitted();
    m_lblPic1->setVisible(!m_lblPic1->text().isEmpty());
}

void PictureViewer::zoomIn() { zoom(true); }
void PictureViewer::zoomOut() { zoom(false); }

void PictureViewer::zoom(bool enlarge)
{
    if (!hasPicture())
        return; // nothing to zoom: the step ends quietly
    const auto size = viewer::zoomStep(m_steps, m_picture, enlarge);
    // When zoomStep gives no size, nothing changes: no hiding and no new fit.
    if (!size)
        return;
    // Both are hidden during the change; fit then decides anew whether the caption shows.
    m_pic1->hide();
    m_lblPic1->hide();
    setPicture(m_pic1->picturePath(), m_pic1->bitmap(), *size);
    m_pic1->show();
    fit();
}

frmbild::frmbild(ProgramState& state, Prompt& prompt, QWidget* parent)
    : PictureViewer(state, prompt, parent, 1080, 1800)
{
    setObjectName(QStringLiteral("frmbild"));
    // A sizable tool window with a title but no buttons in it.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Lifting the size limits makes applyWindowSize resize the window instead of fixing its size.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(Twips::size(7110, 5715));
}

void frmbild::load()
{
    const QSize screen = screenTwips();
    // Centres a main-menu-sized area, then offsets by 50 and 100; a 19200 × 10800 screen gives
    // (4850, 1900).
    moveTwips((screen.width() - kMenuWidth) / 2 + 50, (screen.height() - kMenuHeight) / 2 + 100);
    // For a hand-over the caller sets the picture after load, so only the caption is taken here.
    if (m_state.handedOver) {
        setCaption(m_state.handedOverCaption);
    } else {
        setCaption(m_state.previewCaption);
        // The preview starts at 5000 × 5500; if the picture does not load, the window opens at
        // that size without a fit.
        applyWindowSize({5000, 5500});
        if (loadNamed(m_state.previewPicture))
            fit();
    }
    setWindowTitle(kViewerTitle);
}

void frmbild::done(int result)
{
    // Every close clears the hand-over state and the step count, so the next window starts
    // unzoomed.
    m_state.handedOver = false;
    m_state.handedOverCaption.clear();
    m_steps = 0;
    PictureViewer::done(result);
}

frmbild3::frmbild3(ProgramState& state, Prompt& prompt, QWidget* parent)
    : PictureViewer(state, prompt, parent, 960, 1680)
{
    setObjectName(QStringLiteral("frmbild3"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(kViewerTitle);
    pic1()->installEventFilter(this);
}

bool frmbild3::load()
{
    QString caption = m_state.extraCaption;
    // A leading # is a marker, not caption text, and is removed.
    if (caption.startsWith(u'#')) {
        caption.remove(0, 1);
        // Without a caption the window has no title bar, like the question
        // window it opens over.
        setWindowTitle(QString());
        // This runs in load, before showModal, so the frame change applies to a window not yet
        // shown.
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    }
    setCaption(caption);
    const QString name = m_state.extraPicture;
    // Cleared whether or not the picture loads: one extra picture is offered
    // once, and a broken one is reported once.
    m_state.extraPicture.clear();
    m_state.extraCaption.clear();
    if (!loadNamed(name)) {
        m_prompt.message(kLoadFailed, PromptIcon::Critical);
        return false;
    }
    fit();
    return true;
}

void frmbild3::placeFitted()
{
    centre();
}

void frmbild3::done(int result)
{
    m_steps = 0;
    PictureViewer::done(result);
}

bool frmbild3::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release on the picture is taken; everything else goes to the base filter.
    if (watched == pic1() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        pictureClicked();
        return true;
    }
    return PictureViewer::eventFilter(watched, event);
}

void frmbild3::pictureClicked()
{
    // The present size becomes the new starting point for five more steps
    // each way.
    m_steps = 0;
    lblPic1()->setVisible(!lblPic1()->text().isEmpty());
    m_picture = m_remembered;
    placeTwips(pic1(), viewer::kPictureLeft, viewer::kPictureTop, m_picture.width(), m_picture.height());
    // The caption goes 100 twips below the picture.
    lblPic1()->move(Twips::pos(viewer::kPictureLeft, viewer::kPictureTop + m_picture.height() + 100));
}

void showPictureViewer(ProgramState& state, Prompt& prompt, QWidget* parent)
{
    // Forces load's preview branch, whatever an earlier hand-over left in the flag.
    state.handedOver = false;
    frmbild viewer(state, prompt, parent);
    viewer.load();
    viewer.showModal();
}

void showHandedOverPicture(ProgramState& state, Prompt& prompt, QWidget* parent, const QString& windowsPath,
                           const QImage& bitmap, QSize sizeTwips, const QString& caption)
{
    state.handedOver = true;
    state.handedOverCaption = caption;
    frmbild viewer(state, prompt, parent);
    viewer.load();
    // Each side is capped at viewer::kMaxPictureTwips, and the picture set after load takes the
    // place of anything load set.
    viewer.setPicture(windowsPath, bitmap, sizeTwips.boundedTo(QSize(viewer::kMaxPictureTwips, viewer::kMaxPictureTwips)));
    viewer.fit();
    viewer.showModal();
    // Closing resets the flag; a window that never opened must do it too.
    state.handedOver = false;
    state.handedOverCaption.clear();
}

void showExtraPicture(ProgramState& state, Prompt& prompt, QWidget* parent)
{
    // Nothing named, or already shown before the question: nothing to show.
    if (state.extraPicture.trimmed().isEmpty()) {
        state.extraCaption.clear();
        return;
    }
    frmbild3 viewer(state, prompt, parent);
    // A failed load has already shown its error box, and the window then never opens.
    if (viewer.load())
        viewer.showModal();
}

} // namespace wk
