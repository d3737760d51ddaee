#pragma once

#include "picturesfile.h"
#include "pictureslogic.h"
#include "questionwindow.h"
#include "sharppicture.h"

#include <QImage>
#include <QPixmap>

#include <array>

namespace wk {

class PictureSlot;

// A picture of the question: the file it was loaded from and its bitmap.
struct NamedPicture {
    QString path;
    QImage bitmap;
    bool isNull() const { return bitmap.isNull(); }
};

// The Bilder-zuordnen window: top pictures with empty frames under them and
// a row of sources to drag into the frames, with the mouse or the keyboard.
class frm9 : public QuestionWindow {
    Q_OBJECT
public:
    frm9(ProgramState& state, Prompt& prompt, QWidget* parent = nullptr);

    // The frame's opening, then the work order and the picture rows.
    bool load();

    // k = 1..5
    QLabel* topPicture(int k) const;
    QLabel* topCaption(int k) const { return m_topCaptions[k - 1]; }
    QLabel* target(int k) const;
    QLabel* targetCaption(int k) const { return m_targetCaptions[k - 1]; }
    QLabel* source(int s) const;
    QLabel* sourceCaption(int s) const { return m_sourceCaptions[s - 1]; }
    QLabel* okMark(int k) const { return m_ok[k - 1]; }
    QLabel* noMark(int k) const { return m_no[k - 1]; }
    QLabel* dragPicture() const { return m_dragPicture; }
    SSCommand* workOrderButton() const { return m_workOrder; }
    const Placements& placements() const { return m_placements; }
    int heldSource() const { return m_held; }
    int count() const { return m_count; }

    static QString helpText() { return picturestext::typeHelp(); }

protected:
    bool readQuestion(const QByteArray& bytes, QString& error) override;
    void showAnswers() override;
    QString typeHelpText() const override { return helpText(); }
    void submit() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString sourceName(int s) const;
    void layoutColumns();
    void placeSource(int s, int column);
    void placeSourcesAsArranged();
    void dropOn(int target);
    void takeBack(int target);
    void startDrag(int s, QPoint windowPos);
    void moveDrag(QPoint windowPos);
    void endDrag(QPoint windowPos);
    void hold(int s);
    void showEnlarged(const NamedPicture& picture, int sizeTwips, double factor);
    void showWorkOrder(bool shown);
    int indexOf(const std::array<PictureSlot*, 5>& places, QObject* object) const;

    PicturesQuestion m_question;
    int m_count = 5;
    std::optional<std::array<int, 5>> m_arrangement;
    std::array<NamedPicture, 5> m_sourcePictures;
    std::array<NamedPicture, 5> m_topPictures;
    std::array<PictureSlot*, 5> m_tops{};
    std::array<QLabel*, 5> m_topCaptions{};
    std::array<PictureSlot*, 5> m_targets{};
    std::array<QLabel*, 5> m_targetCaptions{};
    std::array<PictureSlot*, 5> m_sources{};
    std::array<QLabel*, 5> m_sourceCaptions{};
    std::array<QLabel*, 5> m_ok{};
    std::array<QLabel*, 5> m_no{};
    SharpPicture* m_dragPicture = nullptr;
    SSCommand* m_workOrder = nullptr;
    QRect m_workOrderPlace;
    bool m_workOrderForGood = false;
    Placements m_placements;
    int m_dragged = 0; // source being dragged with the mouse
    int m_held = 0;    // source picked up with the keyboard
};

FrameLayout picturesFrameLayout();

void registerPictures();

} // namespace wk
