#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace wk {

// Pictures the program draws at every start, kept decoded between starts in
// the user's cache folder. A kept picture is mapped from its file, not read
// and decoded: the window shows it without touching more memory than it
// draws. Each slot (a picture file, a drawing at one size) keeps one
// picture, replaced when its source changes, so the folder never holds more
// than the program shows. Anything wrong with a kept file only means the
// picture is made again.
class ImageCache {
public:
    explicit ImageCache(QString folder);

    // In the user's cache folder; empty (keeping nothing) without one.
    static const ImageCache& user();

    // The picture kept for the slot if it was made from this version of its
    // source; a null image otherwise.
    QImage find(QStringView slot, QByteArrayView version) const;

    // Keeps a 32-bit picture for the slot. Failures are silent: they only
    // cost the next start the time to make the picture again.
    void keep(QStringView slot, QByteArrayView version, const QImage& image) const;

    QString fileFor(QStringView slot) const;

private:
    QString m_folder;
};

} // namespace wk
