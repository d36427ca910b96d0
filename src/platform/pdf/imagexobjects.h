#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>

namespace tallyhost::pdf {

class Document;

// The pictures of one document as image objects, each written once however often its pages show
// it: RGB (grey when it has no colour), its alpha as a soft mask.
class ImageXObjects {
public:
    explicit ImageXObjects(Document &doc) : m_doc(doc) {}

    QByteArray resource(const QImage &image); // "Im1"...
    void appendResources(QByteArray &dict) const;

private:
    int write(const QImage &image);

    Document &m_doc;
    QHash<qint64, QByteArray> m_names;
    QList<std::pair<QByteArray, int>> m_objects;
};

} // namespace tallyhost::pdf
