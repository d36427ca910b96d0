#include "platform/report/barcode.h"

#include <QFont>
#include <QHash>
#include <QTransform>
#include <cmath>
#include <unordered_map>
#include <zint.h>

namespace tallyhost::report::barcode {

namespace {

struct SymbolDeleter {
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};

QPainterPath encode(Symbology symbology, const QString &value, Look look, QSizeF *extent, QString *error)
{
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol) {
        *error = QStringLiteral("the barcode encoder could not start");
        return {};
    }
    switch (symbology) {
    case Symbology::Code39: symbol->symbology = BARCODE_CODE39; break;
    case Symbology::Code128: symbol->symbology = BARCODE_CODE128; break;
    case Symbology::QrCode: symbol->symbology = BARCODE_QRCODE; break;
    }
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = look.showText ? 1 : 0;
    if (look.quietZones)
        symbol->output_options |= BARCODE_QUIET_ZONES;
    symbol->scale = 1;
    const QByteArray bytes = value.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(symbol.get(), reinterpret_cast<const unsigned char *>(bytes.constData()),
                                                     int(bytes.size()), 0);
    if (rc >= ZINT_ERROR || !symbol->vector) {
        *error = QString::fromLatin1(symbol->errtxt);
        return {};
    }
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (zint_vector_rect *r = symbol->vector->rectangles; r; r = r->next)
        if (r->colour <= 0 || r->colour == 7) // foreground (or explicit black)
            path.addRect(QRectF(r->x, r->y, r->width, r->height));
    for (zint_vector_circle *c = symbol->vector->circles; c; c = c->next)
        if (!c->colour)
            path.addEllipse(QPointF(c->x, c->y), c->diameter / 2, c->diameter / 2);
    for (zint_vector_hexagon *h = symbol->vector->hexagons; h; h = h->next) {
        const double r = h->diameter / 2;
        QPolygonF hex;
        for (int i = 0; i < 6; ++i) {
            const double a = (60.0 * i + 30.0 + h->rotation) * M_PI / 180.0;
            hex << QPointF(h->x + r * std::cos(a), h->y + r * std::sin(a));
        }
        path.addPolygon(hex);
        path.closeSubpath();
    }
    for (zint_vector_string *s = symbol->vector->strings; s; s = s->next) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(qMax(1, int(s->fsize * 10)));
        QPainterPath text;
        const QString t = QString::fromUtf8(reinterpret_cast<const char *>(s->text), s->length);
        text.addText(0, 0, font, t);
        const QRectF b = text.boundingRect();
        QTransform m;
        const double x = s->halign == 1 ? s->x : (s->halign == 2 ? s->x - b.width() / 10 : s->x - b.width() / 20);
        m.translate(x, s->y);
        m.scale(0.1, 0.1);
        path.addPath(m.map(text));
    }
    *extent = QSizeF(symbol->vector->width, symbol->vector->height);
    return path;
}

} // namespace

QString encodedValue(Symbology symbology, const QString &value)
{
    QString v = value;
    if (symbology == Symbology::Code39) {
        if (v.startsWith(QLatin1Char('*')))
            v.remove(0, 1);
        if (v.endsWith(QLatin1Char('*')))
            v.chop(1);
    }
    return v;
}

std::shared_ptr<const QPainterPath> shape(Symbology symbology, const QString &value, const QSizeF &size,
                                          Look look, QString *error)
{
    struct Key {
        int symbology;
        QString value;
        int w, h;
        bool text, quiet;
        bool operator==(const Key &o) const
        {
            return symbology == o.symbology && value == o.value && w == o.w && h == o.h && text == o.text
                   && quiet == o.quiet;
        }
    };
    struct KeyHash {
        size_t operator()(const Key &k) const
        {
            return qHash(k.value) ^ size_t(k.w * 31 + k.h * 7 + k.symbology + (k.text ? 1 : 0) + (k.quiet ? 2 : 0));
        }
    };
    static std::unordered_map<Key, std::shared_ptr<const QPainterPath>, KeyHash> cache;
    const QString encoded = encodedValue(symbology, value);
    const Key key{int(symbology), encoded, int(size.width() * 100), int(size.height() * 100), look.showText,
                  look.quietZones};
    if (auto it = cache.find(key); it != cache.end())
        return it->second;

    QString reason;
    QSizeF extent;
    if (encoded.isEmpty()) {
        if (error)
            *error = QStringLiteral("no value");
        return nullptr;
    }
    QPainterPath raw = encode(symbology, encoded, look, &extent, &reason);
    if (raw.isEmpty() || extent.isEmpty()) {
        if (error)
            *error = reason.isEmpty() ? QStringLiteral("nothing to draw") : reason;
        return nullptr;
    }
    QTransform fit;
    if (symbology == Symbology::QrCode) {
        const double side = qMin(size.width(), size.height());
        const double s = side / qMax(extent.width(), extent.height());
        fit.translate((size.width() - extent.width() * s) / 2, (size.height() - extent.height() * s) / 2);
        fit.scale(s, s);
    } else {
        fit.scale(size.width() / extent.width(), size.height() / extent.height());
    }
    auto path = std::make_shared<const QPainterPath>(fit.map(raw));
    if (cache.size() > 2000)
        cache.clear();
    cache.emplace(key, path);
    return path;
}

} // namespace tallyhost::report::barcode
