#include "printing/reporttexts.h"

#include "core/koneksi.h"
#include "platform/apperror.h"
#include "platform/report/textformat.h"

#include <QLocale>
#include <QStringList>
#include <cmath>

namespace tallyhost::printing::reporttexts {

namespace {

// The forms the web application writes a date in, longest first so a time is never left unread.
const QStringList &dateForms()
{
    static const QStringList forms = [] {
        const QStringList days = {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy/MM/dd"),
                                  QStringLiteral("dd-MM-yyyy"), QStringLiteral("dd/MM/yyyy")};
        const QStringList times = {QStringLiteral(" HH:mm:ss.zzz"), QStringLiteral("THH:mm:ss.zzz"),
                                   QStringLiteral(" HH:mm:ss"), QStringLiteral("THH:mm:ss"),
                                   QStringLiteral(" HH:mm"), QStringLiteral("THH:mm"), QString()};
        QStringList all;
        for (const QString &day : days)
            for (const QString &time : times)
                all << day + time;
        // Days and hours written without their leading zeros ("2024-3-1 7:30") read too.
        for (const QString &day : {QStringLiteral("yyyy-M-d"), QStringLiteral("d/M/yyyy"), QStringLiteral("d-M-yyyy")})
            for (const QString &time : {QStringLiteral(" H:mm:ss"), QStringLiteral(" H:mm"), QString()})
                all << day + time;
        return all;
    }();
    return forms;
}

AppError notA(const QString &kind, const QString &what)
{
    return AppError(AppError::TypeMismatch, QStringLiteral("the %1 is not %2").arg(what, kind));
}

// The first row's text of a one-column look-up, or nothing without a row.
std::optional<QVariant> firstValue(const QString &sql, const QVariantList &values)
{
    const RowSet rows = Koneksi::ReadRs2(sql, values);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.value(0);
}

Signatory signatoryOf(const QString &sql, qint64 id, const SignatoryTexts &texts)
{
    const RowSet rows = Koneksi::ReadRs2(sql, {id});
    if (rows.isEmpty())
        return {texts.noHolderName, texts.noHolderNumber, texts.noHolderTitle};
    const QString title = QStringLiteral("namajabatan");
    if (texts.nullNameFails && rows.isNull(QStringLiteral("namalengkap")))
        throw AppError(AppError::InvalidArgument, QStringLiteral("a signatory has no name"));
    if (texts.nullTitleFails && rows.hasColumn(title) && rows.isNull(title))
        throw AppError(AppError::InvalidArgument, QStringLiteral("a signatory's position has no name"));
    return {rows.text(QStringLiteral("namalengkap")), texts.numberPrefix + rows.text(QStringLiteral("nippns")),
            rows.hasColumn(title) ? rows.text(title) : QString()};
}

} // namespace

std::optional<QDateTime> readDateTime(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    for (const QString &form : dateForms()) {
        const QDateTime value = QDateTime::fromString(trimmed, form);
        if (value.isValid())
            return value;
    }
    return std::nullopt;
}

QDateTime requireDateTime(const QString &text, const QString &what)
{
    if (const auto value = readDateTime(text))
        return *value;
    throw notA(QStringLiteral("a date"), what);
}

QString fill(const QString &text, const ArgumentLookup &argument, NotADate notADate)
{
    QString out;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if ((c == u'{' || c == u'}') && i + 1 < n && text.at(i + 1) == c) {
            out += c;
            ++i;
            continue;
        }
        if (c != u'{') {
            out += c;
            continue;
        }
        const qsizetype end = text.indexOf(u'}', i + 1);
        if (end < 0)
            throw AppError(AppError::InvalidArgument, QStringLiteral("a template slot is not closed: %1").arg(text));
        const QString slot = text.mid(i + 1, end - i - 1);
        const qsizetype bar = slot.indexOf(u'|');
        const QString name = (bar < 0 ? slot : slot.left(bar)).trimmed();
        const std::optional<QString> value = argument(name);
        if (!value)
            throw AppError(AppError::InvalidArgument, QStringLiteral("a template names no argument \"%1\"").arg(name));
        if (bar < 0) {
            out += *value;
        } else if (const auto moment = readDateTime(*value)) {
            out += report::textformat::dateTime(*moment, slot.mid(bar + 1));
        } else if (notADate == NotADate::ShownAsIs) {
            out += *value;
        } else {
            throw notA(QStringLiteral("a date"), name);
        }
        i = end;
    }
    return out;
}

