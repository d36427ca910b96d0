#pragma once

#include "medical_records/formdescription.h"
#include "medical_records/formqueries.h"
#include "documenttest.h"
#include "printenvironment.h"
#include "servedrouter.h"

#include <QString>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace tallyhost::test {

// What an object of a preview shows: nullopt when it shows nothing (hidden, or never written).
struct Shows {
    const char *object;
    std::optional<QString> text;
};

// The medical-record forms against the test database: the demo hospital's rows (its medical records
// in tests/fixtures/demo/50-medical-records.sql) loaded once per program, the test designs of
// tests/fixtures/reports beside the service's own, a recording printer, and the printer keys of the
// medical-record documents. Tests add filled forms of their own (keys "14T...").
class MedicalRecordsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // One value row of a filled form, with its field (made or changed to this type and caption).
    struct Value {
        qint64 field;
        QVariant type;   // a null QVariant: a field without a type
        QVariant value;  // a null QVariant: a null value
        QString caption = QString();
        qint64 nourut = 0;
    };
    struct Filled {
        int form = 149001;
        QVariant author = 140001;
        QVariant registration = QVariant();
        QVariant tglemr = QStringLiteral("2026-12-14 08:00:00");
    };
    // Stores a filled form of the patient with these value rows; gives its norec.
    static QString fillForm(const QString &nocm, const QList<Value> &values, const Filled &filled);
    static QString fillForm(const QString &nocm, const QList<Value> &values) { return fillForm(nocm, values, Filled{}); }

    // A test description: the JSON object of a form with the test design and form 149001 unless the
    // text names others.
    static medical_records::FormDescription description(const QString &json);

    // A description built into the service, by its window.
    static const medical_records::FormDescription &form(const char *window);

    // Prints the form (a preview unless view is "false") inside a request of a test dispatcher, as the
    // e-record dispatcher does, and gives the reply: {"Status":"ok"} with "Error" when the print said so.
    std::string print(const medical_records::FormDescription &form, const medical_records::FormRequest &request,
                      const QString &view = QStringLiteral("preview"));
    // The preview window of the form's window name.
    static printing::PrintWindow *window(const QString &name = QStringLiteral("frmTestForm"));

    // What a preview shows in the object: its lines joined by "\n"; nullopt when it shows nothing.
    static std::optional<QString> shown(printing::PrintWindow *window, const QString &object);
    static std::optional<QString> shown(const QString &object) { return shown(window(), object); }
    // Every text the preview shows.
    static QString allText(printing::PrintWindow *window = nullptr);
    // Whether the preview shows a picture in the object.
    static bool hasPicture(printing::PrintWindow *window, const QString &object);
    // Whether the preview prints the object's text struck through.
    static bool struck(printing::PrintWindow *window, const QString &object);
    // The section of the window's design that holds the object; empty when none does.
    static QString sectionOf(printing::PrintWindow *window, const QString &object);

    // Whether the diagnostic log holds the text: a value a print tolerated is logged, never answered.
    bool logged(const QString &text) const { return env.log().contains(text); }

    // The e-record dispatcher's reply, without its byte-order mark.
    static std::string rekamMedis(const QString &query);

    static QString signatureFile(const QString &name);

    PrintEnvironment env;
    printing::RecordingPrinter *printer = &env.printer();
};

// The same with the service's server on a free loopback port and every dispatcher attached.
class ServedMedicalRecordsTest : public MedicalRecordsTest {
protected:
    void SetUp() override;

    // One GET on a connection of its own; the reply's body.
    QByteArray get(const QByteArray &target) { return served->get(target); }

    std::unique_ptr<ServedRouter> served;
};

} // namespace tallyhost::test
