#include "registration/deskdocuments.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::registration {

printing::WindowSpec deskWindow(const char *printerKey)
{
    return {.name = u"frmCetakPendaftaran"_s,
            .printerKey = QString::fromUtf8(printerKey),
            .guardedButtons = true,
            .perUserPrinter = true,
            .rememberPerUserPrinter = true};
}

doc::Selector deskSelector(const char *selector, const char *by, const char *notation)
{
    return {QString::fromUtf8(selector), u"Sedang Dicetak!!"_s, QString::fromUtf8(by), {QString::fromUtf8(notation)}};
}

QString withFirstAddress(const QString &sql)
{
    static const QRegularExpression mark(u"\\{first address of (\\w+)(, inner)?\\}"_s);
    QString text = sql;
    QRegularExpressionMatch m;
    while ((m = mark.match(text)).hasMatch()) {
        const QString join = u"%1 join lateral (select a.* from alamat_m a where a.nocmfk = %2.id order by a.id limit 1) alm on true"_s
                                 .arg(m.capturedLength(2) ? u""_s : u"left"_s, m.captured(1))
                                 .trimmed();
        text.replace(m.capturedStart(), m.capturedLength(), join);
    }
    return text;
}

QString firstOrDash(const doc::PrintCall &call, const QString &column)
{
    const QVariant value = call.first(column);
    return value.isNull() ? u"-"_s : value.toString();
}

} // namespace tallyhost::registration
