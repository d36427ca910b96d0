#include "platform/joboptions.h"

#include <QSizeF>
#include <cups/cups.h>

namespace tallyhost::printing {

namespace {

// PWG sizes are in hundredths of a millimetre. A size within half a millimetre of a standard one is
// that standard size, as CUPS matches them.
const pwg_media_t *mediaOf(const QPageSize &paper)
{
    const QSizeF mm = paper.size(QPageSize::Millimeter);
    return pwgMediaForSize(qRound(mm.width() * 100), qRound(mm.height() * 100));
}

bool isKeyword(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'-' && c != u'_' && c != u'.')
            return false;
    return true;
}

QByteArray sidesKeyword(Sides sides)
{
    switch (sides) {
    case Sides::OneSided: return "one-sided";
    case Sides::TwoSidedLongEdge: return "two-sided-long-edge";
    case Sides::TwoSidedShortEdge: return "two-sided-short-edge";
    case Sides::PrinterDefault: break;
    }
    return {};
}

} // namespace

QByteArray mediaName(const QPageSize &paper)
{
    const pwg_media_t *media = mediaOf(paper);
    if (!media || !media->pwg)
        return {};
    // CUPS names a custom size in inches when both sides are whole inches; the designs measure in
    // millimetres, and so does the name.
    if (qstrncmp(media->pwg, "custom_", 7) != 0)
        return media->pwg;
    char name[128];
    if (!pwgFormatSizeName(name, sizeof name, "custom", nullptr, media->width, media->length, "mm"))
        return media->pwg;
    return name;
}

JobOptions jobOptions(const QPageLayout &paper, const PaperFeed &feed)
{
    JobOptions options;
    const pwg_media_t *media = mediaOf(paper.pageSize());
    if (media && isKeyword(feed.source)) {
        options.append(JobOption{"media-col", QByteArray("{media-size={x-dimension=") + QByteArray::number(media->width)
                                          + " y-dimension=" + QByteArray::number(media->length)
                                          + "} media-source=" + feed.source.toLatin1() + '}'});
    } else if (const QByteArray name = mediaName(paper.pageSize()); !name.isEmpty()) {
        options.append(JobOption{"media", name});
    }
    options.append(JobOption{"orientation-requested", paper.orientation() == QPageLayout::Landscape ? "4" : "3"});
    options.append(JobOption{"print-scaling", "none"});
    options.append(JobOption{"fit-to-page", "false"});
    if (const QByteArray sides = sidesKeyword(feed.sides); !sides.isEmpty())
        options.append(JobOption{"sides", sides});
    return options;
}

} // namespace tallyhost::printing
