#pragma once

#include "forms.h"
#include "infofile.h"
#include "pressable.h"
#include "runner.h"

#include <optional>

namespace wk {

class SSCommand;

// The information page: up to five pages of text with a picture, paged with
// arrows; finishing it counts as an answered question without points.
class frm0 : public WinkoraDialog {
    Q_OBJECT
public:
    frm0(ProgramState& state, Prompt& prompt, QWidget* parent = nullptr);

    // Reads the question file; false after the failure path was taken.
    bool load();
    // Answered once "Weiter" closed the page.
    QuestionOutcome outcome() const;

    int page() const { return m_page; }
    double fontSize() const { return m_fontSize; }
    double rememberedFontSize() const { return m_remembered; }
    QLabel* txtInfo() const { return m_txtInfo; }
    QLabel* pic1() const { return m_pic1; }
    QLabel* imgVor() const { return m_imgVor; }
    QLabel* imgZurueck() const { return m_imgZurueck; }
    QLabel* lblMore() const { return m_lblMore; }
    QLabel* lblCopyright() const { return m_lblCopyright; }
    QLabel* lblhilfe() const { return m_hover.label(); }
    SSCommand* cmdOK() const { return m_cmdOK; }

    void next();
    void previous();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showPage();
    void showExtraText(bool shown, bool byMouse = true);
    void setFontSize(double size);
    void hover(const QString& text);
    void finish();

    InfoPage m_file;
    int m_pages = 1;
    int m_page = 0;
    double m_remembered = 0;
    double m_fontSize = 0;
    bool m_paged = false;
    bool m_pictureDisabled = false;
    bool m_extraShown = false;
    bool m_mouseGrabbed = false;
    QObject* m_hoverOwner = nullptr; // the control whose hover text shows

    QLabel* m_txtInfo = nullptr;
    QLabel* m_label2 = nullptr;
    QWidget* m_shpInfo = nullptr;
    QLabel* m_pic1 = nullptr;
    QLabel* m_lblMore = nullptr;
    QLabel* m_lblCopyright = nullptr;
    PressLabel* m_imgZurueck = nullptr;
    PressLabel* m_imgVor = nullptr;
    SSCommand* m_cmdOK = nullptr;
    HoverHelp m_hover;
};

// Opens the current question of the run as an information page.
QuestionOutcome openInfoPage(ProgramState& state, Prompt& prompt, QWidget* parent);

} // namespace wk
