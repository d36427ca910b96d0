/*
 * Prints a letter stating what is still owed on a deposit. The two amounts arrive as texts and are
 * parsed before the database is read, so a malformed amount ends the work early. The registration
 * row is then turned into a set of ready texts, which are written into the report together with
 * the figures and the remainder in words. An unknown registration still gives a letter, with
 * dashes for the patient, while exceptions are reported and end the print.
 */
#include "cashier/legacywindow.h"
#include "cashier/frmcrsurattagihandeposit.h"

#include "core/koneksi.h"
#include "platform/apperror.h"
#include "platform/report/report.h"
#include "platform/report/textformat.h"
#include "printing/dispatcher.h"
#include "printing/documenttexts.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace tallyhost::cashier {

namespace {

// One row per registration: its patient, its last room and its date, with the database's own date
// for the letter's date line.
constexpr auto kRegistrationSql = R"sql(
select current_date as dates,
       to_char(pd.tglregistrasi, 'YYYY/MM/DD') as tglregistrasi,
       ps.nocm,
       ps.namapasien,
       ru.namaruangan
from pasiendaftar_t pd
inner join pasien_m ps on ps.id = pd.nocmfk
inner join ruangan_m ru on ru.id = pd.objectruanganlastfk
where pd.noregistrasi = ?
)sql";

// An amount as the workstations write it: "," may group thousands, "." comes before decimals.
double amountOf(const QString &text, const char *what)
{
    // Fixed to US English so that the result does not depend on the machine's regional settings:
    // "1,250.50" gives 1250.5.
    static const QLocale workstation(QLocale::English, QLocale::UnitedStates);
    bool ok = false;
    const double value = workstation.toDouble(text.trimmed(), &ok);
    // Empty text fails the conversion. The finite check is needed as well, because QLocale also
    // accepts texts such as "inf" and "nan".
    if (!ok || !std::isfinite(value))
        throw AppError(AppError::TypeMismatch, QStringLiteral("the %1 is not a number").arg(QLatin1String(what)));
    return value;
}

QString upperOrDash(const RowSet &rows, const QString &column)
{
    return printing::texts::textOrDash(rows, column).toUpper();
}

// The initial values are what the letter shows when no registration is found: empty dates and
// dashes.
struct LetterTexts {
    QString datedToday;       // "Sabtu 19 Desember 2026"; empty without a registration
    QString registrationDate; // "Kamis, 17 Desember 2026"
    QString nocm = QStringLiteral("-");
    QString patient = QStringLiteral("-");
    QString room = QStringLiteral("-");
};

// Turns the first row into texts; without a row the defaults of LetterTexts are returned
// untouched.
LetterTexts textsOf(const RowSet &rows)
{
    LetterTexts t;
    if (rows.isEmpty())
        return t;
    t.datedToday = report::textformat::date(rows.value(QStringLiteral("dates")).toDate(), QStringLiteral("dddd dd MMMM yyyy"));
    // The pattern must mirror the to_char format in kRegistrationSql. A text that does not parse,
    // an empty one included, throws and so ends the letter.
    const QDate registered = QDate::fromString(rows.text(QStringLiteral("tglregistrasi")), QStringLiteral("yyyy/MM/dd"));
    if (!registered.isValid())
        throw AppError(AppError::TypeMismatch, QStringLiteral("the registration date is not a date"));
    t.registrationDate = report::textformat::date(registered, QStringLiteral("dddd, dd MMMM yyyy"));
    t.nocm = upperOrDash(rows, QStringLiteral("nocm"));
    t.patient = upperOrDash(rows, QStringLiteral("namapasien"));
    t.room = upperOrDash(rows, QStringLiteral("namaruangan"));
    return t;
}

} // namespace

void frmCRSuratTagihanDeposit::Cetak(const QString &Noregistrasi, const QString &total, const QString &deposit,
                                     const QString &view)
{
    try {
        LegacyScope<frmCRSuratTagihanDeposit> print;
        report::Report &r = print->addReport(QStringLiteral("cr_SuratTagihanDeposit"));
        const QString sql = QString::fromUtf8(kRegistrationSql);

        const double bill = amountOf(total, "bill total");
        const double paid = amountOf(deposit, "deposit");
        // A bill of 1250.5 with 900 paid leaves 350.5. With 900 billed and 1250.5 paid the
        // difference is -350.5, and 0 is printed.
        const double remainder = std::max(bill - paid, 0.0);

        // No emptiness check follows, unlike a failed read: a missing row only changes the texts.
        const LetterTexts t = textsOf(Koneksi::ReadRs3(sql, {Noregistrasi}));
        // The report receives the same statement and value as the read above, so both describe the
        // same registration.
        r.addCommand({sql, {Noregistrasi}, Koneksi::strConn()});

        using namespace printing::texts;
        setLetterheadTexts(r, {QStringLiteral("txtNamaRS"), QStringLiteral("txtAlamatRS"), QStringLiteral("txtKontakRS")});
        // The city alone when there is no registration to date the letter by.
        r.setText(QStringLiteral("txtTempatTanggal"),
                  t.datedToday.isEmpty() ? hospitalCity(false) : hospitalCity() + t.datedToday);
        r.setText(QStringLiteral("txtTglRegistrasi"), t.registrationDate);
        r.setText(QStringLiteral("txtNoCM"), t.nocm);
        r.setText(QStringLiteral("txtNamaPasien"), t.patient);
        r.setText(QStringLiteral("txtNamaPasien2"), t.patient);
        r.setText(QStringLiteral("txtRuangan"), t.room);
        r.setText(QStringLiteral("txtTotal"), amountInFigures(bill));
        r.setText(QStringLiteral("txtDeposit"), amountInFigures(paid));
        // Figures and words start from the same remainder, but the words are in whole rupiah:
        // 350.5 is spelled as 350, the even neighbour.
        r.setText(QStringLiteral("txtSisa"), amountInFigures(remainder));
        // Whole rupiah in words, a half going to the even neighbour, as every bill spells its amount.
        r.setText(QStringLiteral("txtTerbilang"), framed(amountInRupiahWords(remainder)));
        print.present(view);
    } catch (const std::exception &e) {
        // Parsing errors, an invalid registration date and database failures all end up here, with
        // the scope object already gone.
        dispatch::reportFailure(e);
    }
}

} // namespace tallyhost::cashier
