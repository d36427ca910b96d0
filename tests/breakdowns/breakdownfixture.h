#pragma once

#include "cashier/frmkasir.h"
#include "documenttest.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <optional>

namespace tallyhost::test {

// A cashier desk for one test: the breakdowns' own rows, the hospital's profile and the employees
// who sign.
class BreakdownTest : public DocumentTest {
protected:
    BreakdownTest() : DocumentTest(cashier::frmKasir::module(), Rows::Own) {}
    void SetUp() override;

    // The reply of the cashier dispatcher to the query.
    QByteArray kasir(const QString &query) const;
    // Prints the selector's document directly ("false") and gives the printed page texts.
    QStringList printed(const QString &selector, const QString &noregistrasi, const QString &mode = QString(),
                        const QString &cashier = QStringLiteral("Dewi Lestari"));

    // The signature folder's picture of the cashier.
    static QString cashierPicture();

    printing::RecordingPrinter &printer = env.printer();
    QList<dialogs::MessageBox> &boxes = env.boxes; // message boxes shown
};

// Rows of one registration, each insert keyed within the registration's own number range.
class Registration {
public:
    // A registration of the patient group (null: none), its last room 201.
    Registration(int key, std::optional<int> patientGroup = 2);

    QString noregistrasi() const;
    QString visit() const; // its visit to the last room

    // A visit to another room, or to the last room admitted at another time with its own bed room.
    QString addVisit(int room, const QString &admitted, std::optional<int> bedRoom);
    void addInsurance(const QVariant &nosep);
    // A service of the visit with its bill (null: none); its norec.
    QString addService(int product, double price, const QVariant &bill = {}, bool chronic = false,
                       const QString &visit = QString());
    void addDiscount(const QString &service, const QVariant &component, double discount);
    QString addBill(double totalDiscount);
    // A billing line the web application prepared; the values given override the defaults.
    void addLine(const QVariantMap &values);

private:
    QString key();
    int m_key;
    int m_next = 1;
    QString m_visit;
};

// The text right after the caption on its printed line ("" when the caption is not printed).
QString valueAfter(const QStringList &texts, const QString &caption);
bool printedText(const QStringList &texts, const QString &text);

} // namespace tallyhost::test
