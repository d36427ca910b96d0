#pragma once

#include "platform/printer.h"

#include <QList>
#include <QStringList>
#include <QString>
#include <memory>

namespace tallyhost::samples {

// One job as the file printer wrote it.
struct WrittenJob {
    QString design;      // the job's title: the report design a print window printed
    QString name;        // the file name the job got, without extension
    QString file;        // the PDF (a raw job: the bytes as they were sent)
    QString pageFolder;  // page-001.png ... (empty for a raw job)
    int pages = 0;
    QStringList layoutFaults; // texts cut off or printed over another, one line each
};

// A printer that prints into a folder: while it lives it is the active printer, it presents one
// printer that every printer key can name, and it writes each paged job it takes as
// "<name>.pdf" plus "<name>/page-NNN.png", where the name is the job's title (the design), a tag the
// caller set for the request ("<title>-<tag>"), and "-2", "-3" ... when a name was already written.
// The PDF is the document the system printer sends for one copy of the pages, byte for byte (a job
// whose pages change paper is one file per run of one paper, as it is one job per run there).
// A raw job goes to "<name>.raw". Files are written whole or not at all.
class FilePrinter final : public printing::ReportPrinter {
public:
    FilePrinter(const QString &folder, int dotsPerInch);
    ~FilePrinter() override;
    FilePrinter(const FilePrinter &) = delete;
    FilePrinter &operator=(const FilePrinter &) = delete;

    // The one printer it presents.
    static QString printerName();

    // Names the jobs of the following prints after "<title>-<tag>" (empty: after their titles).
    void setTag(const QString &tag);

    // The jobs written since the last call, in order.
    QList<WrittenJob> takeWritten();

    bool print(const printing::PageSource &pages, const printing::PrintRequest &request, QString *error) override;
    bool printRaw(const QByteArray &bytes, const QString &printerName, const QString &jobTitle,
                  QString *error) override;
    QStringList printerNames() const override;
    QString defaultPrinterName() const override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace tallyhost::samples
