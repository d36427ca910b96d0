#include "platform/pdf/writer.h"

#include "platform/pdf/document.h"
#include "platform/pdf/fontembedder.h"
#include "platform/pdf/imagexobjects.h"

#include <QList>
#include <QSet>
#include <algorithm>

namespace tallyhost::pdf {

struct Writer::Private {
    QByteArray out;
    Document doc{&out};
    FontEmbedder fonts{doc};
    ImageXObjects images{doc};
    int catalog = doc.reserve();
    int pageTree = doc.reserve();
    int resources = doc.reserve();
    QList<int> pages;
    QSet<QByteArray> opacities;
    QSizeF pageSize;
    ContentStream content;
    QString creator;
    QString title;
};

Writer::Writer() : d(std::make_unique<Private>()) {}

Writer::~Writer() = default;

void Writer::setTitle(const QString &title)
{
    d->title = title;
}

void Writer::setCreator(const QString &creator)
{
    d->creator = creator;
}

ContentStream &Writer::beginPage(const QSizeF &points)
{
    d->pageSize = points;
    d->content.take();
    return d->content;
}

void Writer::endPage()
{
    d->content.endText();
    d->opacities.unite(d->content.opacities());
    const int page = d->doc.reserve(), content = d->doc.reserve();
    d->doc.writeStream(content, {}, d->content.take());
    QByteArray body("<</Type/Page/Parent ");
    appendInt(body, d->pageTree);
    body.append(" 0 R/MediaBox[0 0 ");
    appendNumber(body, d->pageSize.width(), 3);
    body.append(' ');
    appendNumber(body, d->pageSize.height(), 3);
    body.append("]/Resources ");
    appendInt(body, d->resources);
    body.append(" 0 R/Contents ");
    appendInt(body, content);
    body.append(" 0 R>>");
    d->doc.writeObject(page, body);
    d->pages << page;
}

EmbeddedFont *Writer::font(const QRawFont &raw)
{
    return d->fonts.font(raw);
}

QByteArray Writer::image(const QImage &image)
{
    return d->images.resource(image);
}

QByteArray Writer::finish()
{
    if (!d->fonts.write())
        return {};
    QByteArray body("<</ProcSet[/PDF/Text/ImageB/ImageC]/Font<<");
    d->fonts.appendResources(body);
    body.append(">>/XObject<<");
    d->images.appendResources(body);
    body.append(">>/ExtGState<<");
    QList<QByteArray> opacities(d->opacities.begin(), d->opacities.end());
    std::sort(opacities.begin(), opacities.end()); // the same bytes for the same pages
    for (const QByteArray &name : std::as_const(opacities)) {
        // "ca128": the fill's opacity 128/255; "CA" the stroke's.
        body.append('/').append(name).append("<</").append(name.left(2)).append(' ');
        appendNumber(body, name.mid(2).toInt() / 255.0, 3);
        body.append(">>");
    }
    body.append(">>>>");
    d->doc.writeObject(d->resources, body);

    body = "<</Type/Pages/Kids[";
    for (int page : std::as_const(d->pages)) {
        appendInt(body, page);
        body.append(" 0 R ");
    }
    body.append("]/Count ");
    appendInt(body, d->pages.size());
    body.append(">>");
    d->doc.writeObject(d->pageTree, body);

    body = "<</Type/Catalog/Pages ";
    appendInt(body, d->pageTree);
    body.append(" 0 R>>");
    d->doc.writeObject(d->catalog, body);

    const int info = d->doc.reserve();
    body = "<</Producer";
    body.append(textString(d->creator.isEmpty() ? QStringLiteral("Tallyhost") : d->creator));
    if (!d->creator.isEmpty())
        body.append("/Creator").append(textString(d->creator));
    if (!d->title.isEmpty())
        body.append("/Title").append(textString(d->title));
    body.append(">>");
    d->doc.writeObject(info, body);
    d->doc.finish(d->catalog, info);
    return std::exchange(d->out, QByteArray());
}

} // namespace tallyhost::pdf
