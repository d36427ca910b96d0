#pragma once

#include "platform/report/design.h"
#include "platform/report/pagemodel.h"
#include "platform/rowset.h"

#include <QImage>
#include <QPageLayout>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <stdexcept>

class QSqlDatabase;

namespace tallyhost::report {

// The data command of a report: SQL text, values bound to its "?" marks, and the connection text the
// report opens its own connection with when it is filled (so a preview outlives the request).
struct Command {
    QString sql;
    QVariantList parameters;
    QString connectionText;
};

// Where a report's own connection comes from. A lease is given back when the pointer is dropped. The
// default opens a QODBC connection by the text; the service plugs its pooled connections in here.
using ConnectionLease = std::shared_ptr<QSqlDatabase>;
using ConnectionFactory = std::function<ConnectionLease(const QString &connectionText, QString *error)>;
void setConnectionFactory(ConnectionFactory factory);
// A connection from the factory installed (or the default).
ConnectionLease openConnection(const QString &connectionText, QString *error);
// The default: a QODBC connection of its own, closed and removed when the lease is dropped.
ConnectionLease openOdbcConnection(const QString &connectionText, QString *error);

class Report;
class SectionFormat;

// Strict mode, for tests and for `tallyhost-render --check`: what a print otherwise logs and skips
// (an object, section or subreport the code names but the design lacks, a column the rows lack, a
// handler writing an object the design does not have or its section does not format, a data source
// that does not parse) fails the fill, the reason naming it. Off in the service, which logs such a
// miss and prints on. The default is on when the environment variable TALLYHOST_STRICT_REPORTS is 1.
void setStrictMode(bool strict);
bool strictMode();

// Runs while a section is formatted, once per record (details, groups) or per page (page bands).
using FormatHandler = std::function<void(SectionFormat &)>;

// Handlers belong to a design: registered once by design and section name, used by every report of
// that design ("crRincianBiayaPelayanan", "Section13"). Register them when the service starts (or
// before the first print of the design). Registration is strict: a second handler for the same
// design and section, or a handler for a section the design does not have, throws HandlerError. A
// design not in the design folders yet is checked when a report of it is made (logged, and failing
// the fill in strict mode).
class HandlerError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};
void registerFormatHandler(const QString &designName, const QString &sectionName, FormatHandler handler);
void unregisterFormatHandlers(const QString &designName);
// The sections of a design that have a registered handler (lower case).
QStringList registeredSections(const QString &designName);

// A design object addressed by name. A name the design lacks gives a null handle; the miss is logged
// and every call on it does nothing (a print goes on without that object).
class ReportObject {
public:
    bool isNull() const { return m_report == nullptr; }
    QString name() const { return m_name; }
    // A field's data source: "{ado.col}" (column matched without regard to case), a numeral, or a formula.
    void setDataSource(const QString &source);
    QString dataSource() const;
    void setText(const QString &text);          // a text object's text (fields show it in place of their value)
    QString text() const;
    void setSuppress(bool suppress);
    bool isSuppressed() const;
    void setStrikeOut(bool strikeOut);
    void setFormattedPicture(const QImage &picture);
    bool setPictureBytes(const QByteArray &bytes); // false when the bytes are no picture
    bool setPictureFile(const QString &fileName);  // false when the file is missing or no picture

private:
    friend class Report;
    friend class ReportSection;
    ReportObject(Report *report, QString name) : m_report(report), m_name(std::move(name)) {}
    Report *m_report = nullptr;
    QString m_name;
};

class ReportSection {
public:
    bool isNull() const { return m_report == nullptr; }
    QString name() const { return m_name; }
    void setSuppress(bool suppress);
    bool isSuppressed() const;
    // An object of this section by name (null, and logged, when the section has no such object).
    ReportObject reportObject(const QString &name) const;

private:
    friend class Report;
    ReportSection(Report *report, QString name) : m_report(report), m_name(std::move(name)) {}
    Report *m_report = nullptr;
    QString m_name;
};

// A subreport's own data and its visibility.
class ReportSubreport {
public:
    bool isNull() const { return m_report == nullptr; }
    QString name() const { return m_name; }
    void addCommand(const Command &command);
    void setRows(const RowSet &rows);
    void setSuppress(bool suppress);

private:
    friend class Report;
    ReportSubreport(Report *report, QString name) : m_report(report), m_name(std::move(name)) {}
    Report *m_report = nullptr;
    QString m_name;
};

