#pragma once

#include <QImage>
#include <QLabel>
#include <QString>

namespace wk {

// A picture drawn at the size it is shown. Where the drawing the picture was
// made from lies beside it, it is drawn anew for every size, so it stays
// sharp at every zoom and in every enlarged view; a bitmap alone is scaled
// smoothly, once per size.
class SharpPicture : public QLabel {
public:
    explicit SharpPicture(QWidget* parent = nullptr);

    // windowsPath names the bitmap's file (empty for a picture of no file);
    // bitmap is the picture as loaded, the fallback and the proof it loaded.
    void setPicture(const QString& windowsPath, const QImage& bitmap);
    void clearPicture();
    bool hasPicture() const { return !m_bitmap.isNull(); }
    const QString& picturePath() const { return m_path; }
    const QImage& bitmap() const { return m_bitmap; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void redraw();

    QString m_path;
    QImage m_bitmap;
};

} // namespace wk