QString printedByName(const QString &employeeId)
{
    if (employeeId.trimmed().isEmpty())
        return QStringLiteral("-");
    const qint64 id = requireWholeNumber(employeeId, QStringLiteral("printing employee's id"));
    const auto name = firstValue(QStringLiteral("select namalengkap from pegawai_m where id = ?"), {id});
    if (!name || name->isNull())
        return QStringLiteral("-");
    return name->toString().toUpper();
}

QString patientType(const QString &patientGroupId)
{
    if (patientGroupId.isEmpty())
        return QStringLiteral("SEMUA TIPE PASIEN");
    const qint64 id = requireWholeNumber(patientGroupId, QStringLiteral("patient group's id"));
    const auto name = firstValue(QStringLiteral("select kelompokpasien from kelompokpasien_m where id = ?"), {id});
    if (!name)
        return QStringLiteral("TIPE PASIEN -");
    return QStringLiteral("TIPE PASIEN ") + (name->isNull() || name->toString().isEmpty() ? QStringLiteral("SEMUA")
                                                                                          : name->toString().toUpper());
}

Signatory signatoryOfPosition(int positionId, const SignatoryTexts &texts)
{
    return signatoryOf(QStringLiteral("select pg.namalengkap, pg.nippns, jb.namajabatan from pegawai_m pg "
                                      "join jabatan_m jb on jb.id = pg.objectjabatanstrukturalfk "
                                      "where pg.objectjabatanstrukturalfk = ? order by pg.id limit 1"),
                       positionId, texts);
}

Signatory signatoryOfAppliedPosition(int positionId, const SignatoryTexts &texts)
{
    return signatoryOf(QStringLiteral("select pg.namalengkap, pg.nippns, jb.namajabatan from pegawai_m pg "
                                      "join jabatan_m jb on jb.id = pg.objectjabatanstrukturalfk "
                                      "where pg.objectjabatanlamarfk = ? order by pg.id limit 1"),
                       positionId, texts);
}

Signatory signatoryOfEmployee(int employeeId, const SignatoryTexts &texts)
{
    return signatoryOf(QStringLiteral("select namalengkap, nippns from pegawai_m where id = ?"), employeeId, texts);
}

QString employeeNames(const QList<qint64> &ids)
{
    if (ids.isEmpty())
        return QString();
    QStringList list;
    for (qint64 id : ids)
        list << QString::number(id);
    const RowSet rows = Koneksi::ReadRs2(
        QStringLiteral("select namalengkap from pegawai_m where id = any(cast(? as bigint[])) order by id"),
        {QStringLiteral("{%1}").arg(list.join(u','))});
    QString names;
    for (const QVariantList &row : rows.rows())
        names += QStringLiteral(", ") + row.value(0).toString();
    // The first comma goes and its blank stays, as the cashier reports have always printed the list.
    return names.mid(1);
}

std::optional<QString> titleFor(const TitleTable &table, const QString &departmentId)
{
    if (departmentId.isEmpty())
        return table.empty;
    const std::optional<double> number = numberOf(departmentId);
    if (!number)
        throw notA(QStringLiteral("a number"), QStringLiteral("department"));
    for (const auto &[department, title] : table.byNumber)
        if (*number == department)
            return title;
    return table.otherNumber;
}

std::optional<double> numberOf(const QString &text)
{
    static const QLocale workstation(QLocale::English, QLocale::UnitedStates);
    bool ok = false;
    const double value = workstation.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

qint64 requireWholeNumber(const QString &text, const QString &what)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw notA(QStringLiteral("a whole number"), what);
    return value;
}

} // namespace tallyhost::printing::reporttexts