// What a format handler sees of the section being formatted. What it sets (texts, pictures, objects
// suppressed) holds for this section for this record only; the code's bindings are the base every
// record, every relayout and every layout after page set-up starts from. It sets objects of its own
// section (another section's object is formatted with that section: such a write is a miss).
class SectionFormat {
public:
    QString sectionName() const;
    // The page this band stands on (the band is formatted again when it moves to a new page).
    int pageNumber() const;
    // The current value of a field object: its column, formula or summary (null when unknown).
    QVariant fieldValue(const QString &objectName) const;
    // A column of the current record.
    QVariant columnValue(const QString &column) const;
    QString text(const QString &objectName) const;
    void setText(const QString &objectName, const QString &text);
    void setFormattedPicture(const QString &objectName, const QImage &picture);
    // Loads a picture file into an object. The file is read once per report: a preview laid out again
    // later shows what this print found, never a later print's file. False when there is none.
    bool loadPicture(const QString &objectName, const QString &fileName);
    // Leaves this section out this time (the next record is formatted afresh).
    void suppress();
    void setObjectSuppressed(const QString &objectName, bool suppressed);

    class Private;
    explicit SectionFormat(Private *d) : d(d) {}

private:
    Private *d;
};

// A report made from a design: data, bindings and handlers set by the code, filled once into pages
// that the viewer shows and the printers print.
class Report {
public:
    explicit Report(std::shared_ptr<const Design> design);
    // The design of that name from the design folders; throws DesignError.
    static std::unique_ptr<Report> fromDesign(const QString &designName);
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    QString name() const;
    const Design &design() const;

    // Data: a command run on the report's own connection when it is filled, or rows handed over.
    // Without either, a report of text objects prints once.
    void addCommand(const Command &command);
    void setRows(const RowSet &rows);
    // Prints the rows this many times over, in order, as label copies do (1 .. 32767).
    void setRecordCopies(int copies);

    ReportObject reportObject(const QString &name);
    ReportSection section(const QString &name);
    // Whether the design has them, asked without logging a miss (code that falls back to another place
    // for a value, such as a section's overflow list, asks first).
    bool hasObject(const QString &name) const;
    bool hasSection(const QString &name) const;
    ReportSubreport subreport(const QString &name);
    // Shorthands for reportObject(name).setText / .setDataSource / .setSuppress.
    void setText(const QString &objectName, const QString &text);
    void setDataSource(const QString &objectName, const QString &source);
    void setParameterValue(const QString &formulaName, const QVariant &value); // "{?name}" / "{@name}"
    bool hasParameterValue(const QString &formulaName) const;

    // A handler for this report only, in addition to the design's registered ones.
    void setFormatHandler(const QString &sectionName, FormatHandler handler);

    // The signature of a section: every picture object of that section the design marks
    // "sectionSignature" shows it (a picture the code or a handler sets on the object still wins);
    // without one the object shows what the design gives it. The report keeps it, so a preview laid
    // out again shows this print's signature whatever later prints write to the signature folder.
    // A null picture takes the signature back.
    void setSectionSignature(const QString &sectionName, const QImage &picture);
    bool hasSectionSignature(const QString &sectionName) const;

    // Page set-up: changing it lays the same rows out again. Printing and the set-up dialog are the
    // printing layer's (printing/reportprint.h): a report gives its pages, a window chooses the printer.
    QPageLayout pageLayout() const;
    void setPageLayout(const QPageLayout &layout);
    // The rest of the set-up's choice, which the pages do not show: the paper source and the sides
    // the report's prints ask the printer for.
    printing::PaperFeed paperFeed() const;
    void setPaperFeed(const printing::PaperFeed &feed);

    // Filling: fetches the rows (once), runs the handlers and makes the pages. False, with the reason,
    // when the rows cannot be fetched.
    bool fill(QString *error = nullptr);
    bool isFilled() const;
    // Lays the fetched rows out again (handlers run again; no second query).
    bool relayout(QString *error = nullptr);
    // The pages, filled first when needed (empty when filling failed). A copy: it shares the pages
    // and stays valid whatever the report is told afterwards.
    PageModel pages();
    QString lastError() const;

    bool exportPdf(const QString &fileName, QString *error = nullptr);
    bool exportPng(const QString &folder, int dpi = 150, QString *error = nullptr);

    class Private;

private:
    friend class ReportObject;
    friend class ReportSection;
    friend class ReportSubreport;
    std::unique_ptr<Private> d;
};

} // namespace tallyhost::report
