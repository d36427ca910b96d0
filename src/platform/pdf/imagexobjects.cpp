#include "platform/pdf/imagexobjects.h"

#include "platform/pdf/document.h"

namespace tallyhost::pdf {

namespace {

QByteArray header(const QImage &image, const char *colorSpace)
{
    QByteArray entries("/Type/XObject/Subtype/Image/Width ");
    appendInt(entries, image.width());
    entries.append("/Height ");
    appendInt(entries, image.height());
    entries.append("/ColorSpace/").append(colorSpace).append("/BitsPerComponent 8/Interpolate true");
    return entries;
}

} // namespace

QByteArray ImageXObjects::resource(const QImage &image)
{
    if (auto it = m_names.constFind(image.cacheKey()); it != m_names.constEnd())
        return *it;
    const QByteArray name = "Im" + QByteArray::number(m_objects.size() + 1);
    m_objects.append({name, write(image)});
    m_names.insert(image.cacheKey(), name);
    return name;
}

int ImageXObjects::write(const QImage &image)
{
    const int object = m_doc.reserve();
    const bool alpha = image.hasAlphaChannel();
    const bool grey = image.allGray();
    QByteArray entries = header(image, grey ? "DeviceGray" : "DeviceRGB");
    QByteArray samples;
    const QImage pixels = image.convertToFormat(grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    const qsizetype row = qsizetype(image.width()) * (grey ? 1 : 3);
    samples.reserve(row * image.height());
    for (int y = 0; y < pixels.height(); ++y)
        samples.append(reinterpret_cast<const char *>(pixels.constScanLine(y)), row);
    if (alpha) {
        const int mask = m_doc.reserve();
        const QImage a = image.convertToFormat(QImage::Format_Alpha8);
        QByteArray coverage;
        coverage.reserve(qsizetype(image.width()) * image.height());
        for (int y = 0; y < a.height(); ++y)
            coverage.append(reinterpret_cast<const char *>(a.constScanLine(y)), a.width());
        m_doc.writeStream(mask, header(image, "DeviceGray"), coverage);
        entries.append("/SMask ");
        appendInt(entries, mask);
        entries.append(" 0 R");
    }
    m_doc.writeStream(object, entries, samples);
    return object;
}

void ImageXObjects::appendResources(QByteArray &dict) const
{
    for (const auto &[name, object] : m_objects) {
        dict.append('/').append(name).append(' ');
        appendInt(dict, object);
        dict.append(" 0 R");
    }
}

} // namespace tallyhost::pdf
