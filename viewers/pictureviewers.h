#pragma once

#include "forms.h"
#include "sharppicture.h"

#include <QImage>
#include <QPixmap>

namespace wk {

class SSCommand;

// What the two picture viewers share: "OK", "Zoom -", "Zoom +", the picture
// and its caption under it, the window sized around both.
class PictureViewer : public WinkoraDialog {
    Q_OBJECT
public:
    // Lays picture, caption and window out around the picture's present size.
    void fit();
    void zoomIn();
    void zoomOut();

    // Shows the window modally unless the program is ending; it stays where
    // loading and fitting put it.
    int showModal();

    int zoomSteps() const { return m_steps; }
    // The picture's present size in twips.
    QSize pictureTwips() const { return m_picture; }
    QSize windowTwips() const { return m_window; }
    bool hasPicture() const { return m_pic1->hasPicture(); }

    SharpPicture* pic1() const { return m_pic1; }
    QLabel* lblPic1() const { return m_lblPic1; }
    SSCommand* cmdEnde() const { return m_cmdEnde; }
    SSCommand* cmdZoomminus() const { return m_cmdZoomminus; }
    SSCommand* cmdZoomplus() const { return m_cmdZoomplus; }

    // The picture (its file and bitmap) and the size its control takes, in
    // twips; it is drawn at every size it takes.
    void setPicture(const QString& windowsPath, const QImage& bitmap, QSize twips);

protected:
    PictureViewer(ProgramState& state, Prompt& prompt, QWidget* parent, int zoomMinusLeft, int zoomPlusLeft);

    // Where the window goes after a fit that left it on the screen.
    virtual void placeFitted() = 0;
    // Loads a picture named by the question, at its opening size.
    bool loadNamed(const QString& name);
    void setCaption(const QString& text);
    void applyWindowSize(QSize twips);
    void moveTwips(int left, int top);
    QSize screenTwips() const;

    int m_steps = 0;
    QSize m_picture;
    QSize m_remembered;
    QSize m_window;

private:
    void zoom(bool enlarge);
    int captionHeight(int widthTwips) const;

    SharpPicture* m_pic1 = nullptr;
    QLabel* m_lblPic1 = nullptr;
    SSCommand* m_cmdEnde = nullptr;
    SSCommand* m_cmdZoomminus = nullptr;
    SSCommand* m_cmdZoomplus = nullptr;
};

// The picture viewer: the question's preview picture, or a picture a
// question window hands over. A sizable tool window titled "Bildbetrachter".
class frmbild : public PictureViewer {
    Q_OBJECT
public:
    frmbild(ProgramState& state, Prompt& prompt, QWidget* parent = nullptr);

    // With the handed-over flag set only the caption is taken; the caller
    // sets picture and size and runs fit. A picture that cannot be loaded
    // leaves the window without one, silently.
    void load();

    void done(int result) override;

protected:
    void placeFitted() override {}
};

// The second picture viewer: the question's extra picture, once.
class frmbild3 : public PictureViewer {
    Q_OBJECT
public:
    frmbild3(ProgramState& state, Prompt& prompt, QWidget* parent = nullptr);

    // False after "Fehler beim Laden": the window is not to be shown.
    bool load();

    void done(int result) override;

protected:
    void placeFitted() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pictureClicked();
};

// Preview picture of the current question (the caller has charged for it).
void showPictureViewer(ProgramState& state, Prompt& prompt, QWidget* parent);
// A question window's own picture, enlarged to sizeTwips, with a caption.
void showHandedOverPicture(ProgramState& state, Prompt& prompt, QWidget* parent, const QString& windowsPath,
                           const QImage& bitmap,
                           QSize sizeTwips, const QString& caption);
// The extra picture of the current question; clears it from the state.
void showExtraPicture(ProgramState& state, Prompt& prompt, QWidget* parent);

} // namespace wk
