#pragma once

#include "platform/pdf/contentstream.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <memory>

class QRawFont;

namespace tallyhost::pdf {

class EmbeddedFont;

// A whole PDF in memory: pages of drawing operators that name fonts and images by resource, one
// resource dictionary that every page shares, the document's information. The bytes are the same
// for the same pages: nothing depends on the time or on what an earlier document drew.
class Writer {
public:
    Writer();
    ~Writer();

    void setCreator(const QString &creator);
    void setTitle(const QString &title); // the job's name, as print queues and viewers show it

    // The page's operators go to the returned stream, in points from the bottom-left corner.
    ContentStream &beginPage(const QSizeF &points);
    void endPage();

    EmbeddedFont *font(const QRawFont &raw); // null when it cannot be embedded
    QByteArray image(const QImage &image);

    // The whole file; empty when a font's subset cannot be made.
    QByteArray finish();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace tallyhost::pdf
