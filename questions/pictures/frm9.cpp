/*
 * Runs the picture assignment question, which is registered as question type 9. Up to five columns
 * each show a top picture over a framed target, and a row of source pictures lies below. The
 * student moves sources into frames by dragging, or by picking one up and putting it down with
 * Space or Enter. m_placements records which source lies in which frame, and m_dragged and m_held
 * name the source in motion. readQuestion must succeed before showAnswers, which uses m_count, the
 * arrangement and the loaded pictures. submit hands the placements to evaluatePictures and,
 * outside test mode, shows marks and the solution row.
 */
#include "frm9.h"

#include "paths.h"
#include "picture.h"
#include "programstate.h"
#include "prompt.h"
#include "questionwindows.h"
#include "quit.h"
#include "threed.h"
#include "twips.h"
#include "vbcolor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>

#include <algorithm>
#include <cmath>

namespace wk {

// Each rectangle is x, y, width, height in twips, the same order placeTwips takes below.
FrameLayout picturesFrameLayout()
{
    FrameLayout l;
    l.heading = {240, 120, 8895, 450};
    l.headingPoints = 13.5;
    l.questionText = {600, 600, 8295, 1710};
    l.number = {120, 6120, 1215, 615};
    l.tip1 = {1440, 6120, 732, 612};
    l.tip2 = {2280, 6120, 852, 612};
    l.preview = {3960, 7680, 1092, 732}; // this window has no preview picture
    l.points = {5640, 6120, 1455, 615};
    l.typeHelp = {7320, 6120, 735, 615};
    l.typeHelpHover = true;
    l.submitHover = false;
    l.previewHover = false;
    l.submit = {8160, 6120, 1095, 615};
    l.defer = {720, 7680, 1455, 615};    // below the visible area
    l.hoverTop = 6720;
    return l;
}

// A picture place that can take the keyboard focus: a focused place shows
// a thick blue frame, a source picked up with the keyboard an orange one.
class PictureSlot : public SharpPicture {
public:
    // Mouse tracking makes pointer moves arrive without a pressed button, so hover watching works
    // on these slots.
    PictureSlot(QWidget* parent, bool bordered) : SharpPicture(parent), m_bordered(bordered)
    {
        setMouseTracking(true);
    }
    void setPicture(const NamedPicture& picture) { SharpPicture::setPicture(picture.path, picture.bitmap); }
    // Repaints at once so the orange frame appears or goes away with the state.
    void setHeld(bool held)
    {
        m_held = held;
        update();
    }
    bool held() const { return m_held; }

protected:
    // The three frames sit at different insets: the border at the edge, the held frame at 2 pixels
    // and the focus frame at 5. A focused, held, bordered slot therefore shows all three at the
    // same time.
    void paintEvent(QPaintEvent* event) override
    {
        SharpPicture::paintEvent(event);
        QPainter p(this);
        if (m_bordered) {
            p.setPen(QPen(Qt::black, 1));
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
        if (m_held) {
            p.setPen(QPen(kHeldColour, 4));
            p.drawRect(rect().adjusted(2, 2, -2, -2));
        }
        if (hasFocus()) {
            p.setPen(QPen(kFocusColour, 3));
            p.drawRect(rect().adjusted(5, 5, -6, -6));
        }
    }
    // The focus frame is drawn only in paintEvent, so a gain or loss of focus needs a repaint.
    void focusInEvent(QFocusEvent* event) override
    {
        SharpPicture::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        SharpPicture::focusOutEvent(event);
        update();
    }

public:
    static inline const QColor kFocusColour{0, 0, 192};
    static inline const QColor kHeldColour{255, 128, 0};

private:
    bool m_bordered;
    bool m_held = false;
};

namespace {

// Vertical twip positions of the six rows: top pictures, their captions, targets, their captions,
// sources and their captions.
constexpr int kTop = 600;
constexpr int kTopCaptionTop = 2280;
constexpr int kTargetTop = 2760;
constexpr int kTargetCaptionTop = 4380;
constexpr int kSourceTop = 4800;
constexpr int kSourceCaptionTop = 5760;

QString topHover() { return picturestext::topHover(); }
QString targetHover() { return picturestext::targetHover(); }
QString sourceHover() { return picturestext::sourceHover(); }
QString workOrderHover() { return picturestext::workOrderHover(); }

// Captions are 450 twips high, centred, with the top edge fixed.
QLabel* caption(QWidget* parent, int x, int y, int w)
{
    auto* label = placeLabel(parent, x, y, w, 450, {}, sansSerif(9.75), Qt::black, Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

// A long caption is set smaller rather than run into what lies below it.
void setCaption(QLabel* label, const QString& text)
{
    // The font is reset before fitting, so a caption that was shrunk for a long text grows back
    // for a shorter one.
    label->setFont(sansSerif(9.75));
    label->setText(text);
    fitLabelFont(label);
}

// The marks after the evaluation: a green tick for a right column, a red
// cross for a wrong one.
// Drawn once per size in a run: ten marks wait hidden in every window.
QPixmap markPicture(bool right, QSize size)
{
    // The key holds right or wrong and the pixel size, so a tick and a cross of the same size, or
    // marks of two sizes, never share a cache entry.
    const QString key = QStringLiteral("wk-mark:%1@%2x%3").arg(int(right)).arg(size.width()).arg(size.height());
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = QPixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    if (right) {
        // Pen widths and points are fractions of the size, so the tick and the cross scale with
        // the label they fill.
        p.setPen(QPen(QColor(0, 160, 0), w * 0.18, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF{QPointF(w * 0.12, h * 0.55), QPointF(w * 0.4, h * 0.82), QPointF(w * 0.88, h * 0.18)});
    } else {
        p.setPen(QPen(QColor(220, 0, 0), w * 0.16, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(w * 0.18, h * 0.18), QPointF(w * 0.82, h * 0.82));
        p.drawLine(QPointF(w * 0.82, h * 0.18), QPointF(w * 0.18, h * 0.82));
    }
    // The painter is ended before the pixmap goes into the cache, so the cached copy holds the
    // finished drawing.
    p.end();
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

// A blank name gives an empty picture and leaves failed alone. A picture that does not load sets
// failed but is still returned with its path. failed is never cleared here, so one flag gathers
// the result of many calls. The name is upper-cased before the path is built.
NamedPicture loadNamed(const QString& folder, const QString& name, bool& failed)
{
    if (name.trimmed().isEmpty())
        return {};
    const QString path = pathInFolder(folder, name.toUpper());
    const QImage image = loadPicture(path);
    if (image.isNull())
        failed = true;
    return {path, image};
}

} // namespace

// All five columns are built here; showAnswers later hides those beyond the question's picture
// count. The defer button takes no focus, so Tab moves only among the picture slots.
frm9::frm9(ProgramState& state, Prompt& prompt, QWidget* parent)
    : QuestionWindow(state, prompt, picturesFrameLayout(), parent)
{
    setObjectName(QStringLiteral("frm9"));
    deferButton()->setFocusPolicy(Qt::NoFocus);
    heading()->setFont(arial(13.5));

    // Per column: a top picture without border or focus, a bordered target that takes focus, their
    // captions, and a hidden cross and tick. Every slot is filtered by this window's eventFilter.
    for (int k = 0; k < 5; ++k) {
        const int left = columnLeft(5, k + 1);
        auto* top = new PictureSlot(this, false);
        top->setObjectName(QStringLiteral("Bilder%1").arg(k + 1));
        placeTwips(top, left, kTop, kPictureSize, kPictureSize);
        top->installEventFilter(this);
        watchHover(top, topHover);
        m_tops[k] = top;
        m_topCaptions[k] = caption(this, left, kTopCaptionTop, kPictureSize);
        m_topCaptions[k]->setObjectName(QStringLiteral("lblBilder%1").arg(k + 1));

        auto* target = new PictureSlot(this, true);
        target->setObjectName(QStringLiteral("Ziel%1").arg(k + 1));
        placeTwips(target, left, kTargetTop, kPictureSize, kPictureSize);
        target->setFocusPolicy(Qt::StrongFocus);
        target->setCursor(Qt::PointingHandCursor);
        target->installEventFilter(this);
        watchHover(target, targetHover);
        m_targets[k] = target;
        // Target captions start 120 twips left of the column and are 240 twips wider than the
        // picture. layoutColumns narrows them to picture width when fewer than five columns are
        // used.
        m_targetCaptions[k] = caption(this, left - 120, kTargetCaptionTop, kPictureSize + 240);
        m_targetCaptions[k]->setObjectName(QStringLiteral("lblZiele%1").arg(k + 1));

        m_no[k] = new QLabel(this);
        m_no[k]->setObjectName(QStringLiteral("ImgNo%1").arg(k + 1));
        placeTwips(m_no[k], left + 600, 3240, 495, 495);
        // Each mark is drawn at its own label's size, so the pixmap cache keeps one picture per
        // size.
        m_no[k]->setPixmap(markPicture(false, m_no[k]->size()));
        m_no[k]->hide();
        m_ok[k] = new QLabel(this);
        m_ok[k]->setObjectName(QStringLiteral("ImgOK%1").arg(k + 1));
        placeTwips(m_ok[k], left + 600, 5040, 390, 510);
        m_ok[k]->setPixmap(markPicture(true, m_ok[k]->size()));
        m_ok[k]->hide();
    }
    // Sources start at the design positions; placeSourcesAsArranged may move them to follow the
    // question's arrangement.
    for (int s = 0; s < 5; ++s) {
        auto* source = new PictureSlot(this, false);
        source->setObjectName(QStringLiteral("Quelle%1").arg(s + 1));
        placeTwips(source, designSourceLeft(s + 1), kSourceTop, kSourceSize, kSourceSize);
        source->setFocusPolicy(Qt::StrongFocus);
        source->setCursor(Qt::OpenHandCursor);
        source->installEventFilter(this);
        watchHover(source, sourceHover);
        m_sources[s] = source;
        m_sourceCaptions[s] = caption(this, columnLeft(5, s + 1), kSourceCaptionTop, kPictureSize);
        m_sourceCaptions[s]->setObjectName(QStringLiteral("lblQuelle%1").arg(s + 1));
    }

    m_workOrder = new SSCommand(this, picturestext::workOrderButton());
    m_workOrder->setObjectName(QStringLiteral("cmdArbeitsauftrag"));
    placeTwips(m_workOrder, 3240, 6120, 2280, 615);
    // The work order is shown only while the button is held down and is hidden again on release.
    connect(m_workOrder, &QPushButton::pressed, this, [this] { showWorkOrder(true); });
    connect(m_workOrder, &QPushButton::released, this, [this] { showWorkOrder(false); });
    watchHover(m_workOrder, workOrderHover);

    // The picture that follows the pointer while a source is dragged.
    m_dragPicture = new SharpPicture(this);
    m_dragPicture->setObjectName(QStringLiteral("dragPicture"));
    // Being transparent for the mouse, the drag picture never catches the pointer events of the
    // slot or window beneath it.
    m_dragPicture->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_dragPicture->resize(Twips::size(kSourceSize, kSourceSize));
    m_dragPicture->hide();
}

// These accessors take 1-based column and source numbers.
QLabel* frm9::topPicture(int k) const { return m_tops[k - 1]; }
QLabel* frm9::target(int k) const { return m_targets[k - 1]; }
QLabel* frm9::source(int s) const { return m_sources[s - 1]; }

// Returns false with a short error word when parsing fails, when the picture count is not valid,
// or when any named picture fails to load. Only on success are the common fields handed to the
// base window.
bool frm9::readQuestion(const QByteArray& bytes, QString& error)
{
    auto read = readPicturesQuestion(bytes);
    if (!read.question) {
        error = read.error;
        return false;
    }
    m_question = std::move(*read.question);
    const PicturesQuestion& q = m_question;
    const auto count = pictureCount(q);
    if (!count) {
        error = QStringLiteral("Anzahl Bilder");
        return false;
    }
    m_count = *count;
    const double number = q.arrangement.toNumber();
    // Only a whole number selects an arrangement. 2.5 gives none, and then the sources stay at
    // their design places.
    m_arrangement = number == std::floor(number) ? arrangement(m_count, static_cast<int>(number)) : std::nullopt;
    // A picture that cannot be shown makes the question unusable.
    bool failed = false;
    // Only the first m_count columns are loaded; a failure in any one of them rejects the
    // question.
    for (int k = 0; k < m_count; ++k) {
        m_sourcePictures[k] = loadNamed(m_state.lesson.questionFolder, q.sourcePictures[k].toString(), failed);
        m_topPictures[k] = loadNamed(m_state.lesson.questionFolder, q.topPictures[k], failed);
    }
    if (failed) {
        error = QStringLiteral("Bild");
        return false;
    }

    CommonFields c;
    c.heading = q.heading;
    c.questionText = q.workOrder;
    c.tip1Text = q.tip1Text;
    c.tip2Text = q.tip2Text;
    c.points = q.points.toNumber();
    c.tip1Deduction = q.tip1Deduction.toNumber();
    c.tip2Deduction = q.tip2Deduction.toNumber();
    c.lexiconDeduction = q.lexiconDeduction;
    c.pictureDeduction = q.pictureDeduction;
    setCommon(c);
    return true;
}

void frm9::showAnswers()
{
    // All five slots are handled: accessible names and pictures are set everywhere, and columns
    // from m_count on are hidden.
    for (int k = 0; k < 5; ++k) {
        const bool used = k < m_count;
        // What a screen reader calls the pictures and frames; the frames
        // are named by the column's heading above them.
        m_sources[k]->setAccessibleName(sourceName(k + 1));
        m_tops[k]->setAccessibleName(m_question.topCaptions[k].trimmed());
        m_targets[k]->setAccessibleName(m_question.topCaptions[k].trimmed().isEmpty()
                                            ? QStringLiteral("Rahmen %1").arg(k + 1)
                                            : QStringLiteral("Rahmen unter %1").arg(m_question.topCaptions[k].trimmed()));
        m_sources[k]->setPicture(m_sourcePictures[k]);
        setCaption(m_sourceCaptions[k], m_question.sourceCaptions[k]);
        m_tops[k]->setPicture(m_topPictures[k]);
        setCaption(m_topCaptions[k], m_question.topCaptions[k]);
        for (QWidget* w : {static_cast<QWidget*>(m_tops[k]), static_cast<QWidget*>(m_topCaptions[k]),
                           static_cast<QWidget*>(m_sources[k]), static_cast<QWidget*>(m_sourceCaptions[k]),
                           static_cast<QWidget*>(m_targets[k]), static_cast<QWidget*>(m_targetCaptions[k])})
            w->setVisible(used);
    }
    // Layout runs after the pictures are set and the unused slots are hidden.
    layoutColumns();
}

void frm9::layoutColumns()
{
    // Five columns are already in place from the constructor. Fewer columns are spaced out again
    // by columnLeft for that count, and their target captions shrink to picture width.
    if (m_count != 5) {
        for (int k = 0; k < m_count; ++k) {
            const int left = columnLeft(m_count, k + 1);
            placeTwips(m_tops[k], left, kTop, kPictureSize, kPictureSize);
            placeTwips(m_targets[k], left, kTargetTop, kPictureSize, kPictureSize);
            placeTwips(m_targetCaptions[k], left, kTargetCaptionTop, kPictureSize, 450);
            placeTwips(m_topCaptions[k], left, kTopCaptionTop, kPictureSize, 450);
        }
    }
    placeSourcesAsArranged();
    // Sources first, then targets, left to right, for the Tab key.
    QWidget* previous = nullptr;
    // Sources are sorted by their x position, so after an arrangement the Tab key follows what the
    // eye sees rather than source numbers. Qt skips hidden slots in the chain.
    std::array<QWidget*, 5> sourcesInRow{};
    for (int s = 0; s < 5; ++s)
        sourcesInRow[s] = m_sources[s];
    std::sort(sourcesInRow.begin(), sourcesInRow.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    for (QWidget* w : sourcesInRow) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
    // previous is never null here, since five sources always come first.
    for (QWidget* w : m_targets) {
        setTabOrder(previous, w);
        previous = w;
    }
}

// The smaller source is centred in its column by half the size difference, and its caption spans
// the whole column.
void frm9::placeSource(int s, int column)
{
    const int left = columnLeft(m_count, column);
    placeTwips(m_sources[s - 1], left + (kPictureSize - kSourceSize) / 2, kSourceTop, kSourceSize, kSourceSize);
    placeTwips(m_sourceCaptions[s - 1], left, kSourceCaptionTop, kPictureSize, 450);
}

// The arrangement holds, for each column c+1, the number of the source to place there.
void frm9::placeSourcesAsArranged()
{
    if (!m_arrangement)
        return; // the design places
    for (int c = 0; c < m_count; ++c)
        placeSource((*m_arrangement)[c], c + 1);
}

// The base load runs first. Without any top picture the work order stays on screen for good, 240
// twips shorter, and its button is hidden. Otherwise the text is hidden and appears only while the
// button is pressed. The strip named Label2 is kept 60 twips wide to the left of the text.
bool frm9::load()
{
    if (!QuestionWindow::load())
        return false;
    // Top pictures count as absent only when every name is blank.
    bool noTopPictures = true;
    for (const QString& name : m_question.topPictures)
        noTopPictures = noTopPictures && name.trimmed().isEmpty();
    m_workOrderForGood = noTopPictures;
    QLabel* margin = findChild<QLabel*>(QStringLiteral("Label2"));
    if (noTopPictures) {
        placeTwips(questionText(), 600, 600, 8295, 1710 - 240);
        m_workOrder->hide();
    } else {
        questionText()->hide();
        placeTwips(questionText(), 600, 600, 8295, 1710);
        setBackColour(questionText(), questionText()->palette().color(QPalette::Window), false);
        if (margin)
            margin->hide();
    }
    // The resting place is saved so showWorkOrder can enlarge the text and then put it back
    // exactly.
    m_workOrderPlace = questionText()->geometry();
    if (margin)
        margin->setGeometry(m_workOrderPlace.x() - Twips::px(60), m_workOrderPlace.y(), Twips::px(60),
                            m_workOrderPlace.height());
    return true;
}

void frm9::showWorkOrder(bool shown)
{
    // While the work order is shown for good, the button does nothing.
    if (m_workOrderForGood)
        return;
    QLabel* text = questionText();
    if (shown) {
        // While shown, the text grows 60 twips to the right and down, gets a grey background and
        // is raised above the pictures.
        text->setGeometry(m_workOrderPlace.adjusted(0, 0, Twips::px(60), Twips::px(60)));
        setBackColour(text, bgr(0xE0E0E0), true);
        text->show();
        text->raise();
    } else {
        text->hide();
        setBackColour(text, bgr(0xE0E0E0), false);
        text->setGeometry(m_workOrderPlace);
    }
}

// Returns the 1-based place number, or 0 when the object is not one of the five, which lets
// eventFilter sort out the watched widget.
int frm9::indexOf(const std::array<PictureSlot*, 5>& places, QObject* object) const
{
    for (int k = 0; k < 5; ++k) {
        if (places[k] == object)
            return k + 1;
    }
    return 0;
}

// The dragged source takes precedence over a held one. Nothing happens without a source, for a
// column beyond the count, for a disabled frame, or when the placements refuse the drop.
void frm9::dropOn(int k)
{
    const int s = m_dragged ? m_dragged : m_held;
    if (s == 0 || k > m_count || !m_targets[k - 1]->isEnabled() || !m_placements.drop(s, k))
        return;
    // The frame shows the source's picture, loaded again from its file.
    bool failed = false;
    m_targets[k - 1]->setPicture(
        loadNamed(m_state.lesson.questionFolder, m_question.sourcePictures[s - 1].toString(), failed));
    setCaption(m_targetCaptions[k - 1], m_question.sourceCaptions[s - 1]);
    m_sources[s - 1]->setAccessibleDescription({});
    m_sources[s - 1]->hide();
    m_sourceCaptions[s - 1]->hide();
    // The drop is told as the eye sees it: the picture now in the frame.
    const QString column = m_question.topCaptions[k - 1].trimmed();
    m_targets[k - 1]->setAccessibleDescription(column.isEmpty()
                                                   ? QStringLiteral("%1 liegt jetzt hier").arg(sourceName(s))
                                                   : QStringLiteral("%1 liegt jetzt unter %2").arg(sourceName(s), column));
}

QString frm9::sourceName(int s) const
{
    const QString caption = m_question.sourceCaptions[s - 1].trimmed();
    return caption.isEmpty() ? QStringLiteral("Bild %1").arg(s) : QStringLiteral("Bild %1: %2").arg(s).arg(caption);
}

void frm9::takeBack(int k)
{
    if (!m_targets[k - 1]->isEnabled())
        return;
    // takeBack gives the number of the source that lay there, or 0 for an empty frame. The frame
    // is cleared in either case.
    const int s = m_placements.takeBack(k);
    if (s) {
        m_sources[s - 1]->show();
        m_sourceCaptions[s - 1]->show();
    }
    m_targets[k - 1]->clearPicture();
    m_targetCaptions[k - 1]->clear();
    m_targets[k - 1]->setAccessibleDescription({});
}

// A drag replaces any keyboard hold. The override cursor set here is removed again in endDrag.
void frm9::startDrag(int s, QPoint windowPos)
{
    m_dragged = s;
    hold(0);
    m_dragPicture->setPicture(m_sourcePictures[s - 1].path, m_sourcePictures[s - 1].bitmap);
    m_dragPicture->raise();
    moveDrag(windowPos);
    m_dragPicture->show();
    QApplication::setOverrideCursor(Qt::ClosedHandCursor);
}

void frm9::moveDrag(QPoint windowPos)
{
    // Centres the drag picture on the pointer.
    m_dragPicture->move(windowPos - QPoint(m_dragPicture->width() / 2, m_dragPicture->height() / 2));
}

// The source lands in the first visible frame that contains the release point. m_dragged is
// cleared only after dropOn, since dropOn reads it.
void frm9::endDrag(QPoint windowPos)
{
    m_dragPicture->hide();
    QApplication::restoreOverrideCursor();
    for (int k = 1; k <= m_count; ++k) {
        if (m_targets[k - 1]->isVisible() && m_targets[k - 1]->geometry().contains(windowPos)) {
            dropOn(k);
            break;
        }
    }
    m_dragged = 0;
}

// The previous source is put down first, so only one source at a time shows the orange frame; 0
// leaves nothing held.
void frm9::hold(int s)
{
    if (m_held) {
        m_sources[m_held - 1]->setHeld(false);
        m_sources[m_held - 1]->setAccessibleDescription({});
    }
    m_held = s;
    if (m_held) {
        m_sources[m_held - 1]->setHeld(true);
        m_sources[m_held - 1]->setAccessibleDescription(QStringLiteral("aufgenommen"));
    }
}

// Nothing is shown for an empty picture or when no aid handler is registered. The square size is
// the slot size in twips times the factor.
void frm9::showEnlarged(const NamedPicture& picture, int sizeTwips, double factor)
{
    if (picture.isNull() || !AidWindows::instance().handedOverPicture)
        return;
    const int size = qRound(sizeTwips * factor);
    AidWindows::instance().handedOverPicture(m_state, m_prompt, this, picture.path, picture.bitmap, QSize(size, size),
                                             QString());
}

// Each index is 0 unless the watched object is a slot of that kind, so at most one of the three is
// set.
bool frm9::eventFilter(QObject* watched, QEvent* event)
{
    const int source = indexOf(m_sources, watched);
    const int target = indexOf(m_targets, watched);
    const int top = indexOf(m_tops, watched);
    auto* widget = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = widget->mapTo(this, mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton) {
            // A left press on an enabled source gives it focus and starts a drag. A left press on
            // a frame takes its source back; takeBack itself ignores disabled frames.
            if (source && widget->isEnabled()) {
                widget->setFocus(Qt::MouseFocusReason);
                startDrag(source, at);
                return true;
            }
            if (target) {
                takeBack(target);
                return true;
            }
        } else if (mouse->button() == Qt::RightButton) {
            if (source)
                showEnlarged(m_sourcePictures[source - 1], kSourceSize, 3.5);
            else if (top)
                showEnlarged(m_topPictures[top - 1], kPictureSize, 2.5);
            else if (target && m_placements.targets[target - 1])
                showEnlarged(m_sourcePictures[m_placements.targets[target - 1] - 1], kPictureSize, 2.5);
            // Right clicks on any slot are consumed even when nothing is enlarged.
            if (source || top || target)
                return true;
        }
        break;
    }
    case QEvent::MouseMove:
        // During a drag, moves arrive at the source that received the press and are mapped into
        // window coordinates.
        if (m_dragged && widget) {
            moveDrag(widget->mapTo(this, static_cast<QMouseEvent*>(event)->position().toPoint()));
            return true;
        }
        break;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_dragged && widget && mouse->button() == Qt::LeftButton) {
            endDrag(widget->mapTo(this, mouse->position().toPoint()));
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Space, Return and Enter all act as the place key.
        const bool place = key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (place && source && widget->isEnabled()) {
            // The place key on the held source puts it down; on any other enabled source it picks
            // that one up.
            hold(m_held == source ? 0 : source);
            return true;
        }
        if (place && target) {
            if (m_held) {
                dropOn(target);
                // The hold ends only when the drop took effect; a refused drop keeps the source in
                // hand.
                if (m_placements.targets[target - 1] == m_held)
                    hold(0);
            } else {
                takeBack(target);
            }
            return true;
        }
        break;
    }
    case QEvent::Enter:
        // Pointing at the work order text hides any hover text.
        if (watched == questionText())
            hideHover();
        break;
    default:
        break;
    }
    return QuestionWindow::eventFilter(watched, event);
}

// Pointer events that reach the window itself during a drag take the same path as those from the
// slots.
void frm9::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragged) {
        moveDrag(event->position().toPoint());
        return;
    }
    QuestionWindow::mouseMoveEvent(event);
}

void frm9::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragged && event->button() == Qt::LeftButton) {
        endDrag(event->position().toPoint());
        return;
    }
    QuestionWindow::mouseReleaseEvent(event);
}

void frm9::keyPressEvent(QKeyEvent* event)
{
    // This window gives F1 no meaning; Esc puts a picked-up source down.
    if (event->key() == Qt::Key_F1)
        return;
    if (event->key() == Qt::Key_Escape && m_held) {
        hold(0);
        return;
    }
    QuestionWindow::keyPressEvent(event);
}

// Open leaves everything as it is, and Retry only disables the defer button. Any other step locks
// the slots. Outside test mode it then shows marks and the solution row, followed by the shared
// completion steps. Giving up skips the marks and the booking but still runs the last three steps.
void frm9::submit()
{
    const PicturesVerdict verdict =
        evaluatePictures(m_question, m_count, m_placements, m_attempts, m_state, m_prompt);
    if (verdict.step == PicturesVerdict::Step::Open)
        return;
    if (verdict.step == PicturesVerdict::Step::Retry) {
        deferButton()->setEnabled(false);
        return;
    }
    const bool gaveUp = verdict.step == PicturesVerdict::Step::GaveUp;
    if (!gaveUp) {
        hold(0);
        // In a test nothing tells right from wrong before the lesson's end:
        // no marks and no solution row, the pictures stay where they were put.
        const bool reveal = !testMode();
        for (int k = 1; k <= m_count; ++k) {
            m_sources[k - 1]->setEnabled(false);
            m_targets[k - 1]->setEnabled(false);
            if (!reveal)
                continue;
            const int left = columnLeft(m_count, k);
            // The mark keeps its row and moves to the column's x, because columns may have been
            // spaced out again for fewer pictures.
            QLabel* mark = verdict.hits[k - 1] ? m_ok[k - 1] : m_no[k - 1];
            announceVerdict(m_targets[k - 1], verdict.hits[k - 1]);
            mark->move(Twips::px(left + 600), mark->y());
            mark->show();
            mark->raise();
            // The solution row: every source under its own column.
            m_sources[k - 1]->setPicture(m_sourcePictures[k - 1]);
            placeSource(k, k);
            m_sources[k - 1]->show();
            m_sourceCaptions[k - 1]->show();
        }
        // After the whole solution row is shown, every mark is raised again so that no source ends
        // up above one.
        for (int k = 1; reveal && k <= m_count; ++k)
            (verdict.hits[k - 1] ? m_ok[k - 1] : m_no[k - 1])->raise();
        // The completion steps run in this fixed order: show continue, book, turn aids off, show
        // the menu, finish.
        completionShowContinue();
        completionBook();
    }
    completionAidsOff();
    completionMenu();
    completionFinish(gaveUp);
}

// Registers the window factory for question type 9.
void registerPictures()
{
    QuestionWindows::instance().add(9, openQuestionWindow<frm9>);
}

} // namespace wk
